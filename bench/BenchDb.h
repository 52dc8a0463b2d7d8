#pragma once

// What the statistics benchmarks share: a new database with the program's schema, and the insert
// of a game's counting row for one player.

#include <QString>
#include <QStringList>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"

namespace bench {

// Creates the database file at path with the full schema.
inline void createDb(dao::Database& db, const QString& path)
{
    db.open(path, dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);
}

// The cached insert of a Player/Game Stats row: GameID, TeamID, PlayerID, then every counting column
// in catalogue order.
inline dao::Statement& gameRowInsert(dao::Database& db)
{
    QStringList quoted;
    QStringList marks;
    for (const auto& c : frame::statsCountingColumns()) {
        quoted << dao::quoteIdent(c);
        marks << QStringLiteral("?");
    }
    return db.cached(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, EventID, \"Type\", Period, %1) "
                                    "VALUES (?, ?, ?, 0, 'Player', 'Game', %2)")
                         .arg(quoted.join(u", "), marks.join(u", ")));
}

} // namespace bench
