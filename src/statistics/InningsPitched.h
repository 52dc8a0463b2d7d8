#pragma once

#include <QString>

// Innings pitched as box scores write them. The statistics rows keep them as outs / 3, which no
// decimal places print right: 20 outs are 6 2/3 innings, written "6.2", not "6.7".
namespace statistics {

// Whole innings, a point and the outs of the inning begun (0, 1 or 2): 0 outs "0.0", 20 outs "6.2".
QString inningsPitchedText(qint64 outs);

// The outs of a stored innings-pitched value (outs / 3, kept in single precision), to the nearest out.
qint64 outsOfInnings(double innings);

} // namespace statistics
