#include "app/BoardWindows.h"

#include "app/BoardLeagueWindows.h"
#include "app/EventManagerWindows.h"
#include "app/GameWindowsForBoard.h"
#include "app/LineUpReportWindows.h"
#include "app/TeamReportWindows.h"
#include "board/ui/frmMain.h"
#include "exchange/ui/SendGameResults.h"
#include "exchange/ui/frmImportRoster.h"
#include "frame/AppGlob.h"
#include "games/ui/frmEvents.h"
#include "games/ui/frmGame.h"
#include "ingame/InningRecap.h"
#include "ingame/LoggedPlayEdit.h"
#include "ingame/SubsApply.h"
#include "ingame/ui/frmBat.h"
#include "ingame/ui/frmComments.h"
#include "ingame/ui/frmInning.h"
#include "ingame/ui/frmPlay.h"
#include "ingame/ui/frmSubsNew.h"
#include "maintenance/ui/frmAboutS.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmPurge.h"
#include "maintenance/ui/frmQuickRef.h"
#include "maintenance/ui/frmQuickStart.h"
#include "maintenance/ui/frmSetup.h"
#include "platform/MsgBox.h"
#include "reports/ui/frmReports.h"
#include "roster/ui/frmLeague.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "roster/ui/frmTeam.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"
#include "statistics/PlayerSeasonRows.h"
#include "statistics/ui/frmNewStat.h"

