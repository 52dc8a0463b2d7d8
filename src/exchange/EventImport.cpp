/*
 * Imports an event file, an SQLite database of leagues, teams, players, games, rosters, plays and
 * stats, into the working database. readEventFile opens a read-only copy of the file, checks its
 * shape, values and ids, and reads its Setup type and Event header. EventImport can reuse that
 * copy: it attaches it to the working connection as schema src and checks it again there.
 * gamesToReplace pairs the file's games with working games of the same day and teams. run then
 * copies the file table by table, in one transaction and in reference order (leagues, teams,
 * players, games, then rosters, plays and stats), through the work table TempImportTable2,
 * recording each file key's working key in TempImportID.
 */
#include "exchange/EventImport.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include "exchange/GameImport.h"
#include "exchange/ImportCopies.h"
#include "exchange/ServicePlayers.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "frame/Upgrade.h"
#include "games/JulDate.h"
#include "platform/FileKind.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "roster/GameDeletion.h"
#include "statistics/StatCalc.h"

namespace exchange {

namespace {

// The schema name the file's copy is attached under; most of the SQL below writes "src." itself,
// so a change here must reach those texts too.
const QString SRC = QStringLiteral("src");
// The work table's name as columnsOf is given it; the SQL spells TempImportTable2 out, so both
// must change together.
const QString WORK = QStringLiteral("TempImportTable2");

// The tables of an event file and the columns the import cannot do without: keys, match values and
// the references it translates. Other columns are copied where both sides have them.
const QList<std::pair<QString, QStringList>>& neededColumns()
{
    // Built once; structureProblem hands each pair to frame::foreignTable and then checks each
    // table's values in this order.
    static const QList<std::pair<QString, QStringList>> needed = {
        {QStringLiteral("Setup"), {QStringLiteral("Type")}},
        {QStringLiteral("Event"), {QStringLiteral("EventID"), QStringLiteral("Name")}},
        {QStringLiteral("League"), {QStringLiteral("ID"), QStringLiteral("Name")}},
        {QStringLiteral("Team"), {QStringLiteral("ID"), QStringLiteral("LeagueID"), QStringLiteral("Name")}},
        {QStringLiteral("Player"),
            {QStringLiteral("ID"), QStringLiteral("TeamID"), QStringLiteral("Name"), QStringLiteral("FirstName")}},
        {QStringLiteral("Game"),
            {QStringLiteral("ID"),
                QStringLiteral("WhenPlayed"),
                QStringLiteral("WhenPlayedTime"),
                QStringLiteral("ALeagueID"),
                QStringLiteral("ATeamID"),
                QStringLiteral("HLeagueID"),
                QStringLiteral("HTeamID"),
                QStringLiteral("WinningTeamID"),
                QStringLiteral("WinningPitcherID"),
                QStringLiteral("LosingPitcherID"),
                QStringLiteral("SavePitcherID"),
                QStringLiteral("Status")}},
        {QStringLiteral("Roster"),
            {QStringLiteral("RosterID"),
                QStringLiteral("GameID"),
                QStringLiteral("TeamID"),
                QStringLiteral("PlayerID"),
                QStringLiteral("Num")}},
        {QStringLiteral("Play"),
            {QStringLiteral("ID"), QStringLiteral("GameID"), QStringLiteral("Codes"), QStringLiteral("PlayerID")}},
        {QStringLiteral("Stats"),
            {QStringLiteral("StatsID"),
                QStringLiteral("GameID"),
                QStringLiteral("TeamID"),
                QStringLiteral("PlayerID")}},
    };
    return needed;
}

QStringList columnsOf(dao::Database& db, const QString& table, const QString& schema)
{
    QStringList names;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema})) {
        names << r.value(0).toString();
    }
    return names;
}

// A null value gives a null QString, so messages and comparisons never see QVariant's text for a
// null.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A column of the file naming a row of another of its tables, as the import translates it.
struct Reference
{
    const char* table;
    const char* column;
    // The table whose ID column the value must name; every check and translation looks up the
    // target by ID.
    const char* of;
};

// The references referenceProblem checks before any import, in this order. Play's PlayerID is
// absent: it is a text of digit runs, checked separately below.
constexpr Reference REFERENCES[] = {
    {"Team", "LeagueID", "League"},
    {"Player", "TeamID", "Team"},
    {"Game", "ALeagueID", "League"},
    {"Game", "HLeagueID", "League"},
    {"Game", "ATeamID", "Team"},
    {"Game", "HTeamID", "Team"},
    {"Game", "WinningTeamID", "Team"},
    {"Game", "WinningPitcherID", "Player"},
    {"Game", "LosingPitcherID", "Player"},
    {"Game", "SavePitcherID", "Player"},
    {"Roster", "GameID", "Game"},
    {"Roster", "TeamID", "Team"},
    {"Roster", "PlayerID", "Player"},
    {"Play", "GameID", "Game"},
    {"Stats", "GameID", "Game"},
    {"Stats", "TeamID", "Team"},
    {"Stats", "PlayerID", "Player"},
};

// Roster's and Stats' keys have names of their own; every other table's key is ID, e.g.
// keyOf("Team") answers "ID". The key appears in the problem text and the SELECT.
QString keyOf(const QString& table)
{
    if (table == u"Roster") {
        return QStringLiteral("RosterID");
    }
    return table == u"Stats" ? QStringLiteral("StatsID") : QStringLiteral("ID");
}

