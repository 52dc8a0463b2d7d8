#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "WorkingFolderTest.h"
#include "exchange/ExportGameRows.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/PrintFile.h"
#include "frame/Startup.h"
#include "frame/UpgradeFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "pagerun/PageRenderer.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/FileRuleLayer.h"
#include "support/MsgBoxScript.h"
#include "support/OrdinaryUser.h"
#include "support/PrintCapture.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using maintenancetest::inodeOf;
using platform::MsgAnswer;
using testsupport::FileRuleLayer;

// Catches a byte copy that drops bytes past its first buffer, gives the copy the permissions of a
// new file rather than the source's, or leaves a copy behind or blames the copy's folder when the
// source cannot be read.
TEST(ByteCopy, IsWholeWithTheSourcesPermissionsOrNotThere)
{
    const QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    QByteArray bytes(200000, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 7 % 251);
    }
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0664), 0);

    platform::copyFileBytes(source, copy);

    EXPECT_TRUE(testsupport::fileBytes(copy) == bytes);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);

    const QString missing = dir.filePath(QStringLiteral("missing.mdb"));
    try {
        platform::copyFileBytes(missing, dir.filePath(QStringLiteral("second.mdb")));
        ADD_FAILURE() << "a missing source was copied";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), SQLITE_IOERR_READ);
        EXPECT_EQ(e.description(), QStringLiteral("Could not read %1: No such file or directory").arg(missing));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second.mdb"))));
}

// What stands at a name in place of a regular file.
enum class NotAFile
{
    Pipe,
    LinkToZeroDevice, // a symbolic link to /dev/zero, which never ends
};

// Puts kind at path, in place of whatever stood there.
void putInPlace(const QString& path, NotAFile kind)
{
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(kind == NotAFile::Pipe ? ::mkfifo(name.constData(), 0600) : ::symlink("/dev/zero", name.constData()), 0)
        << std::strerror(errno);
}

// Keeps every file the test writes below a size for its lifetime: a copy that would never end fails
// with "File too large" instead of filling the disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_handler)(int) = nullptr;
};

constexpr rlim_t COPY_LIMIT = 64 << 20;

// Catches a byte copy that waits in open() for a writer to a named pipe, or copies a device that
// never ends until the disk is full: each is refused at once, with the file rule's words for a file
// that is not a file, and no copy is left.
TEST(ByteCopy, RefusesWhatIsNotAFileAtOnce)
{
    for (const NotAFile kind : {NotAFile::LinkToZeroDevice, NotAFile::Pipe}) {
        SCOPED_TRACE(int(kind));
        const QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.mdb"));
        const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
        putInPlace(source, kind);
        const FileSizeLimit limit(COPY_LIMIT);
        const testsupport::TimeBound bound(std::chrono::seconds(10), "a byte copy of what is not a file");
        try {
            platform::copyFileBytes(source, copy);
            ADD_FAILURE() << "it was copied";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), platform::NOT_A_FILE_ERROR);
            EXPECT_EQ(
                e.description().toStdString(), QStringLiteral("%1 is not a regular file.").arg(source).toStdString());
        }
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}

// The file operations of the program, each as the user starts it.
enum class Operation
{
    Backup,
    Restore,
    RestoreMissing, // start-up's restore when there is no working file
    CompactingRepair,
    DamagedRepair,
    SecondNameFix, // start-up making a system backup that is a second name of the working file a copy
    Export,
    Pdf, // pagerun saving a report as a PDF
};

