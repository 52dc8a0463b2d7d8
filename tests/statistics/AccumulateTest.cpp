#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "statistics/StatCalc.h"

namespace statstest {

namespace {

// The visitors (batter 11, pitcher 31, catcher 32) win 2-1 at the homers (batter 41, pitcher 21).
class Accumulate : public StatsTest
{
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        for (qint32 id : {11, 31, 32}) {
            addPlayer(id, VISITOR, QStringLiteral("V%1").arg(id));
        }
        for (qint32 id : {21, 41}) {
            addPlayer(id, HOME, QStringLiteral("H%1").arg(id));
        }
        exec(QStringLiteral("UPDATE Team SET Wins = 2, Losses = 1, Ties = 0, WinPct = 0.6667 WHERE ID = 1"));
        exec(QStringLiteral("UPDATE Team SET Wins = 1, Losses = 1, Ties = 1, WinPct = 0.3333 WHERE ID = 2"));
        // Player 11's season so far: 5 hits in 10 at-bats.
        exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats, "
                            "StatSingles) VALUES (1, 11, 'Player', 'YTD', 5, 10, 5)"));
        m_game = addGame(QStringLiteral("In Prog"), 2, 1);
        addHalf(m_game, VISITOR, 21);
        addPlay(m_game, QStringLiteral("AB"), QStringLiteral("11 at bat: BS"), QStringLiteral("11"), 1);
        addPlay(m_game, QStringLiteral("1."), QStringLiteral("    11 Single"), QStringLiteral("11(21)"), 2);
        addHalf(m_game, HOME, 31);
        addPlay(m_game, QStringLiteral("AB"), QStringLiteral("41 at bat: SSS"), QStringLiteral("41"), 1);
        addPlay(m_game, QStringLiteral("KO."), QStringLiteral("    41 Strikeout [2]"), QStringLiteral("41[32]"), 2);
        m_decisions.WinningPitcherID = 31;
        m_decisions.WinCompleteGame = -1;
        m_decisions.LosingPitcherID = 21;
        m_decisions.winnerList = {31, 0};
        m_decisions.loserList = {21, 0};
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        APPGLOB::gDatabase.execute(sql, params);
    }

    bool add()
    {
        return STATCALC::fmAccumulateStats(m_game, true, true, m_decisions);
    }

    bool subtract()
    {
        return STATCALC::fmAccumulateStats(m_game, false, true);
    }

    QVariantList team(qint32 id)
    {
        return APPGLOB::gDatabase
            .queryRows(QStringLiteral("SELECT Wins, Losses, Ties, WinPct FROM Team WHERE ID = ?"), {id})
            .first();
    }

    QString status()
    {
        return value(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {m_game}).toString();
    }

    Counts season(qint32 playerId)
    {
        return counts(QStringLiteral("StatsYTD"), 0, playerId, QStringLiteral("YTD"));
    }

    qint32 m_game = 0;
    statistics::GameOverDecisions m_decisions;
};

