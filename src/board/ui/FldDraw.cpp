/*
 * Implements the FLDDRAW primitives on a QPainter: filled pies, polygons, rotated bars and boxes,
 * and outlined arcs. Angles are in degrees, counterclockwise from the right, with screen y growing
 * downward. Bars and boxes reduce to fdDrawPolygon, while pies and arcs turn their end angles into
 * points and then back into a sweep. Fills go through one process-wide brush cache of up to ten
 * colours, which fdResetBrushCache empties and fdCachedBrushCount reports on. Callers run
 * fdSetPixelMapMode first to drop transforms and antialiasing.
 */
#include "board/ui/FldDraw.h"

#include <array>
#include <cmath>
#include <vector>

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include "platform/Numbers.h"
#include "platform/ui/Colors.h"

namespace FLDDRAW {

namespace {

// The constants the board has always turned angles with; the rounding of the corners depends on them.
constexpr double TWO_PI = 6.2832;
constexpr double QUARTER_TURN = 3.1416 / 2;
constexpr double BOX_TURN_DIVISOR = 6.283;
// Past ten colours, each selection builds a brush that is not cached.
constexpr int BRUSH_CAPACITY = 10;
constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

struct BrushCache
{
    int count = 0;
    std::array<qint32, BRUSH_CAPACITY> colors {};
    std::array<QBrush, BRUSH_CAPACITY> brushes;
};

BrushCache& cache()
{
    // There is one cache for every painter in the process, and it lasts for the program's life.
    static BrushCache c;
    return c;
}

qint32 roundCoord(double v)
{
    return qint32(platform::roundHalfEven(v));
}

double toRadians(double angle)
{
    return angle / 360.0 * TWO_PI;
}

// The direction (degrees, counterclockwise from the right) of the ray from c through p.
double rayAngle(POINTAPI c, POINTAPI p)
{
    // y is negated because screen y grows downward, so a point straight above c gives 90.
    return std::atan2(-double(p.y - c.y), double(p.x - c.x)) * RAD_TO_DEG;
}

// Start and span in degrees of the counterclockwise sweep from the ray through s to the ray through e,
// as the platform's sector and arc calls take their ends; equal ends mean the whole circle.
struct Sweep
{
    double start = 0;
    double span = 360;
};

Sweep sweepBetween(POINTAPI center, POINTAPI s, POINTAPI e)
{
    if (s == e) {
        return {};
    }
    const double a0 = rayAngle(center, s);
    double span = rayAngle(center, e) - a0;
    // The span always lands in (0, 360]. Going from 315 to 45, the raw value of -270 becomes 90.
    while (span <= 0) {
        span += 360;
    }
    while (span > 360) {
        span -= 360;
    }
    return {a0, span};
}

QRectF boundingSquare(POINTAPI c, qint16 radius)
{
    return QRectF(c.x - radius, c.y - radius, 2.0 * radius, 2.0 * radius);
}

} // namespace

POINTAPI fdPointAt(POINTAPI c, double r, double angle)
{
    const double a = toRadians(angle);
    // Subtracting the sine moves positive angles upward on the screen.
    return {roundCoord(c.x + r * std::cos(a)), roundCoord(c.y - r * std::sin(a))};
}

qint16 fdSetPixelMapMode(QPainter& hdc)
{
    // Any earlier transform is dropped so that coordinates are board pixels; the function always
    // returns 1.
    hdc.resetTransform();
    hdc.setRenderHint(QPainter::Antialiasing, false);
    return 1;
}

void fdSelectBrush(QPainter& hdc, qint32 color)
{
    BrushCache& c = cache();
    // A QPainter's pen lives only as long as the painter, so every selection puts the null pen in;
    // the outline never shows on a fill either way.
    hdc.setPen(Qt::NoPen);
    // This is a linear search, and the first slot holding the colour wins.
    for (int i = 0; i < c.count; ++i) {
        if (c.colors.at(i) == color) {
            hdc.setBrush(c.brushes.at(i));
            return;
        }
    }
    if (c.count < BRUSH_CAPACITY) {
        c.colors.at(c.count) = color;
        c.brushes.at(c.count) = QBrush(platform::colorFromOle(color), Qt::SolidPattern);
        hdc.setBrush(c.brushes.at(c.count));
        ++c.count;
        return;
    }
    hdc.setBrush(QBrush(platform::colorFromOle(color), Qt::SolidPattern));
}

void fdDrawPie(
    QPainter& hdc, POINTAPI center, qint16 radius, qint16 startAngle, qint16 endAngle, std::optional<qint32> color)
{
    if (color) {
        fdSelectBrush(hdc, *color);
    }
    // The sector routine held its corners in 16 bits.
    const auto clip16 = [](POINTAPI p) {
        return POINTAPI {qint16(p.x), qint16(p.y)};
    };
    const POINTAPI s = clip16(fdPointAt(center, radius, startAngle));
    const POINTAPI e = clip16(fdPointAt(center, radius, endAngle));
    const QRectF box = boundingSquare(center, radius);
    const Sweep sweep = sweepBetween(center, s, e);
    if (sweep.span >= 360) {
        hdc.drawEllipse(box);
        return;
    }
    QPainterPath path;
    // Starting at the centre and closing the path makes a wedge rather than a chord.
    path.moveTo(center.x, center.y);
    path.arcTo(box, sweep.start, sweep.span);
    path.closeSubpath();
    hdc.drawPath(path);
}

qint16 fdDrawPolygon(QPainter& hdc, std::span<const POINTAPI> points, qint16 count, qint32 color)
{
    fdSelectBrush(hdc, color);
    // No more points are drawn than the span holds. With nothing to draw it returns 0, but the
    // brush has already been selected.
    const qsizetype n = std::min<qsizetype>(count, qsizetype(points.size()));
    if (n < 1) {
        return 0;
    }
    QPolygon polygon;
    polygon.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        polygon << QPoint(points[size_t(i)].x, points[size_t(i)].y);
    }
    hdc.drawPolygon(polygon, Qt::OddEvenFill);
    return 1;
}

