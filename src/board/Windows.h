#pragma once

#include <functional>

#include <QString>

namespace board {

// How the board opens one window (or runs one command) of another part of the program. An empty
// opener means that window is not built yet: the board keeps its menu item disabled and its click
// does nothing.
template <typename Signature> using Opener = std::function<Signature>;

// Which of the board's three database commands the backup window is opened for.
enum class BackupMode
{
    Backup,
    Restore,
    Repair,
};

// What the new-season window did: nothing, purged the season's statistics and plays, or purged the
// games too. After either purge the board keeps no current game.
enum class NewSeasonResult
{
    None,
    Purged,
    GamesPurged,
};

// The line-up grid a click came from: the batting order or the defence.
enum class Lineup
{
    Offense,
    Defense,
};

// The windows the scoring board opens, one entry each with the window's parameters and its answer.
// They belong to later parts of the program, so the program hands the board an implementation
// (setWindows). Every entry must be given: a window that is not built yet answers an empty opener,
// which keeps its menu item disabled. A window is modal (shown and closed inside the call) unless
// its entry says otherwise; a database error may be thrown out of it, and the board shows it.
class Windows
{
public:
    virtual ~Windows() = default;

    // File menu.
    // The roster import (frmImportRoster).
    virtual Opener<void()> openImportRoster() = 0;
    // Send Game Results: the game selection and the upload of the chosen games.
    virtual Opener<void()> sendGameResults() = 0;
    // The custom report designer (frmReports); the board shows the wait pointer while it loads.
    virtual Opener<void()> openReports() = 0;
    // Setup (frmSetup).
    virtual Opener<void()> openSetup() = 0;
    // The backup window (frmBackup) for mode; answers whether the work was done (a restore that
    // answers true has replaced the database file).
    virtual Opener<bool(BackupMode mode)> backup() = 0;
    // The new-season purge (frmPurge).
    virtual Opener<NewSeasonResult()> openNewSeason() = 0;

    // League menu.
    // The league window (frmLeague); the board shows the wait pointer while it loads.
    virtual Opener<void()> openLeague() = 0;
    // Team maintenance (frmTeam) with no team chosen; it raises APPGLOB::gbTeamColorsChanged when
    // a team's colours change.
    virtual Opener<void()> openTeams() = 0;
    // The events window (frmEvents).
    virtual Opener<void()> openEvents() = 0;

    // Game menu.
    // The games window (frmGame).
    virtual Opener<void()> openGames() = 0;
    // The current game's comments (frmComments); only opened while a game is current.
    virtual Opener<void()> openComments() = 0;
    // A team's line-up editor (frmRoster) for the current game.
    virtual Opener<void(qint32 teamId)> openLineUp() = 0;

    // The Substitute button: the substitutions window (frmSubsNew) for the current game, then its
    // saved changes applied to the game and the board. The board refuses it first while a runner is
    // between bases.
    virtual Opener<void()> substitute() = 0;

    // Clicks on the board's players.
    // The player window (frmPlayer) in its view-only mode for that one player.
    virtual Opener<void(qint32 playerId)> openPlayer() = 0;
    // The statistics viewer (frmNewStat) on the player's season row of StatsYTD (Period 'YTD'), read
    // only, under caption.
    virtual Opener<void(qint32 playerId, const QString& caption)> openSeasonStats() = 0;
    // The at-bat recap (frmBat) from row `row` of the board's line-up grid `lineup`.
    virtual Opener<void(Lineup lineup, qint32 row)> openAtBatRecap() = 0;

    // The play log.
    // The logged-play editor (frmPlay) on the Play row with that ID, which it writes back; rows
    // that cannot be edited are left alone.
    virtual Opener<void(qint64 playId)> editPlay() = 0;

    // Help menu.
    // The quick reference (frmQuickRef).
    virtual Opener<void()> openQuickReference() = 0;
    // The quick start guide (frmQuickStart): modeless, one beside the board, brought to the front.
    virtual Opener<void()> openQuickStart() = 0;
    // The about box (frmAboutS).
    virtual Opener<void()> openAbout() = 0;
};

} // namespace board
