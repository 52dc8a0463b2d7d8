#pragma once

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QString>

// The width Qt draws text in on the print program's device, a PDF writer of 600 dots an inch, in a
// font set as the print program sets a run's font. Needs a QGuiApplication.
class PrintDevice
{
public:
    PrintDevice(const QString& family, double points, bool bold)
        : m_writer(&m_out)
        , m_font(family)
    {
        m_out.open(QIODevice::WriteOnly);
        m_writer.setResolution(DPI);
        m_font.setPointSizeF(points);
        m_font.setBold(bold);
    }

    // The drawn width of text, in inches.
    double widthInches(const QString& text) const
    {
        return QFontMetricsF(m_font, &m_writer).horizontalAdvance(text) / DPI;
    }

private:
    static constexpr int DPI = 600;
    QBuffer m_out;
    QPdfWriter m_writer;
    QFont m_font;
};
