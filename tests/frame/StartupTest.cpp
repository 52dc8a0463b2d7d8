#include "frame/Startup.h"

#include <chrono>
#include <functional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/CurrentGameId.h"
#include "frame/PrintFile.h"
#include "frame/StartupCheck.h"
#include "frame/Upgrade.h"
#include "platform/FileKind.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "support/EnvGuard.h"
#include "support/FullDisk.h"
#include "support/OrdinaryUser.h"
#include "support/OtherProgram.h"
#include "support/SpecialFiles.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second lock must fail while the first is held, and succeed once it is released.
TEST(SingleInstance, SecondAttemptFailsWhileTheFirstHolds)
{
    QTemporaryDir dir;
    auto first = frame::acquireSingleInstance(dir.path());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame::acquireSingleInstance(dir.path()), nullptr);
    first.reset();
    EXPECT_NE(frame::acquireSingleInstance(dir.path()), nullptr);
    EXPECT_EQ(frame::alreadyRunningMessage(), QStringLiteral("Tally already running"));
}

// Catches an instance lock another user could take: without XDG_RUNTIME_DIR (su, sudo -u, ssh) Qt
// refused the runtime folder the other user had made under the user's name, and the lock fell back
// to one fixed name in the shared temporary folder, which the other user then held: every start said
// "Tally already running". Without the session's runtime folder the lock lives in the user's own
// settings folder; two starts of the user's own still meet there.
TEST(SingleInstance, WithoutARuntimeFolderTheLockIsInTheUsersOwnFolder)
{
    const testsupport::EnvGuard runtimeGuard("XDG_RUNTIME_DIR");
    const testsupport::EnvGuard tmpGuard("TMPDIR");
    const testsupport::EnvGuard configGuard("XDG_CONFIG_HOME");
    QTemporaryDir shared;
    QTemporaryDir config;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    // The other user's runtime folder under the user's name, and a program of the other user's
    // holding the lock of the old fixed name.
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const QString runtime
        = QDir(shared.path()).filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        ASSERT_EQ(
            ::chown(
                QFile::encodeName(runtime).constData(), testsupport::OTHER_ORDINARY_ID, testsupport::OTHER_ORDINARY_ID),
            0);
    } else {
        QFile notAFolder(runtime);
        ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    }
    QLockFile others(QDir(shared.path()).filePath(QStringLiteral("tallyvane.lock")));
    ASSERT_TRUE(others.tryLock(0));

    auto first = frame::acquireSingleInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QFileInfo(first->fileName()).absolutePath(), QFileInfo(platform::configDir()).absoluteFilePath());
    EXPECT_EQ(frame::acquireSingleInstance(), nullptr);
    first.reset();
    EXPECT_NE(frame::acquireSingleInstance(), nullptr);
}

struct RepairCase
{
    const char* name;
    QList<int> ids; // Setup rows before, each with Batters = its id
    frame::SetupRepair expected;
    int batters; // Batters of row 1 afterwards
    int rowsAfter;
};

class SetupRepairTest : public ::testing::TestWithParam<RepairCase>
{
};

// The settings row must end as ID 1 with the user's settings kept; only an empty table gets defaults.
TEST_P(SetupRepairTest, KeepsTheSettings)
{
    const RepairCase& c = GetParam();
    testsupport::TestDb t;
    t.db().execute(QStringLiteral("DELETE FROM Setup"));
    for (int id : c.ids) {
        t.db().execute(QStringLiteral("INSERT INTO Setup (ID, Batters, Heading1) VALUES (?, ?, ?)"),
            {id, id, QStringLiteral("Row %1").arg(id)});
    }

    EXPECT_EQ(frame::repairSetupRow(t.db()), c.expected);

    EXPECT_EQ(t.db().queryValue(QStringLiteral("SELECT count(*) FROM Setup")).toInt(), c.rowsAfter);
    EXPECT_EQ(t.db().queryValue(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), c.batters);
    EXPECT_EQ(frame::repairSetupRow(t.db()), frame::SetupRepair::None);
}

INSTANTIATE_TEST_SUITE_P(Rows,
    SetupRepairTest,
    ::testing::Values(RepairCase {"Rows5And7", {7, 5}, frame::SetupRepair::Renumbered, 5, 1},
        RepairCase {"OnlyRow7", {7}, frame::SetupRepair::Renumbered, 7, 1},
        RepairCase {"Empty", {}, frame::SetupRepair::Inserted, 0, 1},
        RepairCase {"Row1AndOthers", {1, 3}, frame::SetupRepair::None, 1, 2}),
    [](const auto& row) { return std::string(row.param.name); });

class StartDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        APPGLOB::resetState();
        dbPath = QDir(work.path()).filePath(QStringLiteral("tally.mdb"));
    }

    void TearDown() override
    {
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        APPGLOB::resetState();
    }

    void copyShipped()
    {
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
    }

    void edit(const QString& sql, const QVariantList& params = {})
    {
        dao::Database db;
        db.open(dbPath);
        db.execute(sql, params);
    }

    QTemporaryDir work;
    QTemporaryDir config;
    QString dbPath;
};

// A normal start copies the settings, stamps the version, reads the report footer texts and writes
// the working folder into tally.ini.
TEST_F(StartDatabase, CopiesSettingsStampsVersionAndWritesTheIni)
{
    copyShipped();
    const QString banner = APPGLOB::gsPrtFooterBanner;
    ASSERT_TRUE(
        platform::Profile(platform::iniFilePath())
            .writeString(QStringLiteral("Print"), QStringLiteral("FooterBanner"), QStringLiteral("Our League")));
    edit(
        QStringLiteral("UPDATE Setup SET Version = 13, Build = 3, Type = 0, Batters = 10, Fielders = 10, "
                       "InningsPerGame = 7, DisplayStats = 0, TeamID = 42, CurrentGameID = 17, PlayLogWinVisible = 0"));

    const frame::StartupResult r = frame::startDatabase(work.path());

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(APPGLOB::giSportType, 0);
    EXPECT_EQ(APPGLOB::giSetupBatters, 10);
    EXPECT_EQ(APPGLOB::giSetupInnings, 7);
    EXPECT_EQ(APPGLOB::giDisplayStats, 0);
    EXPECT_EQ(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("42"));
    EXPECT_EQ(r.currentGameId, 17);
    EXPECT_EQ(r.panels[frame::PlayLogWinVisible], std::optional<bool>(false));
    EXPECT_EQ(r.panels[frame::ScoreboardWinVisible], std::optional<bool>(true));
    const auto stamp = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Version, Build FROM Setup WHERE ID = 1"));
    EXPECT_FLOAT_EQ(float(stamp.value(0).value(0).toDouble()), frame::PROGRAM_VERSION);
    EXPECT_EQ(stamp.value(0).value(1).toInt(), frame::PROGRAM_BUILD);
    EXPECT_EQ(
        platform::Profile(platform::iniFilePath()).readString(QStringLiteral("Directory"), QStringLiteral("Current")),
        QDir(work.path()).absolutePath());
    EXPECT_EQ(frame::boardCaption(APPGLOB::giSportType), QStringLiteral("Tallyvane Softball"));
    EXPECT_EQ(APPGLOB::gsPrtFooterBanner, QStringLiteral("Our League"));
    APPGLOB::gsPrtFooterBanner = banner;
}

