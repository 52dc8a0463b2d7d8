#pragma once

#include <vector>

#include "games/Events.h"

namespace platform {
class Grid;
}

// The games grid of the events window and of its picker: a fixed header row "Date", "Time",
// "Teams" over columns of 18 %, 18 % and 58 % of the grid's width, and a blank row after the last
// game.
namespace games::ui {

// Header, fixed row and column widths; run once the grid has its width.
void setUpGameGrid(platform::Grid* grid);

// Back to 12 rows (the header and 11 blank ones).
void clearGameGrid(platform::Grid* grid);

// Clears the grid and shows the games from row 1 on, growing it so that a blank row follows the last.
void fillGameGrid(platform::Grid* grid, const std::vector<EventGameLine>& games);

} // namespace games::ui
