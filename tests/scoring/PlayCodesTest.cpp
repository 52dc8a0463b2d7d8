/*
 * Tests the play dictionary that gmInitPlayCodes loads into global tables, and offeredPlays, which
 * turns a move between two spots into an ordered list of play offers, optionally limited to a set
 * of play indices. Each test starts from freshly loaded tables and clears the global state when it
 * ends. The parameterized cases pin the exact offers for each kind of move, and the table test
 * pins the row numbers that named globals point at.
 */
#include "scoring/PlayCodes.h"

#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"

namespace {

class PlayCodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting before loading keeps tables or settings left by an earlier test from mixing
        // with this load.
        APPGLOB::resetState();
        APPGLOB::gmInitPlayCodes();
    }

    void TearDown() override
    {
        // Resetting again keeps this test's tables from leaking into later tests that expect an
        // empty state.
        APPGLOB::resetState();
    }
};

// Reducing offers to their text lets one EXPECT_EQ check both the contents and the order.
QStringList descriptions(const QList<scoring::PlayOffer>& offers)
{
    QStringList out;
    for (const auto& o : offers) {
        out << o.description;
    }
    return out;
}

struct OfferCase
{
    const char* name;
    // Spot numbers as offeredPlays takes them; for example 2 is the batter at the plate and 0 is
    // out.
    qint16 from;
    qint16 to;
    QStringList expected;
};

class OfferedPlays : public PlayCodes, public ::testing::WithParamInterface<OfferCase>
{
};

// Catches a move row out of order, a missing or extra move, or a wrong description.
TEST_P(OfferedPlays, ListsTheMovesPlaysInDictionaryOrder)
{
    const OfferCase& c = GetParam();
    EXPECT_EQ(descriptions(scoring::offeredPlays(c.from, c.to)), c.expected);
}

// These twelve entries also fix the size of the unfiltered list in the choice-filter test.
const QStringList BATTER_TO_FIRST = {"Single",
    "Fielders choice",
    "Base on Error",
    "Walk",
    "Intentional Walk",
    "Hit by Pitch",
    "Strike Out/PB",
    "Strike Out/WP",
    "Interference",
    "SAB",
    "SAF",
    "Other"};
const QStringList BATTER_OUT = {"Fly out",
    "Ground out",
    "SAB",
    "SAF",
    "Foul out",
    "Strike Out-S",
    "Strike Out-L",
    "Strike Out/PB",
    "Strike Out/WP",
    "Single (putout)",
    "Double (putout)",
    "Triple (putout)",
    "Out-Other"};