// A working folder holding the working database (a Final game with its league, teams and players),
// open as the program's, and a backup of it, TALLY.BAK, taken before a player was deleted.
class FileSteps : public maintenancetest::WorkingFolderTest
{
protected:
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        game = exchangetest::addFinalGame(APPGLOB::gDatabase).game;
        msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
        ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Player WHERE ID = 101"));
    }

    // Leaves the folder as op finds it: a page of the working file broken for the damaged-file
    // repair, the system backup a second name of the working file for start-up, no working file for
    // the restore that start-up offers. The working file is closed, as start-up finds it, for those.
    void prepare(Operation op)
    {
        switch (op) {
        case Operation::DamagedRepair:
            APPGLOB::gmCloseDatabase();
            ASSERT_FALSE(testsupport::breakTablePage(dbPath).isEmpty());
            break;
        case Operation::SecondNameFix:
            APPGLOB::gmCloseDatabase();
            ASSERT_EQ(::link(QFile::encodeName(dbPath).constData(),
                          QFile::encodeName(file(QStringLiteral("Tallybak.mdb"))).constData()),
                0);
            break;
        case Operation::RestoreMissing:
            APPGLOB::gmCloseDatabase();
            ASSERT_TRUE(QFile::remove(dbPath));
            break;
        default:
            break;
        }
    }

    // The questions op asks before it changes anything, answered Yes: the menu's restore asks first,
    // and the damaged-file repair before the salvaged copy replaces the working file.
    void expectQuestions(Operation op)
    {
        if (op == Operation::Restore) {
            msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        }
        if (op == Operation::DamagedRepair) {
            msg->expectPrefix(QStringLiteral("The database could not be read whole."), MsgAnswer::Yes);
        }
    }

    // Runs op as the program does; answers whether it reported success, with start-up's notices.
    bool run(Operation op, QStringList* notices = nullptr)
    {
        switch (op) {
        case Operation::Backup:
            return maintenance::backupDatabase(QStringLiteral("second.bak"));
        case Operation::Restore:
            return maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
        case Operation::RestoreMissing:
            return maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::RestoreMissing);
        case Operation::CompactingRepair:
            return maintenance::repairDatabase(true);
        case Operation::DamagedRepair:
            return maintenance::repairDatabase(false);
        case Operation::SecondNameFix:
            return start(notices);
        case Operation::Export:
            return maintenance::exportGame(game, QStringLiteral("game.mdb"));
        case Operation::Pdf:
            return savePdf();
        }
        return false;
    }

    // Start-up on the working folder, as the next run of the program does it; the file is closed
    // again and the program's lock given up afterwards.
    bool start(QStringList* notices)
    {
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        const frame::StartupResult r = frame::startDatabase(work.path());
        if (notices) {
            *notices = r.notices;
        }
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        return r.ok;
    }

    bool savePdf()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "file_steps_tests";
            static char* argv[] = {name, nullptr};
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            static QGuiApplication app(argc, argv);
        }
        QString error;
        const bool saved = pagerun::renderPdf(pagerun::layoutMarkup(QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in "
                                                                                   "LEFT=0.5in RIGHT=0.5in}{Portrait}"
                                                                                   "A report\r\n")),
            file(QStringLiteral("report.pdf")),
            &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return saved;
    }

    qint32 game = 0;
};

// Catches a restore that hangs in open() on a backup swapped for a named pipe while its question is
// open, or copies a link to /dev/zero put in its place until the disk is full: the restore refuses
// it at once as it refuses one found so before the question, and the working file stays as it was.
TEST_F(FileSteps, BackupSwappedDuringTheQuestionIsRefusedAtOnce)
{
    const QString backup = file(QStringLiteral("TALLY.BAK"));
    const QByteArray backupBytes = testsupport::fileBytes(backup);
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    for (const NotAFile kind : {NotAFile::LinkToZeroDevice, NotAFile::Pipe}) {
        SCOPED_TRACE(int(kind));
        msg->onShow = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("You have chosen to restore a backup."))) {
                putInPlace(backup, kind);
            }
        };
        msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        msg->expect(QStringLiteral("%1 is not a regular file.\nPlease select an existing file.").arg(backup));
        {
            const FileSizeLimit limit(COPY_LIMIT);
            const testsupport::TimeBound bound(std::chrono::seconds(10), "a restore of what is not a file");
            EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
        }
        msg->onShow = {};
        ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
        QFile::remove(backup);
        QFile put(backup);
        ASSERT_TRUE(put.open(QIODevice::WriteOnly));
        put.write(backupBytes);
        put.close();
        EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("tally.mdb")}));
    }
}

// One operation under one fault, and what the user is told at its end (in told, %1 is the working
// folder and %2 the system backup).
struct CopyCase
{
    const char* name;
    Operation op;
    testsupport::FileFaults faults;
    bool done; // the operation did what it was asked
    const char* told; // the last box, or start-up's notice ("": none)
};

