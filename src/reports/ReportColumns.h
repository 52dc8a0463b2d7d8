#pragma once

#include <QString>

// Where the statistic columns of a box score or statistics report stand on the page, in inches
// from the left margin. Single precision, as the layouts store their column widths.
namespace reports {

// Column `column` (1-based) of a layout whose columns are `columnWidth` apart, the first at
// `firstColumnLeft`.
float columnLeft(int column, float columnWidth, float firstColumnLeft);

// The length of the rule above a team's totals: from the left margin to the last column slot.
float totalsRuleLength(int maxColumns, float columnWidth, float firstColumnLeft);

// Where the first statistic column stands in each type of layout.
constexpr float BOX_SCORE_FIRST_COLUMN = 1.6F;
constexpr float STATISTICS_FIRST_COLUMN = 2.25F;
constexpr float TEAM_FIRST_COLUMN = 3.0F;
// A team report's values stand this far right of their column's edge.
constexpr double TEAM_VALUE_INDENT = 0.1;

// The most columns of a layout of this type ("Boxscore", "Statistics" or "Team") that stand within
// printableWidth inches at this column width: a box score's or statistics report's cells are centred
// on their columns and a team report's values start a little right of theirs, and the last one
// needs half a width past that place.
int mostColumnsThatFit(const QString& type, double columnWidth, double printableWidth);

// The column width at which `columns` columns of a layout of this type stand within printableWidth
// inches: columnWidth when they already do, else the widest that does.
float fittedColumnWidth(const QString& type, int columns, float columnWidth, double printableWidth);

} // namespace reports
