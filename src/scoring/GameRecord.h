#pragma once

#include <QString>
#include <QVariant>

namespace dao {
class Recordset;
}

namespace scoring {
class BoardModel;
struct CurrentGame;
} // namespace scoring

// Procedures on the current game's Game row and team rows (CurrentGame::grsGame, grsVisitorTeam,
// grsHomeTeam, opened by the game loader).
namespace APPGLOB {

// Writes one column of the current game's Game row (grsGame, null without a game) at once. Only the columns the scoring
// writes are accepted: "Status", "AR", "AH", "AE", "HR", "HH", "HE". One attempt: when the write fails (no current
// game, a value the column refuses, a database error) the user is told in a box titled "Set Game Field" and false comes
// back; the row keeps its old value. Never retried. Inside an open unit the failure is thrown instead (dao::Error), so
// that the unit fails whole.
bool gmSetGameField(dao::Recordset* grsGame, const QString& column, const QVariant& value);

// Loads the two teams' colours and names of the current game into game and paints them
// on the board: the batting side's colours on the runner labels, the batting grid and its frame,
// the fielding side's on the fielder labels, the defence grid and its frame; the names on the
// pitcher grid captions and the scoreboard. Without a current game only the four colour variables
// go back to white and black. A team row that cannot be found is reported ("Set Game Colors") and
// that side keeps its previous colours.
void gmSetGameColors(scoring::CurrentGame& game, scoring::BoardModel& board);

} // namespace APPGLOB
