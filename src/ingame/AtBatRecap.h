#pragma once

#include <optional>

#include <QStringList>

namespace dao {
class Recordset;
}

namespace ingame {

// One player's lines of the game for the at-bat recap, from the game's Play rows in play order:
// the rows whose player text starts with his id (at-bat rows, plays, runner moves, substitutions,
// comments), except pitcher rows ("P"), switch-innings outs ("9"), tie-break runners ("8") and
// half-inning start rows, under a line "Inning n" per inning with rows, a line of one blank
// between innings. Nothing without a game (no Play rows open). Leaves the cursor after the last row.
std::optional<QStringList> atBatRecapLines(dao::Recordset* plays, qint32 playerId);

} // namespace ingame
