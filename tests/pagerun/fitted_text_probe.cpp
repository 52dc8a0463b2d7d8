// Prints, for one text in one family and size and each width given, what the report writers make of
// the text in that width against the width Qt draws it in on the print program's 600 dpi PDF device,
// under whatever font configuration the process is given. One line for each width, in inches:
// "WIDTH DRAWN FITTED_DRAWN WHOLE WIDEST_LINE REJOINS<tab>FITTED", where DRAWN is the text's own
// drawn width, FITTED_DRAWN that of the text as fittedText cuts it (the mark and all), WHOLE 1 when
// it came back whole, WIDEST_LINE the widest drawn line of wrapText that holds more than one
// character, and REJOINS 1 when the wrapped lines hold the text's every character but the blanks.
// TEXT may name several texts, separated by "|": the first is cut and wrapped, and all are told
// apart as the labels of names that share their start in a cell of that room (distinctLabels); then
// "LABEL_OVER" follows REJOINS: how far the widest label is drawn past its room (the room the
// smallest type may take besides, before the next cell, and a name printed whole there, which runs
// past it, left out), with that label after the cut.
// Usage: fitted_text_probe FAMILY POINTS TEXT[|TEXT...] WIDTH...
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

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
    const QStringList names = QString::fromUtf8(argv[3]).split(u'|');
    const QString& text = names.front();
    platform::setPrintFont(family);

    QGuiApplication app(argc, argv);
    std::map<double, std::unique_ptr<PrintDevice>> devices; // by size
    auto drawnAt = [&](const QString& t, double size) {
        std::unique_ptr<PrintDevice>& device = devices[size];
        if (!device) {
            device = std::make_unique<PrintDevice>(family, size, false);
        }
        return device->widthInches(t);
    };
    auto drawn = [&](const QString& t) {
        return drawnAt(t, points);
    };
    auto withoutBlanks = [](QString t) {
        return t.remove(u' ');
    };
    const QRegularExpression sized(QStringLiteral("^\\{FONT SIZE=([0-9.]+)\\}(.*)\\{/FONT\\}$"));
    // What the smallest type may take of the room kept before the next cell.
    const double smallest = std::min(points, reports::MIN_READABLE_SIZE);
    const double smallestMore = reports::COLUMN_GAP - reports::blankWidth(smallest);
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
        double over = -1;
        QString overLabel;
        if (names.size() > 1) {
            const QHash<QString, QString> labels = reports::distinctLabels(names, width + reports::COLUMN_GAP, points);
            for (const QString& name : names) {
                QString label = labels.value(name);
                double size = points;
                if (const QRegularExpressionMatch m = sized.match(label); m.hasMatch()) {
                    size = m.captured(1).toDouble();
                    label = m.captured(2);
                }
                const bool inSmallest = size <= smallest + 1e-9;
                if (inSmallest && label == name) {
                    continue;
                }
                const double past = drawnAt(label, size) - width - (inSmallest ? smallestMore : 0);
                if (past > over) {
                    over = past;
                    overLabel = label;
                }
            }
        }
        std::printf("%.4f %.6f %.6f %d %.6f %d %.6f\t%s\t%s\n",
            width,
            drawn(text),
            drawn(fitted),
            fitted == text ? 1 : 0,
            widest,
            rejoins ? 1 : 0,
            over,
            fitted.toUtf8().constData(),
            overLabel.toUtf8().constData());
    }
    return 0;
}
