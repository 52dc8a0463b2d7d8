#pragma once

#include <QString>

namespace statistics {

// The statistics viewer's statement over one player's season rows (StatsYTD, Period 'YTD'), in the
// order they were made, as the player window and the scoring board's player clicks open it. A player
// with season rows of more than one team (traded since) has the team after his name in each entry
// ("Abel, Pat – Visitors"); a player of one team has his name alone.
QString playerSeasonStatement(qint64 playerId);

} // namespace statistics
