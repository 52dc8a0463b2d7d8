#pragma once

#include <QString>

// Where the cells of a box score, statistics or team report stand on the page, in inches from the
// left margin. Single precision, as the layouts store their column widths. A page of such a report
// reads when every player's name keeps its first NAME_KEPT characters at the layout's size and every
// column holds its figures at MIN_READABLE_SIZE or more, a blank apart (ReportCells.h); the places
// below keep that room.
namespace reports {

// Column `column` (1-based) of a layout whose columns are `columnWidth` apart, the first at
// `firstColumnLeft`.
float columnLeft(int column, float columnWidth, float firstColumnLeft);

// The length of the rule above a team's totals: from the left margin to the last column slot.
float totalsRuleLength(int maxColumns, float columnWidth, float firstColumnLeft);

// Where the first statistic column stands in each type of layout, when the names leave it there.
constexpr float BOX_SCORE_FIRST_COLUMN = 1.6F;
constexpr float STATISTICS_FIRST_COLUMN = 2.25F;
constexpr float TEAM_FIRST_COLUMN = 3.0F;
// Where a statistics report's team names begin, when the player names leave them there.
constexpr double STATISTICS_TEAM_LEFT = 1.25;
// Where a team report's player names begin.
constexpr double TEAM_NAME_LEFT = 0.5;
// A team report's values stand this far right of their column's edge.
constexpr double TEAM_VALUE_INDENT = 0.1;

// The room of a player's name at pointSize: NAME_KEPT letters of common width and the cut mark, or
// widestName (a name as keptName gives it) when that is wider, with the room before the next cell.
double nameRoom(double pointSize, const QString& widestName = QString());

// The least room of a statistics report's team cell at pointSize: three letters and the mark, with
// the room before the first column.
double teamRoom(double pointSize);

// The least width of a column whose widest figure is `widestFigure`: that figure at
// MIN_READABLE_SIZE with a blank beside it.
double figureColumnWidth(const QString& widestFigure);

// The least width of any statistic column: a figure of five digits, all a count holds.
double leastColumnWidth();

// Where a table's cells stand at one size.
struct TableGeometry
{
    double pointSize = 12; // of the names and the most any cell is set in
    float columnWidth = 0;
    float firstColumn = 0; // column 1's place: cells centred on it (a team report's values start right of it)
    double teamLeft = STATISTICS_TEAM_LEFT; // a statistics report's team cell
    bool fits = true; // the last column stands within the printable width, the columns as wide as their figures need
};

// The most columns of a layout of this type ("Boxscore", "Statistics" or "Team") that stand within
// printableWidth inches at this size and column width, beside the names: a box score's or statistics
// report's cells are centred on their columns and a team report's values start a little right of
// theirs, and the last one needs half a width past that place.
int mostColumnsThatFit(const QString& type, double pointSize, double columnWidth, double printableWidth);

// Why a layout would not print readably at its own size and column width, as the designer refuses
// it: columns too narrow for a count's figures at the smallest readable size; columns that a smaller
// size would leave room for beside the players' names; or more columns than fit at this width.
struct LayoutRoom
{
    enum class Fault
    {
        None,
        Width,
        Size,
        Columns
    };
    Fault fault = Fault::None;
    int mostColumns = 0; // that fit at the layout's size and width
    bool sizeMatters = false; // a smaller size would leave room for more columns
};

// lastColumn: the last column holding a statistic (0 for none). pointSize and orientation as the
// layout has them, MIN_READABLE_SIZE being the smallest size a layout may have.
LayoutRoom layoutRoom(const QString& type, double pointSize, double columnWidth, int lastColumn, double printableWidth);

// What a layout prints with, which the designer may not have checked (older layouts, those of the
// definition import, a column whose figures are wider than a count, names of wide letters): its
// own size and places when its columns hold widestFigure (and a count) beside names as wide as
// widestName (keptName); else its columns narrowed at its places; else the first column moved as
// far left as the names allow, then narrowed; else the same at a smaller size, not below
// MIN_READABLE_SIZE. A column too narrow for its figures is widened.
TableGeometry fittedGeometry(const QString& type,
    double pointSize,
    float columnWidth,
    int columns,
    double printableWidth,
    const QString& widestFigure = QString(),
    const QString& widestName = QString());

} // namespace reports