class SettingsFileStart : public StartDatabase, public ::testing::WithParamInterface<testsupport::SpecialFile>
{
};

// Catches a start-up that hangs on a settings file that is a pipe (or reads a device or a file of
// hundreds of megabytes), that says nothing of it, or that writes to it.
TEST_P(SettingsFileStart, StartsWithTheDefaultsAndLeavesTheFileAlone)
{
    copyShipped();
    const QString ini = platform::iniFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    constexpr qint64 OVERSIZED = 300 * 1024 * 1024;
    if (const std::string why = testsupport::makeSpecialFile(ini, GetParam(), OVERSIZED); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const auto kind = platform::fileKind(ini, false);
    const QString banner = APPGLOB::gsPrtFooterBanner;

    frame::StartupResult r;
    {
        const testsupport::TimeBound bound(std::chrono::seconds(10), "start-up with an odd settings file");
        r = frame::startDatabase(work.path());
    }

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices.first().startsWith(QStringLiteral("The settings file ") + ini + u' '))
        << r.notices.first().toStdString();
    EXPECT_TRUE(r.notices.first().contains(QStringLiteral("untouched"))) << r.notices.first().toStdString();
    EXPECT_EQ(APPGLOB::gsPrtFooterBanner, banner);
    EXPECT_EQ(platform::fileKind(ini, false), kind);
    if (GetParam() == testsupport::SpecialFile::Oversized) {
        EXPECT_EQ(QFileInfo(ini).size(), OVERSIZED);
    }
    // Nothing is written to it later in the run either (the game filter, the working folder).
    EXPECT_FALSE(platform::Profile().writeString(
        QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("All")));
    EXPECT_EQ(platform::fileKind(ini, false), kind);
}

INSTANTIATE_TEST_SUITE_P(StartDatabase,
    SettingsFileStart,
    ::testing::Values(testsupport::SpecialFile::Folder,
        testsupport::SpecialFile::Pipe,
        testsupport::SpecialFile::Device,
        testsupport::SpecialFile::Oversized),
    [](const auto& row) { return std::string(testsupport::specialFileName(row.param)); });

// Catches start-up writing a working folder whose name holds a control byte into the settings file:
// the next start would warn that the file holds bytes that are not text and run on the default
// settings from then on.
TEST_F(StartDatabase, WorkingFolderNamedWithAControlByteLeavesTheSettingsReadable)
{
    const QString folder = QDir(work.path())
                               .filePath(QStringLiteral("Season\x01"
                                                        "2026"));
    ASSERT_TRUE(QDir().mkpath(folder));
    dbPath = QDir(folder).filePath(QStringLiteral("tally.mdb"));
    copyShipped();
    ASSERT_TRUE(platform::Profile(platform::iniFilePath())
                    .writeString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("Final")));

    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        const frame::StartupResult r = frame::startDatabase(folder);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.notices.join(u'|').toStdString(), "");
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
    }
    EXPECT_EQ(
        platform::Profile(platform::iniFilePath()).readString(QStringLiteral("Game_Search"), QStringLiteral("Status")),
        QStringLiteral("Final"));
}

class JournalKindStart : public StartDatabase, public ::testing::WithParamInterface<testsupport::SpecialFile>
{
};

// Catches a start-up that hangs when the journal beside a sound working file is a named pipe (SQLite
// opens a journal it takes for a hot one before anything else looks at it), or reads a device there:
// whatever stands at the journal's name that is no regular file stops start-up at once, in the
// words a folder there gets, and the working file is left as it was.
TEST_P(JournalKindStart, IsRefusedBeforeTheFileIsOpened)
{
    copyShipped();
    const QString journal = dbPath + QStringLiteral("-journal");
    if (const std::string why = testsupport::makeSpecialFile(journal, GetParam()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const QByteArray before = testsupport::fileBytes(dbPath);

    frame::StartupResult r;
    {
        const testsupport::TimeBound bound(std::chrono::seconds(10), "start-up beside an odd journal");
        r = frame::startDatabase(work.path());
    }

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, frame::StartupProblem::Unusable);
    EXPECT_EQ(r.message.toStdString(),
        QStringLiteral("A journal lies beside the database file %1, left by a write that did not finish. Before it is "
                       "rolled into the file, a copy of both is kept, and that copy could not be made:\n%2\nNothing "
                       "has been changed.")
            .arg(dbPath,
                GetParam() == testsupport::SpecialFile::Folder
                    ? QStringLiteral("%1 is a folder, not a file.").arg(journal)
                    : QStringLiteral("%1 is not a regular file.").arg(journal))
            .toStdString());
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(testsupport::fileBytes(dbPath), before);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("tally.mdb")});
}

INSTANTIATE_TEST_SUITE_P(StartDatabase,
    JournalKindStart,
    ::testing::Values(testsupport::SpecialFile::Folder,
        testsupport::SpecialFile::Pipe,
        testsupport::SpecialFile::Device,
        testsupport::SpecialFile::Socket),
    [](const auto& row) { return std::string(testsupport::specialFileName(row.param)); });

// Catches start-up writing the working folder into a file that is no settings file through the
// settings file's link (or replacing the link by a copy of that file's text), or saying nothing of it:
// the file is left untouched, with the warning among the notices.
TEST_F(StartDatabase, SettingsLinkToAFileNotInTheSettingsFormIsLeftUntouched)
{
    copyShipped();
    const QString ini = platform::iniFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    const QString target = QDir(config.path()).filePath(QStringLiteral("passwd"));
    const QByteArray text("root:x:0:0:root:/root:/bin/bash\nscorer:x:1000:1000::/home/scorer:/bin/sh\n");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ASSERT_TRUE(QFile::link(target, ini));

    const frame::StartupResult r = frame::startDatabase(work.path());

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices.first().startsWith(
        QStringLiteral("The settings file %1 (a link to %2) is not a settings file:").arg(ini, target)))
        << r.notices.first().toStdString();
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(testsupport::fileBytes(target), text);
}

// An emptied upload address is refilled, a typed one is kept; a second start writes nothing.
TEST_F(StartDatabase, RefillsOnlyAnEmptyAddressAndASecondStartChangesNothing)
{
    copyShipped();
    edit(QStringLiteral("UPDATE Setup SET WebAddr = ?, WebAddrGet = ?"),
        {QStringLiteral("   "), QStringLiteral("https://mine.example/get")});

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    EXPECT_EQ(APPGLOB::gsWebAddr, frame::BUILTIN_UPLOAD_ADDRESS);
    EXPECT_EQ(APPGLOB::gsWebAddrGet, QStringLiteral("https://mine.example/get"));
    APPGLOB::gmCloseDatabase();
    const QString afterFirst = testsupport::dumpDatabaseFile(dbPath);

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    APPGLOB::gmCloseDatabase();
    EXPECT_EQ(testsupport::dumpDatabaseFile(dbPath), afterFirst);
}

