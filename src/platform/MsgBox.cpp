/*
 * Keeps one process-wide handler that msgBox asks, and falls back to writing the text to the error
 * output when none is installed; safeAnswer and defaultAnswer map each set of buttons to one
 * answer.
 */
#include "platform/MsgBox.h"

#include <cstdio>

namespace platform {

namespace {

std::shared_ptr<MsgBoxHandler>& current()
{
    // Starts null, so until a handler is installed every box goes to the error output.
    static std::shared_ptr<MsgBoxHandler> handler;
    return handler;
}

} // namespace

MsgAnswer safeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    }
    // Reached only for a value outside the enum; Cancel keeps it to an answer that changes
    // nothing.
    return MsgAnswer::Cancel;
}

MsgAnswer defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    }
    return MsgAnswer::Ok;
}

std::shared_ptr<MsgBoxHandler> setMsgBoxHandler(std::shared_ptr<MsgBoxHandler> handler)
{
    auto old = std::move(current());
    current() = std::move(handler);
    return old;
}

MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    if (auto h = current()) {
        // An empty title becomes the default before the handler sees it; the fallback below prints
        // the title as given.
        return h->show(text, buttons, icon, title.isEmpty() ? DEFAULT_MSGBOX_TITLE : title);
    }
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return safeAnswer(buttons);
}

} // namespace platform
