#include <csignal>
#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PdfPages.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const char* const PORTRAIT_SETUP
    = "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}";
const char* const LANDSCAPE_SETUP = "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Times New Roman\" "
                                    "FONTSIZE=\"12\" LPP=45}{Landscape}";

QByteArray footer(const char* top, const char* right)
{
    return QByteArray("{SPAN TOP=") + top
        + "}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Scored with Tallyvane{/Align}\r\n"
          "{GOTO TOP=0 LEFT=0in}www.tallyvane.example\r\n{GOTO TOP=0}{Align=Right}"
        + right + "{/Align}{/Font}\r\n{/SPAN}";
}

QByteArray titleBlock(const char* title)
{
    return QByteArray("{ALIGN=Center}{B}{FONT SIZE=18}") + title
        + "{/FONT}\r\nSubtitle\r\n{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{GOTO LEFT=0}{LINE Dir=E LEN=11in}\r\n";
}

// A box score over two pages: line score, a table with centred columns, the totals rule.
QByteArray boxScore()
{
    QByteArray page = titleBlock("Boxscore")
        + "{ALIGN=CENTER}{Goto Left=6.35in}{U}R{Goto Left=6.75in}H{Goto Left=7.15in}E{/U}{/ALIGN}\r\n"
          "5/1/2026{Goto Left=3in}Bears{Goto Left=5in}0 1 0 2{ALIGN=CENTER}{Goto Left=6.35in}3{Goto "
          "Left=6.75in}7{Goto Left=7.15in}1{/ALIGN}\r\n"
          "{B}Bears{/B}{U}{ALIGN=CENTER}{GOTO LEFT=2.25in}AB{GOTO LEFT=2.65in}H{GOTO LEFT=3.05in}K/9{/ALIGN}{/U}\r\n";
    for (int i = 0; i < 30; ++i) {
        page += "Player {{" + QByteArray::number(i)
            + "}{ALIGN=CENTER}{GOTO LEFT=2.25in}4{GOTO LEFT=2.65in}1{GOTO "
              "LEFT=3.05in}2.25{/ALIGN}\r\n";
    }
    page += "{GOTO LEFT=0}{LINE DIR=E LEN=9.85in}\r\n";
    return PORTRAIT_SETUP + page + footer("10.25in", "555-0100") + "{PAGE}" + page + footer("10.25in", "555-0100");
}

// The game sheet: a rectangle split by two vertical rules, signature lines, a comment span.
QByteArray gameSheet()
{
    return QByteArray(PORTRAIT_SETUP)
        + "{Font Size=20}Game Signoff{/Font}\r\n{Font Size=14}\r\nDate Played{GOTO LEFT=1.5in}5/1/2026   7:00 PM\r\n"
          "{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}Owls\r\n"
          "{GOTO LEFT=4.5in}Final Score\r\n"
          "{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=1in}{GOTO LEFT=4.4in}{LINE DIR=S LEN=1in}{GOTO LEFT=5.1in}{LINE "
          "DIR=S LEN=1in}\r\n"
          "{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=CENTER}{GOTO LEFT=4in}Runs{GOTO LEFT=4.75in}Hits{GOTO "
          "LEFT=5.5in}Errors{/ALIGN}\r\n"
          "{GOTO LEFT=0.5in}{LINE DIR=E LEN=2.5in}{GOTO LEFT=4.5in}{LINE DIR=E LEN=2.5in}{FONT SIZE=10}\r\n"
          "{SPAN LEFT=0.75in TOP=Here}A comment\r\non two lines{/SPAN}"
        + footer("10.25in", "555-0100");
}

// A play-log page: landscape, a positioned header span with a framed line score, four columns.
QByteArray playLog()
{
    QByteArray log = QByteArray(LANDSCAPE_SETUP)
        + "{SPAN TOP=0.5in}{B}{FONT SIZE=18}Owls at Bears{/B}{/FONT}\r\n{FONT SIZE=12}Play log\r\n"
          "Dec 13, 2026{/FONT}\r\n"
          "{FONT SiZE=10}{GOTO TOP=0.2in LEFT=9in}{B}{U}{FONT SIZE=10}R{GOTO LEFT=9.25in}H{GOTO "
          "LEFT=9.5in}E{/FONT}{/U}{/B}\r\n"
          "{GOTO LEFT=7in}Owls{GOTO LEFT=9in}3{GOTO LEFT=9.25in}7{GOTO LEFT=9.5in}1\r\n"
          "{GOTO LEFT=7.25in}5/1/2026  Field 2\r\n"
          "{PEN FILLstyle=clear}{Rect LINE FROM='6.8in,0.02in' TO='9.8in,0.75in'}\r\n"
          "{/SPAN}{GOTO TOP=0.75in}{B}Owls{/B}\r\n{U}{B}Batter{GOTO LEFT=2in}Pitches{GOTO "
          "LEFT=4in}Play{GOTO LEFT=6in}Runners{GOTO LEFT=8in}Note{/B}{/U}\r\n{FONT SIZE=10}\r\n";
    for (int i = 0; i < 10; ++i) {
        log += "Batter " + QByteArray::number(i)
            + "{GOTO LEFT=2in}BSF{GOTO LEFT=4in}1B{GOTO LEFT=6in}{GOTO LEFT=8in}\r\n";
    }
    return log + footer("7.25", "Page 1");
}

class PagerunPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }

    QString write(const QString& name, const QByteArray& markup) const
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(markup);
        return path;
    }

    struct Run
    {
        int status = -1; // -1: did not end in time, -2: crashed
        QString error; // what it wrote on standard error

        // Its own message: the line of standard error it begins (Qt may warn on other lines).
        QString message() const
        {
            for (const QString& line : error.split(u'\n')) {
                if (line.startsWith(QStringLiteral("pagerun: "))) {
                    return line;
                }
            }
            return {};
        }
    };

    // Runs pagerun in workDir (the test's folder when empty) with its settings in the test's folder;
    // inChild runs in the new process before pagerun starts; fontConfig, when given, is the font
    // configuration it reads.
    Run runIn(const QStringList& arguments,
        const QString& workDir = {},
        std::function<void()> inChild = {},
        const QString& fontConfig = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), out(QStringLiteral("config")));
        if (!fontConfig.isEmpty()) {
            env.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
        if (inChild) {
            process.setChildProcessModifier(inChild);
        }
        process.start(QStringLiteral(TV_PAGERUN), arguments);
        Run r;
        if (!process.waitForFinished(30000)) {
            process.kill();
            return r;
        }
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        r.error = QString::fromLocal8Bit(process.readAllStandardError());
        return r;
    }

    int run(const QStringList& arguments) const
    {
        return runIn(arguments).status;
    }

    QString out(const QString& name) const
    {
        return QDir(m_dir.path()).filePath(name);
    }

    QTemporaryDir m_dir;
};

// Catches a report that does not render, a lost or added page, a landscape report printed upright.
TEST_F(PagerunPdf, RendersTheReportsMarkup)
{
    struct Case
    {
        const char* name;
        QByteArray markup;
        int pages;
        const char* mediaBox;
    };

    const Case cases[] = {
        {"boxscore", boxScore(), 2, "[0 0 612.000000 792.000000]"},
        {"gamesheet", gameSheet(), 1, "[0 0 612.000000 792.000000]"},
        {"playlog", playLog(), 1, "[0 0 792.000000 612.000000]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = write(QString::fromLatin1(c.name) + QStringLiteral(".TMP"), c.markup);
        const QString pdf = out(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_EQ(run({input, QStringLiteral("--pdf"), pdf}), 0);
        EXPECT_EQ(testsupport::pdfPageCount(pdf), c.pages);
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(QByteArray(QByteArray("/MediaBox ") + c.mediaBox)));
    }
}

// Catches a crash or a success reported on a missing report file, an unwritable output, a broken
// command line or a file of endless pages, and a failure on a file that is not markup at all.
TEST_F(PagerunPdf, FailsCleanly)
{
    EXPECT_EQ(run({out(QStringLiteral("missing.TMP")), QStringLiteral("--pdf"), out(QStringLiteral("x.pdf"))}), 1);
    const QString input = write(QStringLiteral("junk.TMP"), QByteArray("\x00\xff{{{ {PAGE} }{\r\n\xfe", 14));
    EXPECT_EQ(run({input, QStringLiteral("--pdf"), out(QStringLiteral("no/such/dir/x.pdf"))}), 1);
    EXPECT_EQ(run({input, QStringLiteral("--pdf"), out(QStringLiteral("junk.pdf"))}), 0);
    EXPECT_EQ(testsupport::pdfPageCount(out(QStringLiteral("junk.pdf"))), 2); // its one real {PAGE}
    EXPECT_EQ(run({}), 2);

    QByteArray endless = PORTRAIT_SETUP;
    for (int i = 0; i < 100000; ++i) {
        endless += "{PAGE}";
    }
    const QString pages = write(QStringLiteral("endless.TMP"), endless);
    EXPECT_EQ(run({pages, QStringLiteral("--pdf"), out(QStringLiteral("endless.pdf"))}), 1);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("endless.pdf"))));
}

