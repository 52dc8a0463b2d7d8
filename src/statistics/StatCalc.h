#pragma once

#include <QString>
#include <QVariantList>

#include "statistics/GameOverDecisions.h"

namespace dao {
class Database;
}

// The statistics engine: a game's Play rows counted into its Stats and Inning rows, games added to
// and taken out of the season rows (StatsYTD) and the teams' standings, and the derived columns.
// Everything works on APPGLOB::gDatabase, but for the overloads of the standings outcome that are
// given the database a writer works in.
namespace STATCALC {

// Numbers of the dao::Error the engine raises itself (the database layer's own are below 20000).
inline constexpr int ERR_ALREADY_ADDED = 20001; // adding a game whose status is already "Final"
inline constexpr int ERR_NOT_ADDED = 20002; // taking out a game that is not "Final"
inline constexpr int ERR_NO_PLAYS = 20003; // a recount of a game without Play rows
inline constexpr int ERR_OUTCOME = 20004; // the recorded winner names neither team of the game

// Recounts one game from an empty slate: deletes its Stats and Inning rows, walks its Play rows in
// play order and writes one Stats row per player credited (created in the order players are first
// met, TeamID the team of his Roster row of the game, or of his Player row when the game has none for
// him) and two Inning rows per inning (Num 0 holding the game totals), sized to the game however
// many innings it ran. Decisions and games pitched come from decisions.
// Returns false when the game has no Play rows (its Inning rows are then deleted, nothing else is
// touched). Throws dao::Error on any failure, before writing anything when a count does not fit its
// 16-bit column; the caller's transaction decides what stays. Unknown code letters and missing
// player ids are reported in message boxes and counted as nothing, as the scorekeeper expects.
bool fmCountGameStats(qint32 gameId, const statistics::GameOverDecisions& decisions);

// Recomputes the eight derived columns of the rows of tableName ("Stats" or "StatsYTD"; any other
// name throws) that pass condition (SQL text from our own constants without the word "where", its
// values bound from params; empty for every row) and whose team and league exist. Every division is
// real; a zero divisor gives 0. Throws dao::Error on failure.
void fmCalcDerivedStats(const QString& condition, const QString& tableName, const QVariantList& params = {});

// The SET clause (" SET ...") of the derived pass: the eight derived columns from the counting
// columns of the row updated, the earned run average over League.Innings. For an UPDATE of a table
// with the statistics columns whose FROM names a League with an Innings column, so that every
// writer of derived figures (a report's totals line too) uses the one set of formulas.
QString derivedStatsSet();

// Adds a game to the season (add true) or takes it out again (add false), each game row into or out
// of the season row of its player and its team (one is made when missing), in one transaction that
// also moves both teams' standings and records the game's state in its Game row: adding sets Status
// "Final" and WinningTeamID to the outcome applied (0 for a tie), and is refused for a game already
// "Final"; taking out is refused unless the game is "Final", reverses exactly the recorded outcome,
// deletes the game's Stats rows and sets Status "In Prog"; a game marked HandEntered (made Final with
// statistics entered by hand) moves no standings when taken out. With recount (adding only) the game is
// first recounted with decisions. Nested in a caller's transaction it joins it. On any failure the
// unit is rolled back, the user is told ("Error accumulating stats", title "Stats Accumulation")
// and false comes back.
bool fmAccumulateStats(qint32 gameId, bool add, bool recount, const statistics::GameOverDecisions& decisions = {});

// Gives a Final game marked HandEntered (made Final without a standings outcome: statistics entered
// by hand, a download's played game) the outcome adding gives, for standings that count it from now
// on: both teams' standings move by the outcome its runs show (equal or missing runs are a tie),
// WinningTeamID records it and HandEntered is cleared, so that taking the game out reverses exactly
// that. Any other game is left as it is. One unit (joining the caller's); throws dao::Error, before
// writing anything when a standing would not fit its column.
void applyHandEnteredOutcome(qint32 gameId);
// The same in db, for a writer given its database.
void applyHandEnteredOutcome(dao::Database& db, qint32 gameId);

// Takes the outcome a counted Final game recorded (its WinningTeamID, 0 for a tie) out of both
// teams' standings, as taking the game out does, and answers true; the game row itself is left as it
// is, for the caller to rewrite. A game not Final, or marked HandEntered, moves nothing and answers
// false. In db, the database the writer works in; one unit (joining the caller's); throws dao::Error.
bool takeOutStandingsOutcome(dao::Database& db, qint32 gameId);

} // namespace STATCALC
