#pragma once

#include <optional>

#include <QString>
#include <QTime>
#include <QVariant>

// Text, number and date procedures shared by every window. They hold no state. "The number read
// from a text" is the leading-number rule of platform::val; conversions to integers round half to even.
namespace APPGLOB {

// first := the leading number of text, rounded. inner := the number read between the first "("
// and the first ")" when the ")" stands at least two characters after the "(", else -1.
// A number outside the 32-bit range reads as 0.
void gmParseNumParen(const QString& text, qint32& first, qint32& inner);

// The value of the n-th run of digits 0-9 in text (n from 1); 0 when there are fewer runs, or when
// the run is too long for 32 bits.
qint32 gmNthNumber(const QString& text, qint16 n);

// True when the value, spaces trimmed, is "" or "0" (a number 0 through its text form); false for
// anything else, including "00", "0.0" and a null (invalid) value.
bool gmIsBlankOrZero(const QVariant& value);

// The characters of text in reverse order (a surrogate pair stays one character).
QString gmReverseString(const QString& text);

// The 1-based position of the reversed find text in the reversed search text, 0 when absent: for a
// one-character find text, the distance of its last occurrence from the end ("a/b/cd", "/" gives 3).
// An empty find text gives 1.
qint16 gmInStrFromEnd(const QString& find, const QString& search);

// Completes the year of a date typed as month, day and year separated by "/", "-", "." or ","
// (the first of these the text contains) and returns it as the short date "M/D/YYYY": year 0 gives
// 2000, 1 to 99 the 100-year window ending 49 years after currentYear, 100 to 199 gives 1999,
// 200 to 1000 currentYear, above 1000 the year itself. No value when the text has none of the
// separators, is not three numbers, or names no real day in the completed year; the caller tells the user.
std::optional<QString> gmFixDateYear(const QString& text, int currentYear);
std::optional<QString> gmFixDateYear(const QString& text); // with this year

// A stored ISO date ("2024-05-04", a time may follow) as the user reads dates, M/D/YYYY; any
// other text as it stands.
QString shortDate(const QString& stored);

// The time of day a text names ("7:00 PM", "7:00PM", "07:00 pm", "7 PM", "7:00 p.m.", "7 p.m.",
// "19:00", "7.30 pm", seconds allowed; "noon" and "midnight" as 12:00 PM and 12:00 AM); no value for an
// empty text or any other ("1.0 pm" included).
std::optional<QTime> timeOfDay(const QString& text);

// Whether two times of day as typed are the same: compared as times when both read as one, else
// as texts, blanks around them and letter case aside.
bool sameTimeOfDay(const QString& a, const QString& b);

// The running system's name for the about box, e.g. "Debian GNU/Linux 12 (bookworm)".
QString gmGetWindowsVersion();

} // namespace APPGLOB
