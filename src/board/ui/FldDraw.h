#pragma once

#include <optional>
#include <span>

#include <QtGlobal>

#include "board/PointApi.h"

class QPainter;

// The field drawing primitives of the scoring board. They paint on the board's persistent image
// through a QPainter in pixels (origin top left, y downward). Angles are degrees counted
// counterclockwise from the direction to the right (0 right, 90 up); they become radians as
// angle / 360 x 6.2832, and every computed corner is rounded half to even. Colours are the stored
// 0x00BBGGRR longs, turned into QColor here. Filled shapes have no outline.
namespace FLDDRAW {

using board::POINTAPI;

// One unit is one pixel, y downward. Returns the previous mode (always 1, pixels).
qint16 fdSetPixelMapMode(QPainter& hdc);

// Makes the solid brush of color the painter's fill and the null pen its outline. Brushes are kept
// in a cache of ten colours for the whole run, in order of first use; a colour beyond the tenth fills
// with a brush made for that call alone, so shapes always get the colour asked for.
void fdSelectBrush(QPainter& hdc, qint32 color);

// Fills the sector of the circle (center, radius) counterclockwise from the ray at startAngle to the
// ray at endAngle; when both rays end in the same rounded point the whole disc is filled. Without
// color the painter's current brush fills.
void fdDrawPie(QPainter& hdc,
    POINTAPI center,
    qint16 radius,
    qint16 startAngle,
    qint16 endAngle,
    std::optional<qint32> color = std::nullopt);

// Fills the closed polygon of points 0..count-1 (odd-even rule) in color. Returns 1 when a polygon
// was filled, 0 when there was nothing to fill (count below 1 or no points).
qint16 fdDrawPolygon(QPainter& hdc, std::span<const POINTAPI> points, qint16 count, qint32 color = 0);

// Fills the rectangle that starts at start, runs length pixels in direction angle and is thickness
// pixels wide on the left of that direction (towards angle + 90). Negative length runs the other way,
// negative thickness puts the width on the right.
void fdDrawBar(QPainter& hdc, POINTAPI start, qint16 length, qint16 thickness, qint16 angle, qint32 color = 0);

// Up to four sides of a sizeA x sizeB box around center turned by angle, each a bar lineWidth thick:
// sides 4 all, 3 all but the left, 2 the right and the bottom, 1 the bottom, 0 or less none. The
// corner turn divides the angle by 6.283 (as radians), and the last side's start is nudged for the
// angles 45 and 135: the coach's boxes of the field picture are drawn that way.
void fdDrawBox(QPainter& hdc,
    POINTAPI center,
    qint16 sizeA,
    qint16 sizeB,
    qint16 lineWidth,
    qint16 sides,
    qint16 angle,
    qint32 color);

// Outlines the circle (center, radius) counterclockwise from startAngle to endAngle (the whole circle
// when both ends meet in the same rounded point) with a solid pen penWidth pixels wide; fills nothing.
// The painter's pen and brush are given back afterwards.
void fdDrawArc(
    QPainter& hdc, POINTAPI center, qint16 radius, qint16 startAngle, qint16 endAngle, qint32 color, qint32 penWidth);

// The point at distance r and angle (degrees) from c, rounded half to even.
POINTAPI fdPointAt(POINTAPI c, double r, double angle);

// Colours in the brush cache (0 to 10); for tests and diagnostics.
int fdCachedBrushCount();
// Empties the brush cache, as at the start of a run; for tests.
void fdResetBrushCache();

} // namespace FLDDRAW
