#pragma once

#include "games/ShownGame.h"

namespace dao {
class Database;
}

namespace reports {

enum class PlaylogOutcome
{
    Printed, // the report was written and handed to the print program
    NoEntries, // the game has nothing to print; the file was closed unprinted and the user told
    Refused, // no game or no teams shown: nothing was opened, the user was told why
    Failed, // the report could not be written; the user was told and the file closed unprinted
};

// Writes the play log of the game as a landscape report file and starts the print program on it.
// Every half inning is a column of lines (at most 40 characters each), five innings side by side;
// each group of five innings prints as a page of first halves and a page of second halves, each
// with the Setup headings, the line-score box, the inning headings, the lines (a full page breaks
// with its footer and repeats the header), a strip of the innings' runs, hits, errors and left on
// base, and a numbered footer. A group is printed only when an at-bat was recorded in it, or when a
// later group begins. Lines recorded before the game's first half-inning start belong to the first
// half of inning 1. The layout grid of a group is kept in memory. Messages go through
// platform::msgBox.
PlaylogOutcome printPlaylog(dao::Database& db, const games::ShownGame& game);

} // namespace reports
