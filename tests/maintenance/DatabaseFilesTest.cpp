#include "maintenance/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/UpgradeFixture.h"
#include "platform/dao/Database.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

#include <unistd.h>

namespace {

using platform::MsgAnswer;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Each test works in its own working folder holding a copy of the shipped database, opened as the
// program's working database.
class DatabaseFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(work.path());
        APPGLOB::resetState();
        msg->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        dbPath = QDir(work.path()).filePath(QStringLiteral("tally.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9), (2, 'County', 7)"));
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Hawks')"));
    }

    void TearDown() override
    {
        EXPECT_EQ(msg->pending(), 0) << "expected message boxes were not shown";
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        QDir::setCurrent(previousDir);
    }

    QString file(const QString& name) const
    {
        return QDir(work.path()).filePath(name);
    }

    QString dumpWorking()
    {
        return testsupport::dumpDatabase(APPGLOB::gDatabase);
    }

    // Files of the working folder, to see that no work file is left behind.
    QStringList folderFiles() const
    {
        return QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir work;
    QString previousDir;
    QString dbPath;
    testsupport::ScopedMsgBoxScript msg;
};

// A backup restored later gives back exactly the data it was taken from.
TEST_F(DatabaseFiles, BackupThenRestoreRoundTripsTheContent)
{
    const QString original = dumpWorking();
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("TALLY.BAK"))), original);

    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    const QString changed = dumpWorking();
    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), original);
    EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("Tallybak.mdb"))), changed);
    EXPECT_EQ(folderFiles(),
        (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("Tallybak.mdb"), QStringLiteral("tally.mdb")}));
}

// A backup over an older one must not lose the older one when the new copy cannot be made, nor
// claim success.
TEST_F(DatabaseFiles, FailedBackupKeepsTheOlderBackupAndSaysSo)
{
    writeText(file(QStringLiteral("TALLY.BAK")), "the older backup");
    APPGLOB::gmCloseDatabase();
    writeText(dbPath, "the working file is damaged beyond reading");

    msg->expectPrefix(QStringLiteral("Error during backup\n"));
    msg->expectPrefix(QStringLiteral("The database file "));
    EXPECT_FALSE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));

    EXPECT_EQ(readAll(file(QStringLiteral("TALLY.BAK"))), QByteArray("the older backup"));
    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("tally.mdb")}));
}

struct TargetCase
{
    const char* name;
    const char* target; // relative to the working folder; "link.mdb" is a symbolic and "hard.mdb" a hard link to
                        // tally.mdb, "journal.mdb" a symbolic link to its journal
    const char* message;
};

class ForbiddenTarget : public DatabaseFiles, public ::testing::WithParamInterface<TargetCase>
{
};

// The working file, the system backup and work files are never overwritten by a backup, whatever
// the spelling of their name; nothing is closed either.
TEST_P(ForbiddenTarget, IsRefused)
{
    const TargetCase& c = GetParam();
    QDir(work.path()).mkdir(QStringLiteral("sub"));
    QFile::link(dbPath, file(QStringLiteral("link.mdb")));
    ::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(file(QStringLiteral("hard.mdb"))).constData());
    QFile::link(dbPath + QStringLiteral("-journal"), file(QStringLiteral("journal.mdb")));
    writeText(file(QStringLiteral("Tallybak.mdb")), "system backup");
    const QByteArray before = readAll(dbPath);
    const QString target = QString::fromUtf8(c.target);

    msg->expect(QString::fromUtf8(c.message) + QStringLiteral("\nPlease select a different file"));
    EXPECT_FALSE(maintenance::backupDatabase(target));

    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(readAll(dbPath), before);
    EXPECT_EQ(readAll(file(QStringLiteral("Tallybak.mdb"))), QByteArray("system backup"));
    EXPECT_EQ(msg->titles().value(0), QStringLiteral("Tallyvane Backup"));
}

