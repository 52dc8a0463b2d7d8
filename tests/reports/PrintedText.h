#pragma once

#include <vector>

#include <QString>

#include "pagerun/PageModel.h"

// Reading a printed page back as its reader would: its lines, and what a cut text could stand for.
namespace reportstest {

// The texts of one printed line: the items of a page that share a line box, left to right.
std::vector<std::vector<const pagerun::Item*>> printedLines(const pagerun::Page& page);

// Whether a printed label could be read as name: the name itself, or a cut of it, where each mark
// ("~") stands for at least one character left out, at the start, the end or between the kept
// parts ("Team~" of "Team 10", "~A Tig~" of "Lakeside A Tigers", "Lake~Tigers" of the same).
bool couldStandFor(const QString& label, const QString& name);

// Where a text item's ink ends on the right, by the estimated width of its runs.
double rightEdge(const pagerun::Item& item);

} // namespace reportstest
