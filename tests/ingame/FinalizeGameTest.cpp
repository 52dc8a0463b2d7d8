#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "roster/GamePitchers.h"
#include "scoring/BoardModel.h"
#include "statistics/StatsFixture.h"
#include "support/ScriptedGame.h"

namespace statstest {

namespace {

using ingame::GameCommands;
using ingame::GameMenuState;
using testsupport::ScriptedGame;

// The end-of-game dialog as a script: it answers with the decisions the dialog would offer for the
// winner chosen by the test (lists filled from the game's pitcher rows, the latest pitcher chosen,
// a lone pitcher's complete game ticked), or cancels.
class ScriptedGameOver : public ingame::GameOverPort
{
public:
    std::optional<statistics::GameOverDecisions> askGameOver(qint32 gameId) override
    {
        ++asked;
        if (cancel) {
            return std::nullopt;
        }
        statistics::GameOverDecisions d = lineScore;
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
    statistics::GameOverDecisions lineScore;
};

// The scripted game of these tests, scored on the engine as a scorekeeper does: batters come up,
// pitches are clicked, runners are dragged and the play is chosen in the panel; the engine writes
// every row, marks the runners left on base and changes sides at the third out.
class FinalizeGame : public ::testing::Test
{
protected:
    using Choice = testsupport::PanelChoice;

    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        m_port.visitor = g.visitorTeamId();
        m_port.home = g.homeTeamId();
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

    // The spot of the runner wearing the jersey (a base, or between bases while his move is pending).
    qint16 spotOf(const char* jersey)
    {
        for (qint16 spot = scoring::SPOT_FIRST; spot <= scoring::SPOT_LAST; ++spot) {
            const auto& label = g.board().lblOff[size_t(spot)];
            if (spot != scoring::SPOT_SCORED && label.visible && label.caption == QLatin1String(jersey)) {
                return spot;
            }
        }
        ADD_FAILURE() << "no runner " << jersey << " on the board";
        return 0;
    }

    // The next batter comes up, takes the pitches and puts the ball in play.
    void bat(QStringView pitches, qint16 toBase, const Choice& choice)
    {
        g.batterUp();
        g.pitches(pitches);
        EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT, toBase, choice)) << choice.play.toStdString();
    }

    // The next batter comes up and the last of the pitches ends his at-bat (ball four, strike three)
    // with the play chosen.
    void batUntil(QStringView pitches, const Choice& choice)
    {
        g.batterUp();
        g.answer(choice);
        const auto requests = g.playRequests().size();
        g.pitches(pitches);
        EXPECT_EQ(g.playRequests().size(), requests + 1) << "the last pitch did not end the at-bat";
    }

    void run(const char* jersey, qint16 toBase, const Choice& choice)
    {
        EXPECT_TRUE(g.move(spotOf(jersey), toBase, choice)) << jersey << ' ' << choice.play.toStdString();
    }

    void start()
    {
        m_commands.mnuGameStart_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
        g.startFirstHalfInning();
    }

