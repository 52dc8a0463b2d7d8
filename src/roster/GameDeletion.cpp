#include "roster/GameDeletion.h"

#include "frame/AppGlob.h"
#include "platform/dao/Transaction.h"

namespace roster {

void deleteGame(qint32 gameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    for (const char* table : {"EventGame", "Stats", "Roster", "Inning", "Play"}) {
        db.execute(QStringLiteral("DELETE FROM %1 WHERE GameID = ?").arg(QLatin1String(table)), {gameId});
    }
    db.execute(QStringLiteral("DELETE FROM Game WHERE ID = ?"), {gameId});
    unit.commit();
}

} // namespace roster
