// The power goes out just after the program said an action was saved; the program is started again
// on the folder as the disk holds it afterwards. Each action the user is told is saved must be there.

#include "support/PowerCut.h"

#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/ExportGameRows.h"
#include "exchange/GameImport.h"
#include "exchange/RosterImport.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "ingame/SubsApply.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/SeasonPurge.h"
#include "platform/dao/Database.h"
#include "roster/GamePitchers.h"
#include "scoring/RunnerSpots.h"
#include "support/EnvGuard.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

namespace {

using testsupport::ScriptedGame;

enum class Action
{
    Pitch,
    Substitution,
    Finalize,
    GameImport,
    RosterDownload,
    Purge,
};

struct PowerCutCase
{
    const char* name;
    Action action;
    const char* probe; // what the action changes, read as one text
};

// A download of the web statistics service: a league, a team and two players.
const QByteArray DOWNLOAD = "1,\"1\",\"Metro\",\"9\",\"\"\r\n"
                            "2,\"101\",\"1\",\"Cubs\",\"Coach\",\"City\",\"Keeper\",\"\"\r\n"
                            "3,\"1001\",\"Downloaded\",\"Ann\",\"7\",\"101\",\"1\",\"1\",\"R\",\"R\",\"F\"\r\n"
                            "3,\"1002\",\"Downloaded\",\"Bo\",\"8\",\"101\",\"2\",\"2\",\"R\",\"R\",\"M\"\r\n";

class PowerCutAfter : public ::testing::TestWithParam<PowerCutCase>
{
protected:
    void SetUp() override
    {
        // Under every connection of the test, from the first.
        testsupport::installPowerCutLayer();
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << "unexpected box: " << m.toStdString();
        };
    }

    void TearDown() override
    {
        APPGLOB::gmCloseDatabase();
        frame::releaseDatabaseLock();
        m_commands.reset();
        m_game.reset();
        APPGLOB::resetState();
    }

