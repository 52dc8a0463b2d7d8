#include "reports/ReportColumns.h"

#include <algorithm>
#include <string>

#include <QString>

#include <gtest/gtest.h>

namespace {

// Catches a column counted from 0 or from the margin instead of the first column's edge, and a
// totals rule that stops short of the last slot or runs one past it.
TEST(ReportColumns, ColumnsStandOneWidthApartFromTheFirst)
{
    struct Case
    {
        int column;
        float width;
        float first;
        float left;
    };

    const Case cases[] = {
        {1, 0.4F, 2.25F, 2.25F},
        {2, 0.4F, 2.25F, 2.65F},
        {20, 0.25F, 2.25F, 7.0F},
        {30, 0.3F, 2.25F, 10.95F},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(reports::columnLeft(c.column, c.width, c.first), c.left) << "column " << c.column;
    }
    EXPECT_FLOAT_EQ(reports::totalsRuleLength(20, 0.25F, 2.25F), 7.0F);
    EXPECT_FLOAT_EQ(reports::totalsRuleLength(1, 0.25F, 2.25F), 2.25F);
}

// Catches columns counted as fitting while their last cells pass the printable width (a centred
// cell needs half a width past its column), a fit that refuses the shipped layouts, names left less
// room than twelve letters at a large size, and a narrowed width that still passes the paper or
// narrows columns that already fit.
TEST(ReportColumns, ColumnsThatFitThePrintableWidth)
{
    struct Case
    {
        const char* type;
        double size;
        float width;
        double printable;
        int most;
        int columns; // to fit
        float fitted;
    };

    const Case cases[] = {
        {"Statistics", 12, 0.4F, 7.5, 13, 13, 0.4F}, // the shipped season batting layout
        {"Statistics", 12, 0.4F, 10, 19, 19, 0.4F}, // and its landscape form
        {"Statistics", 12, 0.4F, 7.5, 13, 19, 0.283F},
        {"Boxscore", 12, 0.45F, 7.5, 13, 9, 0.45F},
        {"Boxscore", 12, 0.4F, 7.5, 15, 20, 0.302F},
        {"Boxscore", 12, 0.4F, 10, 21, 30, 0.284F},
        {"Team", 12, 0.75F, 7.5, 6, 6, 0.75F},
        {"Team", 12, 1.0F, 7.5, 4, 6, 0.8F},
        // At 40 points the names take a page's half: the columns stand right of them.
        {"Statistics", 40, 0.4F, 7.5, 3, 3, 0.4F},
        {"Boxscore", 40, 0.4F, 7.5, 7, 5, 0.4F},
        {"Team", 40, 0.75F, 7.5, 3, 3, 0.75F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size) + " " + std::to_string(c.width) + " "
            + std::to_string(c.printable));
        const QString type = QString::fromLatin1(c.type);
        EXPECT_EQ(reports::mostColumnsThatFit(type, c.size, c.width, c.printable), c.most);
        const reports::TableGeometry g = reports::fittedGeometry(type, c.size, c.width, c.columns, c.printable);
        EXPECT_DOUBLE_EQ(g.pointSize, c.size);
        EXPECT_FLOAT_EQ(g.columnWidth, c.fitted);
        EXPECT_TRUE(g.fits);
    }
}

