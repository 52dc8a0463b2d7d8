#include "reports/ReportColumns.h"

namespace reports {

float columnLeft(int column, float columnWidth, float firstColumnLeft)
{
    return static_cast<float>(column - 1) * columnWidth + firstColumnLeft;
}

float totalsRuleLength(int maxColumns, float columnWidth, float firstColumnLeft)
{
    return columnLeft(maxColumns, columnWidth, firstColumnLeft);
}

} // namespace reports