    static QString read(const char* probe)
    {
        QStringList cells;
        for (const QVariantList& row : APPGLOB::gDatabase.queryRows(QString::fromUtf8(probe))) {
            for (const QVariant& v : row) {
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
        }
        return cells.join(u'|');
    }

    // A game in progress on the scripted board: started, its first batter at the plate with a count.
    QString gameInProgress()
    {
        m_game.emplace();
        m_commands = std::make_unique<ingame::GameCommands>(m_game->engine(), m_port);
        m_commands->setGameLoader([this](qint32) { m_game->makeCurrent(); });
        m_game->makeCurrent();
        m_commands->mnuGameStart_Click();
        m_game->startFirstHalfInning();
        m_game->batterUp();
        m_game->pitches(u"BS");
        return QFileInfo(m_game->databasePath()).absolutePath();
    }

    // The program started on a copy of the shipped file.
    QString startedOnShippedFile()
    {
        const QString folder = m_work.path();
        EXPECT_TRUE(QFile::copy(testsupport::shippedDbPath(), QDir(folder).filePath(QStringLiteral("tally.mdb"))));
        QFile::setPermissions(QDir(folder).filePath(QStringLiteral("tally.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        const frame::StartupResult r = frame::startDatabase(folder);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return folder;
    }

    // The working folder with what comes before the action.
    QString prepare(Action action)
    {
        switch (action) {
        case Action::Pitch:
        case Action::Substitution:
        case Action::Finalize:
        case Action::Purge:
            return gameInProgress();
        case Action::GameImport: {
            {
                testsupport::TestDb source;
                APPGLOB::gDatabase.open(source.path());
                APPGLOB::gDatabase.setSchema(frame::catalogue());
                const exchangetest::SourceGame game = exchangetest::addFinalGame(APPGLOB::gDatabase);
                EXPECT_TRUE(maintenance::exportGame(game.game, exportPath()));
                APPGLOB::resetState();
            }
            return startedOnShippedFile();
        }
        case Action::RosterDownload:
            return startedOnShippedFile();
        }
        return {};
    }

    void act(Action action)
    {
        switch (action) {
        case Action::Pitch:
            m_game->pitches(u"B");
            break;
        case Action::Substitution: {
            // Smith comes in for the visitors' shortstop, who bats second.
            QList<ingame::SubsRow> rows
                = ingame::fmLoadRoster(m_game->gameId(), m_game->visitorTeamId(), ingame::SubsSort::Pos);
            for (ingame::SubsRow& r : rows) {
                if (r.num == QLatin1String("00")) {
                    r.ord = QStringLiteral("0");
                    r.pos = QStringLiteral("0");
                }
            }
            ingame::SubsRow smith;
            smith.num = QStringLiteral("55");
            smith.lastName = QStringLiteral("Smith");
            smith.pos = QStringLiteral("6");
            smith.ord = QStringLiteral("2");
            rows.append(smith);
            bool jerseysChanged = false;
            const scoring::CurrentGame& g = m_game->current();
            const auto failure = ingame::confirmSubstitutions(m_game->engine(),
                {m_game->gameId(), g.giHalf, m_game->visitorTeamId(), m_game->homeTeamId(), {}, {}},
                m_game->visitorTeamId(),
                rows,
                jerseysChanged);
            EXPECT_FALSE(failure) << failure->text.toStdString();
            break;
        }
        case Action::Finalize:
            m_boxes->expect(QStringLiteral("Game finalized"));
            m_commands->mnuFinalize_Click();
            break;
        case Action::GameImport:
            EXPECT_NE(exchange::importGameExport(exchange::readGameExport(exportPath()), {}).gameId, 0);
            break;
        case Action::RosterDownload: {
            const exchange::RosterImportResult r = exchange::importRosterFile(APPGLOB::gDatabase, DOWNLOAD, {9, 0});
            EXPECT_TRUE(r.ok) << r.message.toStdString();
            break;
        }
        case Action::Purge:
            EXPECT_EQ(maintenance::purgeSeason({.games = true, .plays = true}), maintenance::PurgeOutcome::Games);
            break;
        }
    }

    QString exportPath() const
    {
        return m_files.filePath(QStringLiteral("game.mdb"));
    }

    QTemporaryDir m_config;
    QTemporaryDir m_work;
    QTemporaryDir m_files;
    const testsupport::EnvGuard m_configHome {"XDG_CONFIG_HOME"};
    testsupport::ScopedMsgBoxScript m_boxes;
    std::optional<ScriptedGame> m_game;
    testsupport::FirstPitchersDecide m_port;
    std::unique_ptr<ingame::GameCommands> m_commands;
};

// Catches a commit that returns before it is on the disk: its journal's unlink not yet written, so a
// power cut brings the journal back and the next start rolls the action out of the file again.
TEST_P(PowerCutAfter, TheActionIsThereAtTheNextStart)
{
    const PowerCutCase& c = GetParam();
    const QString folder = prepare(c.action);
    ASSERT_FALSE(folder.isEmpty());
    const QString before = read(c.probe);
    testsupport::PowerCut power;

    act(c.action);

    const QString saved = read(c.probe);
    ASSERT_NE(saved, before) << "the probe does not see the action";
    EXPECT_EQ(m_boxes->pending(), 0);
    // The program is gone with the power; what it held open holds nothing on the disk.
    if (m_game) {
        m_game->engine().fmLoadGame(0);
    }
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    power.cut();

    const frame::StartupResult r = frame::startDatabase(folder);

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.keptCopy.toStdString(), "");
    EXPECT_EQ(read(c.probe).toStdString(), saved.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Actions,
    PowerCutAfter,
    ::testing::Values(PowerCutCase {"Pitch", Action::Pitch, "SELECT * FROM Play ORDER BY ID"},
        PowerCutCase {"SubstitutionSave",
            Action::Substitution,
            "SELECT p.Num, r.CurOrd, r.CurPos FROM Roster r JOIN Player p ON p.ID = r.PlayerID ORDER BY r.RosterID"},
        PowerCutCase {"Finalize", Action::Finalize, "SELECT Status, (SELECT count(*) FROM Stats) FROM Game"},
        PowerCutCase {"GameImport", Action::GameImport, "SELECT ID, Status FROM Game ORDER BY ID"},
        PowerCutCase {"RosterDownload", Action::RosterDownload, "SELECT WholeName FROM Player ORDER BY ID"},
        PowerCutCase {"Purge", Action::Purge, "SELECT (SELECT count(*) FROM Play), (SELECT count(*) FROM Game)"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
