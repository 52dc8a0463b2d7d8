#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "OneNilGame.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "games/Events.h"
#include "games/GameEdit.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "platform/dao/Database.h"
#include "platform/dao/Schema.h"
#include "reports/LeagueReport.h"
#include "reports/ReportFixture.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "roster/GameDeletion.h"
#include "roster/GamePitchers.h"
#include "roster/GameRoster.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "scoring/RunnerSpots.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::FixtureTeam;
using testsupport::ScriptedGame;

// Counting columns of one statistics row, in catalogue order.
using Counts = std::vector<qint64>;
// A player's rows of one kind (season or event), by team.
using RowsByTeam = std::map<qint32, Counts>;

dao::Database& db()
{
    return APPGLOB::gDatabase;
}

QString countingColumns()
{
    QStringList quoted;
    for (const QString& c : frame::statsCountingColumns()) {
        quoted << dao::quoteIdent(c);
    }
    return quoted.join(u", ");
}

RowsByTeam rowsByTeam(const QString& table, const QString& condition, const QVariantList& params)
{
    RowsByTeam rows;
    for (const auto& r : db().queryRows(QStringLiteral("SELECT TeamID, %1 FROM %2 WHERE %3 ORDER BY StatsID")
                                            .arg(countingColumns(), table, condition),
             params)) {
        Counts c;
        for (qsizetype i = 1; i < r.size(); ++i) {
            c.push_back(r.at(i).toLongLong());
        }
        const qint32 team = qint32(r.at(0).toLongLong());
        EXPECT_EQ(rows.count(team), 0u) << table.toStdString() << ": two rows of the player for team " << team;
        rows[team] = c;
    }
    return rows;
}

// The visitors with a pitcher on the bench, "51", who pitches for them once their own pitcher is
// traded.
FixtureTeam visitorsWithARelief()
{
    FixtureTeam visitors = ScriptedGame::defaultVisitors();
    visitors.players << testsupport::FixturePlayer {QStringLiteral("51"), QStringLiteral("Relief")};
    return visitors;
}

// The Visitors' pitcher "17" (Irwin), who bats ninth, wins the old game 1-0 at the Home Team with a
// home run and is then traded to the Home Team. The old game is in an event; everything of it is
// captured before the trade: its printed box score, its upload records, his season and event rows.
class TradedPitcher : public rostertest::ScoredGameFixture
{
public:
    TradedPitcher()
        : ScoredGameFixture(visitorsWithARelief())
    {
        pitcher = g.visitor(QStringLiteral("17"));

        oldGame = g.gameId();
        g.makeCurrent();
        start(oldGame, [this] { playOldGame(); });
        event = games::saveEvent(0, QStringLiteral("Cup"), QString(), std::vector<qint32> {oldGame});
        games::calcEventStats(event);

        seasonBefore = season();
        eventBefore = eventRows();
        boxBefore = boxScore(oldGame);
        uploadBefore = upload({oldGame});
    }

