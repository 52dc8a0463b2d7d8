#include "app/EventManagerWindows.h"

#include <QApplication>

#include "frame/AppGlob.h"
#include "reports/ui/frmPrtRep.h"

namespace app {

// The report dialog over the event's season rows; it gathers the event's clubs itself.
std::function<void(const games::EventStatsReport&)> EventManagerWindows::printStats() const
{
    return [](const games::EventStatsReport& report) {
        reports::openEventStatsReport(APPGLOB::gDatabase, report.eventId, QApplication::activeWindow());
    };
}

} // namespace app
