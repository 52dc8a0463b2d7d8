#pragma once

#include <functional>
#include <stdexcept>

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/Profile.h"

// The frame of a report markup file, the file every report writer fills and the print program
// `pagerun` shows. One report file is open at a time; its state is the giPrt... variables of
// AppGlob.h. The file is UTF-8; a line ends with CR LF.
namespace APPGLOB {

// The three footer texts, settings of the installation: the centred first line, the text at the
// footer's left and the text at its right when no page number is shown.
extern QString gsPrtFooterBanner;
extern QString gsPrtFooterWeb;
extern QString gsPrtFooterContact;

// Reads the footer texts from the settings file: section [Print], keys FooterBanner, FooterWeb and
// FooterContact; a missing key keeps the text as it is.
void gmLoadPrintFooter(const platform::Profile& ini);

// Raised by the frame when the report file cannot be created or written, or the print program
// cannot be started; the writer that called reports it.
class PrintFileError : public std::runtime_error
{
public:
    explicit PrintFileError(const QString& description);
    QString description() const;
};

// The full name of a report file that does not exist yet: "TVN" and a counter from 10000 in the
// work-file folder (platform::tempDir()), with ".TMP", or with the extension given (a leading dot
// added when it has none). The first name nothing in the folder holds; the file is not created.
QString gmGetTempFileName(const QString& extension = {});

// The set-up of a new report file. Every field may be left as it is: 0 or an empty text means the
// default (lines per page 55, or 35 when the orientation is not portrait; "Portrait"; "Arial";
// 12 points; a new name from gmGetTempFileName; file number 9).
struct PrintFileSetup
{
    qint16 lpp = 0;
    QString orientation;
    QString fontName;
    qint16 fontSize = 0;
    QString fileName;
    qint16 fileNo = 0;
    float leftMargin = 0.5F;
    float rightMargin = 0.5F;
    float topMargin = 0.7F;
    float bottomMargin = 0.7F;
};

// Starts the report file (written beside its name and put in place, replacing one of that name, by
// gmEndPrintFile: the rule of platform::UserFile), sets the print state and writes the set-up and
// orientation tags without a line end. A file still open from an earlier report is closed
// first. Returns giPrtFile. Throws PrintFileError when the file cannot be created.
qint16 gmBeginPrintFile(const PrintFileSetup& setup = {});

// A line of text needs this share of its font size of height, so that its capitals and descenders
// do not meet those of the lines above and below.
constexpr double LINE_HEIGHT_EMS = 0.85;

// The height in inches that the print program gives one line of the open file's base font: the
// printable height of the Letter page shared by the lines of the set-up tag (the lines per page
// plus the allowance for uncounted lines).
double gmLinePitch();

// The width in inches between the open report file's left and right margins.
double gmPrintableWidth();

// The width in inches between the default margins of a page of that orientation.
double gmDefaultPrintableWidth(bool landscape);

// The most lines per page a report of this base font size, on a page of the default margins, may
// count so that its lines do not print over one another; below 1 when not even one fits.
int gmMostLinesThatFit(int fontSize, bool landscape);

// Writes text into the open report file, as it stands (markup included), with or without a line
// end. Throws PrintFileError when no file is open or the write fails.
void gmPrint(const QString& text);
void gmPrintLine(const QString& text = {});

// Data for a report (a name, a comment, a caption) made safe for the markup: every "{" is doubled,
// which the print program reads as one brace, so data never opens a tag, and every control
// character (a line break, a tab) becomes one blank, so data never ends a line.
QString gmMarkupData(const QString& data);

// A block of text (comments in a span) made safe for the markup as gmMarkupData does, except that
// each line break (CR LF, CR or LF) starts a new line of the block.
QString gmMarkupBlock(const QString& text);

// A length in inches as the markup writes it: the shortest decimal form of the number with up to
// `digits` significant digits, followed by "in" (1.6 gives "1.6in").
QString gmInches(double inches, int digits = 7);

// The largest size the title block's title prints in; a title too wide for the page prints smaller.
constexpr double TITLE_SIZE = 18;

// The title block: title and subtitle centred, bold, then the date (in a font of its own, closed
// after it) and a rule across the printable width. Three lines; giPrtLine is raised by 3. The
// subtitle prints in the file's size, or smaller when it is too wide.
void gmPrintTitle(const QString& title, const QString& subtitle);

// The page footer block at gsPrtFooterTop: banner centred, web text at the left, at the right the
// page number (showPageNo: "Page " and giPrtPage, and " of " and pageCount when one is given) or the
// contact text. giPrtLine is unchanged.
void gmPrintFooter(bool showPageNo, int pageCount = 0);

// Closes the open report file and, with launch, starts the print program on it (the file name, "/d"
// and "--descriptor" with a descriptor the print program inherits, which reads the file this
// program made: the name is for the window's caption); the program does not wait for it. The file is kept. fileNo names
// the file that the writer opened; with one file open at a time it is always that file that is closed. Throws
// PrintFileError when the file cannot be completed or the print program cannot be started (the
// file is closed in either case).
void gmEndPrintFile(qint16 fileNo = 9, bool launch = true);

// The print program beside this program's executable.
QString printProgramPath();

// What starts the print program: a program and its arguments, true when it started. Tests replace
// it to record the call; an empty function restores the real one (a detached process).
using PrintLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
void setPrintLauncher(PrintLauncher launcher);

// Today's date for the title block; tests fix it. An empty function restores the system clock.
using PrintClock = std::function<QDate()>;
void setPrintClock(PrintClock clock);

// Today's date as the reports print it, by the clock above.
QDate gmPrintDate();

// Drops an open report file without putting it in place, for error paths; harmless when none is open.
void gmAbandonPrintFile();

} // namespace APPGLOB
