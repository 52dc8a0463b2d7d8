#include "maintenance/SeasonPurge.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"

namespace {

const char* const TABLES[]
    = {"Stats", "StatsYTD", "Event", "EventGame", "Play", "Game", "Roster", "Inning", "Player", "Team", "League"};

// The shipped database on APPGLOB::gDatabase with one row in each table a purge may empty.
class SeasonPurge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("tally.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, path).ok);
        for (const char* table : TABLES) {
            APPGLOB::gDatabase.execute(
                QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral(" DEFAULT VALUES"));
        }
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = 7"));
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Team SET Wins = 5, Losses = 3, Ties = 1, WinPct = 0.5"));
    }

    void TearDown() override
    {
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
    }

    // The tables that still hold rows, in TABLES order, blank-separated.
    static QString remaining()
    {
        QStringList left;
        for (const char* table : TABLES) {
            if (APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt()
                > 0) {
                left << QLatin1String(table);
            }
        }
        return left.join(u' ');
    }

    static qint64 currentGame()
    {
        return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1"))
            .toLongLong();
    }

    // The team's Wins, Losses, Ties and WinPct, blank-separated; empty without a team.
    static QString teamRecord()
    {
        const QList<QVariantList> rows
            = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Wins, Losses, Ties, WinPct FROM Team"));
        QStringList record;
        for (const QVariant& value : rows.value(0)) {
            record << value.toString();
        }
        return record.join(u' ');
    }

    QTemporaryDir m_dir;
};

struct PurgeCase
{
    const char* name;
    maintenance::PurgeOptions options;
    maintenance::PurgeOutcome outcome;
    const char* left;
    qint64 currentGame;
    const char* teamRecord;
};

class SeasonPurgeDepth : public SeasonPurge, public ::testing::WithParamInterface<PurgeCase>
{
};

// Each depth empties its own tables and the statistics, events and plays, and nothing more; only a
// purge of the games forgets the current game and starts the teams' records from nothing (a kept
// record would count last season's games in the new standings).
TEST_P(SeasonPurgeDepth, EmptiesTheChosenTables)
{
    const PurgeCase& c = GetParam();
    EXPECT_EQ(maintenance::purgeSeason(c.options), c.outcome);
    EXPECT_EQ(remaining(), QString::fromLatin1(c.left));
    EXPECT_EQ(currentGame(), c.currentGame);
    EXPECT_EQ(teamRecord(), QString::fromLatin1(c.teamRecord));
}

INSTANTIATE_TEST_SUITE_P(Depths,
    SeasonPurgeDepth,
    ::testing::Values(PurgeCase {"nothing",
                          {},
                          maintenance::PurgeOutcome::Nothing,
                          "Stats StatsYTD Event EventGame Play Game Roster Inning Player Team League",
                          7,
                          "5 3 1 0.5"},
        PurgeCase {"plays",
            {false, false, false, false, true},
            maintenance::PurgeOutcome::Purged,
            "Game Roster Inning Player Team League",
            7,
            "5 3 1 0.5"},
        PurgeCase {"games",
            {false, false, false, true, true},
            maintenance::PurgeOutcome::Games,
            "Player Team League",
            0,
            "0 0 0 0"},
        PurgeCase {"all", {true, true, true, true, true}, maintenance::PurgeOutcome::Games, "", 0, ""}),
    [](const ::testing::TestParamInfo<PurgeCase>& row) { return std::string(row.param.name); });

// The status line names every table before and after it is emptied, in the purge's order.
TEST_F(SeasonPurge, ReportsEachTableInOrder)
{
    QStringList shown;
    maintenance::purgeSeason({true, true, true, true, true}, [&shown](const QString& text) { shown << text; });
    QStringList expected;
    for (const char* table : TABLES) {
        expected << QStringLiteral("Purging ") + QLatin1String(table) + QStringLiteral("s...")
                 << QStringLiteral("Purged all records in ") + QLatin1String(table);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.first(), QStringLiteral("Purging Statss..."));
}

// A table that cannot be emptied leaves every table as it was, the current game included.
TEST_F(SeasonPurge, AFailureChangesNothing)
{
    APPGLOB::gDatabase.execute(QStringLiteral(
        "CREATE TEMP TRIGGER keepLeagues BEFORE DELETE ON League BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_THROW(maintenance::purgeSeason({true, true, true, true, true}), dao::Error);
    EXPECT_EQ(remaining(), QStringLiteral("Stats StatsYTD Event EventGame Play Game Roster Inning Player Team League"));
    EXPECT_EQ(currentGame(), 7);
}

} // namespace