// Every id the import translates names a row of the file (0 or nothing names none), so that the
// import never meets an id it cannot translate: the row that names another is refused at once.
QString referenceProblem(dao::Database& db, const QString& schema)
{
    // The schema is quoted once and spliced into every query of this check.
    const QString s = dao::quoteIdent(schema);
    for (const Reference& r : REFERENCES) {
        const QString table = QString::fromLatin1(r.table);
        const QString column = QString::fromLatin1(r.column);
        const QString of = QString::fromLatin1(r.of);
        // One offending row per reference at most. NULL, 0 and '' are left out, since they name no
        // row.
        const auto rows = db.queryRows(
            QStringLiteral("SELECT %1, %2 FROM %3.%4 WHERE %2 IS NOT NULL AND %2 <> 0 AND %2 <> '' AND %2 NOT IN "
                           "(SELECT ID FROM %3.%5) LIMIT 1")
                .arg(dao::quoteIdent(keyOf(table)),
                    dao::quoteIdent(column),
                    s,
                    dao::quoteIdent(table),
                    dao::quoteIdent(of)));
        // The first reference in REFERENCES order with a bad row is the only one reported.
        if (!rows.isEmpty()) {
            return QStringLiteral("The %1 table's row with %2 %3 names %4 ID %5 in its %6 column, which the file does "
                                  "not hold.")
                .arg(table, keyOf(table), textOf(rows.constFirst().at(0)), of, textOf(rows.constFirst().at(1)), column);
        }
    }
    // Every run of digits in a play's PlayerID is a team's id on a half-inning row, a player's on the
    // others.
    QSet<qint64> teams;
    // Loaded in full so that each play's digit runs are checked in memory rather than by one query
    // per id.
    QSet<qint64> players;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT ID FROM %1.Team").arg(s))) {
        teams.insert(r.at(0).toLongLong());
    }
    for (const auto& r : db.queryRows(QStringLiteral("SELECT ID FROM %1.Player").arg(s))) {
        players.insert(r.at(0).toLongLong());
    }
    // Ordered by ID, so the play reported is the lowest one with a bad id.
    for (const auto& r : db.queryRows(QStringLiteral("SELECT ID, Codes, PlayerID FROM %1.Play ORDER BY ID").arg(s))) {
        // A row counts as a half-inning row when its Codes hold a "T" anywhere; the same test
        // decides the map in translatePlayIds.
        const bool team = textOf(r.at(1)).contains(u'T');
        const QString ids = textOf(r.at(2));
        // Non-digit characters only separate runs: "12,7" gives the runs 12 and 7, which are
        // checked one by one.
        for (qsizetype i = 0; i < ids.size();) {
            if (ids.at(i) < u'0' || ids.at(i) > u'9') {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < ids.size() && ids.at(end) >= u'0' && ids.at(end) <= u'9') {
                ++end;
            }
            bool ok = false;
            // A run too long for 64 bits fails to parse (ok false) and is reported like an unknown
            // id. A run "0" is not exempt here: it must be an id of the file too.
            const qint64 id = ids.mid(i, end - i).toLongLong(&ok);
            if (!ok || !(team ? teams : players).contains(id)) {
                return QStringLiteral("The Play table's row with ID %1 names %2 ID %3, which the file does not hold.")
                    .arg(
                        textOf(r.at(0)), team ? QStringLiteral("Team") : QStringLiteral("Player"), ids.mid(i, end - i));
            }
            i = end;
        }
    }
    // The empty text means the references hold.
    return {};
}

// Why the file attached (or opened) as schema cannot be imported, or the empty text: its shape, then
// every value as the game import checks it (type, range, one-line text, dates), then its ids.
QString structureProblem(dao::Database& db, const QString& schema, const QString& path)
{
    // The file's expected tables and columns, as neededColumns lists them.
    QList<dao::ForeignTable> shape;
    for (const auto& [table, needed] : neededColumns()) {
        shape << frame::foreignTable(table, needed);
    }
    // The shape is checked first; the value checks below assume the needed tables and columns are
    // there.
    QString why = dao::foreignFileProblem(db, schema, path, shape);
    if (!why.isEmpty()) {
        return QStringLiteral("The event file %1 cannot be imported: %2.").arg(path, why);
    }
    // Built from the time allowed for this path; it lives until the function returns, covering
    // both the value and the reference checks.
    const dao::Deadline limit(db, dao::foreignFileTimeLimit(path));
    for (const auto& table : neededColumns()) {
        // Tables are checked in neededColumns order; the first table with a bad value ends the
        // check.
        why = foreignValueProblem(db, schema, table.first, false);
        if (!why.isEmpty()) {
            return QStringLiteral("The event file %1 cannot be imported. %2").arg(path, why);
        }
    }
    // Ids are checked last, once every value has passed its own check.
    why = referenceProblem(db, schema);
    return why.isEmpty() ? QString() : QStringLiteral("The event file %1 cannot be imported. %2").arg(path, why);
}

// The work rows of one table of the file, in the order of its key, their service ids as the numbers
// they are read as.
void loadWorkTable(dao::Database& db, const QString& table, const QString& orderBy)
{
    // Each table's rows replace the previous table's; the table is re-created because every file
    // table has its own columns.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.TempImportTable2"));
    // The rows are inserted in orderBy order, so their rowids follow the key and insertTranslated,
    // which reads by rowid, appends them in key order.
    db.execute(QStringLiteral("CREATE TEMP TABLE TempImportTable2 AS SELECT * FROM src.%1 ORDER BY %2")
                   .arg(dao::quoteIdent(table), dao::quoteIdent(orderBy)));
    // Applied to the work rows before any of their columns is translated.
    readServiceIds(db, QStringLiteral("TempImportTable2"));
}

// Its flag is false, unlike the errors run throws after the statistics engine has already told the
// user.
EventImportError untranslatable(const QString& table, const QString& oldId)
{
    return {QStringLiteral("fmGetTranslatedID: Unable to translate %1 ID %2").arg(table, oldId), false};
}

// Replaces the ids of ofTable in column of the work rows by their working ids; 0 and empty stay.
// An id the file does not define would point at an unrelated working row: it stops the import.
void translateColumn(dao::Database& db, const QString& column, const QString& ofTable)
{
    const QString col = dao::quoteIdent(column);
    // The check comes first: a value with no TempImportID row for ofTable stops the import. So
    // ofTable must have gone through insertTranslated with recordIds true before this column is
    // translated.
    const auto missing = db.queryRows(
        QStringLiteral("SELECT %1 FROM temp.TempImportTable2 WHERE %1 IS NOT NULL AND %1 <> 0 AND %1 <> '' AND %1 NOT "
                       "IN (SELECT OldID FROM temp.TempImportID WHERE TableName = ?) LIMIT 1")
            .arg(col),
        {ofTable});
    if (!missing.isEmpty()) {
        throw untranslatable(ofTable, textOf(missing.first().value(0)));
    }
    // ?1 is bound once and used twice. Only values that have a translation change, so NULL, 0 and
    // '' stay. Example: League 3 recorded as 17 turns LeagueID 3 into 17. A column must be
    // translated once only, because a new id equal to another old id would be changed again.
    db.execute(QStringLiteral("UPDATE temp.TempImportTable2 SET %1 = (SELECT NewID FROM temp.TempImportID WHERE "
                              "TableName = ?1 AND OldID = TempImportTable2.%1) WHERE %1 IN (SELECT OldID FROM "
                              "temp.TempImportID WHERE TableName = ?1)")
                   .arg(col),
        {ofTable});
}

