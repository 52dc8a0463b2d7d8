/*
 * Splits an export file's bytes into numbered lines and reads a line into a record. The record
 * holds its comma fields, URL-decoded where they carry '+' or '%', and a record type read from the
 * first field.
 */
#include "exchange/RecordReader.h"

#include "exchange/UrlEncode.h"
#include "platform/Numbers.h"

namespace exchange {

QString RecordLine::field(int n) const
{
    // Fields are numbered from 1, and any number outside 1..count gives an empty string.
    return n >= 1 && n <= fields.size() ? fields.at(n - 1) : QString();
}

int RecordLine::fieldCount() const
{
    return int(fields.size());
}

RecordLine readRecordLine(const QString& line)
{
    QString text = line;
    // Quotes are dropped before splitting, so a comma inside quotes still splits the field.
    text.remove(u'"');
    RecordLine record;
    record.fields = text.split(u',');
    for (QString& f : record.fields) {
        if (f.contains(u'+') || f.contains(u'%')) {
            f = UTIL::utUrlDecode(f);
        }
    }
    const double type = platform::val(record.fields.constFirst());
    // A type too large for an int is no record type we know.
    record.type = type >= 0 && type < 1000 ? int(type) : -1;
    return record;
}

std::vector<FileLine> splitFileLines(const QByteArray& bytes)
{
    std::vector<FileLine> lines;
    qsizetype start = 0;
    int number = 0;
    const qsizetype size = bytes.size();
    // A final line break starts no further line, so "a\n" gives one line.
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes.at(end) != '\r' && bytes.at(end) != '\n') {
            ++end;
        }
        qsizetype next = end;
        if (next < size) {
            next += (bytes.at(next) == '\r' && next + 1 < size && bytes.at(next + 1) == '\n') ? 2 : 1;
        }
        lines.push_back({++number, bytes.mid(start, end - start), qint64(next)});
        start = next;
    }
    return lines;
}

} // namespace exchange
