/*
 * Seeds APPGLOB::gDatabase with rows for the event tests and reads tables back as comparable text.
 * The add helpers return the key the database assigned to their insert, and snapshot strings the
 * rows of several tables together so that two snapshots compare equal only when none of those rows
 * changed.
 */
#include "EventRows.h"

#include <QDate>

#include "frame/AppGlob.h"
#include "games/JulDate.h"
#include "platform/dao/Database.h"

namespace eventtest {

void exec(const QString& sql, const QVariantList& params)
{
    APPGLOB::gDatabase.execute(sql, params);
}

QVariant value(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

void addLeagueAndTeams()
{
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, 'Reds'), (?, 1, 'Blues'), (?, 1, "
                        "'Greens')"),
        {REDS, BLUES, GREENS});
}

qint32 addGame(const QString& isoDate, const QString& time, qint32 visitor, qint32 home, const QString& status)
{
    exec(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, JulDate, ATeamID, HTeamID, Status) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
        {isoDate, time, games::julDate(QDate::fromString(isoDate, Qt::ISODate)), visitor, home, status});
    // Read straight after the insert, so it answers this game's key.
    return qint32(APPGLOB::gDatabase.lastInsertId());
}

void addGameStats(qint32 gameId, qint32 teamId, qint32 playerId, int hits, int atBats, int walks, int putouts)
{
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, EventID, \"Type\", Period, StatHits, StatAtBats, "
                        "StatWalks, DefPutouts) VALUES (?, ?, ?, 0, 'Player', 'Game', ?, ?, ?, ?)"),
        {gameId, teamId, playerId, hits, atBats, walks, putouts});
}

qint32 addEvent(const QString& name, const QList<qint32>& gameIds)
{
    exec(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES (?, '')"), {name});
    // Taken before the EventGame inserts, which would otherwise replace the last insert id.
    const auto id = qint32(APPGLOB::gDatabase.lastInsertId());
    for (const qint32 g : gameIds) {
        exec(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (?, ?)"), {id, g});
    }
    return id;
}

QStringList rows(const QString& table, const QString& where, const QStringList& skip)
{
    const QStringList names = APPGLOB::gDatabase.columnNames(table);
    QStringList found;
    // The where text is pasted into the SQL unchanged, and ordering by rowid keeps repeated
    // readings in the same order.
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM ") + table
             + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY rowid"))) {
        QStringList cells;
        for (qsizetype i = 0; i < r.size(); ++i) {
            // Cells are matched to names by position, which assumes SELECT * yields columns in the
            // order columnNames lists them.
            if (!skip.contains(names.at(i))) {
                // Null is spelled out so it differs from an empty text cell.
                cells << (r.at(i).isNull() ? QStringLiteral("<null>") : r.at(i).toString());
            }
        }
        found << cells.join(u'|');
    }
    return found;
}

QStringList snapshot()
{
    QStringList all;
    for (const char* table : {"Event", "EventGame", "StatsYTD", "Stats", "Game"}) {
        for (const auto& r : rows(QLatin1String(table))) {
            // The table prefix keeps equal rows of different tables apart.
            all << QLatin1String(table) + u':' + r;
        }
    }
    return all;
}

} // namespace eventtest
