#include "maintenance/DatabaseFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "WorkingFolderTest.h"
#include "exchange/ExportGameRows.h"
#include "exchange/GameImport.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/Upgrade.h"
#include "frame/UpgradeFixture.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "maintenance/Salvage.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/TestHooks.h"
#include "roster/GameDeletion.h"
#include "roster/GamePitchers.h"
#include "roster/GameRoster.h"
#include "roster/LeagueRecords.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "statistics/StatCorrections.h"
#include "support/FullDisk.h"
#include "support/HostileJournal.h"
#include "support/MsgBoxScript.h"
#include "support/OrdinaryUser.h"
#include "support/OtherProgram.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using maintenancetest::inodeOf;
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
// program's working database, with two leagues and a team.
class DatabaseFiles : public maintenancetest::WorkingFolderTest
{
protected:
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9), (2, 'County', 7)"));
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Hawks')"));
    }

    QString dumpWorking()
    {
        return testsupport::dumpDatabase(APPGLOB::gDatabase);
    }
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
        TargetCase {"RepairWorkFile", "Pack####.MDB", "A work file of Tallyvane was selected."},
        TargetCase {"WriteAheadLog", "tally.mdb-wal", "The current database file was selected."},
        TargetCase {"LogIndex", "tally.mdb-shm", "The current database file was selected."}),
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
        SourceCase {"ViewThatDoesNotRead", "CREATE VIEW peek AS SELECT * FROM NoSuchTable", "view peek"},
        // A game export holds Setup but not the tables of a whole database.
        SourceCase {"GameExport",
            "DROP TABLE Statistics; DROP TABLE CustomReports; DROP TABLE Columns; DROP TABLE Event; DROP TABLE "
            "EventGame; DROP TABLE StatsYTD",
            "It has no table"},
        SourceCase {"TextForANumber",
            "ALTER TABLE Play RENAME COLUMN GameID TO Old; ALTER TABLE Play ADD COLUMN GameID TEXT",
            "Its table Play declares column GameID as TEXT"}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a check in parts that leaves out the schema's own tree: a backup large enough to be
// checked in parts, whose first schema leaf says its free space begins past its end, is refused,
// and the working file stays as it was to the byte.
TEST_F(DatabaseFiles, RestoreRefusesABackupDamagedOnTheSchemasPages)
{
    const QString source = file(QStringLiteral("offered.bak"));
    ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), source));
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
    qint64 leaf = 0;
    qint64 pageSize = 0;
    {
        dao::Database db;
        db.open(source);
        // Teams with long comments, enough for a file of more than 2,048 pages.
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                  "INSERT INTO Team (LeagueID, Name, Comments) "
                                  "SELECT 1, 'Team ' || i, replace(hex(zeroblob(1500)), '0', 'x') FROM n"));
        ASSERT_GE(db.queryValue(QStringLiteral("PRAGMA page_count")).toLongLong(), 2048);
        ASSERT_EQ(db.queryValue(QStringLiteral("PRAGMA freelist_count")).toLongLong(), 0);
        pageSize = db.queryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
        leaf = db.queryValue(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = 'sqlite_schema' AND "
                                            "pagetype = 'leaf'"))
                   .toLongLong();
        ASSERT_GT(leaf, 1);
    }
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((leaf - 1) * pageSize + 1));
        ASSERT_EQ(f.write(QByteArray::fromHex("0fa0")), 2); // the first free block at 4000
    }
    const QByteArray before = readAll(dbPath);
    ASSERT_FALSE(before.isEmpty());

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expectPrefix(
        QStringLiteral("The selected file (offered.bak) is not a Tallyvane database that can be restored."));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("offered.bak"), maintenance::RestoreKind::Restore));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_TRUE(readAll(dbPath) == before) << "the working file was changed";
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tallybak.mdb"))));
}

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

// A source the upgrade cannot bring up to date (a column it does not add is missing) is refused,
// named, before anything moves: the working file stays and stays open.
TEST_F(DatabaseFiles, SourceTheUpgradeCannotMendIsRefusedBeforeAnythingMoves)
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
    msg->expect(QStringLiteral("The selected file (old.bak) is not a Tallyvane database that can be restored.\nIts "
                               "table Player has no column Bats."));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::Restore));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Tallybak.mdb"))));
}

// In the missing-file mode a refused source leaves the file missing, so start-up asks again.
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

    msg->expectPrefix(QStringLiteral("The selected file (old.bak) is not a Tallyvane database"));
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

// Work files a killed backup or export left beside its target are removed before the next one
// there, the user's own. Catches a sweep that also deletes another user's work files in a folder a
// group shares: his backup or export in progress there would then be refused. Another user's files
// need root to be made (chown); those rows are left out elsewhere.
TEST_F(DatabaseFiles, BackupAndExportSweepOnlyTheUsersOwnWorkFiles)
{
    const bool root = ::geteuid() == 0;
    const qint32 game = exchangetest::addFinalGame(APPGLOB::gDatabase).game;

    const struct
    {
        const char* target;
        bool backup;
    } steps[] = {{"TALLY.BAK", true}, {"game.mdb", false}};

    for (const auto& step : steps) {
        SCOPED_TRACE(step.target);
        const QString target = QString::fromLatin1(step.target);
        const QStringList own = {platform::workFileName(target, 1), platform::workFileName(target, 1) + "-journal"};
        const QStringList others = {platform::workFileName(target, 2), platform::workFileName(target, 2) + "-journal"};
        for (const QString& name : own + (root ? others : QStringList())) {
            writeText(file(name), "killed");
        }
        for (const QString& name : root ? others : QStringList()) {
            ASSERT_EQ(::chown(QFile::encodeName(file(name)).constData(),
                          testsupport::OTHER_ORDINARY_ID,
                          testsupport::OTHER_ORDINARY_ID),
                0);
        }
        if (step.backup) {
            msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
            ASSERT_TRUE(maintenance::backupDatabase(target));
        } else {
            ASSERT_TRUE(maintenance::exportGame(game, target));
        }

        const QStringList left = folderFiles().filter(QStringLiteral("tv-new"));
        EXPECT_EQ(left, root ? others : QStringList()) << left.join(u' ').toStdString();
        for (const QString& name : left) {
            EXPECT_EQ(testsupport::fileBytes(file(name)), QByteArray("killed"));
            QFile::remove(file(name));
        }
        EXPECT_TRUE(QFile::exists(file(target)));
    }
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

// Catches a backup refused, or a file of the user's taken for the program's own, for a name like
// the repair's work file: only "Pack####.MDB" itself is the program's.
TEST_F(DatabaseFiles, BackupTakesPackNamesThatAreNotTheWorkFile)
{
    for (const QString& name : {QStringLiteral("Pack2025.mdb"), QStringLiteral("pack1999.MDB")}) {
        SCOPED_TRACE(name.toStdString());
        msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to ") + name);
        ASSERT_TRUE(maintenance::backupDatabase(name));
        EXPECT_EQ(testsupport::dumpDatabaseFile(file(name)), dumpWorking());
    }
}

// A leftover work file must not block the compaction, and must not be touched; the data survive
// and the previous file becomes the system backup. Catches a work file that takes a name of the
// user's ("Pack0001.MDB") in place of a hidden one of the program's own, which start-up sweeps.
TEST_F(DatabaseFiles, CompactionUsesAFreshWorkFile)
{
    writeText(file(QStringLiteral("Pack####.MDB")), "left over by an earlier failure");
    const QString before = dumpWorking();
    QStringList whileWritten;
    maintenance::setFileStepHook([&](const QString& step) {
        if (step == u"work copy written") {
            whileWritten = folderFiles();
        }
    });

    msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
    ASSERT_TRUE(maintenance::repairDatabase(true));

    EXPECT_EQ(whileWritten,
        (QStringList {
            QStringLiteral(".Pack####.MDB.tv-new1"), QStringLiteral("Pack####.MDB"), QStringLiteral("tally.mdb")}));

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

// Answers Yes to every question and keeps every text: for damage whose outcome is not known in
// advance.
class AgreeingUser : public platform::MsgBoxHandler
{
public:
    MsgAnswer show(const QString& text, platform::MsgButtons buttons, platform::MsgIcon, const QString&) override
    {
        shown << text;
        return buttons == platform::MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }

    QStringList shown;
};

// The rows of one table as read through columns, each row its cells in the order of columns.
struct TableRows
{
    QStringList columns;
    QList<QStringList> rows; // each row's cells, the rows sorted

    bool operator==(const TableRows&) const = default;
};

// A value as the comparisons of rows read it.
QString cellText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// The rows of table read through the given columns (every column the connection knows when none are
// given), sorted; throws when they cannot be read to the end. A damaged page may give its rows out of
// key order, which a repaired table does not keep; one that gives a key twice (cells that all point
// at one record) is no table that could be kept, and is answered with no columns.
TableRows rowsOf(dao::Database& db, const QString& table, QStringList columns = {})
{
    if (columns.isEmpty()) {
        columns = db.columnNames(table);
    }
    QStringList quoted;
    for (const QString& c : columns) {
        quoted << dao::quoteIdent(c);
    }
    TableRows read {columns, {}};
    QSet<qint64> keys;
    for (auto& r : db.queryRows(QStringLiteral("SELECT rowid, %1 FROM %2")
                                    .arg(quoted.join(QStringLiteral(", ")), dao::quoteIdent(table)))) {
        keys.insert(r.takeFirst().toLongLong());
        QStringList cells;
        for (const auto& v : r) {
            cells << cellText(v);
        }
        read.rows << cells;
    }
    if (keys.size() != read.rows.size()) {
        return {};
    }
    std::sort(read.rows.begin(), read.rows.end());
    return read;
}

// The rows of every user table of the database file at path that a plain SELECT reads to the end,
// by table, read from a scratch copy with the errors of the file's definitions passed over (a table
// whose definition cannot be read is not there); none when the file's tables cannot be listed.
QMap<QString, TableRows> tablesReadWhole(const QString& path)
{
    QMap<QString, TableRows> whole;
    QTemporaryDir scratch;
    const QString copy = QDir(scratch.path()).filePath(QStringLiteral("scratch.mdb"));
    if (!QFile::copy(path, copy)) {
        return whole;
    }
    try {
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadDamaged);
        for (const auto& t : db.queryRows(QStringLiteral(
                 "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
            const QString table = t.value(0).toString();
            try {
                if (TableRows rows = rowsOf(db, table); !rows.columns.isEmpty()) {
                    whole.insert(table, rows);
                }
            } catch (const dao::Error&) {
                // Not read to the end.
            }
        }
    } catch (const dao::Error&) {
        whole.clear();
    }
    return whole;
}

// The rows read through the columns of rows that columns names, sorted.
TableRows projected(const TableRows& rows, const QStringList& columns)
{
    TableRows out {{}, {}};
    QList<int> at;
    for (int i = 0; i < rows.columns.size(); ++i) {
        if (columns.contains(rows.columns.at(i), Qt::CaseInsensitive)) {
            at << i;
            out.columns << rows.columns.at(i);
        }
    }
    for (const QStringList& cells : rows.rows) {
        QStringList kept;
        for (const int i : at) {
            kept << cells.value(i);
        }
        out.rows << kept;
    }
    std::sort(out.rows.begin(), out.rows.end());
    return out;
}

// Whether the file at path holds every table of readWhole with those rows in those of its columns
// that the file has (a column a damaged definition misnames is no column of the repaired file); the
// tables that it does not, named.
QStringList notKeptWhole(const QString& path, const QMap<QString, TableRows>& readWhole)
{
    QStringList notKept;
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    for (auto t = readWhole.begin(); t != readWhole.end(); ++t) {
        try {
            const TableRows expected = projected(t.value(), db.columnNames(t.key()));
            if (expected.columns.isEmpty() || rowsOf(db, t.key(), expected.columns) != expected) {
                notKept << t.key();
            }
        } catch (const dao::Error&) {
            notKept << t.key();
        }
    }
    return notKept;
}

// How many rows of read the table of the file at path lacks, when every row it holds is one of read
// (in the columns the file has); -1 otherwise.
qint64 rowsLacking(const QString& path, const QString& table, const TableRows& read)
{
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        const TableRows expected = projected(read, db.columnNames(table));
        const TableRows kept = rowsOf(db, table, expected.columns);
        QList<QStringList> left = expected.rows;
        for (const QStringList& row : kept.rows) {
            if (!left.removeOne(row)) {
                return -1;
            }
        }
        return left.size();
    } catch (const dao::Error&) {
        return -1;
    }
}

// How many rows of table the repair's question names as left out because no index of their table
// names them (rows that may have been deleted); 0 when none.
qint64 toldAsPossiblyDeleted(const QString& said, const QString& table)
{
    const qsizetype at = said.indexOf(QStringLiteral("so they were left out:\n"));
    if (at < 0) {
        return 0;
    }
    const QString listed = said.mid(at).section(QStringLiteral("\n\n"), 0, 0);
    const QRegularExpression line(
        QStringLiteral("(?:^|\n)%1: (\\d+) row\\(s\\), keys ").arg(QRegularExpression::escape(table)));
    const QRegularExpressionMatch m = line.match(listed);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The varint of an SQLite record or cell at at in bytes; at is moved past it.
quint64 readVarint(const QByteArray& bytes, qint64& at)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        const quint8 c = quint8(bytes.at(at++));
        v = i == 8 ? (v << 8) | c : (v << 7) | (c & 0x7f);
        if (i == 8 || !(c & 0x80)) {
            break;
        }
    }
    return v;
}

// Each row of table by key, each value by column name.
QMap<qint64, QMap<QString, QString>> valuesOf(dao::Database& db, const QString& table)
{
    QMap<qint64, QMap<QString, QString>> values;
    const QStringList columns = db.columnNames(table);
    for (auto& r : db.queryRows(QStringLiteral("SELECT rowid, * FROM %1").arg(dao::quoteIdent(table)))) {
        QMap<QString, QString>& row = values[r.takeFirst().toLongLong()];
        for (int i = 0; i < columns.size(); ++i) {
            row.insert(columns.at(i), cellText(r.value(i)));
        }
    }
    return values;
}

// Where the rows of the tables of a sound database file stand: every value of each row, the keys
// of the cells on each of a table's leaf pages, and its other pages (interior pages, and those that
// hold the rest of rows too long for their leaf), whose damage may cost rows of leaves left whole.
struct RowsByPage
{
    struct Table
    {
        QMap<qint64, QMap<QString, QString>> rows;
        QMap<int, QList<qint64>> leaves;
        QSet<int> inner;
    };

    QMap<QString, Table> tables;
};

RowsByPage rowsByPage(const QByteArray& bytes, int pageSize)
{
    RowsByPage read;
    QTemporaryDir scratch;
    const QString copy = QDir(scratch.path()).filePath(QStringLiteral("rows.mdb"));
    writeText(copy, bytes);
    dao::Database db;
    db.open(copy, dao::Database::Mode::ReadOnly);
    for (const auto& t : db.queryRows(
             QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        const QString name = t.value(0).toString();
        RowsByPage::Table& table = read.tables[name];
        table.rows = valuesOf(db, name);
        for (const auto& p :
            db.queryRows(QStringLiteral("SELECT pageno, pagetype FROM dbstat WHERE name = ?"), {name})) {
            const int page = p.value(0).toInt();
            if (p.value(1).toString() != u"leaf") {
                table.inner.insert(page);
            } else {
                QList<qint64>& keys = table.leaves[page];
                const qint64 start = qint64(page - 1) * pageSize;
                const int header = page == 1 ? 100 : 0;
                const auto byteAt = [&](qint64 at) {
                    return int(quint8(bytes.at(start + at)));
                };
                const int cells = byteAt(header + 3) << 8 | byteAt(header + 4);
                for (int i = 0; i < cells; ++i) {
                    qint64 at = start + (byteAt(header + 8 + 2 * i) << 8 | byteAt(header + 9 + 2 * i));
                    readVarint(bytes, at); // the payload's size
                    keys << qint64(readVarint(bytes, at));
                }
            }
        }
    }
    return read;
}

// What a file at path that was repaired from before with the pages first to last damaged keeps of
// it: which rows that stood on a page the damage did not touch it lacks or holds with another value
// (by table, key and column), and which tables hold fewer rows than before (a row of a damaged page
// may be kept under a damaged key). Tables whose rows the question
// does not count are passed over for the first.
struct RowsKept
{
    QStringList changed;
    QStringList lacking;
};

RowsKept rowsKept(const RowsByPage& before, int first, int last, const QString& path, const QStringList& uncounted)
{
    RowsKept kept;
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    const auto touched = [first, last](int page) {
        return page >= first && page <= last;
    };
    for (auto t = before.tables.begin(); t != before.tables.end(); ++t) {
        const QMap<qint64, QMap<QString, QString>> after = valuesOf(db, t.key());
        if (after.size() < t->rows.size()) {
            kept.lacking << t.key();
        }
        // Rows under a damaged interior page are kept too: each lies whole on its leaf.
        if (uncounted.contains(t.key())) {
            continue;
        }
        for (auto leaf = t->leaves.begin(); leaf != t->leaves.end(); ++leaf) {
            for (const qint64 key : touched(leaf.key()) ? QList<qint64>() : leaf.value()) {
                const QMap<QString, QString>& was = t->rows.value(key);
                if (!after.contains(key)) {
                    kept.changed << QStringLiteral("%1 %2 (page %3) lost").arg(t.key()).arg(key).arg(leaf.key());
                    continue;
                }
                for (auto value = was.begin(); value != was.end(); ++value) {
                    const QString now = after.value(key).value(value.key(), QStringLiteral("(none)"));
                    if (now != value.value()) {
                        kept.changed << QStringLiteral("%1 %2 %3: %4 now %5")
                                            .arg(t.key())
                                            .arg(key)
                                            .arg(value.key(), value.value(), now);
                    }
                }
            }
        }
    }
    return kept;
}

// The indexes the catalogue gives its tables that the database file at path lacks, named.
QStringList catalogueIndexesLacking(const QString& path)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    QStringList lacking;
    for (const dao::TableDef& t : frame::catalogue()->tables()) {
        for (const dao::IndexDef& index : t.indexes) {
            if (!index.primary
                && db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ? "
                                                "COLLATE NOCASE"),
                         {t.sqlIndexName(index)})
                        .toInt()
                    == 0) {
                lacking << t.sqlIndexName(index);
            }
        }
    }
    return lacking;
}

// The tables whose rows the Repair question shown does not count: their definitions lost, or the
// order of their columns not known. A table told as "some rows lost (how many is not known)" has
// lost what stood on its damaged pages only: its other pages' rows are kept.
QStringList uncountedTables(const QString& shown)
{
    QStringList named;
    static const QRegularExpression lost(QStringLiteral("(?:^|\n)(\\w+): definition lost"));
    for (auto m = lost.globalMatch(shown); m.hasNext();) {
        named << m.next().captured(1);
    }
    static const QRegularExpression order(
        QStringLiteral("The order of the columns of these tables could not be told[^\n]*\n([^\n]*)"));
    if (const auto m = order.match(shown); m.hasMatch()) {
        named << m.captured(1).split(QStringLiteral(", "));
    }
    return named;
}

// The end-of-game dialog answered with the line score the game had: the side with more runs wins,
// each side's latest pitcher takes the decision.
class LineScoreGameOver : public ingame::GameOverPort
{
public:
    std::optional<statistics::GameOverDecisions> askGameOver(qint32 gameId) override
    {
        const auto pitchers = [gameId](qint32 team) {
            QList<qint32> ids;
            for (const auto& p : APPGLOB::gmLoadGamePitchers(team, false, gameId)) {
                ids << p.id;
            }
            return ids << 0;
        };
        statistics::GameOverDecisions d = lineScore;
        d.WinningTeamID = d.AR > d.HR ? visitor : home;
        d.winnerList = pitchers(d.WinningTeamID);
        d.loserList = pitchers(d.WinningTeamID == visitor ? home : visitor);
        d.WinningPitcherID = d.winnerList.first();
        d.LosingPitcherID = d.loserList.first();
        return d;
    }

    qint32 visitor = 0;
    qint32 home = 0;
    statistics::GameOverDecisions lineScore;
};

// Scores a nine-inning game of the scripted game's two teams as a scorekeeper does, its plays drawn
// from random: a half-inning may open with a home run and a single, and ends with three outs of any
// kind; the home side wins in the last half-inning if it must. The game is finalized with the line
// score it had. With gameId, that game of the scripted game's teams is played in place of its own.
void playFinalizedGame(std::mt19937& random, testsupport::ScriptedGame& g, qint32 gameId = 0)
{
    using Choice = testsupport::PanelChoice;
    // The settings row start-up gives a file without one.
    frame::repairSetupRow(APPGLOB::gDatabase);
    LineScoreGameOver port;
    port.visitor = g.visitorTeamId();
    port.home = g.homeTeamId();
    ingame::GameCommands commands(g.engine(), port);
    const auto load = [&g, gameId] {
        if (gameId == 0) {
            g.makeCurrent();
        } else {
            g.engine().fmLoadGame(gameId);
        }
    };
    commands.setGameLoader([&load](qint32) { load(); });
    load();
    commands.mnuGameStart_Click();
    g.startFirstHalfInning();
    const auto pick = [&random](const QStringList& from) {
        return from.at(int(random() % quint32(from.size())));
    };
    const QStringList taken {QString(), QStringLiteral("B"), QStringLiteral("BS"), QStringLiteral("SF")};
    const QStringList outfield {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    statistics::GameOverDecisions& score = port.lineScore;
    for (int half = 0; half < 18; ++half) {
        qint16& runs = half % 2 ? score.HR : score.AR;
        qint16& hits = half % 2 ? score.HH : score.AH;
        const int homers = half == 17 ? std::max(0, score.AR - score.HR + 1) : int(random() % 3 == 0);
        for (int i = 0; i < homers; ++i, ++runs, ++hits) {
            g.batterUp();
            g.pitches(pick(taken));
            EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")}));
        }
        if (random() % 2) {
            g.batterUp();
            g.pitches(pick(taken));
            EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT,
                scoring::SPOT_FIRST,
                {.play = QStringLiteral("Single"), .defense = pick(outfield)}));
            ++hits;
        }
        for (int out = 0; out < 3; ++out) {
            g.batterUp();
            switch (random() % 3) {
            case 0:
                g.answer({.play = QStringLiteral("Strike Out-S")});
                g.pitches(pick({QStringLiteral("SSS"), QStringLiteral("BSFS"), QStringLiteral("SBBFS")}));
                break;
            case 1:
                g.pitches(pick(taken));
                EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT,
                    0,
                    Choice {.play = QStringLiteral("Ground out"),
                        .defense = pick({QStringLiteral("6-3"), QStringLiteral("4-3"), QStringLiteral("5-3")})}));
                break;
            default:
                g.pitches(pick(taken));
                EXPECT_TRUE(
                    g.move(scoring::SPOT_AT_BAT, 0, {.play = QStringLiteral("Fly out"), .defense = pick(outfield)}));
                break;
            }
        }
    }
    auto user = std::make_shared<AgreeingUser>();
    const auto previous = platform::setMsgBoxHandler(user);
    commands.mnuFinalize_Click();
    platform::setMsgBoxHandler(previous);
    EXPECT_EQ(user->shown.join(u'|').toStdString(), "Game finalized");
}

