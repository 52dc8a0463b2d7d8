/*
 * Parses a trimmed jersey of one to five decimal digits; anything else, or any value above 32767,
 * gives 0.
 */
#include "scoring/Jersey.h"

namespace scoring {

qint16 jerseyPlayNum(QStringView jersey)
{
    const QStringView digits = jersey.trimmed();
    if (digits.isEmpty() || digits.size() > 5) {
        return 0;
    }
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 32767 ? qint16(value) : qint16(0);
}

} // namespace scoring
