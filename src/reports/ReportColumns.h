#pragma once

// Where the statistic columns of a box score or statistics report stand on the page, in inches
// from the left margin. Single precision, as the layouts store their column widths.
namespace reports {

// Column `column` (1-based) of a layout whose columns are `columnWidth` apart, the first at
// `firstColumnLeft`.
float columnLeft(int column, float columnWidth, float firstColumnLeft);

// The length of the rule above a team's totals: from the left margin to the last column slot.
float totalsRuleLength(int maxColumns, float columnWidth, float firstColumnLeft);

} // namespace reports
