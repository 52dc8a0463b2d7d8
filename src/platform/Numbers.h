#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The leading number of a text, as the old runtime's Val read it: blanks, tabs and line breaks are
// skipped anywhere, an optional sign, digits with one decimal point and an optional exponent; reading
// stops at the first character that cannot continue the number; no number gives 0. "&H1F" and "&O17"
// read as hexadecimal and octal; one too large for 64 bits gives 0.
double val(QStringView text);

// Rounds half to the even neighbour, as the old runtime converted to integers.
qint64 roundHalfEven(double value);

} // namespace platform
