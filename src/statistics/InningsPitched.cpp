/*
 * Converts between counts of outs and box-score innings text.
 */
#include "statistics/InningsPitched.h"

#include <cmath>

namespace statistics {

QString inningsPitchedText(qint64 outs)
{
    const qint64 whole = outs < 0 ? -outs : outs;
    const QString text = QString::number(whole / 3) + u'.' + QString::number(whole % 3);
    return outs < 0 ? u'-' + text : text;
}

qint64 outsOfInnings(double innings)
{
    // Rounding absorbs single-precision error: 6.6666665 times 3 is 19.9999995, which gives 20
    // outs.
    return std::llround(innings * 3);
}

} // namespace statistics
