#pragma once

#include <QString>
#include <QStringList>

#include "reports/ReportState.h"

namespace dao {
class Database;
}

// The team report: a team's players, each with the uniform number, the name and up to six columns
// of a "Team" layout (any field of the player query), under a header block naming the team, its
// coach and its scorekeeper.
namespace reports {

// Writes the team report into the open report file from the complete SELECT in state.msFromClause
// and the layout state.mlReportID (6 column slots, state.mfColumnWidth apart, the first at 3
// inches, or further right where the players' names need the room at the layout's size; narrower or
// in smaller type where the columns would pass the paper), sorted by state.sortKeys ("Player", "Number" or a column's
// UserCode). Every page ends with the footer without page number. A layout column naming a field the query does not
// return prints empty and is told once; a query that cannot be run ends the report with one message
// ("Print Team Information"). The caller opens and closes the file.
void fmPrintTeam(dao::Database& db, ReportState& state);

// The page's header block: the title block, the report's description, the team, its coach and its
// scorekeeper, and the captions of the six column slots (captions[0] is slot 1; a missing one is
// empty), the first at firstColumn inches. Eleven counted lines besides the title block's three.
void fmPrintTeamHeader(const ReportState& state,
    float firstColumn,
    const QStringList& captions,
    const QString& team,
    const QString& coach,
    const QString& scorekeeper);

// The ORDER BY clause of the team report (empty without sort keys): "Player" sorts by the name,
// "Number" by the uniform number and a column's UserCode by that column's field. A key whose field
// is not a Player column is left out, so that nothing but Player's own column names reaches the SQL.
// Throws dao::Error.
QString teamSortClause(dao::Database& db, const ReportState& state);

} // namespace reports
