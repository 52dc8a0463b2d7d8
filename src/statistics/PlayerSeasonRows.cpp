/*
 * Builds the statistics viewer's SQL text over one player's season rows.
 */
#include "statistics/PlayerSeasonRows.h"

namespace statistics {

QString playerSeasonStatement(qint64 playerId)
{
    // The team is added only when the player's YTD rows span more than one distinct team; a row
    // with no matching Team keeps the trimmed name alone. The id is written into the text as a
    // number.
    return QStringLiteral("SELECT StatsYTD.*, CASE WHEN (SELECT count(DISTINCT y.TeamID) FROM StatsYTD y WHERE "
                          "y.PlayerID = Player.ID AND y.Period = 'YTD') > 1 THEN rtrim(Player.WholeName) || "
                          "coalesce(' \u2013 ' || rtrim(Team.Name), '') ELSE Player.WholeName END AS WholeName "
                          "FROM Player INNER JOIN StatsYTD ON Player.ID = StatsYTD.PlayerID "
                          "LEFT JOIN Team ON Team.ID = StatsYTD.TeamID WHERE Player.ID = ")
        + QString::number(playerId) + QStringLiteral(" AND StatsYTD.Period = 'YTD' ORDER BY StatsYTD.StatsID");
}

} // namespace statistics
