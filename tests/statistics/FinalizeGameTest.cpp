#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/AppGlob.h"
#include "frame/GamePitchers.h"
#include "ingame/GameOverPort.h"
#include "statistics/GameCommands.h"
#include "support/ScriptedGame.h"

namespace statstest {

namespace {

using testsupport::ScriptedGame;

// The end-of-game dialog as a script: it answers with the decisions the dialog would offer for the
// winner chosen by the test (lists filled from the game's pitcher rows, the latest pitcher chosen,
// a lone pitcher's complete game ticked), or cancels.
class ScriptedGameOver : public ingame::GameOverPort
{
public:
    std::optional<ingame::GameOverDecisions> askGameOver(qint32 gameId) override
    {
        ++asked;
        if (cancel) {
            return std::nullopt;
        }
        ingame::GameOverDecisions d = lineScore;
        const qint32 winner = d.AR > d.HR ? visitor : home;
        const qint32 loser = winner == visitor ? home : visitor;
        d.WinningTeamID = winner;
        auto list = [&](qint32 team) {
            QList<qint32> ids;
            for (const auto& p : APPGLOB::gmLoadGamePitchers(team, false, gameId)) {
                ids << p.id;
            }
            ids << 0;
            return ids;
        };
        d.winnerList = list(winner);
        d.loserList = list(loser);
        d.WinningPitcherID = d.winnerList.first();
        d.LosingPitcherID = d.loserList.first();
        d.WinCompleteGame = d.winnerList.size() == 2 ? -1 : 0;
        d.LossCompleteGame = d.loserList.size() == 2 ? -1 : 0;
        return d;
    }

    int asked = 0;
    bool cancel = false;
    qint32 visitor = 0;
    qint32 home = 0;
    ingame::GameOverDecisions lineScore;
};

// The scripted game of these tests, scored on the engine. The engine writes the half-inning rows,
// the at-bat rows and the pitch letters; the rows of the plays themselves are written through its
// play writer as the play panel's answer is written (the engine's runner moves are still to come),
// and the runners still on base at the third out are put on their labels for the engine to mark.
class FinalizeGame : public ::testing::Test
{
protected:
    struct Runner
    {
        qint32 id = 0;
        QString jersey;
        qint16 seq = 0;
        qint16 slot = 0;
        qint16 base = 0;
    };

