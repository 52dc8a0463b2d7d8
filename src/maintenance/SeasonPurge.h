#pragma once

#include <functional>

#include <QString>

namespace maintenance {

// How deep a new-season purge goes. Each level takes the ones below it along (the window's cascade
// makes sure of that); plays alone is the shallowest purge.
struct PurgeOptions
{
    bool leagues = false;
    bool teams = false;
    bool rosters = false; // every player of every team
    bool games = false; // games, their rosters and innings; the current game is cleared
    bool plays = false;
};

// What a purge did.
enum class PurgeOutcome
{
    Nothing, // nothing was chosen
    Purged, // statistics, events and plays (and whatever else was chosen) but the games kept
    Games, // the games were purged too
};

// Empties the chosen tables of APPGLOB::gDatabase in one transaction, in this order: Stats,
// StatsYTD, Event, EventGame, Play; with games: Game, then Setup.CurrentGameID 0, then Roster and
// Inning, then every team's Wins, Losses, Ties and WinPct set to 0; then Player, Team, League as
// chosen. status is told "Purging <table>s..." before and "Purged all records in <table>" after
// each table. Nothing is purged unless plays is chosen. Throws dao::Error on failure, with nothing
// changed.
PurgeOutcome purgeSeason(const PurgeOptions& options, const std::function<void(const QString&)>& status = {});

} // namespace maintenance
