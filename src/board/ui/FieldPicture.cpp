/*
 * Paints the field, its bases and the dugouts with the FLDDRAW primitives in board pixels. Every
 * shape is placed from the FieldGeometry spots through g.at and sized through g.ft. Each step
 * paints over the ones before it, so the order of the steps decides what shows. paintBases also
 * serves DrawnBases, which paints the bases into its drop mask.
 */
#include "board/ui/FieldPicture.h"

#include <QPainter>

#include "board/ui/FldDraw.h"
#include "platform/Numbers.h"

namespace board {

namespace {

// Any other sport type gets neither the infield grass nor the pitching circle.
constexpr qint16 SPORT_BASEBALL = 1;
constexpr qint16 SPORT_SOFTBALL = 0;

qint16 i16(int v)
{
    return qint16(v);
}

} // namespace

void paintFieldPicture(QPainter& hdc, const FieldGeometry& g, qint16 sportType, const FieldColors& colors)
{
    using namespace FLDDRAW;
    const qint32 grass = colors.grass;
    const qint32 dirt = colors.dirt;
    const qint32 line = colors.line;
    const POINTAPI c = g.ptSpot[1];
    const POINTAPI home = g.ptSpot[2];
    const POINTAPI first = g.ptSpot[3];
    const POINTAPI second = g.ptSpot[4];
    const POINTAPI third = g.ptSpot[5];
    const int r90 = g.ft(90);

    fdSetPixelMapMode(hdc);
    // Equal start and end angles make fdDrawPie fill the whole circle.
    fdDrawPie(hdc, c, i16(r90), 0, 0, dirt);
    if (sportType == SPORT_BASEBALL) {
        const qint16 side = i16(r90 - g.ft(8));
        fdDrawBar(hdc, g.at(home, 0, -5.6), side, side, 45, grass);
    }
    const POINTAPI foulStart = g.at(home, 0, 5.6);
    fdDrawBar(hdc, foulStart, i16(g.ft(130)), i16(g.ft(-50)), 45, grass);
    fdDrawBar(hdc, foulStart, i16(g.ft(-50)), i16(g.ft(130)), 45, grass);
    fdDrawBar(hdc, foulStart, i16(g.ft(-50)), i16(g.ft(-50)), 45, grass);
    fdDrawBar(hdc, g.at(first, 7, -7), i16(g.ft(30)), i16(g.ft(-12)), 45, grass);
    fdDrawBar(hdc, g.at(third, -7, -7), i16(g.ft(-12)), i16(g.ft(30)), 45, grass);

    const qint16 baseDirt = i16(g.ft(15));
    fdDrawPie(hdc, home, baseDirt, 0, 0, dirt);
    // Third base's sector runs from 315 through 0 to 45, because the sweep wraps past 360.
    fdDrawPie(hdc, first, baseDirt, 135, 225, dirt);
    fdDrawPie(hdc, second, baseDirt, 225, 315, dirt);
    fdDrawPie(hdc, third, baseDirt, 315, 45, dirt);
    fdDrawPie(hdc, c, i16(g.ft(11)), 0, 0, dirt);

    fdDrawBar(hdc, g.at(home, 8, -8), i16(g.ft(215)), i16(g.ft(-1)), 45, line);
    fdDrawBar(hdc, g.at(home, -8, -8), i16(g.ft(-215)), i16(g.ft(-1)), -45, line);
    fdDrawArc(hdc, g.ptSpot[6], i16(g.ft(225)), 45, 135, line, 2);
    if (sportType == SPORT_SOFTBALL) {
        fdDrawArc(hdc, g.at(c, 0.5, -1.75), i16(g.ft(10)), 0, 360, line, 2);
    }

    const qint16 lineWidth = i16(g.ft(1));
    // Three sides are drawn for the coach's boxes and all four for the batter's boxes.
    fdDrawBox(hdc, g.at(first, 3.5, 17.5), i16(g.ft(10)), i16(g.ft(20)), lineWidth, 3, 135, line);
    fdDrawBox(hdc, g.at(third, -3.5, 17.5), i16(g.ft(10)), i16(g.ft(20)), lineWidth, 3, 45, line);
    fdDrawBox(hdc, g.at(home, -6, -2), i16(g.ft(6)), i16(g.ft(12)), lineWidth, 4, 0, line);
    fdDrawBox(hdc, g.at(home, 6, -2), i16(g.ft(6)), i16(g.ft(12)), lineWidth, 4, 0, line);

    // The bases come after the dirt and the boxes, so they lie on top of them.
    paintBases(hdc, g, line);

    fdDrawPie(hdc, g.at(home, -30, 15), i16(g.ft(11)), 0, 0, dirt);
    fdDrawPie(hdc, g.at(home, 30, 15), i16(g.ft(11)), 0, 0, dirt);
}

void paintBases(QPainter& hdc, const FieldGeometry& g, qint32 color)
{
    using namespace FLDDRAW;
    const POINTAPI home = g.ptSpot[2];
    // Squares turned 45 degrees standing on their lowest corner, then home plate for a scoring runner
    // as a flat rectangle.
    const qint16 b = i16(g.ft(4));
    fdDrawBar(hdc, home, b, b, 45, color);
    fdDrawBar(hdc, g.at(g.ptSpot[3], 0, 1), b, b, 45, color);
    fdDrawBar(hdc, g.at(g.ptSpot[4], 0, 3), b, b, 45, color);
    fdDrawBar(hdc, g.at(g.ptSpot[5], 1.5, 1.5), b, b, 45, color);
    // The plate is b + 2 pixels wide, one pixel more on each side of the base square. With b at 8
    // it starts 5 pixels left of home.
    const POINTAPI plate {
        qint32(platform::roundHalfEven(home.x - b / 2.0 - 1)), qint32(platform::roundHalfEven(home.y - b / 2.0))};
    fdDrawBar(hdc, plate, i16(b + 2), b, 0, color);
}

void paintDugouts(QPainter& hdc, const FieldGeometry& g, const QString& homeSide, qint32 homeBack, qint32 visitorBack)
{
    using namespace FLDDRAW;
    // Only the exact text L counts; a lower-case l does not.
    const bool homeOnThirdBaseSide = homeSide == QStringLiteral("L");
    const qint32 thirdBaseSide = homeOnThirdBaseSide ? homeBack : visitorBack;
    const qint32 firstBaseSide = homeOnThirdBaseSide ? visitorBack : homeBack;
    // The transform is reset so the dugouts land in board pixels whatever the painter held before.
    fdSetPixelMapMode(hdc);
    fdDrawBar(hdc, g.ptDugoutLeft, g.iDugoutDepth, g.iDugoutLength, 45, thirdBaseSide);
    fdDrawBar(hdc, g.ptDugoutRight, i16(-g.iDugoutDepth), g.iDugoutLength, -45, firstBaseSide);
}

} // namespace board
