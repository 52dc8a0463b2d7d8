#pragma once

#include <optional>

#include <QString>
#include <QStringView>

namespace scoring {

// A game's status as stored in Game.Status. "Complete" is recognised (it closes play entry like
// "Final") but never set by the engine. None stands for the empty text of a board without a game.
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
// "Final" and "Complete" close a game to play entry.
bool closesPlayEntry(GameStatus status);

} // namespace scoring
