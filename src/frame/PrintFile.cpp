#include "frame/PrintFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include "frame/AppGlob.h"
#include "platform/Descriptor.h"
#include "platform/FileKind.h"
#include "platform/Paths.h"
#include "platform/TextWidth.h"
#include "platform/UserFile.h"

#include <fcntl.h>

namespace APPGLOB {

// Placeholders until an installation names its own.
QString gsPrtFooterBanner = QStringLiteral("Scored with Tallyvane");
QString gsPrtFooterWeb = QStringLiteral("www.tallyvane.example");
QString gsPrtFooterContact = QStringLiteral("help@tallyvane.example");

namespace {

constexpr qint16 DEFAULT_FILE_NO = 9;
constexpr qint16 DEFAULT_FONT_SIZE = 12;
constexpr qint16 PORTRAIT_LPP = 55;
constexpr qint16 LANDSCAPE_LPP = 35;
// The set-up tag carries more lines than the writers count, so the print program's line pitch
// leaves room for the title's and headers' larger fonts.
constexpr qint16 LPP_ALLOWANCE = 10;
const QString LINE_END = QStringLiteral("\r\n");
// The paper the print program prints on (US Letter) and the default margins, in inches.
constexpr double PAPER_LONG_SIDE = 11;
constexpr double PAPER_SHORT_SIDE = 8.5;
constexpr double DEFAULT_TOP_BOTTOM = 0.7 + 0.7;
constexpr double POINTS_PER_INCH = 72;

double g_printableHeight = PAPER_LONG_SIDE - DEFAULT_TOP_BOTTOM;
double g_printableWidth = PAPER_SHORT_SIDE - 1;

std::unique_ptr<platform::UserFile> g_file;
PrintLauncher g_launcher;
PrintClock g_clock;

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QFile& openFile()
{
    if (!g_file) {
        throw PrintFileError(QStringLiteral("No report file is open."));
    }
    return g_file->file();
}

} // namespace

PrintFileError::PrintFileError(const QString& description)
    : std::runtime_error(description.toStdString())
{
}

QString PrintFileError::description() const
{
    return QString::fromStdString(what());
}

void gmLoadPrintFooter(const platform::Profile& ini)
{
    const QString section = QStringLiteral("Print");
    gsPrtFooterBanner = ini.readString(section, QStringLiteral("FooterBanner"), gsPrtFooterBanner);
    gsPrtFooterWeb = ini.readString(section, QStringLiteral("FooterWeb"), gsPrtFooterWeb);
    gsPrtFooterContact = ini.readString(section, QStringLiteral("FooterContact"), gsPrtFooterContact);
}

QString gmGetTempFileName(const QString& extension)
{
    QString suffix = QStringLiteral(".TMP");
    if (!extension.isEmpty()) {
        suffix = extension.startsWith(u'.') ? extension : u'.' + extension;
    }
    const QDir folder(platform::tempDir());
    for (qint64 counter = 10000;; ++counter) {
        // Anything of that name, a folder too, makes the name taken: the report file could not be
        // created there. So does a link, dangling or not, looked at without following it: in a
        // folder every user shares, another user's link cannot be replaced by ours.
        const QString candidate = folder.filePath(QStringLiteral("TVN%1").arg(counter) + suffix);
        if (platform::fileKind(candidate, false) == platform::FileKind::None) {
            return candidate;
        }
    }
}

QString gmInches(double inches, int digits)
{
    return QString::number(inches, 'g', digits) + QStringLiteral("in");
}

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString gmMarkupData(const QString& data)
{
    QString escaped = data;
    // A line break or tab in a name would end the markup line or jump the print position.
    for (QChar& c : escaped) {
        if (isControl(c)) {
            c = u' ';
        }
    }
    return escaped.replace(u'{', QStringLiteral("{{"));
}

QString gmMarkupBlock(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << gmMarkupData(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            continue;
        }
        line += c;
    }
    lines << gmMarkupData(line);
    return lines.join(LINE_END);
}

