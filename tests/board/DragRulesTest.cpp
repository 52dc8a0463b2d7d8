#include "board/DragRules.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "board/FieldGeometry.h"

using board::DropDecision;
using board::DropOutcome;
using boardtest::boardWith;
using boardtest::withPending;

namespace {

// The spots of the board at its minimum size: home (322, 326), first (406, 241), second (322, 156),
// third (238, 241).
std::array<board::POINTAPI, 10> spots()
{
    board::FieldFrame f;
    f.playLogTop = 72;
    f.ballButtonBottom = 410;
    f.innerWidth = 644;
    f.battingWidth = 193;
    f.defenseWidth = 193;
    return board::FieldGeometry(f).ptSpot;
}

// lblBase(2) from x 313, 17 wide; the batter's label 21 wide.
const board::PlateLabels PLATE {313, 17, 21};

const QString FORWARD = QStringLiteral("You can only move a runner forward!");
const QString NEXT_BASE = QStringLiteral("Drag to next base to complete this play");
const QString BARE_BOARD = QStringLiteral("Drag a player to a base to advance, or to the dugout to take him out");

enum class Via
{
    Base, // a base label (lblBase_DragDrop)
    RunnerLabel, // a runner label (lblOff_DragDrop)
    Board, // the bare board (Form_DragDrop)
    Dugout, // a dugout or a line-up grid (the out rule)
};

struct DropCase
{
    const char* name;
    board::BoardRulesState state;
    Via via;
    qint16 target; // spot or label index; unused for the board and the out rule
    qint16 source;
    float x;
    float y;
    DropDecision expected;
};

DropDecision drop(const DropCase& c)
{
    switch (c.via) {
    case Via::Base:
        return board::baseRule(c.state, c.target, c.source, c.x, PLATE);
    case Via::RunnerLabel:
        return board::runnerLabelDrop(c.state, c.target, c.source, c.x, PLATE);
    case Via::Board:
        return board::boardDrop(c.state, spots(), c.source, c.x, c.y, PLATE);
    case Via::Dugout:
        break;
    }
    return board::outRule(c.state, c.source);
}

// A batter "07" (seq 4) at the plate with "00" (seq 5) due up.
board::BoardRulesState batterUp()
{
    return boardWith({{1, 5, "00"}, {2, 4, "07"}}, 1, 4);
}

// The batter "07" (seq 4) has doubled; the runner "12" (seq 3) he pushed from first waits between
// first and second and must reach third.
board::BoardRulesState pushedRunner()
{
    return withPending(boardWith({{1, 5, "00"}, {4, 4, "07"}, {7, 3, "12"}}, 0, 4), 7, 5);
}

const board::DropDecision bold(const QString& text)
{
    return DropDecision::hint(text);
}

const DropCase DROPS[] = {
    // Forward only, and nothing for a drop where the runner stands.
    {"SecondOntoFirst", boardWith({{4, 2, "8"}}, 0), Via::Base, 3, 4, 0, 0, bold(FORWARD)},
    {"SecondOntoOwnBase", boardWith({{4, 2, "8"}}, 0), Via::Base, 4, 4, 0, 0, DropDecision::nothing()},
    {"ThirdNearHomeOnBareBoard", boardWith({{5, 2, "8"}}, 0), Via::Board, 0, 5, 325, 330, bold(FORWARD)},
    {"ThirdOntoHomePlateLabel", boardWith({{5, 2, "8"}}, 0), Via::Base, 6, 5, 0, 0, DropDecision::play(5, 6)},
    // The bare board counts for a base within 50 pixels (a 30-40-50 triangle from second).
    {"BareBoard50FromSecond", boardWith({{3, 2, "8"}}, 0), Via::Board, 0, 3, 352, 196, DropDecision::play(3, 4)},
    {"BareBoard50p5FromSecond", boardWith({{3, 2, "8"}}, 0), Via::Board, 0, 3, 352.3F, 196.4F, bold(BARE_BOARD)},
    {"BareBoardFarWhilePanelOpen", boardWith({{3, 2, "8"}}, 2), Via::Board, 0, 3, 10, 10, bold(BARE_BOARD)},
    // The due-up batter comes to the plate wherever he is dropped, or clicked.
    {"DueUpOntoThird", boardWith({{1, 1, "07"}}, 0), Via::Base, 5, 1, 0, 0, {DropOutcome::BatterUp, {}, 1, 2}},
    {"DueUpClicked", boardWith({{1, 1, "07"}}, 0), Via::RunnerLabel, 1, 1, 0, 0, {DropOutcome::BatterUp, {}, 1, 2}},
    {"DueUpClickedWhileWriterBusy",
        [] {
            auto s = boardWith({{1, 1, "07"}}, 0);
            s.bPlayWriterBusy = true;
            return s;
        }(),
        Via::RunnerLabel,
        1,
        1,
        0,
        0,
        DropDecision::nothing()},
    {"DueUpWhileBatterAtPlate",
        batterUp(),
        Via::RunnerLabel,
        2,
        1,
        0,
        0,
        DropDecision::message(QStringLiteral("Player already at bat"))},
    // The batter to a base opens the panel; a pending runner who batted earlier must be completed first.
    {"BatterToFirst", batterUp(), Via::Base, 3, 2, 0, 0, DropDecision::play(2, 3)},
    {"BatterToFirstWithEarlierPendingRunner",
        withPending(boardWith({{1, 5, "00"}, {2, 4, "07"}, {7, 3, "12"}}, 1, 4), 7, 4),
        Via::Base,
        3,
        2,
        0,
        0,
        DropDecision::message(QStringLiteral("Complete play for # 12 first"))},
    {"PendingBackOntoFirst",
        withPending(boardWith({{7, 3, "12"}}, 0, 4), 7, 4),
        Via::Base,
        3,
        7,
        0,
        0,
        DropDecision::nothing()},
    {"PendingOntoSecond",
        withPending(boardWith({{7, 3, "12"}}, 0, 4), 7, 4),
        Via::Base,
        4,
        7,
        0,
        0,
        DropDecision::play(7, 4)},
    {"PendingOntoThird",
        withPending(boardWith({{7, 3, "12"}}, 0, 4), 7, 4),
        Via::Base,
        5,
        7,
        0,
        0,
        DropDecision::play(7, 5)},
    {"PendingShortOfHisLeastSpot",
        withPending(boardWith({{7, 3, "12"}}, 0, 4), 7, 5),
        Via::Base,
        4,
        7,
        0,
        0,
        bold(NEXT_BASE)},
    {"PendingOntoTheLaterBatter", pushedRunner(), Via::RunnerLabel, 4, 7, 0, 0, DropDecision::nothing()},
    {"PendingBeyondTheLaterBatter", pushedRunner(), Via::Base, 5, 7, 0, 0, DropDecision::play(7, 5)},
    // Nothing while a play is entered or after the game; not onto a pending label.
    {"WhilePanelOpen", boardWith({{2, 4, "07"}}, 2, 4), Via::Base, 3, 2, 0, 0, DropDecision::nothing()},
    {"AfterTheGame", boardWith({{3, 2, "8"}}, 3), Via::Base, 4, 3, 0, 0, DropDecision::nothing()},
    {"OntoPendingLabel",
        withPending(boardWith({{3, 4, "07"}, {7, 3, "12"}}, 0, 4), 7, 4),
        Via::RunnerLabel,
        7,
        3,
        0,
        0,
        DropDecision::nothing()},
    // The batter dropped back on the plate stands where he was dropped; nothing is recorded.
    {"BatterBackLeftOfPlate", batterUp(), Via::RunnerLabel, 2, 2, 334, 0, {DropOutcome::BatterLeftOfPlate, {}, 0, 0}},
    {"BatterBackRightOfPlate",
        batterUp(),
        Via::RunnerLabel,
        2,
        2,
        334.5F,
        0,
        {DropOutcome::BatterRightOfPlate, {}, 0, 0}},
    {"BatterBackNearPlateOnBareBoard",
        batterUp(),
        Via::Board,
        0,
        2,
        340,
        326,
        {DropOutcome::BatterRightOfPlate, {}, 0, 0}},
    // The out rule: a runner's out, never the due-up batter's, nothing during play entry, but after the game.
    {"RunnerOntoDugout", boardWith({{4, 2, "8"}}, 0), Via::Dugout, 0, 4, 0, 0, DropDecision::play(4, 0)},
    {"DueUpOntoDugout", boardWith({{1, 5, "00"}}, 0), Via::Dugout, 0, 1, 0, 0, DropDecision::nothing()},
    {"OutWhilePanelOpen", boardWith({{4, 2, "8"}}, 2), Via::Dugout, 0, 4, 0, 0, DropDecision::nothing()},
    {"OutAfterTheGame", boardWith({{4, 2, "8"}}, 3), Via::Dugout, 0, 4, 0, 0, DropDecision::play(4, 0)},
    {"OutOfPendingRunnerWithoutCompletingEarlierOnes",
        withPending(boardWith({{2, 4, "07"}, {7, 3, "12"}}, 1, 4), 7, 4),
        Via::Dugout,
        0,
        2,
        0,
        0,
        DropDecision::play(2, 0)},
};

class DropRule : public ::testing::TestWithParam<DropCase>
{
};

} // namespace

