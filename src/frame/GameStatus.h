#pragma once

#include <optional>

#include <QString>
#include <QStringView>

namespace frame {

// A game's status as stored in Game.Status, and the one table of its stored texts. "Complete" is recognised (it closes
// play entry like "Final") but never set by the engine. None stands for the empty text of a board without a game.
enum class GameStatus
{
    None,
    Sched,
    InProg,
    Complete,
    Final,
};

// The stored text: "", "Sched", "In Prog", "Complete", "Final".
QString gameStatusText(GameStatus status);
// The status a stored text names (compared exactly, as the board compares it); none for any other text.
std::optional<GameStatus> gameStatusFromText(QStringView text);
// Whether a stored text names the status, in any letter case (as the database compares text).
bool isGameStatus(QStringView text, GameStatus status);
// "Final" and "Complete" close a game to play entry.
bool closesPlayEntry(GameStatus status);

} // namespace frame
