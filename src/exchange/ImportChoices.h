#pragma once

#include <QString>

#include "exchange/GameImport.h"

namespace dao {
class Database;
}

namespace exchange {

// The held row of the table (Team or League) that carries the service id (in the download's
// normal form, normalServiceId), the lowest ID when several do; 0 for an empty id or none.
qint32 heldByServiceId(dao::Database& db, const QString& table, const QString& serviceId);

// The held teams and leagues that carry the service ids of the file's (ExportedGame's service ids);
// 0 where the file's row has none or no held row carries it. The import window chooses them before
// any name: a team renamed here is still the service's team of that id, and one created from the
// file beside it would be a second team of that id.
ImportTargets serviceIdTargets(dao::Database& db, const ExportedGame& game);

// What the import window chooses at first for the file's teams and leagues: serviceIdTargets,
// else the first row (in name order, then ID) whose name is the file's, letter case counting, else
// 0 (create it from the file).
ImportTargets preselectedTargets(dao::Database& db, const ExportedGame& game);

} // namespace exchange
