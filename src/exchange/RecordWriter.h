#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;

namespace exchange {

// The lines of a service exchange file as they are written: Windows-1252 text (a character the code
// page cannot hold becomes "?"), every line, the last one included, ended by CR LF.
//
// A data record is its type digit, unquoted, then for each value a comma and the value in double
// quotes. Values must hold no comma, double quote or line end of their own: free text goes through
// textField(), stored values through storedField(), ids are digits.
class RecordWriter
{
public:
    explicit RecordWriter(QIODevice& out);

    // A title or column line, written as it stands.
    void line(const QString& text);
    // A data record of the values (fields 2 on). From value blankFrom on (0-based; -1 for none) each
    // comma is followed by a blank, as the upload's inning records are written.
    void record(int type, const QStringList& values, qsizetype blankFrom = -1);

    // False once a write has failed; later writes are skipped.
    bool ok() const;

private:
    QIODevice& m_out;
    bool m_ok = true;
};

// One data record without its line end.
QString recordLine(int type, const QStringList& values, qsizetype blankFrom = -1);

// A free-text value: null gives "", otherwise the text without its leading and trailing blanks,
// encoded by UTIL::utUrlEncode.
QString textField(const QVariant& value);

// A stored value in its fixed form, whatever the user's locale: whole numbers in decimal digits,
// single-precision fractions with at most seven significant digits and "." (4.5, 2.333333), null as
// "". Stored text is encoded by UTIL::utUrlEncode (blanks kept), so that a comma or quote in it cannot
// cut the record; text without "%", "+", commas, quotes and line ends goes out unchanged.
QString storedField(const QVariant& value);

// A stored date (ISO, maybe with a time) as M/D/YYYY; null gives "", a text that is no date is
// written as storedField() writes text.
QString dateField(const QVariant& value);

// The id a record carries for a row: its RuvataID text when the number that text starts with is not
// 0, otherwise the row's own ID. A null RuvataID counts as "0".
QString exchangeId(const QVariant& ruvataId, qint64 id);

// An exchange id as a 16-bit whole number, read as the roster download reads it ("0042", "42.0",
// "+42" and " 42" are 42); nothing when the text is not a whole number or lies outside
// -32768..32767.
std::optional<qint16> exchangeId16(const QString& id);

} // namespace exchange
