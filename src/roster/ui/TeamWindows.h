#pragma once

#include <functional>

#include <QString>

namespace roster::ui {

// The reports the team window prints, one entry each with the team's id and its name as the window
// shows it (typed but not yet saved included). They belong to the reports, which hand the team
// window an implementation. An empty entry means that report is not built: its menu item stays
// disabled. Each report is written, and its dialog shown and closed, inside the call.
class TeamWindows
{
public:
    template <typename Signature> using Opener = std::function<Signature>;

    virtual ~TeamWindows() = default;

    // The team report: the team's players with the columns of a "Team" layout, through the report
    // dialog.
    virtual Opener<void(qint32 teamId, const QString& teamName)> printTeam() = 0;
    // The team's schedule: every game it plays, home or away, in date order.
    virtual Opener<void(qint32 teamId)> printSchedule() = 0;
    // The season statistics of the team's players, through the report dialog.
    virtual Opener<void(qint32 teamId, const QString& teamName)> printStatistics() = 0;
};

} // namespace roster::ui