// An old-shape file is upgraded at the first start; the second start changes nothing.
TEST_F(StartDatabase, UpgradesAnOldFileOnce)
{
    testsupport::writeOldShapeDb(dbPath, 5);

    const frame::StartupResult r = frame::startDatabase(work.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(APPGLOB::gDatabase.userVersion(), frame::SCHEMA_VERSION);
    EXPECT_EQ(APPGLOB::giSetupBatters, 10);
    APPGLOB::gmCloseDatabase();
    const QString afterFirst = testsupport::dumpDatabaseFile(dbPath);

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    APPGLOB::gmCloseDatabase();
    EXPECT_EQ(testsupport::dumpDatabaseFile(dbPath), afterFirst);
}

struct FullDiskStartCase
{
    const char* name;
    const char* sql; // run on a copy of the shipped file after a first start; "old" an old-shape file
    bool starts;
};

class FullDiskStart : public StartDatabase, public ::testing::WithParamInterface<FullDiskStartCase>
{
};

// Catches start-up on a full disk blaming the settings: a file that needs nothing written starts, one
// that must be written first (stamped, upgraded, an address refilled) is refused with the full disk
// named and the file left as it was.
TEST_P(FullDiskStart, NamesTheDiskAndChangesNothing)
{
    const FullDiskStartCase& c = GetParam();
    testsupport::installDiskLayer();
    if (QByteArray(c.sql) == "old") {
        testsupport::writeOldShapeDb(dbPath);
    } else {
        copyShipped();
        ASSERT_TRUE(frame::startDatabase(work.path()).ok);
        APPGLOB::gmCloseDatabase();
        if (*c.sql) {
            edit(QString::fromUtf8(c.sql));
        }
    }
    const QByteArray before = testsupport::fileBytes(dbPath);

    frame::StartupResult r;
    {
        const testsupport::FullDisk full;
        r = frame::startDatabase(work.path());
    }

    EXPECT_EQ(r.ok, c.starts) << r.message.toStdString();
    EXPECT_EQ(r.message.toStdString(),
        c.starts ? std::string()
                 : QStringLiteral("The database file %1 could not be made ready for this version of Tallyvane: the "
                                  "disk that holds %2 is full.\nThe file has not been changed; make room on that "
                                  "disk, then start Tallyvane again.")
                       .arg(dbPath, work.path())
                       .toStdString());
    EXPECT_EQ(APPGLOB::gDatabase.isOpen(), c.starts);
    APPGLOB::gmCloseDatabase();
    EXPECT_EQ(testsupport::fileBytes(dbPath), before);
}

INSTANTIATE_TEST_SUITE_P(Files,
    FullDiskStart,
    ::testing::Values(FullDiskStartCase {"Stamped", "", true},
        FullDiskStartCase {"NotStamped", "UPDATE Setup SET Version = 13, Build = 3", false},
        FullDiskStartCase {"EmptiedAddress", "UPDATE Setup SET WebAddr = ''", false},
        FullDiskStartCase {"OldShape", "old", false}),
    [](const auto& row) { return std::string(row.param.name); });

// An older file whose upgrade rewrites more pages than SQLite keeps in memory: an old-shape Stats
// table of many seasons' rows, so that pages of the file are written before the upgrade ends.
void writeLargeOldShapeDb(const QString& path)
{
    testsupport::writeOldShapeDb(path);
    dao::Database db;
    db.open(path);
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO Stats (GameID, PlayerID, TeamID, StatStrikeoutsS, StatStrikeoutsL) "
                              "SELECT 1, 1, 1, i % 7, i % 5 FROM n"));
    db.execute(QStringLiteral("COMMIT"));
}

struct UpgradeRoomCase
{
    const char* name;
    double journalShare; // the room left, as a share of what the journal needs ...
    double growthShare; // ... plus a share of what the file grows by
};

class UpgradeRoom : public StartDatabase, public ::testing::WithParamInterface<UpgradeRoomCase>
{
};

// Catches an upgrade refused on a full disk that left the file changed: pages of the file were written
// before the disk ran full, and the journal that would undo them was left beside it, while the user
// was told that the file had not been changed. A file moved alone was damaged; freeing the room the
// upgrade needs was not enough, as the journal made the next start keep a copy of the whole file.
// Each refusal leaves the file byte for byte as it was with no journal beside it, and the next start
// with only the room the upgrade needs keeps every setting and row.
TEST_P(UpgradeRoom, RefusedUpgradeLeavesTheFileAsItWas)
{
    const UpgradeRoomCase& c = GetParam();
    const testsupport::TimeBound bound(std::chrono::seconds(120), "the upgrade on a full disk");
    testsupport::installDiskLayer();
    const QString measured = QDir(work.path()).filePath(QStringLiteral("measured"));
    ASSERT_TRUE(QDir().mkpath(measured));
    writeLargeOldShapeDb(QDir(measured).filePath(QStringLiteral("tally.mdb")));
    long long journal = 0;
    long long growth = 0;
    QString upgraded;
    {
        const testsupport::DiskUse use;
        ASSERT_TRUE(frame::startDatabase(measured).ok);
        journal = use.journal();
        growth = use.database() + use.temporary();
        upgraded = testsupport::dumpDatabase(APPGLOB::gDatabase);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
    }
    ASSERT_GT(growth, 0);

    writeLargeOldShapeDb(dbPath);
    const QByteArray before = testsupport::fileBytes(dbPath);
    frame::StartupResult r;
    {
        const testsupport::FullDisk full(
            static_cast<long long>(double(journal) * c.journalShare + double(growth) * c.growthShare));
        r = frame::startDatabase(work.path());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("is full"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("The file has not been changed"))) << r.message.toStdString();
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    EXPECT_TRUE(testsupport::fileBytes(dbPath) == before);
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral("-journal")));

    {
        const testsupport::FullDisk full(journal + growth);
        r = frame::startDatabase(work.path());
    }
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.keptCopy, QString());
    EXPECT_EQ(APPGLOB::giSportType, 0);
    EXPECT_EQ(APPGLOB::giSetupBatters, 10);
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), upgraded);
}

INSTANTIATE_TEST_SUITE_P(Room,
    UpgradeRoom,
    ::testing::Values(UpgradeRoomCase {"BelowTheJournal", 0.5, 0},
        UpgradeRoomCase {"TheJournalAndPartOfTheGrowth", 1, 0.5},
        UpgradeRoomCase {"AlmostEnough", 1, 0.95}),
    [](const auto& row) { return std::string(row.param.name); });

struct FullPlaceCase
{
    const char* name;
    testsupport::DiskPlace place;
    const char* said; // %1 the file, %2 the working folder, %3 the folder for SQLite's temporary files
    const char* variable = "TMPDIR"; // what names the folder for SQLite's temporary files; "" none
    double roomShare = 0; // the room left on the full disks, as a share of the file's size
};

class FullPlaceStart : public StartDatabase, public ::testing::WithParamInterface<FullPlaceCase>
{
};

