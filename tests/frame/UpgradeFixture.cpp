/*
 * Builds database files in the states that start-up and upgrade code must handle, and reads files
 * back for comparison. writeOldShapeDb derives an older file shape from the current catalogue by
 * dropping the columns in laterColumns and some indexes. breakTablePage fills the Play table with
 * long rows, then zeroes the type byte of the page holding one row. leaveHotJournal and leaveLog
 * run SQLite in a forked child that exits mid-work, leaving a hot rollback journal or an
 * uncheckpointed write-ahead log. dumpDatabase turns the user version, schema and every row into
 * text, so two databases dump alike only when all three match.
 */
#include "UpgradeFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Columns older programs did not have, as "Table.Column".
const QSet<QString>& laterColumns()
{
    // Built once on first call; entries match "Table.Column" exactly, so the case of table and
    // column names must agree with the catalogue.
    static const QSet<QString> cols = {
        QStringLiteral("Setup.Version"),
        QStringLiteral("Setup.Build"),
        QStringLiteral("Setup.DisplayStats"),
        QStringLiteral("Setup.WebAddr"),
        QStringLiteral("Setup.WebAddrGet"),
        QStringLiteral("Setup.TeamID"),
        QStringLiteral("Setup.DefenseVisible"),
        QStringLiteral("Setup.BattingOrderVisible"),
        QStringLiteral("Setup.PlayLogWinVisible"),
        QStringLiteral("Setup.PitchingWinVisible"),
        QStringLiteral("Setup.ScoreboardWinVisible"),
        QStringLiteral("League.RuvataID"),
        QStringLiteral("Team.RuvataID"),
        QStringLiteral("Player.RuvataID"),
        QStringLiteral("Game.RuvataID"),
        QStringLiteral("Game.HandEntered"),
        QStringLiteral("Game.ImportedFrom"),
        QStringLiteral("Roster.BoxOrd"),
        QStringLiteral("Player.BoxOrd"),
        QStringLiteral("Stats.StatStrikeoutsCS"),
        QStringLiteral("Stats.StatStrikeoutsCL"),
        QStringLiteral("StatsYTD.StatStrikeoutsCS"),
        QStringLiteral("StatsYTD.StatStrikeoutsCL"),
        QStringLiteral("CustomReports.FontSize"),
        QStringLiteral("CustomReports.LPP"),
    };
    return cols;
}

} // namespace

