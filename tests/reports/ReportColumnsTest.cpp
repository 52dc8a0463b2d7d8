#include "reports/ReportColumns.h"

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
// cell needs half a width past its column), a fit that refuses the shipped layouts, and a narrowed
// width that still passes the paper or narrows columns that already fit.
TEST(ReportColumns, ColumnsThatFitThePrintableWidth)
{
    struct Case
    {
        const char* type;
        float width;
        double printable;
        int most;
        int columns; // to narrow
        float narrowed;
    };

    const Case cases[] = {
        {"Statistics", 0.4F, 7.5, 13, 13, 0.4F}, // the shipped season batting layout
        {"Statistics", 0.4F, 10, 19, 19, 0.4F}, // and its landscape form
        {"Statistics", 0.4F, 7.5, 13, 19, 0.283F},
        {"Boxscore", 0.45F, 7.5, 13, 9, 0.45F},
        {"Boxscore", 0.4F, 7.5, 15, 20, 0.302F},
        {"Boxscore", 0.4F, 10, 21, 30, 0.284F},
        {"Team", 0.75F, 7.5, 6, 6, 0.75F},
        {"Team", 1.0F, 7.5, 4, 6, 0.8F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.width) + " " + std::to_string(c.printable));
        EXPECT_EQ(reports::mostColumnsThatFit(QString::fromLatin1(c.type), c.width, c.printable), c.most);
        const float narrowed = reports::fittedColumnWidth(QString::fromLatin1(c.type), c.columns, c.width, c.printable);
        EXPECT_FLOAT_EQ(narrowed, c.narrowed);
        EXPECT_GE(reports::mostColumnsThatFit(QString::fromLatin1(c.type), narrowed, c.printable), c.columns);
    }
}

} // namespace
