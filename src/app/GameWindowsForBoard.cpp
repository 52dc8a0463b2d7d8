#include "app/GameWindowsForBoard.h"

#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "reports/ReportRequest.h"
#include "reports/ui/frmPrtRep.h"
#include "scoring/ScoringEngine.h"

namespace app {

GameWindowsForBoard::GameWindowsForBoard(frmMain& board)
    : m_board(board)
{
}

qint32 GameWindowsForBoard::currentGameId()
{
    return APPGLOB::glCurrentGameID;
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

namespace {

// The report dialog for request; a failure to gather the report's teams is shown, not thrown into the
// game window's event loop.
void openReportDialog(const std::function<reports::ReportRequest()>& request, QWidget* parent)
{
    try {
        frmPrtRep dialog(APPGLOB::gDatabase, request(), parent);
        dialog.exec();
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error opening the report\r\n") + QString::number(e.number())
                + QStringLiteral(":  ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Print Reports"));
    }
}

} // namespace

// The game window has copied the game's box-score order into Player before it asks.
games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openBoxscore()
{
    return [](qint32 gameId, QWidget* parent) {
        openReportDialog([gameId] { return reports::boxScoreRequest(APPGLOB::gDatabase, gameId); }, parent);
    };
}

games::Opener<void(qint32, QWidget*)> GameWindowsForBoard::openStatsReport()
{
    return [](qint32 gameId, QWidget* parent) {
        openReportDialog([gameId] { return reports::gameStatsRequest(APPGLOB::gDatabase, gameId); }, parent);
    };
}

} // namespace app
