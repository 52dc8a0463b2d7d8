#pragma once

#include <optional>

#include <QString>

namespace ingame {

// The game's comments window caption: "Game Comments:", three blanks, the visiting team's name,
// " vs." and the home team's name, three blanks and the game's date (M/D/YYYY) in parentheses.
// Nothing when the game or one of its teams is missing. Throws dao::Error.
std::optional<QString> gameCommentsCaption(qint32 gameId);

// The game's stored comments ("" when empty); nothing when the game is missing. Throws dao::Error.
std::optional<QString> loadGameComments(qint32 gameId);

// Stores the comments without their trailing blanks (line breaks stay). Answers false, having
// written nothing, when the game is missing. Throws dao::Error.
bool saveGameComments(qint32 gameId, const QString& comments);

} // namespace ingame