    struct Step
    {
        QChar lastPitch;
        QString codes;
        QString what;
        QList<int> positions;
    };

    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        m_port.visitor = g.visitorTeamId();
        m_port.home = g.homeTeamId();
        // The play is written here by hand; the engine is answered as by a cancelled panel, so that
        // it applies nothing more.
        g.onPlay = [this](scoring::ScoringEngine&, const testsupport::ScriptedGame::PlayRequest& request) {
            EXPECT_TRUE(m_step.has_value()) << "a play step nobody expected";
            if (m_step) {
                const Step s = *m_step;
                m_step.reset();
                batterPlay(s.lastPitch, s.codes, s.what, request.toBase, s.positions);
            }
            return std::optional<scoring::PlayAnswer>();
        };
        m_commands.setGameLoader([this](qint32) { g.makeCurrent(); });
        m_commands.setBusyIndicator([this](bool on) { m_busy.append(on); });
        auto& db = APPGLOB::gDatabase;
        // The season before this game: Abel 10 for 30, Stone with 27 outs, 4 earned runs, 2 wins.
        db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats, "
                                  "StatSingles) VALUES (?, ?, 'Player', 'YTD', 10, 30, 10)"),
            {g.visitorTeamId(), g.visitor(QStringLiteral("07"))});
        db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, PitchOuts, "
                                  "PitchEarnedRuns, PitchWins, PitchGamesPitched) VALUES (?, ?, 'Player', 'YTD', 27, "
                                  "4, 2, 3)"),
            {g.homeTeamId(), g.home(QStringLiteral("0"))});
        db.execute(QStringLiteral("UPDATE Team SET Wins = 1, Losses = 1, Ties = 0, WinPct = 0.5 WHERE ID = ?"),
            {g.visitorTeamId()});
        db.execute(QStringLiteral("UPDATE Team SET Wins = 2, Losses = 0, Ties = 1, WinPct = ? WHERE ID = ?"),
            {2.0 / 3, g.homeTeamId()});
        g.makeCurrent();
    }

    qint32 v(const char* jersey)
    {
        return g.visitor(QLatin1String(jersey));
    }

    qint32 h(const char* jersey)
    {
        return g.home(QLatin1String(jersey));
    }

    // The fielding team's player at a position.
    qint32 fielder(int position)
    {
        const qint32 team = APPGLOB::giHalf == 1 ? g.homeTeamId() : g.visitorTeamId();
        return qint32(APPGLOB::gDatabase
                          .queryValue(QStringLiteral("SELECT PlayerID FROM Roster WHERE GameID = ? AND TeamID = ? AND "
                                                     "CurPos = ?"),
                              {g.gameId(), team, position})
                          .toLongLong());
    }

    QString fielders(const QList<int>& positions, bool ids)
    {
        QStringList parts;
        for (int p : positions) {
            parts << QString::number(ids ? fielder(p) : p);
        }
        return parts.join(u'-');
    }

    // The batter's play as the engine writes an accepted play: its last pitch letter in the at-bat
    // row, then the play row (fielders, error fielders, the pitcher for a batter who is not out).
    void batterPlay(QChar lastPitch,
        const QString& codes,
        const QString& what,
        qint16 toBase,
        const QList<int>& positions = {},
        const QList<int>& errorPositions = {})
    {
        auto& e = g.engine();
        auto& b = g.board();
        const auto t = e.tagInfo(scoring::SPOT_AT_BAT);
        const QString jersey = b.lblOff[scoring::SPOT_AT_BAT].caption;
        e.fmAddPlay(QStringLiteral("B"),
            QString(lastPitch),
            false,
            false,
            jersey,
            0,
            0,
            t.sequence,
            QString::number(t.playerId),
            t.slot);
        QString desc = QStringLiteral("    ") + jersey + u' ' + what;
        QString player = QString::number(t.playerId);
        if (!positions.isEmpty()) {
            desc += QStringLiteral(" [") + fielders(positions, false) + u']';
            player += u'[' + fielders(positions, true) + u']';
        }
        if (!errorPositions.isEmpty()) {
            desc += QStringLiteral(" <") + fielders(errorPositions, false) + u'>';
            player += u'<' + fielders(errorPositions, true) + u'>';
        }
        if (toBase != 0) {
            player += u'(' + QString::number(fielder(1)) + u')';
        }
        e.fmAddPlay(codes, desc, true, true, jersey, scoring::SPOT_AT_BAT, toBase, t.sequence, player, t.slot);
        b.iBalls = 0;
        b.iStrikes = 0;
        e.fmShowCount();
        b.lblOff[scoring::SPOT_AT_BAT].clear();
        if (toBase >= scoring::SPOT_FIRST && toBase <= scoring::SPOT_THIRD) {
            m_runners[jersey] = {t.playerId, jersey, t.sequence, t.slot, toBase};
        }
    }

    // A runner's move: codes as the dictionary row writes them ("" for an advance).
    void runnerPlay(
        const char* jersey, const QString& codes, const QString& what, qint16 toBase, const QList<int>& positions = {})
    {
        Runner r = m_runners.at(QLatin1String(jersey));
        m_runners.erase(QLatin1String(jersey));
        const qint16 base = r.base;
        QString desc = QStringLiteral("    ") + r.jersey + u' ' + what;
        QString player = QString::number(r.id);
        if (!positions.isEmpty()) {
            desc += QStringLiteral(" [") + fielders(positions, false) + u']';
            player += u'[' + fielders(positions, true) + u']';
        }
        player += u'(' + QString::number(fielder(1)) + u')';
        g.engine().fmAddPlay(codes, desc, true, true, r.jersey, base, toBase, r.seq, player, r.slot);
        if (toBase >= scoring::SPOT_FIRST && toBase <= scoring::SPOT_THIRD) {
            r.base = toBase;
            m_runners[r.jersey] = r;
        }
    }

    void up(QStringView pitches = {})
    {
        g.batterUp();
        g.pitches(pitches);
    }

    // Pitches whose last one ends the at-bat through the play step (ball four, strike three).
    void upUntil(QStringView pitches, const Step& step)
    {
        g.batterUp();
        m_step = step;
        g.pitches(pitches);
        EXPECT_FALSE(m_step.has_value()) << "the last pitch did not end the at-bat";
    }

    // The runners still on base shown on their labels, as the runner moves leave them.
    void showRunners()
    {
        for (const auto& [jersey, r] : m_runners) {
            auto& label = g.board().lblOff[size_t(r.base)];
            label.visible = true;
            label.caption = jersey;
            g.engine().fmSetTagInfo(r.base, r.seq, r.id, r.slot, fielder(1));
        }
    }

    // The third out: the runners left on base are marked, the sides change and the next half-inning
    // begins with its rows.
    void sidesChange()
    {
        showRunners();
        g.engine().fmMarkLeftOnBase(scoring::SPOT_AT_BAT);
        m_runners.clear();
        if (APPGLOB::giHalf == 1) {
            APPGLOB::giHalf = 2;
        } else {
            APPGLOB::giHalf = 1;
            ++APPGLOB::giInning;
        }
        g.engine().fmNewHalfInning(true);
        g.engine().fmStartHalfInning();
    }

    void start()
    {
        m_commands.mnuGameStart_Click();
        ASSERT_EQ(APPGLOB::gsGameStatus, QStringLiteral("In Prog"));
        g.startFirstHalfInning();
    }

    void top1()
    {
        up(u"BS");
        batterPlay(u'P', QStringLiteral("1."), QStringLiteral("Single"), 3, {8}); // Abel
        upUntil(u"BBBB", {u'B', QStringLiteral("W."), QStringLiteral("Walk"), {}}); // Baker
        runnerPlay("07", QStringLiteral("F"), QStringLiteral("Advance->2nd"), 4); // Abel forced
        upUntil(u"SFS", {u'S', QStringLiteral("KO."), QStringLiteral("Strike Out-S"), {2}}); // Cole
        up(u"B"); // Dunn
        runnerPlay("07", QStringLiteral("S"), QStringLiteral("Stolen base->3rd"), 5); // Abel steals
        g.pitches(u"S");
        batterPlay(u'P', QStringLiteral("2."), QStringLiteral("Double"), 4, {7});
        runnerPlay("07", QStringLiteral("RI"), QStringLiteral("Run"), 6); // Abel scores
        runnerPlay("00", QString(), QStringLiteral("Advance->3rd"), 5); // Baker
        up(u"F"); // Ames
        batterPlay(u'P', QStringLiteral("YO."), QStringLiteral("SAF"), 0, {9});
        runnerPlay("00", QStringLiteral("RI"), QStringLiteral("Run"), 6); // Baker scores
        up(u"BS"); // Ford
        batterPlay(u'P', QStringLiteral("^.E"), QStringLiteral("Base on Error"), 3, {6}, {6});
        up(u"S"); // Gray
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Ground out"), 0, {4, 3});
        sidesChange(); // Dunn and Ford left on base
    }

    void bottom1()
    {
        up(u"BBS");
        batterPlay(u'P', QStringLiteral("4RI."), QStringLiteral("Home Run (RBI)"), 6); // Kent
        upUntil(u"SFS", {u'S', QStringLiteral("KO~."), QStringLiteral("Strike Out-L"), {2}}); // Lowe
        upUntil(u"BBBB", {u'B', QStringLiteral("W."), QStringLiteral("Walk"), {}}); // Moss
        up(); // Nash grounds into a double play, the lead runner first
        runnerPlay("12", QStringLiteral("O6"), QStringLiteral("Force out"), 0, {6, 4}); // Moss
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Ground out"), 0, {4, 3});
        sidesChange();
    }

    void top2()
    {
        up(u"S");
        batterPlay(u'P', QStringLiteral("1."), QStringLiteral("Single"), 3, {9}); // Hale
        upUntil(u"SSBS", {u'S', QStringLiteral("KO."), QStringLiteral("Strike Out-S"), {2}}); // Irwin
        upUntil(u"BBSBB", {u'B', QStringLiteral("W."), QStringLiteral("Walk"), {}}); // Abel
        runnerPlay("44", QStringLiteral("F"), QStringLiteral("Advance->2nd"), 4); // Hale forced
        up(); // Baker
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Fly out"), 0, {8});
        up(u"B"); // Cole
        batterPlay(u'P', QStringLiteral("1."), QStringLiteral("Single"), 3, {7});
        runnerPlay("44", QStringLiteral("RI"), QStringLiteral("Run"), 6); // Hale scores
        runnerPlay("07", QString(), QStringLiteral("Advance->2nd"), 4); // Abel
        up(); // Dunn
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Ground out"), 0, {6, 3});
        sidesChange(); // Abel and Cole left on base
    }

    // The home half up to Quinn's run-scoring single, Quinn on first.
    void bottom2UntilQuinn()
    {
        up(u"BS");
        batterPlay(u'P', QStringLiteral("2."), QStringLiteral("Double"), 4, {7}); // Orr
        up(); // Park
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Ground out"), 0, {4, 3});
        runnerPlay("33", QString(), QStringLiteral("Advance->3rd"), 5); // Orr
        up(u"B"); // Quinn
        batterPlay(u'P', QStringLiteral("1."), QStringLiteral("Single"), 3, {8});
        runnerPlay("33", QStringLiteral("RI"), QStringLiteral("Run"), 6); // Orr scores
    }

    void bottom2()
    {
        bottom2UntilQuinn();
        up(); // Reed
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Fly out"), 0, {9});
        up(u"S"); // Stone
        batterPlay(u'P', QStringLiteral("O."), QStringLiteral("Ground out"), 0, {3});
        sidesChange(); // Quinn left on base; the top of the third begins, nobody comes up
    }

    // Visitors 3 runs, 4 hits, no error; home 2 runs, 3 hits, 1 error.
    void decideVisitorsWin()
    {
        m_port.lineScore.AR = 3;
        m_port.lineScore.AH = 4;
        m_port.lineScore.AE = 0;
        m_port.lineScore.HR = 2;
        m_port.lineScore.HH = 3;
        m_port.lineScore.HE = 1;
        m_port.lineScore.Comments = QStringLiteral("Two innings, called for darkness");
    }

    QVariantList team(qint32 id)
    {
        return APPGLOB::gDatabase
            .queryRows(QStringLiteral("SELECT Wins, Losses, Ties, WinPct FROM Team WHERE ID = ?"), {id})
            .first();
    }

    QString storedStatus()
    {
        return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {g.gameId()})
            .toString();
    }

    double derived(const QString& table, const QString& column, qint32 playerId)
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT %1 FROM %2 WHERE PlayerID = ? AND GameID = ?").arg(column, table),
                {playerId, table == QStringLiteral("Stats") ? g.gameId() : 0})
            .toDouble();
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    ScriptedGame g;
    ScriptedGameOver m_port;
    GameCommands m_commands {g.engine(), m_port};
    std::map<QString, Runner> m_runners;
    std::optional<Step> m_step;
    QList<bool> m_busy;
};

