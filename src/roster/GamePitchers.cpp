#include "roster/GamePitchers.h"

#include <QSet>

#include "frame/AppGlob.h"

namespace APPGLOB {

QList<GamePitcher> gmLoadGamePitchers(qint32 teamId, bool addNone, qint32 gameId)
{
    QList<GamePitcher> list;
    QSet<qint32> seen;
    if (addNone) {
        list.append({QStringLiteral("None"), 0});
        seen.insert(0);
    }
    // A pitcher belongs to the team he pitched for in this game (his Roster row, which a later trade
    // leaves alone), as the count credits him; without a Roster row, to the team he is on.
    const auto rows = gDatabase.queryRows(
        QStringLiteral("SELECT Player.Name, Player.ID FROM Player, Play WHERE Play.GameID = ?1 "
                       "AND (Play.Codes = 'P' OR Play.Codes = 'PV' OR Play.Codes = 'PD') "
                       "AND val(Play.PlayerID) = Player.ID AND coalesce((SELECT Roster.TeamID FROM Roster WHERE "
                       "Roster.GameID = ?1 AND Roster.PlayerID = Player.ID ORDER BY Roster.RosterID LIMIT 1), "
                       "Player.TeamID) = ?2 ORDER BY Play.ID DESC"),
        {gameId, teamId});
    for (const auto& r : rows) {
        const qint32 id = qint32(r.at(1).toLongLong());
        if (!seen.contains(id)) {
            seen.insert(id);
            list.append({r.at(0).toString(), id});
        }
    }
    return list;
}

} // namespace APPGLOB
