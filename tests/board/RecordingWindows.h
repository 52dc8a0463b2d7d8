#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "board/Windows.h"

class frmMain;

namespace boardtest {

// A stand-in for the board's windows. An entry is built while its handler is set (an empty handler:
// the window is not built, its menu item stays disabled). Every call of a built entry is recorded in
// calls as the entry's name and its arguments ("openPlayer 17", "backup Restore"), then handed to
// the handler, whose answer the board gets.
class RecordingWindows : public board::Windows
{
public:
    // Makes one, lets build set its handlers, and hands it to the board (which keeps it and reads
    // which entries are built at once).
    static RecordingWindows& install(frmMain& board, const std::function<void(RecordingWindows&)>& build = {});

    // Gives every entry a handler that does nothing and answers false or NewSeasonResult::None.
    void buildAll();

    QStringList calls;

    std::function<void()> importRoster;
    std::function<void()> gameResults;
    std::function<void()> reports;
    std::function<void()> setup;
    std::function<bool(board::BackupMode)> backupWindow;
    std::function<board::NewSeasonResult()> newSeason;
    std::function<void()> league;
    std::function<void()> teams;
    std::function<void()> events;
    std::function<void()> games;
    std::function<void()> comments;
    std::function<void(qint32)> lineUp;
    std::function<void()> substitutions;
    std::function<void(qint32)> player;
    std::function<void(qint32, const QString&)> seasonStats;
    std::function<void(board::Lineup, qint32)> atBatRecap;
    std::function<void(qint64)> playEditor;
    std::function<void()> quickReference;
    std::function<void()> quickStart;
    std::function<void()> about;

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
    template <typename R, typename... A>
    board::Opener<R(A...)> recorded(const char* entry, const std::function<R(A...)>& handler);
};

} // namespace boardtest
