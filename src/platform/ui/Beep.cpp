/*
 * Routes each platform beep through a replaceable handler kept in a function-local static, and
 * falls back to QApplication::beep while that handler is empty.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace platform {

namespace {

std::function<void()>& current()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void beep()
{
    if (current()) {
        current()();
    } else {
        QApplication::beep();
    }
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    auto old = std::move(current());
    current() = std::move(handler);
    return old;
}

} // namespace platform
