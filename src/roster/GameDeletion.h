#pragma once

#include <QtGlobal>

namespace roster {

// Deletes one game with everything stored for it: its places in events (EventGame), its game
// statistics rows, roster, half-inning and play rows, then the Game row. Season totals are not
// touched: a Final game must be taken out of the season first. One unit of work on
// APPGLOB::gDatabase (part of the caller's when one is open); throws dao::Error.
void deleteGame(qint32 gameId);

} // namespace roster
