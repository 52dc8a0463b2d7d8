#pragma once

#include "roster/ui/LeagueWindows.h"

class frmMain;

namespace app {

// The windows the league window opens from the board: the team window so far; the league's
// statistics and reports answer no opener until their windows are built.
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
