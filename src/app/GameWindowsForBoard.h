#pragma once

#include "app/LineUpReportWindows.h"
#include "games/ui/GameWindows.h"

class frmMain;

namespace app {

// The game window's links as the program has them: the board's game (made current or released
// through its game-id label), the box score, statistics report, game sheet and play log, the line-up
// report of the line-up editors, the game export and import, and the support editor.
class GameWindowsForBoard : public games::NoGameWindows
{
public:
    explicit GameWindowsForBoard(frmMain& board);

    qint32 currentGameId() override;
    games::Opener<void(const QString& text)> setGameIdLabel() override;
    games::Opener<void(qint32 gameId, QWidget* parent)> openBoxscore() override;
    games::Opener<void(qint32 gameId, QWidget* parent)> openStatsReport() override;
    games::Opener<void(qint32 gameId, QWidget* parent)> openGameSheet() override;
    games::Opener<void(const games::ShownGame& game, QWidget* parent)> openPlaylog() override;
    games::Opener<void(qint32 gameId, QWidget* parent)> openTechSupport() override;
    const roster::ui::RosterWindows* rosterWindows() override;
    games::Opener<void(qint32 gameId, QWidget* parent)> exportGame() override;
    games::Opener<void(QWidget* parent)> importGame() override;

private:
    frmMain& m_board;
    LineUpReportWindows m_rosterWindows;
};

} // namespace app