// The file gets user_version 0 and a few rows in every area the later columns touch; setupId
// becomes the one Setup row's ID.
void writeOldShapeDb(const QString& path, int setupId)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    dao::Transaction tx(db);
    // t is a copy of each catalogue table, so dropping its fields and indexes below leaves the
    // catalogue itself unchanged.
    for (dao::TableDef t : frame::catalogue()->tables()) {
        QList<dao::FieldDef> kept;
        for (auto& f : t.fields) {
            if (laterColumns().contains(t.name + u'.' + f.name)) {
                continue;
            }
            if (t.name == u"League" && f.name == u"Innings") {
                f.validationRule.clear();
            }
            kept << f;
        }
        t.fields = kept;
        // The prefix also matches Statistics, so that table loses its not-null rules too, along
        // with Stats and StatsYTD.
        if (t.name.startsWith(u"Stats")) {
            // Old files let a count be empty.
            for (auto& f : t.fields) {
                f.notNull = false;
            }
        }
        QList<dao::IndexDef> indexes;
        for (const auto& i : t.indexes) {
            // Indexes named RuvataID or TeamID are left out of every table, whatever columns they
            // cover.
            if (i.name != u"RuvataID" && i.name != u"TeamID") {
                indexes << i;
            }
        }
        t.indexes = indexes;
        db.execute(t.createTableSql());
        for (const auto& sql : t.createIndexSql()) {
            db.execute(sql);
        }
    }
    const auto exec = [&](const char* sql, const QVariantList& params = {}) {
        db.execute(QString::fromUtf8(sql), params);
    };
    exec("INSERT INTO Setup (ID, Type, Batters, Fielders, InningsPerGame, InningRecap, Heading1, Heading2, "
         "CurrentGameID) VALUES (?, 0, 10, 9, 7, 1, 'Pellark Sports League', 'Spring', 0)",
        {setupId});
    exec("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9)");
    exec("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Hawks'), (2, 1, 'Owls')");
    exec("INSERT INTO Player (ID, TeamID, Name) VALUES (1, 1, 'Able')");
    exec("INSERT INTO Game (ID, ATeamID, HTeamID, ALeagueID, HLeagueID, Status) VALUES (1, 1, 2, 1, 1, 'Final')");
    exec("INSERT INTO Roster (RosterID, GameID, TeamID, PlayerID) VALUES (1, 1, 1, 1)");
    exec("INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, StatType, TotalType) VALUES "
         "(16, 'Strikeouts', 'StatStrikeoutsS', 16, ' ', 'Statistics', 1), "
         "(17, 'StrikeoutsL', 'StatStrikeoutsL', 17, ' ', 'Statistics', 1), "
         "(85, 'StrikeoutsAll', '', 34, '[16] + [17]', 'Statistics', 1)");
    // Only the S and L strikeout counts are written (2 and 3); the CS and CL columns do not exist
    // in this shape.
    exec("INSERT INTO Stats (GameID, TeamID, PlayerID, Type, Period, StatStrikeoutsS, StatStrikeoutsL) "
         "VALUES (1, 1, 1, 'Player', 'Game', 2, 3)");
    exec("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, Type, Period, StatStrikeoutsS, StatStrikeoutsL) "
         "VALUES (0, 1, 1, 'Player', 'YTD', 2, 3)");
    exec("INSERT INTO CustomReports (ReportID, Name, Type, Orientation, Header1) VALUES "
         "(1, 'Box', 'Boxscore', 1, 'PELLARK box'), (2, 'Season', 'Statistics', 2, 'Season'), "
         "(3, 'Odd', 'Statistics', 3, 'the pellark x')");
    // Set inside the transaction, so the zero version is committed together with the rows.
    db.setUserVersion(0);
    tx.commit();
    db.close();
}

// Returns the ids of every Play row on the damaged page, including brokenId, or an empty list when
// the page could not be found.
QList<int> breakTablePage(const QString& path, int rows, int brokenId)
{
    addPlayRows(path, rows);
    return breakPageOfRow(path, brokenId);
}

void addPlayRows(const QString& path, int rows)
{
    dao::Database db;
    db.open(path);
    dao::Transaction tx(db);
    // Ids run from 1001 to 1000 + rows. Each Desc is "row-<id>-" padded with x to 200 characters,
    // so rows spread over several pages. The closing dash keeps "row-1001-" from matching inside
    // "row-10010-".
    for (int id = 1001; id < 1001 + rows; ++id) {
        db.execute(QStringLiteral("INSERT INTO Play (ID, GameID, Codes, \"Desc\") VALUES (?, 1, 'B', ?)"),
            {id, QStringLiteral("row-%1-").arg(id).leftJustified(200, u'x')});
    }
    tx.commit();
}

QList<int> breakPageOfRow(const QString& path, int brokenId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    // The page size is the big-endian 16-bit value at header offset 16, where 1 stands for 65536.
    // For example, bytes 0x10 0x00 give 4096.
    const int pageSize = (quint8(bytes.at(16)) << 8 | quint8(bytes.at(17))) == 1
        ? 65536
        : (quint8(bytes.at(16)) << 8 | quint8(bytes.at(17)));
    const QByteArray marker = QStringLiteral("row-%1-").arg(brokenId).toLatin1();
    // Uses the first place the marker appears anywhere in the file's bytes.
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0) {
        return {};
    }
    // Rounds down to the page start: at 9000 with 4096-byte pages gives 8192.
    const qsizetype page = at / pageSize * pageSize;
    QList<int> lost;
    static const QRegularExpression row(QStringLiteral("row-(\\d+)-"));
    // Latin-1 maps each byte to one character, so the text covers exactly the page's bytes.
    const QString pageText = QString::fromLatin1(bytes.mid(page, pageSize));
    for (auto it = row.globalMatch(pageText); it.hasNext();) {
        lost << it.next().captured(1).toInt();
    }
    // 13 marks a leaf page of a table; no valid page has type 0.
    Q_ASSERT(bytes.at(page) == 13);
    file.seek(page);
    file.write(QByteArray(1, '\0'));
    file.close();
    return lost;
}

