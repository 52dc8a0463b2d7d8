#pragma once

#include <QHash>
#include <QString>

namespace dao {
class Database;
}

namespace maintenance {

// Which steps of the quick start guide the data show as done, by node key ("LG", "TM-Rost", ...):
// every one of the guide's sixteen keys is present. Counts whole tables (deleted players and the
// plays of any game included); the current game is the one on the board (0 = none).
QHash<QString, bool> quickStartTicks(dao::Database& db, qint32 currentGameId, const QString& gameStatus);

} // namespace maintenance