// Adjusts a row's values (working column names in order) before it is appended.
using Adjust = std::function<void(const QStringList& columns, QVariantList& values)>;

// How one table's work rows reach the working table: match names the working columns that find an
// existing row (none: every row is appended); recordIds keeps each row's old and new key in
// TempImportID.
// The working row a work row is (its key), 0 when none; given the row's values by working column name.
using Find = std::function<qint64(const QStringList& columns, const QVariantList& values)>;

// Plan for insertTranslated: one working table, its key column, how to find an existing row and
// what to change before appending.
struct InsertPlan
{
    // Working table written, in schema main.
    QString table;
    // The key column of the working table. The work table's key is selected under the same name,
    // so the file's key column must carry it too.
    QString key;
    // Working column names compared with IS against existing rows; the empty list appends every
    // row unless find answers a key.
    QStringList match;
    // False only for tables whose keys no later step translates (Play and Stats).
    bool recordIds = true;
    // Called only for rows that are appended, never for rows that find an existing one.
    Adjust adjust = {};
    Find find = {}; // asked first; match when it finds none
};

// Appends the work rows (or links each to the working row with its match values, the lowest key
// among several) and records the new keys. Answers the new keys of the rows appended, in order.
QList<qint32> insertTranslated(dao::Database& db, const InsertPlan& plan)
{
    // The work table's columns as the file spells them; names are paired with the working table's
    // columns below regardless of case.
    const QStringList fileColumns = columnsOf(db, WORK, QStringLiteral("temp"));
    QStringList columns; // working names
    QStringList selected; // the same columns as the file names them
    // Only working columns the file also has are copied, and the key is left out so SQLite gives
    // each appended row a new key. Example: working ID, Name, Wins against file id, NAME gives
    // columns [Name] and selected ["NAME"].
    for (const QString& c : columnsOf(db, plan.table, QStringLiteral("main"))) {
        if (c.compare(plan.key, Qt::CaseInsensitive) == 0) {
            continue;
        }
        for (const QString& f : fileColumns) {
            if (f.compare(c, Qt::CaseInsensitive) == 0) {
                columns << c;
                selected << dao::quoteIdent(f);
                break;
            }
        }
    }
    QStringList quoted;
    QStringList marks;
    for (const QString& c : columns) {
        quoted << dao::quoteIdent(c);
        marks << QStringLiteral("?");
    }
    // -1 where a match column is not among the copied ones; that value is then bound as NULL.
    QList<qsizetype> matchAt;
    QStringList conditions;
    for (const QString& m : plan.match) {
        matchAt << columns.indexOf(m);
        // IS rather than =, so a NULL match value finds a row whose column is NULL too.
        conditions << dao::quoteIdent(m) + QStringLiteral(" IS ?");
    }
    const QString key = dao::quoteIdent(plan.key);
    const QString table = dao::quoteIdent(plan.table);
    const QString insertSql = QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                  .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Several existing rows can match; ORDER BY key LIMIT 1 takes the lowest key.
    const QString findSql = QStringLiteral("SELECT %1 FROM main.%2 WHERE %3 ORDER BY %1 LIMIT 1")
                                .arg(key, table, conditions.join(QStringLiteral(" AND ")));
    // Prepared once and run for every work row.
    dao::Statement record(
        db, QStringLiteral("INSERT INTO temp.TempImportID (TableName, OldID, NewID) VALUES (?, ?, ?)"));
    // The old key comes first, then the copied columns in the order of columns, so the values line
    // up with columns once the key is taken off.
    dao::Statement rows(db,
        QStringLiteral("SELECT %1%2 FROM temp.TempImportTable2 ORDER BY rowid")
            .arg(key, selected.isEmpty() ? QString() : QStringLiteral(", ") + selected.join(QStringLiteral(", "))));
    QList<qint32> appended;
    while (rows.step()) {
        QVariantList row = rows.row();
        // From here row holds exactly one value per entry of columns.
        const QVariant oldId = row.takeFirst();
        // find is asked first; its 0 passes the row on to the match query.
        qint64 newId = plan.find ? plan.find(columns, row) : 0;
        if (newId == 0 && !plan.match.isEmpty()) {
            QVariantList values;
            for (const qsizetype at : matchAt) {
                values << (at >= 0 ? row.at(at) : QVariant());
            }
            // A cached statement is shared, so it is reset after stepping; the next row can then
            // bind it again.
            dao::Statement& found = db.cached(findSql);
            found.bindAll(values);
            if (found.step()) {
                newId = found.value(0).toLongLong();
            }
            found.reset();
        }
        // No find and no match: the row is appended.
        if (newId == 0) {
            if (plan.adjust) {
                plan.adjust(columns, row);
            }
            // adjust changes only the values inserted, never the old key recorded below.
            db.cached(insertSql).execute(row);
            // The new key of the row just inserted; it is also what the translation table records.
            newId = db.lastInsertId();
            appended << qint32(newId);
        }
        // Matched rows are recorded too, so references to them go to the existing working row.
        // TempImportID's primary key (TableName, OldID) does not allow two rows with the same old
        // key of one table.
        if (plan.recordIds) {
            record.execute({plan.table, oldId, newId});
        }
    }
    return appended;
}

// All of one table's recorded keys, old to new, for translating in memory where SQL cannot, as in
// play texts.
QHash<qint64, qint64> translations(dao::Database& db, const QString& table)
{
    QHash<qint64, qint64> map;
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT OldID, NewID FROM temp.TempImportID WHERE TableName = ?"), {table})) {
        map.insert(r.value(0).toLongLong(), r.value(1).toLongLong());
    }
    return map;
}

// Every run of digits in a play's PlayerID is an id of the file: a team's on a half-inning row
// (Codes holding "T"), a player's on every other row.
QString translatePlayIds(
    const QString& ids, const QString& codes, const QHash<qint64, qint64>& teams, const QHash<qint64, qint64>& players)
{
    const bool team = codes.contains(u'T');
    const QHash<qint64, qint64>& map = team ? teams : players;
    QString out;
    qsizetype i = 0;
    while (i < ids.size()) {
        if (ids.at(i) < u'0' || ids.at(i) > u'9') {
            out += ids.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < ids.size() && ids.at(end) >= u'0' && ids.at(end) <= u'9') {
            ++end;
        }
        const QString run = ids.mid(i, end - i);
        bool ok = false;
        const qint64 oldId = run.toLongLong(&ok);
        const auto it = ok ? map.constFind(oldId) : map.constEnd();
        if (it == map.constEnd()) {
            throw untranslatable(team ? QStringLiteral("Team") : QStringLiteral("Player"), run);
        }
        if (it.value() != 0) {
            out += QString::number(it.value());
        }
        i = end;
    }
    return out;
}

} // namespace

