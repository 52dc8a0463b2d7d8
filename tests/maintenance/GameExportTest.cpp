#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "WorkingFolderTest.h"
#include "exchange/ExportGameRows.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

namespace {

const QString CURRENT_FILE = QStringLiteral("The current database file was selected.\nPlease select a different file");

// A working folder with the working database holding a Final game of exchangetest::addFinalGame.
class GameExport : public maintenancetest::WorkingFolderTest
{
protected:
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_game = exchangetest::addFinalGame(APPGLOB::gDatabase);
    }

    static QVariant valueIn(const QString& path, const QString& sql)
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        return db.queryValue(sql);
    }

    QTemporaryDir m_elsewhere;
    exchangetest::SourceGame m_game;
};

// Catches a missing table, rows of other games, a shared league or its team written twice, the
// soft-deleted player of the game's statistics left out, and a file left beside the target.
TEST_F(GameExport, WritesTheGameWithItsTeamsPlayersAndRows)
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE ID = 103"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Player (TeamID, WholeName, DeleteCode) VALUES (11, 'Gone', "
                                              "-1)"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Play (GameID, Codes) VALUES (2, 'T')"));
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("game one.mdb"));

    ASSERT_TRUE(maintenance::exportGame(m_game.game, target));

    const QString counts = QStringLiteral(
        "SELECT (SELECT count(*) FROM Setup) || ' ' || (SELECT count(*) FROM Game) || ' ' || (SELECT count(*) FROM "
        "Team) || ' ' || (SELECT count(*) FROM League) || ' ' || (SELECT count(*) FROM Player) || ' ' || (SELECT "
        "count(*) FROM Play) || ' ' || (SELECT count(*) FROM Stats) || ' ' || (SELECT count(*) FROM Inning) || ' ' "
        "|| (SELECT count(*) FROM Roster)");
    EXPECT_EQ(valueIn(target, counts).toString(), QStringLiteral("1 1 2 1 6 6 6 4 6"));
    EXPECT_EQ(valueIn(target, QStringLiteral("SELECT group_concat(ID) FROM Player WHERE DeleteCode <> 0")).toString(),
        QStringLiteral("103"));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList {QStringLiteral("game one.mdb")});
    EXPECT_TRUE(maintenance::checkDatabaseFile(target).isEmpty());
}

// Catches an export stamped with the working file's schema version: an installation still at the
// version whose columns the export holds refuses a file of a larger number as a newer program's.
TEST_F(GameExport, CarriesTheVersionOfItsColumnsForInstallationsNotYetUpgraded)
{
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("game.mdb"));
    ASSERT_TRUE(maintenance::exportGame(m_game.game, target));
    EXPECT_EQ(valueIn(target, QStringLiteral("PRAGMA user_version")).toInt(), 1);
}

// Catches the working database (under its name, through a link or in another letter case) or the
// system backup overwritten by an export; nothing is written then.
TEST_F(GameExport, RefusesTheWorkingDatabaseAndTheSystemBackupAsTargets)
{
    const QByteArray before = [&] {
        QFile f(dbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString link = QDir(m_elsewhere.path()).filePath(QStringLiteral("export.mdb"));
    ASSERT_TRUE(QFile::link(dbPath, link));

    const struct
    {
        QString target;
        QString says;
    } cases[] = {
        {dbPath, CURRENT_FILE},
        {QStringLiteral("TALLY.MDB"), CURRENT_FILE},
        {link, CURRENT_FILE},
        {file(QStringLiteral("Tallybak.mdb")),
            QStringLiteral("The system backup database file was selected.\nPlease select a different file")},
    };

    for (const auto& c : cases) {
        msg->expect(c.says);
        EXPECT_FALSE(maintenance::exportGame(m_game.game, c.target)) << c.target.toStdString();
    }
    QFile f(dbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Tallybak.mdb"))));
}

// Catches a partial file left under the user's name, or an older export replaced, when writing fails.
TEST_F(GameExport, AFailedWriteLeavesNoFileAndKeepsAnOlderOne)
{
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("game.mdb"));
    maintenance::setFileStepHook([](const QString& table) {
        if (table == u"Player") {
            throw dao::Error(13, QStringLiteral("database or disk is full"));
        }
    });
    msg->expect(QStringLiteral("Error occurred during export process.\n13:  database or disk is full"));
    EXPECT_FALSE(maintenance::exportGame(m_game.game, target));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList());

    {
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older export");
    }
    msg->expect(QStringLiteral("Error occurred during export process.\n13:  database or disk is full"));
    EXPECT_FALSE(maintenance::exportGame(m_game.game, target));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList {QStringLiteral("game.mdb")});
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older export"));
}

// Catches a game that is not Final, or not there, being written out.
TEST_F(GameExport, RefusesAGameThatIsNotFinal)
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = 'In Prog'"));
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("game.mdb"));
    msg->expect(QStringLiteral("Only finalized games can be exported!"));
    EXPECT_FALSE(maintenance::exportGame(m_game.game, target));
    msg->expect(QStringLiteral("Only finalized games can be exported!"));
    EXPECT_FALSE(maintenance::exportGame(99, target));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList());
}

} // namespace
