#pragma once

#include <memory>

#include "board/Windows.h"

namespace scoring {
struct CurrentGame;
}

namespace ingame {
class InningRecap;
}

class frmMain;

namespace app {

// The scoring board's windows as the program has them: the backup window, the quick start guide, the
// statistics viewer, the league, team, line-up and player windows, the game and event windows, the
// play editor, the comments, the at-bat recap, the substitutions, setup, the new-season purge, the
// about box and the quick reference card; every other entry answers no opener until its window is
// built. Kept by the board, so the board outlives it; the windows open over the board.
class BoardWindows : public board::Windows
{
public:
    // Also hands the board's engine the half-inning summary, taken back when this goes.
    explicit BoardWindows(frmMain& board);
    ~BoardWindows() override;
    BoardWindows(const BoardWindows&) = delete;
    BoardWindows& operator=(const BoardWindows&) = delete;

    board::Opener<void()> openImportRoster() override;
    board::Opener<void()> sendGameResults() override;
    board::Opener<void()> openReports() override;
    board::Opener<void()> openSetup() override;
    board::Opener<bool(board::BackupMode mode)> backup() override;
    board::Opener<board::NewSeasonResult()> openNewSeason() override;
    board::Opener<void()> openLeague() override;
    board::Opener<void()> openTeams() override;
    board::Opener<void()> openEvents() override;
    board::Opener<void()> openGames() override;
    board::Opener<void()> openComments() override;
    board::Opener<void(qint32 teamId)> openLineUp() override;
    board::Opener<void()> substitute() override;
    board::Opener<void(qint32 playerId)> openPlayer() override;
    board::Opener<void(qint32 playerId, const QString& caption)> openSeasonStats() override;
    board::Opener<void(board::Lineup lineup, qint32 row)> openAtBatRecap() override;
    board::Opener<void(qint64 playId)> editPlay() override;
    board::Opener<void()> openQuickReference() override;
    board::Opener<void()> openQuickStart() override;
    board::Opener<void()> openAbout() override;

private:
    const scoring::CurrentGame& currentGame() const;

    frmMain& m_board;
    std::unique_ptr<ingame::InningRecap> m_inningRecap;
};

} // namespace app
