#include "frame/TextUtil.h"

#include <cmath>
#include <limits>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include "platform/Numbers.h"

namespace APPGLOB {

namespace {

// A read number as a Long; out of range reads as 0 rather than wrapping.
qint32 toLong(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= double(std::numeric_limits<qint32>::min())
            && rounded <= double(std::numeric_limits<qint32>::max()))) {
        return 0;
    }
    return qint32(platform::roundHalfEven(value));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A run of ASCII digits as a number; nullopt when empty, not all digits or beyond 32 bits.
std::optional<qint32> digitsValue(QStringView digits)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    qint64 v = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c)) {
            return std::nullopt;
        }
        v = v * 10 + (c.unicode() - u'0');
        if (v > std::numeric_limits<qint32>::max()) {
            return std::nullopt;
        }
    }
    return qint32(v);
}

} // namespace

void gmParseNumParen(const QString& text, qint32& first, qint32& inner)
{
    first = toLong(platform::val(text));
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open >= 0 && close >= open + 2) {
        inner = toLong(platform::val(QStringView(text).mid(open + 1, close - open - 1)));
    } else {
        inner = -1;
    }
}

qint32 gmNthNumber(const QString& text, qint16 n)
{
    if (n < 1) {
        return 0;
    }
    int count = 0;
    bool inRun = false;
    qsizetype runStart = 0;
    qsizetype runEnd = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAsciiDigit(text.at(i))) {
            if (!inRun) {
                inRun = true;
                ++count;
                runStart = i;
            }
            runEnd = i;
        } else if (inRun) {
            inRun = false;
            if (count == n) {
                break;
            }
        }
    }
    if (count != n) {
        return 0;
    }
    return digitsValue(QStringView(text).mid(runStart, runEnd - runStart + 1)).value_or(0);
}

bool gmIsBlankOrZero(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return false;
    }
    QString s = value.toString();
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ') {
        ++b;
    }
    while (e > b && s.at(e - 1) == u' ') {
        --e;
    }
    const QStringView trimmed = QStringView(s).mid(b, e - b);
    return trimmed.isEmpty() || trimmed == u"0";
}

QString gmReverseString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = text.size(); i > 0;) {
        --i;
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            out.append(text.at(i - 1));
            out.append(text.at(i));
            --i;
        } else {
            out.append(text.at(i));
        }
    }
    return out;
}

qint16 gmInStrFromEnd(const QString& find, const QString& search)
{
    const qsizetype pos = gmReverseString(search).indexOf(gmReverseString(find)) + 1;
    // Callers search short texts; a position beyond the 16-bit range is reported as not found.
    return pos <= std::numeric_limits<qint16>::max() ? qint16(pos) : qint16(0);
}

std::optional<QString> gmFixDateYear(const QString& text, int currentYear)
{
    QString sep;
    for (const char* candidate : {"/", "-", ".", ","}) {
        if (text.contains(QLatin1String(candidate))) {
            sep = QLatin1String(candidate);
            break;
        }
    }
    if (sep.isEmpty()) {
        return std::nullopt;
    }
    const QStringList parts = text.split(sep);
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const std::optional<qint32> month = digitsValue(parts.at(0).trimmed());
    const std::optional<qint32> day = digitsValue(parts.at(1).trimmed());
    const std::optional<qint32> yearRead = digitsValue(parts.at(2).trimmed()); // after the last separator
    if (!month || !day || !yearRead) {
        return std::nullopt;
    }

    const qint32 y = *yearRead;
    int year = 0;
    if (y == 0) {
        year = 2000;
    } else if (y > 1000) {
        year = y;
    } else if (y < 100) {
        // A 100-year window ending 49 years after the current year.
        const int century = (currentYear + 50) / 100;
        const int pivot = (currentYear + 50) % 100;
        year = y < pivot ? century * 100 + y : (century - 1) * 100 + y;
    } else if (y < 200) {
        year = 1999;
    } else {
        year = currentYear;
    }
    if (year > 9999) {
        return std::nullopt;
    }
    // Day and month must name a real day of the completed year (no rolling over into the next month).
    const QDate date(year, *month, *day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString shortDate(const QString& stored)
{
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.isValid() ? QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'))
                       : stored;
}

std::optional<QString> gmFixDateYear(const QString& text)
{
    return gmFixDateYear(text, QDate::currentDate().year());
}

std::optional<QTime> timeOfDay(const QString& text)
{
    // "p.m." and "a.m." are the same halves as "PM" and "AM"; a point between digits separates the
    // hour from its minutes as a colon does ("7.30"), and is never dropped: "1.0 pm" is no 10 PM.
    QString t = text.trimmed().toUpper();
    // The two hours written as words: noon is 12:00 PM and midnight 12:00 AM, never any time.
    if (t == u"NOON") {
        return QTime(12, 0);
    }
    if (t == u"MIDNIGHT") {
        return QTime(0, 0);
    }
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (t.at(i) != u'.') {
            continue;
        }
        if (i > 0 && i + 1 < t.size() && t.at(i - 1).isDigit() && t.at(i + 1).isDigit()) {
            t[i] = u':';
        } else {
            t.remove(i, 1);
        }
    }
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})(?::([0-9]{2})(?::([0-9]{2}))?)? *(AM|PM)?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4);
    if (half.isEmpty()) {
        // A bare number is no time of day; on the clock the minutes are written.
        if (m.captured(2).isEmpty() || hour > 23) {
            return std::nullopt;
        }
    } else {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    if (minute > 59 || second > 59) {
        return std::nullopt;
    }
    return QTime(hour, minute, second);
}

bool sameTimeOfDay(const QString& a, const QString& b)
{
    const std::optional<QTime> x = timeOfDay(a);
    const std::optional<QTime> y = timeOfDay(b);
    if (x && y) {
        return *x == *y;
    }
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString gmGetWindowsVersion()
{
    return QSysInfo::prettyProductName();
}

} // namespace APPGLOB
