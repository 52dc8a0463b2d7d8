#pragma once

#include <functional>

#include <QtGlobal>

namespace maintenance {

// After a support tool changed the data by hand, the board loads its current game again through
// loadGame, or 0 when that game's row is gone. Nothing happens without a current game or a loader.
void reloadBoardGame(const std::function<void(qint32 gameId)>& loadGame);

} // namespace maintenance
