#pragma once

#include <QImage>
#include <QWidget>

// The scoring board's drawing surface: the client area of frmMain with its persistent image. The
// field is painted into the image (grass, diamond, dugouts) when the layout changes; paint events
// only copy it to the screen. The board's labels, grids and buttons are children laid over it.
class BoardSurface : public QWidget
{
    Q_OBJECT

public:
    explicit BoardSurface(QWidget* parent = nullptr);

    // The persistent image, as large as the surface after the last resizeImage().
    QImage& image();
    const QImage& image() const;
    // Makes the image as large as the surface; its old content is dropped (the caller repaints it).
    void resizeImage();

signals:
    // The surface took a new size (the window's client area changed).
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
};
