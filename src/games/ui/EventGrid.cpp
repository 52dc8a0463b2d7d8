/*
 * Lays out, clears and fills the three-column games grid. fillGameGrid clears first and then
 * writes the games from row 1 down, leaving the header row untouched.
 */
#include "games/ui/EventGrid.h"

#include "platform/ui/Grid.h"

namespace games::ui {

namespace {

constexpr int CLEARED_ROWS = 12;

} // namespace

void setUpGameGrid(platform::Grid* grid)
{
    grid->setCols(3);
    // A grid with fewer than two rows gets the cleared size; a larger one keeps its rows.
    if (grid->rows() < 2) {
        grid->setRows(CLEARED_ROWS);
    }
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setColumnFractions({0.18, 0.18, 0.58});
    grid->setTextMatrix(0, 0, QStringLiteral("Date"));
    grid->setTextMatrix(0, 1, QStringLiteral("Time"));
    grid->setTextMatrix(0, 2, QStringLiteral("Teams"));
}

void clearGameGrid(platform::Grid* grid)
{
    grid->setRows(CLEARED_ROWS);
    for (int r = 1; r < CLEARED_ROWS; ++r) {
        for (int c = 0; c < grid->cols(); ++c) {
            grid->setTextMatrix(r, c, QString());
        }
    }
}

void fillGameGrid(platform::Grid* grid, const std::vector<EventGameLine>& games)
{
    clearGameGrid(grid);
    // For 15 games, 17 rows: the header, 15 lines and a blank one.
    if (int(games.size()) + 2 > grid->rows()) {
        grid->setRows(int(games.size()) + 2);
    }
    int r = 1;
    for (const auto& g : games) {
        grid->setTextMatrix(r, 0, g.date);
        grid->setTextMatrix(r, 1, g.time);
        grid->setTextMatrix(r, 2, g.teams);
        ++r;
    }
}

} // namespace games::ui