// Catches a game's counts not reaching the season rows, a new season row without its keys, the
// standings moved the wrong way, or the game not recorded as added.
TEST_F(Accumulate, AddsTheGameToTheSeason)
{
    ASSERT_TRUE(add());
    const Counts batter
        = {{"StatSingles", 1}, {"StatHits", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}};
    const Counts winner = {{"PitchStrikeouts", 1},
        {"PitchOuts", 1},
        {"PitchBattersAtBat", 1},
        {"PitchBattersFaced", 1},
        {"PitchPitches", 3},
        {"PitchStrikes", 3},
        {"PitchWins", 1},
        {"PitchFullGames", 1},
        {"PitchGamesPitched", 1}};
    const Counts loser = {{"PitchHits", 1},
        {"PitchBattersAtBat", 1},
        {"PitchBattersFaced", 1},
        {"PitchPitches", 2},
        {"PitchBalls", 1},
        {"PitchStrikes", 1},
        {"PitchLosses", 1},
        {"PitchGamesPitched", 1}};
    EXPECT_EQ(counts(QStringLiteral("Stats"), m_game, 11), batter);
    EXPECT_EQ(counts(QStringLiteral("Stats"), m_game, 31), winner);
    EXPECT_EQ(counts(QStringLiteral("Stats"), m_game, 21), loser);
    EXPECT_EQ(counts(QStringLiteral("Stats"), m_game, 41),
        (Counts {{"StatStrikeoutsS", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}));
    EXPECT_EQ(counts(QStringLiteral("Stats"), m_game, 32), (Counts {{"DefPutouts", 1}}));

    EXPECT_EQ(season(11),
        (Counts {{"StatSingles", 6}, {"StatHits", 6}, {"StatReachBase", 1}, {"StatAtBats", 11}, {"StatPlateApp", 1}}));
    EXPECT_EQ(season(31), winner);
    EXPECT_EQ(season(21), loser);
    // The four players new to the season got rows with their keys and the time they were made.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE PlayerID IN (21, 31, 32, 41) AND GameID = 0 "
                                   "AND EventID = 0 AND \"Type\" = 'Player' AND Period = 'YTD' AND WhenCompiled IS NOT "
                                   "NULL"))
                  .toInt(),
        4);
    EXPECT_EQ(value(QStringLiteral("SELECT TeamID FROM StatsYTD WHERE PlayerID = 21")).toInt(), HOME);

    EXPECT_EQ(team(VISITOR), (QVariantList {3, 1, 0, 0.75}));
    EXPECT_EQ(team(HOME), (QVariantList {1, 2, 1, 0.25}));
    EXPECT_EQ(status(), QStringLiteral("Final"));
    EXPECT_EQ(value(QStringLiteral("SELECT WinningTeamID FROM Game WHERE ID = ?"), {m_game}).toInt(), VISITOR);

    // Derived columns of the game row and of the season row: 1 for 1, then 6 for 11.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT StatBatAvg FROM Stats WHERE PlayerID = 11")).toDouble(), 1.0);
    EXPECT_NEAR(
        value(QStringLiteral("SELECT StatBatAvg FROM StatsYTD WHERE PlayerID = 11")).toDouble(), 6.0 / 11, 1e-6);
    EXPECT_NEAR(
        value(QStringLiteral("SELECT PitchInnings FROM StatsYTD WHERE PlayerID = 31")).toDouble(), 1.0 / 3, 1e-6);
}

// Catches a game added twice (the season counted two or three times after a retried finalize).
TEST_F(Accumulate, RefusesToAddAGameTwice)
{
    ASSERT_TRUE(add());
    const QStringList before = snapshot();
    m_boxes->expect(QStringLiteral("Error accumulating stats\r\n20001:  The game's statistics are already in the "
                                   "season totals."));
    EXPECT_FALSE(add());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_boxes->titles().last(), QStringLiteral("Stats Accumulation"));
}

// Catches an unfinalize of a game that was never added taking its counts out of the season.
TEST_F(Accumulate, RefusesToTakeOutAGameNotAdded)
{
    const QStringList before = snapshot();
    m_boxes->expectPrefix(QStringLiteral("Error accumulating stats\r\n20002:  "));
    EXPECT_FALSE(subtract());
    EXPECT_EQ(snapshot(), before);
}

