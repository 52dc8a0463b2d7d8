#pragma once

#include "frame/GameStatus.h"

namespace scoring {

// The engine names the game status as its own; the type and its text table live in frame, where
// every layer reads them.
using frame::closesPlayEntry;
using frame::GameStatus;
using frame::gameStatusFromText;
using frame::gameStatusText;

} // namespace scoring
