#pragma once

#include <QString>

namespace games {

// The game's status as stored ("" when the game is gone). Throws dao::Error.
QString storedStatus(qint32 gameId);

// Makes a game ready for its players' statistics to be viewed and entered by hand, in one unit:
// the game's Roster gains the active players of both teams it lacks (a game without roster rows
// gets both line-ups; a scored game keeps its rows, batting order and positions, newcomers join with
// slot and position 0); a game not yet Final becomes Final, marked HandEntered (its rows count in
// the season, no standings outcome is applied, so taking it out reverses none); every roster player
// without a game row for it gets one, and every one without a season row gets one; the derived
// columns of the game's rows are worked out from their counts. Running it again creates nothing more.
// Answers whether the status changed. Throws dao::Error; nothing is written then.
bool prepareHandStats(qint32 gameId);

// The statistics viewer's query over the game's rows, by team and then player name.
QString handStatsQuery(qint32 gameId);

} // namespace games
