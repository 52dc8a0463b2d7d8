#include "board/RunnerAnimation.h"

#include <ostream>

#include <gtest/gtest.h>

using board::LegRun;
using board::POINTAPI;
using board::RunnerLeg;

namespace board {

std::ostream& operator<<(std::ostream& os, const RunnerLeg& l)
{
    return os << "leg " << l.base << " part " << l.part;
}

} // namespace board

namespace {

struct MoveCase
{
    const char* name;
    qint16 from;
    qint16 to;
    qint16 halfLeg;
    std::vector<RunnerLeg> legs;
    qint16 halfLegAfter;
};

const MoveCase MOVES[] = {
    {"HomeRun", 2, 6, 0, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, 0},
    {"Single", 2, 3, 0, {{2, 0}}, 0},
    {"PushedRunnerStopsHalfway", 3, 4, 1, {{3, 1}}, 1},
    {"PendingRunnerCompletes", 7, 4, 0, {{3, 2}}, 2},
    {"PendingFromThirdScores", 9, 6, 0, {{5, 2}}, 2},
    {"PendingFromSecondToThird", 8, 5, 0, {{4, 2}}, 2},
    {"PendingBackBelowHisLegRunsNothing", 7, 3, 0, {}, 2},
    {"OntoOwnBaseRunsTheLegFromIt", 3, 3, 0, {{3, 0}}, 0},
    {"HalfLegOnTheLastOfSeveral", 2, 4, 1, {{2, 0}, {3, 1}}, 1},
    {"PendingRunnerScoresFromFirst", 7, 6, 0, {{3, 2}, {4, 0}, {5, 0}}, 2},
    {"NoLegBeforeThePlate", 1, 2, 0, {}, 0},
};

class RunnerMove : public ::testing::TestWithParam<MoveCase>
{
};

} // namespace

// Catches legs run in the wrong order or whole where half a leg is due, and a pending runner whose
// half leg is not passed back to the caller.
TEST_P(RunnerMove, SplitsIntoLegs)
{
    const MoveCase& c = GetParam();
    qint16 halfLeg = c.halfLeg;
    EXPECT_EQ(board::runnerLegs(c.from, c.to, halfLeg), c.legs);
    EXPECT_EQ(halfLeg, c.halfLegAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RunnerMove, ::testing::ValuesIn(MOVES), [](const ::testing::TestParamInfo<MoveCase>& row) {
        return std::string(row.param.name);
    });

// Catches a figure facing the wrong way: left exactly when the leg's end lies left of its start, so
// on this board home to first and third to home face right, first to second and second to third
// left; equal x faces right.
TEST(LegRun, FacesTheWayItRuns)
{
    EXPECT_FALSE(LegRun({312, 316}, {396, 231}, 0).facesLeft()); // home to first
    EXPECT_TRUE(LegRun({396, 231}, {312, 146}, 0).facesLeft()); // first to second
    EXPECT_TRUE(LegRun({312, 146}, {228, 231}, 0).facesLeft()); // second to third
    EXPECT_FALSE(LegRun({228, 231}, {312, 316}, 0).facesLeft()); // third to home
    EXPECT_FALSE(LegRun({300, 100}, {300, 200}, 0).facesLeft());
    // A half leg faces the way of its own half.
    EXPECT_TRUE(LegRun({396, 231}, {312, 146}, 2).facesLeft());
}

// Catches steps that round instead of rounding down, a middle not rounded half to even, or half legs
// run with ten steps.
TEST(LegRun, StepsAndMiddle)
{
    const LegRun whole({312, 316}, {396, 231}, 0);
    EXPECT_EQ(whole.steps(), 10);
    EXPECT_EQ(whole.position(1), (POINTAPI {320, 307})); // 320.4, 307.5
    EXPECT_EQ(whole.position(10), (POINTAPI {396, 231}));

    // Middle of (313, 316) and (396, 231): 354.5 -> 354, 273.5 -> 274.
    const LegRun first({313, 316}, {396, 231}, 1);
    EXPECT_EQ(first.steps(), 5);
    EXPECT_EQ(first.to(), (POINTAPI {354, 274}));
    const LegRun second({313, 316}, {396, 231}, 2);
    EXPECT_EQ(second.from(), (POINTAPI {354, 274}));
    EXPECT_EQ(second.to(), (POINTAPI {396, 231}));
    // Leftward: -8.4 rounds down to -9.
    const LegRun left({312, 146}, {228, 231}, 0);
    EXPECT_EQ(left.position(1), (POINTAPI {303, 154}));
}