class CopyUnderFault : public FileSteps, public ::testing::WithParamInterface<CopyCase>
{
};

// Catches a byte copy cut short that is taken for a whole one (a half Tallydamaged.mdb kept, a broken
// system backup called a copy), a full or read-only working folder blamed on the backup chosen ("not
// a Tallyvane database"), and a step that happened reported failed when its folder cannot be opened
// for the flush: the damaged original deleted, a hidden replacement left, an "interrupted" notice at
// every later start. Each ends with the true message, whole files and nothing hidden left behind.
TEST_P(CopyUnderFault, TellsTheTruthAndKeepsEveryFileWhole)
{
    const CopyCase& c = GetParam();
    prepare(c.op);
    const QString backup = file(QStringLiteral("Tallybak.mdb"));
    const QByteArray workingBefore = testsupport::fileBytes(dbPath);
    const QByteArray backupBefore = testsupport::fileBytes(backup);
    const QString told
        = QString::fromUtf8(c.told).replace(QStringLiteral("%1"), work.path()).replace(QStringLiteral("%2"), backup);
    expectQuestions(c.op);
    if (c.op != Operation::SecondNameFix && !told.isEmpty()) {
        msg->expect(told);
    }
    if (c.op == Operation::DamagedRepair && !c.done) {
        // The damaged file, opened again, is refused as it was before the repair.
        msg->expectPrefix(QStringLiteral("The database file %1 is damaged").arg(dbPath));
    }

    std::optional<FileRuleLayer> layer(std::in_place, c.faults);
    QStringList notices;
    EXPECT_EQ(run(c.op, &notices), c.op == Operation::SecondNameFix || c.done);
    if (c.op == Operation::SecondNameFix) {
        EXPECT_EQ(notices.join(u'|').toStdString(), told.toStdString());
    }
    APPGLOB::gmCloseDatabase();

    const QStringList left = folderFiles();
    for (const QString& name : left) {
        EXPECT_FALSE(name.startsWith(u'.') || name.startsWith(QStringLiteral("Pack"), Qt::CaseInsensitive))
            << name.toStdString() << " left in " << left.join(u' ').toStdString();
    }
    const bool workingChanged = testsupport::fileBytes(dbPath) != workingBefore;
    if (!c.done) {
        EXPECT_FALSE(workingChanged) << "the working file was changed";
        EXPECT_TRUE(testsupport::fileBytes(backup) == backupBefore) << "the system backup was changed";
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tallydamaged.mdb"))));
    }
    if (c.op == Operation::DamagedRepair && workingChanged) {
        EXPECT_TRUE(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))) == workingBefore)
            << "the working file is the salvaged copy and Tallydamaged.mdb is not the damaged file whole";
    }
    if (c.op == Operation::SecondNameFix) {
        EXPECT_EQ(inodeOf(backup) != inodeOf(dbPath), c.done);
        if (c.done) {
            EXPECT_EQ(testsupport::dumpDatabaseFile(backup), testsupport::dumpDatabaseFile(dbPath))
                << "the system backup is not a whole copy of the working file";
        }
    }

    // The next start, with the disk given room again but the folder still as it is.
    if (c.faults.copyError != 0) {
        layer.reset();
    }
    if (c.op != Operation::RestoreMissing || c.done) {
        start(&notices);
        const QString copyMade
            = QStringLiteral("The system backup %1 was not a copy: it was the database file %2 under a second "
                             "name, left so by a restore or repair that was interrupted, and every change to the "
                             "database changed it too. It is now a copy of the database file as it is.")
                  .arg(backup, dbPath);
        EXPECT_EQ(notices.join(u'|').toStdString(),
            c.op == Operation::SecondNameFix && !c.done ? copyMade.toStdString() : std::string());
    }
}

constexpr testsupport::FileFaults NO_ROOM {.copyError = ENOSPC, .noHardLinks = true};
constexpr testsupport::FileFaults READ_ONLY {.copyError = EROFS, .noHardLinks = true};
constexpr testsupport::FileFaults FOLDER_UNOPENABLE {.folderUnopenable = true, .noHardLinks = true};
constexpr testsupport::FileFaults SHORT_WRITES {.noHardLinks = true, .shortWrites = true};

