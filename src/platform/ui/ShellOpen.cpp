/*
 * Opens a target only after classifyShellTarget accepts it, through a replaceable opener held in a
 * function-local static. A failed open becomes the reason shown to the user.
 */
#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>

namespace platform {

namespace {

UrlOpener& current()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

ShellTarget shellOpen(const QString& target)
{
    ShellTarget result = classifyShellTarget(target);
    if (!result.ok) {
        return result;
    }
    // An empty opener tests false, so QDesktopServices is used.
    const bool opened = current() ? current()(result.url) : QDesktopServices::openUrl(result.url);
    if (!opened) {
        result.ok = false;
        result.reason = QStringLiteral("Cannot open \"%1\": no program is set up to open it.").arg(target.trimmed());
    }
    return result;
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    auto old = std::move(current());
    current() = std::move(opener);
    return old;
}

} // namespace platform