// The same game in a file of its own, exported to target.
void scoreFinalizedGame(std::mt19937& random, const QString& target)
{
    testsupport::ScriptedGame g;
    playFinalizedGame(random, g);
    EXPECT_TRUE(maintenance::exportGame(g.gameId(), target));
}

// The working file with enough rows that Play and Statistics have interior pages beside their leaves,
// and the 37 players of a full squad on one leaf page.
class DamagedRepair : public DatabaseFiles
{
protected:
    void SetUp() override
    {
        DatabaseFiles::SetUp();
        APPGLOB::gDatabase.execute(QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 37) INSERT INTO Player "
            "(TeamID, Num, Name, FirstName, WholeName) SELECT 1, i, 'Last' || i, 'First' || i, 'First' || i || ' "
            "Last' || i FROM c"));
        APPGLOB::gDatabase.execute(QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM c WHERE i < 1300) INSERT INTO Play "
            "(ID, GameID, Codes, \"Desc\") SELECT i, 1, 'B', substr('row-' || i || '-' || hex(zeroblob(100)), 1, "
            "200) FROM c"));
        APPGLOB::gmCloseDatabase();
        pristine = testsupport::fileBytes(dbPath);
        pageSize = int(quint8(pristine.at(16))) << 8 | quint8(pristine.at(17));
    }

    // The first page of a table or index of the pristine file of the kind ("leaf", "internal").
    int pageOf(const QString& name, const QString& kind)
    {
        // Read from a copy: the working file may be a repaired one, its pages laid out afresh.
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        return int(db.queryValue(
                         QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = ? AND pagetype = ?"), {name, kind})
                       .toLongLong());
    }

    // The middle one of the leaves of Play of the pristine file.
    int middlePlayLeaf()
    {
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        return int(db.queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Play' AND pagetype = 'leaf' "
                                                "ORDER BY pageno LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE "
                                                "name = 'Play' AND pagetype = 'leaf')"))
                       .toLongLong());
    }

    // The pristine file with bytes written at offset (from the start of the file).
    void damage(qint64 offset, const QByteArray& bytes)
    {
        for (const QString& name : QDir(work.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(file(name));
        }
        QByteArray broken = pristine;
        broken.replace(offset, bytes.size(), bytes);
        writeText(dbPath, broken);
    }

    // Repairs the working file under a time bound. The outcome is whole: the repaired file open and
    // sound, with every loss told as "Table: N row(s) lost, M kept", and every table that a plain
    // SELECT of the damaged file read to the end kept whole; or, when no table read whole, the
    // repair's error with the working file as it was.
    QStringList repairEnds(const std::string& what)
    {
        const QByteArray before = testsupport::fileBytes(dbPath);
        const QMap<QString, TableRows> readWhole = tablesReadWhole(dbPath);
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        bool repaired = false;
        {
            const testsupport::TimeBound bound(std::chrono::seconds(30), what);
            repaired = maintenance::repairDatabase(false);
        }
        platform::setMsgBoxHandler(previous);
        if (repaired) {
            EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
            EXPECT_TRUE(APPGLOB::gDatabase.isOpen() && APPGLOB::gDatabase.integrityCheck());
            EXPECT_TRUE(user->shown.value(user->shown.size() - 1).startsWith(QStringLiteral("Database Repaired")))
                << user->shown.join(u'|').toStdString();
            APPGLOB::gmCloseDatabase();
            // But for rows that no index that reads whole names (a cell that damage made into a row),
            // left out and told.
            const QString said = user->shown.join(u'\n');
            for (const QString& table : notKeptWhole(dbPath, readWhole)) {
                const qint64 lacking = rowsLacking(dbPath, table, readWhole.value(table));
                EXPECT_TRUE(lacking > 0 && lacking == toldAsPossiblyDeleted(said, table))
                    << table.toStdString() << " not kept whole: " << user->shown.join(u'|').toStdString();
            }
        } else {
            EXPECT_TRUE(user->shown.value(0).startsWith(QStringLiteral("Error while repairing the database:")))
                << user->shown.join(u'|').toStdString();
            EXPECT_EQ(testsupport::fileBytes(dbPath), before);
            EXPECT_EQ(readWhole.keys().join(u' ').toStdString(), "")
                << "given up on tables that read whole" << user->shown.join(u'|').toStdString();
        }
        APPGLOB::gmCloseDatabase();
        return user->shown;
    }

    // One run of the program on the working folder, as its start-up goes: the file is opened; when it
    // is found damaged, Repair runs with the user agreeing to every question, and the program starts
    // again. Under a time bound; the file is closed and the program's lock given up afterwards.
    struct ProgramRun
    {
        QStringList shown; // every box, in order
        bool offered = false; // the first start found the file damaged
        QString found; // what that start said of the damage
        bool repaired = false;
        QString refusal; // the last start's message; empty when it was accepted
    };

    ProgramRun runTheProgram(const std::string& what, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        ProgramRun run;
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        {
            const testsupport::TimeBound bound(limit, what);
            frame::StartupResult started = frame::startDatabase(work.path());
            if (started.problem == frame::StartupProblem::Damaged) {
                run.offered = true;
                run.found = started.message;
                run.repaired = maintenance::repairDatabase(false);
                APPGLOB::gmCloseDatabase();
                frame::releaseDatabaseLock();
                started = frame::startDatabase(work.path());
            }
            run.refusal = started.ok ? QString() : started.message;
        }
        platform::setMsgBoxHandler(previous);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        run.shown = user->shown;
        return run;
    }

    // Rounds of random bytes of random length written anywhere in the pristine file, from fixed
    // seeds (TV_DAMAGE_SEEDS, 33 by default) so that a failure repeats, each run the program's way:
    // start-up accepts the file at the end, the damaged file is kept as it was, every table that
    // reads whole is kept whole but for the rows the question counts as lost, every row that stood on
    // a page the damage did not touch is kept with every value, and a table that lacks a row is named.
    void damageRounds(int rounds)
    {
        QList<quint32> seeds {33};
        if (const QString named = qEnvironmentVariable("TV_DAMAGE_SEEDS"); !named.isEmpty()) {
            seeds.clear();
            for (const QString& seed : named.split(u',')) {
                seeds << seed.toUInt();
            }
        }
        const RowsByPage before = rowsByPage(pristine, pageSize);
        for (const quint32 seed : seeds) {
            std::mt19937 random(seed);
            for (int round = 0; round < rounds; ++round) {
                const qint64 offset = qint64(random() % quint32(pristine.size() - 300));
                QByteArray bytes(int(1 + random() % 300), '\0');
                for (char& c : bytes) {
                    c = char(random() & 0xff);
                }
                const std::string what = "seed " + std::to_string(seed) + " round " + std::to_string(round) + " at "
                    + std::to_string(offset) + ", " + std::to_string(bytes.size()) + " bytes";
                SCOPED_TRACE(what);
                damage(offset, bytes);
                const QMap<QString, TableRows> readWhole = tablesReadWhole(dbPath);

                const ProgramRun run = runTheProgram(what);

                const QString said = run.shown.join(u'\n');
                const std::string shown = run.shown.join(u'|').toStdString();
                EXPECT_EQ(run.refusal.toStdString(), "") << shown;
                if (QFile::exists(file(QStringLiteral("Tallydamaged.mdb")))) {
                    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))),
                        pristine.left(offset) + bytes + pristine.mid(offset + bytes.size()));
                }
                if (!run.refusal.isEmpty()) {
                    continue;
                }
                // A table that reads whole is kept whole, but for rows whose values break its rules
                // (which the question counts as lost) and rows no index that reads whole names (told
                // as left out).
                for (const QString& table : notKeptWhole(dbPath, readWhole)) {
                    const qint64 lacking = rowsLacking(dbPath, table, readWhole.value(table));
                    const qint64 leftOut = toldAsPossiblyDeleted(said, table);
                    EXPECT_GT(lacking, 0) << table.toStdString() << " not kept whole: " << shown;
                    EXPECT_TRUE(lacking == leftOut
                        || said.contains(QStringLiteral("%1: %2 row(s) lost").arg(table).arg(lacking - leftOut)))
                        << table.toStdString() << " lacks " << lacking << ": " << shown;
                }
                const RowsKept kept = rowsKept(before,
                    int(offset / pageSize) + 1,
                    int((offset + bytes.size() - 1) / pageSize) + 1,
                    dbPath,
                    uncountedTables(said));
                EXPECT_EQ(kept.changed.mid(0, 8).join(QStringLiteral("; ")).toStdString(), "")
                    << kept.changed.size() << " rows of untouched pages not kept: " << shown;
                static const QRegularExpression told(
                    QStringLiteral("(?:^|\n)(\\w+): (?:\\d+ row\\(s\\)|some rows) lost"));
                QStringList named = uncountedTables(said);
                for (auto m = told.globalMatch(said); m.hasNext();) {
                    named << m.next().captured(1);
                }
                for (const QString& table : kept.lacking) {
                    EXPECT_TRUE(named.contains(table)) << table.toStdString() << " lacks rows, untold: " << shown;
                }
            }
        }
    }

    // The place in the pristine file of the last column's type in the record of the row with key
    // rowid, on the table leaf page: the last entry of the record's header. -1 when not there.
    qint64 lastColumnTypeAt(int page, qint64 rowid) const
    {
        const QByteArray leaf = pristine.mid(qint64(page - 1) * pageSize, pageSize);
        const auto varint = [&leaf](int& at) {
            qint64 from = at;
            const quint64 v = readVarint(leaf, from);
            at = int(from);
            return v;
        };
        const int header = page == 1 ? 100 : 0;
        const int cells = quint8(leaf.at(header + 3)) << 8 | quint8(leaf.at(header + 4));
        for (int i = 0; i < cells; ++i) {
            int at = quint8(leaf.at(header + 8 + 2 * i)) << 8 | quint8(leaf.at(header + 9 + 2 * i));
            varint(at); // the payload's size
            if (qint64(varint(at)) != rowid) {
                continue;
            }
            const int start = at;
            const int end = start + int(varint(at));
            int last = at;
            while (at < end) {
                last = at;
                varint(at);
            }
            return qint64(page - 1) * pageSize + last;
        }
        return -1;
    }

    // The working file and the pristine one: ten nine-inning games scored pitch by pitch, finalized
    // and imported into the shipped file by the program's own functions.
    void tenFinalizedGames()
    {
        QTemporaryDir exports;
        std::mt19937 random(20261216);
        QStringList files;
        for (int game = 1; game <= 10; ++game) {
            files << QDir(exports.path()).filePath(QStringLiteral("game%1.mdb").arg(game));
            scoreFinalizedGame(random, files.last());
            ASSERT_FALSE(HasFailure()) << "game " << game;
        }
        ASSERT_TRUE(QFile::remove(dbPath));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(frame::startDatabase(work.path()).ok);
        exchange::ImportTargets targets;
        // Every game is of the scripted game's day, time and teams: the import asks whether each is
        // another game than those before it, and it is.
        const auto anotherGame = [](const QString&) {
            return true;
        };
        for (const QString& exported : files) {
            targets = exchange::importGameExport(exchange::readGameExport(exported), targets, {}, anotherGame).targets;
        }
        EXPECT_EQ(
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE Status = 'Final'")).toInt(),
            10);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        pristine = testsupport::fileBytes(dbPath);
    }

    QByteArray pristine;
    int pageSize = 0;
    QTemporaryDir layout;
};

// Catches a salvage that moves the records of a table whose pages read as they are, and so keeps a
// record whose make-up is damaged (its page reads, its last column does not, and no index reaches
// that column): the row is lost and told, and every row of the repaired file reads.
TEST_F(DamagedRepair, RecordDamagedWithinAReadablePageIsALostRow)
{
    const int page = [&] {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        return int(db.queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Play' AND pagetype = 'leaf' "
                                                "AND pageno = (SELECT pageno FROM dbstat WHERE name = 'Play' AND "
                                                "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 1)"))
                       .toLongLong());
    }();
    qint64 rowid = 1001;
    qint64 at = -1;
    for (; at < 0 && rowid <= 1300; ++rowid) {
        at = lastColumnTypeAt(page, rowid);
    }
    ASSERT_GE(at, 0);
    // The last column's type now claims more bytes than the record holds.
    damage(at, QByteArray(1, '\x7f'));

    const QStringList shown = repairEnds("the damaged record");

    EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("Play: 1 row(s) lost, 299 kept")))
        << shown.join(u'|').toStdString();
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE ID = ?"), {rowid - 1}).toInt(),
        0);
    EXPECT_FALSE(dumpWorking().isEmpty());
}

// Catches a salvage that finds the same unreadable row again as its next readable start and loops
// for ever: the damaged leaf of the 37 players loses the rows it cannot give and keeps the others.
TEST_F(DamagedRepair, DamagedPlayerLeafEndsWithTheRowsLostAndKept)
{
    damage(
        qint64(pageOf(QStringLiteral("Player"), QStringLiteral("leaf")) - 1) * pageSize + 2200, QByteArray(200, 'A'));

    const QStringList shown = repairEnds("the damaged player leaf");

    static const QRegularExpression told(QStringLiteral("Player: (\\d+) row\\(s\\) lost, (\\d+) kept"));
    const QRegularExpressionMatch m = told.match(shown.join(u'\n'));
    ASSERT_TRUE(m.hasMatch()) << shown.join(u'|').toStdString();
    EXPECT_EQ(m.captured(1).toInt() + m.captured(2).toInt(), 37);
    EXPECT_GT(m.captured(2).toInt(), 0);
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Player")).toInt(), m.captured(2).toInt());
}

// Catches a salvage that loops, fails or gives up a table that reads whole (a record that claims a
// value too long to read) on any kind of damage: every pattern of bytes on the header and the cells
// of the leaf and interior pages of the tables and an index ends whole.
TEST_F(DamagedRepair, EveryDamagePatternEnds)
{
    std::mt19937 random(20261215);
    QByteArray noise(200, '\0');
    for (char& c : noise) {
        c = char(random() & 0xff);
    }
    const QList<std::pair<const char*, QByteArray>> patterns {{"letters", QByteArray(200, 'A')},
        {"zeros", QByteArray(200, '\0')},
        {"ones", QByteArray(200, '\xff')},
        {"noise", noise}};
    const QList<std::pair<QString, QString>> pages {{QStringLiteral("Player"), QStringLiteral("leaf")},
        {QStringLiteral("Play"), QStringLiteral("leaf")},
        {QStringLiteral("Play"), QStringLiteral("internal")},
        {QStringLiteral("Statistics"), QStringLiteral("leaf")},
        {QStringLiteral("Statistics"), QStringLiteral("internal")},
        {QStringLiteral("Play_PlaysByGame"), QStringLiteral("leaf")}};
    for (const auto& [table, kind] : pages) {
        const int page = pageOf(table, kind);
        ASSERT_GT(page, 1) << table.toStdString() << ' ' << kind.toStdString();
        for (const int at : {0, 8, 2200, pageSize - 200}) {
            for (const auto& [name, bytes] : patterns) {
                const std::string what = QStringLiteral("%1 %2 page %3 at %4, %5")
                                             .arg(table, kind)
                                             .arg(page)
                                             .arg(at)
                                             .arg(QString::fromLatin1(name))
                                             .toStdString();
                SCOPED_TRACE(what);
                damage(qint64(page - 1) * pageSize + at, bytes);
                repairEnds(what);
            }
        }
    }
}

// Catches a repair that loops, fails, gives up a table that reads whole (the damaged file read with
// its definitions' errors passed over), ends in a file that start-up refuses, drops or changes a row
// that stood on a page the damage did not touch, or loses rows without a word, on damage nobody
// thought of: random bytes of random length anywhere in the file, from fixed seeds so that a failure
// repeats, each round run the program's way (start, Repair when offered, start again: accepted). The
// slow run (ctest -L slow) takes the seeds and rounds from TV_DAMAGE_SEEDS and TV_DAMAGE_ROUNDS.
TEST_F(DamagedRepair, RandomDamageEnds)
{
    damageRounds(std::max(qEnvironmentVariableIntValue("TV_DAMAGE_ROUNDS"), 40));
}

// The same on a file as the program fills it: ten nine-inning games scored pitch by pitch, finalized
// and imported into the working file by the program's own functions. The slow run takes its rounds
// from TV_GAMES_DAMAGE_ROUNDS.
TEST_F(DamagedRepair, RandomDamageOfFinalizedGamesEnds)
{
    ASSERT_NO_FATAL_FAILURE(tenFinalizedGames());

    damageRounds(std::max(qEnvironmentVariableIntValue("TV_GAMES_DAMAGE_ROUNDS"), 5));
}

// The Play table's rows of the working file or of the pristine one, every value, in key order.
QList<QVariantList> playRows(const QString& path)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    return db.queryRows(QStringLiteral("SELECT * FROM Play ORDER BY ID"));
}

// Catches a copy in shares that fails the repair, or takes a row twice, where a damaged tree answers
// the search for the first key of a share with a page before it, whose rows the share before took
// too: the Play rows of ten finalized games under a top page whose dividers point past the last key,
// so that a search lands on one of the first two leaves. The file is repaired and starts, every play
// kept is its own row with every value, and the plays not kept are told.
TEST_F(DamagedRepair, SearchesLandingOnAnEarlierLeafRepairWithEveryRowOnce)
{
    ASSERT_NO_FATAL_FAILURE(tenFinalizedGames());
    const QString copy = QDir(layout.path()).filePath(QStringLiteral("games.mdb"));
    writeText(copy, pristine);
    const QList<QVariantList> plays = playRows(copy);
    int root = 0;
    {
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        root = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Play'")).toInt();
    }
    const qint64 top = qint64(root - 1) * pageSize;
    ASSERT_EQ(quint8(pristine.at(top)), 0x05) << "Play's top page holds no dividers";
    QByteArray broken = pristine;
    const int cells = quint8(pristine.at(top + 3)) << 8 | quint8(pristine.at(top + 4));
    for (int i = 0; i < cells; ++i) {
        const qint64 cell = top + (quint8(pristine.at(top + 12 + 2 * i)) << 8 | quint8(pristine.at(top + 13 + 2 * i)));
        // Four bytes of the child's page number, then the divider: one byte for a key below 128, else
        // two for keys of a few thousand, which then reads 16383.
        if ((quint8(pristine.at(cell + 4)) & 0x80) == 0) {
            continue;
        }
        ASSERT_EQ(quint8(pristine.at(cell + 5)) & 0x80, 0);
        broken[cell + 4] = char(0xff);
        broken[cell + 5] = char(0x7f);
    }
    damage(0, broken);

    const ProgramRun run = runTheProgram("dividers past the last key");

    EXPECT_TRUE(run.offered);
    EXPECT_TRUE(run.repaired) << run.shown.join(u'|').toStdString();
    EXPECT_EQ(run.refusal.toStdString(), "") << run.shown.join(u'|').toStdString();
    QMap<qint64, QVariantList> byKey;
    for (const QVariantList& play : plays) {
        byKey.insert(play.value(0).toLongLong(), play);
    }
    const QList<QVariantList> kept = playRows(dbPath);
    for (const QVariantList& play : kept) {
        EXPECT_EQ(play, byKey.value(play.value(0).toLongLong())) << "play " << play.value(0).toLongLong();
    }
    if (kept.size() < plays.size()) {
        EXPECT_TRUE(run.shown.join(u'\n').contains(
            QStringLiteral("Play: %1 row(s) lost, %2 kept").arg(plays.size() - kept.size()).arg(kept.size())))
            << run.shown.join(u'|').toStdString();
    }
}

// Catches a copy side by side that, when one of its statements fails on whichever thread, leaves a
// side file behind, waits for ever or changes the working file: a leaf of the plays of ten finalized
// games unreadable, and one statement failing at each of points spread over the whole repair. Each
// repair ends whole: refused with the working file as it was, or done with the repaired file sound
// and the damaged one kept; and nothing else is left in the folder.
TEST_F(DamagedRepair, ACopyFailingAtAnyStatementEndsWhole)
{
    ASSERT_NO_FATAL_FAILURE(tenFinalizedGames());
    const int leaf = pageOf(QStringLiteral("Play"), QStringLiteral("leaf")) + 5;
    damage(qint64(leaf - 1) * pageSize, QByteArray(pageSize, '\xA5'));
    const QByteArray damaged = testsupport::fileBytes(dbPath);
    const auto repair = [&](int failing, const std::string& what) {
        writeText(dbPath, damaged);
        QFile::remove(file(QStringLiteral("Tallydamaged.mdb")));
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        dao::failNthStatementForTest(failing);
        bool repaired = false;
        {
            const testsupport::TimeBound bound(std::chrono::seconds(60), what);
            repaired = maintenance::repairDatabase(false);
        }
        const int started = dao::statementsStartedForTest();
        dao::failNthStatementForTest(0);
        platform::setMsgBoxHandler(previous);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        return std::tuple {repaired, started, user->shown.join(u'|')};
    };
    const auto [whole, statements, told] = repair(0, "without a failure");
    ASSERT_TRUE(whole) << told.toStdString();

    int refused = 0;
    for (int point = 1; point <= 12; ++point) {
        const int failing = statements * point / 13;
        const std::string what = "statement " + std::to_string(failing) + " of " + std::to_string(statements);
        SCOPED_TRACE(what);
        const auto [repaired, started, shown] = repair(failing, what);
        if (repaired) {
            ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
            EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
            APPGLOB::gmCloseDatabase();
            EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))), damaged);
            EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("Tallydamaged.mdb"), QStringLiteral("tally.mdb")}));
        } else {
            ++refused;
            EXPECT_TRUE(shown.contains(QStringLiteral("Error while repairing the database:"))) << shown.toStdString();
            EXPECT_EQ(testsupport::fileBytes(dbPath), damaged);
            EXPECT_EQ(folderFiles(), QStringList {QStringLiteral("tally.mdb")});
        }
    }
    EXPECT_GT(refused, 0);
}

// Catches copiers side by side that go on copying their whole shares after one of them failed, so that
// the repair's error waits for most of the table to be read: the plays of ten finalized games, a
// middle leaf of them unreadable, and the first range a copier copies failing. Once the failing copier
// has told the others (on a busy machine it may wait for a processor before it can), each other copier
// ends at most the range it holds, of the dozens of ranges of the table, and the repair is refused with
// the working file as it was.
TEST_F(DamagedRepair, AFailingShareStopsTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(tenFinalizedGames());
    const int leaf = middlePlayLeaf();
    damage(qint64(leaf - 1) * pageSize, QByteArray(pageSize, '\xA5'));
    const QByteArray damaged = testsupport::fileBytes(dbPath);
    std::atomic<int> ranges {0};
    std::atomic<bool> told {false};
    std::atomic<int> afterTelling {0};
    maintenance::setFileStepHook([&](const QString& step) {
        if (step == u"share failed") {
            told = true;
        } else if (step == u"share range copied") {
            if (ranges++ == 0) {
                throw dao::Error(SQLITE_IOERR, QStringLiteral("injected in a share"));
            }
            afterTelling += told ? 1 : 0;
        }
    });
    auto user = std::make_shared<AgreeingUser>();
    const auto previous = platform::setMsgBoxHandler(user);
    bool repaired = false;
    {
        const testsupport::TimeBound bound(std::chrono::seconds(60), "a failing share");
        repaired = maintenance::repairDatabase(false);
    }
    platform::setMsgBoxHandler(previous);
    maintenance::setFileStepHook({});
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();

    if (maintenance::filework::copierThreads() == 0) {
        GTEST_SKIP() << "one processor: the table is copied here, in no shares";
    }
    ASSERT_GT(ranges.load(), 0) << "no range copied in shares";
    EXPECT_FALSE(repaired);
    EXPECT_TRUE(user->shown.join(u'|').contains(QStringLiteral("injected in a share")))
        << user->shown.join(u'|').toStdString();
    EXPECT_TRUE(told.load()) << "the failing copier told no one";
    EXPECT_LE(afterTelling.load(), maintenance::filework::copierThreads() - 1);
    EXPECT_EQ(testsupport::fileBytes(dbPath), damaged);
    EXPECT_EQ(folderFiles(), QStringList {QStringLiteral("tally.mdb")});
}