const char* const FULL_RESTORE = "The disk holding %1 is full.\nThe backup was not restored: the working database, "
                                 "the system backup and TALLY.BAK are as they were.\nMake room on that disk, then try "
                                 "again.";
const char* const READ_ONLY_RESTORE = "Error during restore process\nContact Technical Support if problem persists\n"
                                      "778:  Could not write .tally.mdb.tv-new1 in the folder %1: Read-only file "
                                      "system";
const char* const REPAIRED = "Database Repaired and Deleted Records have been Removed!";

INSTANTIATE_TEST_SUITE_P(Copies,
    CopyUnderFault,
    ::testing::Values(CopyCase {"RestoreWithNoRoom", Operation::Restore, NO_ROOM, false, FULL_RESTORE},
        CopyCase {"RestoreReadOnly", Operation::Restore, READ_ONLY, false, READ_ONLY_RESTORE},
        CopyCase {"RestoreMissingReadOnly", Operation::RestoreMissing, READ_ONLY, false, READ_ONLY_RESTORE},
        CopyCase {"DamagedRepairWithNoRoom",
            Operation::DamagedRepair,
            NO_ROOM,
            false,
            "Error while repairing the database:\nThe disk holding %1 is full.\nThe working database is as it "
            "was.\nMake room on that disk, then try again."},
        CopyCase {"DamagedRepairReadOnly",
            Operation::DamagedRepair,
            READ_ONLY,
            false,
            "Error while repairing the database:\nCould not write Tallydamaged.mdb in the folder %1: Read-only file "
            "system"},
        CopyCase {"SecondNameFixWithNoRoom",
            Operation::SecondNameFix,
            NO_ROOM,
            false,
            "The system backup %2 could not be put in order after a restore or repair that was interrupted:\n13:  "
            "Could not write .Tallybak.mdb.tv-new1 in the folder %1: No space left on device"},
        CopyCase {"SecondNameFixReadOnly",
            Operation::SecondNameFix,
            READ_ONLY,
            false,
            "The system backup %2 could not be put in order after a restore or repair that was interrupted:\n778:  "
            "Could not write .Tallybak.mdb.tv-new1 in the folder %1: Read-only file system"},
        CopyCase {"BackupFolderUnopenable",
            Operation::Backup,
            FOLDER_UNOPENABLE,
            true,
            "TALLY.MDB Database has been backed up to second.bak"},
        CopyCase {
            "RestoreFolderUnopenable", Operation::Restore, FOLDER_UNOPENABLE, true, "Backup restored successfully"},
        CopyCase {"RestoreMissingFolderUnopenable",
            Operation::RestoreMissing,
            FOLDER_UNOPENABLE,
            true,
            "Backup restored successfully"},
        CopyCase {"CompactingRepairFolderUnopenable", Operation::CompactingRepair, FOLDER_UNOPENABLE, true, REPAIRED},
        CopyCase {"DamagedRepairFolderUnopenable", Operation::DamagedRepair, FOLDER_UNOPENABLE, true, REPAIRED},
        CopyCase {"SecondNameFixFolderUnopenable",
            Operation::SecondNameFix,
            FOLDER_UNOPENABLE,
            true,
            "The system backup %2 was not a copy: it was the database file %1/tally.mdb under a second name, left so "
            "by a restore or repair that was interrupted, and every change to the database changed it too. It is "
            "now a copy of the database file as it is."},
        CopyCase {"ExportFolderUnopenable", Operation::Export, FOLDER_UNOPENABLE, true, ""},
        CopyCase {"RestoreWithShortWrites", Operation::Restore, SHORT_WRITES, true, "Backup restored successfully"},
        CopyCase {"DamagedRepairWithShortWrites", Operation::DamagedRepair, SHORT_WRITES, true, REPAIRED},
        CopyCase {"SecondNameFixWithShortWrites",
            Operation::SecondNameFix,
            SHORT_WRITES,
            true,
            "The system backup %2 was not a copy: it was the database file %1/tally.mdb under a second name, left so "
            "by a restore or repair that was interrupted, and every change to the database changed it too. It is "
            "now a copy of the database file as it is."}),
    [](const auto& row) { return std::string(row.param.name); });

