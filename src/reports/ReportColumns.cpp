#include "reports/ReportColumns.h"

#include <algorithm>
#include <cmath>

namespace reports {

float columnLeft(int column, float columnWidth, float firstColumnLeft)
{
    return static_cast<float>(column - 1) * columnWidth + firstColumnLeft;
}

float totalsRuleLength(int maxColumns, float columnWidth, float firstColumnLeft)
{
    return columnLeft(maxColumns, columnWidth, firstColumnLeft);
}

namespace {

// Where the first column's room begins and how many widths past the last column's position its
// room ends.
struct ColumnRoom
{
    double first = 0;
    double lastWidths = 0;
};

ColumnRoom roomOf(const QString& type)
{
    if (type == QStringLiteral("Team")) {
        return {double(TEAM_FIRST_COLUMN) + TEAM_VALUE_INDENT, 0.5};
    }
    if (type == QStringLiteral("Statistics")) {
        return {double(STATISTICS_FIRST_COLUMN), 0.5};
    }
    return {double(BOX_SCORE_FIRST_COLUMN), 0.5};
}

} // namespace

int mostColumnsThatFit(const QString& type, double columnWidth, double printableWidth)
{
    const ColumnRoom room = roomOf(type);
    if (columnWidth <= 0) {
        return 0;
    }
    // Column n's room ends at first + (n - 1 + lastWidths) * width.
    const double n = (printableWidth - room.first) / columnWidth + 1 - room.lastWidths;
    return std::max(0, int(std::floor(n + 1e-6)));
}

float fittedColumnWidth(const QString& type, int columns, float columnWidth, double printableWidth)
{
    if (columns <= 0 || mostColumnsThatFit(type, columnWidth, printableWidth) >= columns) {
        return columnWidth;
    }
    const ColumnRoom room = roomOf(type);
    // Rounded down to a thousandth of an inch, so that the width written never rounds past the paper.
    return float(std::floor((printableWidth - room.first) / (columns - 1 + room.lastWidths) * 1000) / 1000);
}

} // namespace reports
