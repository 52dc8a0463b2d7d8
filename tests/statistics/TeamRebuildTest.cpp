#include "statistics/TeamRebuild.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "statistics/StatCalc.h"

namespace statstest {

namespace {

// The visitors' Abbot (11) played three games, Baker (12) one for the visitors and one for the
// homers; Cole (13) has a season row with the visitors but no game row. The homers' Dunn (21) played
// one game. Every season row holds stale values; the visitors also have an event row.
class TeamRebuild : public StatsTest
{
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addPlayer(11, VISITOR, QStringLiteral("Abbot"));
        addPlayer(12, VISITOR, QStringLiteral("Baker"));
        addPlayer(13, VISITOR, QStringLiteral("Cole"));
        addPlayer(21, HOME, QStringLiteral("Dunn"));
        exec(QStringLiteral("UPDATE Team SET Wins = 3, Losses = 2, Ties = 1, WinPct = 0.5 WHERE ID = 1"));
        const qint32 g1 = addGame(QStringLiteral("Final"));
        const qint32 g2 = addGame(QStringLiteral("Final"));
        const qint32 g3 = addGame(QStringLiteral("Final"));
        gameRow(g1, VISITOR, 11, 2, 4, 1, 0);
        gameRow(g2, VISITOR, 11, 0, 3, 2, 5);
        gameRow(g3, VISITOR, 11, 1, 0, 0, 0);
        gameRow(g1, VISITOR, 12, 1, 1, 0, 2);
        gameRow(g2, HOME, 12, 7, 7, 7, 7);
        gameRow(g3, HOME, 21, 3, 3, 3, 3);
        const QString season = QStringLiteral(
            "INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period, WhenCompiled, StatSingles, "
            "StatAtBats, StatBatAvg) VALUES (0, ?, ?, ?, 'Player', ?, '2024-05-01 10:00:00', 40, 90, 0.444)");
        exec(season, {VISITOR, 11, 0, QStringLiteral("YTD")});
        exec(season, {VISITOR, 13, 0, QStringLiteral("YTD")});
        exec(season, {VISITOR, 11, 5, QStringLiteral("Event")});
        exec(season, {HOME, 12, 0, QStringLiteral("YTD")});
        exec(season, {HOME, 21, 0, QStringLiteral("YTD")});
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        APPGLOB::gDatabase.execute(sql, params);
    }

    void gameRow(qint32 game, qint32 team, qint32 player, int singles, int atBats, int errors, int user1)
    {
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, WhenCompiled, "
                            "StatSingles, StatAtBats, DefErrors, StatUser1, StatBatAvg) "
                            "VALUES (?, ?, ?, 'Player', 'Game', '2024-05-04 12:00:00', ?, ?, ?, ?, 0.5)"),
            {game, team, player, singles, atBats, errors, user1});
    }

    // Every StatsYTD row but the visitors' season rows, and the standings.
    QStringList untouched()
    {
        QStringList out;
        for (const QString& line : snapshot()) {
            if (line.startsWith(u"StatsYTD:") || line.startsWith(u"Team:")) {
                out << line;
            }
        }
        const auto visitorSeason = APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT StatsID FROM StatsYTD WHERE TeamID = 1 AND Period = 'YTD'"));
        for (const auto& r : visitorSeason) {
            out.removeIf([&r](const QString& line) {
                return line.startsWith(QStringLiteral("StatsYTD:%1|").arg(r.at(0).toLongLong()));
            });
        }
        return out;
    }
};

