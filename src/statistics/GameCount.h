#pragma once

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include <QString>

#include "statistics/GameOverDecisions.h"

namespace dao {
class Database;
}

// The count of one game held in memory until it is written, so that every value can be checked
// against its column before anything is stored. Internal to the statistics library.
namespace STATCALC::detail {

// One player's Stats row of the game.
struct PlayerLine
{
    qint32 playerId = 0;
    qint32 teamId = 0;
    std::vector<qint32> counts; // by position in frame::statsCountingColumns()
};

struct HalfLine
{
    qint32 runs = 0;
    qint32 hits = 0;
    qint32 errors = 0;
    qint32 leftOnBase = 0;
};

struct GameCount
{
    qint32 gameId = 0;
    qint32 visitorTeamId = 0;
    qint32 homeTeamId = 0;
    std::vector<PlayerLine> lines; // in the order the players were first credited
    // The line score to store: entry n holds inning n (0 = game totals), [0] top, [1] bottom.
    std::vector<std::array<HalfLine, 2>> innings;
};

// Walks the game's Play rows. No value when the game has none. Throws dao::Error when the rows
// cannot be read; shows the count's warnings (unknown code letter, player id 0) as it goes.
std::optional<GameCount> countGame(dao::Database& db,
    qint32 gameId,
    qint32 visitorTeamId,
    qint32 homeTeamId,
    const statistics::GameOverDecisions& decisions);

// Throws dao::Error (ValueOutOfRange) naming the player, column and value when a count of the game
// does not fit a 16-bit column.
void checkFits(dao::Database& db, const GameCount& count);

// Replaces the game's Stats and Inning rows with the count.
void writeGameCount(dao::Database& db, const GameCount& count);

// Reads ATeamID and HTeamID of the game; throws dao::Error when the game does not exist.
std::pair<qint32, qint32> gameTeams(dao::Database& db, qint32 gameId);

// "<player name> (ID n)" for messages, or "player ID n" when the player is unknown.
QString playerLabel(dao::Database& db, qint32 playerId);

// Whether a count fits the 16-bit columns of Stats, StatsYTD, Inning and Team.
constexpr bool fitsColumn(qint64 value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// The counting columns, quoted, in catalogue order: "a", "b", ...
const QString& countingColumnList();

// n bound-parameter marks: ?, ?, ...
QString placeholders(qsizetype n);

// The time a statistics row is compiled at, as its WhenCompiled holds it: now.
QString compiledNow();

// Inserts the player's Stats row of the game, as finalizing writes it, compiled at now, under statsId
// where it is above 0 (a row put back under the key it had), else under the next key.
void insertGameLine(dao::Database& db, qint32 gameId, const PlayerLine& line, const QString& now, qint64 statsId = 0);

// Throws dao::Error (ValueOutOfRange) naming the player, column and value when one of a player's
// season totals (by position in frame::statsCountingColumns()) does not fit its 16-bit column.
void checkSeasonTotals(dao::Database& db, qint32 playerId, const std::vector<qint64>& counts);

// Writes a player's season row (StatsYTD, Period "YTD") of the team with counts: a new row compiled
// at now where statsId is 0, else the counting columns of that row.
void writeSeasonRow(dao::Database& db,
    qint64 statsId,
    qint32 teamId,
    qint32 playerId,
    const std::vector<qint64>& counts,
    const QString& now);

} // namespace STATCALC::detail