// Catches an upgrade refused for want of room that blamed the working folder's disk when only the
// folder SQLite writes a rebuild's temporary files to (TMPDIR) was full: the user freed room in the
// wrong place and still could not start. The full one is named, both when it cannot be told which.
// Also catches a disk counted short only below the file's size, where the upgrade writes about twice
// that to it ("make room on both disks" where only the working folder's was short), and the
// temporary folder called TMPDIR where SQLITE_TMPDIR chose it or no variable did.
TEST_P(FullPlaceStart, NamesThePlaceThatIsFull)
{
    const FullPlaceCase& c = GetParam();
    const testsupport::EnvGuard sqliteTmp("SQLITE_TMPDIR");
    const testsupport::EnvGuard tmp("TMPDIR");
    QTemporaryDir temporary;
    qunsetenv("SQLITE_TMPDIR");
    qunsetenv("TMPDIR");
    if (*c.variable) {
        qputenv(c.variable, QFile::encodeName(temporary.path()));
    }
    testsupport::installDiskLayer();
    writeLargeOldShapeDb(dbPath);
    const QByteArray before = testsupport::fileBytes(dbPath);

    frame::StartupResult r;
    {
        const testsupport::FullDisk full(
            static_cast<long long>(double(QFileInfo(dbPath).size()) * c.roomShare), c.place);
        r = frame::startDatabase(work.path());
    }

    EXPECT_FALSE(r.ok);
    const QString said = QString::fromUtf8(c.said)
                             .replace(QStringLiteral("%1"), dbPath)
                             .replace(QStringLiteral("%2"), QDir(work.path()).canonicalPath())
                             .replace(QStringLiteral("%3"), platform::sqliteTempDir());
    EXPECT_EQ(r.message.toStdString(), said.toStdString());
    APPGLOB::gmCloseDatabase();
    EXPECT_TRUE(testsupport::fileBytes(dbPath) == before);
}

INSTANTIATE_TEST_SUITE_P(Places,
    FullPlaceStart,
    ::testing::Values(FullPlaceCase {"WorkingFolder",
                          testsupport::DiskPlace::Working,
                          "The database file %1 could not be made ready for this version of Tallyvane: the disk that "
                          "holds %2 is full.\nThe file has not been changed; make room on that disk, then start "
                          "Tallyvane again."},
        FullPlaceCase {"TemporaryFolder",
            testsupport::DiskPlace::Temporary,
            "The database file %1 could not be made ready for this version of Tallyvane: the disk that holds %3, the "
            "folder for SQLite's temporary files (TMPDIR), is full.\nThe file has not been changed; make room on that "
            "disk, or name a folder on a disk with room in TMPDIR, then start Tallyvane again."},
        FullPlaceCase {"Both",
            testsupport::DiskPlace::Both,
            "The database file %1 could not be made ready for this version of Tallyvane: the disk that holds %2, or "
            "the one that holds %3, the folder for SQLite's temporary files (TMPDIR), is full.\nThe file has not "
            "been changed; make room on both disks, then start Tallyvane again."},
        FullPlaceCase {"WorkingFolderShortOfTheUpgradeNotOfTheFile",
            testsupport::DiskPlace::Working,
            "The database file %1 could not be made ready for this version of Tallyvane: the disk that "
            "holds %2 is full.\nThe file has not been changed; make room on that disk, then start "
            "Tallyvane again.",
            "TMPDIR",
            1.2},
        FullPlaceCase {"TemporaryFolderOfSqliteTmpdir",
            testsupport::DiskPlace::Temporary,
            "The database file %1 could not be made ready for this version of Tallyvane: the disk that holds %3, the "
            "folder for SQLite's temporary files (SQLITE_TMPDIR), is full.\nThe file has not been changed; make room "
            "on that disk, or name a folder on a disk with room in SQLITE_TMPDIR, then start Tallyvane again.",
            "SQLITE_TMPDIR"},
        FullPlaceCase {"TemporaryFolderNamedByNoVariable",
            testsupport::DiskPlace::Temporary,
            "The database file %1 could not be made ready for this version of Tallyvane: the disk that holds %3, the "
            "folder for SQLite's temporary files, is full.\nThe file has not been changed; make room on that disk, or "
            "name a folder on a disk with room in TMPDIR, then start Tallyvane again.",
            ""}),
    [](const auto& row) { return std::string(row.param.name); });

struct CleanCloseCase
{
    const char* name;
    bool checked; // this session's check found the file sound
    std::function<void(const QString& dbPath)> after; // what happens to the file after the close
    bool clean;
};

class CleanClose : public StartDatabase, public ::testing::WithParamInterface<CleanCloseCase>
{
};

// Catches a start that skips the whole-file check of a file that may not be as the program left it:
// only a file unchanged since a close that followed a sound check counts as closed cleanly.
TEST_P(CleanClose, OnlyAnUnchangedCheckedFileCounts)
{
    const CleanCloseCase& c = GetParam();
    copyShipped();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    EXPECT_FALSE(frame::startupCheckNsecs() == 0); // a file never closed by the program is checked first
    APPGLOB::gmCloseDatabase();
    frame::setWorkingFileChecked(c.checked);
    frame::recordCleanClose(dbPath);
    if (c.after) {
        c.after(dbPath);
    }

    EXPECT_EQ(frame::closedCleanly(dbPath), c.clean);
    const frame::StartupResult r = frame::startDatabase(work.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.checkDeferred, c.clean);
    EXPECT_FALSE(frame::closedCleanly(dbPath)); // until this session ends cleanly in its turn
}

INSTANTIATE_TEST_SUITE_P(Files,
    CleanClose,
    ::testing::Values(CleanCloseCase {"Unchanged", true, {}, true},
        CleanCloseCase {"CheckNotFinished", false, {}, false},
        CleanCloseCase {"WrittenAfter",
            true,
            [](const QString& path) {
                dao::Database db;
                db.open(path);
                db.execute(QStringLiteral("UPDATE Setup SET Batters = 11"));
            },
            false},
        CleanCloseCase {"JournalBeside",
            true,
            [](const QString& path) {
                QFile journal(path + QStringLiteral("-journal"));
                ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            },
            false},
        CleanCloseCase {"AnotherFolderClosedSince",
            true,
            [](const QString&) {
                QTemporaryDir other;
                const QString file = QDir(other.path()).filePath(QStringLiteral("tally.mdb"));
                ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), file));
                frame::recordCleanClose(file);
            },
            true},
        CleanCloseCase {"AnotherFileCopiedOver",
            true,
            [](const QString& path) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), path));
            },
            false}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches the check after the board keeping the program's own writes waiting (a commit waits for
// every reader, and gives up after the busy timeout on a large file): while a write holds the file
// the check gives way, and it ends once the write is committed.
TEST_F(StartDatabase, CheckAfterTheBoardGivesWayToWrites)
{
    copyShipped();
    testsupport::addPlayRows(dbPath, 300);
    frame::setWorkingFileChecked(false);
    dao::Database writer;
    writer.open(dbPath);
    writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
    writer.execute(QStringLiteral("UPDATE Setup SET Batters = 12"));

    frame::startBackgroundCheck(dbPath, nullptr, [](const QString&) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(frame::workingFileChecked());
    writer.execute(QStringLiteral("COMMIT"));
    for (int waited = 0; !frame::workingFileChecked() && waited < 200; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    EXPECT_TRUE(frame::workingFileChecked());
    frame::stopBackgroundCheck();
}

struct WriterCase
{
    const char* name;
    const char* sql; // run on the file after a first start; "old" an old-shape file; "clean" a clean close
    const char* needs; // what start-up must write, named in the message; "" when it writes nothing
};

class StartBesideAWriter : public StartDatabase, public ::testing::WithParamInterface<WriterCase>
{
};

// Catches a start-up that takes the write lock on a file it need not write (another program's write
// transaction then ends the program with the file "could not be read"), or that blames the file for
// the lock: a current file opens beside the writer, which commits afterwards; a file start-up must
// write first is refused with the other program named, and nothing is changed.
TEST_P(StartBesideAWriter, OpensACurrentFileOrNamesTheLock)
{
    const WriterCase& c = GetParam();
    if (QByteArray(c.sql) == "old") {
        testsupport::writeOldShapeDb(dbPath, 5);
    } else {
        copyShipped();
        ASSERT_TRUE(frame::startDatabase(work.path()).ok);
        APPGLOB::gmCloseDatabase();
        if (QByteArray(c.sql) == "clean") {
            frame::setWorkingFileChecked(true);
            frame::recordCleanClose(dbPath);
            ASSERT_TRUE(frame::closedCleanly(dbPath));
        } else if (*c.sql) {
            edit(QString::fromUtf8(c.sql));
        }
        frame::releaseDatabaseLock();
    }
    const QString before = testsupport::dumpDatabaseFile(dbPath);
    dao::Database writer;
    writer.open(dbPath);
    writer.execute(QStringLiteral("BEGIN IMMEDIATE"));

    const frame::StartupResult r = frame::startDatabase(work.path());

    if (!*c.needs) {
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
        EXPECT_EQ(APPGLOB::giSetupBatters,
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt());
        // Start-up holds nothing that keeps the other program's commit waiting.
        writer.execute(QStringLiteral("UPDATE Setup SET Batters = 12 WHERE ID = 1"));
        writer.execute(QStringLiteral("COMMIT"));
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), 12);
        return;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, frame::StartupProblem::Unusable);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The database file %1 is locked by another program").arg(dbPath)))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.needs))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("nothing has been changed"))) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QStringLiteral("could not be read"))) << r.message.toStdString();
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    writer.execute(QStringLiteral("ROLLBACK"));
    writer.close();
    EXPECT_EQ(testsupport::dumpDatabaseFile(dbPath), before);
}

