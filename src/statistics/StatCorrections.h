#pragma once

#include <vector>

#include <QString>

// Hand corrections of one player's statistics in one finalized game, as the statistics viewer
// collects them in game mode.
namespace statistics {

// The player's game row (Stats, Type "Player", Period "Game", EventID 0); his season row is the
// StatsYTD row of the same team (GameID 0, EventID 0, Type "Player", Period "YTD").
struct GameRowKey
{
    qint32 gameId = 0;
    qint32 teamId = 0;
    qint32 playerId = 0;
};

// One corrected value: the counting column, the value shown when the set was loaded and the value
// the scorekeeper entered last.
struct StatCorrection
{
    QString column;
    qint16 loaded = 0;
    qint16 entered = 0;
};

// Writes the corrections into the game row and carries them into the season row, in one
// transaction. Each column of the game row moves by entered - loaded; for the batting set the game
// row's at-bats are then raised to its hits and strikeouts (singles, doubles, triples, home runs,
// strikeouts looking and swinging) and its hits to its singles, doubles, triples and home runs,
// where they fell below. Grand slams take no part in either sum: each is already one of the home
// runs. The season row then moves by exactly what the game row moved, so the season follows
// the game. The derived columns of both rows (averages, innings, earned run average ...) are then
// worked out from their counts as they now stand, in the same transaction. On any failure (a missing
// game or season row, a column that is not a counting column, a value beyond the column) nothing is
// written, "Error applying stat changes" is shown (title "Update Stats") and false comes back.
bool fmSaveStats(const GameRowKey& row, const std::vector<StatCorrection>& corrections, bool battingSet);

} // namespace statistics
