#pragma once

#include <functional>

#include <QString>

namespace roster::ui {

// The windows the league window opens, one entry each with the window's parameters. They belong to
// other parts of the program, which hand the league window an implementation. An empty entry means
// that window is not built yet: its menu item stays disabled. Each window is modal, shown and closed
// inside the call.
class LeagueWindows
{
public:
    template <typename Signature> using Opener = std::function<Signature>;

    virtual ~LeagueWindows() = default;

    // The team window (frmTeam) opened on the team of that name.
    virtual Opener<void(const QString& teamName)> openTeam() = 0;
    // The season statistics of the league's players: read-only in the statistics viewer, or printed
    // through the report dialog.
    virtual Opener<void(qint32 leagueId, const QString& leagueName)> viewStats() = 0;
    virtual Opener<void(qint32 leagueId, const QString& leagueName)> printStats() = 0;
    // The standings report of the league.
    virtual Opener<void(qint32 leagueId)> printStandings() = 0;
};

} // namespace roster::ui
