#pragma once

#include <QString>

namespace dao {
class Database;
}

// The game sheet: the one-page sign-off form of a game, with its date, place, teams and leagues, a
// final-score box, the scorekeeper's and the umpire's signature lines and the game's comments.
namespace reports {

enum class GameSheetOutcome
{
    Printed, // written and handed to the print program
    NotFound, // no such game: the user was told, nothing was written
    Failed, // the user was told; what was written by then was handed over
};

// The game's two teams as the sheet's window names them: visitor, " vs " and home.
QString gameSheetInfo(dao::Database& db, qint32 gameId);

// Writes the sheet of the game under the title and subtitle given. The score box is filled for a
// Final game and left empty for writing by hand otherwise; the scorekeeper is the home team's. A
// side whose team or league is missing prints its texts empty.
GameSheetOutcome printGameSheet(dao::Database& db, qint32 gameId, const QString& caption, const QString& subCaption);

} // namespace reports