// Catches a subtraction that leaves counts or standings behind, reverses the outcome the runs show
// now instead of the one applied, or keeps the game's Stats rows; and a second finalize that
// differs from the first.
TEST_F(Accumulate, TakingOutRestoresTheSeasonExactly)
{
    const Counts before11 = season(11);
    ASSERT_TRUE(add());
    const QStringList added = snapshot();
    exec(QStringLiteral("UPDATE Game SET AR = 1, HR = 1 WHERE ID = ?"), {m_game}); // runs edited afterwards
    ASSERT_TRUE(subtract());
    EXPECT_EQ(season(11), before11);
    for (qint32 created : {21, 31, 32, 41}) {
        EXPECT_EQ(season(created), Counts {}) << "player " << created; // created by the game, kept at zero
    }
    EXPECT_EQ(team(VISITOR), (QVariantList {2, 1, 0, 2.0 / 3}));
    EXPECT_EQ(team(HOME), (QVariantList {1, 1, 1, 1.0 / 3}));
    EXPECT_EQ(statsRows(QStringLiteral("Stats"), m_game), 0);
    EXPECT_EQ(status(), QStringLiteral("In Prog"));

    exec(QStringLiteral("UPDATE Game SET AR = 2, HR = 1 WHERE ID = ?"), {m_game});
    ASSERT_TRUE(add());
    QStringList again = snapshot();
    // Keys of recounted rows and compile times differ; everything else must match.
    auto strip = [](QStringList rows) {
        for (auto& r : rows) {
            QStringList cells = r.split(u'|');
            if (r.startsWith(QStringLiteral("Stats:")) || r.startsWith(QStringLiteral("StatsYTD:"))) {
                cells[0] = cells[0].section(u':', 0, 0);
                cells[7].clear(); // WhenCompiled
            } else if (r.startsWith(QStringLiteral("Inning:"))) {
                cells[0].clear();
            }
            r = cells.join(u'|');
        }
        return rows;
    };
    EXPECT_EQ(strip(again), strip(added));
}

// Catches a game made Final with hand-entered statistics (no outcome applied) whose take-out still
// reverses a win or a tie in the standings, or keeps its mark once it is back in progress.
TEST_F(Accumulate, HandEnteredGameMovesNoStandingsWhenTakenOut)
{
    exec(QStringLiteral("UPDATE Game SET Status = 'Final', HandEntered = -1, WinningTeamID = 0, AR = 2, HR = 1 "
                        "WHERE ID = ?"),
        {m_game});
    // One hit in two at-bats entered by hand, its difference already in the season row.
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats) "
                        "VALUES (?, 1, 11, 'Player', 'Game', 1, 2)"),
        {m_game});
    exec(QStringLiteral("UPDATE StatsYTD SET StatHits = 6, StatAtBats = 12 WHERE PlayerID = 11"));
    const QVariantList visitor = team(VISITOR);
    const QVariantList home = team(HOME);
    ASSERT_TRUE(subtract());
    EXPECT_EQ(team(VISITOR), visitor);
    EXPECT_EQ(team(HOME), home);
    EXPECT_EQ(
        value(QStringLiteral("SELECT StatHits || '/' || StatAtBats FROM StatsYTD WHERE PlayerID = 11")).toString(),
        QStringLiteral("5/10"));
    EXPECT_EQ(value(QStringLiteral("SELECT Status || '/' || HandEntered FROM Game WHERE ID = ?"), {m_game}).toString(),
        QStringLiteral("In Prog/0"));
}

// Catches a tie stored with a winner, or standings of a tie moving wins or losses; and a Null
// standings count blanking the total.
TEST_F(Accumulate, TieMovesBothTeamsTies)
{
    exec(QStringLiteral("UPDATE Game SET AR = 3, HR = 3, WinningTeamID = 2 WHERE ID = ?"), {m_game});
    exec(QStringLiteral("UPDATE Team SET Wins = NULL, Losses = NULL, Ties = NULL WHERE ID = 2"));
    ASSERT_TRUE(add());
    EXPECT_EQ(team(VISITOR), (QVariantList {2, 1, 1, 0.5}));
    EXPECT_EQ(team(HOME), (QVariantList {0, 0, 1, 0.0}));
    EXPECT_EQ(value(QStringLiteral("SELECT WinningTeamID FROM Game WHERE ID = ?"), {m_game}).toInt(), 0);
    ASSERT_TRUE(subtract());
    EXPECT_EQ(team(VISITOR), (QVariantList {2, 1, 0, 2.0 / 3}));
    EXPECT_EQ(team(HOME), (QVariantList {0, 0, 0, 0.0}));
}

