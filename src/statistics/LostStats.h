#pragma once

#include <QtGlobal>

#include "statistics/GameOverDecisions.h"

// Statistics rows mended after a damaged file lost some: a Final game's lost rows counted again
// from its plays, and a team's season rows made again from its game rows. Both work on
// APPGLOB::gDatabase within the caller's transaction and throw dao::Error.
namespace statistics {

// What counting a Final game again found beside the Stats rows it kept.
enum class GameLinesMend
{
    Whole, // it lacked no row
    PutBack, // the rows it lacked were put back
    Short, // it cannot be counted again: its plays are not those it was counted from
};

// Counts a Final game again from its plays as finalizing counts it, with decisions (those its Game
// row recorded and every pitcher of both sides), and puts back the Stats rows of the players whose
// rows it lacks, as finalizing writes them, derived columns included; the rows it kept stay as they
// are, and no row is made for a player no longer in the Player table. A game without plays, or one
// whose kept rows (and, with strict, its Inning rows and the runs and hits of its Game row) are not
// what the count gives, lost plays too or was corrected by hand: nothing is written and Short comes
// back. rowsPutBack, when given, is raised by the rows put back.
GameLinesMend putBackLostGameLines(
    qint32 gameId, const GameOverDecisions& decisions, bool strict, qint64* rowsPutBack = nullptr);

// Makes a team's season rows (StatsYTD, Period "YTD", of its players) the sums of its game rows of
// Final games where they are not: a player's missing row is added, one whose counting columns differ
// is set to the sums, each with its derived columns; the rows of players without game rows of the
// team, and the standings, stay. Answers whether any row was made or changed.
bool mendSeasonRows(qint32 teamId);

} // namespace statistics
