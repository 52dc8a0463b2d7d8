#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exchange {

// One line of a service exchange file cut into its fields: every double quote dropped, cut at every
// comma (n commas give n + 1 fields, a comma at the end an empty last field), each field holding "+"
// or "%" decoded. The record type is the whole number field 1 starts with; title and column lines
// ("*...") and empty lines read as type 0.
struct RecordLine
{
    int type = 0;
    QStringList fields; // fields[0] is field 1, the record type as written

    // Field n (from 1) as read; the empty text beyond the last field.
    QString field(int n) const;
    int fieldCount() const;
};

RecordLine readRecordLine(const QString& line);

// The lines of an exchange file as they stand in it, for checking and reading one at a time.
struct FileLine
{
    int number = 0; // from 1
    QByteArray bytes; // without its line end
    qint64 end = 0; // bytes of the file up to and with this line's end, for the progress shown
};

// Cuts a file's bytes into lines at CR LF, a lone CR or a lone LF. A last line without a line end
// counts; a file ending in a line end has no empty line after it.
std::vector<FileLine> splitFileLines(const QByteArray& bytes);

} // namespace exchange
