#include "board/FieldGeometry.h"

#include <gtest/gtest.h>

using board::FieldFrame;
using board::FieldGeometry;
using board::POINTAPI;

namespace {

// The board at its minimum size: play log top 72, Ball button bottom 410, grids 193 wide.
FieldGeometry minimumField(int innerWidth = 644)
{
    FieldFrame f;
    f.playLogTop = 72;
    f.ballButtonBottom = 410;
    f.innerWidth = innerWidth;
    f.battingWidth = 193;
    f.defenseWidth = 193;
    return FieldGeometry(f);
}

} // namespace

// Catches a wrong scale (feet per pixel inverted, another diamond size) or lengths not rounded half even.
TEST(FieldGeometry, ScaleAndLengthsOfTheMinimumBoard)
{
    const FieldGeometry g = minimumField();
    EXPECT_EQ(g.d, 169);
    EXPECT_NEAR(g.dPixelsPerFoot, 1.32779, 1e-5);
    EXPECT_EQ(g.ft(90), 120); // infield dirt radius
    EXPECT_EQ(g.ft(90) - g.ft(8), 109); // infield grass side
    EXPECT_EQ(g.ft(15), 20); // dirt at home
    EXPECT_EQ(g.ft(11), 15); // mound and on-deck circles
    EXPECT_EQ(g.ft(225), 299); // fence
    EXPECT_EQ(g.ft(4), 5); // base side
    EXPECT_EQ(g.iDugoutDepth, 20);
    EXPECT_EQ(g.iDugoutLength, 66);
    EXPECT_EQ(g.iDueUpOffset, 40);
}

// Catches spots placed off the diamond (half distances, spot 6 apart from home, path middles).
TEST(FieldGeometry, SpotsFormTheDiamondBetweenTheGrids)
{
    const FieldGeometry g = minimumField();
    const POINTAPI c = g.ptSpot[1];
    EXPECT_EQ(c, (POINTAPI {193 + 129, 72 + 169})); // gap 258 split in two
    EXPECT_EQ(g.ptSpot[2], (POINTAPI {322, 326})); // 241 + 84.5, a half to even
    EXPECT_EQ(g.ptSpot[3], (POINTAPI {406, 241})); // 322 + 84.5
    EXPECT_EQ(g.ptSpot[4], (POINTAPI {322, 156})); // 241 - 84.5
    EXPECT_EQ(g.ptSpot[5], (POINTAPI {238, 241})); // 322 - 84.5
    EXPECT_EQ(g.ptSpot[6], g.ptSpot[2]);
    EXPECT_EQ(g.ptSpot[7], (POINTAPI {364, 198})); // between second and first, halves to even
    EXPECT_EQ(g.ptSpot[8], (POINTAPI {280, 198}));
    EXPECT_EQ(g.ptSpot[9], (POINTAPI {280, 284}));
}

// Catches fielders put on the wrong side of their base or the extra fielder off the outfield line.
TEST(FieldGeometry, FieldersStandAtTheirPositions)
{
    const FieldGeometry g = minimumField();
    const POINTAPI home = g.ptSpot[2];
    EXPECT_EQ(g.ptFielder[1], g.at(g.ptSpot[1], 0, -2.5));
    EXPECT_EQ(g.ptFielder[2], (POINTAPI {home.x, home.y + 20})); // catcher 15 ft behind home
    EXPECT_LT(g.ptFielder[3].y, g.ptSpot[3].y);
    EXPECT_GT(g.ptFielder[4].x, g.ptSpot[4].x);
    EXPECT_LT(g.ptFielder[6].x, g.ptSpot[4].x);
    EXPECT_LT(g.ptFielder[8].y, g.ptSpot[4].y);
    const POINTAPI lf = g.ptFielder[7];
    const POINTAPI rf = g.ptFielder[9];
    EXPECT_EQ(lf.x + rf.x, 2 * home.x); // left and right field mirror each other
    EXPECT_EQ(g.ptFielder[10].y, lf.y);
    EXPECT_NEAR(g.ptFielder[10].x, lf.x + (rf.x - lf.x) / 4.0, 0.5);
}

// Catches dugouts and their drop targets that are not mirror images about home plate.
TEST(FieldGeometry, DugoutsMirrorAboutHomePlate)
{
    for (int width : {644, 645, 900}) {
        const FieldGeometry g = minimumField(width);
        const int hx = g.ptSpot[6].x;
        EXPECT_EQ(g.ptDugoutLeft.x + g.ptDugoutRight.x, 2 * hx);
        EXPECT_EQ(g.ptDugoutLeft.y, g.ptSpot[6].y + g.ft(5));
        const QRect third = g.dugoutLabel(1);
        const QRect first = g.dugoutLabel(3);
        EXPECT_EQ(third.size(), first.size());
        EXPECT_EQ(third.top(), first.top());
        EXPECT_NEAR(third.left() + (first.left() + first.width()), 2 * hx, 1);
    }
}