// Every counting column of every player's Stats row of the scripted game, worked out by hand from
// the plays above (columns not listed are 0).
std::map<QString, Counts> expectedGame()
{
    return {
        {"07 Abel",
            {{"StatSingles", 1},
                {"StatHits", 1},
                {"StatReachBase", 2},
                {"StatAtBats", 1},
                {"StatPlateApp", 2},
                {"StatRuns", 1},
                {"StatWalks", 1},
                {"StatSteals", 1},
                {"StatStealsAttempted", 1},
                {"StatLeftOnBase", 1},
                {"StatHitTo8", 1}}},
        {"00 Baker",
            {{"StatWalks", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 2},
                {"StatRuns", 1},
                {"StatHitTo8", 1},
                {"DefAssists", 1},
                {"DefDoublePlays", 1}}},
        {"0 Cole",
            {{"StatStrikeoutsS", 1},
                {"StatSingles", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 2},
                {"StatPlateApp", 2},
                {"StatRBIs", 1},
                {"StatLeftOnBase", 1},
                {"StatHitTo7", 1},
                {"DefPutouts", 1},
                {"DefAssists", 2}}},
        {"12 Dunn",
            {{"StatDoubles", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 2},
                {"StatPlateApp", 2},
                {"StatRBIs", 1},
                {"StatLeftOnBase", 1},
                {"StatHitTo6", 1},
                {"StatHitTo7", 1},
                {"DefPutouts", 3}}},
        {"A1 Ames", {{"StatSacFlies", 1}, {"StatPlateApp", 1}, {"StatRBIs", 1}, {"StatHitTo9", 1}}},
        {"23 Ford",
            {{"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatLeftOnBase", 1}, {"StatHitTo6", 1}}},
        {"31 Gray", {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo4", 1}, {"DefPutouts", 1}}},
        {"44 Hale",
            {{"StatSingles", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"StatRuns", 1},
                {"StatHitTo9", 1},
                {"DefPutouts", 1}}},
        {"17 Irwin",
            {{"StatStrikeoutsS", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"PitchPitches", 21},
                {"PitchBalls", 8},
                {"PitchStrikes", 13},
                {"PitchHits", 3},
                {"PitchHRs", 1},
                {"PitchRuns", 2},
                {"PitchEarnedRuns", 2},
                {"PitchStrikeouts", 1},
                {"PitchWalks", 1},
                {"PitchOuts", 6},
                {"PitchBattersAtBat", 8},
                {"PitchBattersFaced", 9},
                {"PitchWins", 1},
                {"PitchFullGames", 1},
                {"PitchGamesPitched", 1}}},
        {"3 Kent",
            {{"StatHRs", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatRuns", 1},
                {"StatRBIs", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"DefPutouts", 1}}},
        {"8 Lowe",
            {{"StatStrikeoutsL", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"DefErrors", 1}, {"DefAssists", 1}}},
        {"12 Moss", {{"StatWalks", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}, {"DefPutouts", 2}}},
        {"24 Nash", {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo4", 1}}},
        {"33 Orr",
            {{"StatDoubles", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"StatRuns", 1},
                {"StatHitTo7", 1}}},
        {"5 Park", {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo4", 1}, {"DefPutouts", 2}}},
        {"9 Quinn",
            {{"StatSingles", 1},
                {"StatHits", 1},
                {"StatReachBase", 1},
                {"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"StatRBIs", 1},
                {"StatLeftOnBase", 1},
                {"StatHitTo8", 1},
                {"DefPutouts", 1}}},
        {"15 Reed", {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo9", 1}, {"DefAssists", 1}}},
        {"0 Stone",
            {{"StatAtBats", 1},
                {"StatPlateApp", 1},
                {"StatHitTo3", 1},
                {"PitchPitches", 35},
                {"PitchBalls", 13},
                {"PitchStrikes", 22},
                {"PitchHits", 4},
                {"PitchRuns", 3},
                {"PitchEarnedRuns", 3},
                {"PitchStrikeouts", 2},
                {"PitchWalks", 2},
                {"PitchOuts", 6},
                {"PitchBattersAtBat", 10},
                {"PitchBattersFaced", 13},
                {"PitchSacFlies", 1},
                {"PitchLosses", 1},
                {"PitchFullGames", 1},
                {"PitchGamesPitched", 1}}},
    };
}

class FinalizedGame : public FinalizeGame
{
protected:
    qint32 player(const QString& key)
    {
        static const QStringList visitors = {"Abel", "Baker", "Cole", "Dunn", "Ames", "Ford", "Gray", "Hale", "Irwin"};
        const QString jersey = key.section(u' ', 0, 0);
        return visitors.contains(key.section(u' ', 1)) ? g.visitor(jersey) : g.home(jersey);
    }

    std::map<QString, Counts> rows(const QString& table)
    {
        std::map<QString, Counts> out;
        for (const auto& [key, counts] : expectedGame()) {
            out[key] = table == QStringLiteral("Stats") ? readCounts(table, g.gameId(), player(key))
                                                        : readCounts(table, 0, player(key), QStringLiteral("YTD"));
        }
        return out;
    }

    // The season rows of the players who have one.
    std::map<QString, Counts> seasonRowsSoFar()
    {
        std::map<QString, Counts> out;
        for (const auto& [key, counts] : expectedGame()) {
            if (APPGLOB::gDatabase
                    .queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE PlayerID = ?"), {player(key)})
                    .toInt()
                > 0) {
                out[key] = readCounts(QStringLiteral("StatsYTD"), 0, player(key), QStringLiteral("YTD"));
            }
        }
        return out;
    }

    int gameRowCount()
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {g.gameId()})
            .toInt();
    }

    QList<QVariantList> innings()
    {
        return APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT TeamID, Num, Half, Runs, Hits, Errors, LeftOnBase FROM Inning WHERE GameID = ? "
                           "ORDER BY Num, Half"),
            {g.gameId()});
    }

    void play()
    {
        start();
        top1();
        bottom1();
        top2();
        bottom2();
        decideVisitorsWin();
    }

    void finalize()
    {
        m_boxes->expect(QStringLiteral("Game finalized"));
        m_commands.mnuFinalize_Click();
    }
};

// Catches any counting column of any player, the line score, a season row, the standings, a
// derived column or a decision of the scripted game counted differently from the rules.
TEST_F(FinalizedGame, CountsTheScriptedGame)
{
    play();
    finalize();
    EXPECT_EQ(m_busy, (QList<bool> {true, false}));
    EXPECT_EQ(APPGLOB::gsGameStatus, QStringLiteral("Final"));
    EXPECT_EQ(storedStatus(), QStringLiteral("Final"));
    EXPECT_TRUE(g.board().controls.mnuUnfinalize);
    EXPECT_FALSE(g.board().controls.cmdBall);

    const auto expected = expectedGame();
    const auto actual = rows(QStringLiteral("Stats"));
    for (const auto& [key, counts] : expected) {
        EXPECT_EQ(actual.at(key), counts) << key.toStdString();
    }
    EXPECT_EQ(gameRowCount(), 18);

    const qint32 visitorsId = g.visitorTeamId();
    const qint32 homeId = g.homeTeamId();
    const QList<QVariantList> lineScore = {{visitorsId, 0, 1, 3, 4, 0, 4},
        {homeId, 0, 2, 2, 3, 1, 1},
        {visitorsId, 1, 1, 2, 2, 0, 2},
        {homeId, 1, 2, 1, 1, 1, 0},
        {visitorsId, 2, 1, 1, 2, 0, 2},
        {homeId, 2, 2, 1, 2, 0, 1}};
    EXPECT_EQ(innings(), lineScore);

    // Season rows: the game added to Abel's and Stone's earlier totals, new rows for the others.
    const auto season = rows(QStringLiteral("StatsYTD"));
    for (const auto& [key, counts] : expected) {
        Counts want = counts;
        if (key == QStringLiteral("07 Abel")) {
            want["StatHits"] += 10;
            want["StatAtBats"] += 30;
            want["StatSingles"] += 10;
        } else if (key == QStringLiteral("0 Stone")) {
            want["PitchOuts"] += 27;
            want["PitchEarnedRuns"] += 4;
            want["PitchWins"] += 2;
            want["PitchGamesPitched"] += 3;
        }
        EXPECT_EQ(season.at(key), want) << key.toStdString();
    }
    EXPECT_EQ(team(visitorsId), (QVariantList {2, 1, 0, 2.0 / 3}));
    EXPECT_EQ(team(homeId), (QVariantList {2, 1, 1, 0.5}));

    const auto game
        = APPGLOB::gDatabase
              .queryRows(QStringLiteral("SELECT AR, AH, AE, HR, HH, HE, WinningTeamID, WinningPitcherID, "
                                        "LosingPitcherID, SavePitcherID, WinCompleteGame, LossCompleteGame, "
                                        "Comments FROM Game WHERE ID = ?"),
                  {g.gameId()})
              .first();
    EXPECT_EQ(game,
        (QVariantList {3,
            4,
            0,
            2,
            3,
            1,
            visitorsId,
            v("17"),
            h("0"),
            0,
            -1,
            -1,
            QStringLiteral("Two innings, called for darkness")}));

    // Derived columns (the league plays nine innings).
    struct Derived
    {
        const char* table;
        const char* column;
        qint32 player;
        double value;
    };

    const Derived derivedTable[] = {
        {"Stats", "StatBatAvg", v("07"), 1.0},
        {"Stats", "StatOnBasePct", v("07"), 1.0},
        {"Stats", "StatBatAvg", v("0"), 0.5},
        {"Stats", "StatSluggingPct", v("12"), 1.0},
        {"Stats", "DefFieldingAvg", v("0"), 1.0},
        {"Stats", "StatOnBasePct", v("A1"), 0.0},
        {"Stats", "StatSluggingPct", h("3"), 4.0},
        {"Stats", "DefFieldingAvg", h("8"), 0.5},
        {"Stats", "PitchInnings", v("17"), 2.0},
        {"Stats", "PitchEarnedRunAvg", v("17"), 9.0},
        {"Stats", "PitchWinLossPct", v("17"), 1.0},
        {"Stats", "PitchBatAvg", v("17"), 0.375},
        {"Stats", "PitchEarnedRunAvg", h("0"), 13.5},
        {"Stats", "PitchBatAvg", h("0"), 0.4},
        {"StatsYTD", "StatBatAvg", v("07"), 11.0 / 31},
        {"StatsYTD", "StatOnBasePct", v("07"), 12.0 / 32},
        {"StatsYTD", "PitchInnings", h("0"), 11.0},
        {"StatsYTD", "PitchEarnedRunAvg", h("0"), 63.0 / 11},
        {"StatsYTD", "PitchWinLossPct", h("0"), 2.0 / 3},
    };
    for (const auto& d : derivedTable) {
        EXPECT_NEAR(derived(QLatin1String(d.table), QLatin1String(d.column), d.player), d.value, 1e-5)
            << d.table << ' ' << d.column << ' ' << d.player;
    }
}

// Catches an unfinalize that leaves counts or standings behind, or a second finalize that differs
// from the first (a recount that adds onto the old rows, an outcome reversed from the runs).
TEST_F(FinalizedGame, UnfinalizeRestoresAndFinalizeAgainCountsTheSame)
{
    play();
    const std::map<QString, Counts> seasonBefore = seasonRowsSoFar(); // Abel's and Stone's
    const QVariantList visitorsBefore = team(g.visitorTeamId());
    const QVariantList homeBefore = team(g.homeTeamId());
    finalize();
    const auto gameRows = rows(QStringLiteral("Stats"));
    const auto seasonRows = rows(QStringLiteral("StatsYTD"));
    const auto lineScore = innings();
    const auto visitors = team(g.visitorTeamId());
    const auto home = team(g.homeTeamId());

    m_boxes->expect(QStringLiteral("Unfinalize statistics for this game?"), platform::MsgAnswer::No);
    m_commands.mnuUnfinalize_Click();
    EXPECT_EQ(storedStatus(), QStringLiteral("Final"));

    m_boxes->expect(QStringLiteral("Unfinalize statistics for this game?"), platform::MsgAnswer::Yes);
    m_boxes->expect(QStringLiteral("Game unfinalized"));
    m_commands.mnuUnfinalize_Click();
    EXPECT_EQ(APPGLOB::gsGameStatus, QStringLiteral("In Prog"));
    EXPECT_EQ(storedStatus(), QStringLiteral("In Prog"));
    EXPECT_EQ(gameRowCount(), 0);
    // Abel and Stone are back at their earlier totals; the rows the finalize created stay, with
    // zero counts.
    auto seasonAfter = rows(QStringLiteral("StatsYTD"));
    for (auto& [key, counts] : seasonAfter) {
        EXPECT_EQ(counts, seasonBefore.count(key) ? seasonBefore.at(key) : Counts {}) << key.toStdString();
    }
    EXPECT_EQ(team(g.visitorTeamId()), visitorsBefore);
    EXPECT_EQ(team(g.homeTeamId()), homeBefore);

    finalize();
    EXPECT_EQ(rows(QStringLiteral("Stats")), gameRows);
    EXPECT_EQ(rows(QStringLiteral("StatsYTD")), seasonRows);
    EXPECT_EQ(innings(), lineScore);
    EXPECT_EQ(team(g.visitorTeamId()), visitors);
    EXPECT_EQ(team(g.homeTeamId()), home);
}

// Catches a failure in the middle of the count leaving anything behind: counts, season rows,
// standings, the decisions in the Game row, the status, or the left-on-base marks of a game called
// with a runner on base.
TEST_F(FinalizeGame, AFailureMidCountLeavesTheDatabaseUnchanged)
{
    start();
    top1();
    bottom1();
    top2();
    bottom2UntilQuinn(); // the game is called with Quinn on first
    showRunners();
    decideVisitorsWin();
    const qint16 homeLeftOnBase = g.engine().fmGetLeftOnBase(2);
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER failSeason BEFORE INSERT ON StatsYTD "
                                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = tableSnapshot();
    m_boxes->expectPrefix(QStringLiteral("Error accumulating stats\r\n"));
    m_boxes->expect(QStringLiteral("Game finalization failed"));
    m_commands.mnuFinalize_Click();
    EXPECT_TRUE(m_boxes->shown().at(0).endsWith(QStringLiteral("disk trouble")));
    EXPECT_EQ(tableSnapshot(), before);
    EXPECT_EQ(APPGLOB::gsGameStatus, QStringLiteral("In Prog"));
    EXPECT_EQ(g.board().lblStatus, QStringLiteral("In Prog"));
    EXPECT_EQ(g.engine().fmGetLeftOnBase(2), homeLeftOnBase);
    EXPECT_EQ(m_busy, (QList<bool> {true, false}));

    // Mended, the same finalize marks Quinn left on base with the count.
    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER failSeason"));
    m_boxes->expect(QStringLiteral("Game finalized"));
    m_commands.mnuFinalize_Click();
    const QString quinnSingle = APPGLOB::gDatabase
                                    .queryValue(QStringLiteral("SELECT Codes FROM Play WHERE GameID = ? AND PlayerID "
                                                               "LIKE ? AND \"Desc\" LIKE '%Single%'"),
                                        {g.gameId(), QString(QString::number(h("9")) + u'%')})
                                    .toString();
    EXPECT_EQ(quinnSingle, QStringLiteral("1.*"));
    EXPECT_EQ(readCounts(QStringLiteral("Stats"), g.gameId(), h("9")).at(QStringLiteral("StatLeftOnBase")), 1);
}

// Catches a failure outside the count (storing the decisions) ending the program, or leaving the
// left-on-base marks or the status behind.
TEST_F(FinalizeGame, AFailureStoringTheDecisionsIsReported)
{
    start();
    top1();
    bottom1();
    top2();
    bottom2UntilQuinn();
    showRunners();
    decideVisitorsWin();
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER failGame BEFORE UPDATE OF Comments ON Game "
                                              "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const QStringList before = tableSnapshot();
    m_boxes->expectPrefix(QStringLiteral("Error calculating stats\r\nContact Tech Support if error persists\r\n"));
    m_commands.mnuFinalize_Click();
    EXPECT_TRUE(m_boxes->shown().at(0).endsWith(QStringLiteral(":  locked")));
    EXPECT_EQ(m_boxes->titles().at(0), QStringLiteral("Stat Gather"));
    EXPECT_EQ(tableSnapshot(), before);
    EXPECT_EQ(APPGLOB::gsGameStatus, QStringLiteral("In Prog"));
    EXPECT_EQ(m_busy, (QList<bool> {true, false}));
}

// Catches Start with a faulty line-up, or the Game menu's items enabled and named wrongly.
TEST_F(FinalizeGame, StartChecksTheLineups)
{
    m_commands.mnuGame_Click();
    EXPECT_EQ(m_commands.menu(),
        (GameMenuState {
            true, true, true, QStringLiteral("&A: Visitors Roster "), QStringLiteral("&H: Home Team Roster ")}));

    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET Pos = 0 WHERE ID = ?"), {v("44")});
    m_boxes->expect(
        QStringLiteral("No Visitors fielder assigned to position 2.  Correct it now?"), platform::MsgAnswer::Yes);
    m_boxes->expect(QStringLiteral("Please correct roster before starting this game"));
    m_commands.mnuGameStart_Click();
    EXPECT_EQ(storedStatus(), QStringLiteral("Sched"));

    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET Pos = 2 WHERE ID = ?"), {v("44")});
    start();
    m_commands.mnuGame_Click();
    EXPECT_EQ(m_commands.menu(),
        (GameMenuState {
            false, false, false, QStringLiteral("&A: Visitors Roster "), QStringLiteral("&H: Home Team Roster ")}));
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Roster WHERE GameID = ?"), {g.gameId()})
            .toInt(),
        18);

    APPGLOB::glCurrentGameID = 0;
    APPGLOB::glVisitorTeamID = 0;
    m_commands.mnuGame_Click();
    EXPECT_EQ(m_commands.menu(), GameMenuState {});
}

// Catches a finalize or unfinalize that goes on where it must stop: no game, a game not in
// progress, a cancelled dialog, an unfinalize of a game that was never finalized.
TEST_F(FinalizeGame, CommandsStopWhereTheyMust)
{
    m_boxes->expect(QStringLiteral("Can only finalize completed or in progress game"));
    m_commands.mnuFinalize_Click();
    EXPECT_EQ(m_port.asked, 0);

    start();
    top1();
    const QStringList before = tableSnapshot();
    m_port.cancel = true;
    m_commands.mnuFinalize_Click();
    EXPECT_EQ(m_port.asked, 1);
    EXPECT_EQ(tableSnapshot(), before);
    EXPECT_TRUE(m_busy.isEmpty());

    m_boxes->expect(QStringLiteral("Game not finalized"));
    m_commands.mnuUnfinalize_Click();
    EXPECT_EQ(tableSnapshot(), before);

    APPGLOB::glCurrentGameID = 0;
    m_boxes->expect(QStringLiteral("No Current Game!"));
    m_commands.mnuFinalize_Click();
    m_boxes->expect(QStringLiteral("No Current Game!"));
    m_commands.mnuUnfinalize_Click();
}

} // namespace

} // namespace statstest
