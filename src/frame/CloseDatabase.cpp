#include "frame/CloseDatabase.h"

#include "frame/AppGlob.h"

namespace APPGLOB {

namespace {

std::function<void()>& closeHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setCloseDatabaseHook(std::function<void()> hook)
{
    closeHook() = std::move(hook);
}

void gmCloseDatabase()
{
    if (const auto& hook = closeHook()) {
        try {
            hook();
        } catch (...) {
            // Closing goes on: whatever the board could not clear is released below.
        }
    }
    gDatabase.close();
}

} // namespace APPGLOB
