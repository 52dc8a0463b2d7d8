#pragma once

#include <QString>

#include "platform/MsgBox.h"

namespace scoring {

// A message that only informs (OK alone). It is shown once the unit of work in progress has ended,
// committed or rolled back, so that the file is not held locked while the box waits for OK; with no
// unit open it is shown at once.
void notice(const QString& text,
    platform::MsgIcon icon = platform::MsgIcon::None,
    const QString& title = platform::DEFAULT_MSGBOX_TITLE);

} // namespace scoring
