#pragma once

#include <QtGlobal>

namespace roster {

// Deletes one game with everything stored for it: its places in events (EventGame), its game
// statistics rows, roster, half-inning and play rows, then the Game row. A Final game is first taken
// out of the season through STATCALC::fmAccumulateStats (add false): its Stats rows come off its
// players' season rows and the standings outcome recorded for it is reversed, so season totals and
// standings read as if it had never been counted. Answers false when that take-out failed: the
// statistics engine has told the user, nothing is deleted, and an enclosing unit is doomed (its
// commit throws). One unit of work on APPGLOB::gDatabase (part of the caller's when one is open);
// throws dao::Error on any other failure.
[[nodiscard]] bool deleteGame(qint32 gameId);

} // namespace roster
