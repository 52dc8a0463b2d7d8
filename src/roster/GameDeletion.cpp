/*
 * Removes one game and every row stored for it in one unit of work. A Final game's statistics and
 * standings are taken out of the season first, so that season totals never keep counting a game
 * that is gone.
 */
#include "roster/GameDeletion.h"

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "platform/dao/Transaction.h"
#include "statistics/StatCalc.h"

namespace roster {

bool deleteGame(qint32 gameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    const bool isFinal = db.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ? AND Status = ?"),
                               {gameId, frame::gameStatusText(frame::GameStatus::Final)})
                             .toLongLong()
        > 0;
    // The take-out runs before any DELETE because it works from this game's Stats rows.
    if (isFinal && !STATCALC::fmAccumulateStats(gameId, false, false)) {
        return false; // the engine's own unit was rolled back, which dooms ours
    }
    for (const char* table : {"EventGame", "Stats", "Roster", "Inning", "Play"}) {
        db.execute(QStringLiteral("DELETE FROM %1 WHERE GameID = ?").arg(QLatin1String(table)), {gameId});
    }
    db.execute(QStringLiteral("DELETE FROM Game WHERE ID = ?"), {gameId});
    unit.commit();
    return true;
}

} // namespace roster
