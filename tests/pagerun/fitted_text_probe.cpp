// Prints, for one text in one family and size and each width given, what the report writers make of
// the text in that width against the width Qt draws it in on the print program's 600 dpi PDF device,
// under whatever font configuration the process is given. One line for each width, in inches:
// "WIDTH DRAWN FITTED_DRAWN WHOLE WIDEST_LINE REJOINS<tab>FITTED", where DRAWN is the text's own
// drawn width, FITTED_DRAWN that of the text as fittedText cuts it (the mark and all), WHOLE 1 when
// it came back whole, WIDEST_LINE the widest drawn line of wrapText that holds more than one
// character, and REJOINS 1 when the wrapped lines hold the text's every character but the blanks.
// Usage: fitted_text_probe FAMILY POINTS TEXT WIDTH...
#include <algorithm>
#include <cstdio>

#include <QGuiApplication>

#include "PrintDevice.h"
#include "platform/TextWidth.h"
#include "reports/ReportCells.h"

int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: fitted_text_probe FAMILY POINTS TEXT WIDTH...\n");
        return 2;
    }
    const QString family = QString::fromUtf8(argv[1]);
    const double points = QString::fromUtf8(argv[2]).toDouble();
    const QString text = QString::fromUtf8(argv[3]);
    platform::setPrintFont(family);

    QGuiApplication app(argc, argv);
    const PrintDevice device(family, points, false);
    auto drawn = [&device](const QString& t) {
        return device.widthInches(t);
    };
    auto withoutBlanks = [](QString t) {
        return t.remove(u' ');
    };
    for (int a = 4; a < argc; ++a) {
        const double width = QString::fromUtf8(argv[a]).toDouble();
        const QString fitted = reports::fittedText(text, width, points);
        double widest = 0;
        const QStringList lines = platform::wrapText(text, width, points);
        for (const QString& line : lines) {
            if (platform::characterCount(line) > 1) {
                widest = std::max(widest, drawn(line));
            }
        }
        const bool rejoins = withoutBlanks(lines.join(QString())) == withoutBlanks(text);
        std::printf("%.4f %.6f %.6f %d %.6f %d\t%s\n",
            width,
            drawn(text),
            drawn(fitted),
            fitted == text ? 1 : 0,
            widest,
            rejoins ? 1 : 0,
            fitted.toUtf8().constData());
    }
    return 0;
}
