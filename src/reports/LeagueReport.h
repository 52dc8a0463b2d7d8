#pragma once

#include <QString>

#include "reports/ReportRequest.h"

namespace dao {
class Database;
}

// The league window's reports: the standings and the season statistics of the league's players.
namespace reports {

// The standings report of a league (frmLeague.mnuReport_Click): its teams with coach and record,
// best percentage first, then more wins, written into a new report file that is handed to the print
// program. A failure is shown ("League Report"); what was written by then is still handed over.
void printStandings(dao::Database& db, qint32 leagueId);

// The report dialog's request for the season statistics of the league's players who are not
// deleted; the dialog offers Break by Team.
ReportRequest leagueStatsRequest(qint32 leagueId, const QString& leagueName);

// The statistics viewer's statement for the same season rows, players grouped by team and by name
// within a team, and its caption.
QString leagueStatsStatement(qint32 leagueId);
QString leagueStatsCaption(const QString& leagueName);

} // namespace reports
