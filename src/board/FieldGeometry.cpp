/*
 * Lays out the scaled field in pixels: the frame's controls give a centre and a size d, the
 * two-argument constructor turns these into the spot, fielder and dugout points, and the label
 * helpers build rectangles around those points. fitted rebuilds the field at a shrinking d and
 * tests every labelPlaces rectangle against the obstacles until one field fits. All rounding goes
 * through roundHalfEven, so a value ending in .5 goes to its even neighbour.
 */
#include "board/FieldGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Numbers.h"

namespace board {

namespace {

// Home plate to second base of a 90-foot diamond, as the board has always computed it.
const double DIAMOND_DIAGONAL_FEET = 2 * std::sin(3.1416 / 4) * 90;

int round(double v)
{
    // Rounds half to even: 2.5 becomes 2 and 3.5 becomes 4.
    return int(platform::roundHalfEven(v));
}

POINTAPI middle(POINTAPI a, POINTAPI b)
{
    // Each coordinate is averaged and rounded on its own: (3, 0) and (4, 0) give (4, 0).
    return {round((a.x + b.x) / 2.0), round((a.y + b.y) / 2.0)};
}

// The centre and size of the frame's own field: d the half of the height between the play log's top
// and the Ball button's bottom, the centre midway between the line-up grids.
std::pair<POINTAPI, int> frameField(const FieldFrame& frame)
{
    const int top = frame.playLogTop;
    const int bottom = frame.ballButtonBottom;
    // With the play log's top at 100 and the Ball button's bottom at 501, d is 200.5 rounded to
    // 200, and the centre's y is 300.
    const int d = round((bottom - top) / 2.0);
    // gap is the width left between the two grids, and the centre's x sits halfway across it,
    // right of the batting grid.
    const int gap = frame.innerWidth - frame.defenseWidth - frame.battingWidth;
    return {{round(frame.battingWidth + gap / 2.0), top + d}, d};
}

} // namespace

// frameField runs twice, once for each part; both calls read only frame, so they agree.
FieldGeometry::FieldGeometry(const FieldFrame& frame)
    : FieldGeometry(frameField(frame).first, frameField(frame).second)
{
}

FieldGeometry::FieldGeometry(POINTAPI c, int dPixels)
{
    d = dPixels;
    ptSpot[1] = c;
    // Each base lies d/2 from the centre: c (300, 250) with d 200 puts home at (300, 350), first
    // at (400, 250), second at (300, 150) and third at (200, 250), so home to second is d.
    ptSpot[2] = {c.x, round(c.y + d / 2.0)};
    ptSpot[3] = {round(c.x + d / 2.0), c.y};
    ptSpot[4] = {c.x, round(c.y - d / 2.0)};
    ptSpot[5] = {round(c.x - d / 2.0), c.y};
    // Spot 6 shares home's point, so a scoring runner and the plate stand on the same place.
    ptSpot[6] = ptSpot[2];
    // Each mid-path spot lies halfway between a base and the next base round: 7 between first and
    // second, 8 between second and third, 9 between third and home.
    ptSpot[7] = middle(ptSpot[4], ptSpot[3]);
    ptSpot[8] = middle(ptSpot[5], ptSpot[4]);
    ptSpot[9] = middle(ptSpot[6], ptSpot[5]);

    // With d 200 this comes to about 1.571 pixels per foot.
    dPixelsPerFoot = d / DIAMOND_DIAGONAL_FEET;

    const POINTAPI home = ptSpot[2];
    const POINTAPI first = ptSpot[3];
    const POINTAPI second = ptSpot[4];
    const POINTAPI third = ptSpot[5];
    // Offsets are in feet with y growing downward, so the outfielders' -90 stands them 90 feet
    // above their base.
    ptFielder[1] = at(c, 0, -2.5);
    ptFielder[2] = at(home, 0, 15);
    ptFielder[3] = at(first, 0, -30);
    ptFielder[4] = at(second, 30, 0);
    ptFielder[5] = at(third, 0, -30);
    ptFielder[6] = at(second, -30, 0);
    ptFielder[7] = at(third, -20, -90);
    ptFielder[8] = at(second, 0, -50);
    ptFielder[9] = at(first, 20, -90);
    const POINTAPI l = ptFielder[7];
    const POINTAPI r = ptFielder[9];
    // The tenth fielder stands a quarter of the way from the left fielder to the right fielder, at
    // the left fielder's height.
    ptFielder[10] = {round(l.x + (r.x - l.x) / 4.0), l.y};

    iDugoutDepth = qint16(ft(15));
    iDugoutLength = qint16(ft(50));
    iDueUpOffset = qint16(ft(30));
    const POINTAPI scored = ptSpot[6];
    // Both dugouts start 55 feet to either side of home and 5 feet below it.
    ptDugoutLeft = {scored.x - ft(55), scored.y + ft(5)};
    ptDugoutRight = {scored.x + ft(55), scored.y + ft(5)};
}

FieldGeometry FieldGeometry::fitted(
    const FieldFrame& frame, const FieldLabelSizes& sizes, const QList<QRect>& obstacles, int gap)
{
    const auto [centre, own] = frameField(frame);
    // Home plate (C.y + d) stays where the frame puts it, just above the play buttons.
    const auto field = [centre = centre, own = own](int d) {
        return FieldGeometry(POINTAPI {centre.x, centre.y + own - d}, d);
    };
    const auto clear = [&](const FieldGeometry& g) {
        for (const QRect& label : g.labelPlaces(sizes)) {
            // Each label grows by gap on all four sides before the test, so the margin counts as
            // part of the label.
            const QRect around = label.adjusted(-gap, -gap, gap, gap);
            for (const QRect& obstacle : obstacles) {
                if (around.intersects(obstacle)) {
                    return false;
                }
            }
        }
        return true;
    };
    // When the frame's own d is under SMALLEST_D, the loop runs only once, at that d.
    const int smallest = std::min(own, SMALLEST_D);
    // The search steps down one pixel at a time from the frame's d and builds a whole field at
    // each step, so the first clear field is the largest; with no obstacles it is the frame's own.
    for (int d = own; d >= smallest; --d) {
        FieldGeometry g = field(d);
        if (clear(g)) {
            return g;
        }
    }
    return field(smallest);
}

QList<QRect> FieldGeometry::labelPlaces(const FieldLabelSizes& sizes) const
{
    QList<QRect> places;
    // Runner labels share the top-left corner of their base label rather than its centre; spot 2
    // gets none, since the batter stands beside the plate.
    for (int spot = 2; spot <= 9; ++spot) {
        const QRect base = baseLabel(spot, sizes.base);
        places << base;
        if (spot >= 3) {
            places << QRect(base.topLeft(), sizes.runner);
        }
    }
    const QRect plate = baseLabel(2, sizes.base);
    const QRect scored(baseLabel(6, sizes.base).topLeft(), sizes.runner);
    // Both sides are listed so that the fit holds whichever side is shown.
    for (bool side : {false, true}) {
        places << batterLabel(plate, sizes.runner, side) << dueUpLabel(scored, sizes.runner, side);
    }
    for (int position = 1; position <= 10; ++position) {
        places << fielderLabel(position, sizes.fielder);
    }
    return places;
}

int FieldGeometry::ft(double feet) const
{
    return round(feet * dPixelsPerFoot);
}

POINTAPI FieldGeometry::at(POINTAPI p, double dxFeet, double dyFeet) const
{
    return {round(p.x + dxFeet * dPixelsPerFoot), round(p.y + dyFeet * dPixelsPerFoot)};
}

QRect FieldGeometry::centredOn(POINTAPI p, QSize size)
{
    // With x 300 and width 25, left is 287.5, which rounds to 288.
    return QRect(round(p.x - size.width() / 2.0), round(p.y - size.height() / 2.0), size.width(), size.height());
}

QRect FieldGeometry::baseLabel(int spot, QSize size) const
{
    return centredOn(ptSpot.at(size_t(spot)), size);
}

QRect FieldGeometry::fielderLabel(int position, QSize size) const
{
    return centredOn(ptFielder.at(size_t(position)), size);
}

QRect FieldGeometry::batterLabel(const QRect& basePlate, QSize size, bool batsLeft)
{
    // The label moves one full label width from the plate label's left edge and keeps its top.
    const int left = batsLeft ? basePlate.left() + size.width() : basePlate.left() - size.width();
    return QRect(QPoint(left, basePlate.top()), size);
}

QRect FieldGeometry::dueUpLabel(const QRect& scoredLabel, QSize size, bool battingOnRight) const
{
    const int left = battingOnRight ? scoredLabel.left() + iDueUpOffset : scoredLabel.left() - iDueUpOffset;
    // The due-up label drops 15 feet below the scored label's top, rounded as a whole, while its
    // sideways offset is the already rounded iDueUpOffset.
    const int top = round(scoredLabel.top() + 15 * dPixelsPerFoot);
    return QRect(QPoint(left, top), size);
}

QRect FieldGeometry::dugoutLabel(int index) const
{
    // The width stays unrounded while the place is computed, as the label's measure was a real number.
    const double width = 50 * dPixelsPerFoot;
    // The top sits 10 feet above the midpoint between the heights of third and home.
    const double top = (ptSpot[5].y + ptSpot[6].y) / 2.0 - 10 * dPixelsPerFoot;
    // Any index other than 3 gives the left dugout, whose label ends 10 feet past its start
    // corner; either label is square, width by width.
    const double left
        = index == 3 ? ptDugoutRight.x - 10 * dPixelsPerFoot : ptDugoutLeft.x - width + 10 * dPixelsPerFoot;
    return QRect(round(left), round(top), round(width), round(width));
}

} // namespace board
