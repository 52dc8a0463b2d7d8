#pragma once

#include <memory>

#include <QString>

namespace platform {

enum class MsgButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoDefaultNo, // Yes and No with No the default button, for questions that destroy
    YesNoCancel,
    RetryCancel
};
enum class MsgIcon
{
    None,
    Information,
    Exclamation,
    Question,
    Critical
};
enum class MsgAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry
};

inline const QString DEFAULT_MSGBOX_TITLE = QStringLiteral("Tallyvane32");

// Who shows a message box: the windows install one that shows the real dialog; tests install a
// script of expected texts and answers. Headless code asks through msgBox() and never knows which.
class MsgBoxHandler
{
public:
    virtual ~MsgBoxHandler() = default;
    virtual MsgAnswer show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
};

// The answer that changes nothing: No, or Cancel where the box has it (Ok for a box with Ok alone).
MsgAnswer safeAnswer(MsgButtons buttons);

// The answer of the box's default button, the one Enter presses: the first button, except No for
// YesNoDefaultNo.
MsgAnswer defaultAnswer(MsgButtons buttons);

// Replaces the handler; returns the one that was installed (so a test can put it back).
std::shared_ptr<MsgBoxHandler> setMsgBoxHandler(std::shared_ptr<MsgBoxHandler> handler);

// Shows a message box through the installed handler. With none installed the text goes to the
// error output and the answer is safeAnswer(buttons): with nobody to ask, nothing is done that the
// user did not choose.
MsgAnswer msgBox(const QString& text,
    MsgButtons buttons = MsgButtons::Ok,
    MsgIcon icon = MsgIcon::None,
    const QString& title = DEFAULT_MSGBOX_TITLE);

} // namespace platform
