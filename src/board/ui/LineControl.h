#pragma once

#include <QLine>
#include <QWidget>

// A line drawn over the board (the old line control): laid over its parent (the owner keeps it as
// large as the parent), it paints one line between two points and takes no mouse input, so drops and
// clicks reach what lies under it.
class LineControl : public QWidget
{
    Q_OBJECT

public:
    explicit LineControl(QWidget* parent);

    QLine line() const;
    // Ends in the parent's pixels.
    void setLine(const QLine& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine m_line;
};