// Catches a print program that, given no font by the font configuration, reports success and writes
// pages with no text: it refuses in words, with a failure and no PDF.
TEST_F(PagerunPdf, RefusesWithoutAFont)
{
    const QString fontConfig = write(QStringLiteral("fonts.conf"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig><cachedir>"
            + QFile::encodeName(out(QStringLiteral("cache"))) + "</cachedir></fontconfig>\n");
    const QString input = write(QStringLiteral("boxscore.TMP"), boxScore());
    const QString pdf = out(QStringLiteral("boxscore.pdf"));
    const Run r = runIn({input, QStringLiteral("--pdf"), pdf}, {}, {}, fontConfig);
    EXPECT_EQ(r.status, 1) << qPrintable(r.error);
    EXPECT_TRUE(r.message().startsWith(QStringLiteral("pagerun: ") + input)) << qPrintable(r.error);
    EXPECT_TRUE(r.message().contains(QStringLiteral("no font"))) << qPrintable(r.error);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Catches a print program that waits for ever on a named pipe, grows without end on /dev/zero (here
// through a link), or takes gigabytes for a file larger than any report: each ends at once, with a
// message naming the file, and writes no PDF.
TEST_F(PagerunPdf, ReadsOnlyAFileOfAReportsSize)
{
    const QString pipe = out(QStringLiteral("pipe.TMP"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = out(QStringLiteral("zero.TMP"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = out(QStringLiteral("huge.TMP"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PORTRAIT_SETUP);
        ASSERT_TRUE(file.resize(qint64(1) << 30)); // NUL bytes, sparse on disk
    }

    const struct
    {
        const QString& input;
        const char* told;
    } cases[] = {
        {pipe, "is not a regular file."},
        {zero, "is not a regular file."},
        {huge, "is too large to be a report"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const QString pdf = out(QStringLiteral("out.pdf"));
        QElapsedTimer clock;
        clock.start();
        const Run r = runIn({c.input, QStringLiteral("--pdf"), pdf}, {}, [] {
#ifndef __SANITIZE_ADDRESS__
            // What a reader without a bound would take is kept from the machine (not under the address
            // sanitizer, whose shadow memory alone reserves far more address space than this).
            const rlimit memory {rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
        });
        EXPECT_EQ(r.status, 1) << qPrintable(r.error);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("pagerun: ") + c.input)) << qPrintable(r.error);
        EXPECT_TRUE(r.message().contains(QString::fromLatin1(c.told))) << qPrintable(r.error);
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// Catches a print program whose work has no bound below its input's: NUL bytes or one endless line
// of a few MB were laid out and drawn as one text, for many seconds and hundreds of MB a MB, text
// wrapped in a narrow span was taken again whole for each of its lines, and
// every run reserved the whole input bound, so that a file of a few bytes failed under a small
// memory limit. Each ends well within the time allowed, with a PDF or a message, in 600 MB of
// address space.
TEST_F(PagerunPdf, EndsInBoundedTimeAndMemoryWhateverTheFileHolds)
{
    constexpr int FEW_MB = 4 << 20;

    const struct
    {
        const char* name;
        QByteArray markup;
    } cases[] = {
        {"NUL bytes", PORTRAIT_SETUP + QByteArray(FEW_MB, '\0')},
        {"one endless line", PORTRAIT_SETUP + QByteArray(FEW_MB, 'x')},
        {"unknown tags in a narrow span",
            PORTRAIT_SETUP + QByteArray("{SPAN TOP=1in LEFT=1in WIDTH=0.1in}")
                + QByteArray("{q}").repeated(FEW_MB / 3)},
        {"a few bytes", QByteArray("{PAGE}13 bytes")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = write(QStringLiteral("input.TMP"), c.markup);
        const QString pdf = out(QStringLiteral("out.pdf"));
        QElapsedTimer clock;
        clock.start();
        const Run r = runIn({input, QStringLiteral("--pdf"), pdf}, {}, [] {
#ifndef __SANITIZE_ADDRESS__
            const rlimit memory {rlim_t(600) << 20, rlim_t(600) << 20};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
        });
        EXPECT_TRUE(r.status == 0 || (r.status == 1 && !r.message().isEmpty())) << r.status << qPrintable(r.error);
        EXPECT_LT(clock.elapsed(), 20000);
        QFile::remove(pdf);
    }
}

// A file's bytes, or "(folder)" or "(none)", and "(link to X)" for a symbolic link: what a refusal
// must leave as it was.
QByteArray stateOf(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink()) {
        return "(link to " + QFile::encodeName(fi.symLinkTarget()) + ")";
    }
    if (fi.isDir()) {
        return "(folder)";
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The work files a write leaves beside its target when it is not cleaned up.
QStringList workFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tv-new*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Catches a PDF written over the program's own files or over a file that is no PDF, written through
// a link, or written in place so that a failure leaves the old file damaged.
TEST_F(PagerunPdf, WritesOnlyWhereAPdfBelongs)
{
    const QDir dir(m_dir.path());
    // The settings name the working folder, as the program leaves them.
    const QString work = out(QStringLiteral("work"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("config/tallyvane")) && dir.mkpath(QStringLiteral("work")));
    write(QStringLiteral("config/tallyvane/tally.ini"), "[Directory]\r\nCurrent=" + QFile::encodeName(work) + "\r\n");
    const QByteArray database = QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4096, 'd');
    write(QStringLiteral("work/tally.mdb"), database);
    write(QStringLiteral("work/tally.mdb-journal"), QByteArray(512, 'j'));
    const QByteArray oldPdf = "%PDF-1.4\nan old report\n";
    write(QStringLiteral("old.pdf"), oldPdf);
    write(QStringLiteral("elsewhere.pdf"), oldPdf);
    write(QStringLiteral("notes.txt"), "the scorekeeper's notes\n");
    ASSERT_TRUE(QFile::link(out(QStringLiteral("elsewhere.pdf")), out(QStringLiteral("link.pdf"))));
    ASSERT_TRUE(QFile::link(out(QStringLiteral("notes.txt")), out(QStringLiteral("notes.pdf"))));
    ASSERT_TRUE(QFile::link(out(QStringLiteral("work/tally.mdb")), out(QStringLiteral("database.pdf"))));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("folder.pdf")));
    const QString report = write(QStringLiteral("report.TMP"), boxScore());

    struct Case
    {
        const char* what;
        const char* target; // as given on the command line, in workDir
        const char* workDir; // relative to the test's folder
        bool written;
        const char* checked; // the file whose state a refusal keeps (the target when empty)
    };

    const Case cases[] = {
        {"a new file", "new.pdf", "", true, ""},
        {"an existing PDF", "old.pdf", "", true, ""},
        {"a link to another PDF: the link is replaced", "link.pdf", "", true, "elsewhere.pdf"},
        {"a link to a file that is no PDF", "notes.pdf", "", false, "notes.txt"},
        {"a file that is no PDF", "notes.txt", "", false, ""},
        {"the working database by its name", "tally.mdb", "work", false, "work/tally.mdb"},
        {"the working database through a link", "database.pdf", "", false, "work/tally.mdb"},
        {"the working database's journal", "tally.mdb-journal", "work", false, "work/tally.mdb-journal"},
        {"the system backup's name", "Tallybak.mdb", "work", false, "work/Tallybak.mdb"},
        {"a kept copy's name", "TALLYKEPT1.MDB", "work", false, "work/TALLYKEPT1.MDB"},
        {"a folder", "folder.pdf", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString workDir = *c.workDir ? out(QString::fromLatin1(c.workDir)) : m_dir.path();
        const QString target = QDir(workDir).filePath(QString::fromLatin1(c.target));
        const QString checked = *c.checked ? out(QString::fromLatin1(c.checked)) : target;
        const QByteArray before = stateOf(checked);
        const QByteArray linkBefore = stateOf(target);
        const Run r = runIn({report, QStringLiteral("--pdf"), QString::fromLatin1(c.target)}, workDir);
        if (c.written) {
            EXPECT_EQ(r.status, 0) << qPrintable(r.error);
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            EXPECT_EQ(testsupport::pdfPageCount(target), 2);
            if (*c.checked) {
                EXPECT_TRUE(stateOf(checked) == before); // the file the link named is untouched
            }
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(r.message().contains(QString::fromLatin1(c.target))) << qPrintable(r.error);
            EXPECT_TRUE(stateOf(checked) == before);
            EXPECT_TRUE(stateOf(target) == linkBefore);
        }
        EXPECT_EQ(workFilesIn(workDir), QStringList());
    }
    EXPECT_TRUE(stateOf(out(QStringLiteral("work/tally.mdb"))) == database);
}

// Catches a render that stops half-way (here the file size limit of the process, as a full disk would)
// and leaves the old PDF cut short, or a half-written file beside it.
TEST_F(PagerunPdf, AFailedRenderLeavesTheOldFileWhole)
{
    const QString report = write(QStringLiteral("report.TMP"), boxScore());
    const QString pdf = out(QStringLiteral("report.pdf"));
    ASSERT_EQ(run({report, QStringLiteral("--pdf"), pdf}), 0);
    const QByteArray whole = stateOf(pdf);
    constexpr rlim_t LIMIT = 4096;
    ASSERT_GT(whole.size(), qsizetype(LIMIT));

    const Run r = runIn({report, QStringLiteral("--pdf"), pdf}, {}, [] {
        // Past the limit a write fails (EFBIG) instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {LIMIT, LIMIT};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.message().contains(QStringLiteral("cannot be written"))) << qPrintable(r.error);
    EXPECT_TRUE(stateOf(pdf) == whole);
    EXPECT_EQ(workFilesIn(m_dir.path()), QStringList());
}

} // namespace
