/*
 * Reads and writes events, which are named groups of games kept as Event rows with EventGame
 * membership rows, and builds each event's summed statistics rows in StatsYTD. Every public
 * function works on APPGLOB::gDatabase. The listing queries share GAME_COLUMNS and TEAM_JOINS so
 * that gameLines can read each row by position, and the team queries share teamList. Writers that
 * touch several rows open a dao::Transaction and commit only at the end, so a dao::Error thrown on
 * the way skips the commit. calcEventStats clears the event's StatsYTD rows, inserts the summed
 * rows through insertEventRows, then has STATCALC compute the derived columns, all in one
 * transaction.
 */
#include "games/Events.h"

#include <limits>

#include <QDate>
#include <QStringList>
#include <QVariant>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "statistics/StatCalc.h"

namespace games {

namespace {

// A NULL column gives a null QString, which the callers treat as empty text.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A NULL key gives 0; any other value is narrowed from 64 to 32 bits.
qint32 idOf(const QVariant& v)
{
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// Rows of ID, WhenPlayed, WhenPlayedTime, visitor name, home name. A team row that is gone gives an
// empty name, so that the game is still listed (and kept in its event).
std::vector<EventGameLine> gameLines(const QList<QVariantList>& rows)
{
    std::vector<EventGameLine> lines;
    lines.reserve(size_t(rows.size()));
    for (const auto& r : rows) {
        // A missing team comes back NULL from the LEFT JOIN and reads as empty, so a game without
        // a home team reads "Visitor vs ".
        lines.push_back({idOf(r.at(0)),
            APPGLOB::shortDate(textOf(r.at(1)).trimmed()),
            textOf(r.at(2)),
            textOf(r.at(3)) + u" vs " + textOf(r.at(4))});
    }
    return lines;
}

std::vector<TeamChoice> teamList(const QList<QVariantList>& rows)
{
    std::vector<TeamChoice> found;
    for (const auto& r : rows) {
        found.push_back({idOf(r.at(0)), textOf(r.at(1))});
    }
    return found;
}

// The column order is the one gameLines reads by index (0 to 4); changing one without the other
// shifts every field.
const QString GAME_COLUMNS = QStringLiteral("Game.ID, Game.WhenPlayed, Game.WhenPlayedTime, Visitor.Name, Home.Name");
const QString TEAM_JOINS = QStringLiteral(" LEFT JOIN Team AS Visitor ON Visitor.ID = Game.ATeamID"
                                          " LEFT JOIN Team AS Home ON Home.ID = Game.HTeamID");

bool inEvent(dao::Database& db, qint32 eventId, qint32 gameId)
{
    // EXISTS answers 0 or 1, so the comparison with 0 gives the membership.
    return db.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM EventGame WHERE EventID = ? AND GameID = ?)"),
                 {eventId, gameId})
               .toLongLong()
        != 0;
}

void insertEventGame(dao::Database& db, qint32 eventId, qint32 gameId)
{
    // The statement is cached because saveEvent and addEventGames call this once per game inside a
    // loop.
    db.cached(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (?, ?)")).execute({eventId, gameId});
}

void refuseNoEvent(qint32 eventId)
{
    // The check runs before any transaction opens, so a refused call reads and writes nothing.
    if (eventId <= 0) {
        throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No saved event is chosen."));
    }
}

const QString& countingColumnList()
{
    // The list is built once, on the first call, from statsCountingColumns, and is reused for the
    // life of the program.
    static const QString list = []() -> QString {
        QStringList quoted;
        for (const auto& c : frame::statsCountingColumns()) {
            quoted << dao::quoteIdent(c);
        }
        return quoted.join(u", ");
    }();
    return list;
}

// One event row per team and player: the sums of the counting columns over the event's games.
void insertEventRows(dao::Database& db, qint32 eventId)
{
    const QStringList& names = frame::statsCountingColumns();
    // The SUM list walks the same statsCountingColumns order as countingColumnList, so each sum
    // lands in the column of the same name. Both statics are built once on the first call.
    static const QString sumsSql = [&names]() -> QString {
        QStringList sums;
        for (const auto& c : names) {
            sums << QStringLiteral("SUM(") + dao::quoteIdent(c) + QStringLiteral(")");
        }
        // COALESCE turns a NULL team or player into 0, so, for instance, all team-level rows
        // without a PlayerID form one group. ORDER BY 2, 1 sorts by player, then team.
        return QStringLiteral("SELECT COALESCE(TeamID, 0), COALESCE(PlayerID, 0), ") + sums.join(u", ")
            + QStringLiteral(" FROM Stats WHERE GameID IN (SELECT EventGame.GameID FROM EventGame INNER JOIN Game"
                             " ON Game.ID = EventGame.GameID WHERE EventGame.EventID = ?)"
                             " GROUP BY COALESCE(TeamID, 0), COALESCE(PlayerID, 0) ORDER BY 2, 1");
    }();
    static const QString insertSql = [&names]() -> QString {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) {
            marks << QStringLiteral("?");
        }
        // Each event row gets GameID 0 and the fixed Type and Period literals; the counting
        // columns follow in countingColumnList order.
        return QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period, ")
            + countingColumnList() + QStringLiteral(") VALUES (0, ?, ?, ?, 'Player', 'Event', ") + marks.join(u", ")
            + QStringLiteral(")");
    }();

    const auto rows = db.queryRows(sumsSql, {eventId});
    dao::Statement& insert = db.cached(insertSql);
    for (const auto& r : rows) {
        QVariantList values {r.at(0), r.at(1), eventId};
        // Indexes 0 and 1 of a sums row are the team and player, and the sums start at index 2,
        // hence names.at(i - 2). With three counting columns a row has five values, and index 4 is
        // names.at(2).
        for (qsizetype i = 2; i < r.size(); ++i) {
            // SUM over values that are all NULL is NULL, which is stored as 0.
            const qint64 sum = r.at(i).isNull() ? 0 : r.at(i).toLongLong();
            // The columns hold -32768 to 32767, so a sum of 40000 throws here, before
            // calcEventStats reaches its commit.
            if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max()) {
                throw dao::Error(dao::Error::ValueOutOfRange,
                    QStringLiteral("Overflow: the event total %1 of player ID %2 would be %3, more than the column "
                                   "holds.")
                        .arg(names.at(i - 2))
                        .arg(idOf(r.at(1)))
                        .arg(sum));
            }
            values << sum;
        }
        insert.execute(values);
    }
}

} // namespace

