#pragma once

#include <QString>
#include <QtGlobal>

#include "board/FieldGeometry.h"

class QPainter;

namespace board {

// The field's three colours as 0x00BBGGRR longs.
struct FieldColors
{
    qint32 grass = 0;
    qint32 dirt = 0;
    qint32 line = 0;
};

// Paints the field picture over the grass background with the FLDDRAW primitives, in this order:
// infield dirt, infield grass (baseball only), foul ground, dirt around home and the bases, the mound,
// foul lines, fence, pitching circle (softball only), coach's boxes, batter's boxes, bases and home
// plate, on-deck circles. The dugouts are painted apart (paintDugouts).
void paintFieldPicture(QPainter& hdc, const FieldGeometry& g, qint16 sportType, const FieldColors& colors);

// The bases and home plate (the squares of first, second, third and home turned 45 degrees, then the
// flat plate a runner scores on) in color, over what the painter holds.
void paintBases(QPainter& hdc, const FieldGeometry& g, qint32 color);

// The two dugouts in the teams' back colours: with homeSide "L" the home team's on the third-base
// side, with any other text on the first-base side.
void paintDugouts(QPainter& hdc, const FieldGeometry& g, const QString& homeSide, qint32 homeBack, qint32 visitorBack);

} // namespace board
