#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "games/Events.h"

namespace games {

// The statistics report of an event's rows: the event, the report's title and the clubs of its
// games (each once), which the report offers as its filter of teams.
struct EventStatsReport
{
    qint32 eventId = 0;
    QString title;
    std::vector<TeamChoice> teams;
};

// The windows the events window opens from later parts of the program, implemented by the program.
// An empty entry means that window is not built yet: its menu item stays disabled.
class EventWindows
{
public:
    virtual ~EventWindows() = default;

    // "&Print": prints the event's statistics rows as a statistics report (modal).
    virtual std::function<void(const EventStatsReport& report)> printStats() const = 0;
};

} // namespace games
