/*
 * Turns stored values into record fields and writes the lines of a service exchange file. record()
 * builds its text with recordLine() and hands it to line(), which converts it to Windows-1252,
 * ends it with CR LF and writes it to the device. The field helpers give fixed, locale-free forms:
 * free text is trimmed and encoded, numbers are written as digits, and dates as month/day/year.
 */
#include "exchange/RecordWriter.h"

#include <cmath>

#include <QDate>
#include <QIODevice>

#include "exchange/RosterImport.h"
#include "exchange/UrlEncode.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"

namespace exchange {

namespace {

// Blanks only, as the record's free text is trimmed; tabs and line breaks are encoded instead.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only U+0020 is trimmed; a text of blanks alone gives "" because first meets last.
    while (first < last && text.at(first) == u' ') {
        ++first;
    }
    while (last > first && text.at(last - 1) == u' ') {
        --last;
    }
    return text.mid(first, last - first);
}

} // namespace

RecordWriter::RecordWriter(QIODevice& out)
    : m_out(out)
{
}

void RecordWriter::line(const QString& text)
{
    if (!m_ok) {
        return;
    }
    QByteArray bytes = platform::toCp1252(text);
    bytes += "\r\n";
    // A short or failed write clears m_ok, so every later line() returns at once and ok() stays
    // false.
    m_ok = m_out.write(bytes) == bytes.size();
}

void RecordWriter::record(int type, const QStringList& values, qsizetype blankFrom)
{
    line(recordLine(type, values, blankFrom));
}

bool RecordWriter::ok() const
{
    return m_ok;
}

QString recordLine(int type, const QStringList& values, qsizetype blankFrom)
{
    QString out = QString::number(type);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // recordLine(6, {"a", "b", "c"}, 1) gives 6,"a", "b", "c".
        out += (blankFrom >= 0 && i >= blankFrom) ? QStringLiteral(", \"") : QStringLiteral(",\"");
        out += values.at(i);
        out += u'"';
    }
    return out;
}

QString textField(const QVariant& value)
{
    return value.isNull() ? QString() : UTIL::utUrlEncode(trimBlanks(value.toString()));
}

QString storedField(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The value is read at single precision: 3.0 gives "3", and a third gives "0.3333333". The
        // 1e15 bound keeps the qint64 cast in range.
        const float single = value.toFloat();
        if (std::isfinite(single) && single == std::trunc(single) && std::fabs(single) < 1e15F) {
            return QString::number(qint64(single));
        }
        return QString::number(double(single), 'g', 7);
    }
    case QMetaType::Bool:
        // True is written as -1, not 1.
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return UTIL::utUrlEncode(value.toString());
    }
}

QString dateField(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    const QString stored = value.toString();
    // Only the first ten characters are parsed, so a time after the date is ignored; month and day
    // are written without leading zeros.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    if (!date.isValid()) {
        return storedField(stored);
    }
    return QString::number(date.month()) + u'/' + QString::number(date.day()) + u'/' + QString::number(date.year());
}

QString exchangeId(const QVariant& ruvataId, qint64 id)
{
    const QString text = ruvataId.isNull() ? QString() : ruvataId.toString();
    // A null RuvataID and id 5 give "5".
    return platform::val(text) != 0 ? text : QString::number(id);
}

std::optional<qint16> exchangeId16(const QString& id)
{
    // Read as the download reads it: an id stored as "7.0" or "007" is 7.
    const QString number = normalServiceId(id);
    // A text that is only a sign has no digits and yields nothing.
    qsizetype digits = (number.startsWith(u'-') || number.startsWith(u'+')) ? 1 : 0;
    if (digits == number.size()) {
        return std::nullopt;
    }
    for (qsizetype i = digits; i < number.size(); ++i) {
        if (number.at(i) < u'0' || number.at(i) > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    // toLongLong can overflow on a long run of digits, so ok is checked before the range.
    if (!ok || value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return qint16(value);
}

} // namespace exchange