qint16 gmBeginPrintFile(const PrintFileSetup& setup)
{
    gmAbandonPrintFile();
    gsPrtOrientation = setup.orientation.isEmpty() ? QStringLiteral("Portrait") : setup.orientation;
    const bool portrait = gsPrtOrientation.toUpper() == QStringLiteral("PORTRAIT");
    giPrtLPP = setup.lpp > 0 ? setup.lpp : (portrait ? PORTRAIT_LPP : LANDSCAPE_LPP);
    gsPrtFont = setup.fontName.isEmpty() ? QStringLiteral("Arial") : setup.fontName;
    // The report's text is measured in the font the print program draws it in, among the fonts
    // installed now, as the print program started for it reads them.
    platform::followInstalledFonts();
    platform::setPrintFont(gsPrtFont);
    giPrtFile = setup.fileNo != 0 ? setup.fileNo : DEFAULT_FILE_NO;
    gsPrtFileName = setup.fileName.isEmpty() ? gmGetTempFileName() : setup.fileName;
    giPrtFontSize = setup.fontSize != 0 ? setup.fontSize : DEFAULT_FONT_SIZE;
    gsPrtFooterTop = gsPrtOrientation.toUpper() == QStringLiteral("LANDSCAPE") ? QStringLiteral("7.85in")
                                                                               : QStringLiteral("10.25in");

    const bool landscape = gsPrtOrientation.toUpper() == QStringLiteral("LANDSCAPE");
    g_printableHeight
        = (landscape ? PAPER_SHORT_SIDE : PAPER_LONG_SIDE) - double(setup.topMargin) - double(setup.bottomMargin);
    g_printableWidth
        = (landscape ? PAPER_LONG_SIDE : PAPER_SHORT_SIDE) - double(setup.leftMargin) - double(setup.rightMargin);

    // The report names players and their ages, and is left in a folder other users may read.
    auto file = std::make_unique<platform::UserFile>(gsPrtFileName, platform::UserFile::Access::Owner);
    if (!file->open()) {
        throw PrintFileError(QStringLiteral("The report file %1 cannot be created: %2")
                                 .arg(QDir::toNativeSeparators(gsPrtFileName), file->errorString()));
    }
    g_file = std::move(file);
    giPrtLine = 1;
    giPrtPage = 1;

    // The font name is the writer's, not data of the report; a quote in it would end the value.
    QString fontName = gsPrtFont;
    fontName.remove(u'"');
    gmPrint(QStringLiteral("{INIT  TOP=") + gmInches(setup.topMargin) + QStringLiteral(" BOTTOM=")
        + gmInches(setup.bottomMargin) + QStringLiteral(" LEFT=") + gmInches(setup.leftMargin)
        + QStringLiteral(" RIGHT=") + gmInches(setup.rightMargin) + QStringLiteral(" FONTNAME=\"") + fontName
        + QStringLiteral("\" FONTSIZE=\"") + QString::number(giPrtFontSize) + QStringLiteral("\" LPP=")
        + QString::number(giPrtLPP + LPP_ALLOWANCE) + QStringLiteral("}{") + gsPrtOrientation + u'}');
    return giPrtFile;
}

double gmLinePitch()
{
    return g_printableHeight / (giPrtLPP + LPP_ALLOWANCE);
}

double gmPrintableWidth()
{
    return g_printableWidth;
}

double gmDefaultPrintableWidth(bool landscape)
{
    return (landscape ? PAPER_LONG_SIDE : PAPER_SHORT_SIDE) - 1;
}

int gmMostLinesThatFit(int fontSize, bool landscape)
{
    if (fontSize <= 0) {
        fontSize = DEFAULT_FONT_SIZE;
    }
    const double printable = (landscape ? PAPER_SHORT_SIDE : PAPER_LONG_SIDE) - DEFAULT_TOP_BOTTOM;
    const double lines = printable * POINTS_PER_INCH / (LINE_HEIGHT_EMS * fontSize);
    return int(std::floor(lines + 1e-9)) - LPP_ALLOWANCE;
}

void gmPrint(const QString& text)
{
    QFile& file = openFile();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // The file rule keeps the disk's own error (a full disk named as one); the file written is
        // the report file, whatever name the rule's new file has while it is written.
        const QString why = g_file->writeError();
        throw PrintFileError(
            QStringLiteral("The report file %1 cannot be written: %2.")
                .arg(QDir::toNativeSeparators(g_file->target()), why.isEmpty() ? file.errorString() : why));
    }
}

void gmPrintLine(const QString& text)
{
    gmPrint(text + LINE_END);
}

namespace {

// The size, at most pointSize, at which a bold heading fits the printable width as the print program
// draws it in the report's font: a tenth of a point below the share that fits, and lower by tenths
// while it is still wider, as whole dots an em do not scale evenly.
double headingSize(const QString& text, double pointSize)
{
    const double wide = platform::drawnWidthInches(text, pointSize, true);
    if (wide <= g_printableWidth) {
        return pointSize;
    }
    double size = std::max(1.0, std::floor(pointSize * g_printableWidth / wide * 10) / 10);
    while (size > 1.0 && platform::drawnWidthInches(text, size, true) > g_printableWidth) {
        size = std::max(1.0, std::round((size - 0.1) * 10) / 10);
    }
    return size;
}

} // namespace

