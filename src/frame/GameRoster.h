#pragma once

#include <QString>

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

// Checks the visitor's line-up and, only when it passes, the home team's, against the setup's
// fielder and batter counts (giSetupFielders, giSetupBatters). 0 when both pass, otherwise the
// result of gmCheckTeamLineup for the first that failed.
qint16 gmCheckGameLineups(qint32 gameId, bool showMsg, bool askFix);

// Checks one team's line-up: positions 1, 2, 3 ... without gap or double, 6 to 10 of them (or
// exactly fieldersRequired when above 0, any number when negative), batting slots the same way with
// at least 6 (or exactly battersRequired when above 0). Returns 0 when valid; on the first fault 1
// when the message asked "Correct it now?" and the user answered Yes, else 2 (answered No, shown
// without the question, or not shown because showMsg is false). Writes nothing.
qint16 gmCheckTeamLineup(qint32 teamId, qint16 fieldersRequired, qint16 battersRequired, bool showMsg, bool askFix);

} // namespace APPGLOB
