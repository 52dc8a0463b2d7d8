#include "frame/SystemBackup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "support/TestDb.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Start-up on a folder holding the shipped database as tally.mdb.
class SystemBackupStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        APPGLOB::resetState();
        dbPath = QDir(work.path()).filePath(QStringLiteral("tally.mdb"));
        backupPath = QDir(work.path()).filePath(QStringLiteral("Tallybak.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
    }

    void TearDown() override
    {
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        APPGLOB::resetState();
    }

    frame::StartupResult start()
    {
        const frame::StartupResult r = frame::startDatabase(work.path());
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r;
    }

    QStringList folderFiles() const
    {
        return QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir work;
    QTemporaryDir config;
    QString dbPath;
    QString backupPath;
};

// Catches a system backup left as a second name of the working file (one inode, as a kill between
// the hard link and the rename over the working file left it): start-up makes it a copy of its own
// and says so, and the working file's later changes no longer reach it.
TEST_F(SystemBackupStart, SecondNameOfTheWorkingFileBecomesACopyOfItsOwn)
{
    ASSERT_EQ(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(backupPath).constData()), 0);

    const frame::StartupResult r = start();

    EXPECT_EQ(r.notices,
        QStringList {QStringLiteral("The system backup %1 was not a copy: it was the database file %2 under a second "
                                    "name, left so by a restore or repair that was interrupted, and every change to "
                                    "the database changed it too. It is now a copy of the database file as it is.")
                         .arg(backupPath, dbPath)});
    EXPECT_NE(inodeOf(backupPath), inodeOf(dbPath));
    const QString asStarted = testsupport::dumpDatabaseFile(backupPath);
    EXPECT_EQ(asStarted, testsupport::dumpDatabase(APPGLOB::gDatabase));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9)"));
    EXPECT_EQ(testsupport::dumpDatabaseFile(backupPath), asStarted);
    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("Tallybak.mdb"), QStringLiteral("tally.mdb")}));

    APPGLOB::gmCloseDatabase();
    EXPECT_EQ(start().notices, QStringList());
}

struct InterruptedCase
{
    const char* name;
    bool replacementWaits; // the new file still waits beside the working file
    bool nextBackupKept; // the replaced (or about to be replaced) file waits as the next system backup
    bool finished; // the working file had been replaced
};

class InterruptedReplacement : public SystemBackupStart, public ::testing::WithParamInterface<InterruptedCase>
{
};

// Catches a start that keeps the files a killed restore or repair left between its steps, or
// settles them the wrong way round: before the working file was replaced, the working file and the
// previous system backup stay as they were; after, the replaced file becomes the system backup and
// the user is told. No file of the replacement is left.
TEST_P(InterruptedReplacement, EndsAsBeforeOrAsAfter)
{
    const InterruptedCase& c = GetParam();
    writeBytes(backupPath, "the previous system backup");
    const QByteArray working = testsupport::fileBytes(dbPath);
    if (c.replacementWaits) {
        writeBytes(frame::replacementPath(dbPath), "the new file");
    }
    if (c.nextBackupKept && c.finished) {
        writeBytes(frame::nextBackupPath(dbPath), "the replaced file");
    } else if (c.nextBackupKept) {
        ASSERT_EQ(
            ::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(frame::nextBackupPath(dbPath)).constData()),
            0);
    }

    const frame::StartupResult r = start();

    APPGLOB::gmCloseDatabase();
    EXPECT_EQ(testsupport::fileBytes(dbPath), working);
    if (c.finished) {
        EXPECT_EQ(testsupport::fileBytes(backupPath), QByteArray("the replaced file"));
        EXPECT_EQ(r.notices,
            QStringList {QStringLiteral("A restore or repair that was interrupted had already put the new database "
                                        "file %1 in place; the file it replaced is now the system backup %2.")
                             .arg(dbPath, backupPath)});
    } else {
        EXPECT_EQ(testsupport::fileBytes(backupPath), QByteArray("the previous system backup"));
        EXPECT_EQ(r.notices, QStringList());
    }
    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("Tallybak.mdb"), QStringLiteral("tally.mdb")}));
}

INSTANTIATE_TEST_SUITE_P(Steps,
    InterruptedReplacement,
    ::testing::Values(InterruptedCase {"ReplacementWritten", true, false, false},
        InterruptedCase {"NextBackupKept", true, true, false},
        InterruptedCase {"WorkingFileReplaced", false, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
