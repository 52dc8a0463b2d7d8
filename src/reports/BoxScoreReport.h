#pragma once

#include "reports/ReportState.h"

namespace dao {
class Database;
}

namespace reports {

// Writes the box score of state.mlGameID into the open report file: the page header (title block and
// line score), the batting table with the batting layout over the players of state.msFromClause,
// the pitching table with the pitching layout over the game's pitchers, each with a totals line per
// team, then the winning, losing and saving pitchers, the game's comments wrapped at blanks at three
// quarters of the page's 7.5-inch printable width (measured at the size they print in), and the last
// footer. A page break repeats the page header, and inside a table the team line and captions too;
// a team line never ends a page. Figures too wide for their column print in smaller type, the
// columns are narrowed when they would pass the paper, and an inning of ten runs or more prints
// bracketed in the line score.
// Failures are told to the user and the report goes on where it can; totals and sort rows live in
// the connection's TEMP tables, which are empty again afterwards. Changes state.msFromClause and
// state.mlReportID to the pitching table's.
void fmPrintBoxscoreReport(dao::Database& db, ReportState& state);

// The width comments wrap at, in inches.
inline constexpr double COMMENT_WRAP_WIDTH = 7.5 * 0.75;

} // namespace reports
