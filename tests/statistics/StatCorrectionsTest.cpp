/*
 * Tests statistics::fmSaveStats, which takes a list of StatCorrection entries, each a column with
 * its old and new value, and applies them to one player's row of a finalized game and to his
 * season row. The SaveStats fixture seeds both rows for player 11 of the visitors. Each accepted
 * case saves and then compares both rows with the GAME and SEASON baselines after applying the
 * case's expected changes. Each refused case first alters the database with SQL. It then expects
 * the save to return false, a message box with the given title and text, and every table left
 * unchanged.
 */
#include "statistics/StatCorrections.h"

#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/AppGlob.h"

namespace statstest {

namespace {

using statistics::StatCorrection;

// Player id used for both seeded rows and as the key of every save.
constexpr qint32 PLAYER = 11;

// Player 11's row of a finalized game and his season row with the visitors.
class SaveStats : public StatsTest
{
protected:
    // The game row gets 2 singles and 2 hits in 4 at-bats with 1 strikeout. The season row gets 9
    // singles, 11 hits, 30 at-bats and 5 strikeouts. GAME and SEASON below list the same values.
    void SetUp() override
    {
        StatsTest::SetUp();
        addPlayer(PLAYER, VISITOR, QStringLiteral("Abbot"));
        m_game = addGame(QStringLiteral("Final"));
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatSingles, StatAtBats, "
                            "StatStrikeoutsS, StatHits) VALUES (?, ?, ?, 'Player', 'Game', 2, 4, 1, 2)"),
            {m_game, VISITOR, PLAYER});
        exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatSingles, StatAtBats, "
                            "StatStrikeoutsS, StatHits) VALUES (?, ?, 'Player', 'YTD', 9, 30, 5, 11)"),
            {VISITOR, PLAYER});
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        APPGLOB::gDatabase.execute(sql, params);
    }

    // When batting is false, the cases expect the raw new values to be written, with no hits or
    // at-bats recomputed.
    bool save(const std::vector<StatCorrection>& corrections, bool batting)
    {
        return statistics::fmSaveStats({m_game, VISITOR, PLAYER}, corrections, batting);
    }

    Counts gameRow()
    {
        return counts(QStringLiteral("Stats"), m_game, PLAYER);
    }

    Counts seasonRow()
    {
        // readCounts finds the season row by GameID 0 and period YTD.
        return counts(QStringLiteral("StatsYTD"), 0, PLAYER, QStringLiteral("YTD"));
    }

    qint32 m_game = 0;
};

const Counts GAME = {{QStringLiteral("StatSingles"), 2},
    {QStringLiteral("StatAtBats"), 4},
    {QStringLiteral("StatStrikeoutsS"), 1},
    {QStringLiteral("StatHits"), 2}};
const Counts SEASON = {{QStringLiteral("StatSingles"), 9},
    {QStringLiteral("StatAtBats"), 30},
    {QStringLiteral("StatStrikeoutsS"), 5},
    {QStringLiteral("StatHits"), 11}};

// Builds an expected table from a baseline. A value of 0 removes the column, because Counts keeps
// only nonzero columns. For example, with(GAME, {StatStrikeoutsS: 0, StatHits: 3}) drops
// strikeouts and sets hits to 3.
Counts with(Counts base, const Counts& changes)
{
    for (const auto& [column, value] : changes) {
        if (value == 0) {
            base.erase(column);
        } else {
            base[column] = value;
        }
    }
    return base;
}

struct SaveCase
{
    const char* name;
    bool batting;
    std::vector<StatCorrection> corrections;
    Counts gameChanges; // columns of the game row after the save that differ from GAME
    Counts seasonChanges;
};

// Lets gtest print a failing case by its name.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveStatsCases : public SaveStats, public ::testing::WithParamInterface<SaveCase>
{
};

// Catches a season row corrected against its own sums (at-bats lowered by 2 while the game row is
// raised back by 1), a difference added twice or to one row only, and a correction run for the
// fielding set.
TEST_P(SaveStatsCases, TheSeasonMovesExactlyAsTheGameRow)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(save(c.corrections, c.batting));
    EXPECT_EQ(gameRow(), with(GAME, c.gameChanges));
    EXPECT_EQ(seasonRow(), with(SEASON, c.seasonChanges));
}

