/*
 * Gives the league window its windows over the board: each method returns a lambda, and the league
 * window runs it to open one modal dialog and block until it closes. Only openTeam captures this
 * and uses m_board, so the BoardLeagueWindows must outlive that opener. The other openers use
 * APPGLOB::gDatabase or the active modal window, so they hold nothing of the object.
 */
#include "app/BoardLeagueWindows.h"

#include <QApplication>

#include "app/LineUpReportWindows.h"
#include "app/TeamReportWindows.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/ui/BusyPointer.h"
#include "reports/LeagueReport.h"
#include "reports/ui/frmPrtRep.h"
#include "roster/ui/frmTeam.h"
#include "scoring/ScoringEngine.h"
#include "statistics/ui/frmNewStat.h"

namespace app {

BoardLeagueWindows::BoardLeagueWindows(frmMain& board)
    : m_board(board)
{
}

// The team window over the league window; saved players show in the board's line-ups.
BoardLeagueWindows::Opener<void(const QString&)> BoardLeagueWindows::openTeam()
{
    return [this](const QString& teamName) {
        // When called from the league window, that modal window is the parent; with no modal
        // window open, the board is.
        QWidget* over = QApplication::activeModalWidget();
        // The report windows are declared before the team window, so they outlive the dialog that
        // holds pointers to them.
        const LineUpReportWindows lineUpReports;
        TeamReportWindows reports;
        frmTeam team(teamName, over ? over : &m_board, &reports);
        team.setRosterWindows(&lineUpReports);
        team.exec();
        // The board's rosters are read again only when the team window saved players.
        if (team.playersSaved()) {
            m_board.engine().fmRefreshRosters();
        }
    };
}

// The season rows of the league's players, read-only.
BoardLeagueWindows::Opener<void(qint32, const QString&)> BoardLeagueWindows::viewStats()
{
    return [](qint32 leagueId, const QString& leagueName) {
        frmNewStat viewer(reports::leagueStatsStatement(leagueId),
            reports::leagueStatsCaption(leagueName),
            QStringLiteral("No:StatsYTD"),
            QApplication::activeModalWidget());
        viewer.exec();
    };
}

// The report dialog for the season statistics of the league's players.
BoardLeagueWindows::Opener<void(qint32, const QString&)> BoardLeagueWindows::printStats()
{
    return [](qint32 leagueId, const QString& leagueName) {
        frmPrtRep dialog(
            APPGLOB::gDatabase, reports::leagueStatsRequest(leagueId, leagueName), QApplication::activeModalWidget());
        dialog.exec();
    };
}

BoardLeagueWindows::Opener<void(qint32)> BoardLeagueWindows::printStandings()
{
    return [](qint32 leagueId) {
        // The busy pointer is held for the whole print call and ends when the lambda returns.
        APPGLOB::BusyPointer busy;
        reports::printStandings(APPGLOB::gDatabase, leagueId);
    };
}

} // namespace app
