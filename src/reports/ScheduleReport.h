#pragma once

#include <QtGlobal>

namespace dao {
class Database;
}

namespace reports {

// The team's schedule: every game in which the team is the visitors or the home side, by day and
// then by the time's text, four lines a game (date, status and location; the time, visiting team
// and league with their runs, hits and errors; the same for the home side; an empty line), twelve
// games a page under the Setup headings, each page closed by a footer with its number. A game whose
// team or league is missing or not set prints without that name. The file is handed to the print
// program when it is complete; a failure is told ("Print Team Schedule") and nothing is handed over.
void printTeamSchedule(dao::Database& db, qint32 teamId);

// The page header of the schedule: the title block from the Setup headings, two empty lines and the
// column captions. giPrtLine is 6 afterwards.
void fmPrintScheduleHeader(dao::Database& db);

} // namespace reports
