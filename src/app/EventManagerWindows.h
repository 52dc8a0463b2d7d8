#pragma once

#include "games/ui/EventWindows.h"

namespace app {

// The events window's windows as the program has them: the statistics report.
class EventManagerWindows : public games::EventWindows
{
public:
    std::function<void(const games::EventStatsReport& report)> printStats() const override;
};

} // namespace app
