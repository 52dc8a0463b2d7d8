#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "ingame/PlayEditor.h"

namespace dao {
class Recordset;
}

namespace scoring {
class ScoringEngine;
}

namespace ingame {

// The game a logged play is edited in, handed in by the caller: its id, its two teams, its Play
// rows in play order (the recordset the engine writes through) and its Game row.
struct EditedGame
{
    qint32 gameId = 0;
    qint32 visitorTeamId = 0;
    qint32 homeTeamId = 0;
    dao::Recordset* plays = nullptr;
    dao::Recordset* gameRow = nullptr;
};

// The Play row with that id, read from the game's Play rows; nothing when there is none.
std::optional<LoggedPlay> findLoggedPlay(dao::Recordset& plays, qint64 playId);

// The player ids of the fielding team at the error positions ("6", "6-4"), as the line-up stood
// when the Play row playId was written: the team's starting positions, changed by each of its
// substitution rows before that row (its old and new position). Positions nobody held are left
// out; ids are joined by "-". Empty when none was found.
QString errorFielderIds(qint32 gameId, qint32 fieldingTeamId, qint64 playId, const QString& positions);

// Writes an accepted edit of the Play row playId back, as one unit: the row's Codes, Desc (five
// blanks, the jersey, a blank, the description, a blank), Num and PlayerID (with the error
// fielders' ids between "<" and ">"), and the hit or error change in the Game row of the side
// that batted or fielded in that half-inning (read from its start row). Only once the unit is
// stored are the scoreboard cells and the play-log line changed. Throws dao::Error when the
// database fails; answers false when the Game row refused a value (already reported to the user).
// Either way nothing of the edit is kept and the recordsets are re-read.
bool saveLoggedPlayEdit(scoring::ScoringEngine& engine, const EditedGame& game, qint64 playId, const PlayEdit& edit);

// A double click on the play log: finds the row, leaves rows that cannot be edited alone, asks
// for the edit (ask answers nothing for Cancel) and saves it. Answers whether an edit was saved.
bool editLoggedPlay(scoring::ScoringEngine& engine,
    const EditedGame& game,
    qint64 playId,
    const std::function<std::optional<PlayEdit>(const LoggedPlay&)>& ask);

} // namespace ingame