// Catches labels centred with truncation instead of the half-to-even rounding.
TEST(FieldGeometry, LabelsAreCentredOnTheirPoints)
{
    const QRect r = FieldGeometry::centredOn({100, 101}, QSize(17, 21));
    EXPECT_EQ(r, QRect(92, 90, 17, 21)); // 91.5 -> 92, 90.5 -> 90
}

struct BatterCase
{
    const char* name;
    bool batsLeft;
    int expectedLeft;
};

class BatterSide : public ::testing::TestWithParam<BatterCase>
{
};

// Catches a left-handed batter put on the first-base side's left or the other way round.
TEST_P(BatterSide, StandsBesideThePlate)
{
    const QRect plate(300, 200, 17, 17);
    const QRect r = FieldGeometry::batterLabel(plate, QSize(21, 21), GetParam().batsLeft);
    EXPECT_EQ(r.left(), GetParam().expectedLeft);
    EXPECT_EQ(r.top(), 200);
}

INSTANTIATE_TEST_SUITE_P(Bats,
    BatterSide,
    ::testing::Values(
        BatterCase {"LeftHandedRightOfThePlate", true, 321}, BatterCase {"OthersLeftOfThePlate", false, 279}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches the due-up label put in the fielding team's on-deck circle.
TEST(FieldGeometry, DueUpLabelOnTheBattingSide)
{
    const FieldGeometry g = minimumField();
    const QRect scored = g.baseLabel(6, QSize(21, 21));
    const QRect right = g.dueUpLabel(scored, QSize(21, 21), true);
    const QRect left = g.dueUpLabel(scored, QSize(21, 21), false);
    EXPECT_EQ(right.left(), scored.left() + 40);
    EXPECT_EQ(left.left(), scored.left() - 40);
    EXPECT_EQ(right.top(), scored.top() + 20);
}

namespace {

// A tall board of 700 x 1000: the frame's own field reaches over the play log on its left.
FieldFrame tallFrame()
{
    FieldFrame f;
    f.playLogTop = 72;
    f.ballButtonBottom = 940;
    f.innerWidth = 700;
    f.battingWidth = 193;
    f.defenseWidth = 193;
    return f;
}

const board::FieldLabelSizes LABELS {QSize(17, 17), QSize(21, 21), QSize(21, 21)};

bool clearOf(const FieldGeometry& g, const QRect& obstacle, int gap)
{
    for (const QRect& place : g.labelPlaces(LABELS)) {
        if (place.adjusted(-gap, -gap, gap, gap).intersects(obstacle)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Catches a field fitted where it need not be, one whose labels still stand on a grid, one fitted
// smaller than it must (or with home plate moved away from the play buttons), and a search that
// gives up without the smallest field where nothing fits.
TEST(FieldGeometry, FittedBetweenTheGrids)
{
    const FieldFrame frame = tallFrame();
    const FieldGeometry own(frame);
    const FieldGeometry unobstructed = FieldGeometry::fitted(frame, LABELS, {}, 2);
    EXPECT_EQ(unobstructed.d, own.d);
    EXPECT_EQ(unobstructed.ptSpot, own.ptSpot);
    EXPECT_EQ(unobstructed.ptFielder, own.ptFielder);

    const QRect playLog(0, 72, 192, 700);
    ASSERT_FALSE(clearOf(own, playLog, 2));
    const FieldGeometry fitted = FieldGeometry::fitted(frame, LABELS, {playLog}, 2);
    EXPECT_LT(fitted.d, own.d);
    EXPECT_TRUE(clearOf(fitted, playLog, 2));
    EXPECT_FALSE(
        clearOf(FieldGeometry(POINTAPI {fitted.ptSpot[1].x, fitted.ptSpot[1].y - 1}, fitted.d + 1), playLog, 2));
    EXPECT_EQ(fitted.ptSpot[1].x, own.ptSpot[1].x);
    EXPECT_EQ(fitted.ptSpot[1].y + fitted.d, own.ptSpot[1].y + own.d); // home plate's side stays put

    // A grid across the whole board: no field stands clear; the smallest one is drawn, cut off.
    const FieldGeometry cut = FieldGeometry::fitted(frame, LABELS, {QRect(0, 0, 700, 1000)}, 2);
    EXPECT_EQ(cut.d, FieldGeometry::SMALLEST_D);
    EXPECT_EQ(cut.ptSpot[1].y + cut.d, own.ptSpot[1].y + own.d);
}
