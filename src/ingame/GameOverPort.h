#pragma once

#include <optional>

#include "statistics/GameOverDecisions.h"

namespace ingame {

// How the finalize asks the scorekeeper for the end-of-game decisions: the window layer shows the
// end-of-game dialog, tests answer from a script.
class GameOverPort
{
public:
    virtual ~GameOverPort() = default;
    // The decisions for the game, or none when the scorekeeper cancelled.
    virtual std::optional<statistics::GameOverDecisions> askGameOver(qint32 gameId) = 0;
};

} // namespace ingame
