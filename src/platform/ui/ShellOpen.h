#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include "platform/ShellTarget.h"

namespace platform {

// Opens a web page, an e-mail address or an existing document with the program the desktop
// associates with it (QDesktopServices), never through a shell. What may be opened is decided by
// classifyShellTarget(). The result says whether it was opened; when not, its reason is the message
// for the user, which the caller shows.
ShellTarget shellOpen(const QString& target);

// Who opens an accepted URL: QDesktopServices::openUrl unless replaced (tests record instead).
// Answers whether it was opened. An empty opener restores the default; the previous one is returned.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace platform
