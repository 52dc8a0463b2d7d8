#pragma once

#include <functional>

#include <QString>

namespace frame {

// What code below the scoring engine may know of the game on the scoring board: its id (the old
// glCurrentGameID, 0 = none) and its status as stored in Game.Status ("" without a game). The
// engine owns the game; the board installs a source that reads its engine, tests install their own.
struct CurrentGameView
{
    qint32 id = 0;
    QString status;
};

// Null removes the source: then there is no current game.
void setCurrentGameSource(std::function<CurrentGameView()> source);

CurrentGameView currentGame();
// The id alone, the form a window's parameter takes (e.g. roster::deleteTeam's currentGameId).
qint32 currentGameId();

} // namespace frame
