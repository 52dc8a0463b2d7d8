/*
 * Gives each test its own working folder and settings. SetUp points XDG_CONFIG_HOME at a scratch
 * folder and makes the work folder current, remembering the old one. It resets the shared state,
 * reports any unexpected message box as a failure, and opens a copy of the shipped database there.
 * TearDown checks for expected boxes that were never shown, clears the file step hook, closes the
 * database and releases its lock. It then resets the state and returns to the old folder. inodeOf
 * lets tests tell whether a path still names the same file.
 */
#include "WorkingFolderTest.h"

#include <QDir>
#include <QFile>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/DatabaseFiles.h"
#include "support/TestDb.h"

#include <sys/stat.h>

namespace maintenancetest {

void WorkingFolderTest::SetUp()
{
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    previousDir = QDir::currentPath();
    QDir::setCurrent(work.path());
    APPGLOB::resetState();
    // ADD_FAILURE records the failure but lets the test run on, so later checks are still
    // reported.
    msg->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    dbPath = file(QStringLiteral("tally.mdb"));
    ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), dbPath));
    QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
}

void WorkingFolderTest::TearDown()
{
    EXPECT_EQ(msg->pending(), 0) << "expected message boxes were not shown";
    // An empty hook removes any hook a test installed, so it cannot reach the next test.
    maintenance::setFileStepHook({});
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    APPGLOB::resetState();
    // The old current folder comes back last, after the database in the work folder is closed.
    QDir::setCurrent(previousDir);
}

QString WorkingFolderTest::file(const QString& name) const
{
    return QDir(work.path()).filePath(name);
}

QStringList WorkingFolderTest::folderFiles(const QString& folder) const
{
    // An empty folder means the work folder. Hidden files are listed too, and the list is sorted
    // by name, so the same contents always give the same list.
    return QDir(folder.isEmpty() ? work.path() : folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

ino_t inodeOf(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace maintenancetest
