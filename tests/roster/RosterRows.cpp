/*
 * Runs queries on APPGLOB::gDatabase for the roster tests: single values, row counts, player
 * inserts and a text dump of the roster-related tables.
 */
#include "RosterRows.h"

#include "frame/AppGlob.h"

namespace rostertest {

QVariant valueOf(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

qint64 countRows(const QString& table, const QString& where, const QVariantList& params)
{
    // The table name and where are pasted into the SQL unbound, and only params are bound. With
    // the default where "1", countRows("Game") counts every Game row.
    return valueOf(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params)
        .toLongLong();
}

qint64 insertPlayer(qint32 teamId, const QString& num, const QString& name, int pos, int ord)
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Player (TeamID, Num, Name, WholeName, Pos, Ord) VALUES (?, ?, ?, ?, ?, ?)"),
        {teamId, num, name, name, pos, ord});
    return APPGLOB::gDatabase.lastInsertId();
}

QStringList snapshotRows()
{
    QStringList rows;
    // The tables are read in a fixed order, so two dumps line up table by table.
    for (const char* table :
        {"League", "Team", "Player", "Stats", "StatsYTD", "Game", "EventGame", "Roster", "Inning", "Play"}) {
        for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table))) {
            QStringList cells;
            for (const auto& v : r) {
                // NULL prints as <null> so that it stays apart from a text cell.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            // For example, cells 1, Reds and NULL give "Team:1|Reds|<null>".
            rows << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return rows;
}

} // namespace rostertest