// Catches a failure in the middle of the count leaving part of it stored (the old engine kept
// going and reported success).
TEST_F(Accumulate, AFailureLeavesNothingBehind)
{
    const QStringList before = snapshot();
    exec(QStringLiteral("CREATE TEMP TRIGGER failSeason BEFORE INSERT ON StatsYTD "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    m_boxes->expectPrefix(QStringLiteral("Error accumulating stats\r\n"));
    EXPECT_FALSE(add());
    EXPECT_TRUE(m_boxes->shown().last().endsWith(QStringLiteral("disk trouble")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(), QStringLiteral("In Prog"));
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
}

// Catches a failed count committed by a caller that holds the transaction (the finalize).
TEST_F(Accumulate, AFailureDoomsTheCallersUnit)
{
    exec(QStringLiteral("CREATE TEMP TRIGGER failInning BEFORE INSERT ON Inning "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = snapshot();
    m_boxes->expectPrefix(QStringLiteral("Error accumulating stats\r\n"));
    {
        dao::Transaction unit(APPGLOB::gDatabase);
        EXPECT_FALSE(add());
        EXPECT_THROW(unit.commit(), dao::Error);
    }
    EXPECT_EQ(snapshot(), before);
}

// Catches a 16-bit count that wraps or is skipped instead of stopping the finalize before any write.
TEST_F(Accumulate, OverflowIsReportedBeforeAnythingIsWritten)
{
    exec(QStringLiteral("UPDATE StatsYTD SET StatAtBats = 32767 WHERE PlayerID = 11"));
    const QStringList full = snapshot();
    m_boxes->expect(QStringLiteral("Error accumulating stats\r\n10001:  Overflow: the season total StatAtBats of V11 "
                                   "(ID 11) would be 32768, more than the column holds."));
    EXPECT_FALSE(add());
    EXPECT_EQ(snapshot(), full);

    exec(QStringLiteral("UPDATE StatsYTD SET StatAtBats = 10 WHERE PlayerID = 11"));
    addPlay(
        m_game, QStringLiteral("AB"), QStringLiteral("41 at bat: ") + QString(32768, u'B'), QStringLiteral("41"), 1);
    const QStringList pitched = snapshot();
    m_boxes->expect(QStringLiteral("Error accumulating stats\r\n10001:  Overflow: PitchPitches of V31 (ID 31) in this "
                                   "game would be 32771, more than the column holds."));
    EXPECT_FALSE(add());
    EXPECT_EQ(snapshot(), pitched);
}

// Catches a recount of a game without plays reported as a success.
TEST_F(Accumulate, GameWithoutPlaysIsAFailure)
{
    const qint32 empty = addGame(QStringLiteral("In Prog"), 1, 0);
    m_boxes->expect(QStringLiteral("Error accumulating stats\r\n20003:  The game has no plays to count."));
    EXPECT_FALSE(STATCALC::fmAccumulateStats(empty, true, true, m_decisions));
    EXPECT_EQ(
        value(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {empty}).toString(), QStringLiteral("In Prog"));
}

// Catches an addition without recount (the game import) ignoring the stored game rows.
TEST_F(Accumulate, AddingWithoutRecountUsesTheStoredRows)
{
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats) "
                        "VALUES (?, 1, 11, 'Player', 'Game', 2, 4)"),
        {m_game});
    ASSERT_TRUE(STATCALC::fmAccumulateStats(m_game, true, false));
    EXPECT_EQ(season(11), (Counts {{"StatSingles", 5}, {"StatHits", 7}, {"StatAtBats", 14}}));
    EXPECT_EQ(statsRows(QStringLiteral("Stats"), m_game), 1);
    EXPECT_EQ(statsRows(QStringLiteral("Inning"), m_game), 0);
}

struct DerivedCase
{
    const char* name;
    const char* set; // counting columns of the row
    double batAvg, slugging, onBase, fielding, innings, era, winLoss, pitchBatAvg;
};

void PrintTo(const DerivedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Derived : public StatsTest, public ::testing::WithParamInterface<DerivedCase>
{
};

// Catches an integer division, a wrong formula, a zero divisor left empty or failing, or the
// setup's innings used instead of the league's (7 here).
TEST_P(Derived, ComputesFromTheRowsOwnCounts)
{
    const DerivedCase& c = GetParam();
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period) "
                                              "VALUES (1, 11, 'Player', 'YTD')"));
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE StatsYTD SET ") + QLatin1String(c.set));
    STATCALC::fmCalcDerivedStats({}, QStringLiteral("StatsYTD"));
    const auto row = APPGLOB::gDatabase
                         .queryRows(QStringLiteral("SELECT StatBatAvg, StatSluggingPct, StatOnBasePct, DefFieldingAvg, "
                                                   "PitchInnings, PitchEarnedRunAvg, PitchWinLossPct, PitchBatAvg "
                                                   "FROM StatsYTD"))
                         .first();
    const double expected[] = {c.batAvg, c.slugging, c.onBase, c.fielding, c.innings, c.era, c.winLoss, c.pitchBatAvg};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(row.at(i).toDouble(), expected[i], 1e-5) << "column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
    Derived,
    ::testing::Values(DerivedCase {"SevenHitsInTwenty",
                          "StatHits = 7, StatAtBats = 20, StatSingles = 4, StatDoubles = 2, StatHRs = 1",
                          0.35,
                          0.6,
                          0.35,
                          0,
                          0,
                          0,
                          0,
                          0},
        // A grand slam is one of the home runs: four bases, not eight. 1 + 2 + 4 bases in 4 at-bats.
        DerivedCase {"GrandSlamIsOneHomeRun",
            "StatHits = 3, StatAtBats = 4, StatSingles = 1, StatDoubles = 1, StatHRs = 1, StatGrandSlams = 1",
            0.75,
            1.75,
            0.75,
            0,
            0,
            0,
            0,
            0},
        DerivedCase {"WalkWithoutAtBat", "StatWalks = 1", 0, 0, 1, 0, 0, 0, 0, 0},
        // On base (2 hits, a walk, a hit by pitch) over at-bats, walks, hit by pitch and sacrifice
        // flies: 4 / 8; sacrifice bunts stay out of the divisor.
        DerivedCase {"SacrificeFliesInOnBaseDivisorBuntsNot",
            "StatHits = 2, StatSingles = 2, StatAtBats = 5, StatWalks = 1, StatHitByPitch = 1, StatSacFlies = 1, "
            "StatSacBunts = 2",
            0.4,
            0.4,
            0.5,
            0,
            0,
            0,
            0,
            0},
        DerivedCase {"IntentionalWalkAndSacrificeBuntOnly",
            "StatIntentionalWalks = 1, StatSacBunts = 1",
            0,
            0,
            1,
            0,
            0,
            0,
            0,
            0},
        DerivedCase {"Pitching",
            "PitchOuts = 7, PitchEarnedRuns = 2, PitchWins = 3, PitchLosses = 1, PitchHits = 5, "
            "PitchBattersAtBat = 20",
            0,
            0,
            0,
            0,
            7.0 / 3,
            6.0,
            0.75,
            0.25},
        DerivedCase {"EarnedRunsWithoutOuts", "PitchEarnedRuns = 2", 0, 0, 0, 0, 0, 0, 0, 0},
        DerivedCase {"Fielding", "DefPutouts = 8, DefAssists = 3, DefErrors = 1", 0, 0, 0, 11.0 / 12, 0, 0, 0, 0},
        // A row whose team is unknown keeps its values.
        DerivedCase {"NoTeamKeepsItsValues",
            "TeamID = 99, StatHits = 1, StatAtBats = 1, StatBatAvg = 0.5",
            0.5,
            0,
            0,
            0,
            0,
            0,
            0,
            0}),
    [](const auto& p) { return p.param.name; });

// Catches a table name other than the two statistics tables reaching the SQL text.
TEST_F(StatsTest, DerivedStatsRefuseOtherTables)
{
    EXPECT_THROW(STATCALC::fmCalcDerivedStats({}, QStringLiteral("Team; DROP TABLE Game")), dao::Error);
}

} // namespace

} // namespace statstest
