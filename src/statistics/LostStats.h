#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QtGlobal>

#include "statistics/GameOverDecisions.h"

// Statistics rows mended after a damaged file lost some: the game rows it lost counted again from
// their games' plays, and the season rows it lost made again from the game rows. Both work on
// APPGLOB::gDatabase within the caller's transaction and throw dao::Error.
namespace statistics {

// A player's game row (Stats) that the damage took, as the damaged file's index of the table named it.
struct LostGameRow
{
    qint64 statsId = 0;
    qint32 gameId = 0;
    qint32 teamId = 0;
    qint32 playerId = 0;
};

// What putting back the lost game rows did, game by game; each list in game order.
struct GameRowsPutBack
{
    QList<qint32> games; // games some of whose lost rows were put back
    qint64 rows = 0; // how many
    // Games whose rows were put back as their plays count them, though a player's season row, which
    // was kept, is not the sum of his game rows with them: a correction made by hand may be lost.
    QList<qint32> mayDiffer;
    QList<qint32> shortGames; // plays lost or changed, or the game is gone or not Final: nothing put back
    QList<qint32> noPlays; // no plays to count again from: nothing put back
    QList<qint32> handEntered; // statistics entered by hand over plays: nothing put back
};

// Puts back the game rows lost, each under the key it had, where its game is Final and can be counted
// again from its plays as finalizing counts it, with the decisions decisionsOf gives (those its Game
// row recorded and every pitcher of both sides). A game whose kept rows (and, with strict, its Inning
// rows and the runs and hits of its Game row) are not what the count gives lost plays too or was
// corrected by hand: nothing of it is put back. Only the rows lost are put back: never a row the
// count gives that the user deleted, nor one of a player no longer in the Player table. Where the
// player's season row of the team was kept, his lost row must make his game rows of Final games add up
// to it: the count is written where it does; where it does not and that row is the only one he lost,
// the season row less his other game rows is written, when every column is at least 0 and its at-bats
// and hits keep their floors (as the statistics viewer's corrections keep them); otherwise the count
// is written and the game named in mayDiffer.
GameRowsPutBack putBackLostGameRows(
    const QList<LostGameRow>& lost, const std::function<GameOverDecisions(qint32)>& decisionsOf, bool strict);

// Adds the team's season rows (StatsYTD, Period "YTD") that are missing, each the sums of the player's
// game rows of the team's Final games, with its derived columns: of the players given (those whose
// season rows the damaged file's index names as lost; a player without game rows gets a row of
// zeros), or with none given, of every player with game rows of the team. A season row that was kept
// stays as it is, even where it is not the sums. Answers whether any row was made.
bool addLostSeasonRows(qint32 teamId, const std::optional<QSet<qint32>>& players);

} // namespace statistics
