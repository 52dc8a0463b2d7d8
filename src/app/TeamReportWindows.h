#pragma once

#include "roster/ui/TeamWindows.h"

class QWidget;

namespace app {

// The reports the team window prints: the team and statistics reports through the report dialog
// over the team window, and the schedule straight to the print program.
class TeamReportWindows : public roster::ui::TeamWindows
{
public:
    Opener<void(qint32 teamId, const QString& teamName)> printTeam() override;
    Opener<void(qint32 teamId)> printSchedule() override;
    Opener<void(qint32 teamId, const QString& teamName)> printStatistics() override;
};

} // namespace app
