#include "app/BoardLeagueWindows.h"

#include <QApplication>

#include "app/TeamReportWindows.h"
#include "board/ui/frmMain.h"
#include "roster/ui/frmTeam.h"
#include "scoring/ScoringEngine.h"

namespace app {

BoardLeagueWindows::BoardLeagueWindows(frmMain& board)
    : m_board(board)
{
}

// The team window over the league window; saved players show in the board's line-ups.
BoardLeagueWindows::Opener<void(const QString&)> BoardLeagueWindows::openTeam()
{
    return [this](const QString& teamName) {
        QWidget* over = QApplication::activeModalWidget();
        TeamReportWindows reports;
        frmTeam team(teamName, over ? over : &m_board, &reports);
        team.exec();
        if (team.playersSaved()) {
            m_board.engine().fmRefreshRosters();
        }
    };
}

BoardLeagueWindows::Opener<void(qint32, const QString&)> BoardLeagueWindows::viewStats()
{
    return {};
}

BoardLeagueWindows::Opener<void(qint32, const QString&)> BoardLeagueWindows::printStats()
{
    return {};
}

BoardLeagueWindows::Opener<void(qint32)> BoardLeagueWindows::printStandings()
{
    return {};
}

} // namespace app