    void top1()
    {
        bat(u"BS", 3, {.play = QStringLiteral("Single"), .defense = QStringLiteral("8")}); // Abel
        batUntil(u"BBBB", {.play = QStringLiteral("Walk")}); // Baker; Abel forced to second
        batUntil(u"SFS", {.play = QStringLiteral("Strike Out-S")}); // Cole
        g.batterUp(); // Dunn
        g.pitches(u"B");
        run("07", 5, {.play = QStringLiteral("Stolen base")}); // Abel steals third
        g.pitches(u"S");
        EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT,
            4,
            {.play = QStringLiteral("Double"), .defense = QStringLiteral("7")})); // Baker pushed ahead
        run("07", 6, {.play = QStringLiteral("Run"), .rbi = true});
        run("00", 5, {.play = QStringLiteral("Advance")});
        bat(u"F", 0, {.play = QStringLiteral("SAF"), .defense = QStringLiteral("9")}); // Ames
        run("00", 6, {.play = QStringLiteral("Run"), .rbi = true});
        bat(u"BS",
            3,
            {.play = QStringLiteral("Base on Error"),
                .defense = QStringLiteral("6"),
                .errors = QStringLiteral("6"),
                .error = true}); // Ford
        bat(u"S", 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("4-3")}); // Gray: three out
    }

    void bottom1()
    {
        bat(u"BBS", 6, {.play = QStringLiteral("Home Run")}); // Kent
        batUntil(u"SFS", {.play = QStringLiteral("Strike Out-L")}); // Lowe
        batUntil(u"BBBB", {.play = QStringLiteral("Walk")}); // Moss
        g.batterUp(); // Nash grounds into a double play, the lead runner first
        run("12", 0, {.play = QStringLiteral("Force out"), .defense = QStringLiteral("6-4"), .doublePlay = true});
        EXPECT_TRUE(
            g.move(scoring::SPOT_AT_BAT, 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("4-3")}));
    }

    void top2()
    {
        bat(u"S", 3, {.play = QStringLiteral("Single"), .defense = QStringLiteral("9")}); // Hale
        batUntil(u"SSBS", {.play = QStringLiteral("Strike Out-S")}); // Irwin
        batUntil(u"BBSBB", {.play = QStringLiteral("Walk")}); // Abel; Hale forced to second
        bat(u"", 0, {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")}); // Baker
        bat(u"B", 3, {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")}); // Cole; Abel pushed
        run("44", 6, {.play = QStringLiteral("Run"), .rbi = true});
        run("07", 4, {.play = QStringLiteral("Advance")});
        bat(u"", 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("6-3")}); // Dunn: three out
    }

    // The home half up to Quinn's run-scoring single, Quinn on first.
    void bottom2UntilQuinn()
    {
        bat(u"BS", 4, {.play = QStringLiteral("Double"), .defense = QStringLiteral("7")}); // Orr
        bat(u"", 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("4-3")}); // Park
        run("33", 5, {.play = QStringLiteral("Advance")});
        bat(u"B", 3, {.play = QStringLiteral("Single"), .defense = QStringLiteral("8")}); // Quinn
        run("33", 6, {.play = QStringLiteral("Run"), .rbi = true});
    }

    void bottom2()
    {
        bottom2UntilQuinn();
        bat(u"", 0, {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("9")}); // Reed
        bat(u"S", 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("3")}); // Stone: Quinn stranded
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
    EXPECT_EQ(g.current().gsGameStatus(), QStringLiteral("Final"));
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

// Catches the board's R, H and E cells keeping the scored totals after the end-of-game dialog changed
// them: the Game row holds the dialog's figures and the board must show what was stored.
TEST_F(FinalizedGame, BoardShowsTheLineScoreTheDialogStored)
{
    play();
    m_port.lineScore.AR = 5; // scored 3
    m_port.lineScore.HE = 2; // scored 1
    finalize();
    QStringList shown;
    for (int row = 1; row <= 2; ++row) {
        for (int col = scoring::RHE_RUNS; col <= scoring::RHE_ERRORS; ++col) {
            shown << g.board().GrdRHE.textMatrix(row, col);
        }
    }
    EXPECT_EQ(shown.join(u' '), QStringLiteral("5 4 0 2 3 2"));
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
    EXPECT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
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
    EXPECT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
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
    decideVisitorsWin();
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER failGame BEFORE UPDATE OF Comments ON Game "
                                              "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const QStringList before = tableSnapshot();
    m_boxes->expectPrefix(QStringLiteral("Error calculating stats\r\nContact Tech Support if error persists\r\n"));
    m_commands.mnuFinalize_Click();
    EXPECT_TRUE(m_boxes->shown().at(0).endsWith(QStringLiteral(":  locked")));
    EXPECT_EQ(m_boxes->titles().at(0), QStringLiteral("Stat Gather"));
    EXPECT_EQ(tableSnapshot(), before);
    EXPECT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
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

    g.current().glCurrentGameID = 0;
    g.current().glVisitorTeamID = 0;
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

    g.current().glCurrentGameID = 0;
    m_boxes->expect(QStringLiteral("No Current Game!"));
    m_commands.mnuFinalize_Click();
    m_boxes->expect(QStringLiteral("No Current Game!"));
    m_commands.mnuUnfinalize_Click();
}

} // namespace

} // namespace statstest
