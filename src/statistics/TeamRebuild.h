#pragma once

#include <functional>

#include <QtGlobal>

namespace statistics {

// Called as each game row is begun: begun counts from 1 to total.
using RebuildProgress = std::function<void(qint32 begun, qint32 total)>;

// Rebuilds one team's season rows from its game rows, in one transaction: the team's StatsYTD rows
// of Period "YTD" are deleted, and every player with Stats rows of the team gets one new season row
// (GameID 0, EventID 0, Type "Player", Period "YTD") holding the sums of the 16-bit counting columns
// of those rows, and the derived columns computed from them (fmCalcDerivedStats); WhenCompiled keeps
// its default; event rows, standings and other teams' rows are not touched. A team without game rows is left without
// season rows. On any failure (a sum beyond its column included) the team's rows stay as they were, the error is shown
// ("Error calculating team/season stats", title "gmStatsReaccumTeam") and false comes back.
bool gmStatsReaccumTeam(qint32 teamId, const RebuildProgress& progress = {});

} // namespace statistics