std::vector<EventRecord> events()
{
    std::vector<EventRecord> found;
    // Events are listed in Name order; an event without comments gets empty text.
    for (const auto& r :
        APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT EventID, Name, Comments FROM Event ORDER BY Name"))) {
        found.push_back({idOf(r.at(0)), textOf(r.at(1)), textOf(r.at(2))});
    }
    return found;
}

std::vector<EventGameLine> eventGames(qint32 eventId)
{
    return gameLines(APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ") + GAME_COLUMNS
            + QStringLiteral(" FROM EventGame INNER JOIN Game ON Game.ID = EventGame.GameID") + TEAM_JOINS
            + QStringLiteral(" WHERE EventGame.EventID = ? ORDER BY Game.WhenPlayed, Game.WhenPlayedTime"),
        {eventId}));
}

qint32 saveEvent(
    qint32 eventId, const QString& name, const QString& comments, const std::optional<std::vector<qint32>>& gameIds)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    qint32 id = eventId;
    // A non-zero id means rewriting the row; changes() of 0 means no row took the update.
    if (id != 0) {
        db.execute(QStringLiteral("UPDATE Event SET Name = ?, Comments = ? WHERE EventID = ?"), {name, comments, id});
        if (db.changes() == 0) {
            throw dao::Error(
                dao::Error::NoCurrentRecord, QStringLiteral("The event (ID %1) is no longer in the database.").arg(id));
        }
    } else {
        db.execute(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES (?, ?)"), {name, comments});
        // The new key comes from lastInsertId, narrowed to qint32.
        id = qint32(db.lastInsertId());
    }
    // With no value the memberships stay untouched, while an empty vector deletes them all. An id
    // listed twice gets two rows, because insertEventGame does no duplicate check.
    if (gameIds) {
        db.execute(QStringLiteral("DELETE FROM EventGame WHERE EventID = ?"), {id});
        for (const qint32 gameId : *gameIds) {
            insertEventGame(db, id, gameId);
        }
    }
    unit.commit();
    return id;
}

