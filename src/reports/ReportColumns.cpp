#include "reports/ReportColumns.h"

#include <algorithm>
#include <cmath>

#include "platform/TextWidth.h"
#include "reports/ReportCells.h"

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

constexpr int TEAM_KEPT = 3;
// The widest figure every column must hold: a count has at most five digits.
const QString WIDEST_COUNT = QStringLiteral("00000");
constexpr double EPSILON = 1e-6;

// Letters of common width, the cut mark after them and the room before the next cell.
double lettersRoom(int letters, double pointSize)
{
    return platform::textWidthInches(QString(QString(letters, u'n') + CUT_MARK), pointSize) + COLUMN_GAP;
}

// A place rounded up to a thousandth of an inch, so that what is written keeps the room.
double upToThousandth(double inches)
{
    return std::ceil(inches * 1000 - EPSILON) / 1000;
}

enum class Places
{
    Layout, // where the type puts the columns, or right of that as far as the names need
    Leftmost, // as far left as the names allow
};

TableGeometry placed(
    const QString& type, double pointSize, float columnWidth, Places places, const QString& widestName = QString())
{
    TableGeometry g;
    g.pointSize = pointSize;
    g.columnWidth = columnWidth;
    const double names = nameRoom(pointSize, widestName);
    const bool layout = places == Places::Layout;
    double first = 0;
    if (type == QStringLiteral("Team")) {
        first = TEAM_NAME_LEFT + names - TEAM_VALUE_INDENT;
        if (layout) {
            first = std::max(first, double(TEAM_FIRST_COLUMN));
        }
    } else if (type == QStringLiteral("Statistics")) {
        g.teamLeft = layout ? std::max(names, STATISTICS_TEAM_LEFT) : upToThousandth(names);
        first = g.teamLeft + teamRoom(pointSize) + columnWidth / 2.0;
        if (layout) {
            first = std::max(first, double(STATISTICS_FIRST_COLUMN));
        }
    } else {
        first = names + columnWidth / 2.0;
        if (layout) {
            first = std::max(first, double(BOX_SCORE_FIRST_COLUMN));
        }
    }
    g.firstColumn = float(upToThousandth(first));
    return g;
}

// Where the room of the last of `columns` columns ends.
double endOf(const QString& type, const TableGeometry& g, int columns)
{
    const double start = double(g.firstColumn) + (type == QStringLiteral("Team") ? TEAM_VALUE_INDENT : 0);
    return start + (columns - 0.5) * double(g.columnWidth);
}

bool standsWithin(const QString& type, const TableGeometry& g, int columns, double printableWidth)
{
    return columns <= 0 || endOf(type, g, columns) <= printableWidth + EPSILON;
}

// The widest column width up to `widest`, in thousandths of an inch, at which the columns stand
// within the printable width at these places; 0 when none does.
float narrowedWidth(const QString& type,
    double pointSize,
    float widest,
    int columns,
    Places places,
    double printableWidth,
    const QString& widestName)
{
    int low = 0;
    int high = int(std::floor(double(widest) * 1000 + EPSILON));
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (standsWithin(
                type, placed(type, pointSize, float(middle) / 1000, places, widestName), columns, printableWidth)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return float(low) / 1000;
}

} // namespace

double nameRoom(double pointSize, const QString& widestName)
{
    return std::max(lettersRoom(NAME_KEPT, pointSize), platform::textWidthInches(widestName, pointSize) + COLUMN_GAP);
}

double teamRoom(double pointSize)
{
    return lettersRoom(TEAM_KEPT, pointSize);
}

double figureColumnWidth(const QString& widestFigure)
{
    // A figure is never cut: its column is as wide as it is drawn where that is wider than estimated.
    const double figure = std::max(platform::textWidthInches(widestFigure, MIN_READABLE_SIZE),
        platform::drawnWidthInches(widestFigure, MIN_READABLE_SIZE));
    return figure + blankWidth(MIN_READABLE_SIZE);
}

double leastColumnWidth()
{
    return figureColumnWidth(WIDEST_COUNT);
}

int mostColumnsThatFit(const QString& type, double pointSize, double columnWidth, double printableWidth)
{
    if (columnWidth <= 0) {
        return 0;
    }
    const TableGeometry g = placed(type, pointSize, float(columnWidth), Places::Layout);
    const double start = double(g.firstColumn) + (type == QStringLiteral("Team") ? TEAM_VALUE_INDENT : 0);
    // Column n's room ends at start + (n - 1 + 1/2) * width.
    const double n = (printableWidth - start) / columnWidth + 0.5;
    return std::max(0, int(std::floor(n + EPSILON)));
}

LayoutRoom layoutRoom(const QString& type, double pointSize, double columnWidth, int lastColumn, double printableWidth)
{
    LayoutRoom room;
    room.mostColumns = mostColumnsThatFit(type, pointSize, columnWidth, printableWidth);
    const int mostAtSmallest = mostColumnsThatFit(type, MIN_READABLE_SIZE, columnWidth, printableWidth);
    room.sizeMatters = mostAtSmallest > room.mostColumns;
    if (columnWidth < leastColumnWidth() - EPSILON) {
        room.fault = LayoutRoom::Fault::Width;
    } else if (lastColumn > room.mostColumns) {
        room.fault = lastColumn <= mostAtSmallest ? LayoutRoom::Fault::Size : LayoutRoom::Fault::Columns;
    }
    return room;
}

TableGeometry fittedGeometry(const QString& type,
    double pointSize,
    float columnWidth,
    int columns,
    double printableWidth,
    const QString& widestFigure,
    const QString& widestName)
{
    const double leastWidth = std::max(leastColumnWidth(), figureColumnWidth(widestFigure));
    const float wanted = std::max(columnWidth, float(std::ceil(leastWidth * 1000 - EPSILON) / 1000));
    const double smallest = std::min(pointSize, MIN_READABLE_SIZE);
    TableGeometry last;
    for (double size = pointSize; size >= smallest - EPSILON; size -= 1) {
        for (const Places places : {Places::Layout, Places::Leftmost}) {
            TableGeometry g = placed(type, size, wanted, places, widestName);
            if (standsWithin(type, g, columns, printableWidth)) {
                return g;
            }
            const float narrowed = narrowedWidth(type, size, wanted, columns, places, printableWidth, widestName);
            last = placed(type, size, narrowed, places, widestName);
            if (narrowed > 0 && double(narrowed) >= leastWidth - EPSILON) {
                return last;
            }
        }
    }
    // Not even the smallest type holds the columns at their least width: they print narrower.
    last.fits = false;
    return last;
}

} // namespace reports
