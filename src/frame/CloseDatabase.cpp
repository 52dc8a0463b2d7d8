#include "frame/CloseDatabase.h"

#include "frame/AppGlob.h"
#include "frame/StartupCheck.h"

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
    // A check reading the file on the side must not hold it while it is replaced.
    frame::stopBackgroundCheck();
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