void deleteEvent(qint32 eventId)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    // Both deletes run in one transaction, so the Event row and its memberships go together.
    db.execute(QStringLiteral("DELETE FROM Event WHERE EventID = ?"), {eventId});
    db.execute(QStringLiteral("DELETE FROM EventGame WHERE EventID = ?"), {eventId});
    unit.commit();
}

bool removeEventGame(qint32 eventId, qint32 gameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    // The rowid subquery with LIMIT 1 deletes just one row even where the same game is in the
    // event twice. A single statement needs no transaction.
    db.execute(QStringLiteral("DELETE FROM EventGame WHERE rowid = (SELECT rowid FROM EventGame "
                              "WHERE EventID = ? AND GameID = ? LIMIT 1)"),
        {eventId, gameId});
    return db.changes() > 0;
}

std::vector<TeamChoice> eventClubs(qint32 eventId)
{
    // The numbered ?1 is used twice but bound once. UNION keeps each team once, even one that
    // played on both sides.
    return teamList(APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, Name FROM Team WHERE ID IN (SELECT Game.ATeamID FROM EventGame INNER JOIN Game ON "
                       "Game.ID = EventGame.GameID WHERE EventGame.EventID = ?1 UNION SELECT Game.HTeamID FROM "
                       "EventGame INNER JOIN Game ON Game.ID = EventGame.GameID WHERE EventGame.EventID = ?1) "
                       "ORDER BY Name"),
        {eventId}));
}

std::vector<TeamChoice> teamChoices()
{
    return teamList(APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID, Name FROM Team ORDER BY Name")));
}

std::vector<EventGameLine> findFinalGames(const GameSearch& search)
{
    QString sql = QStringLiteral("SELECT ") + GAME_COLUMNS + QStringLiteral(" FROM Game") + TEAM_JOINS
        + QStringLiteral(" WHERE Game.Status = ?");
    // Only games whose Status equals the Final text are listed.
    QVariantList params {frame::gameStatusText(frame::GameStatus::Final)};
    // For example, teamId 5, fromDay 100 and toDay 0 bind Final, 5, 5, 100 with "JulDate >= ?". A
    // toDay without a fromDay sets no condition at all.
    if (search.teamId != 0) {
        sql += QStringLiteral(" AND (Game.ATeamID = ? OR Game.HTeamID = ?)");
        params << search.teamId << search.teamId;
    }
    if (search.fromDay > 0) {
        if (search.toDay > 0) {
            sql += QStringLiteral(" AND Game.JulDate BETWEEN ? AND ?");
            params << search.fromDay << search.toDay;
        } else {
            sql += QStringLiteral(" AND Game.JulDate >= ?");
            params << search.fromDay;
        }
    }
    sql += QStringLiteral(" ORDER BY Game.WhenPlayed, Game.WhenPlayedTime");
    return gameLines(APPGLOB::gDatabase.queryRows(sql, params));
}

bool addEventGame(qint32 eventId, qint32 gameId)
{
    refuseNoEvent(eventId);
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    // The membership check and the insert share one transaction, so nothing is written between
    // them.
    const bool added = !inEvent(db, eventId, gameId);
    if (added) {
        insertEventGame(db, eventId, gameId);
    }
    unit.commit();
    return added;
}

AddedGames addEventGames(qint32 eventId, const std::vector<qint32>& gameIds)
{
    refuseNoEvent(eventId);
    dao::Database& db = APPGLOB::gDatabase;
    AddedGames result;
    dao::Transaction unit(db);
    for (const qint32 gameId : gameIds) {
        // Each insert is visible to the next check in the same transaction: gameIds [7, 7] for a
        // new game give added 1 and already 1.
        if (inEvent(db, eventId, gameId)) {
            ++result.already;
        } else {
            insertEventGame(db, eventId, gameId);
            ++result.added;
        }
    }
    unit.commit();
    return result;
}

void calcEventStats(qint32 eventId)
{
    refuseNoEvent(eventId);
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    // Deleting first keeps rows of players no longer in the event's games from lingering. The
    // derived columns are then computed for this event's StatsYTD rows inside the same
    // transaction.
    db.execute(QStringLiteral("DELETE FROM StatsYTD WHERE EventID = ?"), {eventId});
    insertEventRows(db, eventId);
    STATCALC::fmCalcDerivedStats(QStringLiteral("StatsYTD.EventID = ?"), QStringLiteral("StatsYTD"), {eventId});
    unit.commit();
}

} // namespace games