    // Starts the loaded scheduled game, scores it with play and finalizes it.
    void start(qint32 gameId, const std::function<void()>& play)
    {
        commands.mnuGameStart_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
        g.startFirstHalfInning();
        play();
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("Final")) << "game " << gameId;
    }

    // 1-0 for the visitors in three innings: "07" and "3" single, Irwin ("17") homers in the 3rd,
    // every other batter strikes out.
    void playOldGame()
    {
        port.lineScores[oldGame] = rostertest::playOneNilGame(g);
    }

    // A new game of the Visitors at the Home Team in which "17" pitches for the team he is on now and
    // "51" for the Visitors or "0" for the Home Team, whichever he is not pitching for. The home team
    // wins 1-0 on "3"'s home run in the 1st; "17" strikes out three or gives up the run. His row of
    // the game is kept in nextGameLine.
    qint32 playNext()
    {
        const bool forHome
            = db().queryValue(QStringLiteral("SELECT TeamID FROM Player WHERE ID = ?"), {pitcher}).toLongLong()
            == g.homeTeamId();
        const qint32 otherPitcher = forHome ? g.visitor(QStringLiteral("51")) : g.home(QStringLiteral("0"));
        const qint32 benched = forHome ? g.home(QStringLiteral("0")) : g.visitor(QStringLiteral("51"));
        db().execute(QStringLiteral("UPDATE Player SET Ord = 9, Pos = 1 WHERE ID IN (?, ?)"), {pitcher, otherPitcher});
        db().execute(QStringLiteral("UPDATE Player SET Ord = 0, Pos = 0 WHERE ID = ?"), {benched});
        db().execute(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                                    "HLeagueID, HomeSide, Innings, Status) SELECT '2024-05-11', '7:00 PM', ?, "
                                    "LeagueID, ?, LeagueID, 'L', 9, 'Sched' FROM Team WHERE ID = ?"),
            {g.visitorTeamId(), g.homeTeamId(), g.homeTeamId()});
        const qint32 game = qint32(db().lastInsertId());
        APPGLOB::gmBuildGameRoster(game);
        g.engine().fmLoadGame(game);
        start(game, [this, game] {
            rostertest::strikeOuts(g, 3);
            rostertest::bat(g, u"S", scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")});
            rostertest::strikeOuts(g, 3);
            statistics::GameOverDecisions d;
            d.HR = 1;
            d.HH = 1;
            port.lineScores[game] = d;
        });
        const RowsByTeam rows = gameRows(game);
        EXPECT_EQ(rows.size(), 1u);
        if (!rows.empty()) {
            nextGameLine = rows.begin()->second;
        }
        return game;
    }

    // Unfinalize and finalize the game again, as the Game menu does on the loaded game.
    void finalizeAgain(qint32 gameId)
    {
        g.engine().fmLoadGame(gameId);
        m_boxes->expect(QStringLiteral("Unfinalize statistics for this game?"), platform::MsgAnswer::Yes);
        m_boxes->expect(QStringLiteral("Game unfinalized"));
        commands.mnuUnfinalize_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("Final"));
    }

    // A team of the Visitors' league that plays in none of the games.
    qint32 addTeam(const QString& name)
    {
        roster::TeamRecord team;
        team.name = name;
        team.leagueId
            = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                         .toLongLong());
        return roster::saveTeam(team);
    }

    void deleteGame(qint32 gameId)
    {
        ASSERT_TRUE(roster::deleteGame(gameId));
    }

    RowsByTeam season()
    {
        return rowsByTeam(QStringLiteral("StatsYTD"),
            QStringLiteral("PlayerID = ? AND GameID = 0 AND EventID = 0 AND Period = 'YTD'"),
            {pitcher});
    }

    RowsByTeam eventRows()
    {
        return rowsByTeam(QStringLiteral("StatsYTD"), QStringLiteral("PlayerID = ? AND EventID = ?"), {pitcher, event});
    }

    RowsByTeam gameRows(qint32 gameId)
    {
        return rowsByTeam(QStringLiteral("Stats"), QStringLiteral("PlayerID = ? AND GameID = ?"), {pitcher, gameId});
    }

    QStringList boxScore(qint32 gameId)
    {
        reports::copyBoxOrder(db(), gameId);
        reports::ReportState state = reportstest::stateFor(reports::boxScoreRequest(db(), gameId), 1);
        state.msTitle = QStringLiteral("Boxscore");
        state.mlGameID = gameId;
        state.pitchingReportID = 2;
        EXPECT_EQ(reports::previewReport(db(), state), reports::PreviewOutcome::Close);
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    // How many lines of a team's season statistics report name him.
    qsizetype teamSeasonLinesOfHim(qint32 teamId)
    {
        const QString team = db().queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {teamId}).toString();
        reports::ReportState state = reportstest::stateFor(reports::teamStatsRequest(teamId, team), 1);
        state.msTitle = QStringLiteral("Team/Season Statistics");
        EXPECT_EQ(reports::previewReport(db(), state), reports::PreviewOutcome::Printed);
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName).filter(QStringLiteral("Irwin")).size();
    }

    // A scheduled game of the Visitors at the Home Team, made as the game window's New makes it.
    qint32 newGame()
    {
        games::GameEdit edit;
        edit.date = QStringLiteral("5/11/2024");
        edit.time = QStringLiteral("7:00 PM");
        edit.visitorId = g.visitorTeamId();
        edit.homeId = g.homeTeamId();
        edit.homeSide = QStringLiteral("L");
        return games::saveGame(edit);
    }

    // The lines of the league's season statistics report, broken by team.
    QStringList leagueSeason()
    {
        const qint32 league
            = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                         .toLongLong());
        reports::ReportState state
            = reportstest::stateFor(reports::leagueStatsRequest(league, QStringLiteral("Test League")), 3);
        state.msTitle = QStringLiteral("League/Season Statistics");
        state.byTeam = true;
        EXPECT_EQ(reports::previewReport(db(), state), reports::PreviewOutcome::Printed);
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    qint32 pitcher = 0;
    qint32 oldGame = 0;
    qint32 event = 0;
    RowsByTeam seasonBefore;
    RowsByTeam eventBefore;
    QStringList boxBefore;
    QStringList uploadBefore;
    Counts nextGameLine;
};

