/*
 * Builds the team window's three report openers over the program's database. Each lambda captures
 * nothing, so the openers it returns do not depend on this object staying alive.
 */
#include "app/TeamReportWindows.h"

#include <QApplication>

#include "frame/AppGlob.h"
#include "frame/ui/BusyPointer.h"
#include "reports/ScheduleReport.h"
#include "reports/ui/frmPrtRep.h"

namespace app {

TeamReportWindows::Opener<void(qint32, const QString&)> TeamReportWindows::printTeam()
{
    return [](qint32 teamId, const QString& teamName) {
        // The dialog's parent is whichever modal window is active when the report is asked for, or
        // null when there is none.
        reports::openTeamReport(APPGLOB::gDatabase, teamId, teamName, QApplication::activeModalWidget());
    };
}

TeamReportWindows::Opener<void(qint32)> TeamReportWindows::printSchedule()
{
    return [](qint32 teamId) {
        // The busy pointer stays up until printing returns, since it lives until the end of the
        // lambda.
        APPGLOB::BusyPointer busy;
        reports::printTeamSchedule(APPGLOB::gDatabase, teamId);
    };
}

TeamReportWindows::Opener<void(qint32, const QString&)> TeamReportWindows::printStatistics()
{
    return [](qint32 teamId, const QString& teamName) {
        reports::openTeamStatsReport(APPGLOB::gDatabase, teamId, teamName, QApplication::activeModalWidget());
    };
}

} // namespace app
