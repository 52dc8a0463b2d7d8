#pragma once

#include "platform/MsgBox.h"

namespace platform {

// Shows message boxes as real Qt dialogs, modal over the active window.
class QtMsgBoxHandler : public MsgBoxHandler
{
public:
    MsgAnswer show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
};

} // namespace platform
