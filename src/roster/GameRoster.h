#pragma once

#include <QString>

#include "platform/MsgBox.h"

// The players of one game: the Roster rows built from both teams' line-ups, and the check that
// both line-ups are complete before a game starts. They work on APPGLOB::gDatabase and throw
// dao::Error when a query fails or the game or a team does not exist.
namespace APPGLOB {

// Replaces the game's Roster rows with the active, not deleted players of its two teams, each with
// his batting slot and position as start, current, edited and box-score values. One transaction:
// on a failure the game keeps the rows it had.
void gmBuildGameRoster(qint32 gameId);

// Adds to the game's Roster every player of the team that it lacks, with batting slot and position
// 0 (the other columns keep their defaults); the rows it has stay as they are. One statement.
void gmAddMissingRosterPlayers(qint32 gameId, qint32 teamId);

// The outcome of a line-up check: passed, or the first fault as the sentence to show (ending in a
// full stop) and the title of its message box. The check shows nothing; the window that runs it
// shows the message, asking with question() when the user is to correct the line-up now (Yes and
// No, question icon) or telling message alone (OK, exclamation icon).
struct LineupCheckResult
{
    bool ok = true;
    QString message;
    QString title = platform::DEFAULT_MSGBOX_TITLE;

    QString question() const
    {
        return message + QStringLiteral("  Correct it now?");
    }
};

// Checks the visitor's line-up and, only when it passes, the home team's, against the setup's
// fielder and batter counts (giSetupFielders, giSetupBatters): the first fault found, or ok.
LineupCheckResult gmCheckGameLineups(qint32 gameId);

// Checks one team's line-up: positions 1, 2, 3 ... without gap or double, 6 to 10 of them (or
// exactly fieldersRequired when above 0, any number when negative), batting slots the same way with
// at least 6 (or exactly battersRequired when above 0). Reports the first fault. Writes nothing.
LineupCheckResult gmCheckTeamLineup(qint32 teamId, qint16 fieldersRequired, qint16 battersRequired);

} // namespace APPGLOB