struct DurableCase
{
    const char* name;
    Operation op;
    bool hardLinks; // the file system gives a file a second name
};

// Stands in the flushes of the file rule's calls in force (a FileRuleLayer's) with the old way of
// telling them: each flush told as a step through done(), none made.
class FlushesToldNotMade : public platform::FileCalls
{
public:
    explicit FlushesToldNotMade(std::shared_ptr<platform::FileCalls> layer)
        : m_layer(std::move(layer))
    {
    }

    int createFile(int folder, const char* path, mode_t mode) override
    {
        return m_layer->createFile(folder, path, mode);
    }

    ssize_t write(int fd, const void* data, size_t size) override
    {
        return m_layer->write(fd, data, size);
    }

    int sync(int, const QString& path, bool folder) override
    {
        m_layer->done(folder ? platform::FileStep::FolderFlushed : platform::FileStep::FileFlushed, path, {});
        return 0;
    }

    int openFolder(const char* path) override
    {
        return m_layer->openFolder(path);
    }

    int link(const char* path, const char* alias) override
    {
        return m_layer->link(path, alias);
    }

    void done(platform::FileStep step, const QString& path, const QString& to) override
    {
        m_layer->done(step, path, to);
    }

private:
    std::shared_ptr<platform::FileCalls> m_layer;
};

class StepsAreDurable : public FileSteps, public ::testing::WithParamInterface<DurableCase>
{
protected:
    // Runs the operation of the case under a FileRuleLayer, its flushes told as steps in place of
    // being made when flushesTold is set; answers the steps the layer finds not durable.
    QStringList runUnderTheLayer(const DurableCase& c, bool flushesTold)
    {
        prepare(c.op);
        expectQuestions(c.op);
        switch (c.op) {
        case Operation::Backup:
            msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to second.bak"));
            break;
        case Operation::Restore:
        case Operation::RestoreMissing:
            msg->expect(QStringLiteral("Backup restored successfully"));
            break;
        case Operation::CompactingRepair:
        case Operation::DamagedRepair:
            msg->expect(QString::fromUtf8(REPAIRED));
            break;
        default:
            break;
        }

        const FileRuleLayer layer({.noHardLinks = !c.hardLinks});
        std::shared_ptr<platform::FileCalls> layerCalls;
        if (flushesTold) {
            layerCalls = platform::setFileCalls(nullptr);
            platform::setFileCalls(std::make_shared<FlushesToldNotMade>(layerCalls));
        }
        const bool done = run(c.op);
        if (flushesTold) {
            platform::setFileCalls(layerCalls);
        }
        EXPECT_TRUE(done);

        bool replaced = false;
        for (const auto& step : layer.steps()) {
            replaced = replaced || step.step == platform::FileStep::Replaced;
        }
        EXPECT_TRUE(replaced) << "no file was put in place";
        return layer.notDurable();
    }
};

// Catches a flush taken out of the file rule: a rename, link or new file not followed by a flush of
// its folder, a byte copy not followed by a flush of the file, or a file renamed into place before it
// is on disk, any of which a power cut soon after the operation reported success could undo.
TEST_P(StepsAreDurable, EveryStepIsFlushed)
{
    EXPECT_EQ(runUnderTheLayer(GetParam(), false).join(u'\n').toStdString(), "");
}

