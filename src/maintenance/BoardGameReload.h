#pragma once

#include <functional>

#include <QtGlobal>

class QObject;

namespace maintenance {

// How reloadBoardGame learns that the board is recording a play (its panel open, its rows being
// written, a runner of it running): the board, and the test. The board's game is not loaded again
// while the test holds; a reload waits for it while the board lives.
void waitForPlaysOf(QObject* board, std::function<bool()> playUnderWay);

// After a support tool changed the data by hand, the board loads its current game again through
// loadGame, or 0 when that game's row is gone. Nothing happens without a current game or a loader.
// While the board records a play the reload waits until the play is stored: loading the game under a
// half-recorded play loses the runners' tags and marks. It waits as well while a typed text runs.
void reloadBoardGame(const std::function<void(qint32 gameId)>& loadGame);

} // namespace maintenance
