#include "reports/ReportColumns.h"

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

} // namespace
