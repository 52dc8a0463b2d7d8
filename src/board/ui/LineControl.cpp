/*
 * Lays a see-through widget over its parent that paints one yellow, two-pixel antialiased line,
 * repainted whenever setLine stores new ends, while mouse events pass to what lies beneath.
 */
#include "board/ui/LineControl.h"

#include <QPainter>

LineControl::LineControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is painted, so the board stays visible around the line.
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent) {
        setGeometry(parent->rect());
    }
}

QLine LineControl::line() const
{
    return m_line;
}

void LineControl::setLine(const QLine& line)
{
    m_line = line;
    update();
}

void LineControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::yellow, 2));
    p.drawLine(m_line);
}
