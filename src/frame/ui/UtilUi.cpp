/*
 * Hands the target to platform::shellOpen and turns the outcome into 1 or 0. On a refusal it first
 * shows the reason in an exclamation message box.
 */
#include "frame/ui/UtilUi.h"

#include "platform/MsgBox.h"
#include "platform/ui/ShellOpen.h"

namespace UTIL {

qint32 utShellOpen(const QString& target, int windowStyle)
{
    Q_UNUSED(windowStyle);
    const platform::ShellTarget result = platform::shellOpen(target);
    if (!result.ok) {
        platform::msgBox(result.reason, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return 0;
    }
    return 1;
}

} // namespace UTIL
