#include "board/ui/DrawnBases.h"

#include <cmath>

#include <QPainter>
#include <QRect>

#include "board/ui/FieldPicture.h"
#include "board/ui/FldDraw.h"
#include "platform/Twips.h"

namespace board {

DrawnBases::DrawnBases(const FieldGeometry& field)
    : m_field(field)
{
    // The bases are painted by the field picture's own steps, so the mask holds their pixels exactly;
    // the diamond with a margin of two base widths holds them all.
    const int margin = 2 * field.ft(4) + 4;
    const QRect area(QPoint(field.ptSpot[5].x - margin, field.ptSpot[4].y - margin),
        QPoint(field.ptSpot[3].x + margin, field.ptSpot[2].y + margin));
    m_origin = area.topLeft();
    m_mask = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
    m_mask.fill(0);
    QPainter p(&m_mask);
    FLDDRAW::fdSetPixelMapMode(p);
    p.translate(-m_origin);
    paintBases(p, field, platform::oleRgb(255, 255, 255));
}

qint16 DrawnBases::spotAt(QPointF point) const
{
    const QPoint pixel = QPoint(int(std::floor(point.x())), int(std::floor(point.y()))) - m_origin;
    if (m_mask.isNull() || !m_mask.rect().contains(pixel) || m_mask.constScanLine(pixel.y())[pixel.x()] == 0) {
        return 0;
    }
    // The bases lie far apart, each within a few feet of its spot: the nearest spot names it. Home
    // plate (spot 2's point) is the plate a runner scores on, spot 6.
    qint16 best = 0;
    double bestDistance = 0;
    for (qint16 spot : {qint16(2), qint16(3), qint16(4), qint16(5)}) {
        const double dx = m_field.ptSpot[size_t(spot)].x - point.x();
        const double dy = m_field.ptSpot[size_t(spot)].y - point.y();
        const double distance = dx * dx + dy * dy;
        if (best == 0 || distance < bestDistance) {
            best = spot;
            bestDistance = distance;
        }
    }
    return best == 2 ? qint16(6) : best;
}

} // namespace board