// The question put to the user before the import. Without replaced games it opens with the count
// of left-out games and asks whether to import the rest; otherwise it lists both and asks whether
// to replace. Every line starts with CRLF.
QString replaceQuestion(const QList<ReplacedGame>& games, const QList<LeftOutGame>& leftOut)
{
    QString text = games.isEmpty()
        ? QStringLiteral("%1 game(s) of this event could each be any of several games in "
                         "your database of its date and teams, and are left out:")
              .arg(leftOut.size())
        : QStringLiteral("%1 game(s) in your database have the date and the teams of a game of this event.  "
                         "They will be replaced by the event's games, with their rosters, plays and "
                         "statistics, and a finalized one is first taken out of the season totals and "
                         "standings:")
              .arg(games.size());
    for (const ReplacedGame& g : games) {
        // The date in the application's short form, with the time appended only when the game has
        // one.
        QString when = APPGLOB::shortDate(g.whenPlayed);
        if (!g.time.isEmpty()) {
            when += QStringLiteral(" at ") + g.time;
        }
        // One line per replaced game: its working id, teams, date, status, and "scored" when it
        // has plays.
        text += QStringLiteral("\r\ngame ID %1, %2 at %3 on %4, %5")
                    .arg(QString::number(g.id), g.visitor, g.home, when, g.status);
        if (g.scored) {
            text += QStringLiteral(", scored");
        }
    }
    for (const LeftOutGame& g : leftOut) {
        QString when = APPGLOB::shortDate(g.whenPlayed);
        if (!g.time.isEmpty()) {
            when += QStringLiteral(" at ") + g.time;
        }
        QStringList ids;
        for (const qint32 id : g.couldBe) {
            ids << QString::number(id);
        }
        // The candidates are joined with commas and "or" before the last: ids 4, 9 and 12 give "4,
        // 9 or 12".
        const QString last = ids.takeLast();
        text += QStringLiteral("\r\nleft out: the event's game of %1 at %2 on %3, which could be game ID %4")
                    .arg(g.visitor, g.home, when, ids.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last);
    }
    return text
        + (games.isEmpty() ? QStringLiteral("\r\nImport the rest of the event?") : QStringLiteral("\r\nReplace them?"));
}

namespace {

// The largest event file read, far above what the games of an event come to.
constexpr qint64 MAX_EVENT_FILE_BYTES = qint64(1) << 30;

// Why the file at path could not be read, for the user. A journal or log another user put beside it
// says nothing of the file itself, which is then no less an event file.
QString unreadableEventFile(const QString& path, const dao::Error& e)
{
    // Only SQLITE_PERM gives the "cannot be imported" wording; every other error says the file is
    // not an event file.
    const QString words = e.number() == SQLITE_PERM ? QStringLiteral("The file %1 cannot be imported: %2.")
                                                    : QStringLiteral("The file %1 is not an event file: %2.");
    return words.arg(path, dao::foreignFileError(e));
}

} // namespace

// The file is checked for its kind, copied, opened read-only and checked in full before anything
// is read. ok is set and the copy kept only when every step passed, so EventImport can reuse the
// same copy.
EventFileInfo readEventFile(const QString& path)
{
    EventFileInfo info;
    // SQLite's open of a pipe would wait for a writer.
    info.problem = platform::notAFileMessage(path, platform::fileKind(path));
    if (!info.problem.isEmpty()) {
        return info;
    }
    try {
        const auto copy = std::make_shared<const dao::ForeignCopy>(path, MAX_EVENT_FILE_BYTES);
        dao::Database file;
        file.open(copy->path(), dao::Database::Mode::ReadOnly);
        // The file is opened on its own here, so its tables are in schema main rather than src.
        info.problem = structureProblem(file, QStringLiteral("main"), path);
        if (!info.problem.isEmpty()) {
            return info;
        }
        // The first Setup and Event rows by rowid; further rows are ignored.
        const auto setup = file.queryRows(QStringLiteral("SELECT Type FROM Setup ORDER BY rowid LIMIT 1"));
        const auto event = file.queryRows(QStringLiteral("SELECT * FROM Event ORDER BY rowid LIMIT 1"));
        // A missing Setup row stops the read; a missing Event row only leaves the header fields at
        // their defaults.
        if (setup.isEmpty()) {
            info.problem = QStringLiteral("The event file has no Setup row.");
            return info;
        }
        info.sportType = qint16(setup.first().value(0).toInt());
        if (!event.isEmpty()) {
            // Prepared with LIMIT 0 only for its column names, which come in the same order as the
            // SELECT * values read above.
            dao::Statement names(file, QStringLiteral("SELECT * FROM Event LIMIT 0"));
            for (int c = 0; c < names.columnCount(); ++c) {
                // Lowercased, so the file's column names match in any case.
                const QString column = names.columnName(c).toLower();
                const QVariant& v = event.first().at(c);
                if (column == QStringLiteral("eventid")) {
                    info.eventId = v.toLongLong();
                } else if (column == QStringLiteral("name")) {
                    info.name = textOf(v);
                } else if (column == QStringLiteral("startdate")) {
                    info.startDate = textOf(v);
                } else if (column == QStringLiteral("enddate")) {
                    info.endDate = textOf(v);
                } else if (column == QStringLiteral("comments")) {
                    info.comments = textOf(v);
                }
            }
        }
        info.ok = true;
        info.copy = copy;
    } catch (const dao::Error& e) {
        info.problem = unreadableEventFile(path, e);
    }
    return info;
}

