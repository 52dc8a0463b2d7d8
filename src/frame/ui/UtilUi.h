#pragma once

#include <QString>

namespace UTIL {

// Opens a web page, e-mail address or existing document with the desktop's associated program
// (platform::shellOpen, never a shell). Answers 1 when it was handed over, 0 when it was refused,
// after showing the reason in a message box. The window style of the old call is accepted and
// ignored: the desktop decides how the program shows itself.
qint32 utShellOpen(const QString& target, int windowStyle = 1);

} // namespace UTIL
