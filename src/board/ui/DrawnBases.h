#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QtGlobal>

#include "board/FieldGeometry.h"

namespace board {

// The three bases and home plate as the field picture draws them, for the drops: a runner dropped on
// any pixel of one is dropped on that base. Their drop labels stay small squares centred on the spots,
// while the drawn bases grow with the field and stand off those centres (home plate rises above its
// spot), so on a large board part of a base lies outside its label.
class DrawnBases
{
public:
    DrawnBases() = default;
    explicit DrawnBases(const FieldGeometry& field);

    // The spot of the base drawn under a point of the board in pixels (3 first, 4 second, 5 third, 6
    // home plate), 0 when no base is drawn there. A point within a pixel (a screen with a scale factor)
    // is on that pixel.
    qint16 spotAt(QPointF point) const;

private:
    FieldGeometry m_field;
    QImage m_mask; // the bases painted over the diamond and a margin around it
    QPoint m_origin; // the board pixel of the mask's top left corner
};

} // namespace board