// Catches copiers counted by the machine's processors, not by those the program may run on: under an
// affinity of one processor the table is copied here, in no shares; under two, by two copiers.
TEST(CopierThreads, FollowTheProcessorsTheProgramMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    QList<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            allowed << cpu;
        }
    }
    for (const int count : {1, 2}) {
        if (allowed.size() < count) {
            continue;
        }
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int i = 0; i < count; ++i) {
            CPU_SET(allowed.at(i), &some);
        }
        ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
        const int threads = maintenance::filework::copierThreads();
        ::sched_setaffinity(0, sizeof all, &all);
        EXPECT_EQ(threads, count == 1 ? 0 : 2) << count << " processor(s)";
    }
}

// The key counters of the database file at path, by table; none when they cannot be read.
QMap<QString, qint64> countersOf(const QString& path)
{
    QMap<QString, qint64> counters;
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        for (const auto& r : db.queryRows(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
            counters.insert(r.value(0).toString(), r.value(1).toLongLong());
        }
    } catch (const dao::Error&) {
        counters.clear();
    }
    return counters;
}

struct PageDamage
{
    const char* name;
    const char* object; // the table or index whose first page of the kind is made unreadable
    const char* kind;
    bool repaired;
};

class DamagedPage : public DamagedRepair, public ::testing::WithParamInterface<PageDamage>
{
};

// Catches a salvage that gives up on a page it can do without (the key counters, an index, a table's
// leaf or interior page), keeps less of a table than a plain SELECT reads, or lets a key be handed
// out twice or its counter jump: the file is repaired, every table that reads whole is kept whole,
// and each table's next key follows its counter or, where the counters could not be read (and the
// question names them), the largest key kept in it or named by a kept row. With the first page (of the
// definitions) unreadable, every table is named as lost and the copy made from the catalogue opens.
TEST_P(DamagedPage, KeepsEveryTableThatReadsWhole)
{
    const PageDamage& c = GetParam();
    {
        // League 2 goes: League's counter then stands above its largest key.
        dao::Database db;
        db.open(dbPath);
        db.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    }
    pristine = testsupport::fileBytes(dbPath);
    const int page = pageOf(QString::fromUtf8(c.object), QString::fromUtf8(c.kind));
    ASSERT_GT(page, 0);
    const int start = page == 1 ? 100 : 0; // past the file's header
    damage(qint64(page - 1) * pageSize + start, QByteArray(pageSize - start, 'A'));
    const QMap<QString, qint64> counters = countersOf(dbPath);

    const QStringList shown = repairEnds(c.name);

    ASSERT_EQ(shown.value(shown.size() - 1).startsWith(QStringLiteral("Database Repaired")), c.repaired)
        << shown.join(u'|').toStdString();
    if (!c.repaired) {
        return;
    }
    dao::Database db;
    db.open(dbPath);
    QStringList counted;
    for (const auto& t : db.queryRows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND sql "
                                                     "LIKE '%AUTOINCREMENT%' ORDER BY name"))) {
        const QString table = dao::quoteIdent(t.value(0).toString());
        counted << t.value(0).toString();
        const qint64 largest = db.queryValue(QStringLiteral("SELECT max(rowid) FROM %1").arg(table)).toLongLong();
        // The plays name game 1, which no Game row holds: a rebuilt Game counter goes on above it.
        const qint64 named = counters.isEmpty() && t.value(0).toString() == u"Game"
            ? db.queryValue(QStringLiteral("SELECT max(GameID) FROM Play")).toLongLong()
            : 0;
        db.execute(QStringLiteral("BEGIN"));
        db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        EXPECT_EQ(db.lastInsertId(), std::max({largest, named, counters.value(t.value(0).toString())}) + 1)
            << table.toStdString();
        db.execute(QStringLiteral("ROLLBACK"));
    }
    static const QRegularExpression rebuilt(
        QStringLiteral("The key counters of these tables could not be read[^\n]*\n([^\n]*)"));
    const QRegularExpressionMatch m = rebuilt.match(shown.join(u'\n'));
    EXPECT_EQ(m.hasMatch(), counters.isEmpty()) << shown.join(u'|').toStdString();
    if (counters.isEmpty()) {
        QStringList named = m.captured(1).split(QStringLiteral(", "));
        named.sort();
        EXPECT_EQ(named, counted);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages,
    DamagedPage,
    ::testing::Values(PageDamage {"KeyCounters", "sqlite_sequence", "leaf", true},
        PageDamage {"IndexLeaf", "Play_PlaysByGame", "leaf", true},
        PageDamage {"TableLeaf", "Player", "leaf", true},
        PageDamage {"TableInterior", "Play", "internal", true},
        PageDamage {"FirstPage", "sqlite_schema", "internal", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a rebuilt key counter that goes on from the largest key kept while the rows of a lost game
// stay: with the counters' page and the Game table's page unreadable, the next new game took the
// lost game's key and with it its plays. Run the program's way, then a game saved as the game window
// saves it.
TEST_F(DamagedRepair, NewGameAfterLostCountersTakesNoLostGamesRows)
{
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
    games::GameEdit game;
    game.date = QStringLiteral("4/1/2026");
    game.visitorId = 1;
    game.homeId = 1;
    game.homeSide = QStringLiteral("L");
    const qint32 played = games::saveGame(game);
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Play SET GameID = ?"), {played});
    APPGLOB::gmCloseDatabase();
    pristine = testsupport::fileBytes(dbPath);
    damage(qint64(pageOf(QStringLiteral("sqlite_sequence"), QStringLiteral("leaf")) - 1) * pageSize,
        QByteArray(pageSize, 'A'));
    pristine = testsupport::fileBytes(dbPath);
    damage(qint64(pageOf(QStringLiteral("Game"), QStringLiteral("leaf")) - 1) * pageSize, QByteArray(pageSize, 'A'));

    const ProgramRun run = runTheProgram("the counters and the games lost");
    ASSERT_TRUE(run.repaired) << run.shown.join(u'|').toStdString();
    ASSERT_EQ(run.refusal.toStdString(), "");

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    const qint32 next = games::saveGame(game);
    EXPECT_GT(next, played);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {next}).toInt(), 0);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {played}).toInt(),
        300);
}

// Runs each group of statements on a connection of its own to the database file at path, as
// another program that keeps none of the columns' rules would: definitions may be rewritten, and a
// group sees the definitions the one before it left.
void writtenByAnotherTool(const QString& path, const QList<QStringList>& groups)
{
    for (const QStringList& statements : groups) {
        dao::Database db;
        db.open(path);
        db.execute(QStringLiteral("PRAGMA writable_schema = ON"));
        db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        for (const QString& sql : statements) {
            db.execute(sql);
        }
    }
}

// The Team definition with RuvataID declared without a type, and back: a number written in between
// stays a number in a text column.
const QString TEAM_CODE_TEXT = QStringLiteral("\"RuvataID\" TEXT COLLATE NOCASE");
const QString TEAM_CODE_ANY = QStringLiteral("\"RuvataID\" NUMERIC");

struct RuleCase
{
    const char* name;
    QList<QStringList> written; // by another tool, before the program starts
    bool damagedPage; // and a leaf of Play made unreadable beside it
    const char* lost; // what the Repair question names as lost; "" for no loss told
    const char* asked; // on the repaired file
    const char* answer;
};

class RuleBreakingValue : public DamagedRepair, public ::testing::WithParamInterface<RuleCase>
{
};

// Catches a check that passes a value its column's rule refuses, or one stored in a form its column
// does not keep, while start-up refuses it: Repair called a file repaired that start-up then refused
// at every start, or gave up on the whole file for a number in a text column. Run the program's way:
// start, Repair, start again, accepted; the breaking row is a lost row, the number kept as text.
TEST_P(RuleBreakingValue, IsMendedSoThatTheNextStartAccepts)
{
    const RuleCase& c = GetParam();
    writtenByAnotherTool(dbPath, c.written);
    if (c.damagedPage) {
        pristine = testsupport::fileBytes(dbPath);
        damage(qint64(pageOf(QStringLiteral("Play"), QStringLiteral("leaf")) - 1) * pageSize + 8, QByteArray(200, 'A'));
    }

    const ProgramRun run = runTheProgram(c.name);

    EXPECT_TRUE(run.offered);
    EXPECT_TRUE(run.repaired) << run.shown.join(u'|').toStdString();
    EXPECT_EQ(run.refusal.toStdString(), "") << run.shown.join(u'|').toStdString();
    if (*c.lost) {
        EXPECT_TRUE(run.shown.join(u'\n').contains(QString::fromUtf8(c.lost))) << run.shown.join(u'|').toStdString();
    } else {
        EXPECT_FALSE(run.shown.join(u'\n').contains(QStringLiteral("lost"))) << run.shown.join(u'|').toStdString();
    }
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    EXPECT_EQ(db.queryValue(QString::fromUtf8(c.asked)).toString().toStdString(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Rules,
    RuleBreakingValue,
    ::testing::Values(RuleCase {"SoundFileWithABlobInBattingOrder",
                          {{QStringLiteral("UPDATE Play SET BattingOrder = x'00ff' WHERE ID = 1200")}},
                          false,
                          "Play: 1 row(s) lost, 299 kept",
                          "SELECT count(*) FROM Play WHERE ID = 1200",
                          "0"},
        RuleCase {"BlobBesideADamagedPage",
            {{QStringLiteral("UPDATE Play SET BattingOrder = x'00ff' WHERE ID = 1200")}},
            true,
            "Play: ",
            "SELECT count(*) FROM Play WHERE ID = 1200",
            "0"},
        RuleCase {"NumberInATextColumn",
            {{QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '%1', '%2') WHERE name = 'Team'")
                     .arg(TEAM_CODE_TEXT, TEAM_CODE_ANY)},
                {QStringLiteral("UPDATE Team SET RuvataID = 123 WHERE ID = 1")},
                {QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '%2', '%1') WHERE name = 'Team'")
                        .arg(TEAM_CODE_TEXT, TEAM_CODE_ANY)}},
            false,
            "",
            "SELECT typeof(RuvataID) || ':' || RuvataID FROM Team WHERE ID = 1",
            "text:123"}),
    [](const auto& row) { return std::string(row.param.name); });

// Definitions another tool added to the working file, which the program never makes.
struct ForeignDefinitionCase
{
    const char* name;
    bool older; // the file in the shape an older program left
    QStringList written; // by the other tool, before the program starts
    bool damagedPage; // and a leaf of Play made unreadable beside them
    QStringList named; // by Repair (and by start-up, when no page is damaged); none: the file is accepted
    const char* left; // the triggers and views of the file once the program has started on it
};

class ForeignDefinition : public DamagedRepair, public ::testing::WithParamInterface<ForeignDefinitionCase>
{
};

const QString FOREIGN_TRIGGER = QStringLiteral(
    "CREATE TRIGGER t_foreign AFTER INSERT ON Play BEGIN INSERT INTO NoSuchTable (PlayID) VALUES (NEW.ID); END");
const QString VIEW_ON_MISSING_TABLE = QStringLiteral("CREATE VIEW v_bad AS SELECT * FROM NoSuchTable");
const QString VIEW_OF_PLAYS = QStringLiteral("CREATE VIEW v_plays AS SELECT ID, GameID FROM Play");

// Catches a start-up that accepts a trigger of another tool's (every later Play insert, a game
// import among them, then fails with SQLite's "no such table"), or a view that does not read (the
// upgrade of an older file then fails on it, with no Repair offered), and a Repair that keeps them,
// or leaves them out without a word. Run the program's way: start, Repair, start again, accepted;
// what was left out named, a view that reads kept, and a game imports into the file.
TEST_P(ForeignDefinition, IsLeftOutByRepairAndTheFileWorks)
{
    const ForeignDefinitionCase& c = GetParam();
    // A game of another installation, exported before anything else is written.
    const QString exported = QDir(layout.path()).filePath(QStringLiteral("game.mdb"));
    {
        const QByteArray working = testsupport::fileBytes(dbPath);
        ASSERT_TRUE(frame::startDatabase(work.path()).ok);
        // The fixture's plays name game 1 too; the working file gets them back below.
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Play"));
        ASSERT_TRUE(maintenance::exportGame(exchangetest::addFinalGame(APPGLOB::gDatabase).game, exported));
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        writeText(dbPath, working);
    }
    if (c.older) {
        ASSERT_TRUE(QFile::remove(dbPath));
        testsupport::writeOldShapeDb(dbPath);
    }
    writtenByAnotherTool(dbPath, {c.written});
    if (c.damagedPage) {
        pristine = testsupport::fileBytes(dbPath);
        damage(qint64(pageOf(QStringLiteral("Play"), QStringLiteral("leaf")) - 1) * pageSize + 8, QByteArray(200, 'A'));
    }

    const ProgramRun run = runTheProgram(c.name);

    const std::string told = run.shown.join(u'|').toStdString();
    EXPECT_EQ(run.offered, !c.named.isEmpty()) << told;
    EXPECT_EQ(run.refusal.toStdString(), "") << told;
    for (const QString& name : c.named) {
        EXPECT_TRUE(c.damagedPage || run.found.contains(name)) << run.found.toStdString();
        EXPECT_TRUE(run.shown.join(u'\n').contains(name)) << told;
    }
    {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        QStringList left;
        for (const auto& r : db.queryRows(
                 QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('trigger', 'view') ORDER BY name"))) {
            left << r.value(0).toString();
            EXPECT_NO_THROW(db.queryRows(QStringLiteral("SELECT * FROM ") + dao::quoteIdent(left.last())));
        }
        EXPECT_EQ(left.join(u' ').toStdString(), c.left);
    }

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    try {
        const exchange::ImportOutcome imported
            = exchange::importGameExport(exchange::readGameExport(exported), exchange::ImportTargets {});
        EXPECT_GT(APPGLOB::gDatabase
                      .queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {imported.gameId})
                      .toLongLong(),
            0);
    } catch (const dao::Error& e) {
        ADD_FAILURE() << "the import failed: " << e.text().toStdString();
    }
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
}

INSTANTIATE_TEST_SUITE_P(Definitions,
    ForeignDefinition,
    ::testing::Values(ForeignDefinitionCase {"TriggerOnPlay", false, {FOREIGN_TRIGGER}, false, {"t_foreign"}, ""},
        ForeignDefinitionCase {"ViewThatReads", false, {VIEW_OF_PLAYS}, false, {}, "v_plays"},
        ForeignDefinitionCase {"ViewOnAMissingTable", false, {VIEW_ON_MISSING_TABLE}, false, {"v_bad"}, ""},
        ForeignDefinitionCase {
            "OlderFileWithAViewOnAMissingTable", true, {VIEW_ON_MISSING_TABLE}, false, {"v_bad"}, ""},
        ForeignDefinitionCase {"OlderFileWithAViewOfLeagues",
            true,
            {QStringLiteral("CREATE VIEW v_leagues AS SELECT ID, Name, Innings FROM League")},
            false,
            {},
            "v_leagues"},
        ForeignDefinitionCase {"DamagedFileWithATriggerAndViews",
            false,
            {FOREIGN_TRIGGER, VIEW_ON_MISSING_TABLE, VIEW_OF_PLAYS},
            true,
            {"t_foreign", "v_bad"},
            "v_plays"}),
    [](const auto& row) { return std::string(row.param.name); });

struct BackupDefinitionCase
{
    const char* name;
    QString added; // to the backup by another tool; empty for none
    const char* named; // by the refusal; "" for a backup that is restored
};

class BackupWithDefinitions : public DatabaseFiles, public ::testing::WithParamInterface<BackupDefinitionCase>
{
};

// Catches a restore that refuses the program's own backup of a working file that keeps a view that
// reads (which start-up keeps), so that such a user's backups cannot be restored; or one that takes a
// backup with a trigger or a view that does not read, which start-up holds to be damage. The backup
// is taken by the program's function; the view that reads comes back with it and reads.
TEST_P(BackupWithDefinitions, IsRestoredAsStartUpWouldKeepIt)
{
    const BackupDefinitionCase& c = GetParam();
    writtenByAnotherTool(dbPath, {{VIEW_OF_PLAYS}});
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    if (!c.added.isEmpty()) {
        writtenByAnotherTool(file(QStringLiteral("TALLY.BAK")), {{c.added}});
    }
    const QString before = dumpWorking();

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    if (*c.named) {
        msg->expectPrefix(
            QStringLiteral("The selected file (TALLY.BAK) is not a Tallyvane database that can be restored."));
    } else {
        msg->expect(QStringLiteral("Backup restored successfully"));
    }
    EXPECT_EQ(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore), !*c.named);

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    if (*c.named) {
        const QString refusal = msg->shown().value(msg->shown().size() - 1);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.named))) << refusal.toStdString();
        EXPECT_EQ(dumpWorking(), before);
    } else {
        EXPECT_EQ(APPGLOB::gDatabase
                      .queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'view' AND name = ?"),
                          {QStringLiteral("v_plays")})
                      .toInt(),
            1);
        EXPECT_NO_THROW(APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM v_plays")));
    }
}

INSTANTIATE_TEST_SUITE_P(Definitions,
    BackupWithDefinitions,
    ::testing::Values(BackupDefinitionCase {"ViewThatReads", {}, ""},
        BackupDefinitionCase {"AndATrigger", FOREIGN_TRIGGER, "t_foreign"},
        BackupDefinitionCase {"AndAViewThatDoesNotRead", VIEW_ON_MISSING_TABLE, "v_bad"}),
    [](const auto& row) { return std::string(row.param.name); });

enum class DefinitionDamage
{
    UnreadableText, // one definition's text no longer parses
    ColumnRenamed, // one definition's text parses with a column missing
    DefinitionPage, // a page of the list of definitions unreadable
    DefinitionPageZeroed, // that page all zeros
    DefinitionCell, // a cell in the middle of that page unreadable, the page still a table page
    DefinitionPageAndPlay, // that page, and a leaf of Play
    SettingsPage, // the settings table's one page unreadable
};

// Adds as many statistics lines of game 1 as rows to Stats and to StatsYTD alike, whose one definition
// makes a leaf of one read as the other's.
void addStatsLines(const QString& path, int rows)
{
    dao::Database db;
    db.open(path);
    for (const char* stats : {"Stats", "StatsYTD"}) {
        db.execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
                                  "INSERT INTO %1 (GameID, TeamID, PlayerID, Type, PitchBatAvg) SELECT 1, 1, i, "
                                  "'Game', i / 8.0 FROM c")
                       .arg(QString::fromLatin1(stats)),
            {rows});
    }
}

struct DefinitionCase
{
    const char* name;
    DefinitionDamage damage;
    const char* rebuilt; // the table whose definition is damaged: its rows are all kept
    const char* told; // in the Repair question
    bool reached = true; // false: the question must not say that every row that could be read was saved
};

class DamagedDefinitions : public DamagedRepair, public ::testing::WithParamInterface<DefinitionCase>
{
protected:
    // The pristine file with the damage of the case.
    QByteArray damaged(DefinitionDamage kind)
    {
        QByteArray broken = pristine;
        const auto wholePage = [&](const QString& object, char with = 'A') {
            const int page = pageOf(object, QStringLiteral("leaf"));
            broken.replace(qint64(page - 1) * pageSize, pageSize, QByteArray(pageSize, with));
        };
        switch (kind) {
        case DefinitionDamage::UnreadableText: {
            const QByteArray head("CREATE TABLE \"StatsYTD\" (");
            broken[broken.indexOf(head) + head.size() - 1] = '!';
            break;
        }
        case DefinitionDamage::ColumnRenamed: {
            // Stats and StatsYTD end alike: the one whose text is changed is found by reading it.
            const QByteArray last("\"PitchBatAvg\" REAL NOT NULL DEFAULT 0\n)");
            for (qsizetype at = pristine.indexOf(last); at >= 0; at = pristine.indexOf(last, at + 1)) {
                broken = pristine;
                broken[at + 11] = 'h';
                writeText(dbPath, broken);
                dao::Database db;
                db.open(dbPath, dao::Database::Mode::ReadOnly);
                if (!db.columnNames(QStringLiteral("Stats")).contains(QStringLiteral("PitchBatAvg"))) {
                    break;
                }
            }
            break;
        }
        case DefinitionDamage::DefinitionPageAndPlay:
            broken.replace(qint64(pageOf(QStringLiteral("Play"), QStringLiteral("leaf")) - 1) * pageSize + 8,
                200,
                QByteArray(200, 'A'));
            [[fallthrough]];
        case DefinitionDamage::DefinitionPage:
            wholePage(QStringLiteral("sqlite_schema"));
            break;
        case DefinitionDamage::DefinitionPageZeroed:
            wholePage(QStringLiteral("sqlite_schema"), '\0');
            break;
        case DefinitionDamage::DefinitionCell: {
            const int page = pageOf(QStringLiteral("sqlite_schema"), QStringLiteral("leaf"));
            const qint64 at = qint64(page - 1) * pageSize + (page == 1 ? 100 : 0);
            const auto word = [&broken](qint64 offset) {
                return int(quint8(broken.at(offset))) << 8 | int(quint8(broken.at(offset + 1)));
            };
            const int cell = word(at + 8 + 2 * (word(at + 3) / 2));
            broken.replace(qint64(page - 1) * pageSize + cell, 24, QByteArray(24, '\xff'));
            break;
        }
        case DefinitionDamage::SettingsPage:
            wholePage(QStringLiteral("Setup"));
            break;
        }
        return broken;
    }
};

