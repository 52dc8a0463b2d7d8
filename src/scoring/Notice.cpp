/*
 * Defers an OK-only message box through gDatabase.afterUnit, capturing text, icon and title by
 * copy.
 */
#include "scoring/Notice.h"

#include "frame/AppGlob.h"

namespace scoring {

void notice(const QString& text, platform::MsgIcon icon, const QString& title)
{
    APPGLOB::gDatabase.afterUnit(
        [text, icon, title] { platform::msgBox(text, platform::MsgButtons::Ok, icon, title); });
}

} // namespace scoring
