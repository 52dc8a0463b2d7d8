#pragma once

#include <QString>

namespace dao {
class Database;
}

// The line-up report of a team: one portrait page with the team's staff, the batting order, the
// players who field without batting (each with a rule for substitutions written by hand) and the
// substitutes.
namespace reports {

// The title block and the team's header lines, written into the open report file. A database
// failure ends the header without a message; the report goes on with the players.
void fmPrintHeader(dao::Database& db, const QString& team, const QString& coach, const QString& scorekeeper);

// Writes the stored line-up of the team into a new report file and hands it to the print program
// (frmRoster.mnuPrintRoster_Click once the editor has offered to save). Every player of the team is
// read, deleted ones too: those with a batting slot above 0 in slot order, then those with slot 0
// and a position, then those with slot 0 and no position. A player without a slot or with a
// negative one belongs to none of the three. An unknown team says "Unable to locate team" and opens
// no file; any other failure is shown ("Print Roster") after what was written is handed over.
void printLineUp(dao::Database& db, qint32 teamId);

} // namespace reports
