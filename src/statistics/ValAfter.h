#pragma once

#include <QString>

namespace APPGLOB {

// The leading number of the text that follows the first separator in text; 0 when the separator
// does not occur or fewer than two characters follow it ("12(77)" with "(" gives 77, "12(7" gives 0).
qint32 gmValAfter(const QString& text, const QString& separator);

} // namespace APPGLOB
