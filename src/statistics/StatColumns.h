#pragma once

#include <QString>

// The counting columns the engine credits, as indexes into frame::statsCountingColumns() (the
// stored order of Stats and StatsYTD). Internal to the statistics library.
namespace STATCALC::col {

enum Id : int
{
    StatSingles,
    StatDoubles,
    StatTriples,
    StatHRs,
    StatGrandSlams,
    StatHits,
    StatAtBats,
    StatPlateApp,
    StatReachBase,
    StatRuns,
    StatRBIs,
    StatWalks,
    StatIntentionalWalks,
    StatStrikeoutsS,
    StatStrikeoutsL,
    StatStrikeoutsCS,
    StatStrikeoutsCL,
    StatSteals,
    StatStealsAttempted,
    StatStealOuts,
    StatSacFlies,
    StatSacBunts,
    StatHitByPitch,
    StatInterference,
    StatWellHitBalls,
    StatClutchHits,
    StatClutchOps,
    StatLeftOnBase,
    StatHitTo1, // StatHitTo1 + n - 1 for position n (1..10)
    StatHitTo10 = StatHitTo1 + 9,
    DefPutouts,
    DefAssists,
    DefErrors,
    DefPassedBalls,
    DefDoublePlays,
    DefTriplePlays,
    PitchOuts,
    PitchHits,
    PitchHRs,
    PitchRuns,
    PitchEarnedRuns,
    PitchStrikeouts,
    PitchWalks,
    PitchIntentionalWalks,
    PitchBattersAtBat,
    PitchBattersFaced,
    PitchWildPitches,
    PitchBalks,
    PitchHitBatters,
    PitchSacFlies,
    PitchSacBunts,
    PitchPitches,
    PitchBalls,
    PitchStrikes,
    PitchWins,
    PitchLosses,
    PitchSaves,
    PitchFullGames,
    PitchGamesPitched,
    Count
};

// The position of the column in frame::statsCountingColumns().
int position(Id id);

// Number of counting columns of Stats (the user and scratch columns included).
int countingColumnCount();

} // namespace STATCALC::col