EventImport::EventImport(const QString& path, std::shared_ptr<const dao::ForeignCopy> copy)
    : m_copy(std::move(copy))
{
    dao::Database& db = APPGLOB::gDatabase;
    // Canonical paths, so a second path to the working database itself is refused too.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(db.path()).canonicalFilePath()) {
        m_problem = QStringLiteral("The event file is the working database itself.");
        return;
    }
    m_problem = platform::notAFileMessage(path, platform::fileKind(path));
    if (!m_problem.isEmpty()) {
        return;
    }
    // Kept for gamesToReplace and run, which each set their own deadline.
    m_limit = dao::foreignFileTimeLimit(path);
    try {
        // The copy from readEventFile is reused when given; else a new one is made under the same
        // size limit.
        if (!m_copy) {
            m_copy = std::make_shared<const dao::ForeignCopy>(path, MAX_EVENT_FILE_BYTES);
        }
        QUrl uri = QUrl::fromLocalFile(m_copy->path());
        // Attached through a file URI with mode=ro, so nothing done on the connection can write to
        // the copy.
        uri.setQuery(QStringLiteral("mode=ro"));
        db.execute(QStringLiteral("ATTACH DATABASE ? AS src"), {uri.toString(QUrl::FullyEncoded)});
        // Set only once ATTACH succeeded, so the destructor detaches only what was attached.
        m_attached = true;
        // The same checks as readEventFile, now run through schema src on the working connection.
        m_problem = structureProblem(db, SRC, path);
    } catch (const dao::Error& e) {
        m_problem = unreadableEventFile(path, e);
    }
}

EventImport::~EventImport()
{
    if (m_attached) {
        // A failing DETACH is swallowed, since an exception may not leave a destructor.
        try {
            APPGLOB::gDatabase.execute(QStringLiteral("DETACH DATABASE src"));
        } catch (const dao::Error&) {
            // The connection closes the attachment at the latest.
        }
    }
}

const QString& EventImport::problem() const
{
    return m_problem;
}

namespace {

// Whether the file's game and the working game have plays and the same ones, in play order; player
// ids are each database's own and are not compared.
bool sameEventPlays(dao::Database& db, qint64 fileGameId, qint64 workingGameId)
{
    const auto plays = [&db](const QString& table, qint64 gameId) {
        QStringList out;
        for (const auto& r :
            db.queryRows(QStringLiteral(
                             "SELECT coalesce(Codes, ''), coalesce(\"Desc\", '') FROM %1 WHERE GameID = ? ORDER BY ID")
                             .arg(table),
                {gameId})) {
            out << r.value(0).toString() + u'|' + r.value(1).toString();
        }
        return out;
    };
    const QStringList file = plays(QStringLiteral("src.Play"), fileGameId);
    return !file.isEmpty() && file == plays(QStringLiteral("main.Play"), workingGameId);
}

} // namespace

// Pairs the file's games of one day and teams with the working ones in four passes: equal times,
// equal plays, times differing in the half of the day, then the untimed rest. Working games that
// any pass matched are replaced; a file game whose candidates are several is left out. Only pairs
// whose games are in no other pair are answered as pairs.
OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes, const SamePlays& samePlays)
{
    // A time that does not read as one could be any time of that day.
    const auto untimed = [](const QString& a, const QString& b) {
        return !APPGLOB::timeOfDay(a) || !APPGLOB::timeOfDay(b);
    };
    // Indexes into fileTimes and workingTimes; a game marked matched is taken by no later pass.
    QList<bool> fileMatched(fileTimes.size(), false);
    QList<bool> workingMatched(workingTimes.size(), false);
    QList<std::pair<qsizetype, qsizetype>> paired;
    // Every equal-time pair is recorded, even when one game meets several; the last loop keeps
    // only the pairs unique on both sides.
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; w < workingTimes.size(); ++w) {
            if (!untimed(fileTimes.at(f), workingTimes.at(w))
                && frame::withoutHalfOfDay(fileTimes.at(f)) == frame::withoutHalfOfDay(workingTimes.at(w))
                && APPGLOB::sameTimeOfDay(fileTimes.at(f), workingTimes.at(w))) {
                fileMatched[f] = true;
                workingMatched[w] = true;
                paired.append({f, w});
            }
        }
    }
    // Equal plays are the game's, at whatever time either side writes.
    for (qsizetype f = 0; samePlays && f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; !fileMatched.at(f) && w < workingTimes.size(); ++w) {
            if (!workingMatched.at(w) && samePlays(f, w)) {
                fileMatched[f] = true;
                workingMatched[w] = true;
                paired.append({f, w});
            }
        }
    }
    OneDay out;
    // "7:00" is the game at 7:00 in the morning or the evening, where there is one; where there are
    // two, it could be either.
    QList<QList<qsizetype>> halves(fileTimes.size());
    QList<int> claims(workingTimes.size(), 0);
    // Candidates need readable times on both sides that still differ once the half of the day is
    // taken off and that frame::timesMayAgree allows. claims counts the file games naming each
    // working game.
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; !fileMatched.at(f) && w < workingTimes.size(); ++w) {
            if (!workingMatched.at(w) && !untimed(fileTimes.at(f), workingTimes.at(w))
                && frame::withoutHalfOfDay(fileTimes.at(f)) != frame::withoutHalfOfDay(workingTimes.at(w))
                && frame::timesMayAgree(fileTimes.at(f), workingTimes.at(w))) {
                halves[f] << w;
                ++claims[w];
            }
        }
    }
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        // Paired only when both sides are unique: one candidate, named by no other file game.
        // Otherwise the file game is left out with its candidates, which stay unmatched and are
        // not replaced.
        if (halves.at(f).size() == 1 && claims.at(halves.at(f).constFirst()) == 1) {
            workingMatched[halves.at(f).constFirst()] = true;
            fileMatched[f] = true;
            paired.append({f, halves.at(f).constFirst()});
        } else if (!halves.at(f).isEmpty()) {
            out.leftOut.append({f, halves.at(f)});
            fileMatched[f] = true;
        }
    }
    QList<qsizetype> restFile;
    QList<qsizetype> restWorking;
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        if (!fileMatched.at(f)) {
            restFile << f;
        }
    }
    for (qsizetype w = 0; w < workingTimes.size(); ++w) {
        if (!workingMatched.at(w)) {
            restWorking << w;
        }
    }
    // Equal counts with an untimed side in every i-th pair: the rest are paired in order. Two
    // empty rests also count as pairs and add nothing.
    bool pairs = restFile.size() == restWorking.size();
    for (qsizetype i = 0; pairs && i < restFile.size(); ++i) {
        pairs = untimed(fileTimes.at(restFile.at(i)), workingTimes.at(restWorking.at(i)));
    }
    if (pairs) {
        for (qsizetype i = 0; i < restWorking.size(); ++i) {
            workingMatched[restWorking.at(i)] = true;
            paired.append({restFile.at(i), restWorking.at(i)});
        }
    } else if (workingTimes.size() == 1 && restWorking.size() == 1) {
        QList<qsizetype> untimedFiles;
        for (const qsizetype f : restFile) {
            if (untimed(fileTimes.at(f), workingTimes.at(0))) {
                untimedFiles << f;
            }
        }
        workingMatched[0] = !untimedFiles.isEmpty();
        if (untimedFiles.size() == 1) {
            paired.append({untimedFiles.constFirst(), 0});
        }
    } else {
        // Otherwise a rest file game is left out only with more than one untimed candidate; with
        // one or none it replaces nothing and is imported as a new game.
        for (const qsizetype f : restFile) {
            QList<qsizetype> couldBe;
            for (const qsizetype w : restWorking) {
                if (untimed(fileTimes.at(f), workingTimes.at(w))) {
                    couldBe << w;
                }
            }
            if (couldBe.size() > 1) {
                out.leftOut.append({f, couldBe});
            }
        }
    }
    for (qsizetype w = 0; w < workingTimes.size(); ++w) {
        if (workingMatched.at(w)) {
            out.replaced << w;
        }
    }
    // A pair stands where neither of its games is in another.
    for (const auto& [f, w] : paired) {
        // The loop's bindings are copied into init-captures below, since C++17 lambdas cannot
        // capture structured bindings.
        const auto count = [&paired](auto of) {
            return std::count_if(paired.cbegin(), paired.cend(), of);
        };
        if (count([f = f](const auto& p) { return p.first == f; }) == 1
            && count([w = w](const auto& p) { return p.second == w; }) == 1) {
            out.pairs.append({f, w});
        }
    }
    return out;
}

