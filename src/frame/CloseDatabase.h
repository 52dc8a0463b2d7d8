#pragma once

#include <functional>

namespace APPGLOB {

// Closes everything that holds the working database: first the scoring board takes its current
// game off (through the hook it registered, while the database is still open: the engine releases
// the game's recordsets and clears its id), then gDatabase is closed. Safe to call when
// nothing is open; never shows a message and never throws. Backup, restore and repair call it
// before they work on the file, shutdown calls it last.
void gmCloseDatabase();

// The board's part of closing: clear its current game and release its line-up queries. Null removes it.
void setCloseDatabaseHook(std::function<void()> hook);

} // namespace APPGLOB