// Catches a repair that gives up on a file whose tables' definitions are damaged though its rows
// read (a definition that does not parse, one that parses with a column missing, a page of the list
// of definitions, the settings' page), or a start-up that refuses such a file without offering Repair:
// run the program's way, the next start accepts the repaired file, every table that the damaged file
// reads (its definitions' errors passed over) is kept by column, a table whose definition was damaged
// keeps every row, what was lost is named, every table (those built empty too) has the indexes the
// catalogue gives it, and the damaged file is kept as it was.
TEST_P(DamagedDefinitions, AreRebuiltAndEveryReadableRowKept)
{
    const DefinitionCase& c = GetParam();
    addStatsLines(dbPath, 40);
    pristine = testsupport::fileBytes(dbPath);
    const QMap<QString, TableRows> before = tablesReadWhole(dbPath);
    const QByteArray broken = damaged(c.damage);
    writeText(dbPath, broken);
    const QMap<QString, TableRows> readWhole = tablesReadWhole(dbPath);

    const ProgramRun run = runTheProgram(c.name);

    EXPECT_TRUE(run.offered);
    EXPECT_TRUE(run.repaired) << run.shown.join(u'|').toStdString();
    EXPECT_EQ(run.refusal.toStdString(), "") << run.shown.join(u'|').toStdString();
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))), broken);
    EXPECT_EQ(notKeptWhole(dbPath, readWhole).join(u' ').toStdString(), "");
    EXPECT_EQ(catalogueIndexesLacking(dbPath).join(u' ').toStdString(), "");
    if (*c.rebuilt) {
        const QString table = QString::fromLatin1(c.rebuilt);
        EXPECT_EQ(notKeptWhole(dbPath, {{table, before.value(table)}}).join(u' ').toStdString(), "");
    }
    if (*c.told) {
        EXPECT_TRUE(run.shown.join(u'\n').contains(QString::fromLatin1(c.told))) << run.shown.join(u'|').toStdString();
    }
    if (!c.reached) {
        EXPECT_FALSE(run.shown.join(u'\n').contains(QStringLiteral("Every row that could be read was saved")))
            << run.shown.join(u'|').toStdString();
        EXPECT_FALSE(run.shown.join(u'\n').contains(QStringLiteral("how many is not known")))
            << run.shown.join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Definitions,
    DamagedDefinitions,
    ::testing::Values(DefinitionCase {"UnreadableText", DefinitionDamage::UnreadableText, "StatsYTD", ""},
        DefinitionCase {"ColumnRenamed", DefinitionDamage::ColumnRenamed, "Stats", ""},
        DefinitionCase {"DefinitionPage",
            DefinitionDamage::DefinitionPage,
            "",
            "so their rows could not be reached and the repaired copy holds them empty; restore a backup",
            false},
        DefinitionCase {"DefinitionPageZeroed",
            DefinitionDamage::DefinitionPageZeroed,
            "",
            "so their rows could not be reached and the repaired copy holds them empty; restore a backup",
            false},
        DefinitionCase {"DefinitionCell",
            DefinitionDamage::DefinitionCell,
            "",
            "so their rows could not be reached and the repaired copy holds them empty; restore a backup",
            false},
        DefinitionCase {"DefinitionPageAndPlay", DefinitionDamage::DefinitionPageAndPlay, "", "Play: ", false},
        DefinitionCase {"SettingsPage", DefinitionDamage::SettingsPage, "", "Setup: "}),
    [](const auto& row) { return std::string(row.param.name); });

// How a table's definition is changed before the start: by another tool, or by damage.
enum class DefinitionChange
{
    Unparseable, // its text no longer parses
    Renamed, // one column renamed
    TypedText, // BattingOrder typed TEXT, its rules kept
};

// The file the change meets.
enum class FileMade
{
    Older, // as an older program left it (PRAGMA user_version 0)
    Started, // that file after one start of the program
    EarlierUpgrade, // that file as an earlier program's upgrade left it: the added columns appended
    Today, // made at today's version
};

struct ColumnCase
{
    const char* name;
    FileMade made;
    const char* table;
    DefinitionChange change;
    const char* renamed; // the column Renamed renames
    bool guessed; // false: the order of the file's columns is not known; the table is named, left empty
    const char* emptied = ""; // a column whose values are taken out before the change
};

class ValuesByColumn : public DamagedRepair, public ::testing::WithParamInterface<ColumnCase>
{
protected:
    // Gives every column of table that takes any number or text a value of its own, in every row.
    static void distinctValues(const QString& path, const QString& table)
    {
        dao::Database db;
        db.open(path);
        const dao::TableDef* known = frame::catalogue()->table(table);
        QStringList sets;
        const auto rows = db.queryRows(QStringLiteral("SELECT cid, name FROM pragma_table_info(?)"), {table});
        for (const auto& r : rows) {
            const int cid = r.value(0).toInt();
            const QString name = r.value(1).toString();
            const dao::FieldDef* f = known->field(name);
            if (!f || !f->validationRule.isEmpty()) {
                continue;
            }
            QString value;
            switch (f->type) {
            case dao::ColType::Integer:
            case dao::ColType::Long:
                value = QString::number(cid * 3 + 1);
                break;
            case dao::ColType::Single:
            case dao::ColType::Double:
                value = QStringLiteral("%1.25").arg(cid);
                break;
            case dao::ColType::Text:
            case dao::ColType::Memo:
                if (f->size == 0 || f->size >= 8) {
                    value = QStringLiteral("'c%1'").arg(cid);
                }
                break;
            default:
                break;
            }
            if (!value.isEmpty()) {
                sets << dao::quoteIdent(name) + QStringLiteral(" = ") + value;
            }
        }
        db.execute(QStringLiteral("UPDATE %1 SET %2").arg(dao::quoteIdent(table), sets.join(QStringLiteral(", "))));
    }

    // The working file as the case makes it, its table holding values of their own in every column.
    void makeFile(const ColumnCase& c)
    {
        const QString table = QString::fromLatin1(c.table);
        if (c.made == FileMade::Today) {
            dao::Database db;
            db.open(dbPath);
            db.execute(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, Type) VALUES (1, 1, 1, 'Game')"));
            db.execute(QStringLiteral("UPDATE Play SET BattingOrder = ID % 9 + 1"));
        } else {
            QFile::remove(dbPath);
            testsupport::writeOldShapeDb(dbPath);
        }
        if (table != u"Play") {
            distinctValues(dbPath, table);
        }
        if (*c.emptied) {
            dao::Database db;
            db.open(dbPath);
            db.execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, QString::fromLatin1(c.emptied)));
        }
        if (c.made == FileMade::Started) {
            ASSERT_EQ(runTheProgram("the first start").refusal.toStdString(), "");
        }
        if (c.made == FileMade::EarlierUpgrade) {
            dao::Database db;
            db.open(dbPath);
            for (const QString& column : frame::columnsUpgradeAdds(table)) {
                if (!db.columnNames(table).contains(column, Qt::CaseInsensitive)) {
                    const dao::TableDef* def = frame::catalogue()->table(table);
                    db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                   .arg(dao::quoteIdent(table), def->columnSql(*def->field(column))));
                }
            }
            db.setUserVersion(1);
        }
    }

    static QStringList definitionChanged(const ColumnCase& c)
    {
        const QString table = QString::fromLatin1(c.table);
        switch (c.change) {
        case DefinitionChange::Unparseable:
            return {QStringLiteral("UPDATE sqlite_schema SET sql = substr(sql, 1, instr(sql, '(') - 1) || '!' || "
                                   "substr(sql, instr(sql, '(') + 1) WHERE type = 'table' AND name = '%1'")
                        .arg(table)};
        case DefinitionChange::Renamed:
            return {QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '\"%2\"', '\"%2x\"') WHERE type = "
                                   "'table' AND name = '%1'")
                        .arg(table, QString::fromLatin1(c.renamed))};
        case DefinitionChange::TypedText:
            return {QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '\"BattingOrder\" INTEGER', "
                                   "'\"BattingOrder\" TEXT') WHERE type = 'table' AND name = '%1'")
                        .arg(table)};
        }
        return {};
    }
};

// Catches a repair that reads the records of a table whose definition is damaged in another order
// than the file stores them: values of the older file's Stats two columns early from its 79th on, an
// upgraded file's settings read as lost, the plays of a BattingOrder typed as text dropped. Run the
// program's way: start, Repair, start; every value stands in its own column as the same file gives it
// when started undamaged, a column the older file lacks holding what the upgrade gives it; where the
// order of the file's columns cannot be known, the table is named and no value guessed; and the table,
// kept or built empty, has every index the catalogue gives it.
TEST_P(ValuesByColumn, StayInTheirOwnColumns)
{
    const ColumnCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    makeFile(c);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray made = testsupport::fileBytes(dbPath);
    ASSERT_EQ(runTheProgram("undamaged").refusal.toStdString(), "");
    const TableRows expected = [&] {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        return rowsOf(db, table);
    }();
    ASSERT_FALSE(expected.rows.isEmpty());
    writeText(dbPath, made);
    writtenByAnotherTool(dbPath, {definitionChanged(c)});
    if (c.change == DefinitionChange::TypedText) {
        // A damaged page elsewhere has the start offer Repair.
        pristine = testsupport::fileBytes(dbPath);
        damage(
            qint64(pageOf(QStringLiteral("Player"), QStringLiteral("leaf")) - 1) * pageSize + 8, QByteArray(200, 'A'));
    }

    const ProgramRun run = runTheProgram(c.name);

    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    // A table built empty keeps its indexes too, which no start makes again.
    EXPECT_EQ(catalogueIndexesLacking(dbPath).join(u' ').toStdString(), "");
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    if (c.guessed) {
        const TableRows kept = rowsOf(db, table, expected.columns);
        for (int i = 0; i < expected.rows.size(); ++i) {
            for (int at = 0; at < expected.columns.size(); ++at) {
                EXPECT_EQ(kept.rows.value(i).value(at).toStdString(), expected.rows.at(i).at(at).toStdString())
                    << expected.columns.at(at).toStdString() << " of row " << i;
            }
        }
        EXPECT_EQ(kept.rows.size(), expected.rows.size()) << shown;
    } else {
        EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0) << shown;
        static const QRegularExpression named(
            QStringLiteral("The order of the columns of these tables could not be told[^\n]*\n([^\n]*)"));
        EXPECT_EQ(named.match(run.shown.join(u'\n')).captured(1), table) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Definitions,
    ValuesByColumn,
    ::testing::Values(
        ColumnCase {"OlderStatsUnparseable", FileMade::Older, "Stats", DefinitionChange::Unparseable, "", true},
        ColumnCase {"OlderStatsRenamed", FileMade::Older, "Stats", DefinitionChange::Renamed, "DefErrors", true},
        ColumnCase {"OlderStatsRenamedEmpty",
            FileMade::Older,
            "Stats",
            DefinitionChange::Renamed,
            "DefErrors",
            true,
            "DefErrors"},
        ColumnCase {
            "OlderReportsUnparseable", FileMade::Older, "CustomReports", DefinitionChange::Unparseable, "", true},
        ColumnCase {"StartedStatsUnparseable", FileMade::Started, "Stats", DefinitionChange::Unparseable, "", true},
        ColumnCase {"StartedStatsRenamed", FileMade::Started, "Stats", DefinitionChange::Renamed, "DefErrors", true},
        ColumnCase {"StartedYearUnparseable", FileMade::Started, "StatsYTD", DefinitionChange::Unparseable, "", true},
        ColumnCase {"StartedYearRenamed", FileMade::Started, "StatsYTD", DefinitionChange::Renamed, "DefErrors", true},
        ColumnCase {"StartedSetupUnparseable", FileMade::Started, "Setup", DefinitionChange::Unparseable, "", true},
        ColumnCase {"StartedSetupRenamed", FileMade::Started, "Setup", DefinitionChange::Renamed, "Heading2", true},
        ColumnCase {
            "StartedReportsUnparseable", FileMade::Started, "CustomReports", DefinitionChange::Unparseable, "", true},
        ColumnCase {
            "StartedReportsRenamed", FileMade::Started, "CustomReports", DefinitionChange::Renamed, "Header1", true},
        ColumnCase {"TodayStatsUnparseable", FileMade::Today, "Stats", DefinitionChange::Unparseable, "", true},
        ColumnCase {"TodayPlayTypedText", FileMade::Today, "Play", DefinitionChange::TypedText, "", true},
        ColumnCase {"EarlierUpgradeStatsUnparseable",
            FileMade::EarlierUpgrade,
            "Stats",
            DefinitionChange::Unparseable,
            "",
            false},
        // The columns the upgrade adds to these stand at their tables' ends in the catalogue too: a file
        // made at that version and one an earlier program upgraded store them alike.
        ColumnCase {
            "EarlierUpgradeGameUnparseable", FileMade::EarlierUpgrade, "Game", DefinitionChange::Unparseable, "", true},
        ColumnCase {"EarlierUpgradeLeagueUnparseable",
            FileMade::EarlierUpgrade,
            "League",
            DefinitionChange::Unparseable,
            "",
            true}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a salvage that copies a range of keys in one reading, which a damaged key above the range's
// end stops with no error: the rows after the damaged cell, on its page and the next, were counted
// lost though they read. One cell of a middle leaf of Play given a huge key, and the record of another
// made unreadable (so that the table is not moved whole), in the same range of keys or another: every
// other row is kept. The huge key where a range begins is where the search for the range's first key
// lands: then none of the range was read, and all of it was lost.
struct HugeKeyCase
{
    int huge; // the cell of the page given the huge key
    int unreadable; // the cell whose record is made unreadable
};

class HugeKey : public DamagedRepair, public ::testing::WithParamInterface<HugeKeyCase>
{
};

TEST_P(HugeKey, InAMiddlePageLosesNoOtherRow)
{
    const int page = [&] {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        return int(db.queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Play' AND pagetype = 'leaf' "
                                                "ORDER BY pageno LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE "
                                                "name = 'Play' AND pagetype = 'leaf')"))
                       .toLongLong());
    }();
    ASSERT_GT(page, 1);
    const qint64 start = qint64(page - 1) * pageSize;
    const auto byteAt = [&](qint64 at) {
        return int(quint8(pristine.at(start + at)));
    };
    const int cell
        = byteAt(8 + 2 * GetParam().huge) << 8 | byteAt(9 + 2 * GetParam().huge); // the cell given the huge key
    // Its payload's size takes two bytes, its key two (1001 to 1300); the key now takes three, the
    // first byte of the record's header with them.
    ASSERT_EQ(byteAt(cell) & 0x80, 0x80);
    ASSERT_EQ(byteAt(cell + 1) & 0x80, 0);
    const int hit = (byteAt(cell + 2) & 0x7f) << 7 | byteAt(cell + 3);
    ASSERT_GE(hit, 1001);
    damage(start + cell + 2, QByteArray("\xb8\xa3\x7b", 3)); // 922107

    // And the record of another cell of the page claims more than it holds.
    const int first = byteAt(8 + 2 * GetParam().unreadable) << 8 | byteAt(9 + 2 * GetParam().unreadable);
    const int unreadable = (byteAt(first + 2) & 0x7f) << 7 | byteAt(first + 3);
    const qint64 typeAt = lastColumnTypeAt(page, unreadable);
    ASSERT_GE(typeAt, 0);
    pristine = testsupport::fileBytes(dbPath);
    damage(typeAt, QByteArray(1, '\x7f'));

    const QStringList shown = repairEnds("a huge key");

    ASSERT_TRUE(shown.value(shown.size() - 1).startsWith(QStringLiteral("Database Repaired")))
        << shown.join(u'|').toStdString();
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE ID BETWEEN 1001 AND 1300 AND ID NOT IN "
                                           "(?, ?) AND \"Desc\" LIKE 'row-' || ID || '-%'"),
                    {hit, unreadable})
                  .toInt(),
        298)
        << shown.join(u'|').toStdString();
}

// The huge key in the page's third cell and the unreadable record in its first (in another range of
// keys), its second (just before the huge key) or its fourth (just after); the huge key in each of
// the five cells after, one of which begins a range of keys, the unreadable record in the first.
INSTANTIATE_TEST_SUITE_P(Cells,
    HugeKey,
    ::testing::Values(HugeKeyCase {2, 0},
        HugeKeyCase {2, 1},
        HugeKeyCase {2, 3},
        HugeKeyCase {3, 0},
        HugeKeyCase {4, 0},
        HugeKeyCase {5, 0},
        HugeKeyCase {6, 0},
        HugeKeyCase {7, 0}),
    [](const auto& row) {
        return "Huge" + std::to_string(row.param.huge) + "Unreadable" + std::to_string(row.param.unreadable);
    });

// Catches a salvage that takes a damaged key above a range's end, or a second one larger than the first,
// for the end of the range's keys, and so loses the whole cells after them on their page and the rows
// of the pages after: cells of a middle leaf of Play given keys above every key of the table (keys of
// two bytes, as the others, so that every record stays whole), in rising order. Every other row is
// kept with its values and the question counts only the damaged keys' rows as lost.
struct DamagedKeysCase
{
    const char* name;
    QList<int> cells; // the cells given damaged keys (from the page's end where negative)
};

class DamagedKeys : public DamagedRepair, public ::testing::WithParamInterface<DamagedKeysCase>
{
};

TEST_P(DamagedKeys, LoseNoWholeCellAfterThem)
{
    const int page = middlePlayLeaf();
    ASSERT_GT(page, 1);
    const qint64 start = qint64(page - 1) * pageSize;
    const auto byteAt = [&](qint64 at) {
        return int(quint8(pristine.at(start + at)));
    };
    const int cells = byteAt(3) << 8 | byteAt(4);
    QByteArray broken = pristine;
    const QList<int>& damaged = GetParam().cells;
    for (qsizetype n = 0; n < damaged.size(); ++n) {
        const int c = damaged.at(n) < 0 ? cells + damaged.at(n) : damaged.at(n);
        ASSERT_LT(c, cells);
        const int cell = byteAt(8 + 2 * c) << 8 | byteAt(9 + 2 * c);
        ASSERT_EQ(byteAt(cell + 2) & 0x80, 0x80);
        ASSERT_EQ(byteAt(cell + 3) & 0x80, 0);
        // 16000, 16100, ... and last 16383, the largest key of two bytes.
        const int key = n == damaged.size() - 1 ? 16383 : 16000 + 100 * int(n);
        broken[start + cell + 2] = char(0x80 | (key >> 7));
        broken[start + cell + 3] = char(key & 0x7f);
    }
    damage(0, broken);

    const ProgramRun run = runTheProgram(GetParam().name);

    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    const int lost = int(damaged.size());
    EXPECT_TRUE(
        run.shown.join(u'\n').contains(QStringLiteral("Play: %1 row(s) lost, %2 kept").arg(lost).arg(300 - lost)))
        << shown;
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    EXPECT_TRUE(db.integrityCheck());
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE ID BETWEEN 1001 AND 1300 AND \"Desc\" "
                                           "LIKE 'row-' || ID || '-%'"))
                  .toInt(),
        300 - lost)
        << shown;
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toInt(), 300 - lost) << shown;
}

INSTANTIATE_TEST_SUITE_P(Cells,
    DamagedKeys,
    ::testing::Values(DamagedKeysCase {"TwoRising", {2, 3}},
        DamagedKeysCase {"ThreeRising", {2, 3, 4}},
        DamagedKeysCase {"TwoApart", {2, 5}},
        DamagedKeysCase {"FirstCell", {0}},
        DamagedKeysCase {"ThirdFromTheEnd", {-3}},
        DamagedKeysCase {"LastTwo", {-2, -1}}),
    [](const auto& row) { return std::string(row.param.name); });

// How a page of the plays of ten finalized games, laid out on pages of 512 bytes so that Play's tree
// has interior pages below its root, is damaged.
struct TreeDamageCase
{
    const char* name;
    const char* page; // "root", "interior" (the first below the root), "leaf" (a middle one)
    char with; // the byte written over the whole page; 0 with cell: a cell's record made unreadable
    bool cell = false;
};

class TreeDamage : public DamagedRepair, public ::testing::WithParamInterface<TreeDamageCase>
{
};

// Catches a repair that loses the rows under a damaged interior page or root of a table, though each
// lies whole on a leaf the damage did not touch, and a question that keeps quiet about rows kept from
// a damaged leaf: run the program's way (start, Repair, start), every row of every leaf the damage did
// not touch is kept with every value, the question counts the plays found on the leaves and names
// those kept from a damaged leaf, a Play that lost none is told as read whole from its leaves and not
// among the tables that lost rows, and every catalogue index is there.
TEST_P(TreeDamage, KeepsEveryRowOfTheUntouchedLeaves)
{
    const TreeDamageCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(tenFinalizedGames());
    {
        dao::Database db;
        db.open(dbPath);
        db.execute(QStringLiteral("PRAGMA page_size = 512"));
        db.execute(QStringLiteral("VACUUM"));
    }
    pristine = testsupport::fileBytes(dbPath);
    pageSize = int(quint8(pristine.at(16))) << 8 | quint8(pristine.at(17));
    ASSERT_EQ(pageSize, 512);
    const RowsByPage before = rowsByPage(pristine, pageSize);
    const qint64 plays = before.tables.value(QStringLiteral("Play")).rows.size();
    int page = 0;
    {
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        const int root
            = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Play'")).toInt();
        ASSERT_GE(db.queryValue(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = 'Play' AND pagetype = "
                                               "'internal' AND pageno <> ?"),
                        {root})
                      .toInt(),
            2)
            << "Play has no interior pages below its root";
        const QByteArray which(c.page);
        page = which == "root" ? root
            : which == "interior"
            ? db.queryValue(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = 'Play' AND pagetype = "
                                           "'internal' AND pageno <> ?"),
                    {root})
                  .toInt()
            : middlePlayLeaf();
    }
    const qint64 start = qint64(page - 1) * pageSize;
    qint64 lostOnThePage = 0;
    if (c.cell) {
        // The record of the page's third cell claims more than it holds.
        const int cell = int(quint8(pristine.at(start + 12))) << 8 | quint8(pristine.at(start + 13));
        qint64 at = start + cell;
        readVarint(pristine, at);
        const qint64 key = qint64(readVarint(pristine, at));
        const qint64 typeAt = lastColumnTypeAt(page, key);
        ASSERT_GE(typeAt, 0);
        damage(typeAt, QByteArray(1, '\x7f'));
        lostOnThePage = 1;
    } else {
        damage(start, QByteArray(pageSize, c.with));
        const auto onPage = before.tables.value(QStringLiteral("Play")).leaves.value(page);
        lostOnThePage = onPage.size();
    }

    const ProgramRun run = runTheProgram(c.name);

    const QString said = run.shown.join(u'\n');
    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    const RowsKept kept = rowsKept(before, page, page, dbPath, {});
    EXPECT_EQ(kept.changed.mid(0, 8).join(QStringLiteral("; ")).toStdString(), "")
        << kept.changed.size() << " rows of untouched leaves not kept: " << shown;
    EXPECT_TRUE(said.contains(QStringLiteral("Every row that could be read was saved"))) << shown;
    if (c.cell) {
        EXPECT_TRUE(said.contains(QStringLiteral("Play: %1 row(s), keys ")
                                      .arg(before.tables.value(QStringLiteral("Play")).leaves.value(page).size() - 1)))
            << shown;
    }
    if (lostOnThePage > 0) {
        EXPECT_TRUE(said.contains(
            QStringLiteral("Play: %1 row(s) lost, %2 kept").arg(lostOnThePage).arg(plays - lostOnThePage)))
            << shown;
    } else {
        // Every play was found: none is told as lost, and Play is told as read whole from its leaves.
        EXPECT_FALSE(said.contains(QStringLiteral("lost rows"))) << shown;
        EXPECT_FALSE(said.contains(QStringLiteral("row(s) lost"))) << shown;
        static const QRegularExpression whole(QStringLiteral(
            "These tables were read whole from their leaves[^\\n]*\\nPlay: (\\d+) row\\(s\\) \\((\\d+) of them "
            "found on pages the damaged table no longer reached\\)"));
        const QRegularExpressionMatch m = whole.match(said);
        ASSERT_TRUE(m.hasMatch()) << shown;
        EXPECT_EQ(m.captured(1).toLongLong(), plays) << shown;
        EXPECT_GT(m.captured(2).toLongLong(), 0) << shown;
    }
    EXPECT_EQ(catalogueIndexesLacking(dbPath).join(u' ').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Pages,
    TreeDamage,
    ::testing::Values(TreeDamageCase {"RootZeroed", "root", '\0'},
        TreeDamageCase {"RootOverwritten", "root", '\xA5'},
        TreeDamageCase {"InteriorZeroed", "interior", '\0'},
        TreeDamageCase {"InteriorOverwritten", "interior", '\xA5'},
        TreeDamageCase {"LeafZeroed", "leaf", '\0'},
        TreeDamageCase {"LeafRecordUnreadable", "leaf", '\0', true}),
    [](const auto& row) { return std::string(row.param.name); });