// In batting saves, hits never fall below the sum of the hit columns, with a grand slam counted
// only as a home run. At-bats never fall below hits plus strikeouts. So at-bats lowered from 4 to
// 2 end at 3 (2 hits + 1 strikeout), and the season moves by -1 to 29. Hits lowered from 2 to 1
// stay at 2 because of the 2 singles. The column "statruns" is matched to StatRuns regardless of
// case.
const SaveCase SAVE_CASES[] = {
    {"AtBatsLoweredToTwo",
        true,
        {{QStringLiteral("StatAtBats"), 4, 2}},
        {{QStringLiteral("StatAtBats"), 3}},
        {{QStringLiteral("StatAtBats"), 29}}},
    {"DoubleAdded",
        true,
        {{QStringLiteral("StatDoubles"), 0, 1}},
        {{QStringLiteral("StatDoubles"), 1}, {QStringLiteral("StatHits"), 3}},
        {{QStringLiteral("StatDoubles"), 1}, {QStringLiteral("StatHits"), 12}}},
    // A grand slam is one of the home runs: one hit, not two.
    {"GrandSlamAddedIsOneHit",
        true,
        {{QStringLiteral("StatHRs"), 0, 1}, {QStringLiteral("StatGrandSlams"), 0, 1}},
        {{QStringLiteral("StatHRs"), 1}, {QStringLiteral("StatGrandSlams"), 1}, {QStringLiteral("StatHits"), 3}},
        {{QStringLiteral("StatHRs"), 1}, {QStringLiteral("StatGrandSlams"), 1}, {QStringLiteral("StatHits"), 12}}},
    {"HitsLoweredBelowTheHitColumns", true, {{QStringLiteral("StatHits"), 2, 1}}, {}, {}},
    {"HitsRaisedAboveTheHitColumns",
        true,
        {{QStringLiteral("StatHits"), 2, 4}},
        {{QStringLiteral("StatHits"), 4}},
        {{QStringLiteral("StatHits"), 13}}},
    {"FieldingErrorsAdded",
        false,
        {{QStringLiteral("DefErrors"), 0, 2}},
        {{QStringLiteral("DefErrors"), 2}},
        {{QStringLiteral("DefErrors"), 2}}},
    {"FieldingSetCorrectsNothing",
        false,
        {{QStringLiteral("StatAtBats"), 4, 1}},
        {{QStringLiteral("StatAtBats"), 1}},
        {{QStringLiteral("StatAtBats"), 27}}},
    {"ChangedBackAddsNothing", true, {{QStringLiteral("StatWalks"), 0, 0}}, {}, {}},
    {"SeveralAtOnce",
        true,
        {{QStringLiteral("StatSingles"), 2, 3},
            {QStringLiteral("StatStrikeoutsS"), 1, 0},
            {QStringLiteral("statruns"), 0, 1}},
        {{QStringLiteral("StatSingles"), 3},
            {QStringLiteral("StatStrikeoutsS"), 0},
            {QStringLiteral("StatHits"), 3},
            {QStringLiteral("StatRuns"), 1}},
        {{QStringLiteral("StatSingles"), 10},
            {QStringLiteral("StatStrikeoutsS"), 4},
            {QStringLiteral("StatHits"), 12},
            {QStringLiteral("StatRuns"), 1}}},
};

// Uses each case's name as its test name; gtest requires these names to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Viewer, SaveStatsCases, ::testing::ValuesIn(SAVE_CASES), [](const ::testing::TestParamInfo<SaveCase>& row) {
        return std::string(row.param.name);
    });

struct RefusedCase
{
    const char* name;
    const char* setup; // SQL run before the save
    // Saved on its own, with the batting set.
    StatCorrection correction;
    const char* message; // the start of the message shown
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveStatsRefused : public SaveStats, public ::testing::WithParamInterface<RefusedCase>
{
};

// Catches a save that writes one row when the other cannot follow, creates a missing row, lets a
// value beyond its column through, or puts a column name that is no counting column into SQL.
TEST_P(SaveStatsRefused, NothingChangesAndTheUserIsTold)
{
    const RefusedCase& c = GetParam();
    // An empty setup string runs no SQL.
    if (*c.setup) {
        exec(QString::fromLatin1(c.setup));
    }
    // Taken after the setup SQL, so only the save itself has to leave the tables unchanged.
    const QStringList before = snapshot();
    // Registered before the save so that the box the save shows is matched against the start of
    // the message.
    m_boxes->expectPrefix(QString::fromLatin1(c.message));
    EXPECT_FALSE(save({c.correction}, true));
    EXPECT_EQ(snapshot(), before);
    // value(0) returns an empty string when no box was recorded, so the check fails instead of
    // reading out of range.
    EXPECT_EQ(m_boxes->titles().value(0), QStringLiteral("Update Stats"));
}

// In SeasonBeyondItsColumn, 32767 plus 1 gives 32768, which the message reports as an overflow of
// the season row. NotACountingColumn expects PlayerID to be refused before any row is written.
const RefusedCase REFUSED_CASES[] = {
    {"NoSeasonRow",
        "DELETE FROM StatsYTD",
        {QStringLiteral("StatRuns"), 0, 1},
        "Error applying stat changes\n\r10002: The player has no season row"},
    {"SeasonRowOfAnotherTeamOnly",
        "UPDATE StatsYTD SET TeamID = 2",
        {QStringLiteral("StatRuns"), 0, 1},
        "Error applying stat changes\n\r10002: The player has no season row"},
    {"NoGameRow",
        "DELETE FROM Stats",
        {QStringLiteral("StatRuns"), 0, 1},
        "Error applying stat changes\n\r10002: The player's row of this game is missing."},
    {"SeasonBeyondItsColumn",
        "UPDATE StatsYTD SET StatRuns = 32767",
        {QStringLiteral("StatRuns"), 0, 1},
        "Error applying stat changes\n\r10001: Overflow: StatRuns of the season row would be 32768"},
    {"NotACountingColumn",
        "",
        {QStringLiteral("PlayerID"), 0, 1},
        "Error applying stat changes\n\r10003: Item not found in this collection: PlayerID"},
};

INSTANTIATE_TEST_SUITE_P(
    Viewer, SaveStatsRefused, ::testing::ValuesIn(REFUSED_CASES), [](const ::testing::TestParamInfo<RefusedCase>& row) {
        return std::string(row.param.name);
    });

} // namespace

} // namespace statstest
