// Prints, for one text in one family, the width Qt gives it on the print program's 600 dpi PDF device
// and the width platform::drawnWidthInches measures, in inches, with the time the measure took, under
// whatever font configuration the process is given: "qt MEASURE ms". Given a font file and the folder
// of the configuration's fonts, it measures once, installs the font there, and measures again as a
// report about to be written does.
// Usage: drawn_width_probe FAMILY POINTS bold|regular TEXT [FONT FOLDER]
#include <chrono>
#include <cstdio>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "PrintDevice.h"
#include "platform/TextWidth.h"

int main(int argc, char* argv[])
{
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: drawn_width_probe FAMILY POINTS bold|regular TEXT [FONT FOLDER]\n");
        return 2;
    }
    const QString family = QString::fromUtf8(argv[1]);
    const double points = QString::fromUtf8(argv[2]).toDouble();
    const bool bold = qstrcmp(argv[3], "bold") == 0;
    const QString text = QString::fromUtf8(argv[4]);

    if (argc == 7) {
        platform::drawnWidthInches(text, points, bold, family);
        // The font configuration tells a change by the time of its folders, in whole seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const QString font = QString::fromUtf8(argv[5]);
        if (!QFile::link(font, QDir(QString::fromUtf8(argv[6])).filePath(QFileInfo(font).fileName()))) {
            std::fprintf(stderr, "cannot install %s\n", argv[5]);
            return 2;
        }
        platform::followInstalledFonts();
    }
    // The measure first, before Qt has read any font.
    QElapsedTimer clock;
    clock.start();
    const double measured = platform::drawnWidthInches(text, points, bold, family);
    const qint64 ms = clock.elapsed();

    QGuiApplication app(argc, argv);
    const double drawn = PrintDevice(family, points, bold).widthInches(text);
    std::printf("%.6f %.6f %lld\n", drawn, measured, static_cast<long long>(ms));
    return 0;
}
