#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
class GameExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_work.path());
        APPGLOB::resetState();
        m_msg->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        m_dbPath = file(QStringLiteral("tally.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), m_dbPath));
        QFile::setPermissions(m_dbPath, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, m_dbPath).ok);
        m_game = exchangetest::addFinalGame(APPGLOB::gDatabase);
    }

    void TearDown() override
    {
        maintenance::setFileStepHook({});
        EXPECT_EQ(m_msg->pending(), 0) << "expected message boxes were not shown";
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        QDir::setCurrent(m_previousDir);
    }

    QString file(const QString& name) const
    {
        return QDir(m_work.path()).filePath(name);
    }

    QStringList folderFiles(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QVariant valueIn(const QString& path, const QString& sql)
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        return db.queryValue(sql);
    }

    QTemporaryDir m_work;
    QTemporaryDir m_elsewhere;
    QString m_previousDir;
    QString m_dbPath;
    exchangetest::SourceGame m_game;
    testsupport::ScopedMsgBoxScript m_msg;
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

// Catches the working database (under its name, through a link or in another letter case) or the
// system backup overwritten by an export; nothing is written then.
TEST_F(GameExport, RefusesTheWorkingDatabaseAndTheSystemBackupAsTargets)
{
    const QByteArray before = [&] {
        QFile f(m_dbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString link = QDir(m_elsewhere.path()).filePath(QStringLiteral("export.mdb"));
    ASSERT_TRUE(QFile::link(m_dbPath, link));

    const struct
    {
        QString target;
        QString says;
    } cases[] = {
        {m_dbPath, CURRENT_FILE},
        {QStringLiteral("TALLY.MDB"), CURRENT_FILE},
        {link, CURRENT_FILE},
        {file(QStringLiteral("Tallybak.mdb")),
            QStringLiteral("The system backup database file was selected.\nPlease select a different file")},
    };

    for (const auto& c : cases) {
        m_msg->expect(c.says);
        EXPECT_FALSE(maintenance::exportGame(m_game.game, c.target)) << c.target.toStdString();
    }
    QFile f(m_dbPath);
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
    m_msg->expect(QStringLiteral("Error occurred during export process.\n13:  database or disk is full"));
    EXPECT_FALSE(maintenance::exportGame(m_game.game, target));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList());

    {
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older export");
    }
    m_msg->expect(QStringLiteral("Error occurred during export process.\n13:  database or disk is full"));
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
    m_msg->expect(QStringLiteral("Only finalized games can be exported!"));
    EXPECT_FALSE(maintenance::exportGame(m_game.game, target));
    m_msg->expect(QStringLiteral("Only finalized games can be exported!"));
    EXPECT_FALSE(maintenance::exportGame(99, target));
    EXPECT_EQ(folderFiles(m_elsewhere.path()), QStringList());
}

} // namespace