// Catches a stored layout printed with names that lose their first letters, figures below the least
// size or run together, or columns past the paper: whatever the size, width and count, what it prints
// with keeps twelve letters of each name, columns no narrower than the least, and the last column on
// the paper, in smaller type only where narrower columns or places further left cannot do.
TEST(ReportColumns, StoredLayoutsPrintWithWhatFits)
{
    struct Case
    {
        const char* type;
        double size;
        float width;
        int columns;
        double printable;
        const char* widestFigure; // besides a count's
        double printedSize;
    };

    const Case cases[] = {
        {"Statistics", 40, 0.4F, 13, 7.5, "", 27},
        {"Boxscore", 40, 0.45F, 9, 7.5, "", 40},
        {"Team", 40, 0.75F, 4, 7.5, "", 40},
        {"Statistics", 12, 0.05F, 19, 10, "", 12},
        {"Boxscore", 12, 2.5F, 2, 7.5, "", 12},
        // A figure in the least type is drawn at whole dots an em, 42 of them at 5 points.
        {"Statistics", 12, 0.262F, 30, 10, "160385", 6},
        {"Boxscore", 30, 0.262F, 30, 10, "160385", 9},
        {"Statistics", 12, 0.4F, 13, 7.5, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size) + " " + std::to_string(c.width) + " "
            + std::to_string(c.columns));
        const QString type = QString::fromLatin1(c.type);
        const QString widestFigure = QString::fromLatin1(c.widestFigure);
        const reports::TableGeometry g
            = reports::fittedGeometry(type, c.size, c.width, c.columns, c.printable, widestFigure);
        const double leastWidth = std::max(reports::leastColumnWidth(), reports::figureColumnWidth(widestFigure));
        EXPECT_TRUE(g.fits);
        EXPECT_DOUBLE_EQ(g.pointSize, c.printedSize);
        EXPECT_GE(double(g.columnWidth), leastWidth - 1e-6);
        const double names = reports::nameRoom(g.pointSize);
        const double firstCell = double(g.firstColumn) - double(g.columnWidth) / 2;
        if (type == QStringLiteral("Team")) {
            EXPECT_GE(double(g.firstColumn) + reports::TEAM_VALUE_INDENT - reports::TEAM_NAME_LEFT, names - 1e-6);
            EXPECT_LE(double(g.firstColumn) + reports::TEAM_VALUE_INDENT + (c.columns - 0.5) * double(g.columnWidth),
                c.printable + 1e-6);
        } else {
            const double before
                = type == QStringLiteral("Statistics") ? g.teamLeft + reports::teamRoom(g.pointSize) : names;
            EXPECT_GE(g.teamLeft, type == QStringLiteral("Statistics") ? names - 1e-6 : 0);
            EXPECT_GE(firstCell, before - 1e-6);
            EXPECT_LE(double(g.firstColumn) + (c.columns - 0.5) * double(g.columnWidth), c.printable + 1e-6);
        }
    }
    // Where the layout's own places hold its columns, they are kept.
    const reports::TableGeometry shipped = reports::fittedGeometry(QStringLiteral("Statistics"), 12, 0.4F, 13, 7.5);
    EXPECT_FLOAT_EQ(shipped.firstColumn, reports::STATISTICS_FIRST_COLUMN);
    EXPECT_GE(shipped.teamLeft, reports::STATISTICS_TEAM_LEFT);
}

// Catches a designer that stores a layout whose figures run together or whose names lose their
// letters, or that blames the wrong setting: the width when a count's figures cannot stand a blank
// apart, the size when a smaller one leaves room for the columns, the columns otherwise.
TEST(ReportColumns, LayoutRoomNamesWhatKeepsALayoutFromReading)
{
    using Fault = reports::LayoutRoom::Fault;

    struct Case
    {
        const char* type;
        double size;
        double width;
        int lastColumn;
        double printable;
        Fault fault;
    };

    const Case cases[] = {
        {"Statistics", 12, 0.4, 13, 7.5, Fault::None},
        {"Statistics", 12, 0.45, 11, 7.5, Fault::None},
        {"Statistics", 12, 0.4, 19, 10, Fault::None},
        {"Boxscore", 12, 0.45, 9, 7.5, Fault::None},
        {"Team", 12, 0.75, 4, 7.5, Fault::None},
        {"Statistics", 12, 0.24, 1, 7.5, Fault::Width},
        {"Boxscore", 12, 0.05, 9, 7.5, Fault::Width},
        {"Statistics", 40, 0.4, 13, 7.5, Fault::Size},
        {"Boxscore", 40, 2.5, 2, 7.5, Fault::Size},
        {"Statistics", 12, 0.4, 14, 7.5, Fault::Columns},
        {"Statistics", 12, 0.262, 30, 10, Fault::None},
        {"Statistics", 40, 0.4, 30, 10, Fault::Columns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size) + " " + std::to_string(c.width) + " "
            + std::to_string(c.lastColumn));
        EXPECT_EQ(reports::layoutRoom(QString::fromLatin1(c.type), c.size, c.width, c.lastColumn, c.printable).fault,
            c.fault);
    }
}

} // namespace
