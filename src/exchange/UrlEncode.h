#pragma once

#include <QString>

namespace UTIL {

// A free-text field of a service exchange record: "%", "+", the double quote and "," written as
// "%25", "%2B", "%22" and "%2C", and every line break (CR LF, a lone CR or a lone LF) as "%0D%0A",
// so that a field holds no comma, quote or line end of its own. Every other character is kept.
QString utUrlEncode(const QString& text);

} // namespace UTIL