// How a page of a table of the file of finalized games is damaged: one of its first leaves in key
// order written over, or a child pointer of its root, an interior page, set to the file's first page.
struct LeafDamageCase
{
    std::string name;
    QString table;
    int leaf = -1; // 0 the first leaf in key order; -1 the root
    enum class How
    {
        A5, // every byte of the page A5
        Zeros,
        CellCount, // only the cell count, 65535
        FirstChild, // the first cell's child pointer 1
        RightChild, // the right-most child pointer 1
    } how
        = How::A5;
};

std::vector<LeafDamageCase> leafDamageCases()
{
    using How = LeafDamageCase::How;
    std::vector<LeafDamageCase> cases;
    for (const char* table : {"Play", "Roster", "Stats"}) {
        for (int leaf = 0; leaf < 5; ++leaf) {
            for (const auto& [how, name] :
                {std::pair {How::A5, "A5"}, std::pair {How::Zeros, "Zeros"}, std::pair {How::CellCount, "CellCount"}}) {
                cases.push_back({std::string(table) + "Leaf" + std::to_string(leaf + 1) + name,
                    QString::fromLatin1(table),
                    leaf,
                    how});
            }
        }
        cases.push_back(
            {std::string(table) + "RootFirstChildIsPageOne", QString::fromLatin1(table), -1, How::FirstChild});
    }
    cases.push_back({"StatsRootRightChildIsPageOne", QStringLiteral("Stats"), -1, How::RightChild});
    return cases;
}

// The working file of finalized games, scored pitch by pitch one after the other into a copy of the
// shipped file on its own 4 KB pages, made once and copied into each case's working folder: enough
// games that Play, Roster and Stats each hold more than five leaves and keys enough to be copied in
// shares side by side.
class FinalizedGamesFile : public DamagedRepair
{
protected:
    void SetUp() override
    {
        // The games alone, without the rows the other damage tests add.
        DatabaseFiles::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        const QByteArray games = gamesBytes();
        ASSERT_FALSE(games.isEmpty());
        pristine = games;
        pageSize = int(quint8(pristine.at(16))) << 8 | quint8(pristine.at(17));
        writeText(dbPath, pristine);
    }

    // The file of games the cases start from.
    virtual QByteArray gamesBytes()
    {
        static const QByteArray games = gamesFile(QStringLiteral("finalized-games.mdb"), &scoredGames);
        return games;
    }

    // Scored once for all the cases, which ctest runs each in a program of its own: the file is kept
    // beside the test program under name and scored again only when the program is newer than it.
    static QByteArray gamesFile(const QString& name, QByteArray (*scored)())
    {
        const QFileInfo program(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
        const QString kept = QDir(program.absolutePath()).filePath(name);
        if (const QFileInfo k(kept); k.exists() && k.lastModified() >= program.lastModified()) {
            return testsupport::fileBytes(kept);
        }
        const QByteArray games = scored();
        // Whole or not at all, beside cases that score it at the same time.
        const QString part = kept + QStringLiteral(".%1").arg(::getpid());
        QFile out(part);
        if (!games.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(games) == games.size() && out.flush()) {
            out.close();
            ::rename(QFile::encodeName(part).constData(), QFile::encodeName(kept).constData());
        }
        QFile::remove(part);
        return games;
    }

    // A copy of the shipped file in dir, for games to be scored into; empty when it cannot be made.
    static QString shippedCopy(const QTemporaryDir& dir)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("tally.mdb"));
        if (!QFile::copy(testsupport::shippedDbPath(), path)) {
            return {};
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static QByteArray scoredGames()
    {
        constexpr int GAMES = 60;
        QTemporaryDir dir;
        const QString path = shippedCopy(dir);
        if (path.isEmpty()) {
            return {};
        }
        std::mt19937 random(20261217);
        for (int game = 0; game < GAMES; ++game) {
            testsupport::ScriptedGame g(path);
            // Made once, never kept: no write of the fixture waits for the disk.
            APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            playFinalizedGame(random, g);
        }
        return testsupport::fileBytes(path);
    }

    // The page of the table's leaf in key order, or its root.
    int pageOfLeaf(const QString& table, int leaf)
    {
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        if (leaf < 0) {
            return db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table}).toInt();
        }
        return db
            .queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path "
                                       "LIMIT 1 OFFSET ?"),
                {table, leaf})
            .toInt();
    }
};

class DamagedLeaves : public FinalizedGamesFile, public ::testing::WithParamInterface<LeafDamageCase>
{
};

// Catches a repair that never ends where one of a large table's first leaves cannot be read (its
// reading stepping one key at a time through the keys below the table's smallest, or a leaf read as
// the table's that is none of its pages), or that loses or changes a row of a page the damage did
// not touch: run the program's way (start, Repair, start), it ends within seconds, the file starts,
// and every row of every other leaf is kept with every value.
TEST_P(DamagedLeaves, RepairEndsKeepingEveryOtherPagesRows)
{
    using How = LeafDamageCase::How;
    const LeafDamageCase& c = GetParam();
    ASSERT_EQ(pageSize, 4096);
    const RowsByPage before = rowsByPage(pristine, pageSize);
    ASSERT_GT(before.tables.value(c.table).leaves.size(), 5) << c.table.toStdString();
    const int page = pageOfLeaf(c.table, c.leaf);
    ASSERT_GT(page, 1);
    const qint64 start = qint64(page - 1) * pageSize;
    QByteArray broken = pristine;
    const auto write = [&broken](qint64 at, QByteArrayView bytes) {
        broken.replace(at, bytes.size(), bytes.toByteArray());
    };
    switch (c.how) {
    case How::A5:
        write(start, QByteArray(pageSize, '\xA5'));
        break;
    case How::Zeros:
        write(start, QByteArray(pageSize, '\0'));
        break;
    case How::CellCount:
        write(start + 3, QByteArrayLiteral("\xff\xff"));
        break;
    case How::FirstChild: {
        ASSERT_EQ(quint8(pristine.at(start)), 0x05);
        const int cell = int(quint8(pristine.at(start + 12))) << 8 | quint8(pristine.at(start + 13));
        write(start + cell, QByteArrayLiteral("\0\0\0\1"));
        break;
    }
    case How::RightChild:
        ASSERT_EQ(quint8(pristine.at(start)), 0x05);
        write(start + 8, QByteArrayLiteral("\0\0\0\1"));
        break;
    }
    damage(0, broken);

    const ProgramRun run = runTheProgram(c.name, std::chrono::seconds(20));

    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    const int damaged = c.leaf >= 0 ? page : 0;
    const RowsKept kept = rowsKept(before, damaged, damaged, dbPath, {});
    EXPECT_EQ(kept.changed.mid(0, 8).join(QStringLiteral("; ")).toStdString(), "")
        << kept.changed.size() << " rows of untouched pages not kept: " << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DamagedLeaves, ::testing::ValuesIn(leafDamageCases()), [](const auto& row) { return row.param.name; });

// Games deleted on a connection that leaves freed pages as they were, as an older build did, so that
// their rows still stand on pages of the free list; then the interior pages of one table zeroed and
// the free list's trunk overwritten, so that those pages look like leaves no tree reaches.
struct DeletionCase
{
    const char* name;
    QString table; // whose interior pages are zeroed
    // Each game's comments made long in the game editor first, so that the Game table takes a page
    // for a few games and the deleted games free whole pages of it.
    bool longComments = false;
};

class DeletedGames : public FinalizedGamesFile, public ::testing::WithParamInterface<DeletionCase>
{
};

