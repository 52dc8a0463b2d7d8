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
    const auto rows = gDatabase.queryRows(
        QStringLiteral("SELECT Player.Name, Player.ID FROM Player, Play WHERE Play.GameID = ? "
                       "AND (Play.Codes = 'P' OR Play.Codes = 'PV' OR Play.Codes = 'PD') "
                       "AND val(Play.PlayerID) = Player.ID AND Player.TeamID = ? ORDER BY Play.ID DESC"),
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
