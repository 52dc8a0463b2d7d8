#pragma once

#include "roster/ui/RosterWindows.h"

namespace app {

// The line-up editor's links as the program has them: its line-up report.
class LineUpReportWindows : public roster::ui::RosterWindows
{
public:
    Opener<void(qint32 teamId)> printLineUp() const override;
};

} // namespace app
