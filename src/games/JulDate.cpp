/*
 * Converts between QDate, a count of days after a fixed day zero, and M/d/yyyy text; 0 stands for
 * no date each way, including for input that is no date.
 */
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

QString julDateText(qint32 julDate)
{
    return julDate == 0 ? QString() : QDate(1899, 12, 30).addDays(julDate).toString(QStringLiteral("M/d/yyyy"));
}

qint32 julDateOfText(const QString& shortDate)
{
    return shortDate.isEmpty() ? 0 : julDate(QDate::fromString(shortDate, QStringLiteral("M/d/yyyy")));
}

} // namespace games
