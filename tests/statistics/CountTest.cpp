/*
 * Checks how a game's play rows become per-player Stats rows and per-inning Inning rows through
 * STATCALC::fmCountGameStats, and how APPGLOB::gmValAfter reads a number after a separator. Most
 * tests seed players on both teams, add a game, a half inning and play rows through the fixture
 * helpers, then count the game and compare each player's nonzero columns as a Counts map. The
 * parameterised suites keep their inputs in constant tables: code letters, pitch events and plate
 * appearances that change hands. The plate-appearance tests score a whole game on the scripted
 * engine, so the rows they count are written by the board rather than by hand.
 */
#include <vector>

#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/AppGlob.h"
#include "scoring/BoardModel.h"
#include "scoring/RunnerSpots.h"
#include "statistics/StatCalc.h"
#include "statistics/ValAfter.h"
#include "support/ScriptedGame.h"

namespace statstest {

namespace {

// Players of the fixtures: the visitors bat (11, 12, 13, 14), the home team fields (pitcher 21,
// catcher 22, first 23, second 24, third 25, short 26, substitute 27, centre 28, reliever 29).
struct Row
{
    // Code letters of the play row, as addPlay stores them; a trailing "*" marks a stranded player
    // in the cases.
    const char* codes;
    // Description text of the row; the pitch letters of an at-bat row follow its colon.
    const char* desc;
    // The player text: the player's number, optionally followed by fielders in brackets, the
    // charged pitcher in parentheses, an erring fielder in angle brackets and a catcher in braces.
    // For example, "11[22-23]{22}" gives 22 an assist and a passed ball, and gives 23 the putout.
    const char* player;
    // Passed to addPlay as its last argument. The cases use 1 on at-bat rows, 2 on the batter's
    // result, 3 to 5 on runner rows, and leave it 0 on substitution and pitch rows.
    int baseFrom = 0;
};

// One player's expected game row.
struct Expected
{
    // Player whose Stats row is read.
    qint32 playerId;
    // Nonzero columns only: an empty map means the row must exist with every counting column at
    // zero.
    Counts counts;
};

// One parameterised code-letter case, run after the shared at-bat row of batter 11.
struct LetterCase
{
    // Test-name suffix, also what PrintTo shows.
    const char* name;
    // Play rows added in order after AT_BAT.
    std::vector<Row> rows;
    // Every player who must have a Stats row, with his credits; the game has no other rows.
    std::vector<Expected> players;
    // Message boxes the count must show, each scripted as expected before counting.
    QStringList boxes = {};
};

// Lets gtest print the parameter by its name instead of dumping the whole struct.
void PrintTo(const LetterCase& c, std::ostream* os)
{
    *os << c.name;
}

// The batter at the plate, 11, facing pitcher 21 with runner 12 on base.
const Row AT_BAT {"AB", "11 at bat: ", "11", 1};

// Each case counts one game: the visitors bat against pitcher 21, AT_BAT comes first, then the
// case's rows. For example, DoublePlaySixFourThree gives 26 an assist and the double play, gives
// 24 the first putout and an assist on the second out, gives 23 the second putout, and charges 21
// with two outs but one batter at bat.
const LetterCase LETTER_CASES[] = {
    {"SingleWithLocation",
        {{"1.", "    11 Single [8]", "11[28](21)", 2}},
        {{11,
             {{"StatSingles", 1},
                 {"StatHits", 1},
                 {"StatReachBase", 1},
                 {"StatAtBats", 1},
                 {"StatPlateApp", 1},
                 {"StatHitTo8", 1}}},
            {21, {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"GrandSlam",
        {{"4RIG.", "    11 Home Run (RBI)", "11(21)", 2}},
        {{11,
             {{"StatHRs", 1},
                 {"StatHits", 1},
                 {"StatReachBase", 2},
                 {"StatGrandSlams", 1},
                 {"StatRuns", 1},
                 {"StatRBIs", 1},
                 {"StatAtBats", 1},
                 {"StatPlateApp", 1}}},
            {21,
                {{"PitchHits", 1},
                    {"PitchHRs", 1},
                    {"PitchRuns", 1},
                    {"PitchEarnedRuns", 1},
                    {"PitchBattersAtBat", 1},
                    {"PitchBattersFaced", 1}}}}},
    {"StrikeoutLookingCaughtByCatcher",
        {{"KO~.", "    11 Strikeout Looking [2]", "11[22]", 2}},
        {{11, {{"StatStrikeoutsL", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchStrikeouts", 1}, {"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {22, {{"DefPutouts", 1}}}}},
    {"StrikeoutPassedBallThrownOut",
        {{"KCO.", "    11 Strikeout, Passed Ball [2-3]", "11[22-23]{22}", 2}},
        {{11, {{"StatStrikeoutsS", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchStrikeouts", 1}, {"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {22, {{"DefAssists", 1}, {"DefPassedBalls", 1}}},
            {23, {{"DefPutouts", 1}}}}},
    {"ClutchStrikeoutWildPitch",
        {{"KL.@", "    11 Strikeout, Wild Pitch", "11(21)", 2}},
        {{11,
             {{"StatStrikeoutsCS", 1},
                 {"StatReachBase", 1},
                 {"StatAtBats", 1},
                 {"StatPlateApp", 1},
                 {"StatClutchOps", 1},
                 {"StatClutchHits", 1}}},
            {21,
                {{"PitchStrikeouts", 1},
                    {"PitchWildPitches", 1},
                    {"PitchBattersAtBat", 1},
                    {"PitchBattersFaced", 1}}}}},
    {"ClutchStrikeoutLooking",
        {{"KO~.@", "    11 Strikeout Looking", "11", 2}},
        {{11, {{"StatStrikeoutsCL", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatClutchOps", 1}}},
            {21, {{"PitchStrikeouts", 1}, {"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"UnearnedRun",
        {{"RU", "    12 Scores (Unearned)", "12(21)", 5}},
        {{11, {}}, {12, {{"StatRuns", 1}}}, {21, {{"PitchRuns", 1}}}}},
    {"SwitchInningsOutIsNoPitcherOut", {{"O9", "    11 Out", "11", 2}}, {{11, {}}, {21, {}}}},
    {"SacrificeBuntOut",
        {{"JO.", "    11 Sac Bunt [1-3]", "11[21-23]", 2}},
        {{11, {{"StatSacBunts", 1}, {"StatPlateApp", 1}, {"StatHitTo1", 1}}},
            {21, {{"PitchSacBunts", 1}, {"PitchOuts", 1}, {"PitchBattersFaced", 1}, {"DefAssists", 1}}},
            {23, {{"DefPutouts", 1}}}}},
    {"SacrificeBuntSafe",
        {{"J.", "    11 Sac Bunt", "11(21)", 2}},
        {{11, {{"StatSacBunts", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchSacBunts", 1}, {"PitchBattersFaced", 1}}}}},
    {"HitByPitch",
        {{"HF.", "    11 Hit by Pitch", "11(21)", 2}},
        {{11, {{"StatHitByPitch", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchHitBatters", 1}, {"PitchBattersFaced", 1}}}}},
    {"Walk",
        {{"W.", "    11 Walk", "11(21)", 2}},
        {{11, {{"StatWalks", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchWalks", 1}, {"PitchBattersFaced", 1}}}}},
    {"IntentionalWalk",
        {{"Q.", "    11 Intentional Walk", "11(21)", 2}},
        {{11, {{"StatIntentionalWalks", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchIntentionalWalks", 1}, {"PitchBattersFaced", 1}}}}},
    {"Interference",
        {{"MF.", "    11 Interference", "11(21)", 2}},
        {{11, {{"StatInterference", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}}, {21, {{"PitchBattersFaced", 1}}}}},
    {"SacrificeFlyOutWithRbi",
        {{"YO.I", "    11 Sac Fly [8] (RBI)", "11[28]", 2}},
        {{11, {{"StatSacFlies", 1}, {"StatPlateApp", 1}, {"StatRBIs", 1}, {"StatHitTo8", 1}}},
            {21, {{"PitchSacFlies", 1}, {"PitchOuts", 1}, {"PitchBattersFaced", 1}}},
            {28, {{"DefPutouts", 1}}}}},
    {"CaughtStealing",
        {{"NO", "    12 Caught Stealing [2-6]", "12[22-26]", 3}},
        {{11, {}},
            {12, {{"StatStealOuts", 1}, {"StatStealsAttempted", 1}}},
            {21, {{"PitchOuts", 1}}},
            {22, {{"DefAssists", 1}}},
            {26, {{"DefPutouts", 1}}}}},
    {"StolenBaseThenStranded",
        {{"S*", "    12 Stolen Base", "12(21)", 3}},
        {{11, {}}, {12, {{"StatSteals", 1}, {"StatStealsAttempted", 1}, {"StatLeftOnBase", 1}}}, {21, {}}}},
    {"WellHitOut",
        {{"O.!", "    11 Fly Out [8]", "11[28]", 2}},
        {{11, {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatWellHitBalls", 1}, {"StatHitTo8", 1}}},
            {21, {{"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {28, {{"DefPutouts", 1}}}}},
    {"ClutchOutIsNoClutchHit",
        {{"O.@", "    11 Out", "11", 2}},
        {{11, {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatClutchOps", 1}}},
            {21, {{"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"StrandedAtThePlateIsNoLeftOnBase",
        {{"AB*", "13 at bat: B", "13", 1}},
        {{11, {}}, {13, {}}, {21, {{"PitchPitches", 1}, {"PitchBalls", 1}}}}},
    {"FieldersChoice",
        {{"$.", "    11 Fielder's Choice [6-4]", "11[26-24]", 2}},
        {{11, {{"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo6", 1}}},
            {21, {{"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"ReachedOnError",
        {{"^.E", "    11 Reached on Error [6] <6>", "11[26]<26>", 2}},
        {{11, {{"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo6", 1}}},
            {21, {{"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {26, {{"DefErrors", 1}}}}},
    {"PositionAboveTenIsNoLocation",
        {{"1.", "    11 Single [11]", "11(21)", 2}},
        {{11, {{"StatSingles", 1}, {"StatHits", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"UnknownLetterIsReportedOthersCount",
        {{"1x.", "    11 Single", "11(21)", 2}},
        {{11, {{"StatSingles", 1}, {"StatHits", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}},
        {QStringLiteral("Invalid code: 1x.")}},
    {"CommentRowCountsNothing", {{"+1.", "     what a catch", "12(21)", 2}}, {{11, {}}, {21, {}}}},
    {"RunWithoutResponsiblePitcher",
        {{"R", "    12 Scores", "12", 5}},
        {{11, {}}, {12, {{"StatRuns", 1}}}, {21, {}}},
        {QStringLiteral("fmGetPlayerDs: player id = 0")}},
    {"XRowTakesNoPlayer", {{"X", "    12", "12", 3}}, {{11, {}}, {21, {}}}},
    {"SubstitutionRowsCreateRows",
        {{"V", "Off Sub 14(0->4,0->0)", "14"}, {"D", "Def Sub 27(0->0,0->7)", "27"}},
        {{11, {}}, {14, {}}, {21, {}}, {27, {}}}},
    {"ReliefPitcherTakesOver",
        {{"PD", "Def Sub 29(0->0,0->1)", "29"}, {"W.", "    11 Walk", "11(29)", 2}},
        {{11, {{"StatWalks", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}}},
            {21, {}},
            {29, {{"PitchWalks", 1}, {"PitchBattersFaced", 1}}}}},
    // The substitution rows name one player each, so the plate appearance stays with its "A" row's batter.
    {"SubstitutionMidAtBatLeavesItToTheBatter",
        {{"V", "Off Sub 11(1->0,0->0)", "11"},
            {"V", "Off Sub 14(0->1,0->0)", "14"},
            {"1.", "    14 Single", "14(21)", 2}},
        {{11, {{"StatSingles", 1}, {"StatHits", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {14, {}},
            {21, {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"SubstituteForTheBatterTakesOver",
        {{"V", "Off Sub 14(0->1,0->0)", "14(11)"}, {"1.", "    14 Single", "14(21)", 2}},
        {{11, {}},
            {14, {{"StatSingles", 1}, {"StatHits", 1}, {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {21, {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}}}},
    {"PitchLettersAfterTheColon",
        {{"B", "BSFfPx", "11"}, {"AB", "13 at bat: BB", "13", 1}},
        {{11, {}}, {13, {}}, {21, {{"PitchPitches", 7}, {"PitchBalls", 3}, {"PitchStrikes", 4}}}}},
    {"DoublePlaySixFourThree",
        {{"O6", "    12 Out [6-4]", "12[26-24]", 3}, {"O.", "    11 Ground Out [4-3]", "11[24-23]", 2}},
        {{11, {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo4", 1}}},
            {12, {}},
            {21, {{"PitchOuts", 2}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {23, {{"DefPutouts", 1}}},
            {24, {{"DefPutouts", 1}, {"DefAssists", 1}}},
            {26, {{"DefAssists", 1}, {"DefDoublePlays", 1}}}}},
    {"OneAssistPerFielderInADoublePlay",
        {{"O6", "    12 Out", "12[26-24-26-23]", 3}},
        {{11, {}},
            {12, {}},
            {21, {{"PitchOuts", 1}}},
            {23, {{"DefPutouts", 1}}},
            {24, {{"DefAssists", 1}}},
            {26, {{"DefAssists", 1}, {"DefDoublePlays", 1}}}}},
    {"RundownAssistsEachThrow",
        {{"O", "    12 Out in Rundown", "12[22-26-22-25]", 4}},
        {{11, {}},
            {12, {}},
            {21, {{"PitchOuts", 1}}},
            {22, {{"DefAssists", 2}}},
            {25, {{"DefPutouts", 1}}},
            {26, {{"DefAssists", 1}}}}},
    {"TriplePlay",
        {{"O7", "    12 Out", "12[25]", 5}, {"O", "    13 Out", "13[25-24]", 4}, {"O.", "    11 Out", "11[24-23]", 2}},
        {{11, {{"StatAtBats", 1}, {"StatPlateApp", 1}}},
            {12, {}},
            {13, {}},
            {21, {{"PitchOuts", 3}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}}},
            {23, {{"DefPutouts", 1}}},
            {24, {{"DefPutouts", 1}, {"DefAssists", 1}}},
            {25, {{"DefPutouts", 1}, {"DefAssists", 1}, {"DefTriplePlays", 1}}}}},
    {"ErrorOnlyRowAssistsButNoPutout",
        {{"E", "    12 Advances on Error [8-6] <6>", "12[28-26]<26>", 4}},
        {{11, {}}, {12, {}}, {21, {}}, {26, {{"DefErrors", 1}}}, {28, {{"DefAssists", 1}}}}},
    {"PassedBallChargesTheCatcher",
        {{"C", "    12 Passed Ball", "12(21){22}", 3}},
        {{11, {}}, {12, {}}, {21, {}}, {22, {{"DefPassedBalls", 1}}}}},
};

// The fixtures' players on their teams.
class FixturePlayers : public StatsTest
{
protected:
    // Every player that any case names exists on his team before the case adds its game.
    void SetUp() override
    {
        // The base fixture must run first, because addPlayer works on its database.
        StatsTest::SetUp();
        for (qint32 id : {11, 12, 13, 14}) {
            // Names are "V" plus the id, for example V11.
            addPlayer(id, VISITOR, QStringLiteral("V%1").arg(id));
        }
        for (qint32 id : {21, 22, 23, 24, 25, 26, 27, 28, 29}) {
            // Home players are named "H" plus the id.
            addPlayer(id, HOME, QStringLiteral("H%1").arg(id));
        }
    }
};

// Fixture players plus a LetterCase parameter.
class LetterCredits : public FixturePlayers, public ::testing::WithParamInterface<LetterCase>
{
};

// Catches a code letter credited to the wrong column or role, a condition on the other letters
// ignored, or a fielding, passed-ball, pitch or hit-location rule counted wrongly.
TEST_P(LetterCredits, CountsEveryColumnOfEveryPlayer)
{
    // The case table entry for this instance.
    const LetterCase& c = GetParam();
    const qint32 game = addGame();
    // Top half: the visitors bat, and 21 is the pitcher charged by rows that name no other.
    addHalf(game, VISITOR, 21);
    // The at-bat row comes first in every case so that its batter takes the plate appearance.
    addPlay(
        game, QLatin1String(AT_BAT.codes), QLatin1String(AT_BAT.desc), QLatin1String(AT_BAT.player), AT_BAT.baseFrom);
    for (const Row& r : c.rows) {
        addPlay(game, QLatin1String(r.codes), QLatin1String(r.desc), QLatin1String(r.player), r.baseFrom);
    }
    // Boxes are scripted before the count, so a box the case lists is accepted and any other fails
    // the test.
    for (const auto& box : c.boxes) {
        m_boxes->expect(box);
    }
    // Empty decisions: no win, loss, save or games pitched is credited. The count must succeed
    // even in the cases that report an invalid code.
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    for (const auto& e : c.players) {
        // The player id is streamed so that a failure names whose row differed.
        EXPECT_EQ(counts(QStringLiteral("Stats"), game, e.playerId), e.counts) << "player " << e.playerId;
    }
    // The row count proves that no player outside the list received a Stats row.
    EXPECT_EQ(statsRows(QStringLiteral("Stats"), game), int(c.players.size()));
}

// Instances are named after each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Rows, LetterCredits, ::testing::ValuesIn(LETTER_CASES), [](const auto& p) { return p.param.name; });

// Pitch-event rows: the illegal pitch, wild pitch or passed ball of one pitch, written once for each
// runner it moved, and the pitcher's and catcher's totals they must come to.
struct PitchEventCase
{
    // Test-name suffix.
    const char* name;
    // Runners 12 and 13 start from 4 and 3 in the shared rows; runner 14 is used only by the
    // three-runner wild pitch.
    std::vector<Row> rows; // after the at-bat row of batter 11, runners 12, 13 and 14 on base
    // Expected PitchBalks of pitcher 21.
    qint64 balks;
    // Expected PitchWildPitches of pitcher 21.
    qint64 wildPitches;
    // Expected DefPassedBalls of catcher 22, named in braces.
    qint64 passedBalls;
};

// Prints the case by name only.
void PrintTo(const PitchEventCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows for one runner each. Two of them in a row describe a single pitch that moved both runners.
const Row BALK_12 {"Z", "    12 Illegal Pitch", "12(21)", 4};
const Row BALK_13 {"Z", "    13 Illegal Pitch", "13(21)", 3};
const Row WILD_12 {"L", "    12 Wild pitch", "12(21)", 4};
const Row WILD_13 {"L", "    13 Wild pitch", "13(21)", 3};
const Row PASSED_12 {"C", "    12 Passed ball", "12(21){22}", 4};
const Row PASSED_13 {"C", "    13 Passed ball", "13(21){22}", 3};
// A pitch row between two events splits them into separate pitches: BalksOnTwoPitches expects 2
// balks, BalkMovingTwoRunners expects 1.
const Row NEXT_PITCH {"B", " B", "11"};

// Expected totals per case. NextBatterStartsAfresh shows that a new at-bat row also separates
// events, giving 2 wild pitches instead of 1.
const PitchEventCase PITCH_EVENT_CASES[] = {
    {"BalkMovingTwoRunners", {BALK_12, BALK_13}, 1, 0, 0},
    {"BalksOnTwoPitches", {BALK_12, NEXT_PITCH, BALK_13}, 2, 0, 0},
    {"WildPitchMovingThreeRunners", {WILD_12, WILD_13, {"L", "    14 Wild pitch", "14(21)", 3}}, 0, 1, 0},
    {"PassedBallMovingTwoRunners", {PASSED_12, PASSED_13}, 0, 0, 1},
    {"WildPitchAndPassedBallOnTwoPitches", {WILD_12, NEXT_PITCH, PASSED_13}, 0, 1, 1},
    {"StrikeoutOnWildPitchWithRunner", {{"KL.", "    11 Strikeout, Wild Pitch", "11(21)", 2}, WILD_12}, 0, 1, 0},
    {"NextBatterStartsAfresh", {WILD_12, {"AB", "13 at bat: ", "13", 1}, WILD_13}, 0, 2, 0},
};

// Fixture players plus a PitchEventCase parameter.
class PitchEvents : public FixturePlayers, public ::testing::WithParamInterface<PitchEventCase>
{
};

// Catches one illegal pitch, wild pitch or passed ball counted once for each runner it moved.
TEST_P(PitchEvents, CountOncePerPitch)
{
    // The case table entry for this instance.
    const PitchEventCase& c = GetParam();
    const qint32 game = addGame();
    addHalf(game, VISITOR, 21);
    // Same at-bat start as the letter cases, with batter 11 up against 21.
    addPlay(
        game, QLatin1String(AT_BAT.codes), QLatin1String(AT_BAT.desc), QLatin1String(AT_BAT.player), AT_BAT.baseFrom);
    for (const Row& r : c.rows) {
        addPlay(game, QLatin1String(r.codes), QLatin1String(r.desc), QLatin1String(r.player), r.baseFrom);
    }
    // The count must succeed before its totals are read.
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    // Sums a column over all of a player's rows in this game; coalesce turns a missing row or a
    // Null sum into 0. The column name is spliced into the SQL text, which is why it comes only
    // from the literals below.
    const auto total = [&](const char* column, qint32 playerId) {
        return value(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM Stats WHERE GameID = ? AND PlayerID = ?")
                         .arg(QLatin1String(column)),
            {game, playerId})
            .toLongLong();
    };
    // A balk is charged to the pitcher, once per pitch.
    EXPECT_EQ(total("PitchBalks", 21), c.balks);
    EXPECT_EQ(total("PitchWildPitches", 21), c.wildPitches);
    // A passed ball is charged to the catcher in braces, not to the pitcher.
    EXPECT_EQ(total("DefPassedBalls", 22), c.passedBalls);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PitchEvents, ::testing::ValuesIn(PITCH_EVENT_CASES), [](const auto& p) { return p.param.name; });

// One Inning row as read back: team, inning number, half, then runs, hits, errors and left on
// base.
struct InningRow
{
    qint32 team;
    int num;
    int half;
    int runs;
    int hits;
    int errors;
    int lob;
    // The defaulted comparison lets whole vectors be compared with EXPECT_EQ.
    bool operator==(const InningRow&) const = default;
};

// Prints the row as {team num half: runs hits errors lob} in failure messages.
void PrintTo(const InningRow& r, std::ostream* os)
{
    *os << '{' << r.team << ' ' << r.num << ' ' << r.half << ": " << r.runs << ' ' << r.hits << ' ' << r.errors << ' '
        << r.lob << '}';
}

// A game fixture with players for the line-score, decision and recount tests.
class GameCount : public StatsTest
{
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        // Visitors include 31, 32, 33, 36 and 38, so the home half can name 31 as its pitcher.
        for (qint32 id : {11, 12, 13, 31, 32, 33, 36, 38}) {
            addPlayer(id, VISITOR, QStringLiteral("V%1").arg(id));
        }
        // Home players include 41 and 42 as batters for the bottom halves.
        for (qint32 id : {21, 22, 26, 28, 29, 41, 42}) {
            addPlayer(id, HOME, QStringLiteral("H%1").arg(id));
        }
    }

    // Reads the game's Inning rows ordered by number, then by half, so the expected vectors list
    // the total rows first.
    std::vector<InningRow> innings(qint32 game)
    {
        std::vector<InningRow> out;
        const auto rows = APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT TeamID, Num, Half, Runs, Hits, Errors, LeftOnBase FROM Inning WHERE GameID = ? "
                           "ORDER BY Num, Half"),
            {game});
        for (const auto& r : rows) {
            // TeamID is read as a 64-bit integer and narrowed to qint32 to match VISITOR and HOME.
            out.push_back({qint32(r[0].toLongLong()),
                r[1].toInt(),
                r[2].toInt(),
                r[3].toInt(),
                r[4].toInt(),
                r[5].toInt(),
                r[6].toInt()});
        }
        return out;
    }
};

// Catches a line score credited to the wrong half or inning, a missing total row, left on base
// counted for a batter stranded at the plate, or rows written for an inning nobody batted in.
TEST_F(GameCount, InningRowsHoldTheLineScore)
{
    // Two full innings and an opened third. The counted rows are compared below.
    const qint32 game = addGame();
    // Pitcher 21 is charged for the visitors' hits in this half.
    addHalf(game, VISITOR, 21); // top of the first
    addPlay(game, QStringLiteral("AB"), QStringLiteral("11 at bat: P"), QStringLiteral("11"), 1);
    addPlay(game, QStringLiteral("1."), QStringLiteral("    11 Single [8]"), QStringLiteral("11[28](21)"), 2);
    addPlay(game, QStringLiteral("AB"), QStringLiteral("12 at bat: P"), QStringLiteral("12"), 1);
    addPlay(game, QStringLiteral("4RI."), QStringLiteral("    12 Home Run"), QStringLiteral("12(21)"), 2);
    // 11 scores on 12's home run: two runs and two hits in the top of the first.
    addPlay(game, QStringLiteral("R"), QStringLiteral("    11 Scores"), QStringLiteral("11(21)"), 3);
    addPlay(game, QStringLiteral("AB"), QStringLiteral("13 at bat: P"), QStringLiteral("13"), 1);
    // The error by 26 goes to the home team's errors, and the "*" strands 13.
    addPlay(game, QStringLiteral("^.E*"), QStringLiteral("    13 Error [6] <6>"), QStringLiteral("13[26]<26>"), 2);
    // A batter stranded at the plate must not add to left on base.
    addPlay(game, QStringLiteral("AB*"), QStringLiteral("11 at bat: "), QStringLiteral("11"), 1);
    addHalf(game, HOME, 31); // bottom of the first
    addPlay(game, QStringLiteral("AB"), QStringLiteral("41 at bat: P"), QStringLiteral("41"), 1);
    // 41 is stranded at second: one hit and one left on base for the home team in the first.
    addPlay(game, QStringLiteral("2.*"), QStringLiteral("    41 Double [8]"), QStringLiteral("41[38](31)"), 2);
    addHalf(game, VISITOR, 21); // top of the second
    addPlay(game, QStringLiteral("AB"), QStringLiteral("12 at bat: BBBB"), QStringLiteral("12"), 1);
    // The walked 12 is left on base in the top of the second.
    addPlay(game, QStringLiteral("W.*"), QStringLiteral("    12 Walk"), QStringLiteral("12(21)"), 2);
    addHalf(game, HOME, 31); // bottom of the second
    addPlay(game, QStringLiteral("AB"), QStringLiteral("41 at bat: P"), QStringLiteral("41"), 1);
    addPlay(game, QStringLiteral("1."), QStringLiteral("    41 Single"), QStringLiteral("41(31)"), 2);
    // 41 scores from the spot given: the home team's only run.
    addPlay(game, QStringLiteral("R"), QStringLiteral("    41 Scores"), QStringLiteral("41(31)"), 4);
    addHalf(game, VISITOR, 21); // the third opened, nobody came up
    // A blank row marks the third inning as started without a batter, so no Inning rows may be
    // written for it.
    addPlay(game, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));

    // No decisions are given; only the line score is checked.
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    // Num 0 holds each team's total. The visitors have 2 runs, 2 hits and 2 left on base (13 in
    // the first, 12 in the second). The home team has 1 run, 2 hits, the 1 error by 26 and 1 left
    // on base. There is no row for the third inning.
    const std::vector<InningRow> expected = {
        {VISITOR, 0, 1, 2, 2, 0, 2},
        {HOME, 0, 2, 1, 2, 1, 1},
        {VISITOR, 1, 1, 2, 2, 0, 1},
        {HOME, 1, 2, 0, 1, 1, 1},
        {VISITOR, 2, 1, 0, 0, 0, 1},
        {HOME, 2, 2, 1, 1, 0, 0},
    };
    // Field by field, through InningRow's comparison.
    EXPECT_EQ(innings(game), expected);
    // 13 reached on the error, so he gets an at-bat but no hit, and he is left on base.
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 13),
        (Counts {
            {"StatReachBase", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatLeftOnBase", 1}, {"StatHitTo6", 1}}));
}

// Catches the line score of innings beyond the old fixed table (20) being lost.
TEST_F(GameCount, LongGamesKeepEveryInning)
{
    // Twenty-two innings. Only the home half of the last one scores.
    const qint32 game = addGame();
    for (int inning = 1; inning <= 22; ++inning) {
        // Each half holds one at-bat and one out.
        addHalf(game, VISITOR, 21);
        addPlay(game, QStringLiteral("AB"), QStringLiteral("11 at bat: "), QStringLiteral("11"), 1);
        addPlay(game, QStringLiteral("O."), QStringLiteral("    11 Out"), QStringLiteral("11"), 2);
        addHalf(game, HOME, 31);
        addPlay(game, QStringLiteral("AB"), QStringLiteral("41 at bat: "), QStringLiteral("41"), 1);
        // The walk-off row in the 22nd makes that inning's home row differ from the others.
        addPlay(game,
            inning == 22 ? QStringLiteral("4RI.") : QStringLiteral("O."),
            QStringLiteral("    41"),
            QStringLiteral("41(31)"),
            2);
    }
    // The line score must come from this count.
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    const auto rows = innings(game);
    // 22 innings times 2 halves gives 44 rows, plus 2 total rows, which makes 46.
    ASSERT_EQ(rows.size(), 46u);
    // rows[1] is the home total at Num 0: the one run and one hit.
    EXPECT_EQ(rows[1], (InningRow {HOME, 0, 2, 1, 1, 0, 0}));
    // The last row is the home half of the 22nd inning, numbered 22.
    EXPECT_EQ(rows[45], (InningRow {HOME, 22, 2, 1, 1, 0, 0}));
}

// Catches the decisions credited to the wrong pitcher, a complete game of "None" counted, or a
// pitcher credited two games pitched.
TEST_F(GameCount, DecisionsAndGamesPitched)
{
    // Decisions are counted even with no plays.
    const qint32 game = addGame();
    addHalf(game, VISITOR, 21);
    addHalf(game, HOME, 31);
    statistics::GameOverDecisions d;
    // 21 also appears in loserList, yet he must receive only one games pitched.
    d.WinningPitcherID = 21;
    // 0 gives 21 no full game; the -1 on LossCompleteGame is what gives 31 PitchFullGames.
    d.WinCompleteGame = 0;
    d.LosingPitcherID = 31;
    d.LossCompleteGame = -1;
    // 29 appears only in winnerList and receives the save and one games pitched.
    d.SavePitcherID = 29;
    // The 0 entries name no pitcher and create no row credits.
    d.winnerList = {29, 21, 0};
    d.loserList = {31, 0, 21};
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, d));
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 21), (Counts {{"PitchWins", 1}, {"PitchGamesPitched", 1}}));
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 29), (Counts {{"PitchSaves", 1}, {"PitchGamesPitched", 1}}));
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 31),
        (Counts {{"PitchLosses", 1}, {"PitchFullGames", 1}, {"PitchGamesPitched", 1}}));

    // A second count of the same game with a decision naming no pitcher: 21 must lose his earlier
    // win.
    statistics::GameOverDecisions none;
    // A complete-game flag with no winning pitcher must credit nobody.
    none.WinCompleteGame = -1;
    none.winnerList = {0};
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, none));
    // Empty counts show that the earlier credits were replaced, not kept.
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 21), Counts {});
}

// Catches a recount that adds onto the game's earlier rows instead of starting from an empty slate.
TEST_F(GameCount, RecountStartsFromAnEmptySlate)
{
    // One single: Stats rows for 11 and 21 only.
    const qint32 game = addGame();
    addHalf(game, VISITOR, 21);
    addPlay(game, QStringLiteral("AB"), QStringLiteral("11 at bat: BS"), QStringLiteral("11"), 1);
    addPlay(game, QStringLiteral("1."), QStringLiteral("    11 Single"), QStringLiteral("11(21)"), 2);
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    const Counts batter = counts(QStringLiteral("Stats"), game, 11);
    const Counts pitcher = counts(QStringLiteral("Stats"), game, 21);
    // A second count must give the same rows, not twice the counts.
    ASSERT_TRUE(STATCALC::fmCountGameStats(game, {}));
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 11), batter);
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 21), pitcher);
    // Two rows, one each for 11 and 21, after both counts.
    EXPECT_EQ(statsRows(QStringLiteral("Stats"), game), 2);
    // The Inning rows must also be replaced, not appended.
    EXPECT_EQ(statsRows(QStringLiteral("Inning"), game), 4);
    // The pitcher's row carries the fielding team, even though he was named in a visitor's half.
    EXPECT_EQ(value(QStringLiteral("SELECT TeamID FROM Stats WHERE PlayerID = 21")).toInt(), HOME);
}

// Catches a game without plays touching its Stats rows or reporting success.
TEST_F(GameCount, GameWithoutPlays)
{
    // A game with no play rows, seeded with one Inning row and one Stats row.
    const qint32 game = addGame();
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half) VALUES (?, 1, 1, 1)"), {game});
    APPGLOB::gDatabase.execute(
        QStringLiteral(
            "INSERT INTO Stats (GameID, PlayerID, Type, Period, StatHits) VALUES (?, 11, 'Player', 'Game', 2)"),
        {game});
    // The count reports failure.
    EXPECT_FALSE(STATCALC::fmCountGameStats(game, {}));
    // The seeded Inning row is gone even though the count failed.
    EXPECT_EQ(statsRows(QStringLiteral("Inning"), game), 0);
    // The seeded Stats row keeps its 2 hits.
    EXPECT_EQ(counts(QStringLiteral("Stats"), game, 11), (Counts {{"StatHits", 2}}));
}

// A plate appearance that changes hands, scored on the engine: the visitors' lead-off "07" faces
// the home pitcher "0"; the pinch hitter "88" may bat for him and the reliever "40" may take over
// from "0" during the plate appearance.
struct ChangeCase
{
    // Test-name suffix.
    const char* name;
    const char* before; // pitches before the changes
    // Whether "88" replaces "07" after the pitches in before.
    bool pinchHitter;
    // Whether "40" replaces "0" after those pitches.
    bool reliever;
    const char* after; // pitches after them; for a walk or a strikeout the last one ends the at-bat
    const char* play; // how the plate appearance ends
    // Whether "07" scores from first after the walk. Only the three-one walk case sets it.
    bool batterScores; // from first, on the next move
    // Expected row of "07"; empty when the credits all went to "88".
    Counts abel; // "07"
    Counts bench; // "88", when he batted
    Counts stone; // "0"
    // Defaulted to empty because the cases without a reliever never read it.
    Counts relief = {}; // "40", when he pitched
};

// Prints the case by name only.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A pitcher's row: his pitches and what else he was charged with.
Counts pitched(qint64 balls, qint64 strikes, Counts more = {})
{
    // Each ball and each strike is one pitch, so PitchPitches is their sum.
    for (const auto& [column, n] : {std::pair {"PitchPitches", balls + strikes},
             std::pair {"PitchBalls", balls},
             std::pair {"PitchStrikes", strikes}}) {
        // Zero columns are left out, because Counts holds only nonzero values. For example,
        // pitched(2, 0) has no PitchStrikes key.
        if (n != 0) {
            more[QLatin1String(column)] = n;
        }
    }
    // pitched(1, 2, GAVE_HIT) yields PitchPitches 3, PitchBalls 1 and PitchStrikes 2, plus the
    // hit, the batter at bat and the batter faced.
    return more;
}

// Adds more into counts column by column; a column missing from counts starts at zero.
Counts with(Counts counts, const Counts& more)
{
    for (const auto& [column, n] : more) {
        counts[column] += n;
    }
    return counts;
}

// A single to centre. The moves below use defense "8", hence StatHitTo8.
const Counts SINGLE = {{"StatSingles", 1},
    {"StatHits", 1},
    {"StatReachBase", 1},
    {"StatAtBats", 1},
    {"StatPlateApp", 1},
    {"StatHitTo8", 1}};
// A walk is no at-bat: only the plate appearance and reaching base.
const Counts WALK = {{"StatWalks", 1}, {"StatReachBase", 1}, {"StatPlateApp", 1}};
// An out to centre: an at-bat without a hit.
const Counts FLY_OUT = {{"StatAtBats", 1}, {"StatPlateApp", 1}, {"StatHitTo8", 1}};
// A swinging strikeout ("Strike Out-S") for the batter.
const Counts STRUCK_OUT = {{"StatStrikeoutsS", 1}, {"StatAtBats", 1}, {"StatPlateApp", 1}};
// The pitcher's side of a hit.
const Counts GAVE_HIT = {{"PitchHits", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}};
// The pitcher's side of a walk: the batter is faced but not at bat.
const Counts GAVE_WALK = {{"PitchWalks", 1}, {"PitchBattersFaced", 1}};
const Counts GOT_OUT = {{"PitchOuts", 1}, {"PitchBattersAtBat", 1}, {"PitchBattersFaced", 1}};
// An out by strikeout: the plain out columns plus PitchStrikeouts.
const Counts STRUCK_HIM_OUT = with(GOT_OUT, {{"PitchStrikeouts", 1}});
// The walked batter's run, charged as earned.
const Counts RUN = {{"PitchRuns", 1}, {"PitchEarnedRuns", 1}};

// Expected credits. The pitches of a ball put in play include one more strike, so "BS" followed by
// a single comes to pitched(1, 2). In ReliefAtTwoNoWalk the walk at two balls and no strikes stays
// with "0". In ReliefAtTwoTwoWalk the walk at two and two goes to "40". In
// PinchHitterAtNoTwoStrikesOut the strikeout stays with "07", who left with two strikes.
const ChangeCase CHANGE_CASES[] = {
    {"PinchHitterBeforeTheFirstPitch", "", true, false, "", "Single", false, {}, SINGLE, pitched(0, 1, GAVE_HIT)},
    {"PinchHitterAtOneOneSingles", "BS", true, false, "", "Single", false, {}, SINGLE, pitched(1, 2, GAVE_HIT)},
    {"PinchHitterAtOneOneWalks", "BS", true, false, "BBB", "Walk", false, {}, WALK, pitched(4, 1, GAVE_WALK)},
    {"PinchHitterAtOneOneFliesOut", "BS", true, false, "", "Fly out", false, {}, FLY_OUT, pitched(1, 2, GOT_OUT)},
    {"PinchHitterAtNoTwoStrikesOut",
        "SS",
        true,
        false,
        "S",
        "Strike Out-S",
        false,
        STRUCK_OUT,
        {},
        pitched(0, 3, STRUCK_HIM_OUT)},
    {"PinchHitterAtNoTwoSingles", "SS", true, false, "", "Single", false, {}, SINGLE, pitched(0, 3, GAVE_HIT)},
    {"ReliefAtTwoNoWalk", "BB", false, true, "BB", "Walk", false, WALK, {}, pitched(2, 0, GAVE_WALK), pitched(2, 0)},
    {"ReliefAtTwoNoSingle", "BB", false, true, "", "Single", false, SINGLE, {}, pitched(2, 0), pitched(0, 1, GAVE_HIT)},
    {"ReliefAtThreeTwoWalk",
        "BBBSS",
        false,
        true,
        "B",
        "Walk",
        false,
        WALK,
        {},
        pitched(3, 2, GAVE_WALK),
        pitched(1, 0)},
    {"ReliefAtTwoTwoWalk", "BBSS", false, true, "BB", "Walk", false, WALK, {}, pitched(2, 2), pitched(2, 0, GAVE_WALK)},
    {"ReliefAtOneTwoStrikeout",
        "BSS",
        false,
        true,
        "S",
        "Strike Out-S",
        false,
        STRUCK_OUT,
        {},
        pitched(1, 2),
        pitched(0, 1, STRUCK_HIM_OUT)},
    {"WalkedAfterReliefAtThreeOneScores",
        "BBBS",
        false,
        true,
        "B",
        "Walk",
        true,
        with(WALK, {{"StatRuns", 1}}),
        {},
        pitched(3, 1, with(GAVE_WALK, RUN)),
        pitched(1, 0)},
    {"BothChangesInOnePlateAppearance",
        "BB",
        true,
        true,
        "BB",
        "Walk",
        false,
        {},
        WALK,
        pitched(2, 0, GAVE_WALK),
        pitched(2, 0)},
};

// A game scored on the engine, the home team with the reliever "40" on its bench.
class ScoredGame : public ::testing::Test
{
protected:
    // The default home roster plus the reliever "40", so the substitutions below can bring him in.
    static testsupport::FixtureTeam homeWithReliever()
    {
        testsupport::FixtureTeam home = testsupport::ScriptedGame::defaultHome();
        // The jersey is "40" and the name is "Relief".
        home.players << testsupport::FixturePlayer {QStringLiteral("40"), QStringLiteral("Relief")};
        return home;
    }

    // Runs before each test; g is already built by then.
    void SetUp() override
    {
        // A message box the script reports as a mismatch fails the test instead of passing
        // unnoticed.
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
    }

    // The batter at the plate strikes out swinging on three pitches.
    void strikeOut()
    {
        // The next batter comes up before the answer and the pitches.
        g.batterUp();
        // The answer is set before the pitches, so the third strike ends the at-bat as a swinging
        // strikeout.
        g.answer({.play = QStringLiteral("Strike Out-S")});
        g.pitches(u"SSS");
    }

    // Reads the player's Stats row for the scripted game.
    Counts stats(qint32 playerId)
    {
        return readCounts(QStringLiteral("Stats"), g.gameId(), playerId);
    }

    // Scripts the message boxes of the scored game; declared before g, so it is constructed first.
    testsupport::ScopedMsgBoxScript m_boxes;
    // The game is kept in memory, with the default visitors against the home team with the
    // reliever.
    testsupport::ScriptedGame g {
        testsupport::ScriptedGame::defaultVisitors(), homeWithReliever(), testsupport::ScriptedGame::Storage::Memory};
};

// The scored game plus a ChangeCase parameter.
class PlateAppearanceChange : public ScoredGame, public ::testing::WithParamInterface<ChangeCase>
{
};

// Catches the credits of a plate appearance left with the batter or pitcher who began it: the
// substitute who completes it gets them, except a strikeout after the replaced batter left with two
// strikes; a walk after a pitching change at a count with more balls than strikes (two or more) is
// the leaving pitcher's, and so is a run the walked batter scores; pitches stay with who threw them.
TEST_P(PlateAppearanceChange, CreditsFollowTheOfficialRule)
{
    // The case table entry for this instance.
    const ChangeCase& c = GetParam();
    using testsupport::PanelChoice;
    // Makes this game the one the engine scores.
    g.makeCurrent();
    g.startFirstHalfInning();
    g.batterUp();
    // Pitches thrown to "07" by "0" before any change.
    g.pitches(QString::fromLatin1(c.before));
    if (c.pinchHitter) {
        // "88" replaces "07" at the plate in the middle of the count.
        g.substitute({{g.visitor(QStringLiteral("07")), 0, 0}, {g.visitor(QStringLiteral("88")), 1, 8}});
    }
    if (c.reliever) {
        // "40" replaces "0" on the mound in the middle of the count.
        g.substitute({{g.home(QStringLiteral("0")), 0, 0}, {g.home(QStringLiteral("40")), 9, 1}});
    }
    const QString play = QLatin1String(c.play);
    // A walk or strikeout needs its answer before the pitches, because the last pitch ends the
    // at-bat.
    if (play == u"Walk" || play == u"Strike Out-S") {
        g.answer({.play = play});
        g.pitches(QString::fromLatin1(c.after));
    } else {
        // Other plays take their pitches first, then end with a move from the plate: to first for
        // a hit, or to spot 0 for the fly out.
        g.pitches(QString::fromLatin1(c.after));
        ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT,
            play == u"Fly out" ? qint16(0) : scoring::SPOT_FIRST,
            {.play = play, .defense = QStringLiteral("8")}));
    }
    if (c.batterScores) {
        // His runs are charged to the pitcher his runner tag names, on the board and after a reload.
        const qint32 charged = g.home(QStringLiteral("0"));
        // The runner tag on first names the pitcher charged with his run.
        EXPECT_EQ(g.engine().tagInfo(scoring::SPOT_FIRST).pitcherId, charged);
        // Reloads the game, so the tag must also survive storage.
        g.makeCurrent();
        EXPECT_EQ(g.engine().tagInfo(scoring::SPOT_FIRST).pitcherId, charged);
        // The run is added to the walked batter's and the charged pitcher's counts.
        ASSERT_TRUE(g.move(scoring::SPOT_FIRST, scoring::SPOT_SCORED, {.play = QStringLiteral("Run")}));
    }

    // No decisions: only the plate appearance and the run are credited.
    ASSERT_TRUE(STATCALC::fmCountGameStats(g.gameId(), {}));
    EXPECT_EQ(stats(g.visitor(QStringLiteral("07"))), c.abel);
    EXPECT_EQ(stats(g.home(QStringLiteral("0"))), c.stone);
    // The rows of "88" and "40" are checked only when they played.
    if (c.pinchHitter) {
        EXPECT_EQ(stats(g.visitor(QStringLiteral("88"))), c.bench);
    }
    if (c.reliever) {
        EXPECT_EQ(stats(g.home(QStringLiteral("40"))), c.relief);
    }
}

// Instances are named after each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlateAppearanceChange, ::testing::ValuesIn(CHANGE_CASES), [](const auto& p) { return p.param.name; });

// Catches a pinch runner stranded on base missed by the board's lob, by the replay and by the
// count, because no row put him on his spot (he came on through a substitution row).
TEST_F(ScoredGame, PinchRunnerLeftOnBaseIsCounted)
{
    // "07" doubles, "00" singles and is replaced by "88", and three strikeouts end the half with
    // two stranded.
    g.makeCurrent();
    g.startFirstHalfInning();
    g.batterUp();
    ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_SECOND, {.play = QStringLiteral("Double")})); // "07"
    g.batterUp();
    ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")})); // "00"
    // "88" comes on for "00" through a substitution row and takes over the runner on first.
    g.substitute({{g.visitor(QStringLiteral("00")), 0, 0}, {g.visitor(QStringLiteral("88")), 2, 6}});
    strikeOut();
    strikeOut();
    strikeOut();
    // After three outs the engine has moved on to the home half.
    ASSERT_EQ(g.current().giHalf, 2);
    // The board's left-on-base cell for the visitors shows both runners.
    EXPECT_EQ(g.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), QStringLiteral("2"));
    // A reload replays the rows and must reach the same 2.
    g.makeCurrent();
    EXPECT_EQ(g.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), QStringLiteral("2"));

    ASSERT_TRUE(STATCALC::fmCountGameStats(g.gameId(), {}));
    // Reads a player's StatLeftOnBase, treating a missing key as 0.
    const auto leftOnBase = [&](const char* jersey) {
        const Counts c = stats(g.visitor(QLatin1String(jersey)));
        const auto it = c.find(QStringLiteral("StatLeftOnBase"));
        return it == c.end() ? qint64(0) : it->second;
    };
    EXPECT_EQ(leftOnBase("07"), 1);
    EXPECT_EQ(leftOnBase("88"), 1);
    // The replaced "00" is no longer on base and receives no credit.
    EXPECT_EQ(leftOnBase("00"), 0);
}

// One gmValAfter input: the text, the separator and the expected number.
struct ValAfterCase
{
    const char* name;
    const char* text;
    const char* separator;
    qint32 expected;
};

// Plain parameterised test over ValAfterCase.
class ValAfter : public ::testing::TestWithParam<ValAfterCase>
{
};

// Catches the pitcher part read from the wrong place or a one-character rest read as a number.
TEST_P(ValAfter, ReadsTheNumberAfterTheSeparator)
{
    const auto& c = GetParam();
    // The cases show the number is read after the first separator and stops at the next non-digit:
    // "12[3-4]<4>(77){22}" gives 77.
    EXPECT_EQ(APPGLOB::gmValAfter(QLatin1String(c.text), QLatin1String(c.separator)), c.expected);
}

// A single character after the separator, no separator, or no digits all give 0; a separator at
// the start is still found.
INSTANTIATE_TEST_SUITE_P(Cases,
    ValAfter,
    ::testing::Values(ValAfterCase {"PitcherOfRunner", "12(77)", "(", 77},
        ValAfterCase {"AfterFielders", "12[3-4]<4>(77){22}", "(", 77},
        ValAfterCase {"OneCharacterLeft", "12(7", "(", 0},
        ValAfterCase {"NoSeparator", "12", "(", 0},
        ValAfterCase {"LeadingSeparator", "(45){22}", "(", 45},
        ValAfterCase {"NoNumber", "12(x)", "(", 0}),
    [](const auto& p) { return p.param.name; });

} // namespace

} // namespace statstest