QList<ReplacedGame> EventImport::gamesToReplace()
{
    dao::Database& db = APPGLOB::gDatabase;
    const dao::Deadline limit(db, m_limit);
    // The working team of a file game's team column (filled in through %1): the lowest working ID
    // with the same name, or NULL when no working team has it.
    const QString teamOf = QStringLiteral(
        "(SELECT min(t.ID) FROM main.Team AS t WHERE t.Name = (SELECT s.Name FROM src.Team AS s WHERE s.ID = f.%1))");
    // The file's times of day by day and teams, in file order; a game without a date or with a team
    // the working database does not have stands for no working game.
    std::map<std::tuple<QString, qint64, qint64>, QList<LeftOutGame>> days;
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT f.WhenPlayed, f.WhenPlayedTime, %1, %2, f.ID FROM src.Game AS f "
                                    "ORDER BY f.ID")
                         .arg(teamOf.arg(QStringLiteral("ATeamID")), teamOf.arg(QStringLiteral("HTeamID"))))) {
        // Only the first ten characters of WhenPlayed are compared, so a time inside that text
        // does not split a day.
        const QString day = textOf(r.at(0)).left(10);
        if (!day.isEmpty() && !r.at(2).isNull() && !r.at(3).isNull()) {
            // Visitor, home and candidates stay empty; they are filled in only for games that end
            // up left out.
            days[{day, r.at(2).toLongLong(), r.at(3).toLongLong()}].append(
                {r.at(4).toLongLong(), textOf(r.at(0)), textOf(r.at(1)).trimmed(), {}, {}, {}});
        }
    }
    QList<ReplacedGame> replaced;
    // Rebuilt on every call, and run calls this before deciding which rows to leave out.
    m_leftOut.clear();
    for (const auto& [key, fileGames] : days) {
        QStringList fileTimes;
        for (const LeftOutGame& f : fileGames) {
            fileTimes << f.time;
        }
        const auto& [day, visitor, home] = key;
        QList<ReplacedGame> working;
        QStringList workingTimes;
        // Working games of the same date prefix and the same team ids, in ID order; the EXISTS
        // column marks a game that has plays.
        for (const auto& r : db.queryRows(
                 QStringLiteral("SELECT g.ID, g.WhenPlayed, g.WhenPlayedTime, a.Name, h.Name, g.Status, EXISTS (SELECT "
                                "1 FROM main.Play AS p WHERE p.GameID = g.ID), g.RuvataID FROM main.Game AS g LEFT "
                                "JOIN main.Team "
                                "AS a ON a.ID = g.ATeamID LEFT JOIN main.Team AS h ON h.ID = g.HTeamID WHERE "
                                "substr(g.WhenPlayed, 1, 10) = ? AND g.ATeamID = ? AND g.HTeamID = ? ORDER BY g.ID"),
                 {day, visitor, home})) {
            // byFileGame starts at 0 and is set only for games paired one to one.
            working << ReplacedGame {qint32(r.at(0).toLongLong()),
                textOf(r.at(1)),
                textOf(r.at(2)).trimmed(),
                textOf(r.at(3)),
                textOf(r.at(4)),
                textOf(r.at(5)),
                r.at(6).toLongLong() != 0,
                textOf(r.at(7)),
                0};
            workingTimes << working.last().time;
        }
        // The plays are compared only when the time passes leave games unpaired.
        const OneDay matched = replacedOfOneDay(fileTimes, workingTimes, [&](qsizetype f, qsizetype w) {
            return sameEventPlays(db, fileGames.at(f).fileId, working.at(w).id);
        });
        for (const auto& [f, w] : matched.pairs) {
            working[w].byFileGame = fileGames.at(f).fileId;
        }
        for (const qsizetype w : matched.replaced) {
            replaced << working.at(w);
        }
        for (const auto& [f, couldBe] : matched.leftOut) {
            LeftOutGame out = fileGames.at(f);
            // Every candidate shares the day's teams, so the first one gives the names shown.
            out.visitor = working.at(couldBe.constFirst()).visitor;
            out.home = working.at(couldBe.constFirst()).home;
            for (const qsizetype w : couldBe) {
                out.couldBe << working.at(w).id;
            }
            m_leftOut << out;
        }
    }
    // Replaced games are sorted by working id; the left-out list keeps the day order.
    std::sort(
        replaced.begin(), replaced.end(), [](const ReplacedGame& a, const ReplacedGame& b) { return a.id < b.id; });
    return replaced;
}

const QList<LeftOutGame>& EventImport::gamesLeftOut() const
{
    return m_leftOut;
}

