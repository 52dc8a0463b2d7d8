#include "games/JulDate.h"

namespace games {

qint32 julDate(const QDate& date)
{
    static const QDate dayZero(1899, 12, 30);
    if (!date.isValid() || date < dayZero) {
        return 0;
    }
    return qint32(dayZero.daysTo(date));
}

} // namespace games