void fdDrawBar(QPainter& hdc, POINTAPI start, qint16 length, qint16 thickness, qint16 angle, qint32 color)
{
    std::array<POINTAPI, 4> c;
    c[0] = start;
    double a = toRadians(angle);
    // The corners go along length, turn a quarter by thickness, then come back along length, and
    // the polygon closes to start; negative values run the other way. From (0,0) at angle 0 with
    // length 10 and thickness 2, this gives (10,0), (10,-2) and (0,-2).
    c[1] = {roundCoord(c[0].x + length * std::cos(a)), roundCoord(c[0].y - length * std::sin(a))};
    a += QUARTER_TURN;
    c[2] = {roundCoord(c[1].x + thickness * std::cos(a)), roundCoord(c[1].y - thickness * std::sin(a))};
    a += QUARTER_TURN;
    c[3] = {roundCoord(c[2].x + length * std::cos(a)), roundCoord(c[2].y - length * std::sin(a))};
    fdDrawPolygon(hdc, c, 4, color);
}

void fdDrawBox(QPainter& hdc,
    POINTAPI center,
    qint16 sizeA,
    qint16 sizeB,
    qint16 lineWidth,
    qint16 sides,
    qint16 angle,
    qint32 color)
{
    const double halfA = sizeA / 2.0;
    const double halfB = sizeB / 2.0;
    // A zero sizeA draws nothing.
    if (halfA == 0) {
        return;
    }
    // R is the half diagonal; a flat box (sizeB 0) has halfA as its limit.
    double phi = 0;
    double r = halfA;
    // With sizeB at 0, phi stays 0, which avoids dividing by sin 0.
    if (halfB != 0) {
        phi = std::atan(halfB / halfA);
        r = halfB / std::sin(phi);
    }
    const double theta = angle / BOX_TURN_DIVISOR;
    const double dx = r * std::cos(theta + phi);
    const double dy = r * std::sin(theta + phi);
    // p and q are opposite corners, mirrored through the centre.
    const POINTAPI p {roundCoord(center.x + dx), roundCoord(center.y - dy)};
    POINTAPI q {roundCoord(center.x - dx), roundCoord(center.y + dy)};
    const auto dir = [angle](int turn) {
        return qint16(angle + turn);
    };
    // sides picks the edges. 1 draws only q's edge along angle, 2 adds p's edge at angle + 270, 3
    // adds p's edge at angle + 180, and 4 adds q's edge at angle + 90.
    if (sides >= 3) {
        fdDrawBar(hdc, p, sizeA, lineWidth, dir(180), color);
    }
    if (sides >= 2) {
        fdDrawBar(hdc, p, sizeB, lineWidth, dir(270), color);
    }
    if (sides >= 4) {
        fdDrawBar(hdc, q, sizeB, lineWidth, dir(90), color);
    }
    if (sides >= 1) {
        // Only at 135 and 45 is q first shifted by fixed fractions of dx and dy.
        if (angle == 135) {
            q = {roundCoord(q.x - 0.25 * dx), roundCoord(q.y - 0.85 * dy)};
        } else if (angle == 45) {
            q = {roundCoord(q.x + 0.1 * dx), roundCoord(q.y + 0.1 * dy)};
        }
        fdDrawBar(hdc, q, sizeA, lineWidth, angle, color);
    }
}

void fdDrawArc(
    QPainter& hdc, POINTAPI center, qint16 radius, qint16 startAngle, qint16 endAngle, qint32 color, qint32 penWidth)
{
    // The caller's pen and brush are restored at the end, so the arc leaves the painter as it
    // found it.
    const QPen previousPen = hdc.pen();
    const QBrush previousBrush = hdc.brush();
    QPen pen(platform::colorFromOle(color));
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(penWidth);
    hdc.setPen(pen);
    hdc.setBrush(Qt::NoBrush);
    const POINTAPI s = fdPointAt(center, radius, startAngle);
    const POINTAPI e = fdPointAt(center, radius, endAngle);
    const QRectF box = boundingSquare(center, radius);
    const Sweep sweep = sweepBetween(center, s, e);
    if (sweep.span >= 360) {
        hdc.drawEllipse(box);
    } else {
        QPainterPath path;
        // arcMoveTo starts the path on the circle, so no line runs from the centre.
        path.arcMoveTo(box, sweep.start);
        path.arcTo(box, sweep.start, sweep.span);
        hdc.drawPath(path);
    }
    hdc.setPen(previousPen);
    hdc.setBrush(previousBrush);
}

int fdCachedBrushCount()
{
    return cache().count;
}

void fdResetBrushCache()
{
    // This empties the cache, and the next selections fill it again from slot 0.
    cache() = BrushCache {};
}

} // namespace FLDDRAW
