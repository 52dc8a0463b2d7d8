// Prints, for one text in one family, the width Qt gives it on the print program's 600 dpi PDF device
// and the width platform::drawnWidthInches measures, in inches, with the time the measure took, under
// whatever font configuration the process is given: "qt MEASURE ms".
// Usage: drawn_width_probe FAMILY POINTS bold|regular TEXT
#include <cstdio>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>

#include "platform/TextWidth.h"

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: drawn_width_probe FAMILY POINTS bold|regular TEXT\n");
        return 2;
    }
    const QString family = QString::fromUtf8(argv[1]);
    const double points = QString::fromUtf8(argv[2]).toDouble();
    const bool bold = qstrcmp(argv[3], "bold") == 0;
    const QString text = QString::fromUtf8(argv[4]);

    // The measure first, before Qt has read any font.
    QElapsedTimer clock;
    clock.start();
    const double measured = platform::drawnWidthInches(text, points, bold, family);
    const qint64 ms = clock.elapsed();

    QGuiApplication app(argc, argv);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    // As the print program sets a run's font.
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    const double drawn = QFontMetricsF(font, &writer).horizontalAdvance(text) / 600;
    std::printf("%.6f %.6f %lld\n", drawn, measured, static_cast<long long>(ms));
    return 0;
}
