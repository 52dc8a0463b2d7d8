#include "frame/Startup.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/dao/Database.h"
#include "support/TestDb.h"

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

// A normal start copies the settings, stamps the version and writes the working folder into tally.ini.
TEST_F(StartDatabase, CopiesSettingsStampsVersionAndWritesTheIni)
{
    copyShipped();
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
    ::testing::Values(RefusedCase {"TextFile", "", "could not be opened"},
        RefusedCase {"NewerProgram", "PRAGMA user_version = 99", "newer version"},
        RefusedCase {"MissingColumn", "ALTER TABLE Player DROP COLUMN Bats", "Player.Bats"},
        RefusedCase {"NoSetupTable", "DROP TABLE Setup", "no Setup table"}),
    [](const auto& row) { return std::string(row.param.name); });

// Shutdown's store must land in the settings row, and closing twice must be harmless.
TEST_F(StartDatabase, StoresTheCurrentGameAndClosesTwice)
{
    copyShipped();
    ASSERT_TRUE(frame::startDatabase(work.path()).ok);
    int hookCalls = 0;
    APPGLOB::setCloseDatabaseHook([&] { ++hookCalls; });
    APPGLOB::glCurrentGameID = 40000;

    EXPECT_TRUE(frame::storeCurrentGame(APPGLOB::glCurrentGameID));
    APPGLOB::gmCloseDatabase();
    APPGLOB::gmCloseDatabase();
    APPGLOB::setCloseDatabaseHook(nullptr);

    EXPECT_EQ(hookCalls, 2);
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(APPGLOB::glCurrentGameID, 0);
    EXPECT_FALSE(frame::storeCurrentGame(5));
    dao::Database db;
    db.open(dbPath);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1")).toInt(), 40000);
}

} // namespace