// Catches a repair that brings back rows the user deleted: rows found on leaves no tree reaches are
// kept only where an index of their table holds their keys, so no row of a deleted game comes back,
// every row of the games kept is kept with every value, and the question names the rows left out as
// possibly deleted.
TEST_P(DeletedGames, StayDeletedAfterRepair)
{
    const DeletionCase& c = GetParam();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    if (c.longComments) {
        for (const QVariantList& game : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM Game"))) {
            std::optional<games::GameEdit> edited = games::loadGame(game.value(0).toInt());
            ASSERT_TRUE(edited);
            edited->comments = QStringLiteral("Rain delay in the third; ").repeated(24);
            games::saveGame(*edited);
        }
    }
    APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA secure_delete = OFF"));
    QVariantList deleted;
    for (const QVariantList& game :
        APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM Game ORDER BY ID LIMIT 20 OFFSET 10"))) {
        deleted << game.value(0);
        ASSERT_TRUE(roster::deleteGame(game.value(0).toInt()));
    }
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    pristine = testsupport::fileBytes(dbPath);
    const RowsByPage before = rowsByPage(pristine, pageSize);
    const auto u32At = [this](qint64 at) {
        return quint32(quint8(pristine.at(at))) << 24 | quint32(quint8(pristine.at(at + 1))) << 16
            | quint32(quint8(pristine.at(at + 2))) << 8 | quint32(quint8(pristine.at(at + 3)));
    };
    const quint32 trunk = u32At(32);
    ASSERT_GT(trunk, 1u) << "no page was freed";
    ASSERT_GT(u32At(36), 4u) << "too few pages were freed";
    QByteArray broken = pristine;
    broken.replace(qint64(trunk - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
    const QSet<int>& inner = before.tables.value(c.table).inner;
    ASSERT_FALSE(inner.isEmpty());
    for (const int page : inner) {
        broken.replace(qint64(page - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    }
    damage(0, broken);

    const ProgramRun run = runTheProgram(c.name, std::chrono::seconds(20));

    const QString said = run.shown.join(u'\n');
    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    {
        dao::Database db;
        db.open(dbPath, dao::Database::Mode::ReadOnly);
        QStringList marks(deleted.size(), QStringLiteral("?"));
        const QString in = marks.join(QStringLiteral(", "));
        for (const char* table : {"Play", "Stats", "Roster", "Inning"}) {
            EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE GameID IN (%2)")
                                        .arg(QString::fromLatin1(table), in),
                            deleted)
                          .toInt(),
                0)
                << table << " rows of deleted games came back: " << shown;
        }
        EXPECT_EQ(
            db.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE ID IN (%1)").arg(in), deleted).toInt(), 0)
            << shown;
    }
    const RowsKept kept = rowsKept(before, 0, 0, dbPath, {});
    EXPECT_EQ(kept.changed.mid(0, 8).join(QStringLiteral("; ")).toStdString(), "")
        << kept.changed.size() << " rows of the games kept not kept: " << shown;
    EXPECT_TRUE(
        said.contains(QStringLiteral("they may be rows that were deleted, so they were left out:\n%1: ").arg(c.table)))
        << shown;
}

INSTANTIATE_TEST_SUITE_P(Tables,
    DeletedGames,
    ::testing::Values(DeletionCase {"PlayInteriorPages", QStringLiteral("Play")},
        DeletionCase {"StatsInteriorPages", QStringLiteral("Stats")},
        DeletionCase {"GameRootPage", QStringLiteral("Game"), true}),
    [](const auto& row) { return std::string(row.param.name); });

// Where a child pointer of a table's interior page is made to point after games were deleted the
// program's way: at the file's first page, at a leaf of another table, or at a page of an index.
struct ForeignChildCase
{
    std::string name;
    QString table; // whose root, an interior page, has its right-most child pointer changed
    // "first", the name of another table (one of its leaves), "index" (one of the table's), or "freed":
    // a leaf of the table that the deletion freed, on a connection that leaves freed pages as they
    // were, the free list's trunk overwritten
    QString target;
    bool rightMost = false; // the right-most child; else the one whose keys take in the first key deleted
};

std::vector<ForeignChildCase> foreignChildCases()
{
    std::vector<ForeignChildCase> cases;
    for (const auto& [table, other] :
        {std::pair {"Game", "Roster"}, std::pair {"Play", "Roster"}, std::pair {"Stats", "StatsYTD"}}) {
        for (const QString& target : {QStringLiteral("first"), QString::fromLatin1(other), QStringLiteral("index")}) {
            const QString named = target == u"first" ? QStringLiteral("FirstPage")
                : target == u"index"                 ? QStringLiteral("IndexPage")
                                                     : target + QStringLiteral("Leaf");
            cases.push_back({std::string(table) + "ChildIs" + named.toStdString(), QString::fromLatin1(table), target});
        }
    }
    for (const char* table : {"Play", "Stats"}) {
        cases.push_back(
            {std::string(table) + "RightChildIsFreedLeaf", QString::fromLatin1(table), QStringLiteral("freed"), true});
    }
    cases.push_back({"GameRightChildIsFirstPage", QStringLiteral("Game"), QStringLiteral("first"), true});
    cases.push_back({"GameRightChildIsRosterLeaf", QStringLiteral("Game"), QStringLiteral("Roster"), true});
    return cases;
}

class ForeignChild : public FinalizedGamesFile, public ::testing::WithParamInterface<ForeignChildCase>
{
};

// Catches a repair that takes the rows of a page of another tree (the schema's first page, another
// table's leaf, an index page) reached through a damaged interior page as the damaged table's own, so
// that a deleted game comes back filled from another tree's record: no deleted key of the table comes
// back, every row the repaired file holds is the row the file held, and the question's counts of the
// table are those of the repaired file.
TEST_P(ForeignChild, GivesTheTableNoRowOfAnotherTree)
{
    const ForeignChildCase& c = GetParam();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    // Long comments, so that Game takes an interior page above its leaves.
    for (const QVariantList& game : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM Game"))) {
        std::optional<games::GameEdit> edited = games::loadGame(game.value(0).toInt());
        ASSERT_TRUE(edited);
        edited->comments = QStringLiteral("Rain delay in the third; ").repeated(24);
        games::saveGame(*edited);
    }
    const QList<int> deletedGames {5, 6, 7, 9};
    const bool freed = c.target == u"freed";
    // The table's leaves before the deletion: those it frees keep their rows where nothing clears them.
    QSet<int> leavesBefore;
    if (freed) {
        APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        for (const QVariantList& r : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf'"), {c.table})) {
            leavesBefore.insert(r.value(0).toInt());
        }
    }
    const QString keyOf = c.table == u"Game" ? QStringLiteral("ID")
        : c.table == u"Play"                 ? QStringLiteral("ID")
                                             : QStringLiteral("StatsID");
    QVariantList deletedKeys;
    for (const int game : deletedGames) {
        if (c.table == u"Game") {
            deletedKeys << game;
        } else {
            for (const QVariantList& r : APPGLOB::gDatabase.queryRows(
                     QStringLiteral("SELECT %1 FROM %2 WHERE GameID = ?").arg(keyOf, c.table), {game})) {
                deletedKeys << r.value(0);
            }
        }
        ASSERT_TRUE(roster::deleteGame(game));
    }
    ASSERT_FALSE(deletedKeys.isEmpty());
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    pristine = testsupport::fileBytes(dbPath);
    int root = 0;
    int target = 1;
    int trunkLost = 0;
    {
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        root = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {c.table}).toInt();
        if (c.target == u"index") {
            target = db.queryValue(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name IN (SELECT name FROM "
                                                  "sqlite_schema WHERE type = 'index' AND tbl_name = ?)"),
                           {c.table})
                         .toInt();
        } else if (freed) {
            QSet<int> inUse;
            for (const QVariantList& r : db.queryRows(QStringLiteral("SELECT pageno FROM dbstat"))) {
                inUse.insert(r.value(0).toInt());
            }
            const int trunk = int(quint32(quint8(pristine.at(32))) << 24 | quint32(quint8(pristine.at(33))) << 16
                | quint32(quint8(pristine.at(34))) << 8 | quint32(quint8(pristine.at(35))));
            ASSERT_GT(trunk, 1) << "no page was freed";
            for (const int page : leavesBefore) {
                if (!inUse.contains(page) && page != trunk && (target == 1 || page < target)) {
                    target = page;
                }
            }
            ASSERT_GT(target, 1) << "no leaf of the table was freed";
            ASSERT_EQ(quint8(pristine.at(qint64(target - 1) * pageSize)), 0x0D);
            trunkLost = trunk;
        } else if (c.target != u"first") {
            target
                = db.queryValue(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = ? AND pagetype = 'leaf'"),
                        {c.target})
                      .toInt();
        }
    }
    ASSERT_GT(root, 1);
    ASSERT_GE(target, 1);
    ASSERT_EQ(quint8(pristine.at(qint64(root - 1) * pageSize)), 0x05) << c.table.toStdString() << " has one page";
    // The child pointer whose keys take in the first key deleted: the first cell's whose divider key
    // is not below it, or the right-most one.
    const qint64 start = qint64(root - 1) * pageSize;
    qint64 pointerAt = start + 8;
    const qint64 firstDeleted
        = std::min_element(deletedKeys.begin(), deletedKeys.end(), [](const auto& a, const auto& b) {
              return a.toLongLong() < b.toLongLong();
          })->toLongLong();
    const int cells = int(quint8(pristine.at(start + 3))) << 8 | quint8(pristine.at(start + 4));
    for (int i = 0; i < cells && !c.rightMost; ++i) {
        const qint64 cell
            = start + (int(quint8(pristine.at(start + 12 + 2 * i))) << 8 | quint8(pristine.at(start + 13 + 2 * i)));
        qint64 at = cell + 4;
        if (qint64(readVarint(pristine, at)) >= firstDeleted) {
            pointerAt = cell;
            break;
        }
    }
    QByteArray broken = pristine;
    const char child[4] = {char(target >> 24), char(target >> 16), char(target >> 8), char(target)};
    broken.replace(pointerAt, 4, QByteArray(child, 4));
    if (trunkLost > 0) {
        broken.replace(qint64(trunkLost - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
    }
    damage(0, broken);
    const RowsByPage before = rowsByPage(pristine, pageSize);

    const ProgramRun run = runTheProgram(c.name, std::chrono::seconds(30));

    const QString said = run.shown.join(u'\n');
    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    QStringList marks(deletedKeys.size(), QStringLiteral("?"));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid IN (%2)")
                                .arg(c.table, marks.join(QStringLiteral(", "))),
                    deletedKeys)
                  .toInt(),
        0)
        << "deleted keys came back: " << shown;
    const QMap<qint64, QMap<QString, QString>> was = before.tables.value(c.table).rows;
    const QMap<qint64, QMap<QString, QString>> now = valuesOf(db, c.table);
    QStringList changed;
    for (auto row = now.begin(); row != now.end(); ++row) {
        if (row.value() != was.value(row.key())) {
            changed << QString::number(row.key());
        }
    }
    EXPECT_EQ(changed.mid(0, 8).join(u' ').toStdString(), "") << changed.size() << " rows not the file's: " << shown;
    const qint64 kept = now.size();
    const qint64 lost = was.size() - kept;
    static const QRegularExpression counted(
        QStringLiteral("(?:^|\\n)(\\w+): (?:(\\d+) row\\(s\\) lost, (\\d+) kept|(\\d+) row\\(s\\) \\()"));
    bool told = false;
    for (auto m = counted.globalMatch(said); m.hasNext();) {
        const QRegularExpressionMatch line = m.next();
        if (line.captured(1) != c.table) {
            continue;
        }
        told = true;
        if (!line.captured(2).isEmpty()) {
            EXPECT_EQ(line.captured(2).toLongLong(), lost) << shown;
            EXPECT_EQ(line.captured(3).toLongLong(), kept) << shown;
        } else {
            EXPECT_EQ(lost, 0) << shown;
            EXPECT_EQ(line.captured(4).toLongLong(), kept) << shown;
        }
    }
    EXPECT_TRUE(told || lost == 0) << lost << " rows lost, untold: " << shown;
    if (freed) {
        EXPECT_TRUE(said.contains(
            QStringLiteral("they may be rows that were deleted, so they were left out:\n%1: ").arg(c.table)))
            << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, ForeignChild, ::testing::ValuesIn(foreignChildCases()), [](const auto& row) { return row.param.name; });

// Which statistics leaves of the file of finalized games are lost: a leaf of Stats, of StatsYTD, or
// one of each, every byte written over.
struct LostStatsCase
{
    const char* name;
    bool gameRows;
    bool seasonRows;
    // With the Stats leaf, the Play leaf that holds the middle play of the first game whose rows it
    // held: that game cannot be counted again, and is named.
    bool playsToo = false;
    // What the user did on the season of two teams before the damage (LostStatisticsAfterEdits).
    enum class Edit
    {
        None,
        TeamStatsDeleted, // the visitors' statistics deleted from the team window
        PlayerDeleted, // the visitors' first player deleted
        RbisCorrected, // game 20: a visitor's RBIs raised by one in the statistics viewer
        AtBatsLowered, // game 20: a visitor's at-bats entered as 0, raised back to his hits and strikeouts
        HandGame, // a game 41 whose statistics were entered by hand, one single added
        HandGameCalc, // the same, then the league's Calc
    } edit
        = Edit::None;
    // The Stats leaf lost is the one holding the edited row (the corrected one, the hand game's first);
    // else the second in key order.
    bool editedLeaf = false;
    // The root pages of Stats' indexes lost too: no index tells which rows were lost.
    bool statsIndexesToo = false;
};

class LostStatistics : public FinalizedGamesFile, public ::testing::WithParamInterface<LostStatsCase>
{
protected:
    // Every row of the table (Stats or StatsYTD) by its game, team and player: its counting columns.
    static QMap<QString, QString> statRows(const QString& path, const QString& table)
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        QStringList columns;
        for (const QString& c : frame::statsCountingColumns()) {
            columns << dao::quoteIdent(c);
        }
        QMap<QString, QString> rows;
        for (const QVariantList& r : db.queryRows(QStringLiteral("SELECT GameID, TeamID, PlayerID, %1 FROM %2")
                                                      .arg(columns.join(QStringLiteral(", ")), table))) {
            QStringList cells;
            for (qsizetype i = 3; i < r.size(); ++i) {
                cells << cellText(r.at(i));
            }
            const QString key
                = QStringLiteral("%1/%2/%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
            EXPECT_FALSE(rows.contains(key)) << table.toStdString() << " row " << key.toStdString() << " twice";
            rows.insert(key, cells.join(u' '));
        }
        return rows;
    }

    // The keys of rows whose values are not those of before (or that either lacks), of the rows before
    // holds and of the rows of the games and teams it names.
    static QStringList differing(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
    {
        QStringList differ;
        for (auto row = before.begin(); row != before.end(); ++row) {
            if (after.value(row.key(), QStringLiteral("(none)")) != row.value()) {
                differ << row.key();
            }
        }
        return differ;
    }

    // Each game whose box score's Team Totals (the runs and hits of its players' rows) are not its line
    // score (the game totals of its Inning rows), with what each shows.
    static QStringList totalsOffTheLineScore(const QString& path)
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        QStringList off;
        for (const QVariantList& r : db.queryRows(QStringLiteral(
                 "SELECT i.GameID, i.TeamID, i.Runs, i.Hits, (SELECT sum(StatRuns) FROM Stats s WHERE s.GameID = "
                 "i.GameID AND s.TeamID = i.TeamID), (SELECT sum(StatHits) FROM Stats s WHERE s.GameID = i.GameID AND "
                 "s.TeamID = i.TeamID) FROM Inning i JOIN Game g ON g.ID = i.GameID WHERE i.Num = 0 AND g.Status = "
                 "'Final'"))) {
            if (r.at(2).toLongLong() != r.at(4).toLongLong() || r.at(3).toLongLong() != r.at(5).toLongLong()) {
                off << QStringLiteral("game %1 team %2: line %3 R %4 H, totals %5 R %6 H")
                           .arg(r.at(0).toString(),
                               r.at(1).toString(),
                               r.at(2).toString(),
                               r.at(3).toString(),
                               cellText(r.at(4)),
                               cellText(r.at(5)));
            }
        }
        return off;
    }
};

// Catches a repair that leaves the figures of the statistics rows it lost wrong, so that a game's box
// score and a player's season disagree and Unfinalize/Finalize counts the lost rows twice: after
// Repair every game's rows and every season row are those of the undamaged file, each box score's
// Team Totals are its line score, the words name the games and teams counted again, and so it stays
// after each game concerned is unfinalized and finalized again.
TEST_P(LostStatistics, AreCountedAgainFromThePlays)
{
    const LostStatsCase& c = GetParam();
    ASSERT_EQ(pageSize, 4096);
    const QString copy = QDir(layout.path()).filePath(QStringLiteral("undamaged.mdb"));
    writeText(copy, pristine);
    const QMap<QString, QString> gameRows = statRows(copy, QStringLiteral("Stats"));
    const QMap<QString, QString> seasonRows = statRows(copy, QStringLiteral("StatsYTD"));
    ASSERT_EQ(totalsOffTheLineScore(copy).join(u'\n').toStdString(), "");
    const RowsByPage before = rowsByPage(pristine, pageSize);
    QByteArray broken = pristine;
    QSet<qint32> games; // the games concerned
    {
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        for (const auto& [table, wanted] :
            {std::pair {QStringLiteral("Stats"), c.gameRows}, std::pair {QStringLiteral("StatsYTD"), c.seasonRows}}) {
            if (!wanted) {
                continue;
            }
            const int page = pageOfLeaf(table, 5);
            ASSERT_GT(page, 1);
            broken.replace(qint64(page - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
            for (const qint64 key : before.tables.value(table).leaves.value(page)) {
                const QVariantList r
                    = db.queryRows(QStringLiteral("SELECT GameID, TeamID FROM %1 WHERE StatsID = ?").arg(table), {key})
                          .value(0);
                if (table == u"Stats") {
                    games.insert(qint32(r.value(0).toLongLong()));
                } else {
                    for (const QVariantList& g :
                        db.queryRows(QStringLiteral("SELECT ID FROM Game WHERE ATeamID = ? OR HTeamID = ?"),
                            {r.value(1), r.value(1)})) {
                        games.insert(qint32(g.value(0).toLongLong()));
                    }
                }
            }
        }
    }
    ASSERT_FALSE(games.isEmpty());
    QSet<qint32> shortGames; // the games whose plays were lost too
    if (c.playsToo) {
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        const qint32 first = *std::min_element(games.begin(), games.end());
        const qint64 middle
            = db.queryValue(QStringLiteral("SELECT ID FROM Play WHERE GameID = ? ORDER BY ID LIMIT 1 OFFSET (SELECT "
                                           "count(*) / 2 FROM Play WHERE GameID = ?)"),
                    {first, first})
                  .toLongLong();
        const auto& leaves = before.tables.value(QStringLiteral("Play")).leaves;
        for (auto leaf = leaves.begin(); leaf != leaves.end(); ++leaf) {
            if (!leaf.value().contains(middle)) {
                continue;
            }
            broken.replace(qint64(leaf.key() - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
            for (const qint64 key : leaf.value()) {
                shortGames.insert(
                    qint32(db.queryValue(QStringLiteral("SELECT GameID FROM Play WHERE ID = ?"), {key}).toLongLong()));
            }
        }
        ASSERT_TRUE(shortGames.contains(first));
    }
    // The rows of the games whose plays were lost are held apart: those kept stay as they were.
    const auto apart = [&shortGames](QStringList keys) {
        keys.removeIf([&shortGames](const QString& key) {
            return shortGames.contains(key.section(u'/', 0, 0).toInt())
                || (key.startsWith(QStringLiteral("game ")) && shortGames.contains(key.section(u' ', 1, 1).toInt()));
        });
        return keys;
    };
    damage(0, broken);

    const ProgramRun run = runTheProgram(c.name, std::chrono::seconds(30));

    const QString said = run.shown.join(u'\n');
    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    const QMap<QString, QString> repairedRows = statRows(dbPath, QStringLiteral("Stats"));
    EXPECT_EQ(apart(differing(gameRows, repairedRows)).mid(0, 8).join(u' ').toStdString(), "") << shown;
    for (auto row = repairedRows.begin(); row != repairedRows.end(); ++row) {
        EXPECT_EQ(row.value().toStdString(), gameRows.value(row.key()).toStdString()) << row.key().toStdString();
    }
    EXPECT_EQ(
        differing(seasonRows, statRows(dbPath, QStringLiteral("StatsYTD"))).mid(0, 8).join(u' ').toStdString(), "")
        << shown;
    EXPECT_EQ(apart(totalsOffTheLineScore(dbPath)).join(u'\n').toStdString(), "") << shown;
    for (const qint32 game : shortGames) {
        static const QRegularExpression named(QStringLiteral("could not be counted again[^\n]*games? ([0-9, ]+)\\."));
        const QRegularExpressionMatch m = named.match(said);
        EXPECT_TRUE(m.hasMatch() && m.captured(1).split(QStringLiteral(", ")).contains(QString::number(game)))
            << "game " << game << " not named: " << shown;
    }
    if (c.gameRows) {
        EXPECT_TRUE(said.contains(QStringLiteral("counted again from their plays"))) << shown;
    }
    if (c.seasonRows) {
        EXPECT_TRUE(said.contains(QStringLiteral("season statistics of these teams were made again"))) << shown;
    }

    // Each game concerned unfinalized and finalized again on the repaired file, as the Game menu does.
    {
        frame::StartupResult started = frame::startDatabase(work.path());
        ASSERT_TRUE(started.ok) << started.message.toStdString();
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        testsupport::ScriptedGame g(dbPath);
        LineScoreGameOver port;
        ingame::GameCommands commands(g.engine(), port);
        commands.setGameLoader([&g](qint32 id) { g.engine().fmLoadGame(id); });
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        QList<qint32> ordered(games.begin(), games.end());
        std::sort(ordered.begin(), ordered.end());
        for (const qint32 game : ordered) {
            if (shortGames.contains(game)) {
                continue;
            }
            const QVariantList r = APPGLOB::gDatabase
                                       .queryRows(QStringLiteral("SELECT ATeamID, HTeamID, AR, AH, AE, HR, HH, HE "
                                                                 "FROM Game WHERE ID = ?"),
                                           {game})
                                       .value(0);
            port.visitor = qint32(r.value(0).toLongLong());
            port.home = qint32(r.value(1).toLongLong());
            port.lineScore.AR = qint16(r.value(2).toInt());
            port.lineScore.AH = qint16(r.value(3).toInt());
            port.lineScore.AE = qint16(r.value(4).toInt());
            port.lineScore.HR = qint16(r.value(5).toInt());
            port.lineScore.HH = qint16(r.value(6).toInt());
            port.lineScore.HE = qint16(r.value(7).toInt());
            g.engine().fmLoadGame(game);
            commands.mnuUnfinalize_Click();
            commands.mnuFinalize_Click();
        }
        platform::setMsgBoxHandler(previous);
        EXPECT_EQ(user->shown.filter(QStringLiteral("Game finalized")).size(), ordered.size() - shortGames.size())
            << user->shown.join(u'|').toStdString();
        APPGLOB::gmCloseDatabase();
    }
    QMap<QString, QString> gamesAfter = statRows(dbPath, QStringLiteral("Stats"));
    QMap<QString, QString> seasonAfter = statRows(dbPath, QStringLiteral("StatsYTD"));
    EXPECT_EQ(apart(differing(gameRows, gamesAfter)).mid(0, 8).join(u' ').toStdString(), "")
        << "after finalizing again";
    EXPECT_EQ(differing(seasonRows, seasonAfter).mid(0, 8).join(u' ').toStdString(), "") << "after finalizing again";
    EXPECT_EQ(apart(totalsOffTheLineScore(dbPath)).join(u'\n').toStdString(), "") << "after finalizing again";
}

INSTANTIATE_TEST_SUITE_P(Leaves,
    LostStatistics,
    ::testing::Values(LostStatsCase {"StatsLeaf", true, false},
        LostStatsCase {"StatsYTDLeaf", false, true},
        LostStatsCase {"BothLeaves", true, true},
        LostStatsCase {"StatsAndPlayLeaves", true, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The games named in the repair's last words after text, up to the end of that line.
QSet<qint32> gamesNamedAfter(const QString& said, const QString& text)
{
    QSet<qint32> named;
    const qsizetype at = said.lastIndexOf(text);
    if (at < 0) {
        return named;
    }
    static const QRegularExpression games(QStringLiteral("games? ([0-9, ]+)\\."));
    const QString line = said.mid(at).section(u'\n', 0, 0);
    if (const QRegularExpressionMatch m = games.match(line); m.hasMatch()) {
        for (const QString& id : m.captured(1).split(QStringLiteral(", "))) {
            named.insert(id.toInt());
        }
    }
    return named;
}

// LostStatistics on a season of 40 Final games of two teams (the visitors ID 1, the home team ID 2),
// after what a scorekeeper does to their statistics.
class LostStatisticsAfterEdits : public LostStatistics
{
protected:
    QByteArray gamesBytes() override
    {
        static const QByteArray season = gamesFile(QStringLiteral("two-teams-season.mdb"), &scoredSeason);
        return season;
    }

    static QByteArray scoredSeason()
    {
        constexpr int GAMES = 40;
        QTemporaryDir dir;
        const QString path = shippedCopy(dir);
        if (path.isEmpty()) {
            return {};
        }
        std::mt19937 random(20261218);
        {
            testsupport::ScriptedGame g(path);
            APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            APPGLOB::gDatabase.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            playFinalizedGame(random, g);
            for (int game = 1; game < GAMES; ++game) {
                const qint32 id = newGame(g.visitorTeamId(), g.homeTeamId());
                APPGLOB::gmBuildGameRoster(id);
                playFinalizedGame(random, g, id);
            }
        }
        return testsupport::fileBytes(path);
    }

    // A scheduled game of the visitors at the home team, made as the game window's New makes it.
    static qint32 newGame(qint32 visitor, qint32 home)
    {
        games::GameEdit edit;
        edit.date = QStringLiteral("5/11/2024");
        edit.time = QStringLiteral("7:00 PM");
        edit.visitorId = visitor;
        edit.homeId = home;
        edit.homeSide = QStringLiteral("L");
        return games::saveGame(edit);
    }

    // One counting column of a game row of the working database.
    static qint64 countOf(const QString& column, qint32 game, qint32 team, qint32 player)
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT %1 FROM Stats WHERE GameID = ? AND TeamID = ? AND PlayerID = ?")
                            .arg(dao::quoteIdent(column)),
                {game, team, player})
            .toLongLong();
    }
};

// Catches a repair that puts back rows the user deleted, silently undoes a correction, or names games
// that lost nothing: after Repair every Stats and StatsYTD row is the undamaged file's, or its game is
// named as one whose figures may differ or are short; no deleted row is back; only games that lost
// rows are named; a game without plays that lost rows is named as such; and where no index tells
// which rows were lost, nothing is put back by guess and the games beside the loss are named.
TEST_P(LostStatisticsAfterEdits, PutBackOnlyWhatTheDamageTook)
{
    using Edit = LostStatsCase::Edit;
    const LostStatsCase& c = GetParam();
    ASSERT_EQ(pageSize, 4096);
    constexpr qint32 V = 1;
    constexpr qint32 H = 2;
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    dao::Database& db = APPGLOB::gDatabase;
    ASSERT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE ATeamID = ? AND HTeamID = ? AND Status "
                                           "= 'Final'"),
                    {V, H})
                  .toInt(),
        40);
    const QMap<QString, QString> uneditedGames = statRows(dbPath, QStringLiteral("Stats"));
    const QMap<QString, QString> uneditedSeason = statRows(dbPath, QStringLiteral("StatsYTD"));
    QString editedKey; // game/team/player of the corrected row
    qint32 handGame = 0;
    auto user = std::make_shared<AgreeingUser>();
    const auto previous = platform::setMsgBoxHandler(user);
    switch (c.edit) {
    case Edit::None:
        break;
    case Edit::TeamStatsDeleted:
        roster::deleteTeamStats(V);
        break;
    case Edit::PlayerDeleted:
        roster::deletePlayer(
            db.queryValue(QStringLiteral("SELECT min(PlayerID) FROM Stats WHERE TeamID = ?"), {V}).toLongLong());
        break;
    case Edit::RbisCorrected:
    case Edit::AtBatsLowered: {
        constexpr qint32 GAME = 20;
        const QString batter = c.edit == Edit::RbisCorrected
            ? QStringLiteral("SELECT PlayerID FROM Stats WHERE GameID = ? AND TeamID = ? ORDER BY PlayerID LIMIT 1 "
                             "OFFSET 1")
            : QStringLiteral("SELECT PlayerID FROM Stats WHERE GameID = ? AND TeamID = ? AND StatAtBats > StatHits + "
                             "StatStrikeoutsS + StatStrikeoutsL ORDER BY PlayerID LIMIT 1");
        const qint32 player = db.queryValue(batter, {GAME, V}).toInt();
        ASSERT_GT(player, 0);
        const QString column
            = c.edit == Edit::RbisCorrected ? QStringLiteral("StatRBIs") : QStringLiteral("StatAtBats");
        const qint16 loaded = qint16(countOf(column, GAME, V, player));
        ASSERT_TRUE(statistics::fmSaveStats(
            {GAME, V, player}, {{column, loaded, qint16(c.edit == Edit::RbisCorrected ? loaded + 1 : 0)}}, true));
        ASSERT_NE(countOf(column, GAME, V, player), loaded);
        editedKey = QStringLiteral("%1/%2/%3").arg(GAME).arg(V).arg(player);
        break;
    }
    case Edit::HandGame:
    case Edit::HandGameCalc: {
        handGame = newGame(V, H);
        ASSERT_TRUE(games::prepareHandStats(handGame));
        const qint32 player = db.queryValue(QStringLiteral("SELECT min(PlayerID) FROM Stats WHERE GameID = ? AND "
                                                           "TeamID = ?"),
                                    {handGame, V})
                                  .toInt();
        ASSERT_TRUE(statistics::fmSaveStats({handGame, V, player}, {{QStringLiteral("StatSingles"), 0, 1}}, true));
        if (c.edit == Edit::HandGameCalc) {
            roster::recalcStandings(
                db.queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {V}).toInt());
        }
        ASSERT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {handGame}).toInt(), 0);
        break;
    }
    }
    platform::setMsgBoxHandler(previous);
    ASSERT_EQ(user->shown.join(u'|').toStdString(), "");
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    pristine = testsupport::fileBytes(dbPath);

    const QString copy = QDir(layout.path()).filePath(QStringLiteral("undamaged.mdb"));
    writeText(copy, pristine);
    const QMap<QString, QString> gameRows = statRows(copy, QStringLiteral("Stats"));
    const QMap<QString, QString> seasonRows = statRows(copy, QStringLiteral("StatsYTD"));
    const RowsByPage before = rowsByPage(pristine, pageSize);
    const auto& statsLeaves = before.tables.value(QStringLiteral("Stats")).leaves;
    QByteArray broken = pristine;
    const auto lose = [this, &broken](qint64 page) {
        broken.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
    };
    QSet<qint32> lostGames;
    QSet<QString> lostRows; // game/team/player
    {
        dao::Database undamaged;
        undamaged.open(copy, dao::Database::Mode::ReadOnly);
        qint64 lostPage = pageOfLeaf(QStringLiteral("Stats"), 1);
        if (c.editedLeaf) {
            const qint64 key
                = undamaged
                      .queryValue(editedKey.isEmpty()
                              ? QStringLiteral("SELECT min(StatsID) FROM Stats WHERE GameID = %1").arg(handGame)
                              : QStringLiteral("SELECT StatsID FROM Stats WHERE GameID || '/' || TeamID || '/' || "
                                               "PlayerID = '%1'")
                                    .arg(editedKey))
                      .toLongLong();
            for (auto leaf = statsLeaves.begin(); leaf != statsLeaves.end(); ++leaf) {
                if (leaf.value().contains(key)) {
                    lostPage = leaf.key();
                }
            }
        }
        ASSERT_TRUE(statsLeaves.contains(int(lostPage)));
        lose(lostPage);
        for (const qint64 key : statsLeaves.value(int(lostPage))) {
            const QVariantList r = undamaged
                                       .queryRows(QStringLiteral("SELECT GameID, TeamID, PlayerID FROM Stats WHERE "
                                                                 "StatsID = ?"),
                                           {key})
                                       .value(0);
            lostGames.insert(r.value(0).toInt());
            lostRows.insert(
                QStringLiteral("%1/%2/%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()));
        }
        if (c.seasonRows) {
            for (const int page : before.tables.value(QStringLiteral("StatsYTD")).leaves.keys()) {
                lose(page);
            }
        }
        if (c.statsIndexesToo) {
            for (const QVariantList& index : undamaged.queryRows(QStringLiteral(
                     "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'Stats'"))) {
                lose(index.value(0).toLongLong());
            }
        }
    }
    ASSERT_FALSE(lostGames.isEmpty());
    ASSERT_EQ(handGame != 0 && c.editedLeaf, lostGames.contains(handGame));
    damage(0, broken);

    const ProgramRun run = runTheProgram(c.name, std::chrono::seconds(30));

    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    // The repair's last words: what was counted again.
    const QString said = run.shown.filter(QStringLiteral("Database Repaired")).join(u'\n');
    const QSet<qint32> mayDiffer = gamesNamedAfter(said, QStringLiteral("may differ from what was stored"));
    const QSet<qint32> withoutPlays = gamesNamedAfter(said, QStringLiteral("no plays to count them again from"));
    const QSet<qint32> besideTheLoss = gamesNamedAfter(said, QStringLiteral("none was put back by guess"));
    QSet<qint32> named;
    static const QRegularExpression anyGames(QStringLiteral("games? ([0-9, ]+)\\."));
    for (auto m = anyGames.globalMatch(said); m.hasNext();) {
        for (const QString& id : m.next().captured(1).split(QStringLiteral(", "))) {
            named.insert(id.toInt());
        }
    }
    QStringList namedWithoutLoss;
    for (const qint32 g : named) {
        if (!lostGames.contains(g)) {
            namedWithoutLoss << QString::number(g);
        }
    }
    EXPECT_TRUE(namedWithoutLoss.isEmpty())
        << "games named that lost no row: " << namedWithoutLoss.join(u',').toStdString() << ": " << shown;

    // The guard of a correction whose season row was lost too: the count is all that is known.
    const bool countOnly = !editedKey.isEmpty() && c.seasonRows;
    const QMap<QString, QString> repairedRows = statRows(dbPath, QStringLiteral("Stats"));
    for (auto row = repairedRows.begin(); row != repairedRows.end(); ++row) {
        EXPECT_TRUE(gameRows.contains(row.key())) << "deleted row back: " << row.key().toStdString() << ": " << shown;
    }
    for (auto row = gameRows.begin(); row != gameRows.end(); ++row) {
        const qint32 game = row.key().section(u'/', 0, 0).toInt();
        const QString now = repairedRows.value(row.key(), QStringLiteral("(none)"));
        if (countOnly && row.key() == editedKey) {
            EXPECT_EQ(now.toStdString(), uneditedGames.value(row.key()).toStdString()) << shown;
        } else if (c.statsIndexesToo && lostRows.contains(row.key())) {
            EXPECT_EQ(now.toStdString(), "(none)") << row.key().toStdString() << " put back by guess: " << shown;
            EXPECT_TRUE(besideTheLoss.contains(game)) << "game " << game << " not named: " << shown;
        } else if (now != row.value()) {
            EXPECT_TRUE(mayDiffer.contains(game) || withoutPlays.contains(game))
                << row.key().toStdString() << " is " << now.toStdString() << ", was " << row.value().toStdString()
                << ", and its game is not named: " << shown;
        }
    }
    if (handGame != 0 && c.editedLeaf) {
        EXPECT_TRUE(withoutPlays.contains(handGame)) << shown;
    }
    const QMap<QString, QString> repairedSeason = statRows(dbPath, QStringLiteral("StatsYTD"));
    const QString editedSeason = QStringLiteral("0/%1/%2").arg(V).arg(editedKey.section(u'/', 2, 2));
    for (auto row = seasonRows.begin(); row != seasonRows.end(); ++row) {
        const QString& was = countOnly && row.key() == editedSeason ? uneditedSeason.value(row.key()) : row.value();
        EXPECT_EQ(repairedSeason.value(row.key(), QStringLiteral("(none)")).toStdString(), was.toStdString())
            << "season row " << row.key().toStdString() << ": " << shown;
    }
    EXPECT_EQ(repairedSeason.size(), seasonRows.size()) << shown;
}

INSTANTIATE_TEST_SUITE_P(Edits,
    LostStatisticsAfterEdits,
    ::testing::Values(
        LostStatsCase {"TeamStatsDeletedThenOtherTeamsLeaf", true, false, false, LostStatsCase::Edit::TeamStatsDeleted},
        LostStatsCase {"TeamStatsDeletedThenSeasonPageToo", true, true, false, LostStatsCase::Edit::TeamStatsDeleted},
        LostStatsCase {"PlayerDeletedThenLeaf", true, false, false, LostStatsCase::Edit::PlayerDeleted},
        LostStatsCase {"RbisCorrectedThenItsLeaf", true, false, false, LostStatsCase::Edit::RbisCorrected, true},
        LostStatsCase {"AtBatsLoweredThenItsLeaf", true, false, false, LostStatsCase::Edit::AtBatsLowered, true},
        LostStatsCase {"RbisCorrectedThenSeasonPageToo", true, true, false, LostStatsCase::Edit::RbisCorrected, true},
        LostStatsCase {"HandGameOtherLeaf", true, false, false, LostStatsCase::Edit::HandGame},
        LostStatsCase {"HandGameItsLeaf", true, false, false, LostStatsCase::Edit::HandGame, true},
        LostStatsCase {"HandGameCalcOtherLeaf", true, false, false, LostStatsCase::Edit::HandGameCalc},
        LostStatsCase {"HandGameCalcItsLeaf", true, false, false, LostStatsCase::Edit::HandGameCalc, true},
        LostStatsCase {"IndexesToo", true, false, false, LostStatsCase::Edit::None, false, true},
        LostStatsCase {
            "TeamStatsDeletedIndexesToo", true, false, false, LostStatsCase::Edit::TeamStatsDeleted, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Stats and StatsYTD share one definition: a leaf of theirs that no tree reaches may be either's.
struct TwinCase
{
    const char* name;
    QStringList rootsZeroed;
    bool told; // the leaves' table cannot be told: none of their rows is kept, and the question says so
};

class TwinTables : public DamagedRepair, public ::testing::WithParamInterface<TwinCase>
{
};

// Catches a repair that guesses the table of a leaf no tree reaches where its records fit two tables
// that both lost those keys, or one that gives up the leaves of the one table that lost them: with the
// root of Stats zeroed its rows are all kept from its leaves, and the question says every row that
// could be read was saved; with the roots of both zeroed none is kept, and the question names the
// rows left and does not say that every row was saved.
TEST_P(TwinTables, AreKeptOnlyWhereTheirTableIsKnown)
{
    const TwinCase& c = GetParam();
    addStatsLines(dbPath, 60);
    pristine = testsupport::fileBytes(dbPath);
    const RowsByPage before = rowsByPage(pristine, pageSize);
    QByteArray broken = pristine;
    for (const QString& table : c.rootsZeroed) {
        const QString copy = QDir(layout.path()).filePath(QStringLiteral("pristine.mdb"));
        writeText(copy, pristine);
        dao::Database db;
        db.open(copy, dao::Database::Mode::ReadOnly);
        const int root
            = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table}).toInt();
        ASSERT_EQ(quint8(pristine.at(qint64(root - 1) * pageSize)), 0x05) << table.toStdString() << " has one page";
        broken.replace(qint64(root - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    }
    damage(0, broken);

    const ProgramRun run = runTheProgram(c.name);

    const QString said = run.shown.join(u'\n');
    const std::string shown = run.shown.join(u'|').toStdString();
    ASSERT_TRUE(run.repaired) << shown;
    ASSERT_EQ(run.refusal.toStdString(), "") << shown;
    dao::Database db;
    db.open(dbPath, dao::Database::Mode::ReadOnly);
    if (c.told) {
        EXPECT_TRUE(said.contains(QStringLiteral("Stats or StatsYTD: 120 row(s)"))) << shown;
        EXPECT_FALSE(said.contains(QStringLiteral("Every row that could be read was saved"))) << shown;
        EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Stats")).toInt(), 0);
        EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD")).toInt(), 0);
    } else {
        db.close();
        const RowsKept kept = rowsKept(before, 0, 0, dbPath, {});
        EXPECT_EQ(kept.changed.mid(0, 8).join(QStringLiteral("; ")).toStdString(), "") << shown;
        EXPECT_EQ(kept.lacking.join(u' ').toStdString(), "") << shown;
        EXPECT_TRUE(said.contains(QStringLiteral("Every row that could be read was saved"))) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Roots,
    TwinTables,
    ::testing::Values(TwinCase {"OneRootZeroed", {QStringLiteral("Stats")}, false},
        TwinCase {"BothRootsZeroed", {QStringLiteral("Stats"), QStringLiteral("StatsYTD")}, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a restore whose check of its source passes a value its column's rule refuses (a game's
// runs of an inning set to 40000 by another tool), so that the restored file is refused at every
// start: the backup is refused before anything moves, and the program starts on its own file.
TEST_F(DatabaseFiles, BackupBreakingAColumnRuleIsRefused)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    writtenByAnotherTool(file(QStringLiteral("TALLY.BAK")),
        {{QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, 1, 1, 1, 40000)")}});
    const QString before = dumpWorking();

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expectPrefix(
        QStringLiteral("The selected file (TALLY.BAK) is not a Tallyvane database that can be restored."));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    const frame::StartupResult started = frame::startDatabase(work.path());
    EXPECT_TRUE(started.ok) << started.message.toStdString();
}

// Catches a restore or repair that copies and replaces the working file while another connection
// writes to it (the copy torn, that connection's change then lost or rolled into the new file):
// each is refused, changes nothing, and the other connection's change lands in the working file.
TEST_F(DatabaseFiles, RestoreAndRepairAreRefusedWhileAnotherConnectionWrites)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    // The program holds its lock on the file, as it does from start-up on: with it the other
    // connection's write lock is seen.
    ASSERT_TRUE(frame::holdDatabaseLock(dbPath));
    const QString busy = QStringLiteral("The database file %1 is locked by another program, which is changing it, "
                                        "and it could not be read.\nClose that program, then try again; nothing has "
                                        "been changed.")
                             .arg(dbPath);
    dao::Database other;
    other.open(dbPath);
    // The user closes the other program (its change committed) once told.
    msg->onShow = [&](const QString& text) {
        if (text.contains(QStringLiteral("is locked by another program"))) {
            other.execute(QStringLiteral("COMMIT"));
        }
    };
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "repair");
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(
            QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'Late', 7)"), {restore ? 8 : 9});
        if (restore) {
            msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
            msg->expect(busy);
            EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
        } else {
            msg->expect(QStringLiteral("Error while repairing the database:\n") + busy);
            EXPECT_FALSE(maintenance::repairDatabase(true));
        }
        ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
        EXPECT_EQ(
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE ID = ?"), {restore ? 8 : 9})
                .toString(),
            QStringLiteral("Late"));
        EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    }
    msg->onShow = nullptr;
    EXPECT_EQ(folderFiles(), (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("tally.mdb")}));
}

// Catches another program that only has the working file open (idle in write-ahead-log mode after a
// commit, or reading) said to be "changing it" by Backup, Restore and Repair, and Backup's refusal
// followed by a second box from reopening the file that words the same lock otherwise. Start-up,
// Backup, Restore and Repair with compaction word it alike: "open in another program", "changing
// it" only beside a write lock; one box a step, and the file as it was. Beside a reader a step runs,
// or says the file is open in another program; beside a write begun (not yet writing the file),
// start-up and Backup, which only read it, run.
TEST_F(DatabaseFiles, AnotherProgramIsSaidToHaveTheFileOpenOrToBeChangingIt)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    APPGLOB::gmCloseDatabase();
    const QByteArray pristine = testsupport::fileBytes(dbPath);
    const QString open = QStringLiteral("The database file %1 is open in another program, and ").arg(dbPath);
    const QString changing
        = QStringLiteral("The database file %1 is locked by another program, which is changing it, and ").arg(dbPath);
    const char* const logMode = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; ";

    const struct
    {
        const char* name;
        QByteArray holding;
        const char* ending;
        bool writing;
        std::set<int> runs; // the steps (as numbered below) its lock leaves to run: they only read
    } programs[] = {
        {"log mode, idle after a commit",
            QByteArray(logMode) + "UPDATE Setup SET Batters = 12 WHERE ID = 1",
            "",
            false,
            {}},
        {"log mode, writing",
            QByteArray(logMode) + "BEGIN IMMEDIATE; UPDATE Setup SET Batters = 12 WHERE ID = 1",
            "COMMIT",
            true,
            {}},
        {"a write begun", "BEGIN IMMEDIATE; UPDATE Setup SET Batters = 12 WHERE ID = 1", "COMMIT", true, {0, 1}},
        {"a reader", "BEGIN; SELECT count(*) FROM Setup", "COMMIT", false, {0, 1, 2, 3}},
    };
    enum class Step
    {
        Start,
        Backup,
        Restore,
        Compact,
    };

    const struct
    {
        const char* name;
        Step step;
        const char* done; // the box of a step that ran
    } steps[] = {
        {"start", Step::Start, ""},
        {"backup", Step::Backup, "TALLY.MDB Database has been backed up to TALLY.BAK"},
        {"restore", Step::Restore, "Backup restored successfully"},
        {"compact", Step::Compact, "Database Repaired and Deleted Records have been Removed!"},
    };

    msg->onFailure = nullptr; // the boxes are read from what was shown
    for (const auto& p : programs) {
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(p.name) + ", " + s.name);
            APPGLOB::gmCloseDatabase();
            frame::releaseDatabaseLock();
            writeText(dbPath, pristine);
            for (const char* beside : {"-journal", "-wal", "-shm"}) {
                QFile::remove(dbPath + QLatin1String(beside));
            }
            // The user's program is open on the file before the other program opens it.
            if (s.step != Step::Start) {
                ASSERT_TRUE(frame::startDatabase(work.path()).ok);
            }
            testsupport::OtherProgram other(dbPath, p.holding.constData(), p.ending);
            ASSERT_TRUE(other.ready());
            const QByteArray before = testsupport::fileBytes(dbPath);
            const qsizetype shownBefore = msg->shown().size();
            bool ran = false;
            QStringList told;
            switch (s.step) {
            case Step::Start: {
                const frame::StartupResult r = frame::startDatabase(work.path());
                ran = r.ok;
                if (!r.ok) {
                    told << r.message;
                }
                break;
            }
            case Step::Backup:
                ran = maintenance::backupDatabase(QStringLiteral("TALLY.BAK"));
                break;
            case Step::Restore:
                msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
                ran = maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
                break;
            case Step::Compact:
                ran = maintenance::repairDatabase(true);
                break;
            }
            told << msg->shown().mid(shownBefore).filter(QRegularExpression(QStringLiteral("^(?!You have chosen)")));
            if (ran) {
                EXPECT_TRUE(p.runs.count(int(s.step))) << told.join(u'|').toStdString();
                EXPECT_EQ(told, *s.done ? QStringList {QString::fromUtf8(s.done)} : QStringList());
            } else {
                EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
                told << QString();
                EXPECT_TRUE(told.constFirst().contains(p.writing ? changing : open)) << told.constFirst().toStdString();
                EXPECT_FALSE(told.constFirst().contains(p.writing ? open : changing))
                    << told.constFirst().toStdString();
                EXPECT_TRUE(told.constFirst().contains(QStringLiteral("nothing has been changed")));
                EXPECT_EQ(testsupport::fileBytes(dbPath), before);
            }
            EXPECT_TRUE(other.end());
        }
    }
    msg->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
}

// Catches the program's one-program-per-file lock left on the file that Restore or a rebuilding
// Repair replaced: a second program started afterwards must find the new working file held.
TEST_F(DatabaseFiles, SecondProgramIsRefusedTheFileAfterRestoreAndRepair)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    ASSERT_TRUE(frame::holdDatabaseLock(dbPath));
    const QString repaired = QStringLiteral("Database Repaired and Deleted Records have been Removed!");

    const struct
    {
        const char* name;
        std::function<bool()> run;
    } operations[] = {
        {"restore",
            [&] {
                msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
                msg->expect(QStringLiteral("Backup restored successfully"));
                return maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
            }},
        {"compacting repair",
            [&] {
                msg->expect(repaired);
                return maintenance::repairDatabase(true);
            }},
        {"salvaging repair",
            [&] {
                APPGLOB::gmCloseDatabase();
                testsupport::breakTablePage(dbPath);
                msg->expectPrefix(QStringLiteral("The database could not be read whole."), MsgAnswer::Yes);
                msg->expect(repaired);
                return maintenance::repairDatabase(false);
            }},
    };

    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        ASSERT_TRUE(op.run());
        bool heldElsewhere = false;
        EXPECT_EQ(frame::acquireDatabaseLock(dbPath, &heldElsewhere), nullptr);
        EXPECT_TRUE(heldElsewhere);
    }
}

// Catches a file operation that, while another program holds a write transaction on the working
// file, copies for seconds before it finds out, blames the wrong thing ("could not be read"), or
// leaves the program with no usable database: Backup works, Restore and Repair are refused before
// anything is copied, and after each the program reads at once, and writes once the other program
// has committed.
TEST_F(DatabaseFiles, AnotherWriterLeavesTheProgramsConnectionUsable)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    // The program holds its lock on the file, as it does from start-up on: with it the other
    // connection's write lock is seen.
    ASSERT_TRUE(frame::holdDatabaseLock(dbPath));
    const QString busy = QStringLiteral("The database file %1 is locked by another program, which is changing it, "
                                        "and it could not be read.\nClose that program, then try again; nothing has "
                                        "been changed.")
                             .arg(dbPath);
    QStringList steps;
    maintenance::setFileStepHook([&](const QString& step) { steps << step; });
    dao::Database other;
    other.open(dbPath);

    const struct
    {
        const char* name;
        std::function<bool()> run;
        bool refused;
    } operations[] = {
        {"backup",
            [&] {
                msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
                return maintenance::backupDatabase(QStringLiteral("TALLY.BAK"));
            },
            false},
        {"restore",
            [&] {
                msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
                msg->expect(busy);
                return maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
            },
            true},
        {"repair",
            [&] {
                msg->expect(QStringLiteral("Error while repairing the database:\n") + busy);
                return maintenance::repairDatabase(true);
            },
            true},
    };

    int id = 20;
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        steps.clear();
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'Late', 7)"), {++id});
        EXPECT_EQ(op.run(), !op.refused);
        if (op.refused) {
            EXPECT_EQ(steps, QStringList());
        }
        ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = 1")).toString(),
            QStringLiteral("Hawks"));
        other.execute(QStringLiteral("COMMIT"));
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Team SET Name = 'Owls' WHERE ID = 1"));
        EXPECT_EQ(
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE ID = ?"), {id}).toString(),
            QStringLiteral("Late"));
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Team SET Name = 'Hawks' WHERE ID = 1"));
    }
}

