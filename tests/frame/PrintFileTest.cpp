#include "frame/PrintFile.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "platform/UserFile.h"
#include "support/FileRuleLayer.h"
#include "support/OrdinaryUser.h"
#include "support/PrintCapture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<unreadable>");
    }
    return QString::fromUtf8(file.readAll());
}

// A fresh TEMP, a fixed clock and footer texts, and the print program's start recorded.
class PrintFileTest : public ::testing::Test
{
protected:
    QString tempFile(const QString& name) const
    {
        return QDir(m_print.tempDir()).filePath(name);
    }

    testsupport::PrintCapture m_print;
};

// Catches a report file name outside TEMP, one that overwrites an existing file or folder, or an
// extension written with a doubled or missing dot.
TEST_F(PrintFileTest, TempFileNameIsNewInTemp)
{
    const QDir folder(m_print.tempDir());

    EXPECT_EQ(APPGLOB::gmGetTempFileName(), folder.filePath(QStringLiteral("TVN10000.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral("txt")), folder.filePath(QStringLiteral("TVN10000.txt")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral(".rpt")), folder.filePath(QStringLiteral("TVN10000.rpt")));

    QFile taken(folder.filePath(QStringLiteral("TVN10000.TMP")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ASSERT_TRUE(folder.mkdir(QStringLiteral("TVN10001.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(), folder.filePath(QStringLiteral("TVN10002.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral("txt")), folder.filePath(QStringLiteral("TVN10000.txt")));

    // A name taken by a report that was opened and closed is not handed out again.
    APPGLOB::gmBeginPrintFile();
    EXPECT_EQ(APPGLOB::gsPrtFileName, folder.filePath(QStringLiteral("TVN10002.TMP")));
    APPGLOB::gmEndPrintFile(9, false);
    EXPECT_EQ(APPGLOB::gmGetTempFileName(), folder.filePath(QStringLiteral("TVN10003.TMP")));
}

// Catches a report file name another user could take in the folder for work files, which users may
// share: a dangling link at the next name counted as free (the name was looked up through links), and
// every report then failed ("Could not put ... in place: Operation not permitted"); and a report,
// which names players and their ages, left there readable by all. Anything at a name, a link looked
// at as it stands, makes it taken; what stands there is left as it was; a report file is the user's
// alone.
TEST_F(PrintFileTest, ANameAnotherUserTookIsPassedOverAndAReportIsTheUsersAlone)
{
    const struct
    {
        const char* name;
        const char* linkTo; // empty: a file of the other user's
    } cases[] = {
        {"a dangling link", "/nowhere/at/all"},
        {"a link to the other user's file", "other.txt"},
        {"a file of the other user's", ""},
    };

    const QDir folder(m_print.tempDir());
    const QString taken = folder.filePath(QStringLiteral("TVN10000.TMP"));
    const QString next = folder.filePath(QStringLiteral("TVN10001.TMP"));
    const QString others = folder.filePath(QStringLiteral("other.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& path : {others, *c.linkTo ? QString() : taken}) {
            if (path.isEmpty()) {
                continue;
            }
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("the other user's\n");
            f.close();
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(),
                              testsupport::OTHER_ORDINARY_ID,
                              testsupport::OTHER_ORDINARY_ID),
                    0);
            }
        }
        if (*c.linkTo) {
            ASSERT_TRUE(QFile::link(QLatin1String(c.linkTo), taken));
        }

        EXPECT_EQ(APPGLOB::gmGetTempFileName(), next);
        try {
            APPGLOB::gmBeginPrintFile();
            APPGLOB::gmPrint(QStringLiteral("Lo Cal, 12"));
            APPGLOB::gmEndPrintFile(9, false);
        } catch (const APPGLOB::PrintFileError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        EXPECT_EQ(APPGLOB::gsPrtFileName, next);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(next).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(QFileInfo(taken).symLinkTarget().isEmpty(), !*c.linkTo);
        EXPECT_EQ(readAll(others), QStringLiteral("the other user's\n"));
        if (!*c.linkTo) {
            EXPECT_EQ(readAll(taken), QStringLiteral("the other user's\n"));
        }
        for (const QString& path : {taken, next, others}) {
            QFile::remove(path);
        }
    }
}

// Catches a full disk under TEMP told as "The report file  cannot be written: Unknown error": the
// report file's name left out and the disk's own error lost. The message names the report file and
// the full disk, and no report file is left.
TEST_F(PrintFileTest, AFullDiskIsToldWithTheReportFilesName)
{
    const QString report = tempFile(QStringLiteral("TVN10000.TMP"));
    QString said;
    {
        const testsupport::FileRuleLayer full({.copyError = ENOSPC});
        try {
            APPGLOB::gmBeginPrintFile();
            for (int i = 0; i < 2000; ++i) {
                APPGLOB::gmPrintLine(QStringLiteral("Lo Cal, 12, a line long enough that the report fills a buffer"));
            }
            APPGLOB::gmEndPrintFile(9, false);
        } catch (const APPGLOB::PrintFileError& e) {
            said = e.description();
        }
        APPGLOB::gmAbandonPrintFile();
    }
    EXPECT_TRUE(said.contains(QStringLiteral("The report file %1 cannot be written").arg(report)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("is full"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Unknown error"))) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(report));
}

// Catches a wrong default, a margin written in the wrong slot or with float noise, the line count
// written without its allowance, a landscape check that depends on case, and a font size of 0
// taken literally.
TEST_F(PrintFileTest, SetUpTagAndPrintState)
{
    struct Case
    {
        const char* what;
        APPGLOB::PrintFileSetup setup;
        const char* firstLine;
        qint16 lpp;
        const char* footerTop;
    };

    APPGLOB::PrintFileSetup landscape;
    landscape.orientation = QStringLiteral("Landscape");
    APPGLOB::PrintFileSetup smallLandscape;
    smallLandscape.orientation = QStringLiteral("landscape");
    APPGLOB::PrintFileSetup other;
    other.orientation = QStringLiteral("Sideways");
    APPGLOB::PrintFileSetup given;
    given.lpp = 40;
    given.fontName = QStringLiteral("Times New Roman");
    given.fontSize = 0;
    given.leftMargin = 1.25F;
    given.rightMargin = 0.3F;
    given.topMargin = 1.0F;
    given.bottomMargin = 0.55F;
    const Case cases[] = {
        {"defaults",
            {},
            "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}",
            55,
            "10.25in"},
        {"landscape",
            landscape,
            "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" "
            "LPP=45}{Landscape}",
            35,
            "7.85in"},
        {"small letters",
            smallLandscape,
            "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" "
            "LPP=45}{landscape}",
            35,
            "7.85in"},
        {"neither",
            other,
            "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=45}{Sideways}",
            35,
            "10.25in"},
        {"given",
            given,
            "{INIT  TOP=1in BOTTOM=0.55in LEFT=1.25in RIGHT=0.3in FONTNAME=\"Times New Roman\" FONTSIZE=\"12\" "
            "LPP=50}{Portrait}",
            40,
            "10.25in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(APPGLOB::gmBeginPrintFile(c.setup), 9);
        EXPECT_EQ(APPGLOB::giPrtFile, 9);
        EXPECT_EQ(APPGLOB::giPrtLPP, c.lpp);
        EXPECT_EQ(APPGLOB::giPrtLine, 1);
        EXPECT_EQ(APPGLOB::giPrtPage, 1);
        EXPECT_EQ(APPGLOB::giPrtFontSize, 12);
        EXPECT_EQ(APPGLOB::gsPrtFooterTop, QLatin1String(c.footerTop));
        const QString name = APPGLOB::gsPrtFileName;
        EXPECT_EQ(name, tempFile(QStringLiteral("TVN10000.TMP")));
        APPGLOB::gmEndPrintFile(9, false);
        EXPECT_EQ(readAll(name), QString::fromUtf8(c.firstLine));
        QFile::remove(name);
    }
    EXPECT_TRUE(m_print.launches().isEmpty());
}

// Catches title lines in the wrong order or count, a localized month, data that opens a tag, a
// footer that moves the line counter, and the page number shown where the contact text belongs.
TEST_F(PrintFileTest, TitleAndFooterBlocks)
{
    APPGLOB::PrintFileSetup setup;
    setup.fileName = tempFile(QStringLiteral("report.TMP"));
    APPGLOB::gmBeginPrintFile(setup);
    APPGLOB::gmPrintTitle(QStringLiteral("Bears {PAGE} Stats"), QStringLiteral("Season 2026 – Üntergrund"));
    EXPECT_EQ(APPGLOB::giPrtLine, 4);
    APPGLOB::gmPrintFooter(false);
    APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
    APPGLOB::giPrtPage = 3;
    APPGLOB::gmPrintFooter(true);
    EXPECT_EQ(APPGLOB::giPrtLine, 4);
    APPGLOB::giPrtPage = 3;
    APPGLOB::gmPrintFooter(false);
    APPGLOB::gmEndPrintFile();

    const QString expected = QStringLiteral(
        "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}"
        "{ALIGN=Center}{B}{FONT SIZE=18}Bears {{PAGE} Stats{/FONT}\r\n"
        "Season 2026 – Üntergrund\r\n"
        "{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}\r\n"
        "{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}\r\n"
        "{GOTO TOP=0 LEFT=0in}www.web.example\r\n"
        "{GOTO TOP=0}{Align=Right}555-0100{/Align}{/Font}\r\n"
        "{/SPAN}{PAGE}"
        "{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}\r\n"
        "{GOTO TOP=0 LEFT=0in}www.web.example\r\n"
        "{GOTO TOP=0}{Align=Right}Page 3{/Align}{/Font}\r\n"
        "{/SPAN}"
        "{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}\r\n"
        "{GOTO TOP=0 LEFT=0in}www.web.example\r\n"
        "{GOTO TOP=0}{Align=Right}555-0100{/Align}{/Font}\r\n"
        "{/SPAN}");
    EXPECT_EQ(readAll(setup.fileName), expected);
    ASSERT_EQ(m_print.launches().size(), 1);
    EXPECT_TRUE(m_print.launches()[0][0].endsWith(QStringLiteral("/pagerun"))
        || m_print.launches()[0][0] == QStringLiteral("pagerun"));
    EXPECT_EQ(m_print.launches()[0].mid(1, 2), (QStringList {setup.fileName, QStringLiteral("/d")}));
}

// Catches a failure reported as success: a file that cannot be created, a write with no file open,
// a print program that does not start; and a file left open after the failed start.
TEST_F(PrintFileTest, FailuresReachTheWriter)
{
    APPGLOB::PrintFileSetup setup;
    setup.fileName = tempFile(QStringLiteral("no/such/folder/report.TMP"));
    EXPECT_THROW(APPGLOB::gmBeginPrintFile(setup), APPGLOB::PrintFileError);
    EXPECT_THROW(APPGLOB::gmPrintLine(QStringLiteral("lost")), APPGLOB::PrintFileError);

    m_print.setLaunchWorks(false);
    setup.fileName = tempFile(QStringLiteral("report.TMP"));
    APPGLOB::gmBeginPrintFile(setup);
    APPGLOB::gmPrintLine(QStringLiteral("kept"));
    EXPECT_THROW(APPGLOB::gmEndPrintFile(), APPGLOB::PrintFileError);
    EXPECT_THROW(APPGLOB::gmPrint(QStringLiteral("after")), APPGLOB::PrintFileError);
    EXPECT_TRUE(readAll(setup.fileName).endsWith(QStringLiteral("{Portrait}kept\r\n")));
}

// Catches a report file written through a link: one planted at a name in TEMP would have the
// report written wherever it points, one to the database would cut the database. The planted link
// takes its name, and stays as it is.
TEST_F(PrintFileTest, ReportFileIsNeverWrittenThroughALink)
{
    const QString planted = tempFile(QStringLiteral("planted.txt"));
    ASSERT_TRUE(QFile::link(planted, tempFile(QStringLiteral("TVN10000.TMP"))));
    APPGLOB::gmBeginPrintFile();
    APPGLOB::gmEndPrintFile(9, false);
    EXPECT_EQ(APPGLOB::gsPrtFileName, tempFile(QStringLiteral("TVN10001.TMP")));
    EXPECT_FALSE(QFileInfo(APPGLOB::gsPrtFileName).isSymLink());
    EXPECT_TRUE(QFileInfo(tempFile(QStringLiteral("TVN10000.TMP"))).isSymLink());
    EXPECT_FALSE(QFile::exists(planted));

    const QString db = tempFile(QStringLiteral("tally.mdb"));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the database");
    file.close();
    platform::setWorkingDatabase(db);
    APPGLOB::PrintFileSetup setup;
    setup.fileName = tempFile(QStringLiteral("report.TMP"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(setup.fileName).constData()), 0);
    try {
        APPGLOB::gmBeginPrintFile(setup);
        ADD_FAILURE() << "a report file linked to the database was opened";
    } catch (const APPGLOB::PrintFileError& e) {
        EXPECT_TRUE(e.description().contains(setup.fileName)) << e.description().toStdString();
    }
    platform::setWorkingDatabase({});
    EXPECT_EQ(readAll(db), QStringLiteral("the database"));
}

// Catches the print program handed only the report's name: in a TEMP folder another user may rename
// in, he moves the report aside as it is handed over and puts his own markup, or an older report of
// the user's, at its name, and that prints as the new report. A stand-in for the start swaps the file
// and runs the real print program on what it was handed, with a PDF for the window. The new report
// prints whatever stands at its name; without a swap it prints as ever.
TEST_F(PrintFileTest, ThePrintProgramPrintsTheReportMadeWhateverStandsAtItsName)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    enum class Swap
    {
        None,
        OtherMarkup,
        OlderReport,
    };

    const struct
    {
        const char* name;
        Swap swap;
    } cases[] = {
        {"no swap", Swap::None},
        {"another user's markup at the name", Swap::OtherMarkup},
        {"an older report of the user's at the name", Swap::OlderReport},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        APPGLOB::PrintFileSetup older;
        older.fileName = tempFile(QStringLiteral("older.TMP"));
        APPGLOB::gmBeginPrintFile(older);
        APPGLOB::gmPrintLine(QStringLiteral("Older report"));
        APPGLOB::gmEndPrintFile(9, false);

        const QString pdf = tempFile(QStringLiteral("printed.pdf"));
        QFile::remove(pdf);
        int exitCode = -1;
        QString said;
        APPGLOB::setPrintLauncher([&](const QString&, const QStringList& arguments) {
            const QString name = arguments.value(0);
            if (c.swap != Swap::None) {
                EXPECT_TRUE(QFile::rename(name, name + QStringLiteral(".aside")));
            }
            if (c.swap == Swap::OtherMarkup) {
                QFile other(name);
                EXPECT_TRUE(other.open(QIODevice::WriteOnly));
                other.write("Other text\r\n");
            } else if (c.swap == Swap::OlderReport) {
                EXPECT_TRUE(QFile::rename(older.fileName, name));
            }
            QStringList run = arguments;
            run.replace(int(run.indexOf(QStringLiteral("/d"))), QStringLiteral("--pdf"));
            run.insert(run.indexOf(QStringLiteral("--pdf")) + 1, pdf);
            QProcess pagerun;
            pagerun.start(QStringLiteral(TV_PAGERUN), run);
            pagerun.waitForFinished(60000);
            exitCode = pagerun.exitCode();
            said = QString::fromLocal8Bit(pagerun.readAllStandardError());
            return true;
        });
        APPGLOB::gmBeginPrintFile();
        APPGLOB::gmPrintLine(QStringLiteral("New report"));
        APPGLOB::gmEndPrintFile();
        APPGLOB::setPrintLauncher({});

        EXPECT_EQ(exitCode, 0) << said.toStdString();
        QProcess text;
        text.start(pdftotext, {pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        EXPECT_TRUE(printed.contains(QStringLiteral("New report"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Other text")) || printed.contains(QStringLiteral("Older")))
            << printed.toStdString();
        for (const QString& name : QDir(m_print.tempDir()).entryList(QDir::Files)) {
            QFile::remove(tempFile(name));
        }
    }
}

// Catches footer texts read from the wrong keys, and a missing key that empties its text.
TEST_F(PrintFileTest, FooterTextsFromSettings)
{
    QFile file(tempFile(QStringLiteral("tally.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[print]\r\nfooterbanner=Scored by the Bears\r\nFooterContact=\"Call 555-0199\"\r\n");
    file.close();
    APPGLOB::gmLoadPrintFooter(platform::Profile(file.fileName()));
    EXPECT_EQ(APPGLOB::gsPrtFooterBanner, QStringLiteral("Scored by the Bears"));
    EXPECT_EQ(APPGLOB::gsPrtFooterWeb, QStringLiteral("www.web.example"));
    EXPECT_EQ(APPGLOB::gsPrtFooterContact, QStringLiteral("Call 555-0199"));
}

// Catches braces in data left as they stand, and lengths written with float noise.
TEST(PrintFileText, DataAndLengths)
{
    EXPECT_EQ(APPGLOB::gmMarkupData(QStringLiteral("{PAGE} and {{ and }")), QStringLiteral("{{PAGE} and {{{{ and }"));
    EXPECT_EQ(APPGLOB::gmInches(0.7F), QStringLiteral("0.7in"));
    EXPECT_EQ(APPGLOB::gmInches(1.6), QStringLiteral("1.6in"));
    EXPECT_EQ(APPGLOB::gmInches(0), QStringLiteral("0in"));
    EXPECT_EQ(APPGLOB::gmInches(2.25 + 3 * 0.35, 15), QStringLiteral("3.3in"));
}

} // namespace