INSTANTIATE_TEST_SUITE_P(Files,
    StartBesideAWriter,
    ::testing::Values(WriterCase {"CurrentFile", "", ""},
        WriterCase {"CurrentFileClosedCleanly", "clean", ""},
        WriterCase {"OlderStamp", "UPDATE Setup SET Version = 13, Build = 3", "version"},
        WriterCase {"EmptiedAddress", "UPDATE Setup SET WebAddr = ''", "upload address"},
        WriterCase {"SetupRowRenumbered", "UPDATE Setup SET ID = 5", "Setup row"},
        WriterCase {"OldShape", "old", "up to date"}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a file another program holds with an exclusive lock (it is writing its changes into the
// file) refused as one that "could not be opened. 5: database is locked": it gets the program's own
// words for a locked file, as a reserved lock does, whether or not start-up must write to it.
TEST_F(StartDatabase, AnExclusiveLockIsToldAsTheOtherProgramsLock)
{
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "an older file" : "a current file");
        QFile::remove(dbPath);
        if (old) {
            testsupport::writeOldShapeDb(dbPath);
        } else {
            copyShipped();
            ASSERT_TRUE(frame::startDatabase(work.path()).ok);
            APPGLOB::gmCloseDatabase();
            frame::releaseDatabaseLock();
        }
        const QByteArray before = testsupport::fileBytes(dbPath);
        dao::Database writer;
        writer.open(dbPath);
        writer.execute(QStringLiteral("BEGIN EXCLUSIVE"));

        const frame::StartupResult r = frame::startDatabase(work.path());

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, frame::StartupProblem::Unusable);
        EXPECT_EQ(r.message.toStdString(),
            QStringLiteral("The database file %1 is locked by another program, which is changing it, and it could not "
                           "be read.\nClose that program, then try again; nothing has been changed.")
                .arg(dbPath)
                .toStdString());
        EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
        writer.execute(QStringLiteral("ROLLBACK"));
        writer.close();
        frame::releaseDatabaseLock();
        EXPECT_TRUE(testsupport::fileBytes(dbPath) == before);
    }
}

struct HeldWriteCase
{
    const char* name;
    const char* begin; // how the other program began its write
    const char* sql; // run on the file after a first start
    const char* says; // what the refusal says; "" when start-up goes on
};

class StartBesideAHeldWrite : public StartDatabase, public ::testing::WithParamInterface<HeldWriteCase>
{
};

// Catches a start-up that took another program's open write for a crash: its journal was called
// one a crash left, "rolled into the file" though nothing was, with the file and journal kept as
// Tallykept.mdb and Tallykept.journal (a new full copy at every try, under an exclusive lock), while
// the other program's commit landed afterwards. The journal of a held write is that write's own:
// nothing is copied, no roll-in is told, start-up goes on as beside that lock, and the other
// program's commit is kept.
TEST_P(StartBesideAHeldWrite, LeavesTheOtherProgramsJournalToIt)
{
    const HeldWriteCase& c = GetParam();
    copyShipped();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    edit(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Local', 9)"));
    if (*c.sql) {
        edit(QString::fromUtf8(c.sql));
    }
    dao::Database writer;
    writer.open(dbPath);
    writer.execute(QString::fromUtf8(c.begin));
    writer.execute(QStringLiteral("UPDATE League SET Name = 'Renamed'"));
    ASSERT_GT(QFileInfo(dbPath + QStringLiteral("-journal")).size(), 0);

    const frame::StartupResult r = frame::startDatabase(work.path());

    EXPECT_EQ(r.keptCopy, QString());
    EXPECT_EQ(QDir(work.path()).entryList({QStringLiteral("Tallykept*")}, QDir::Files), QStringList());
    for (const QString& told : r.notices + QStringList {r.message}) {
        EXPECT_FALSE(told.contains(QStringLiteral("rolled"))) << told.toStdString();
    }
    if (*c.says) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("is locked by another program"))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("nothing has been changed"))) << r.message.toStdString();
    } else {
        EXPECT_TRUE(r.ok) << r.message.toStdString();
    }
    writer.execute(QStringLiteral("COMMIT"));
    writer.close();
    APPGLOB::gmCloseDatabase();
    dao::Database after;
    after.open(dbPath);
    EXPECT_EQ(after.queryValue(QStringLiteral("SELECT Name FROM League")).toString(), QStringLiteral("Renamed"));
}

INSTANTIATE_TEST_SUITE_P(Locks,
    StartBesideAHeldWrite,
    ::testing::Values(HeldWriteCase {"ReservedOnACurrentFile", "BEGIN IMMEDIATE", "", ""},
        HeldWriteCase {
            "ReservedOnAFileToStamp", "BEGIN IMMEDIATE", "UPDATE Setup SET Version = 13, Build = 3", "version"},
        HeldWriteCase {"Exclusive", "BEGIN EXCLUSIVE", "", "could not be read"}),
    [](const auto& row) { return std::string(row.param.name); });

struct OtherProgramCase
{
    const char* name;
    const char* sql; // run on the file after a first start
    const char* holding; // what the other program does and stays with
    const char* ending; // what it does before it closes the file
    bool writing; // it holds a write lock
    const char* needs; // what start-up says it must do to the file; "" when it cannot open it
};

class StartBesideAnotherProgram : public StartDatabase, public ::testing::WithParamInterface<OtherProgramCase>
{
};