// Catches a restore whose reopening must write (the upgrade of an older backup) and so fails while
// another connection reads the working file: the older backup is restored and brought up to date.
TEST_F(DatabaseFiles, OlderBackupIsRestoredWhileAnotherConnectionReads)
{
    testsupport::writeOldShapeDb(file(QStringLiteral("old.bak")));
    dao::Database reader;
    reader.open(dbPath);
    reader.execute(QStringLiteral("BEGIN"));
    EXPECT_EQ(reader.queryValue(QStringLiteral("SELECT count(*) FROM League")).toInt(), 2);

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::Restore));

    EXPECT_EQ(APPGLOB::gDatabase.userVersion(), frame::SCHEMA_VERSION);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League")).toString(), QStringLiteral("Metro"));
    reader.execute(QStringLiteral("COMMIT"));
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE League SET Name = 'Lake' WHERE ID = 1"));
}

// Catches a system backup that is the link at the working file's name rather than the file it
// resolves to (it would follow the new working file), or a restore or rebuild that writes through the
// link: the file the link resolves to is kept as it was, and the system backup holds it.
TEST_F(DatabaseFiles, WorkingFileThatIsALinkIsKeptAsTheSystemBackup)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString restored = dumpWorking();
    APPGLOB::gmCloseDatabase();
    QDir(work.path()).mkdir(QStringLiteral("real"));
    const QString real = file(QStringLiteral("real/season.mdb"));
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "compacting repair");
        QFile::remove(dbPath);
        QFile::remove(real);
        ASSERT_TRUE(QFile::copy(file(QStringLiteral("TALLY.BAK")), real));
        QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFile::link(real, dbPath));
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
        const QString before = dumpWorking();
        if (restore) {
            msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
            msg->expect(QStringLiteral("Backup restored successfully"));
            ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
        } else {
            msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
            ASSERT_TRUE(maintenance::repairDatabase(true));
        }
        EXPECT_EQ(dumpWorking(), restore ? restored : before);
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Team SET Name = 'Owls' WHERE ID = 1"));
        APPGLOB::gmCloseDatabase();
        EXPECT_EQ(testsupport::dumpDatabaseFile(real), before);
        EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("Tallybak.mdb"))), before);
        EXPECT_FALSE(QFileInfo(file(QStringLiteral("Tallybak.mdb"))).isSymLink());
    }
}

struct FullDiskCase
{
    const char* name;
    bool restore; // else a backup
    const char* step; // the write that finds the disk full
    const char* unchanged; // what the message says was left as it was
};

class FullDisk : public DatabaseFiles, public ::testing::WithParamInterface<FullDiskCase>
{
};

// Catches a full disk blamed on the backup file ("is not a Tallyvane database that can be restored")
// or on a missing file ("Error creating system backup file ... File does not exist"): the message
// names the full disk and what was left as it was, and nothing was changed.
TEST_P(FullDisk, NamesTheCauseAndChangesNothing)
{
    const FullDiskCase& c = GetParam();
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    const QString before = dumpWorking();
    const QByteArray backupBefore = testsupport::fileBytes(file(QStringLiteral("TALLY.BAK")));
    const QStringList filesBefore = folderFiles();
    maintenance::setFileStepHook([&](const QString& step) {
        if (step == QLatin1String(c.step)) {
            throw dao::Error(SQLITE_FULL, QStringLiteral("database or disk is full"));
        }
    });

    const QString told = QStringLiteral("The disk holding %1 is full.\n%2\nMake room on that disk, then try again.")
                             .arg(work.path(), QString::fromUtf8(c.unchanged));
    if (c.restore) {
        msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        msg->expect(told);
        EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
    } else {
        msg->expect(told);
        EXPECT_FALSE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    }

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("TALLY.BAK"))), backupBefore);
    EXPECT_EQ(folderFiles(), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Writes,
    FullDisk,
    ::testing::Values(FullDiskCase {"RestoreCopyingTheBackup",
                          true,
                          "source copied",
                          "The backup was not restored: the working database, the system backup and TALLY.BAK are as "
                          "they were."},
        FullDiskCase {"RestoreKeepingTheSystemBackup",
            true,
            "system backup written",
            "The backup was not restored: the working database, the system backup and TALLY.BAK are as they were."},
        FullDiskCase {"BackupOverAnOlderOne",
            false,
            "backup written",
            "The backup was not written; TALLY.BAK is as it was, and so is the working database."}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a restore of an older backup whose upgrade does not fit on the disk that blamed a hidden work
// file the user never chose ("... /.tally.mdb.tv-new1 could not be made ready ...") and told the user
// to start Tallyvane again: the failure names the backup and the working file, says the working file
// is unchanged and that the restore can be made again once there is room, and nothing is changed.
TEST_F(DatabaseFiles, OlderBackupWhoseUpgradeDoesNotFitIsToldInItsOwnWords)
{
    testsupport::installDiskLayer();
    testsupport::writeOldShapeDb(file(QStringLiteral("old.bak")));
    const QString before = dumpWorking();
    const QByteArray workingBytes = testsupport::fileBytes(dbPath);
    const QStringList filesBefore = folderFiles();

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("Error during restore process\nContact Technical Support if problem persists\nThe "
                               "backup old.bak could not be brought up to date for this version of Tallyvane: the "
                               "disk that holds %1 is full.\nThe working database %2 has not been changed; make room "
                               "on that disk, then restore the backup again.")
                    .arg(QDir(work.path()).canonicalPath(), dbPath));
    {
        const testsupport::FullDisk full;
        EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("old.bak"), maintenance::RestoreKind::Restore));
    }

    EXPECT_EQ(msg->pending(), 0);
    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_EQ(folderFiles(), filesBefore);
    APPGLOB::gmCloseDatabase();
    EXPECT_TRUE(testsupport::fileBytes(dbPath) == workingBytes);
}

// A journal that a program which died while changing some file left beside the working file names no
// page of the restored file: rolled into it at its first opening it would damage the fresh copy.
// It is moved aside, and the user told.
QByteArray foreignHotJournal(const QString& folder)
{
    const QString other = QDir(folder).filePath(QStringLiteral("other.mdb"));
    QFile::copy(testsupport::shippedDbPath(), other);
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    dao::Database db;
    db.open(other);
    // A small cache spills the change to the file before the end, so the journal is complete and
    // must be rolled back.
    db.execute(QStringLiteral("PRAGMA cache_size = 1"));
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    db.execute(QStringLiteral("UPDATE Statistics SET Formula = hex(randomblob(600))"));
    const QByteArray journal = testsupport::fileBytes(other + QStringLiteral("-journal"));
    db.execute(QStringLiteral("ROLLBACK"));
    db.close();
    QFile::remove(other);
    return journal;
}

TEST_F(DatabaseFiles, AJournalNoConnectionOwnsIsMovedAsideBeforeTheRestoredFileIsPutInPlace)
{
    const QString original = dumpWorking();
    APPGLOB::gmCloseDatabase();
    ASSERT_TRUE(QFile::rename(dbPath, file(QStringLiteral("Season.bak"))));
    const QByteArray journal = foreignHotJournal(work.path());
    ASSERT_FALSE(journal.isEmpty());
    writeText(dbPath + QStringLiteral("-journal"), journal);

    msg->expect(
        QStringLiteral("The replaced database file could not be read, or a program that ended while changing "
                       "it left its journal or write-ahead log beside it. Kept aside: Tallydamaged.mdb-journal."));
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("Season.bak"), maintenance::RestoreKind::RestoreMissing));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    EXPECT_EQ(dumpWorking(), original);
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb-journal"))), journal);
    EXPECT_FALSE(QFile::exists(dbPath + QStringLiteral("-journal")));
}

// A write-ahead log that another program left beside the missing working file would be rolled into
// the restored file at its first opening, just as a journal would: it goes aside too, and its index,
// which holds nothing of its own, goes.
TEST_F(DatabaseFiles, ALogNoConnectionOwnsIsMovedAsideBeforeTheRestoredFileIsPutInPlace)
{
    const QString original = dumpWorking();
    APPGLOB::gmCloseDatabase();
    ASSERT_TRUE(QFile::rename(dbPath, file(QStringLiteral("Season.bak"))));
    const QString other = file(QStringLiteral("other.mdb"));
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("Season.bak")), other));
    QByteArray log;
    {
        dao::Database db;
        db.open(other);
        db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (5, 'Lake', 6)"));
        log = testsupport::fileBytes(other + QStringLiteral("-wal"));
    }
    QFile::remove(other);
    ASSERT_FALSE(log.isEmpty());
    writeText(dbPath + QStringLiteral("-wal"), log);
    writeText(dbPath + QStringLiteral("-shm"), QByteArray(32768, '\0'));

    msg->expect(QStringLiteral("The replaced database file could not be read, or a program that ended while changing "
                               "it left its journal or write-ahead log beside it. Kept aside: Tallydamaged.mdb-wal."));
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("Season.bak"), maintenance::RestoreKind::RestoreMissing));

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    EXPECT_EQ(dumpWorking(), original);
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb-wal"))), log);
    EXPECT_FALSE(QFile::exists(dbPath + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(dbPath + QStringLiteral("-shm")));
}

// A working file SQLite cannot open at all is kept aside whole (no system backup can be made of it),
// and the restore goes on.
TEST_F(DatabaseFiles, UnreadableWorkingFileIsKeptAsideByTheRestore)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString original = dumpWorking();
    APPGLOB::gmCloseDatabase();
    writeText(dbPath, QByteArray(8192, 'x'));

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expect(QStringLiteral("The replaced database file could not be read, or a program that ended while changing "
                               "it left its journal or write-ahead log beside it. Kept aside: Tallydamaged.mdb."));
    msg->expect(QStringLiteral("Backup restored successfully"));
    ASSERT_TRUE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    EXPECT_EQ(dumpWorking(), original);
    EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))), QByteArray(8192, 'x'));
    EXPECT_EQ(folderFiles(),
        (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("Tallydamaged.mdb"), QStringLiteral("tally.mdb")}));
}

struct LogCase
{
    const char* name;
    const char* part; // "-journal": a journal some other file left; "-wal": the backup's own log of a change
    maintenance::RestoreKind kind;
    MsgAnswer answer;
};

class SourceWithALog : public DatabaseFiles, public ::testing::WithParamInterface<LogCase>
{
};