const QList<qint32>& EventImport::importedGames() const
{
    return m_imported;
}

void EventImport::run(const std::function<void(const QString&)>& step)
{
    dao::Database& db = APPGLOB::gDatabase;
    // step is optional; without one the progress texts are dropped.
    const auto tell = [&step](const char* text) {
        if (step) {
            step(QString::fromLatin1(text));
        }
    };
    m_imported.clear();
    // One deadline and one transaction cover every step; commit is the last one, so an exception
    // anywhere leaves the unit uncommitted and m_imported empty.
    const dao::Deadline limit(db, m_limit);
    dao::Transaction unit(db);

    tell("Creating translation table...");
    // The translation table starts empty on every run; its primary key allows one old key per
    // table.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.TempImportID; DROP TABLE IF EXISTS temp.TempImportTable2; "
                              "CREATE TEMP TABLE TempImportID (TableName TEXT, OldID INTEGER NOT NULL, NewID INTEGER "
                              "NOT NULL DEFAULT 0, PRIMARY KEY (TableName, OldID))"));
    // Called inside the transaction so that the games deleted and left out are the ones decided
    // now; it also fills m_leftOut for leaveOut.
    const QList<ReplacedGame> replaced = gamesToReplace();
    // The rows of a file game left out go from the work table (column names its game).
    const auto leaveOut = [this](dao::Database& d, const QString& column) {
        for (const LeftOutGame& g : m_leftOut) {
            d.execute(QStringLiteral("DELETE FROM temp.TempImportTable2 WHERE %1 = ?").arg(dao::quoteIdent(column)),
                {g.fileId});
        }
    };

    tell("Inserting imported league(s)...");
    loadWorkTable(db, QStringLiteral("League"), QStringLiteral("ID"));
    // A league of the same name is reused rather than added.
    insertTranslated(db, {QStringLiteral("League"), QStringLiteral("ID"), {QStringLiteral("Name")}});

    tell("Inserting imported teams...");
    loadWorkTable(db, QStringLiteral("Team"), QStringLiteral("ID"));
    // Translated before inserting, so appended teams point at working leagues. Teams match on Name
    // alone, so a team of the same name is reused whichever league holds it.
    translateColumn(db, QStringLiteral("LeagueID"), QStringLiteral("League"));
    // A team added starts without standings: the sender's would count its games elsewhere, and the
    // file's games are added to the season below.
    const Adjust noStandings = [](const QStringList& columns, QVariantList& values) {
        for (const char* c : {"Wins", "Losses", "Ties", "WinPct"}) {
            if (const qsizetype at = columns.indexOf(QLatin1String(c)); at >= 0) {
                values[at] = 0;
            }
        }
    };
    // noStandings changes only appended teams; a reused team keeps its standings.
    insertTranslated(db, {QStringLiteral("Team"), QStringLiteral("ID"), {QStringLiteral("Name")}, true, noStandings});

    tell("Inserting imported players...");
    loadWorkTable(db, QStringLiteral("Player"), QStringLiteral("ID"));
    translateColumn(db, QStringLiteral("TeamID"), QStringLiteral("Team"));
    // A player of the service is the working player of his service id, whichever team holds him;
    // else a namesake of his team who carries no other service id; else he is added.
    const ServicePlayers held(db);
    // No match columns: find alone decides whether a player exists.
    InsertPlan playerPlan {QStringLiteral("Player"), QStringLiteral("ID"), {}, true, {}};
    playerPlan.find = [&db, &held](const QStringList& columns, const QVariantList& values) {
        const auto at = [&](const char* name) {
            const qsizetype i = columns.indexOf(QLatin1String(name), 0);
            return i >= 0 ? values.at(i) : QVariant();
        };
        const QString service = textOf(at("RuvataID"));
        // TeamID was translated above, so team and the query below compare working ids.
        const qint32 team = qint32(at("TeamID").toLongLong());
        if (const qint32 id = held.find(service, team); id != 0) {
            return qint64(id);
        }
        // IS comparisons, so NULL names match NULL; namesakes are tried in ID order and the first
        // that held.mayBe allows is taken.
        for (const auto& r : db.queryRows(QStringLiteral("SELECT ID FROM main.Player WHERE Name IS ? AND TeamID IS ? "
                                                         "AND FirstName IS ? ORDER BY ID"),
                 {at("Name"), at("TeamID"), at("FirstName")})) {
            const qint32 id = qint32(r.value(0).toLongLong());
            if (held.mayBe(id, service)) {
                return qint64(id);
            }
        }
        return qint64(0);
    };
    insertTranslated(db, playerPlan);

    tell("Cleaning up duplicate games...");
    loadWorkTable(db, QStringLiteral("Game"), QStringLiteral("ID"));
    // The work rows are keyed by the file's game ID, so left-out games are taken off by ID here.
    leaveOut(db, QStringLiteral("ID"));
    for (const char* c : {"ALeagueID", "HLeagueID"}) {
        translateColumn(db, QString::fromLatin1(c), QStringLiteral("League"));
    }
    for (const char* c : {"ATeamID", "HTeamID", "WinningTeamID"}) {
        translateColumn(db, QString::fromLatin1(c), QStringLiteral("Team"));
    }
    for (const char* c : {"WinningPitcherID", "LosingPitcherID", "SavePitcherID"}) {
        translateColumn(db, QString::fromLatin1(c), QStringLiteral("Player"));
    }
    // Replaced games go before the new ones are added; a refusal stops the import with the flag
    // that says the user was already told.
    for (const ReplacedGame& game : replaced) {
        if (!roster::deleteGame(game.id)) {
            throw EventImportError {{}, true}; // the statistics engine has told the user
        }
    }
    // Removes the rows of games that no longer exist; Stats rows with GameID 0 are kept.
    db.execute(QStringLiteral("DELETE FROM main.Roster WHERE GameID NOT IN (SELECT ID FROM main.Game); "
                              "DELETE FROM main.Play WHERE GameID NOT IN (SELECT ID FROM main.Game); "
                              "DELETE FROM main.EventGame WHERE GameID NOT IN (SELECT ID FROM main.Game); "
                              "DELETE FROM main.Stats WHERE GameID <> 0 AND GameID NOT IN (SELECT ID FROM main.Game)"));
    // A Final game comes in as "In Prog" without a winner; the season addition below makes it Final
    // with the outcome it applies, so that taking it out later reverses exactly that.
    QSet<qint32> finals;
    QList<bool> finalInOrder;
    // No match and no find: every file game that is not left out is appended as a new game.
    InsertPlan games {QStringLiteral("Game"), QStringLiteral("ID"), {}, true, {}};
    // adjust runs once per appended row, in insertion order, so finalInOrder lines up with the
    // keys insertTranslated answers. Status and WinningTeamID are needed columns, so the file
    // always has them.
    games.adjust = [&finalInOrder](const QStringList& columns, QVariantList& values) {
        const qsizetype status = columns.indexOf(QStringLiteral("Status"));
        const bool isFinal = frame::isGameStatus(textOf(values.at(status)), frame::GameStatus::Final);
        if (isFinal) {
            values[status] = frame::gameStatusText(frame::GameStatus::InProg);
            values[columns.indexOf(QStringLiteral("WinningTeamID"))] = 0;
        }
        const qsizetype hand = columns.indexOf(QStringLiteral("HandEntered"));
        if (hand >= 0) {
            values[hand] = 0;
        }
        // The day serial the game list sorts by follows from the date, whatever the file says.
        const qsizetype serial = columns.indexOf(QStringLiteral("JulDate"));
        const qsizetype day = columns.indexOf(QStringLiteral("WhenPlayed"));
        if (serial >= 0 && day >= 0) {
            // Recomputed from the first ten characters of WhenPlayed read as an ISO date.
            values[serial] = games::julDate(QDate::fromString(textOf(values.at(day)).left(10), Qt::ISODate));
        }
        finalInOrder << isFinal;
    };
    const QList<qint32> imported = insertTranslated(db, games);
    for (qsizetype i = 0; i < imported.size(); ++i) {
        // Only games Final in the file are added to the season below.
        if (finalInOrder.at(i)) {
            finals.insert(imported.at(i));
        }
        // A game made here has an identity of its own, whatever the file's row held.
        db.execute(QStringLiteral("UPDATE main.Game SET ImportedFrom = ? WHERE ID = ?"),
            {frame::newGameIdentity(), imported.at(i)});
    }
    // A game in place of one the service knows keeps the service's id where the file gives none, so
    // that its result still reaches the service's game.
    const QHash<qint64, qint64> newGames = translations(db, QStringLiteral("Game"));
    for (const ReplacedGame& game : replaced) {
        if (game.byFileGame != 0 && newGames.value(game.byFileGame) != 0) {
            // The service id is written only when the new game's RuvataID is blank or reads as 0,
            // and the replaced game's reads as a nonzero integer.
            db.execute(
                QStringLiteral("UPDATE main.Game SET RuvataID = ?1 WHERE ID = ?2 AND CAST(trim(coalesce(RuvataID, "
                               "'')) AS INTEGER) = 0 AND CAST(trim(?1) AS INTEGER) <> 0"),
                {game.serviceId, newGames.value(game.byFileGame)});
        }
    }

    tell("Inserting imported rosters...");
    // Each table's left-out rows go before its GameID is translated, as leaveOut needs.
    loadWorkTable(db, QStringLiteral("Roster"), QStringLiteral("RosterID"));
    leaveOut(db, QStringLiteral("GameID"));
    translateColumn(db, QStringLiteral("GameID"), QStringLiteral("Game"));
    translateColumn(db, QStringLiteral("TeamID"), QStringLiteral("Team"));
    translateColumn(db, QStringLiteral("PlayerID"), QStringLiteral("Player"));
    // Every game is new, so the match finds only rows appended earlier in this run: file rows with
    // the same Num, TeamID and GameID become one roster row.
    insertTranslated(db,
        {QStringLiteral("Roster"),
            QStringLiteral("RosterID"),
            {QStringLiteral("Num"), QStringLiteral("TeamID"), QStringLiteral("GameID")}});

    tell("Building play logs...");
    loadWorkTable(db, QStringLiteral("Play"), QStringLiteral("ID"));
    leaveOut(db, QStringLiteral("GameID"));
    translateColumn(db, QStringLiteral("GameID"), QStringLiteral("Game"));
    // recordIds is false because no later step translates play ids.
    InsertPlan plays {QStringLiteral("Play"), QStringLiteral("ID"), {}, false, {}};
    // Taken after teams and players are inserted, so every file team and player has its working
    // key.
    const QHash<qint64, qint64> teams = translations(db, QStringLiteral("Team"));
    const QHash<qint64, qint64> players = translations(db, QStringLiteral("Player"));
    // Codes is a needed column, so its index is always found alongside PlayerID.
    plays.adjust = [&teams, &players](const QStringList& columns, QVariantList& values) {
        const qsizetype ids = columns.indexOf(QStringLiteral("PlayerID"));
        const qsizetype codes = columns.indexOf(QStringLiteral("Codes"));
        values[ids] = translatePlayIds(textOf(values.at(ids)), textOf(values.at(codes)), teams, players);
    };
    insertTranslated(db, plays);

    tell("Inserting stats...");
    loadWorkTable(db, QStringLiteral("Stats"), QStringLiteral("StatsID"));
    leaveOut(db, QStringLiteral("GameID"));
    translateColumn(db, QStringLiteral("GameID"), QStringLiteral("Game"));
    translateColumn(db, QStringLiteral("TeamID"), QStringLiteral("Team"));
    translateColumn(db, QStringLiteral("PlayerID"), QStringLiteral("Player"));
    // No match and no translation record: each stats row is appended.
    insertTranslated(db, {QStringLiteral("Stats"), QStringLiteral("StatsID"), {}, false, {}});

    tell("Recalculate YTD stats...");
    // Only the games that were Final in the file are accumulated; a refusal throws with the flag
    // that says the user was told.
    for (const qint32 gameId : imported) {
        if (finals.contains(gameId) && !STATCALC::fmAccumulateStats(gameId, true, false)) {
            throw EventImportError {{}, true};
        }
    }
    unit.commit();
    // Set after commit, so it lists games only when they are stored.
    m_imported = imported;
}

void dropEventWorkTables()
{
    // Drops both temporary tables; an error is swallowed, since there may be nothing to drop.
    try {
        APPGLOB::gDatabase.execute(
            QStringLiteral("DROP TABLE IF EXISTS temp.TempImportID; DROP TABLE IF EXISTS temp.TempImportTable2"));
    } catch (const dao::Error&) {
        // Nothing to drop, or no database open.
    }
}

} // namespace exchange
