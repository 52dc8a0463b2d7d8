#include "app/GameWindowsForBoard.h"

#include "board/ui/frmMain.h"
#include "exchange/ui/frmImport2.h"
#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "frame/ui/BusyPointer.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/dao/Error.h"
#include "reports/GameSheet.h"
#include "reports/PlaylogReport.h"
#include "reports/ui/frmGameSheet.h"
#include "reports/ui/frmPrtRep.h"
#include "scoring/ScoringEngine.h"

namespace app {

GameWindowsForBoard::GameWindowsForBoard(frmMain& board)
    : m_board(board)
{
}

qint32 GameWindowsForBoard::currentGameId()
{
    return frame::currentGameId();
}

games::Opener<void(const QString&)> GameWindowsForBoard::setGameIdLabel()
{
    return [this](const QString& text) {
        m_board.engine().setGameIdLabel(text);
        // The board places its line-ups and fielders for the game it now shows.
        m_board.fmArrangeGrids();
    };
}

games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openTechSupport()
{
    return [this](qint32 gameId, QWidget* parent) {
        frmTechSupp editor(
            gameId, [this](qint32 game) { m_board.loadGame(game); }, parent);
        editor.exec();
    };
}

// The report dialog copies the game's box-score order into Player and refuses a game not yet Final.
games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openBoxscore()
{
    return [](qint32 gameId, QWidget* parent) {
        reports::openBoxScoreReport(APPGLOB::gDatabase, gameId, parent);
    };
}

games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openStatsReport()
{
    return [](qint32 gameId, QWidget* parent) {
        reports::openGameStatsReport(APPGLOB::gDatabase, gameId, parent);
    };
}

games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openGameSheet()
{
    return [](qint32 gameId, QWidget* parent) {
        QString info;
        try {
            info = reports::gameSheetInfo(APPGLOB::gDatabase, gameId);
        } catch (const dao::Error&) {
            // The sheet names the game itself when it prints, or says that it is gone.
        }
        frmGameSheet sheet(APPGLOB::gDatabase, gameId, info, parent);
        sheet.exec();
    };
}

const roster::ui::RosterWindows* GameWindowsForBoard::rosterWindows()
{
    return &m_rosterWindows;
}

// The game window takes no input while the play log is written.
games::Opener<void(const games::ShownGame&, QWidget*)> GameWindowsForBoard::openPlaylog()
{
    return [](const games::ShownGame& shown, QWidget* parent) {
        if (parent != nullptr) {
            parent->setEnabled(false);
        }
        {
            APPGLOB::BusyPointer busy;
            reports::printPlaylog(APPGLOB::gDatabase, shown);
        }
        if (parent != nullptr) {
            parent->setEnabled(true);
        }
    };
}

// The game window lets only a Final game reach the export.
games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::exportGame()
{
    return [](qint32 gameId, QWidget* parent) {
        frmBackup window(frmBackup::Request::Export, parent, gameId);
        window.exec();
    };
}

games::Opener<void(QWidget*)> GameWindowsForBoard::importGame()
{
    return [](QWidget* parent) {
        frmImport2 window(parent);
        window.exec();
    };
}

} // namespace app
