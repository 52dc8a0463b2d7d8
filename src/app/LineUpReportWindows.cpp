/*
 * Prints a team's line-up report from the program's database at once, with the busy pointer shown
 * until printing returns.
 */
#include "app/LineUpReportWindows.h"

#include "frame/AppGlob.h"
#include "frame/ui/BusyPointer.h"
#include "reports/LineUpReport.h"

namespace app {

LineUpReportWindows::Opener<void(qint32)> LineUpReportWindows::printLineUp() const
{
    return [](qint32 teamId) {
        APPGLOB::BusyPointer busy;
        reports::printLineUp(APPGLOB::gDatabase, teamId);
    };
}

} // namespace app