namespace app {

// The board's current game, as the windows opened for it read it.
const scoring::CurrentGame& BoardWindows::currentGame() const
{
    return m_board.engine().game();
}

BoardWindows::BoardWindows(frmMain& board)
    : m_board(board)
    , m_inningRecap(std::make_unique<ingame::InningRecap>(
          [this] {
              return ingame::RecapState {currentGame().giHalf,
                  currentGame().giInning,
                  currentGame().grsPlays.get(),
                  &m_board.engine().board().GrdRHE};
          },
          [this](const ingame::InningRecapFigures& figures) {
              frmInning summary(figures, &m_board);
              summary.exec();
          }))
{
    m_board.engine().setInningRecap(m_inningRecap.get());
}

// The board drops its windows before its engine goes: the engine keeps no summary that is gone.
BoardWindows::~BoardWindows()
{
    m_board.engine().setInningRecap(nullptr);
}

// ---- Built ----------------------------------------------------------------------------------------------

// Backup, Restore and Repair; the board makes a game current again afterwards.
board::Opener<bool(board::BackupMode)> BoardWindows::backup()
{
    return [this](board::BackupMode mode) {
        frmBackup::Request request = frmBackup::Request::Backup;
        switch (mode) {
        case board::BackupMode::Backup:
            request = frmBackup::Request::Backup;
            break;
        case board::BackupMode::Restore:
            request = frmBackup::Request::Restore;
            break;
        case board::BackupMode::Repair:
            request = frmBackup::Request::Repair;
            break;
        }
        return frmBackup::run(request, &m_board);
    };
}

board::Opener<void()> BoardWindows::openQuickStart()
{
    return [this] {
        // One guide beside the board: shown again and brought to the front when it is open.
        auto* guide = m_board.findChild<frmQuickStart*>();
        if (!guide) {
            guide = new frmQuickStart(&m_board, &m_board);
        }
        guide->show();
        guide->raise();
        guide->activateWindow();
    };
}

// A player's season row in the statistics viewer, read-only.
board::Opener<void(qint32, const QString&)> BoardWindows::openSeasonStats()
{
    return [this](qint32 playerId, const QString& caption) {
        frmNewStat viewer(
            statistics::playerSeasonStatement(playerId), caption, QStringLiteral("No:StatsYTD"), &m_board);
        viewer.exec();
    };
}

// The team window; the board repaints the game's colours when a colour changed (gbTeamColorsChanged)
// and shows saved player names and jerseys in its line-ups.
board::Opener<void()> BoardWindows::openTeams()
{
    return [this] {
        const LineUpReportWindows lineUpReports;
        TeamReportWindows reports;
        frmTeam teams(QString(), &m_board, &reports);
        teams.setRosterWindows(&lineUpReports);
        teams.exec();
        if (teams.playersSaved()) {
            m_board.engine().fmRefreshRosters();
        }
    };
}

// The league window; the game on the board is never deleted with a league.
board::Opener<void()> BoardWindows::openLeague()
{
    return [this] {
        BoardLeagueWindows windows(m_board);
        frmLeague league(windows, m_board.engine().board().lblgameid.toInt(), &m_board);
        league.exec();
    };
}

// A team's line-up editor; the board adds the missing home players to the game afterwards.
board::Opener<void(qint32)> BoardWindows::openLineUp()
{
    return [this](qint32 teamId) {
        const LineUpReportWindows reports;
        frmRoster lineUp(teamId, &m_board, &reports);
        lineUp.exec();
        if (lineUp.playersSaved()) {
            m_board.engine().fmRefreshRosters();
        }
    };
}

// The substitutions window: each save it confirms is applied to the game with it. Jersey changes
// rewrote the play log: the game is loaded again, which shows them on every label, grid and log line.
board::Opener<void()> BoardWindows::substitute()
{
    return [this] {
        const ingame::SubsGame game {currentGame().glCurrentGameID,
            currentGame().giHalf,
            currentGame().glVisitorTeamID,
            currentGame().glHomeTeamID,
            currentGame().gsVisitorName,
            currentGame().gsHomeName};
        frmSubsNew::Result result;
        {
            frmSubsNew dialog(m_board.engine(), game, &m_board);
            dialog.exec();
            result = dialog.result();
        }
        if (result.reload) {
            m_board.loadGame(game.gameId);
        }
    };
}

// A player clicked on the board, view-only.
board::Opener<void(qint32)> BoardWindows::openPlayer()
{
    return [this](qint32 playerId) {
        frmPlayer player(0, playerId, &m_board);
        player.exec();
    };
}

board::Opener<void()> BoardWindows::openSetup()
{
    return [this] {
        frmSetup setup(&m_board);
        setup.exec();
    };
}

// The report designer on the program's database.
board::Opener<void()> BoardWindows::openReports()
{
    return [this] {
        frmReports designer(APPGLOB::gDatabase, &m_board);
        designer.exec();
    };
}

board::Opener<board::NewSeasonResult()> BoardWindows::openNewSeason()
{
    return [this] {
        switch (frmPurge::run(&m_board)) {
        case maintenance::PurgeOutcome::Nothing:
            break;
        case maintenance::PurgeOutcome::Purged:
            return board::NewSeasonResult::Purged;
        case maintenance::PurgeOutcome::Games:
            return board::NewSeasonResult::GamesPurged;
        }
        return board::NewSeasonResult::None;
    };
}

board::Opener<void()> BoardWindows::openAbout()
{
    return [this] {
        // A click on the about box's title opens the database browser beside the board; its changes
        // reload the board's game.
        frmAboutS::run(&m_board, [this] {
            auto* browser = new frmBrowser([this](qint32 gameId) { m_board.loadGame(gameId); }, &m_board);
            browser->show();
        });
    };
}

board::Opener<void()> BoardWindows::openQuickReference()
{
    return [this] {
        // One card beside the board: brought to the front when it is open; a new card starts with
        // its always-on-top switch off.
        auto* card = m_board.findChild<frmQuickRef*>();
        if (!card) {
            card = new frmQuickRef(&m_board);
            card->setAttribute(Qt::WA_DeleteOnClose);
        }
        card->show();
        card->raise();
        card->activateWindow();
    };
}

// The game list and editor; a game made current there loads on the board.
board::Opener<void()> BoardWindows::openGames()
{
    return [this] {
        GameWindowsForBoard links(m_board);
        frmGame games(links, &m_board);
        games.exec();
    };
}

// The event manager.
board::Opener<void()> BoardWindows::openEvents()
{
    return [this] {
        frmEvents events(std::make_shared<EventManagerWindows>(), &m_board);
        events.exec();
    };
}

// The play log's editor on the board's current game; the edit is stored with the scoreboard's hits
// and errors.
board::Opener<void(qint64)> BoardWindows::editPlay()
{
    return [this](qint64 playId) {
        const ingame::EditedGame game {currentGame().glCurrentGameID,
            currentGame().glVisitorTeamID,
            currentGame().glHomeTeamID,
            currentGame().grsPlays.get(),
            currentGame().grsGame.get()};
        ingame::editLoggedPlay(m_board.engine(), game, playId, [this](const ingame::LoggedPlay& row) {
            frmPlay editor(row, &m_board);
            editor.exec();
            return editor.result();
        });
    };
}

// The current game's comments; the board opens them only while a game is current.
board::Opener<void()> BoardWindows::openComments()
{
    return [this] {
        frmComments comments(currentGame().glCurrentGameID, &m_board);
        comments.exec();
    };
}

// One player's plays of the current game, from a row of the board's batting or defence grid.
board::Opener<void(board::Lineup, qint32)> BoardWindows::openAtBatRecap()
{
    return [this](board::Lineup lineup, qint32 row) {
        scoring::BoardModel& model = m_board.engine().board();
        frmBat recap(lineup == board::Lineup::Offense ? model.ssBattingOrder : model.ssDefense,
            row,
            currentGame().grsPlays.get(),
            &m_board);
        recap.exec();
    };
}

// The game selection, the upload file and the service's upload page.
board::Opener<void()> BoardWindows::sendGameResults()
{
    return [this] {
        exchange::ui::sendGameResults(&m_board, APPGLOB::gsWebAddr);
    };
}

// The roster and schedule download; the game on the board is never changed by it, and the board
// shows its players' names and jerseys as the import left them.
board::Opener<void()> BoardWindows::openImportRoster()
{
    return [this] {
        frmImportRoster window({APPGLOB::giSetupInnings, m_board.engine().board().lblgameid.toInt()}, &m_board);
        window.exec();
        if (window.imported()) {
            m_board.engine().fmRefreshRosters();
        }
    };
}

} // namespace app
