// pagerun: shows a report markup file with Print and Save as PDF (`pagerun FILE /d`), or renders it
// to PDF without a window (`pagerun FILE --pdf OUT`). Started by Tallyvane, it is also handed the
// report by a descriptor it inherits (`--descriptor N`), and reads that: FILE is then only the name
// the window shows.
#include <algorithm>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "pagerun/PageModel.h"
#include "pagerun/PageRenderer.h"
#include "pagerun/PreviewWindow.h"
#include "platform/FileKind.h"
#include "platform/MsgBox.h"
#include "platform/ui/QtMsgBoxHandler.h"

#include <sys/stat.h>

namespace {

// Opens the report handed by descriptor: the file the program made, whatever stands at its name now.
// Read from its start, as the program's own writes left its offset at the end.
bool openHanded(QFile& input, int fd, const QString& file, QString* problem)
{
    struct stat st
    {
    };

    if (::fstat(fd, &st) != 0) {
        *problem
            = QStringLiteral("%1 cannot be read: the descriptor %2 it was handed by is not open.").arg(file).arg(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *problem = QStringLiteral("%1 cannot be read: what it was handed is not a regular file.").arg(file);
        return false;
    }
    if (!input.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) || !input.seek(0)) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(file, input.errorString());
        return false;
    }
    return true;
}

void complain(bool window, const QString& message)
{
    if (window) {
        platform::msgBox(message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("pagerun"));
    } else {
        std::fprintf(stderr, "pagerun: %s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QString file;
    QString pdf;
    int handed = -1;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--pdf") && i + 1 < argc) {
            pdf = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QStringLiteral("--descriptor") && i + 1 < argc) {
            bool number = false;
            handed = QString::fromLocal8Bit(argv[++i]).toInt(&number);
            usage = usage || !number || handed < 0;
        } else if (arg.compare(QStringLiteral("/d"), Qt::CaseInsensitive) == 0 || arg == QStringLiteral("-d")) {
            // Display: the preview, as without a switch.
        } else if (file.isEmpty() && !arg.startsWith(QStringLiteral("--"))) {
            file = arg;
        } else {
            usage = true;
        }
    }
    if (usage || file.isEmpty()) {
        std::fprintf(
            stderr, "usage: pagerun FILE [/d] [--descriptor N]\n       pagerun FILE --pdf OUT [--descriptor N]\n");
        return 2;
    }
    const bool window = pdf.isEmpty();
    if (!window && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // Rendering to a file needs fonts, not a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagerun"));
    if (window) {
        platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());
    }

    // Read as the program reads a file from outside: a pipe is not waited on, a device not read.
    QFile input(file);
    QString problem;
    if (handed >= 0 ? !openHanded(input, handed, file, &problem) : !platform::openRegularFile(input, &problem)) {
        complain(window, problem);
        return 1;
    }
    // A file larger than any report is refused before it is read whole, which would take many times
    // its size; the read is bounded too, for a file that grows meanwhile, and takes what the file
    // holds, never the bound.
    QByteArray markup;
    if (input.size() <= pagerun::MAX_MARKUP_BYTES) {
        constexpr qint64 CHUNK = qint64(1) << 20;
        for (QByteArray chunk; markup.size() <= pagerun::MAX_MARKUP_BYTES && !(chunk = input.read(CHUNK)).isEmpty();) {
            markup += chunk;
        }
    }
    if (input.size() > pagerun::MAX_MARKUP_BYTES || markup.size() > pagerun::MAX_MARKUP_BYTES) {
        complain(window,
            QStringLiteral("%1 is too large to be a report (more than %2 MB); it is not read.")
                .arg(file)
                .arg(pagerun::MAX_MARKUP_BYTES >> 20));
        return 1;
    }
    // Without a font every page would come out blank, its text drawn in nothing, while the run
    // reports success: refused as a file that cannot be printed is.
    const QStringList families = QFontDatabase::families();
    // Qt lists its generic names (Serif, Monospace) with no font behind them as well.
    if (std::none_of(families.begin(), families.end(), [](const QString& family) {
            return !QFontInfo(QFont(family)).family().isEmpty();
        })) {
        // Said on standard error in either mode: a message box has no font to say it in either.
        complain(false,
            QStringLiteral("%1 cannot be printed: the font configuration gives no font to draw its text in; %2.")
                .arg(file, window ? QStringLiteral("it is not shown") : QStringLiteral("no PDF was written")));
        return 1;
    }
    pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(markup));
    if (!window) {
        if (doc.truncated) {
            complain(false,
                QStringLiteral("%1 has more than %2 pages; no PDF was written.").arg(file).arg(pagerun::MAX_PAGES));
            return 1;
        }
        QString error;
        if (!pagerun::renderPdf(doc, pdf, &error)) {
            complain(false, error);
            return 1;
        }
        return 0;
    }
    pagerun::PreviewWindow preview(std::move(doc), QFileInfo(file).fileName());
    preview.show();
    return QApplication::exec();
}