// Catches a drop rule that runs its tests in another order, records a refused drop, or shows the
// wrong hint or message.
TEST_P(DropRule, GivesTheSpecifiedOutcome)
{
    EXPECT_EQ(drop(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropRule, ::testing::ValuesIn(DROPS), [](const ::testing::TestParamInfo<DropCase>& row) {
        return std::string(row.param.name);
    });

// Catches a tie between two bases resolved to the higher spot, or spot 6 taken as a candidate.
TEST(NearestBase, TieKeepsTheLowerSpotAndHomeIsTheBattersSpot)
{
    const auto p = spots();
    // Midway between first (406, 241) and second (322, 156) exactly.
    const board::NearestBase tie = board::nearestBase(p, 364, 198.5F);
    EXPECT_EQ(tie.spot, 3);
    const board::NearestBase home = board::nearestBase(p, 322, 326);
    EXPECT_EQ(home.spot, 2);
    EXPECT_EQ(home.distance, 0.0F);
}

namespace {

// Fielder labels 21 pixels square: the shortstop (6) centred at (280, 180), the others far away.
std::array<QRect, 11> fielders()
{
    std::array<QRect, 11> r;
    for (int pos = 1; pos <= 10; ++pos) {
        r[size_t(pos)] = QRect(600 + 30 * pos, 10, 21, 21);
    }
    r[6] = QRect(270, 170, 21, 21);
    r[4] = QRect(350, 170, 21, 21);
    return r;
}

} // namespace

// Catches a hit location that forgets the fielder passed on the way to the outfield, or picks a
// fielder never within reach (three label widths, 63 pixels).
TEST(HitLocation, KeepsTheLastFielderWithinReach)
{
    const auto labels = fielders();
    qint16 location = 0;
    // The drag passes near the shortstop, then ends deep in the outfield far from everyone.
    for (board::POINTAPI end : {board::POINTAPI {300, 300}, {285, 190}, {250, 120}, {200, -200}}) {
        location = board::hitLocationAfterMove(location, board::nearestFielder(labels, 10, end), 21);
    }
    EXPECT_EQ(location, 6);

    qint16 never = 0;
    for (board::POINTAPI end : {board::POINTAPI {300, 330}, {100, 400}}) {
        never = board::hitLocationAfterMove(never, board::nearestFielder(labels, 10, end), 21);
    }
    EXPECT_EQ(never, 0);
}

// Catches the hidden tenth fielder taking part in a nine-fielder game: a drag past the shortstop into
// empty left-centre, where the tenth fielder's label sits hidden, keeps the shortstop with nine
// fielders and picks the tenth only when he is on the field.
TEST(HitLocation, OnlyTheFieldersOnTheFieldTakePart)
{
    auto labels = fielders();
    labels[7] = QRect(150, 60, 21, 21); // centre (160, 70)
    labels[8] = QRect(300, 20, 21, 21); // centre (310, 30)
    labels[10] = QRect(220, 60, 21, 21); // centre (230, 70)

    const struct
    {
        int fielderCount;
        board::POINTAPI end;
        qint16 nearest;
        qint16 location; // after a drag past the shortstop (285, 190) to end
    } cases[] = {
        {9, {225, 75}, 7, 6}, // 7 is 65 away: out of reach, the shortstop stays
        {10, {225, 75}, 10, 10},
        {9, {165, 72}, 7, 7},
        {10, {165, 72}, 7, 7},
        {9, {320, 180}, 4, 4}, // the tie between 4 and 6 still goes to the lower position
        {0, {285, 190}, 0, 0},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.fielderCount);
        SCOPED_TRACE(c.end.x);
        EXPECT_EQ(board::nearestFielder(labels, c.fielderCount, c.end).position, c.nearest);
        qint16 location = 0;
        for (board::POINTAPI end : {board::POINTAPI {285, 190}, c.end}) {
            location = board::hitLocationAfterMove(location, board::nearestFielder(labels, c.fielderCount, end), 21);
        }
        EXPECT_EQ(location, c.location);
    }
}

// Catches a distance measured to the label's corner instead of its centre, or a tie going to the higher
// position.
TEST(HitLocation, NearestFielderByCentreTieToLowerPosition)
{
    const auto labels = fielders();
    // Centres (280, 180) and (360, 180): x 320 is 40 from both.
    const board::NearestFielder tie = board::nearestFielder(labels, 10, {320, 180});
    EXPECT_EQ(tie.position, 4);
    EXPECT_EQ(tie.distance, 40);
    const board::NearestFielder ss = board::nearestFielder(labels, 10, {283, 184});
    EXPECT_EQ(ss.position, 6);
    EXPECT_EQ(ss.distance, 5);
    // Just out of reach: 63 is not below three widths.
    EXPECT_EQ(board::hitLocationAfterMove(0, {6, 63}, 21), 0);
    EXPECT_EQ(board::hitLocationAfterMove(0, {6, 62}, 21), 6);
}
