#pragma once

#include "platform/ui/Dialogs.h"

namespace platform {

// Shows the file and colour dialogs as real Qt dialogs, modal over the active window.
class QtDialogHandler : public DialogHandler
{
public:
    QString fileDialog(const FileDialogRequest& request) override;
    std::optional<qint32> colorDialog(qint32 initialColor, const QString& title) override;
};

} // namespace platform