// Lines as one text, so that a difference shows as text.
std::string text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// The upload's lines without its player records (section 3), which describe the players as they
// are now.
QStringList withoutPlayerRecords(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) {
        if (!l.startsWith(QStringLiteral("3,"))) {
            out << l;
        }
    }
    return out;
}

// Field 6 (the team) of the upload's player record of the player; empty when there is none.
QString playerRecordTeam(const QStringList& lines, qint32 playerId)
{
    const QString prefix = QStringLiteral("3,\"%1\",").arg(playerId);
    for (const QString& l : lines) {
        if (l.startsWith(prefix)) {
            return l.split(u',').value(5).remove(u'"');
        }
    }
    return {};
}

enum class OldTeamRow
{
    AsBefore,
    TakenOff, // every count back to 0
};

struct TradeCase
{
    const char* name;
    void (*afterTrade)(TradedPitcher&);
    bool oldGameKept;
    OldTeamRow oldTeamRow;
    bool playedForTheNewTeam; // a game of his for the new team: its row and his new team's season row
    bool endsOnTheOldTeam;
};

void PrintTo(const TradeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Trade : public ::testing::TestWithParam<TradeCase>
{
};

// Catches a trade that rewrites a game already played: the old game's box score or upload records
// (his row under the new team, or dropped from the upload), his season and event rows moved to the new
// team; a count that takes his team from Player rather than from the game's roster (the old game
// finalized again lists him under his new team and its pitcher lists lose him); and a season sum
// that finds his row under either team (his first game for the new team against his old one added
// into the old team's row, or the old game's take-out taken off a row of the new team).
TEST_P(Trade, KeepsEveryGameAsItWasPlayed)
{
    const TradeCase& c = GetParam();
    TradedPitcher t;
    ScriptedGame& g = t.g;
    ASSERT_EQ(t.seasonBefore.size(), 1u);
    ASSERT_EQ(t.seasonBefore.count(g.visitorTeamId()), 1u);
    ASSERT_EQ(t.eventBefore, t.seasonBefore);
    ASSERT_EQ(t.gameRows(t.oldGame).count(g.visitorTeamId()), 1u);

    roster::tradePlayer(t.pitcher, g.homeTeamId());
    EXPECT_EQ(t.season(), t.seasonBefore);
    EXPECT_EQ(t.eventRows(), t.eventBefore);
    const RowsByTeam oldGameRows = t.gameRows(t.oldGame);
    EXPECT_EQ(oldGameRows.count(g.visitorTeamId()), 1u);

    c.afterTrade(t);

    const qint32 oldTeam = g.visitorTeamId();
    const qint32 newTeam = g.homeTeamId();
    const qint32 now
        = qint32(db().queryValue(QStringLiteral("SELECT TeamID FROM Player WHERE ID = ?"), {t.pitcher}).toLongLong());
    EXPECT_EQ(now, c.endsOnTheOldTeam ? oldTeam : newTeam);

    if (c.oldGameKept) {
        EXPECT_EQ(t.gameRows(t.oldGame), oldGameRows);
        EXPECT_EQ(text(t.boxScore(t.oldGame)), text(t.boxBefore));
        // The game's records are as before; his player record names the team he is on now.
        const QStringList uploadNow = t.upload({t.oldGame});
        EXPECT_EQ(text(withoutPlayerRecords(uploadNow)), text(withoutPlayerRecords(t.uploadBefore)));
        EXPECT_EQ(playerRecordTeam(t.uploadBefore, t.pitcher), QString::number(oldTeam));
        EXPECT_EQ(playerRecordTeam(uploadNow, t.pitcher), QString::number(now));
    } else {
        EXPECT_EQ(
            db().queryValue(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {t.oldGame}).toInt(), 0);
    }

    RowsByTeam expected;
    expected[oldTeam] = c.oldTeamRow == OldTeamRow::AsBefore ? t.seasonBefore.at(oldTeam)
                                                             : Counts(t.seasonBefore.at(oldTeam).size(), 0);
    std::optional<qint32> nextGame;
    if (c.playedForTheNewTeam) {
        nextGame = qint32(db().queryValue(QStringLiteral("SELECT max(ID) FROM Game")).toLongLong());
        const RowsByTeam next = t.gameRows(*nextGame);
        ASSERT_EQ(next.size(), 1u);
        ASSERT_EQ(next.count(newTeam), 1u) << "his row of the new game is not the new team's";
        EXPECT_EQ(next.at(newTeam), t.nextGameLine);
        expected[newTeam] = next.at(newTeam);
    }
    EXPECT_EQ(t.season(), expected);
    // Each team's season report shows his season row of that team, and only that one.
    for (const qint32 team : {oldTeam, newTeam}) {
        EXPECT_EQ(t.teamSeasonLinesOfHim(team), qsizetype(expected.count(team))) << "team " << team;
    }

    games::calcEventStats(t.event);
    EXPECT_EQ(t.eventRows(), c.oldGameKept ? t.eventBefore : RowsByTeam());
}

void nothingMore(TradedPitcher&)
{
}

void oldGameFinalizedAgain(TradedPitcher& t)
{
    t.finalizeAgain(t.oldGame);
}

void nextGameForTheNewTeam(TradedPitcher& t)
{
    t.playNext();
}

void oldGameDeleted(TradedPitcher& t)
{
    t.deleteGame(t.oldGame);
}

// Back to the Visitors after a game for the Home Team; both games are then finalized again.
void tradedBack(TradedPitcher& t)
{
    const qint32 next = t.playNext();
    roster::tradePlayer(t.pitcher, t.g.visitorTeamId());
    t.finalizeAgain(next);
    t.finalizeAgain(t.oldGame);
}

const TradeCase TRADES[] = {
    {"TradeAlone", nothingMore, true, OldTeamRow::AsBefore, false, false},
    {"OldGameFinalizedAgain", oldGameFinalizedAgain, true, OldTeamRow::AsBefore, false, false},
    {"NextGameForTheNewTeamAgainstTheOld", nextGameForTheNewTeam, true, OldTeamRow::AsBefore, true, false},
    {"OldGameDeleted", oldGameDeleted, false, OldTeamRow::TakenOff, false, false},
    {"TradedBackAfterAGameForTheNewTeam", tradedBack, true, OldTeamRow::AsBefore, true, true},
};

// Catches a traded player's season lines of his two teams taken for two players of one name, which
// print whole where one player's name is cut: in the league's season statistics his long name
// prints on both lines as it does on one.
TEST(TradedPlayerNames, SeasonLinesOfBothTeamsPrintHisNameAsOnOneLine)
{
    TradedPitcher t;
    roster::PlayerRecord pitcher = roster::onePlayer(t.pitcher).front();
    pitcher.lastName = QStringLiteral("Featherstonehaugh");
    pitcher.firstName = QStringLiteral("Bartholomew");
    roster::savePlayer(pitcher.teamId, pitcher);
    const QStringList before = t.leagueSeason().filter(QStringLiteral("Featherstone"));
    ASSERT_EQ(before.size(), 1);
    const QString cell = before.first().section(QStringLiteral("{GOTO LEFT="), 0, 0);
    EXPECT_TRUE(cell.endsWith(u'~')) << cell.toStdString();

    roster::tradePlayer(t.pitcher, t.g.homeTeamId());
    t.playNext();
    const QStringList after = t.leagueSeason().filter(QStringLiteral("Featherstone"));
    ASSERT_EQ(after.size(), 2);
    for (const QString& line : after) {
        EXPECT_EQ(line.section(QStringLiteral("{GOTO LEFT="), 0, 0).toStdString(), cell.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Trade, ::testing::ValuesIn(TRADES), [](const ::testing::TestParamInfo<TradeCase>& row) {
    return std::string(row.param.name);
});

// Every row of the player as stored (his Player row, his game rows, his season and event rows), each
// as its values' text.
QStringList rowsOf(qint32 playerId)
{
    QStringList out;
    for (const auto& [table, column] :
        {std::pair {"Player", "ID"}, std::pair {"Stats", "PlayerID"}, std::pair {"StatsYTD", "PlayerID"}}) {
        for (const QVariantList& row :
            db().queryRows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 1").arg(table, column), {playerId})) {
            QStringList values;
            for (const QVariant& v : row) {
                values << v.toString();
            }
            out << QLatin1String(table) + u':' + values.join(u'|');
        }
    }
    return out;
}

// Catches a trade to the team he is on that takes him out of the line-up (his position and batting
// slot cleared, so that the next start finds no fielder at his position) or changes any of his rows.
TEST(TradeToHisOwnTeam, ChangesNothingAndTheNextGameStarts)
{
    TradedPitcher t;
    const QStringList before = rowsOf(t.pitcher);
    ASSERT_GT(before.filter(QStringLiteral("Stats:")).size(), 0);

    roster::tradePlayer(t.pitcher, t.g.visitorTeamId());
    EXPECT_EQ(text(rowsOf(t.pitcher)), text(before));

    const qint32 next = t.newGame();
    t.g.engine().fmLoadGame(next);
    t.commands.mnuGameStart_Click();
    EXPECT_EQ(t.g.current().gsGameStatus(), QStringLiteral("In Prog"));
}

// The fields of an upload's records of one type, quotes and blanks around them removed.
QList<QStringList> records(const QStringList& lines, int type)
{
    QList<QStringList> out;
    const QString prefix = QString::number(type) + u',';
    for (const QString& l : lines) {
        if (l.startsWith(prefix)) {
            QStringList fields = l.split(u',');
            for (QString& f : fields) {
                f = f.trimmed().remove(u'"');
            }
            out << fields;
        }
    }
    return out;
}

enum class Side
{
    Visitors,
    Home,
};

struct UploadCase
{
    const char* name;
    std::vector<qint32> (*tradeAndSelect)(TradedPitcher&); // trades him, answers the games uploaded
    Side hisTeam; // the team of his one player record
    bool afterHisTeamsPlayers; // on none of the file's teams, he follows that team's own players
};

void PrintTo(const UploadCase& c, std::ostream* os)
{
    *os << c.name;
}

class UploadOfATradedPlayer : public ::testing::TestWithParam<UploadCase>
{
};

// Catches an upload whose player section misses a player that its statistics section names (traded
// to a team that no selected game plays), names a player twice, names a team that the team section
// lacks, or splits a team's players.
TEST_P(UploadOfATradedPlayer, DescribesEveryPlayerItCountsOnce)
{
    const UploadCase& c = GetParam();
    TradedPitcher t;
    const QStringList lines = t.upload(c.tradeAndSelect(t));

    QStringList teams;
    for (const QStringList& r : records(lines, 2)) {
        teams << r.value(1);
    }
    QStringList players;
    QStringList playerTeams;
    for (const QStringList& r : records(lines, 3)) {
        players << r.value(1);
        playerTeams << r.value(5);
    }
    const QString him = QString::number(t.pitcher);
    int hisLines = 0;
    for (const QStringList& r : records(lines, 5)) {
        EXPECT_TRUE(players.contains(r.value(3))) << "section 5 names player " << r.value(3).toStdString();
        hisLines += r.value(3) == him ? 1 : 0;
    }
    EXPECT_GT(hisLines, 0);
    QStringList once = players;
    EXPECT_EQ(once.removeDuplicates(), 0) << text(players);
    QStringList runs;
    for (const QString& team : playerTeams) {
        EXPECT_TRUE(teams.contains(team)) << "section 3 names team " << team.toStdString();
        if (runs.isEmpty() || runs.last() != team) {
            runs << team;
        }
    }
    EXPECT_EQ(runs.removeDuplicates(), 0) << text(playerTeams);

    const qsizetype at = players.indexOf(him);
    ASSERT_GE(at, 0);
    const qint32 team = c.hisTeam == Side::Visitors ? t.g.visitorTeamId() : t.g.homeTeamId();
    EXPECT_EQ(playerTeams.at(at), QString::number(team));
    if (c.afterHisTeamsPlayers) {
        EXPECT_EQ(playerTeams.lastIndexOf(playerTeams.at(at)), at);
    }
}

const UploadCase UPLOADS[] = {
    {"TradedToATeamNotSelected",
        [](TradedPitcher& t) {
            roster::tradePlayer(t.pitcher, t.addTeam(QStringLiteral("Strays")));
            return std::vector<qint32> {t.oldGame};
        },
        Side::Visitors,
        true},
    {"TradedToTheOtherTeamOfTheGame",
        [](TradedPitcher& t) {
            roster::tradePlayer(t.pitcher, t.g.homeTeamId());
            return std::vector<qint32> {t.oldGame};
        },
        Side::Home,
        false},
    {"TradedAndBack",
        [](TradedPitcher& t) {
            roster::tradePlayer(t.pitcher, t.g.homeTeamId());
            const qint32 next = t.playNext();
            roster::tradePlayer(t.pitcher, t.g.visitorTeamId());
            return std::vector<qint32> {t.oldGame, next};
        },
        Side::Visitors,
        false},
    // Counted for both teams of the upload: the last selected game's team describes him.
    {"PlayedForBothTeamsThenTradedToATeamNotSelected",
        [](TradedPitcher& t) {
            roster::tradePlayer(t.pitcher, t.g.homeTeamId());
            const qint32 next = t.playNext();
            roster::tradePlayer(t.pitcher, t.addTeam(QStringLiteral("Strays")));
            return std::vector<qint32> {t.oldGame, next};
        },
        Side::Home,
        true},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadOfATradedPlayer, ::testing::ValuesIn(UPLOADS), [](const ::testing::TestParamInfo<UploadCase>& row) {
        return std::string(row.param.name);
    });

} // namespace
