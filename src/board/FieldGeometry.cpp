#include "board/FieldGeometry.h"

#include <cmath>

#include "platform/Numbers.h"

namespace board {

namespace {

// Home plate to second base of a 90-foot diamond, as the board has always computed it.
const double DIAMOND_DIAGONAL_FEET = 2 * std::sin(3.1416 / 4) * 90;

int round(double v)
{
    return int(platform::roundHalfEven(v));
}

POINTAPI middle(POINTAPI a, POINTAPI b)
{
    return {round((a.x + b.x) / 2.0), round((a.y + b.y) / 2.0)};
}

} // namespace

FieldGeometry::FieldGeometry(const FieldFrame& frame)
{
    const int top = frame.playLogTop;
    const int bottom = frame.ballButtonBottom;
    d = round((bottom - top) / 2.0);
    const int gap = frame.innerWidth - frame.defenseWidth - frame.battingWidth;
    const POINTAPI c {round(frame.battingWidth + gap / 2.0), top + d};
    ptSpot[1] = c;
    ptSpot[2] = {c.x, round(c.y + d / 2.0)};
    ptSpot[3] = {round(c.x + d / 2.0), c.y};
    ptSpot[4] = {c.x, round(c.y - d / 2.0)};
    ptSpot[5] = {round(c.x - d / 2.0), c.y};
    ptSpot[6] = ptSpot[2];
    ptSpot[7] = middle(ptSpot[4], ptSpot[3]);
    ptSpot[8] = middle(ptSpot[5], ptSpot[4]);
    ptSpot[9] = middle(ptSpot[6], ptSpot[5]);

    dPixelsPerFoot = d / DIAMOND_DIAGONAL_FEET;

    const POINTAPI home = ptSpot[2];
    const POINTAPI first = ptSpot[3];
    const POINTAPI second = ptSpot[4];
    const POINTAPI third = ptSpot[5];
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
    ptFielder[10] = {round(l.x + (r.x - l.x) / 4.0), l.y};

    iDugoutDepth = qint16(ft(15));
    iDugoutLength = qint16(ft(50));
    iDueUpOffset = qint16(ft(30));
    const POINTAPI scored = ptSpot[6];
    ptDugoutLeft = {scored.x - ft(55), scored.y + ft(5)};
    ptDugoutRight = {scored.x + ft(55), scored.y + ft(5)};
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
    const int left = batsLeft ? basePlate.left() + size.width() : basePlate.left() - size.width();
    return QRect(QPoint(left, basePlate.top()), size);
}

QRect FieldGeometry::dueUpLabel(const QRect& scoredLabel, QSize size, bool battingOnRight) const
{
    const int left = battingOnRight ? scoredLabel.left() + iDueUpOffset : scoredLabel.left() - iDueUpOffset;
    const int top = round(scoredLabel.top() + 15 * dPixelsPerFoot);
    return QRect(QPoint(left, top), size);
}

QRect FieldGeometry::dugoutLabel(int index) const
{
    // The width stays unrounded while the place is computed, as the label's measure was a real number.
    const double width = 50 * dPixelsPerFoot;
    const double top = (ptSpot[5].y + ptSpot[6].y) / 2.0 - 10 * dPixelsPerFoot;
    const double left
        = index == 3 ? ptDugoutRight.x - 10 * dPixelsPerFoot : ptDugoutLeft.x - width + 10 * dPixelsPerFoot;
    return QRect(round(left), round(top), round(width), round(width));
}

} // namespace board