// Catches sums over the wrong rows (another team's, another player's), columns beyond the counting
// ones carried over, a season row kept for a player without game rows, and any change to event rows,
// standings or other teams.
TEST_F(TeamRebuild, SeasonRowsHoldTheSumsOfTheTeamsGameRows)
{
    const QStringList before = untouched();
    std::vector<std::pair<qint32, qint32>> progress;
    ASSERT_TRUE(statistics::gmStatsReaccumTeam(
        VISITOR, [&progress](qint32 begun, qint32 total) { progress.emplace_back(begun, total); }));

    EXPECT_EQ(counts(QStringLiteral("StatsYTD"), 0, 11, QStringLiteral("YTD")),
        (Counts {{QStringLiteral("StatSingles"), 3},
            {QStringLiteral("StatAtBats"), 7},
            {QStringLiteral("DefErrors"), 3},
            {QStringLiteral("StatUser1"), 5}}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE TeamID = 1 AND Period = 'YTD'")).toInt(), 2);
    const auto rebuilt12 = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT StatSingles, StatAtBats, StatUser1 FROM StatsYTD WHERE TeamID = 1 AND PlayerID = 12"));
    ASSERT_EQ(rebuilt12.size(), 1);
    EXPECT_EQ(rebuilt12.first(), (QVariantList {qint64(1), qint64(1), qint64(2)}));
    const auto derived = APPGLOB::gDatabase.queryRows(QStringLiteral(
        "SELECT count(*) FROM StatsYTD WHERE TeamID = 1 AND Period = 'YTD' AND GameID = 0 AND EventID = 0 AND "
        "\"Type\" = 'Player' AND WhenCompiled IS NULL AND StatBatAvg = 0 AND PitchBatAvg = 0"));
    EXPECT_EQ(derived.first().first().toInt(), 2);
    EXPECT_EQ(untouched(), before);
    EXPECT_EQ(progress, (std::vector<std::pair<qint32, qint32>> {{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

// Catches a run that fails on a team without game rows or recreates the season rows it deleted.
TEST_F(TeamRebuild, ATeamWithoutGameRowsIsLeftWithoutSeasonRows)
{
    exec(QStringLiteral("DELETE FROM Stats WHERE TeamID = 1"));
    ASSERT_TRUE(statistics::gmStatsReaccumTeam(VISITOR));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE TeamID = 1 AND Period = 'YTD'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE TeamID = 1")).toInt(), 1); // the event row
}

// Two games of the visitors (batters 11 and 12, pitcher 13) at the homers (batter 21, pitcher 22),
// finalized through the season accumulation.
class RebuildAfterFinalize : public StatsTest
{
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        for (qint32 id : {11, 12, 13}) {
            addPlayer(id, VISITOR, QStringLiteral("V%1").arg(id));
        }
        for (qint32 id : {21, 22}) {
            addPlayer(id, HOME, QStringLiteral("H%1").arg(id));
        }
        for (int n = 0; n < 2; ++n) {
            const qint32 game = addGame(QStringLiteral("In Prog"), 1, 1);
            addHalf(game, VISITOR, 22);
            addPlay(game, QStringLiteral("AB"), QStringLiteral("11 at bat: BS"), QStringLiteral("11"), 1);
            addPlay(game, QStringLiteral("1."), QStringLiteral("    11 Single [8]"), QStringLiteral("11(22)"), 2);
            addPlay(game, QStringLiteral("AB"), QStringLiteral("12 at bat: S"), QStringLiteral("12"), 1);
            addPlay(game, QStringLiteral("2."), QStringLiteral("    12 Double [7]"), QStringLiteral("12(22)"), 2);
            addPlay(game, QStringLiteral("R"), QStringLiteral("    11 Scores"), QStringLiteral("11(22)"), 3);
            addPlay(game, QStringLiteral("AB"), QStringLiteral("13 at bat: SSS"), QStringLiteral("13"), 1);
            addPlay(game, QStringLiteral("KO."), QStringLiteral("    13 Strikeout [2]"), QStringLiteral("13[22]"), 2);
            addHalf(game, HOME, 13);
            addPlay(game, QStringLiteral("AB"), QStringLiteral("21 at bat: P"), QStringLiteral("21"), 1);
            addPlay(game, QStringLiteral("4RI."), QStringLiteral("    21 Home Run"), QStringLiteral("21(13)"), 2);
            addPlay(game, QStringLiteral("AB"), QStringLiteral("22 at bat: P"), QStringLiteral("22"), 1);
            addPlay(game, QStringLiteral("O."), QStringLiteral("    22 Fly out [8]"), QStringLiteral("22[11]"), 2);
            statistics::GameOverDecisions decisions;
            decisions.WinningPitcherID = n == 0 ? 13 : 22;
            decisions.LosingPitcherID = n == 0 ? 22 : 13;
            decisions.winnerList = {decisions.WinningPitcherID, 0};
            decisions.loserList = {decisions.LosingPitcherID, 0};
            EXPECT_TRUE(STATCALC::fmAccumulateStats(game, true, true, decisions));
        }
    }

    // The visitors' season rows, every column but the key and the compile time.
    QList<QVariantList> visitorsSeason()
    {
        QStringList columns = {QStringLiteral("PlayerID"),
            QStringLiteral("GameID"),
            QStringLiteral("EventID"),
            QStringLiteral("\"Type\""),
            QStringLiteral("Period")};
        columns << frame::statsDerivedColumns() << frame::statsCountingColumns();
        return APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ") + columns.join(u", ")
                + QStringLiteral(" FROM StatsYTD WHERE TeamID = ? ORDER BY PlayerID"),
            {VISITOR});
    }
};

// Catches a rebuild that leaves batting average, slugging, on base, fielding average, innings, ERA
// and the pitching percentages of the rebuilt rows at 0 until some later finalize.
TEST_F(RebuildAfterFinalize, EveryColumnEqualsWhatTheFinalizesProduced)
{
    const QList<QVariantList> finalized = visitorsSeason();
    ASSERT_EQ(finalized.size(), 3);
    ASSERT_GT(finalized.at(2).at(10).toDouble(), 0.0) << "the pitcher's ERA";
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE StatsYTD SET StatHits = 9, StatBatAvg = 0.9, "
                                              "PitchOuts = 30, PitchInnings = 10, PitchEarnedRunAvg = 4.5"));
    ASSERT_TRUE(statistics::gmStatsReaccumTeam(VISITOR));
    EXPECT_EQ(visitorsSeason(), finalized);
}

struct FailureCase
{
    const char* name;
    const char* setup;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class TeamRebuildFailure : public TeamRebuild, public ::testing::WithParamInterface<FailureCase>
{
};

// Catches a rebuild that deletes the season rows before it knows the new ones can be written, or
// stops half way with some players rebuilt.
TEST_P(TeamRebuildFailure, LeavesEverySeasonRowAsItWas)
{
    exec(QString::fromLatin1(GetParam().setup));
    const QStringList before = snapshot();
    m_boxes->expectPrefix(QString::fromLatin1(GetParam().message));
    EXPECT_FALSE(statistics::gmStatsReaccumTeam(VISITOR));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_boxes->titles().value(0), QStringLiteral("gmStatsReaccumTeam"));
}

const FailureCase FAILURE_CASES[] = {
    // The second player's row cannot be written: the first one's is already in.
    {"WriteFails",
        "CREATE TRIGGER refuse_baker BEFORE INSERT ON StatsYTD WHEN NEW.PlayerID = 12 "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
        "Error calculating team/season stats\r\n"},
    {"SumBeyondItsColumn",
        "UPDATE Stats SET StatRuns = 20000 WHERE PlayerID = 12 OR (PlayerID = 11 AND GameID < 3)",
        "Error calculating team/season stats\r\n10001:  Overflow: the season total StatRuns of Abbot (ID 11) would be "
        "40000"},
};

INSTANTIATE_TEST_SUITE_P(Rebuild,
    TeamRebuildFailure,
    ::testing::ValuesIn(FAILURE_CASES),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

} // namespace

} // namespace statstest
