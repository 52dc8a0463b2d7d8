#include "app/EventManagerWindows.h"

namespace app {

std::function<void(const games::EventStatsReport&)> EventManagerWindows::printStats() const
{
    return {};
}

} // namespace app