// Catches a start-up beside another program that only has the file open, idle in write-ahead-log
// mode with a commit not yet folded into the file: each start kept a full copy of the file and the
// log (Tallykept.mdb and .wal, then Tallykept1, one more at every try) as if a crash had left the
// log, and said the program "is changing it"; a reader's transaction (BEGIN; SELECT) was "changing
// it" too when start-up had to write. The log of an index another program holds is that program's:
// nothing is copied, the file is said to be open in that program, "changing it" only beside a
// write lock, and the other program's change is in the file once it closes.
TEST_P(StartBesideAnotherProgram, KeepsNothingAndSaysWhetherItIsChangingTheFile)
{
    const OtherProgramCase& c = GetParam();
    const auto kept = [this] {
        return QDir(work.path()).entryList({QStringLiteral("Tallykept*")}, QDir::Files).join(u' ').toStdString();
    };
    copyShipped();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    if (*c.sql) {
        edit(QString::fromUtf8(c.sql));
    }
    testsupport::OtherProgram other(dbPath, c.holding, c.ending);
    ASSERT_TRUE(other.ready());

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        const frame::StartupResult r = frame::startDatabase(work.path());

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, frame::StartupProblem::Unusable);
        EXPECT_EQ(r.keptCopy.toStdString(), "");
        EXPECT_EQ(kept(), "");
        const QString says = c.writing
            ? QStringLiteral("The database file %1 is locked by another program, which is changing it, and ")
            : QStringLiteral("The database file %1 is open in another program, and ");
        EXPECT_TRUE(r.message.startsWith(says.arg(dbPath))) << r.message.toStdString();
        if (*c.needs) {
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.needs))) << r.message.toStdString();
        }
        EXPECT_TRUE(r.message.contains(QStringLiteral("nothing has been changed"))) << r.message.toStdString();
        for (const QString& told : r.notices) {
            EXPECT_FALSE(told.contains(QStringLiteral("rolled"))) << told.toStdString();
        }
        EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    }

    ASSERT_TRUE(other.end());
    const frame::StartupResult r = frame::startDatabase(work.path());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(Batters) FROM Setup")).toInt(), 12);
    if (c.writing) {
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(Fielders) FROM Setup")).toInt(), 11);
    }
    EXPECT_EQ(kept(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs,
    StartBesideAnotherProgram,
    ::testing::Values(
        OtherProgramCase {"LogModeIdleWithACommitNotFoldedIn",
            "",
            "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE Setup SET Batters = 12 WHERE ID = 1",
            "",
            false,
            ""},
        OtherProgramCase {"LogModeWriting",
            "",
            "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE Setup SET Batters = 12 WHERE ID = 1; "
            "BEGIN IMMEDIATE; UPDATE Setup SET Fielders = 11 WHERE ID = 1",
            "COMMIT",
            true,
            ""},
        OtherProgramCase {"ReaderWhileTheSetupRowMustBeRepaired",
            "UPDATE Setup SET ID = 5",
            "BEGIN; SELECT count(*) FROM Setup",
            "COMMIT; UPDATE Setup SET Batters = 12",
            false,
            "repair its Setup row"}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusedCase
{
    const char* name;
    const char* sql; // run on a copy of the shipped file; empty: the file is text, not a database
    const char* messagePart;
};

class RefusedStart : public StartDatabase, public ::testing::WithParamInterface<RefusedCase>
{
};

// A file the program cannot work on stops start-up with a clear message and stays as it was.
TEST_P(RefusedStart, StopsWithAMessageAndLeavesTheFile)
{
    const RefusedCase& c = GetParam();
    if (*c.sql) {
        copyShipped();
        edit(QString::fromUtf8(c.sql));
    } else {
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("This is a text file, not a database.\n");
    }
    QFile before(dbPath);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    const frame::StartupResult r = frame::startDatabase(work.path());

    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.messagePart))) << r.message.toStdString();
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    QFile after(dbPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files,
    RefusedStart,
    ::testing::Values(RefusedCase {"TextFile", "", "is damaged"},
        RefusedCase {"NewerProgram", "PRAGMA user_version = 99", "newer version"},
        RefusedCase {"MissingColumn", "ALTER TABLE Player DROP COLUMN Bats", "Player.Bats"},
        RefusedCase {"NoSetupTable", "DROP TABLE Setup", "no Setup table"}),
    [](const auto& row) { return std::string(row.param.name); });

void execOn(const QString& path, const QString& sql)
{
    dao::Database db;
    db.open(path);
    db.execute(sql);
}

struct OddFile
{
    const char* name;
    std::function<void(const QString& path)> make;
    const char* refusal; // part of the refusal message; "" when the file must be upgraded
    int movedLooking = 3; // the game row's clutch strikeouts after the upgrade (its old looking ones)
    const char* notice = ""; // part of the first start's notice
    const char* betweenStarts = ""; // SQL run on the file between the first and the second start
    std::function<void(dao::Database&)> check = {}; // what else the upgraded file must hold
};

class OddFileStart : public StartDatabase, public ::testing::WithParamInterface<OddFile>
{
protected:
    QVariant value(dao::Database& db, const char* sql)
    {
        return db.queryValue(QString::fromUtf8(sql));
    }

    // The shape of the shipped file: the split's rows, the renamed and summed definitions, every
    // column; the game row's looking strikeouts moved exactly once.
    void expectShippedShape(dao::Database& db, int clutchSwinging, int looking)
    {
        EXPECT_EQ(frame::missingCatalogueColumns(db), QStringList());
        const auto split = db.queryRows(QStringLiteral("SELECT StatisticID, UserCode, CompCode, Formula FROM "
                                                       "Statistics WHERE StatisticID IN (100, 101) ORDER BY 1"));
        ASSERT_EQ(split.size(), 2);
        EXPECT_EQ(split[0][1].toString() + u'|' + split[0][2].toString() + u'|' + split[0][3].toString(),
            QStringLiteral("Strikeouts-CS|statstrikeoutsCS| "));
        EXPECT_EQ(split[1][1].toString() + u'|' + split[1][2].toString() + u'|' + split[1][3].toString(),
            QStringLiteral("Strikeouts-CL|statstrikeoutsCL| "));
        EXPECT_EQ(value(db,
                      "SELECT group_concat(UserCode, '|') FROM (SELECT UserCode FROM Statistics WHERE "
                      "StatisticID IN (16, 17) ORDER BY StatisticID)")
                      .toString(),
            QStringLiteral("Strikeouts-S|Strikeouts-L"));
        EXPECT_EQ(value(db, "SELECT Formula FROM Statistics WHERE StatisticID = 85").toString(),
            QStringLiteral("[16] + [17] + [100] + [101]"));
        EXPECT_EQ(value(db,
                      "SELECT count(*) FROM Statistics WHERE UserCode IN ('Comment', 'Position2', "
                      "'DoublePlay', 'TriplePlay')")
                      .toInt(),
            4);
        EXPECT_EQ(value(db, "SELECT StatStrikeoutsCS || '|' || StatStrikeoutsL FROM Stats").toString(),
            QStringLiteral("%1|%2").arg(clutchSwinging).arg(looking));
        EXPECT_EQ(value(db, "SELECT StatStrikeoutsCS || '|' || StatStrikeoutsL FROM StatsYTD").toString(),
            QStringLiteral("0|3"));
    }
};

// Old and odd files at start-up: each is either brought to the shipped file's shape, once, or
// refused with its message and left byte for byte as it was.
TEST_P(OddFileStart, UpgradesOnceOrIsRefusedUntouched)
{
    const OddFile& c = GetParam();
    c.make(dbPath);
    const QByteArray before = testsupport::fileBytes(dbPath);

    const frame::StartupResult first = frame::startDatabase(work.path());
    APPGLOB::gmCloseDatabase();

    if (*c.refusal) {
        EXPECT_FALSE(first.ok);
        EXPECT_TRUE(first.message.contains(QString::fromUtf8(c.refusal))) << first.message.toStdString();
        EXPECT_EQ(testsupport::fileBytes(dbPath), before);
        return;
    }
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_EQ(first.notices.join(u'\n').contains(QString::fromUtf8(c.notice)), true)
        << first.notices.join(u'\n').toStdString();
    EXPECT_EQ(first.notices.isEmpty(), !*c.notice);
    {
        dao::Database db;
        db.open(dbPath);
        expectShippedShape(db, c.movedLooking, 0);
        // Counts the user makes afterwards must not move at a later start.
        db.execute(QStringLiteral("UPDATE Stats SET StatStrikeoutsL = 4"));
        if (*c.betweenStarts) {
            db.execute(QString::fromUtf8(c.betweenStarts));
        }
    }

    const frame::StartupResult second = frame::startDatabase(work.path());
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(second.notices, QStringList());
    APPGLOB::gmCloseDatabase();
    dao::Database db;
    db.open(dbPath);
    expectShippedShape(db, c.movedLooking, 4);
    // The innings rule holds once no league breaks it.
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Bad', 13)")), dao::Error);
    if (c.check) {
        c.check(db);
    }
}

INSTANTIATE_TEST_SUITE_P(Files,
    OddFileStart,
    ::testing::Values(OddFile {"Counter85", [](const QString& p) { testsupport::writeOldShapeDb(p); }, ""},
        OddFile {"Counter97",
            [](const QString& p) {
                testsupport::writeOldShapeDb(p);
                execOn(p, QStringLiteral("UPDATE sqlite_sequence SET seq = 97 WHERE name = 'Statistics'"));
            },
            ""},
        OddFile {"UserFormulaAtKey100",
            [](const QString& p) {
                testsupport::writeOldShapeDb(p);
                execOn(p,
                    QStringLiteral(
                        "INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, StatType) VALUES "
                        "(100, 'AllK', '', 900, '[16] + [17]', 'Statistics'), "
                        "(102, 'TwiceK', '', 900, '[100] * 2 + [#100]', 'Statistics');"
                        "INSERT INTO Columns (ReportID, \"Column\", col_statisticid) VALUES (1, 1, 100)"));
            },
            "",
            3,
            "",
            "",
            [](dao::Database& db) {
                const qint64 moved
                    = db.queryValue(QStringLiteral("SELECT StatisticID FROM Statistics WHERE UserCode = 'AllK'"))
                          .toLongLong();
                EXPECT_GT(moved, 102);
                EXPECT_EQ(
                    db.queryValue(QStringLiteral("SELECT Formula FROM Statistics WHERE StatisticID = 102")).toString(),
                    QStringLiteral("[%1] * 2 + [#100]").arg(moved));
                EXPECT_EQ(db.queryValue(QStringLiteral("SELECT col_statisticid FROM Columns")).toLongLong(), moved);
            }},
        OddFile {"NullLookingStrikeouts",
            [](const QString& p) {
                testsupport::writeOldShapeDb(p);
                execOn(p, QStringLiteral("UPDATE Stats SET StatStrikeoutsL = NULL"));
            },
            "",
            0},
        OddFile {"LeagueOfTwoInningsFixedBeforeTheSecondStart",
            [](const QString& p) {
                testsupport::writeOldShapeDb(p);
                execOn(p, QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Tiny', 2)"));
            },
            "",
            3,
            "Tiny (2 innings)",
            "UPDATE League SET Innings = 9 WHERE ID = 2"},
        OddFile {"ForeignFile",
            [](const QString& p) {
                dao::Database db;
                db.open(p, dao::Database::Mode::Create);
                db.execute(QStringLiteral("CREATE TABLE Setup (ID INTEGER PRIMARY KEY, Colour TEXT, Size INTEGER);"
                                          "INSERT INTO Setup VALUES (2, 'red', 1), (3, 'blue', 2), (4, 'green', 3)"));
            },
            "damaged:\nIts tables' definitions lack League, Team"},
        OddFile {"MissingTableWithSetupRows5And7",
            [](const QString& p) {
                testsupport::writeOldShapeDb(p, 5);
                execOn(p, QStringLiteral("INSERT INTO Setup (ID, Type) VALUES (7, 1); DROP TABLE EventGame"));
            },
            "Its tables' definitions lack EventGame"}),
    [](const auto& row) { return std::string(row.param.name); });

struct UnwritableCase
{
    const char* name;
    bool folder; // the folder is read-only, else the file
};

class UnwritableStart : public StartDatabase, public ::testing::WithParamInterface<UnwritableCase>
{
};

// A file the program cannot write must stop start-up at once, named, instead of failing at the
// first write with a misleading "could not be read".
TEST_P(UnwritableStart, IsRefusedWithTheFileNamed)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write to read-only files and folders";
    }
    copyShipped();
    const QString target = GetParam().folder ? work.path() : dbPath;
    const QFileDevice::Permissions was = QFile::permissions(target);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray before = testsupport::fileBytes(dbPath);

    const frame::StartupResult r = frame::startDatabase(work.path());
    QFile::setPermissions(target, was);

    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The database file %1 cannot be written").arg(dbPath)))
        << r.message.toStdString();
    EXPECT_EQ(testsupport::fileBytes(dbPath), before);
}