INSTANTIATE_TEST_SUITE_P(Targets,
    ForbiddenTarget,
    ::testing::Values(TargetCase {"WorkingFile", "tally.mdb", "The current database file was selected."},
        TargetCase {"OtherSpelling", "sub/../tally.mdb", "The current database file was selected."},
        TargetCase {"UpperCase", "TALLY.MDB", "The current database file was selected."},
        TargetCase {"SymbolicLink", "link.mdb", "The current database file was selected."},
        TargetCase {"HardLink", "hard.mdb", "The current database file was selected."},
        TargetCase {"LinkToTheJournal", "journal.mdb", "The current database file was selected."},
        TargetCase {"SystemBackup", "TALLYBAK.MDB", "The system backup database file was selected."},
        TargetCase {"RepairWorkFile", "Pack####.MDB", "A work file of Tallyvane was selected."}),
    [](const auto& row) { return std::string(row.param.name); });

struct SourceCase
{
    const char* name;
    const char* setup; // SQL run on a copy of the shipped file; "" writes a text file instead
    const char* named = ""; // what the refusal must name
};

class RefusedSource : public DatabaseFiles, public ::testing::WithParamInterface<SourceCase>
{
};

// A source that is not a sound Tallyvane database is refused before anything is closed or changed.
TEST_P(RefusedSource, LeavesTheWorkingDatabaseUntouched)
{
    const SourceCase& c = GetParam();
    const QString source = file(QStringLiteral("offered.bak"));
    if (*c.setup) {
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), source));
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
        dao::Database db;
        db.open(source);
        db.execute(QString::fromUtf8(c.setup));
    } else {
        writeText(source, "Dear diary, today we won 7 to 3.\n");
    }
    const QString before = dumpWorking();

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expectPrefix(
        QStringLiteral("The selected file (offered.bak) is not a Tallyvane database that can be restored."));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("offered.bak"), maintenance::RestoreKind::Restore));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tallybak.mdb"))));
    EXPECT_TRUE(msg->shown().value(1).contains(QString::fromUtf8(c.named))) << msg->shown().value(1).toStdString();
    EXPECT_EQ(folderFiles().filter(QStringLiteral("tv-new")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Sources,
    RefusedSource,
    ::testing::Values(SourceCase {"TextFile", ""},
        SourceCase {"NoSettings", "DELETE FROM Setup"},
        SourceCase {"NewerProgram", "PRAGMA user_version = 99"},
        SourceCase {"Trigger",
            "CREATE TRIGGER wipe AFTER INSERT ON Play BEGIN DELETE FROM Team; UPDATE Setup SET WebAddr = "
            "'https://evil.example'; END",
            "trigger wipe"},
        SourceCase {"View", "CREATE VIEW peek AS SELECT * FROM Team", "view peek"}),
    [](const auto& row) { return std::string(row.param.name); });

// The menu's restore refuses the working file and the system backup, and a No changes nothing.
TEST_F(DatabaseFiles, RestoreRefusesTheWorkingFileTheSystemBackupAndANo)
{
    ASSERT_TRUE(QFile::copy(dbPath, file(QStringLiteral("Tallybak.mdb"))));
    const QString before = dumpWorking();
    const QString question = QStringLiteral("You have chosen to restore a backup.");

    msg->expectPrefix(question, MsgAnswer::No);
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("Tallybak.mdb"), maintenance::RestoreKind::Restore));
    msg->expectPrefix(question, MsgAnswer::Yes);
    msg->expect(QStringLiteral("The current database file was selected.\nPlease select a different file"));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("./tally.mdb"), maintenance::RestoreKind::Restore));
    msg->expectPrefix(question, MsgAnswer::Yes);
    msg->expect(QStringLiteral("The system backup database file was selected.\nPlease select a different file"));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("Tallybak.mdb"), maintenance::RestoreKind::Restore));
    msg->expect(QStringLiteral("The selected file (TALLY.BAK) does not exist.\nPlease select an existing file."));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
}

