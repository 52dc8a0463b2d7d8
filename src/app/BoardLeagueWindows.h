#pragma once

#include "roster/ui/LeagueWindows.h"

class frmMain;

namespace app {

// The windows the league window opens from the board: the team window, the league's season
// statistics (viewer and report dialog) and its standings report.
class BoardLeagueWindows : public roster::ui::LeagueWindows
{
public:
    explicit BoardLeagueWindows(frmMain& board);

    Opener<void(const QString& teamName)> openTeam() override;
    Opener<void(qint32 leagueId, const QString& leagueName)> viewStats() override;
    Opener<void(qint32 leagueId, const QString& leagueName)> printStats() override;
    Opener<void(qint32 leagueId)> printStandings() override;

private:
    frmMain& m_board;
};

} // namespace app