INSTANTIATE_TEST_SUITE_P(Files,
    UnwritableStart,
    ::testing::Values(UnwritableCase {"ReadOnlyFile", false}, UnwritableCase {"ReadOnlyFolder", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches start-up telling a user to make another user's read-only working file writable, which he
// cannot: the owner is named as the one who can (or an administrator). The user's own read-only file
// keeps the words that tell him to make it writable. The files must be made an ordinary user's
// (chown): root only.
TEST_F(StartDatabase, AnotherUsersReadOnlyFileIsRefusedNamingItsOwner)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making the files ordinary users' needs root";
    }

    const struct
    {
        const char* name;
        uid_t owner;
        const char* words;
    } cases[] = {
        {"another user's file",
            testsupport::OTHER_ORDINARY_ID,
            "cannot be written: the file is read-only, and it belongs to the user with id 65533. Only the user with "
            "id 65533 (or an administrator) can make it writable."},
        {"the user's own file",
            testsupport::ORDINARY_ID,
            "cannot be written: the file is read-only.\nTallyvane writes "
            "to the file and beside it in its folder; make both writable"},
    };

    copyShipped();
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0777), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(QFile::encodeName(dbPath).constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dbPath).constData(), 0444), 0);
        const QByteArray before = testsupport::fileBytes(dbPath);
        const QString said = testsupport::asOrdinaryUser([this] { return frame::startDatabase(work.path()).message; });
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.words))) << said.toStdString();
        EXPECT_EQ(testsupport::fileBytes(dbPath), before);
    }
}