// Catches a restore that rolls a journal or write-ahead log lying beside the chosen backup into the
// restored copy unasked: the user is told what lies there and that it may not belong to the backup;
// No changes nothing (the working file, the backup and what lies beside it stay, no file is made),
// and only Yes rolls it in, which the success message then says.
TEST_P(SourceWithALog, IsRolledInOnlyWhenTheUserSaysSo)
{
    const LogCase& c = GetParam();
    const bool wal = QByteArray(c.part) == "-wal";
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString backedUp = dumpWorking();
    const QString source = file(QStringLiteral("TALLY.BAK"));
    const QString part = source + QString::fromLatin1(c.part);
    if (wal) {
        // A program that had the backup open in log mode ended after committing a change to the log.
        QByteArray withoutTheChange;
        QByteArray log;
        {
            dao::Database db;
            db.open(source);
            db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
            withoutTheChange = testsupport::fileBytes(source);
            db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (5, 'Lake', 6)"));
            log = testsupport::fileBytes(part);
        }
        writeText(source, withoutTheChange);
        writeText(part, log);
    } else {
        writeText(part, foreignHotJournal(work.path()));
    }
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    const QString before = dumpWorking();
    if (c.kind == maintenance::RestoreKind::RestoreMissing) {
        APPGLOB::gmCloseDatabase();
        ASSERT_TRUE(QFile::remove(dbPath));
    }
    const QStringList filesBefore = folderFiles();
    const QByteArray sourceBytes = testsupport::fileBytes(source);
    const QByteArray partBytes = testsupport::fileBytes(part);

    if (c.kind == maintenance::RestoreKind::Restore) {
        msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    }
    const QString what = wal ? QStringLiteral("write-ahead log") : QStringLiteral("journal");
    const QString it = wal ? QStringLiteral("log") : QStringLiteral("journal");
    msg->expect(QStringLiteral("A %1 (TALLY.BAK%2) lies beside the selected file (TALLY.BAK). Another program may be "
                               "writing to that file, or the %3 may belong to another file.\nRestore the backup with "
                               "the %3 rolled in? No cancels the restore and changes nothing.")
                    .arg(what, QString::fromLatin1(c.part), it),
        c.answer);
    if (c.answer == MsgAnswer::Yes) {
        msg->expect(QStringLiteral("Backup restored successfully\nThe %1 that lay beside TALLY.BAK was rolled into "
                                   "the restored database; TALLY.BAK and its %2 were not changed.")
                        .arg(what, it));
    }
    const bool restored = maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), c.kind);

    EXPECT_EQ(restored, c.answer == MsgAnswer::Yes);
    EXPECT_EQ(testsupport::fileBytes(source), sourceBytes);
    EXPECT_EQ(testsupport::fileBytes(part), partBytes);
    if (!restored) {
        EXPECT_EQ(folderFiles(), filesBefore);
        if (c.kind == maintenance::RestoreKind::Restore) {
            ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
            EXPECT_EQ(dumpWorking(), before);
        }
        return;
    }
    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
    EXPECT_NE(dumpWorking(), backedUp);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE ID = 5")).toString(),
        QStringLiteral("Lake"));
}

INSTANTIATE_TEST_SUITE_P(Sources,
    SourceWithALog,
    ::testing::Values(LogCase {"ForeignJournalCancelled", "-journal", maintenance::RestoreKind::Restore, MsgAnswer::No},
        LogCase {"ForeignJournalCancelledAtStart", "-journal", maintenance::RestoreKind::RestoreMissing, MsgAnswer::No},
        LogCase {"LogCancelled", "-wal", maintenance::RestoreKind::Restore, MsgAnswer::No},
        LogCase {"LogRolledIn", "-wal", maintenance::RestoreKind::Restore, MsgAnswer::Yes}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a restore that rolls in a journal naming a super-journal: SQLite reads the named file and
// deletes it, the working file itself when the journal names "tally.mdb" (the working folder is the
// current folder), or waits on it for ever when it is a pipe. Refused in words before the question
// about the journal, with nothing copied, the named file and the working file unchanged.
TEST_F(DatabaseFiles, ABackupWhoseJournalNamesAnotherFileIsRefusedBeforeTheQuestion)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    QTemporaryDir outside;
    const QString elsewhere = QDir(outside.path()).filePath(QStringLiteral("kept.mdb"));
    writeText(elsewhere, "a file of the user's");
    const QString pipe = QDir(outside.path()).filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const testsupport::TimeBound bound(std::chrono::seconds(60), "a restore whose journal names another file");
    for (const QByteArray& named : {QByteArray("tally.mdb"), QFile::encodeName(elsewhere), QFile::encodeName(pipe)}) {
        SCOPED_TRACE(named.toStdString());
        ASSERT_TRUE(testsupport::writeHostileJournal(file(QStringLiteral("TALLY.BAK-journal")), named));
        const QString before = dumpWorking();
        const QByteArray workingBytes = testsupport::fileBytes(dbPath);
        const QStringList filesBefore = folderFiles();

        msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        msg->expectPrefix(QStringLiteral("The selected file (TALLY.BAK) is not a Tallyvane database that can be "
                                         "restored.\nits journal (%1-journal) names another file")
                              .arg(file(QStringLiteral("TALLY.BAK"))));
        EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

        EXPECT_EQ(msg->pending(), 0);
        EXPECT_EQ(testsupport::fileBytes(dbPath), workingBytes);
        EXPECT_EQ(dumpWorking(), before);
        EXPECT_EQ(folderFiles(), filesBefore);
        EXPECT_EQ(readAll(elsewhere), QByteArray("a file of the user's"));
        EXPECT_TRUE(QFileInfo::exists(pipe));
    }
}

// Catches a restore that copied a journal beside the backup byte for byte whatever its size: one
// made 2 GB (sparse, costing nothing) beside a small backup took 2 GB of real room on the working
// folder's disk, and a larger one filled it. A journal larger than one of that backup can be is
// refused in words before the question about it, with nothing copied.
TEST_F(DatabaseFiles, AJournalLargerThanTheBackupCanHaveIsRefusedBeforeAnythingIsCopied)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString journal = file(QStringLiteral("TALLY.BAK-journal"));
    writeText(journal, foreignHotJournal(work.path()));
    {
        QFile grown(journal);
        ASSERT_TRUE(grown.resize(qint64(2) << 30));
    }
    const QString before = dumpWorking();
    const QStringList filesBefore = folderFiles();
    const testsupport::TimeBound bound(std::chrono::seconds(10), "a restore beside a journal of 2 GB");

    msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    msg->expectPrefix(QStringLiteral("The selected file (TALLY.BAK) is not a Tallyvane database that can be "
                                     "restored.\nits journal (%1) is 2048 MB, more than a journal of that file can "
                                     "hold (")
                          .arg(journal));
    EXPECT_FALSE(maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));

    EXPECT_EQ(msg->pending(), 0);
    EXPECT_EQ(dumpWorking(), before);
    EXPECT_EQ(folderFiles(), filesBefore);
    EXPECT_EQ(QFileInfo(journal).size(), qint64(2) << 30);
}

// Catches a restore of a read-only backup (as on read-only media, or made so with chmod a-w) that
// fails for an ordinary user: the backup's copy took the backup's mode and could not be written.
// It is restored, and the new working file takes the working file's mode.
TEST_F(DatabaseFiles, AReadOnlyBackupIsRestoredForAnOrdinaryUser)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString backedUp = dumpWorking();
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    ASSERT_TRUE(QFile::setPermissions(
        file(QStringLiteral("TALLY.BAK")), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QFileDevice::Permissions workingMode = QFile::permissions(dbPath);
    if (::geteuid() == 0) {
        for (const QString& folder : {work.path(), config.path()}) {
            ASSERT_EQ(
                ::chown(QFile::encodeName(folder).constData(), testsupport::ORDINARY_ID, testsupport::ORDINARY_ID), 0);
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(),
                              testsupport::ORDINARY_ID,
                              testsupport::ORDINARY_ID),
                    0);
            }
        }
    }

    const QString problem = testsupport::asOrdinaryUser([this] {
        msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        msg->expect(QStringLiteral("Backup restored successfully"));
        const bool restored
            = maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
        return restored ? QString() : msg->shown().join(u'|');
    });

    EXPECT_EQ(problem, QString());
    EXPECT_EQ(testsupport::dumpDatabaseFile(dbPath), backedUp);
    EXPECT_EQ(QFile::permissions(dbPath), workingMode);
}

// Catches a league file two scorekeepers of one group share narrowed to one of them: after the other
// restores a backup or compacts it (umask 022), the file was his and 0644, so the first could no
// longer start ("cannot be written: the file is read-only"), and a 0660 file became readable by
// every user. In a folder that hands its group down, the new working file keeps the group's reading
// and writing, never more than the replaced file gave, others never more than the umask gives; the
// other member of the group then starts and saves. The file must be made another user's (chown):
// root only.
TEST_F(DatabaseFiles, ASharedLeagueFileStaysUsableByTheGroupAfterRestoreAndCompact)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a file another user's needs root";
    }
    const gid_t group = testsupport::ORDINARY_ID; // the group both scorekeepers belong to

    const struct
    {
        const char* name;
        bool another; // the replaced file is another user's, else the user's own
        mode_t mode;
        mode_t expected;
    } cases[] = {
        {"the user's own 0664", false, 0664, 0664},
        {"another member's 0664", true, 0664, 0664},
        {"another member's 0660", true, 0660, 0660},
        {"another user's 0666", true, 0666, 0664},
    };

    const mode_t umaskBefore = ::umask(022);
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    ASSERT_EQ(::chown(QFile::encodeName(work.path()).constData(), 0, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 02775), 0);
    for (const bool restore : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(restore ? "restore, " : "compact, ") + c.name);
            ASSERT_EQ(::chown(QFile::encodeName(dbPath).constData(),
                          c.another ? testsupport::OTHER_ORDINARY_ID : ::geteuid(),
                          group),
                0);
            ASSERT_EQ(::chmod(QFile::encodeName(dbPath).constData(), c.mode), 0);
            if (restore) {
                msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
                msg->expect(QStringLiteral("Backup restored successfully"));
                ASSERT_TRUE(
                    maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
            } else {
                msg->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
                ASSERT_TRUE(maintenance::repairDatabase(true));
            }
            struct stat st = {};
            ASSERT_EQ(::stat(QFile::encodeName(dbPath).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.expected);
            EXPECT_EQ(st.st_gid, group);
            APPGLOB::gmCloseDatabase();
            frame::releaseDatabaseLock();
            const QString problem = testsupport::asOrdinaryUser([this] {
                const frame::StartupResult started = frame::startDatabase(work.path());
                if (!started.ok) {
                    return started.message;
                }
                const bool saved = frame::storeCurrentGame(0);
                APPGLOB::gmCloseDatabase();
                return saved ? QString() : QStringLiteral("not saved");
            });
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
        }
    }
    // Left alone: a file written for the user (a backup) over another member's file lends nothing
    // of that file; it gets the user's usual mode.
    const QString backup = file(QStringLiteral("TALLY.BAK"));
    ASSERT_EQ(::chown(QFile::encodeName(backup).constData(), testsupport::OTHER_ORDINARY_ID, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0666), 0);
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ::umask(umaskBefore);
}

// Runs work in a child process that ends at once, as a killed program does, when the file work
// reaches its step number killAt; answers whether it got there.
bool killedAt(int killAt, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        maintenance::setFileStepHook([&](const QString&) {
            if (++seen == killAt) {
                ::_exit(7);
            }
        });
        platform::setMsgBoxHandler(std::make_shared<AgreeingUser>());
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

// Kills run at each of its steps in turn (until a run reaches no step and ends), then makes each of
// those steps fail in this process (prepare runs before each such run, and run must answer false).
// After each run check sees the files (whether a kill may have left them wholly after, and the
// boxes shown) and puts the start back. Answers how many steps there were.
int killAndFailAtEveryStep(const std::function<bool()>& run,
    const std::function<void()>& prepare,
    const std::function<void(bool mayBeAfter, const QStringList& shown)>& check)
{
    int steps = 0;
    for (bool killed = true; killed;) {
        SCOPED_TRACE("killed at step " + std::to_string(steps + 1));
        killed = killedAt(steps + 1, [&run] { run(); });
        check(true, {});
        steps += killed ? 1 : 0;
    }
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE("failing at step " + std::to_string(failAt));
        int seen = 0;
        maintenance::setFileStepHook([&](const QString& name) {
            if (++seen == failAt) {
                throw dao::Error(SQLITE_IOERR, QStringLiteral("injected at ") + name);
            }
        });
        prepare();
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        EXPECT_FALSE(run());
        platform::setMsgBoxHandler(previous);
        maintenance::setFileStepHook({});
        check(false, user->shown);
    }
    return steps;
}

// killAndFailAtEveryStep for work on an open working file: the file is opened before each failing
// run, and a run that failed keeps it open (it is closed before check sees the files).
int killAndFailWithTheFileOpen(
    const QString& dbPath, const std::function<bool()>& run, const std::function<void(bool mayBeAfter)>& check)
{
    return killAndFailAtEveryStep(
        run,
        [&] { ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok); },
        [&](bool mayBeAfter, const QStringList& shown) {
            if (!mayBeAfter) {
                EXPECT_TRUE(APPGLOB::gDatabase.isOpen()) << shown.join(u'|').toStdString();
                APPGLOB::gmCloseDatabase();
            }
            check(mayBeAfter);
        });
}

// A restore killed, or failing, at any step leaves the working file wholly as it was or wholly the
// restored one, and the system backup absent or the previous working file; the work files a kill
// leaves go at the next start.
TEST_F(DatabaseFiles, RestoreKilledOrFailingAtAnyStepIsWholeBeforeOrAfter)
{
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString restored = dumpWorking();
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    const QString before = dumpWorking();
    APPGLOB::gmCloseDatabase();
    const QByteArray beforeBytes = testsupport::fileBytes(dbPath);
    const auto restore = [] {
        return maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore);
    };
    const auto wholeBeforeOrAfter = [&](bool mayBeAfter) {
        platform::removeStaleWorkFiles(work.path());
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
        const QString now = dumpWorking();
        EXPECT_TRUE(now == before || (mayBeAfter && now == restored));
        APPGLOB::gmCloseDatabase();
        if (QFile::exists(file(QStringLiteral("Tallybak.mdb")))) {
            EXPECT_EQ(testsupport::dumpDatabaseFile(file(QStringLiteral("Tallybak.mdb"))), before);
        }
        EXPECT_EQ(folderFiles().filter(QStringLiteral("tv-new")), QStringList());
        // Back to the start for the next step.
        writeText(dbPath, beforeBytes);
        QFile::remove(file(QStringLiteral("Tallybak.mdb")));
    };

    EXPECT_GE(killAndFailWithTheFileOpen(dbPath, restore, wholeBeforeOrAfter), 4);
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
}

// A repair of a damaged file killed, or failing, at any step leaves the working file wholly the
// damaged one or wholly the repaired one; a kill's work copy goes at the next start.
TEST_F(DatabaseFiles, RepairKilledOrFailingAtAnyStepIsWholeBeforeOrAfter)
{
    APPGLOB::gmCloseDatabase();
    const QList<int> lost = testsupport::breakTablePage(dbPath);
    ASSERT_FALSE(lost.isEmpty());
    const QByteArray damaged = testsupport::fileBytes(dbPath);
    const auto repair = [] {
        return maintenance::repairDatabase(false);
    };
    const auto wholeBeforeOrAfter = [&](bool mayBeAfter) {
        platform::removeStaleWorkFiles(work.path());
        if (testsupport::fileBytes(dbPath) != damaged) {
            EXPECT_TRUE(mayBeAfter);
            ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
            EXPECT_TRUE(APPGLOB::gDatabase.integrityCheck());
            EXPECT_EQ(
                APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toInt(), 300 - lost.size());
            APPGLOB::gmCloseDatabase();
            EXPECT_EQ(testsupport::fileBytes(file(QStringLiteral("Tallydamaged.mdb"))), damaged);
        }
        const QStringList left = folderFiles();
        EXPECT_TRUE(left == QStringList {QStringLiteral("tally.mdb")}
            || left == (QStringList {QStringLiteral("Tallydamaged.mdb"), QStringLiteral("tally.mdb")}))
            << left.join(u' ').toStdString();
        writeText(dbPath, damaged);
        QFile::remove(file(QStringLiteral("Tallydamaged.mdb")));
    };

    const int steps = killAndFailAtEveryStep(
        repair,
        [] {},
        [&](bool mayBeAfter, const QStringList& shown) {
            if (!mayBeAfter) {
                EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("Error while repairing the database:")));
                APPGLOB::gmCloseDatabase();
                EXPECT_EQ(testsupport::fileBytes(dbPath), damaged);
            }
            wholeBeforeOrAfter(mayBeAfter);
        });
    EXPECT_GE(steps, 2);
}

// Catches a recount of the lost statistics made on the working file once the repaired copy has
// replaced it, which a kill while it is written (a power cut) leaves short for good: the next start
// rolls its journal back and a second Repair finds the file sound. Killed at each step of the repair
// of a file that lost a Stats leaf, and at each statement after the working file was replaced (the
// 16 first, then every power of two), the working file after the next start is the damaged
// one, whole (Repair can be run again), or the repaired one with every Stats row of the undamaged
// file.
TEST_F(LostStatistics, RepairKilledAtAnyStepLeavesTheDamagedFileOrTheRecount)
{
    const QString copy = QDir(layout.path()).filePath(QStringLiteral("undamaged.mdb"));
    writeText(copy, pristine);
    const QMap<QString, QString> gameRows = statRows(copy, QStringLiteral("Stats"));
    const qint64 page = pageOfLeaf(QStringLiteral("Stats"), 5);
    ASSERT_GT(page, 1);
    damage((page - 1) * pageSize, QByteArray(pageSize, '\xA5'));
    const QByteArray damaged = testsupport::fileBytes(dbPath);
    const auto wholeAfterTheNextStart = [&] {
        auto user = std::make_shared<AgreeingUser>();
        const auto previous = platform::setMsgBoxHandler(user);
        const frame::StartupResult started = frame::startDatabase(work.path());
        platform::setMsgBoxHandler(previous);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        if (testsupport::fileBytes(dbPath) != damaged) {
            EXPECT_TRUE(started.ok) << started.message.toStdString();
            EXPECT_EQ(
                differing(gameRows, statRows(dbPath, QStringLiteral("Stats"))).mid(0, 8).join(u' ').toStdString(), "")
                << "the working file is neither the damaged one nor the repaired one with its recount";
        } else {
            EXPECT_EQ(started.problem, frame::StartupProblem::Damaged) << started.message.toStdString();
        }
        // Back to the start for the next kill.
        damage((page - 1) * pageSize, QByteArray(pageSize, '\xA5'));
    };
    int steps = 0;
    for (bool killed = true; killed; steps += killed ? 1 : 0) {
        SCOPED_TRACE("killed at step " + std::to_string(steps + 1));
        killed = killedAt(steps + 1, [] { maintenance::repairDatabase(false); });
        wholeAfterTheNextStart();
    }
    EXPECT_GE(steps, 4);
    int statements = 0;
    for (int kill = 1; kill > 0; kill = kill < 16 ? kill + 1 : kill * 2) {
        SCOPED_TRACE("killed at statement " + std::to_string(kill) + " after the working file was replaced");
        const pid_t pid = ::fork();
        if (pid == 0) {
            maintenance::setFileStepHook([kill](const QString& step) {
                if (step == u"working file replaced") {
                    dao::setStatementHookForTest([kill, seen = 0](const QString&) mutable {
                        if (++seen == kill) {
                            ::_exit(7);
                        }
                    });
                }
            });
            platform::setMsgBoxHandler(std::make_shared<AgreeingUser>());
            maintenance::repairDatabase(false);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        wholeAfterTheNextStart();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 7) {
            break;
        }
        statements = kill;
    }
    EXPECT_GT(statements, 0) << "no statement ran after the working file was replaced";
}

struct ReplacementCase
{
    const char* name;
    bool restore; // else a compacting repair
};

class ReplacementKilled : public DatabaseFiles, public ::testing::WithParamInterface<ReplacementCase>
{
};

// Catches a restore or compacting repair that a kill between two of its steps leaves with the
// previous system backup lost, or with the system backup a second name of the working file (every
// later change to the working file then changing "the backup" too): after the next start either the
// working file and the previous system backup are as they were, or the new working file is in place
// with the file it replaced as the system backup, a file of its own. A failure at any step leaves
// both as they were.
TEST_P(ReplacementKilled, LeavesTheOldFilesOrTheNewWithTheOldAsSystemBackup)
{
    const bool restore = GetParam().restore;
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
    ASSERT_TRUE(maintenance::backupDatabase(QStringLiteral("TALLY.BAK")));
    const QString restored = dumpWorking();
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League WHERE ID = 2"));
    const QString before = dumpWorking();
    APPGLOB::gmCloseDatabase();
    const QByteArray beforeBytes = testsupport::fileBytes(dbPath);
    const QString backup = file(QStringLiteral("Tallybak.mdb"));
    const QByteArray previousBackup("the previous system backup");
    writeText(backup, previousBackup);
    const auto run = [restore] {
        return restore ? maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore)
                       : maintenance::repairDatabase(true);
    };
    ino_t working = inodeOf(dbPath);
    const auto startAgain = [&](bool mayBeAfter) {
        const frame::StartupResult started = frame::startDatabase(work.path());
        ASSERT_TRUE(started.ok) << started.message.toStdString();
        const QString now = dumpWorking();
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        if (inodeOf(dbPath) == working) {
            EXPECT_EQ(now, before);
            EXPECT_EQ(testsupport::fileBytes(backup), previousBackup);
        } else {
            EXPECT_TRUE(mayBeAfter);
            EXPECT_EQ(now, restore ? restored : before);
            EXPECT_EQ(testsupport::dumpDatabaseFile(backup), before);
            EXPECT_NE(inodeOf(backup), inodeOf(dbPath));
        }
        EXPECT_EQ(folderFiles(),
            (QStringList {QStringLiteral("TALLY.BAK"), QStringLiteral("Tallybak.mdb"), QStringLiteral("tally.mdb")}));
        // Back to the start for the next step.
        writeText(dbPath, beforeBytes);
        writeText(backup, previousBackup);
        working = inodeOf(dbPath);
    };

    EXPECT_GE(killAndFailWithTheFileOpen(dbPath, run, startAgain), 4);
    ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath).ok);
}

INSTANTIATE_TEST_SUITE_P(Operations,
    ReplacementKilled,
    ::testing::Values(ReplacementCase {"Restore", true}, ReplacementCase {"CompactingRepair", false}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a work file whose name, made from a target's name as long as a name may be, no longer fits
// a file name ("unable to open database file"): the backup and the export to such a name work.
TEST_F(DatabaseFiles, BackupAndExportToTheLongestNameWork)
{
    const QString backup = QString(246, u'b') + QStringLiteral(".bak");
    ASSERT_EQ(backup.size(), 250);
    msg->expect(QStringLiteral("TALLY.MDB Database has been backed up to ") + backup);
    ASSERT_TRUE(maintenance::backupDatabase(backup));
    EXPECT_EQ(testsupport::dumpDatabaseFile(file(backup)), dumpWorking());

    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, ALeagueID, HTeamID, HLeagueID, Status) "
                                              "VALUES (5, 1, 1, 1, 1, 'Final')"));
    const QString exported = QString(246, u'e') + QStringLiteral(".mdb");
    ASSERT_TRUE(maintenance::exportGame(5, exported));
    dao::Database out;
    out.open(file(exported), dao::Database::Mode::ReadOnly);
    EXPECT_EQ(out.queryValue(QStringLiteral("SELECT ID FROM Game")).toInt(), 5);
    EXPECT_EQ(folderFiles().filter(QStringLiteral("tv-new")), QStringList());
}

} // namespace
