#pragma once

#include "reports/ReportState.h"

namespace dao {
class Database;
}

namespace reports {

// Writes a statistics report into the open report file: the page header (title block, description,
// column captions), one line per row of the players' query with the layout's columns, sorted by the
// sort keys (the team first when breaking by team), a totals line per team when breaking by team and
// the totals of the last team at the end, each page closed by a footer. With a page limit the report
// stops when that many pages are full. A failure is told to the user ("Error printing statistics
// report while ...") and ends the report; the caller closes the file. Totals and sort rows live in
// the connection's TEMP tables, which are empty again afterwards.
void fmPrintStatistics(dao::Database& db, ReportState& state);

} // namespace reports