// DueUpOut expects "Out-Switch Innings" twice, so removing duplicate descriptions would fail it;
// ScoredOut and DueUpToPlate expect an empty list.
INSTANTIATE_TEST_SUITE_P(Moves,
    OfferedPlays,
    ::testing::Values(OfferCase {"BatterToFirst", 2, 3, BATTER_TO_FIRST},
        OfferCase {"BatterOut", 2, 0, BATTER_OUT},
        OfferCase {"BatterHome", 2, 6, {"Home Run", "Triple", "Double", "Single", "Fielders choice"}},
        OfferCase {"PendingThirdHome", 9, 6, {"Run"}},
        OfferCase {"ScoredBackToFirst", 6, 3, {"Other"}},
        OfferCase {"ScoredBackToSecond", 6, 4, {"Other"}},
        OfferCase {"ScoredBackToThird", 6, 5, {"Other"}},
        OfferCase {
            "FirstToSecond", 3, 4, {"Advance", "Stolen base", "Illegal Pitch", "Wild pitch", "Passed ball", "Other"}},
        OfferCase {"ThirdHome",
            5,
            6,
            {"Run", "Stole home", "Run on Illegal Pitch", "Run on wild pitch", "Run on passed ball"}},
        OfferCase {"RunnerOut", 8, 0, {"Force out", "Tag out", "Pick Off", "Stolen base attempt", "Out-Other"}},
        OfferCase {"DueUpOut", 1, 0, {"Skip Batter", "Out-Switch Innings", "Out-Switch Innings"}},
        OfferCase {"TieBreak", 1, 4, {"Tie Break Rule"}},
        OfferCase {"ScoredOut", 6, 0, {}},
        OfferCase {"DueUpToPlate", 2, 1, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a table that loses or gains a row, which would shift every row number after it.
TEST_F(PlayCodes, TablesHoldTheirRowsAndRowNumbers)
{
    // Code elsewhere reaches plays through these row numbers, so one inserted or removed row
    // shifts every index after it.
    EXPECT_EQ(APPGLOB::giPlayCodeCount, 48);
    EXPECT_EQ(APPGLOB::giPlayMoveCount, 110);
    EXPECT_EQ(APPGLOB::giHomeRunPlay, 1);
    EXPECT_EQ(APPGLOB::giWalkPlay, 7);
    EXPECT_EQ(APPGLOB::giIntentionalWalkPlay, 8);
    EXPECT_EQ(APPGLOB::giHitByPitchPlay, 9);
    EXPECT_EQ(APPGLOB::giStrikeOutSwingingPlay, 20);
    EXPECT_EQ(APPGLOB::giStrikeOutLookingPlay, 21);
    EXPECT_EQ(APPGLOB::giAdvanceToSecondPlay, 32);
    EXPECT_EQ(APPGLOB::giAdvanceToThirdPlay, 33);
    EXPECT_EQ(APPGLOB::giIllegalPitchPlay, 38);
    EXPECT_EQ(APPGLOB::giRunOnIllegalPitchPlay, 41);
    EXPECT_EQ(APPGLOB::giSkipBatterPlay, 44);
    EXPECT_EQ(APPGLOB::giTieBreakPlay, 45);
    EXPECT_EQ(APPGLOB::giSwitchOutFirstPlay, 46);
    EXPECT_EQ(APPGLOB::giSwitchOutNextPlay, 47);
    // Row 35 keeps its number although no move offers it.
    EXPECT_EQ(APPGLOB::gPlayCodes[35].Code, "RI");
    EXPECT_EQ(APPGLOB::gPlayCodes[36].Description, "Stolen base");
    // The tables are indexed from 1 up to and including the count, as the read of gPlayCodes[48]
    // with a count of 48 shows.
    for (int i = 1; i <= APPGLOB::giPlayMoveCount; ++i) {
        EXPECT_NE(APPGLOB::gPlayMoves[size_t(i)].PlayCodeIndex, 35) << "move row " << i;
    }
    // The two "Advance" rows write no code letter of their own.
    EXPECT_TRUE(APPGLOB::gPlayCodes[32].Code.isEmpty());
    EXPECT_TRUE(APPGLOB::gPlayCodes[33].Code.isEmpty());
    EXPECT_EQ(APPGLOB::gPlayCodes[1].Code, "4RI");
    EXPECT_EQ(APPGLOB::gPlayCodes[1].Category, "AP");
    EXPECT_EQ(APPGLOB::gPlayCodes[22].Category, "SC");
    EXPECT_EQ(APPGLOB::gPlayCodes[48].Code, "?");
}

// Catches a choice filter that is ignored, or that reorders the plays into the filter's order.
TEST_F(PlayCodes, ChoiceFilterLimitsTheOffersAndKeepsDictionaryOrder)
{
    using APPGLOB::giIntentionalWalkPlay, APPGLOB::giWalkPlay;
    // The filter lists Looking (21) before Swinging (20), yet the result follows the dictionary's
    // order.
    EXPECT_EQ(
        descriptions(scoring::offeredPlays(2, 0, {APPGLOB::giStrikeOutLookingPlay, APPGLOB::giStrikeOutSwingingPlay})),
        (QStringList {"Strike Out-S", "Strike Out-L"}));

    const auto walks = scoring::offeredPlays(2, 3, {giIntentionalWalkPlay, giWalkPlay});
    EXPECT_EQ(descriptions(walks), (QStringList {"Walk", "Intentional Walk"}));
    // A filtered offer keeps its dictionary row, here giWalkPlay's 7.
    EXPECT_EQ(walks.first().playIndex, 7);

    EXPECT_EQ(descriptions(scoring::offeredPlays(2, 3, {giWalkPlay})), (QStringList {"Walk"}));
    // An empty filter does not limit anything: all twelve batter-to-first plays come back.
    EXPECT_EQ(scoring::offeredPlays(2, 3, {}).size(), 12);
}

} // namespace