// Catches the private copies of picked files piling up in the folder for work files: a program
// killed while it read one left its folder there for good. Such a folder is removed at start, while
// the one a running program reads (another installation sharing the folder) is kept.
TEST_F(StartDatabase, RemovesCopiesLeftByAProgramThatEndedAndKeepsOneInUse)
{
    copyShipped();
    QTemporaryDir temp;
    const testsupport::EnvGuard guard("TEMP");
    qputenv("TEMP", QFile::encodeName(temp.path()));
    const auto copies = [&temp] {
        return QDir(temp.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const pid_t killed = ::fork();
    if (killed == 0) {
        const dao::ForeignCopy reading(dbPath);
        ::_exit(0); // as a kill: nothing is cleaned up
    }
    int status = 0;
    ::waitpid(killed, &status, 0);
    const QStringList left = copies();
    const dao::ForeignCopy inUse(dbPath);
    QStringList made = copies();
    for (const QString& folder : left) {
        made.removeOne(folder);
    }
    ASSERT_EQ(left.size(), 1);
    ASSERT_EQ(made.size(), 1);
    const QString inUseFolder = made.constFirst();

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);

    EXPECT_EQ(copies(), QStringList {inUseFolder});
    EXPECT_TRUE(QFileInfo::exists(inUse.path()));
}

// A damaged page must be found before anything is written, and the user pointed to Repair.
TEST_F(StartDatabase, DamagedFileIsRefusedBeforeAnyWrite)
{
    copyShipped();
    ASSERT_FALSE(testsupport::breakTablePage(dbPath).isEmpty());
    const QByteArray before = testsupport::fileBytes(dbPath);

    const frame::StartupResult r = frame::startDatabase(work.path());

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, frame::StartupProblem::Damaged);
    EXPECT_TRUE(r.message.contains(QStringLiteral("is damaged"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("Repair"))) << r.message.toStdString();
    EXPECT_EQ(testsupport::fileBytes(dbPath), before);
}

// Two programs on one file overwrite each other's plays: the second, reaching the file from another
// folder through a symbolic or a hard link, is refused. Catches "Tally already running" said when
// the file's lock is held (another user's Tallyvane, who holds it cannot be told): the words name the
// file open in another Tallyvane; "already running" is the user's own instance lock's alone.
TEST_F(StartDatabase, SecondProgramOnTheSameFileIsRefused)
{
    copyShipped();
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        QTemporaryDir elsewhere;
        const QString link = QDir(elsewhere.path()).filePath(QStringLiteral("tally.mdb"));
        if (hard) {
            ASSERT_EQ(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(link).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::link(dbPath, link));
        }
        auto other = frame::acquireDatabaseLock(dbPath);
        ASSERT_NE(other, nullptr);
        const QByteArray before = testsupport::fileBytes(dbPath);

        const frame::StartupResult refused = frame::startDatabase(elsewhere.path());

        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.problem, frame::StartupProblem::OpenElsewhere);
        EXPECT_EQ(refused.message,
            QStringLiteral("The database file %1 is open in another Tallyvane (another user's, or another of your "
                           "own).\nClose it there, then try again; nothing has been changed.")
                .arg(link));
        EXPECT_FALSE(refused.message.contains(QStringLiteral("already running")));
        EXPECT_EQ(testsupport::fileBytes(dbPath), before);

        other.reset();
        ASSERT_TRUE(frame::startDatabase(elsewhere.path()).ok);
        EXPECT_EQ(frame::acquireDatabaseLock(dbPath), nullptr);
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
    }
}

// Copies a killed backup, restore or repair left beside the files are removed at the next start;
// other files are not. Catches a sweep that takes a file of the user's named like the repair's work
// file ("Pack2025.mdb") for the program's own.
TEST_F(StartDatabase, RemovesStaleWorkFiles)
{
    copyShipped();
    const QStringList stale = {QStringLiteral(".tally.mdb.tv-new1"),
        QStringLiteral(".tally.mdb.tv-new1-journal"),
        QStringLiteral(".Tallybak.mdb.tv-new2"),
        QStringLiteral(".TALLY.BAK.tv-new12"),
        QStringLiteral(".Pack####.MDB.tv-new1"),
        QStringLiteral("Pack####.MDB"),
        QStringLiteral("Pack####.MDB-journal")};
    const QStringList kept = {QStringLiteral(".keep.tv-newer"),
        QStringLiteral("Pack.mdb"),
        QStringLiteral("Package.mdb"),
        QStringLiteral("Pack0001.MDB"),
        QStringLiteral("Pack2025.mdb"),
        QStringLiteral("pack1999.MDB"),
        QStringLiteral("pack0002.mdb-journal"),
        QStringLiteral("notes.txt")};
    for (const QString& name : stale + kept) {
        QFile f(QDir(work.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Another user's work files, in a folder a group shares: his step in progress, kept. Only root
    // can make them (chown).
    const QStringList others = {QStringLiteral(".tally.mdb.tv-new2"), QStringLiteral(".tally.mdb.tv-new2-journal")};
    for (const QString& name : ::geteuid() == 0 ? others : QStringList()) {
        QFile f(QDir(work.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(::fchown(f.handle(), testsupport::OTHER_ORDINARY_ID, testsupport::OTHER_ORDINARY_ID), 0);
    }

    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    if (::geteuid() == 0) {
        for (const QString& name : others) {
            EXPECT_TRUE(QFile::remove(QDir(work.path()).filePath(name))) << name.toStdString();
        }
    }

    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList {QStringLiteral(".keep.tv-newer"),
            QStringLiteral("Pack.mdb"),
            QStringLiteral("Pack0001.MDB"),
            QStringLiteral("Pack2025.mdb"),
            QStringLiteral("Package.mdb"),
            QStringLiteral("notes.txt"),
            QStringLiteral("pack0002.mdb-journal"),
            QStringLiteral("pack1999.MDB"),
            QStringLiteral("tally.mdb")}));
}

// A work file for a target whose name is as long as a name may be still fits a file name, with
// SQLite's journal after it, and is found again as stale.
TEST(WorkFiles, NamesFitAndAreFoundAgain)
{
    QTemporaryDir dir;
    for (const QString& name : QStringList {QString(250, u'b') + QStringLiteral(".bak"), QString(120, QChar(0x00e9))}) {
        const QString work = platform::workFileName(name, 1234567890);
        EXPECT_LE(QFile::encodeName(work + QStringLiteral("-journal")).size(), 255);
        EXPECT_TRUE(work.startsWith(u'.' + name.left(100)));
        for (const QString& file : QStringList {work, work + QStringLiteral("-journal")}) {
            QFile f(QDir(dir.path()).filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.size();
        }
        platform::removeStaleWorkFiles(dir.path(), name);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_EQ(platform::workFileName(QStringLiteral("TALLY.BAK"), 2), QStringLiteral(".TALLY.BAK.tv-new2"));
}

// Shutdown's store must land in the settings row, and closing twice must be harmless.
TEST_F(StartDatabase, StoresTheCurrentGameAndClosesTwice)
{
    copyShipped();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    int hookCalls = 0;
    APPGLOB::setCloseDatabaseHook([&] { ++hookCalls; });
    frame::setCurrentGameSource([] { return frame::CurrentGameView {40000, QStringLiteral("In Prog")}; });

    EXPECT_TRUE(frame::storeCurrentGame(frame::currentGameId()));
    APPGLOB::gmCloseDatabase();
    APPGLOB::gmCloseDatabase();
    APPGLOB::setCloseDatabaseHook(nullptr);

    EXPECT_EQ(hookCalls, 2);
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    frame::setCurrentGameSource(nullptr);
    EXPECT_EQ(frame::currentGameId(), 0);
    EXPECT_FALSE(frame::storeCurrentGame(5));
    dao::Database db;
    db.open(dbPath);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1")).toInt(), 40000);
}

} // namespace
