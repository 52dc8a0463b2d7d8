/*
 * Reads the number after the first occurrence of separator, using platform::val and then
 * roundHalfEven, and gives 0 when the separator is absent, fewer than two characters follow it, or
 * the rounded value is outside qint32.
 */
#include "statistics/ValAfter.h"

#include <limits>

#include "platform/Numbers.h"

namespace APPGLOB {

qint32 gmValAfter(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        return 0;
    }
    const QStringView rest = QStringView(text).mid(at + separator.size());
    if (rest.size() < 2) {
        return 0;
    }
    const qint64 n = platform::roundHalfEven(platform::val(rest));
    // An out-of-range value becomes 0 instead of being truncated.
    return n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max() ? 0 : qint32(n);
}

} // namespace APPGLOB