void gmPrintTitle(const QString& title, const QString& subtitle)
{
    const QDate today = gmPrintDate();
    ++giPrtLine;
    gmPrintLine(QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=") + QString::number(headingSize(title, TITLE_SIZE)) + u'}'
        + gmMarkupData(title) + QStringLiteral("{/FONT}"));
    // The subtitle prints in the file's size, smaller when that would run it past the margins.
    ++giPrtLine;
    const double subtitleSize = headingSize(subtitle, giPrtFontSize);
    gmPrintLine(subtitleSize < giPrtFontSize ? QStringLiteral("{FONT SIZE=") + QString::number(subtitleSize) + u'}'
                + gmMarkupData(subtitle) + QStringLiteral("{/FONT}")
                                             : gmMarkupData(subtitle));
    // The month's name in English whatever the user's locale: the format names it "mmm". The date's
    // font ends with the date, so that the lines after the title print in the file's own size; the
    // rule spans the printable width.
    gmPrint(QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}")
        + QLocale::c().toString(today, QStringLiteral("MMM dd, yyyy")) + QStringLiteral("{/FONT}"));
    ++giPrtLine;
    gmPrintLine(QStringLiteral("{GOTO LEFT=0}{LINE Dir=E LEN=") + gmInches(g_printableWidth) + u'}');
}

void gmPrintFooter(bool showPageNo, int pageCount)
{
    gmPrint(QStringLiteral("{SPAN TOP=") + gsPrtFooterTop + u'}');
    gmPrint(QStringLiteral("{FONT NAME='Arial' SIZE='8'}"));
    gmPrintLine(QStringLiteral("{ALIGN=Center}") + gmMarkupData(gsPrtFooterBanner) + QStringLiteral("{/Align}"));
    gmPrintLine(QStringLiteral("{GOTO TOP=0 LEFT=0in}") + gmMarkupData(gsPrtFooterWeb));
    if (showPageNo) {
        gmPrintLine(QStringLiteral("{GOTO TOP=0}{Align=Right}Page ") + QString::number(giPrtPage)
            + (pageCount > 0 ? QStringLiteral(" of ") + QString::number(pageCount) : QString())
            + QStringLiteral("{/Align}{/Font}"));
    } else {
        gmPrintLine(QStringLiteral("{GOTO TOP=0}{Align=Right}") + gmMarkupData(gsPrtFooterContact)
            + QStringLiteral("{/Align}{/Font}"));
    }
    gmPrint(QStringLiteral("{/SPAN}"));
}

void gmEndPrintFile(qint16 fileNo, bool launch)
{
    Q_UNUSED(fileNo);
    openFile();
    // In a TEMP folder others may rename in, the name may reach another file by the time the print
    // program opens it: it is handed the file made here, by a descriptor it inherits, and reads that.
    platform::Descriptor report(launch ? g_file->openMadeForReading() : -1);
    const bool written = g_file->commit();
    const QString error = g_file->errorString();
    gmAbandonPrintFile();
    if (!written) {
        throw PrintFileError(QStringLiteral("The report file %1 cannot be written: %2")
                                 .arg(QDir::toNativeSeparators(gsPrtFileName), error));
    }
    if (launch) {
        const QString program = printProgramPath();
        // Made inheritable only for this start, and closed here once the print program has started.
        if (report.fd() < 0 || ::fcntl(report.fd(), F_SETFD, 0) != 0) {
            throw PrintFileError(QStringLiteral("The report file %1 cannot be handed to the print program: %2")
                                     .arg(QDir::toNativeSeparators(gsPrtFileName), qt_error_string(errno)));
        }
        const QStringList arguments {
            gsPrtFileName, QStringLiteral("/d"), QStringLiteral("--descriptor"), QString::number(report.fd())};
        const bool started = g_launcher ? g_launcher(program, arguments) : startDetached(program, arguments);
        if (!started) {
            throw PrintFileError(
                QStringLiteral("The print program %1 cannot be started.").arg(QDir::toNativeSeparators(program)));
        }
    }
}

void gmAbandonPrintFile()
{
    g_file.reset();
}

QString printProgramPath()
{
    const QString name = QStringLiteral("pagerun");
    if (QCoreApplication::instance() == nullptr) {
        return name;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void setPrintLauncher(PrintLauncher launcher)
{
    g_launcher = std::move(launcher);
}

void setPrintClock(PrintClock clock)
{
    g_clock = std::move(clock);
}

QDate gmPrintDate()
{
    return g_clock ? g_clock() : QDate::currentDate();
}

} // namespace APPGLOB