// Catches a test layer that takes a flush told as a step for one made, under which the table above
// passes with every flush of the file rule taken out: only a flush made through sync() counts.
TEST_P(StepsAreDurable, AFlushToldAsAStepIsNoFlush)
{
    EXPECT_NE(runUnderTheLayer(GetParam(), true).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Operations,
    StepsAreDurable,
    ::testing::Values(DurableCase {"Backup", Operation::Backup, true},
        DurableCase {"Restore", Operation::Restore, true},
        DurableCase {"RestoreWithoutHardLinks", Operation::Restore, false},
        DurableCase {"RestoreMissing", Operation::RestoreMissing, true},
        DurableCase {"CompactingRepair", Operation::CompactingRepair, true},
        DurableCase {"CompactingRepairWithoutHardLinks", Operation::CompactingRepair, false},
        DurableCase {"DamagedRepair", Operation::DamagedRepair, true},
        DurableCase {"DamagedRepairWithoutHardLinks", Operation::DamagedRepair, false},
        DurableCase {"SecondNameFix", Operation::SecondNameFix, true},
        DurableCase {"Export", Operation::Export, true},
        DurableCase {"Pdf", Operation::Pdf, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The file rule's calls, watched: the permissions of each new file as it is made and of each work
// file (".<name>.tv-new<n>") as it is flushed. With swapIn set, a second user's hand in a folder both
// may rename in (open to all, without the sticky bit): at the work file's last flush, the one the
// step makes to put it in place (or as it is made, with Moment::Made), the work file is moved away
// and a link of that user's to swapIn put at its name; with othersAt set, a file of that user's, open
// to all, stands at othersAt by then. With Moment::Written a test swaps it itself (swap()).
class SecondUser : public platform::FileCalls
{
public:
    enum class Moment
    {
        LastFlush,
        Made,
        Written,
    };

    explicit SecondUser(QString swapIn = {}, QString othersAt = {}, Moment moment = Moment::LastFlush)
        : m_swapIn(std::move(swapIn))
        , m_othersAt(std::move(othersAt))
        , m_moment(moment)
    {
    }

    void done(platform::FileStep step, const QString& path, const QString& to) override
    {
        if (step == platform::FileStep::NewFile && QFileInfo(path).fileName().contains(QStringLiteral(".tv-new"))
            && workPath.isEmpty()) {
            workPath = path;
            if (m_moment == Moment::Made) {
                swap(path);
            }
        }
        FileCalls::done(step, path, to);
    }

    int createFile(int folder, const char* path, mode_t mode) override
    {
        const int fd = FileCalls::createFile(folder, path, mode);
        made << modeOf(fd);
        return fd;
    }

    int sync(int fd, const QString& path, bool folder) override
    {
        const int rc = FileCalls::sync(fd, path, folder);
        if (folder || !QFileInfo(path).fileName().contains(QStringLiteral(".tv-new"))) {
            return rc;
        }
        flushed << modeOf(fd);
        // A check's flush runs on a thread of its own, or reaches the file through its held folder;
        // the step's own last flush comes after it, on the step's thread.
        if (m_moment == Moment::LastFlush && std::this_thread::get_id() == m_thread
            && !path.startsWith(QStringLiteral("/proc/"))) {
            swap(path);
        }
        return rc;
    }

    // The second user's swap of the work file at path, once.
    void swap(const QString& path)
    {
        if (m_swapIn.isEmpty() || swapped) {
            return;
        }
        swapped = true;
        const QByteArray work = QFile::encodeName(path);
        EXPECT_EQ(::rename(work.constData(), QFile::encodeName(path + QStringLiteral(".moved")).constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName(m_swapIn).constData(), work.constData()), 0);
        ::lchown(work.constData(), testsupport::OTHER_ORDINARY_ID, testsupport::OTHER_ORDINARY_ID);
        if (!m_othersAt.isEmpty() && !QFileInfo::exists(m_othersAt)) {
            putOthersFile(m_othersAt);
        }
    }

    // A file of the second user's at path, open to all.
    static void putOthersFile(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("B's own\n");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(),
                          testsupport::OTHER_ORDINARY_ID,
                          testsupport::OTHER_ORDINARY_ID),
                0);
        }
    }

    static mode_t modeOf(int fd)
    {
        struct stat st = {};
        return fd >= 0 && ::fstat(fd, &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
    }

    QList<mode_t> made;
    QList<mode_t> flushed;
    bool swapped = false;
    QString workPath; // the step's work file, as it was made

private:
    QString m_swapIn;
    QString m_othersAt;
    Moment m_moment;
    std::thread::id m_thread = std::this_thread::get_id();
};

// The file rule's calls in force replaced for the life of the object.
class CallsInPlace
{
public:
    explicit CallsInPlace(std::shared_ptr<platform::FileCalls> calls)
        : m_previous(platform::setFileCalls(std::move(calls)))
    {
    }

    ~CallsInPlace()
    {
        platform::setFileCalls(std::move(m_previous));
    }

    CallsInPlace(const CallsInPlace&) = delete;
    CallsInPlace& operator=(const CallsInPlace&) = delete;

private:
    std::shared_ptr<platform::FileCalls> m_previous;
};

// A step that writes a file for the user.
enum class Written
{
    Export,
    Backup,
    Report,
    Upload,
};

class WrittenFiles : public FileSteps
{
protected:
    void TearDown() override
    {
        APPGLOB::gmAbandonPrintFile();
        FileSteps::TearDown();
    }

    // The file step writes in folder.
    static QString targetIn(Written step, const QString& folder)
    {
        return QDir(folder).filePath(step == Written::Report ? QStringLiteral("TVN10000.TMP")
                : step == Written::Backup                    ? QStringLiteral("league.mdb")
                : step == Written::Upload                    ? QStringLiteral("games.txt")
                                                             : QStringLiteral("game.exp"));
    }

    // Runs step into folder (a report: folder is TEMP), as the user asks for it: empty when it said it
    // succeeded, otherwise what it said. beforeEnd runs before a report is ended.
    QString write(Written step, const QString& folder, const std::function<void()>& beforeEnd = {})
    {
        const QString target = targetIn(step, folder);
        QString said;
        msg->onShow = [&said](const QString& text) {
            said = text;
        };
        switch (step) {
        case Written::Export:
            msg->expectPrefix(QStringLiteral("Error occurred during export process.\n"));
            if (maintenance::exportGame(game, target)) {
                msg->clearPending();
                return {};
            }
            return said;
        case Written::Backup:
            msg->expectPrefix(QStringLiteral("Error during backup\n"));
            if (maintenance::backupDatabase(target)) {
                msg->clearPending();
                return {};
            }
            return said;
        case Written::Report: {
            const testsupport::PrintCapture capture;
            const testsupport::EnvGuard temp("TEMP");
            qputenv("TEMP", QFile::encodeName(folder));
            try {
                APPGLOB::gmBeginPrintFile();
                EXPECT_EQ(APPGLOB::gsPrtFileName, target);
                APPGLOB::gmPrintLine(QStringLiteral("Lo Cal, 12"));
                if (beforeEnd) {
                    beforeEnd();
                }
                APPGLOB::gmEndPrintFile(9, false);
            } catch (const APPGLOB::PrintFileError& e) {
                return e.description();
            }
            return {};
        }
        case Written::Upload:
            return exchange::writeUpload(APPGLOB::gDatabase, {game}, target).failure;
        }
        return QStringLiteral("no step");
    }
};

struct SwapCase
{
    const char* name;
    Written step;
    bool othersFile; // a file of the second user's, open to all, at the target
    SecondUser::Moment moment = SecondUser::Moment::LastFlush;
};

class SwappedWorkFile : public WrittenFiles, public ::testing::WithParamInterface<SwapCase>
{
};

// Catches a file step that, in a folder another user may rename in, works on its new file by name
// after making it: the other user renamed the work file away at its last flush and put a link to a
// private file of the user's at its name; the step made the private file open to all (taking the
// mode of the other user's file at the target, or the user's usual one), put the link at the target
// and said it succeeded. Every step works on the file it made: the private file keeps its mode and
// bytes, and the step is refused in words naming the file, never "succeeded" with a link there.
// Swapped as it is made or once the writer has written it, the writer's own failure on the name was
// told with the name it reached the file by ("11: The copy /proc/self/fd/5/.league.mdb.tv-new1
// failed its check: 14: unable to open database file"): the words are the file rule's own, naming
// the target and the work file, never a /proc/self/fd name.
TEST_P(SwappedWorkFile, GivesAwayNothingOfTheUsers)
{
    const SwapCase& c = GetParam();
    const QString xfer = file(QStringLiteral("xfer"));
    ASSERT_TRUE(QDir().mkpath(xfer));
    ASSERT_EQ(::chmod(QFile::encodeName(xfer).constData(), 0777), 0);
    const QString secret = file(QStringLiteral("secret"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A's own\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    const QString target = targetIn(c.step, xfer);
    if (c.othersFile && c.step != Written::Report) {
        SecondUser::putOthersFile(target);
    }

    const auto other = std::make_shared<SecondUser>(secret, c.othersFile ? target : QString(), c.moment);
    if (c.moment == SecondUser::Moment::Written) {
        // Once the writer has written the file and closed it: the backup's copy made, the export's
        // last table written.
        maintenance::setFileStepHook([&other](const QString& step) {
            if (step == QStringLiteral("backup written") || step == QStringLiteral("Roster")) {
                other->swap(other->workPath);
            }
        });
    }
    QString said;
    {
        const CallsInPlace calls(other);
        said = write(c.step, xfer);
    }
    EXPECT_TRUE(other->swapped) << "the work file was never flushed";

    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(testsupport::fileBytes(secret), QByteArray("A's own\n"));
    EXPECT_FALSE(said.isEmpty()) << "said it succeeded";
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(target))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("moved or replaced while it was written"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(other->workPath))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("/proc/self/fd/"))) << said.toStdString();
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    if (c.othersFile) {
        EXPECT_EQ(testsupport::fileBytes(target), QByteArray("B's own\n"));
    } else {
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps,
    SwappedWorkFile,
    ::testing::Values(SwapCase {"Export", Written::Export, false},
        SwapCase {"ExportOverOthersFile", Written::Export, true},
        SwapCase {"Backup", Written::Backup, false},
        SwapCase {"BackupOverOthersFile", Written::Backup, true},
        SwapCase {"Report", Written::Report, false},
        SwapCase {"ReportOverOthersFile", Written::Report, true},
        SwapCase {"Upload", Written::Upload, false},
        SwapCase {"UploadOverOthersFile", Written::Upload, true},
        SwapCase {"ExportSwappedAsMade", Written::Export, false, SecondUser::Moment::Made},
        SwapCase {"ExportSwappedOnceWritten", Written::Export, false, SecondUser::Moment::Written},
        SwapCase {"BackupSwappedAsMade", Written::Backup, false, SecondUser::Moment::Made},
        SwapCase {"BackupSwappedOnceWritten", Written::Backup, true, SecondUser::Moment::Written}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a work file made open to others and closed to them only when it is put in place: another
// user who opened it as it appeared read the whole report (players' names and ages) through his
// descriptor. Every work file, and a byte copy, is the user's alone from its making to its end; only
// then does it get the mode it must have: a report the user's alone, an export the user's usual mode
// (a file of another user's at its name lends none), a byte copy its source's.
TEST_F(WrittenFiles, AWorkFileIsTheUsersAloneUntilItIsInPlace)
{
    const mode_t mask = ::umask(022);
    const auto watched = std::make_shared<SecondUser>();
    const CallsInPlace calls(watched);

    const QString temp = file(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    mode_t beforeEnd = 0;
    EXPECT_EQ(write(Written::Report,
                  temp,
                  [&] {
                      const QStringList works
                          = QDir(temp).entryList({QStringLiteral(".TVN10000.TMP.tv-new*")}, QDir::Files | QDir::Hidden);
                      ASSERT_EQ(works.size(), 1);
                      struct stat st = {};
                      ASSERT_EQ(::stat(QFile::encodeName(QDir(temp).filePath(works.constFirst())).constData(), &st), 0);
                      beforeEnd = st.st_mode & 07777;
                  }),
        QString());
    EXPECT_EQ(beforeEnd, 0600u);
    const auto modeAt = [](const QString& path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
    };
    EXPECT_EQ(modeAt(targetIn(Written::Report, temp)), 0600u);

    const QString xfer = file(QStringLiteral("xfer"));
    ASSERT_TRUE(QDir().mkpath(xfer));
    SecondUser::putOthersFile(targetIn(Written::Export, xfer));
    EXPECT_EQ(write(Written::Export, xfer), QString());
    // Root's test has the file made the other user's, which lends no mode; an ordinary user's is his own.
    EXPECT_EQ(modeAt(targetIn(Written::Export, xfer)), ::geteuid() == 0 ? 0644u : 0666u);

    const QString source = file(QStringLiteral("source.bin"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0664), 0);
    const QString copy = file(QStringLiteral("copy.bin"));
    platform::copyFileBytes(source, copy);
    EXPECT_EQ(modeAt(copy), 0664u);
    ::umask(mask);

    EXPECT_EQ(watched->made, (QList<mode_t> {0600, 0600, 0600}));
    EXPECT_EQ(watched->flushed, (QList<mode_t> {0600, 0600}));
}

} // namespace