// Returns the journal's bytes, or an empty array when the child failed or did not exit normally.
QByteArray leaveHotJournal(const QString& path)
{
    const pid_t child = ::fork();
    // The child leaves through _exit, so the parent's exit handlers and buffered output are not
    // run twice.
    if (child == 0) {
        sqlite3* db = nullptr;
        const QByteArray name = QFile::encodeName(path);
        // With a cache of two pages, the update must spill changed pages into the database file
        // while its transaction is still open. Exiting then leaves the journal hot.
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db,
                   "PRAGMA cache_size = 2; BEGIN IMMEDIATE; UPDATE Play SET \"Desc\" = upper(\"Desc\") || 'cut';",
                   nullptr,
                   nullptr,
                   nullptr)
                != SQLITE_OK) {
            ::_exit(1);
        }
        ::_exit(0); // no commit, no rollback, no close
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return fileBytes(path + QStringLiteral("-journal"));
}

// Commits one transaction that adds the given number of players, named "Other 1" and up, and
// renames every team. Returns the -wal file's bytes, or an empty array on failure.
QByteArray leaveLog(const QString& path, int players)
{
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        const QByteArray name = QFile::encodeName(path);
        const QByteArray sql = QByteArrayLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; BEGIN; "
                                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < ")
            + QByteArray::number(players)
            + QByteArrayLiteral(") INSERT INTO Player (TeamID, Name, WholeName) SELECT 1, 'Other ' || i, 'Other ' || "
                                "i FROM n; UPDATE Team SET Name = Name || ' (other)'; COMMIT;");
        // Automatic checkpoints are off, and the connection is never closed, so the committed
        // changes stay only in the log and never reach the database file.
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ::_exit(1);
        }
        ::_exit(0); // killed: no checkpoint, no close
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return fileBytes(path + QStringLiteral("-wal"));
}

// A file that cannot be opened reads the same as an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Schema lines are sorted by name, and SQLite's generated autoindexes are left out. Rows of each
// table follow in the same name order, with cells joined by '|' and NULL written out so it differs
// from empty text.
QString dumpDatabase(dao::Database& db)
{
    QStringList out;
    out << QStringLiteral("user_version %1").arg(db.userVersion());
    const auto entries = db.queryRows(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY name"));
    for (const auto& e : entries) {
        out << e.value(0).toString() + u' ' + e.value(1).toString() + u' ' + e.value(2).toString();
    }
    for (const auto& e : entries) {
        if (e.value(0).toString() != u"table") {
            continue;
        }
        const QString table = e.value(1).toString();
        // Tables declared WITHOUT ROWID have no rowid to order by, so their rows are read without
        // an ORDER BY.
        const bool hasRowid = !e.value(2).toString().contains(QStringLiteral("WITHOUT ROWID"));
        const auto rows
            = db.queryRows(QStringLiteral("SELECT * FROM %1%2")
                               .arg(dao::quoteIdent(table), hasRowid ? QStringLiteral(" ORDER BY rowid") : QString()));
        for (const auto& r : rows) {
            QStringList cells;
            for (const auto& v : r) {
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << table + QStringLiteral(": ") + cells.join(u'|');
        }
    }
    return out.join(u'\n');
}

// Opened read-only, so dumping cannot change the file it compares.
QString dumpDatabaseFile(const QString& path)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    return dumpDatabase(db);
}

} // namespace testsupport
