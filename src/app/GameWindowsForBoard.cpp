#include "app/GameWindowsForBoard.h"

#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "maintenance/ui/frmTechSupp.h"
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

} // namespace app
