#pragma once

#include <QString>

namespace UTIL {

// A free-text field of a service exchange record: "%", "+", the double quote and "," written as
// "%25", "%2B", "%22" and "%2C", and every line break (CR LF, a lone CR or a lone LF) as "%0D%0A",
// so that a field holds no comma, quote or line end of its own. Any other control character (a tab,
// NUL, 127 to 159) is written as a blank. Every other character is kept.
QString utUrlEncode(const QString& text);

// The text of an encoded field: every "+" becomes a blank, then each "%" followed by two upper-case
// hexadecimal digits stands for the Windows-1252 character of that code ("%00" and "%FF" stand for
// nothing); anything else, lower-case digits included, is kept as it is. One pass: "%2541" gives "%41".
QString utUrlDecode(const QString& value);

} // namespace UTIL