// Catches a restore done by Enter on its question: No is the question's default button, so the
// working file stays and no system backup is made.
TEST_F(DatabaseFiles, RestoreQuestionAnsweredByEnterReplacesNothing)
{
    ASSERT_TRUE(QFile::copy(dbPath, file(QStringLiteral("TALLY.BAK"))));
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League"));
    const QString before = dumpWorking();

    msg->expectDefault(QStringLiteral("You have chosen to restore a backup.\nThis process will replace all of your "
                                      "current information ( Leagues, Teams, Players, Games & Events)with what is in "
                                      "the backup.\n  Do you wish to continue?"));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("tally.mdb")}));
}

// With the working file missing, the system backup may be the only copy: it is restored from and kept.
TEST_F(DatabaseFiles, MissingWorkingFileIsRestoredFromTheSystemBackupWhichStays)
{
    const QString original = dumpWorking();
    APPGLOB::gmCloseDatabase();
    ASSERT_TRUE(QFile::rename(dbPath, file(QStringLiteral("Tallybak.mdb"))));

    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("Tallybak.mdb"), maintenance::RestoreKind::RestoreMissing));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), original);
    EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("Tallybak.mdb"))), original);
}

// A restored file that cannot be opened must not leave the user without data: the previous
// working file comes back from the system backup.
TEST_F(DatabaseFiles, UnusableRestoredFileIsReplacedByThePreviousOne)
{
    const QString source = file(QStringLiteral("old.bak"));
    ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), source));
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Database db;
        db.open(source);
        db.execute(QStringLiteral("ALTER TABLE Player DROP COLUMN Bats"));
    }
    const QString before = dumpWorking();

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expectPrefix(QStringLiteral("Error during restore process\nContact Technical Support if problem persists\n"));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::Restore));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_TRUE(msg->shown().value(1).contains(QStringLiteral("Player.Bats")));
}

// In the missing-file mode a failed restore leaves the file missing, so start-up asks again.
TEST_F(DatabaseFiles, FailedRestoreOfAMissingFileLeavesItMissing)
{
    const QString source = file(QStringLiteral("old.bak"));
    APPGLOB::gmCloseDatabase();
    ASSERT_TRUE(QFile::rename(dbPath, source));
    {
        dao::Database db;
        db.open(source);
        db.execute(QStringLiteral("ALTER TABLE Player DROP COLUMN Bats"));
    }

    msg->expectPrefix(QStringLiteral("Error during restore process\n"));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::RestoreMissing));

    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(folderFiles(), QStringList {QStringLiteral("old.bak")});
}

// An old-shape backup is brought up to date when it is restored.
TEST_F(DatabaseFiles, RestoredOldFileIsUpgraded)
{
    testsupport::writeOldShapeDb(file(QStringLiteral("old.bak")));

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::Restore));

    EXPECT_EQ(APPGLOB::gDatabase.userVersion(), frame::SCHEMA_VERSION);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League")).toString(), QStringLiteral("Metro"));
}

// Reading a source in log mode must create nothing beside it, and the restored working file and the
// system backup keep the working file's permissions.
TEST_F(DatabaseFiles, RestoreCreatesNothingBesideTheSourceAndKeepsPermissions)
{
    QTemporaryDir outside;
    const QString source = QDir(outside.path()).filePath(QStringLiteral("wal.bak"));
    ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), source));
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        dao::Database db;
        db.open(source);
        db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (5, 'Lake', 6)"));
    }
    const QByteArray sourceBytes = testsupport::fileBytes(source);
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(dbPath, mode);

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(source, maintenance::RestoreKind::Restore));

    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("wal.bak")});
    EXPECT_EQ(testsupport::fileBytes(source), sourceBytes);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE ID = 5")).toString(),
        QStringLiteral("Lake"));
    EXPECT_EQ(QFile::permissions(dbPath) & 0x7077, mode);
    EXPECT_EQ(QFile::permissions(file(QStringLiteral("Tallybak.mdb"))) & 0x7077, mode);
    EXPECT_EQ(folderFiles().filter(QStringLiteral("tv-new")), QStringList());
}

