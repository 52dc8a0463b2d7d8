/*
 * A widget that holds an off-screen RGB32 image, which paint events copy to the screen. After
 * resized is emitted, its owner calls resizeImage and repaints the image.
 */
#include "board/ui/BoardSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

BoardSurface::BoardSurface(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picClient"));
    // The image covers the whole surface: nothing needs erasing before it is copied.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& BoardSurface::image()
{
    return m_image;
}

const QImage& BoardSurface::image() const
{
    return m_image;
}

void BoardSurface::resizeImage()
{
    // The size is at least 1 by 1, so an empty widget still has a valid image. An unchanged size
    // keeps the old content.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_image.size() != wanted) {
        m_image = QImage(wanted, QImage::Format_RGB32);
        m_image.fill(Qt::black);
    }
}

void BoardSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), m_image, event->rect());
}

void BoardSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}