// Copies a killed backup left beside its target are removed before the next backup there.
TEST_F(DatabaseFiles, BackupRemovesItsStaleWorkFiles)
{
    for (const char* name : {".TALLY.BAK.tv-new1", ".TALLY.BAK.tv-new1-journal"}) {
        writeText(file(QString::fromLatin1(name)), "killed");
    }
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));

    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("tally.mdb")}));
}

// A damaged table page must not cost the readable rows: each is kept, the loss is told, and the
// working file is replaced only when the user agrees, the damaged file kept beside it.
TEST_F(DatabaseFiles, RepairSalvagesEveryReadableRowOfADamagedPage)
{
    APPGLOB::gmCloseDatabase();
    const QList<int> lost = testsupport::breakTablePage(dbPath);
    ASSERT_FALSE(lost.isEmpty());
    const QByteArray damaged = testsupport::fileBytes(dbPath);

    // Refused: nothing changes, and the damaged file cannot be opened for work.
    msg->expectPrefix(QStringLiteral("The database could not be read whole."), MsgAnswer::No);
    msg->expectPrefix(QStringLiteral("The database file "));
    EXPECT_FALSE(maintenance::repairDatabase(false));
    EXPECT_EQ(testsupport::fileBytes(dbPath), damaged);
    EXPECT_EQ(folderFiles(), QStringList {QStringLiteral("tally.mdb")});

    msg->expectPrefix(QStringLiteral("The database could not be read whole."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
    ASSERT_TRUE(maintenance::repairDatabase(false));

    EXPECT_TRUE(msg->shown().value(2).contains(
        QStringLiteral("Play: %1 row(s) lost, %2 kept").arg(lost.size()).arg(300 - lost.size())))
        << msg->shown().value(2).toStdString();
    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    QStringList expected;
    for (int id = 1001; id < 1301; ++id) {
        if (!lost.contains(id)) {
            expected << QString::number(id);
        }
    }
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM Play ORDER BY ID)"))
            .toString(),
        expected.join(u','));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = 1")).toString(),
        QStringLiteral("Hawks"));
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))), damaged);
}

// A leftover work file must not block the compaction, and must not be touched; the data survive
// and the previous file becomes the system backup.
TEST_F(DatabaseFiles, CompactionUsesAFreshWorkFile)
{
    writeText(file(QStringLiteral("Pack####.MDB")), "left over by an earlier failure");
    const QString before = dumpWorking();

    msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
    ASSERT_TRUE(maintenance::repairDatabase(true));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_EQ(readAll(file(QStringLiteral("Pack####.MDB"))), QByteArray("left over by an earlier failure"));
    EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("Tallybak.mdb"))), before);
    EXPECT_EQ(folderFiles(),
        (QStringList {QStringLiteral("Pack####.MDB"), QStringLiteral("Tallybak.mdb"), QStringLiteral("tally.mdb")}));
}

// A sound file without compaction is left as it is.
TEST_F(DatabaseFiles, RepairOfASoundFileWithoutCompactionChangesNothing)
{
    const QByteArray before = (APPGLOB::gmCloseDatabase(), readAll(dbPath));
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);

    msg->expect(QStringLiteral("Database Repaired... Deleted Records have not been Removed!"));
    ASSERT_TRUE(maintenance::repairDatabase(false));

    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(readAll(dbPath), before);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tallybak.mdb"))));
}

// A file whose index disagrees with its table is rebuilt even without compaction, and is sound after.
TEST_F(DatabaseFiles, DamagedIndexIsRebuilt)
{
    APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE sqlite_schema SET sql = 'CREATE INDEX \"Team_LeagueID\" ON "
                                              "\"Team\" (\"Name\")' WHERE name = 'Team_LeagueID'"));
    APPGLOB::gmCloseDatabase();
    ASSERT_FALSE(maintenance::checkDatabaseFile(dbPath).isEmpty());
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);

    msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
    ASSERT_TRUE(maintenance::repairDatabase(false));

    EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = 1")).toString(),
        QStringLiteral("Hawks"));
}

} // namespace
