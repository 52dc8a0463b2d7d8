#include "maintenance/Salvage.h"

#include <functional>
#include <limits>
#include <optional>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "maintenance/FileSteps.h"
#include "maintenance/Pulse.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

namespace {

using platform::syncPath;

// Reads the rows of one table of a damaged file in key order, from a given key on. The probe for a
// readable start reads whole rows, as the copy does: a row whose key can be read but whose columns
// cannot (a damaged cell or overflow page) is no readable start.
class TableReader
{
public:
    TableReader(dao::Database& src, const QString& table, const QString& columns)
        : m_sql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid").arg(columns, table))
        , m_probe(src, m_sql + QStringLiteral(" LIMIT 1"))
    {
    }

    const QString& sql() const
    {
        return m_sql;
    }

    // Whether the first row from rowid `from` on reads whole (true too when there is none).
    bool readableFrom(qint64 from)
    {
        try {
            m_probe.bindAll({from});
            if (m_probe.step()) {
                m_probe.row();
            }
            return true;
        } catch (const dao::Error&) {
            return false;
        }
    }

    // The first rowid after `failedAfter` from which the table reads again, or nothing when no row
    // after it can be read: a widening search for a readable start, narrowed back to the first one.
    // Always above failedAfter, so that a salvage that goes on from it moves forward.
    std::optional<qint64> nextReadable(qint64 failedAfter)
    {
        constexpr qint64 LAST = std::numeric_limits<qint64>::max();
        qint64 bad = failedAfter; // reading from bad + 1 failed
        qint64 step = 1;
        qint64 good = 0;
        for (;;) {
            if (bad >= LAST - step) {
                return std::nullopt;
            }
            const qint64 at = bad + step;
            if (readableFrom(at)) {
                good = at;
                break;
            }
            bad = at;
            step = step > LAST / 2 ? LAST : step * 2;
        }
        qint64 lo = bad + 1;
        while (lo < good) {
            const qint64 mid = lo + (good - lo) / 2;
            if (readableFrom(mid)) {
                good = mid;
            } else {
                lo = mid + 1;
            }
        }
        return good;
    }

private:
    QString m_sql;
    dao::Statement m_probe;
};

// The rows of a table are copied by INSERT ... SELECT over ranges of keys: the table's keys in this
// many ranges, a range that cannot be read whole halved, and one of at most ROW_BY_ROW_KEYS keys read
// row by row.
constexpr quint64 RANGES_PER_TABLE = 64;
constexpr quint64 ROW_BY_ROW_KEYS = 256;

// Whether an error reading the damaged file is the damage itself: a page or record that cannot be
// read, or a record that claims a value longer than any value can be.
bool damagedRead(const dao::Error& e)
{
    const int code = e.number() & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_TOOBIG;
}

bool lostRowError(const dao::Error& e)
{
    const int code = e.number() & 0xff;
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

// A name of a file for ATTACH that opens it for writing, though nothing is written to it: SQLite
// moves the records of a whole table without decoding them (the transfer of INSERT INTO ... SELECT *)
// only from a file so attached.
QString writableUri(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=rw");
}

// Attaches source to dst as "whole" for the transfer of whole tables, when nothing lies beside it
// that opening it for writing would roll into it (a journal or a write-ahead log). False when it is
// not attached.
bool attachForTransfer(dao::Database& dst, const QString& source)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(source + QLatin1String(suffix))) {
            return false;
        }
    }
    try {
        dst.execute(QStringLiteral("ATTACH ? AS whole"), {writableUri(source)});
        dst.queryValue(QStringLiteral("SELECT count(*) FROM whole.sqlite_schema"));
        return true;
    } catch (const dao::Error&) {
        try {
            dst.execute(QStringLiteral("DETACH whole"));
        } catch (const dao::Error&) {
            // It was never attached.
        }
        return false;
    }
}

// Whether every page of a table's tree can be read (its rows counted without the help of an index):
// a table with an unreadable page is not worth a whole transfer that would stop at it.
bool pagesReadable(dao::Database& src, const QString& quoted)
{
    try {
        src.queryValue(QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoted));
        return true;
    } catch (const dao::Error& e) {
        if (!damagedRead(e)) {
            throw;
        }
        return false;
    }
}

// Copies a whole table at once, its records moved as they are, as one unit: then each record is
// read through to its last column (lastColumn), which finds one whose make-up was damaged, the table
// is checked by start-up's rules (a moved record keeps a value its column's rule refuses, or one in
// a form its column does not store), and the indexes are made from the copied rows (never copied
// from the damaged file, where an index may disagree with its table). Answers how many rows were
// copied; nothing when a record cannot be read after all, breaks a rule or a damaged duplicate breaks
// a unique index, the table then left empty and without its indexes for the copy by rows, which
// holds each row to the rules as it is written.
std::optional<qint64> copyWholeTable(
    dao::Database& dst, const QString& quoted, const QString& lastColumn, const QStringList& indexes)
{
    // A deferred transaction, not BEGIN IMMEDIATE: that would ask for the write lock of the damaged
    // file too, which the repair's own lock on it holds.
    dst.execute(QStringLiteral("BEGIN"));
    try {
        dst.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM whole.%1").arg(quoted));
        const qint64 copied = dst.changes();
        dst.queryValue(QStringLiteral("SELECT count(typeof(%1)) FROM main.%2").arg(lastColumn, quoted));
        const QVariant checked = dst.queryValue(QStringLiteral("PRAGMA main.quick_check(%1)").arg(quoted));
        if (checked.toString() != u"ok") {
            throw dao::Error(SQLITE_CONSTRAINT, checked.toString());
        }
        for (const QString& sql : indexes) {
            // A prepared statement runs the one definition, never text after it.
            dao::Statement(dst, sql).execute();
        }
        dst.execute(QStringLiteral("COMMIT"));
        return copied;
    } catch (const dao::Error& e) {
        // A full disk or an I/O error has already rolled it back.
        if (!sqlite3_get_autocommit(dst.handle())) {
            dst.execute(QStringLiteral("ROLLBACK"));
        }
        if (!damagedRead(e) && !lostRowError(e)) {
            throw;
        }
        return std::nullopt;
    }
}

// Whether a table of dst takes its keys from a key counter (an INTEGER PRIMARY KEY AUTOINCREMENT).
bool hasCounter(dao::Database& dst, const QString& table)
{
    int autoincrement = 0;
    return sqlite3_table_column_metadata(dst.handle(),
               "main",
               table.toUtf8().constData(),
               "rowid",
               nullptr,
               nullptr,
               nullptr,
               nullptr,
               &autoincrement)
        == SQLITE_OK
        && autoincrement != 0;
}

// The largest key of table that a row kept in dst names in a column that refers to it (0 when none):
// the key of a row that was lost while the rows that belong to it were kept.
qint64 largestKeyReferredTo(dao::Database& dst, const QString& table)
{
    qint64 largest = 0;
    for (const frame::KeyReference& r : frame::keyReferences()) {
        if (r.refersTo.compare(table, Qt::CaseInsensitive) != 0 || !dst.tableExists(r.table)
            || !dst.columnNames(r.table).contains(r.column, Qt::CaseInsensitive)) {
            continue;
        }
        const QString column = dao::quoteIdent(r.column);
        largest = std::max(largest,
            dst.queryValue(QStringLiteral("SELECT max(%1) FROM main.%2 WHERE typeof(%1) = 'integer'")
                               .arg(column, dao::quoteIdent(r.table)))
                .toLongLong());
    }
    return largest;
}

// Sets table's counter in dst to at least seq.
void raiseCounter(dao::Database& dst, const QString& table, const QVariant& seq)
{
    dst.execute(QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table});
    if (dst.changes() == 0) {
        dst.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {table, seq});
    }
}

// The key counters go on in dst where they stood in src, so that no key is handed out twice. The rows
// copied have already set each counter of dst to the largest key copied into its table (SQLite keeps
// a counter at the largest key inserted). A counter that cannot be read from src goes on above that
// and above every key of its table that a kept row of another table still names (a game lost with its
// plays kept), so that a new row never takes over a lost row's belongings; and no higher: a guess
// above it would only make the keys larger (the upload takes keys of 16 bits). Answers the tables
// whose counters could not be read.
QStringList copyCounters(dao::Database& src, dao::Database& dst, const QList<QVariantList>& definitions)
{
    QStringList read;
    try {
        dao::Statement counters(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (counters.step()) {
            const QVariantList r = counters.row();
            raiseCounter(dst, r.value(0).toString(), r.value(1));
            read << r.value(0).toString();
        }
        return {};
    } catch (const dao::Error& e) {
        if (!damagedRead(e)) {
            throw;
        }
    }
    QStringList rebuilt;
    for (const auto& d : definitions) {
        const QString table = d.value(1).toString();
        if (d.value(0).toString() == u"table" && !read.contains(table) && hasCounter(dst, table)) {
            if (const qint64 referred = largestKeyReferredTo(dst, table); referred > 0) {
                raiseCounter(dst, table, referred);
            }
            rebuilt << table;
        }
    }
    return rebuilt;
}

} // namespace

SalvageLosses salvageDatabase(const QString& source, const QString& target)
{
    dao::Database src;
    src.open(source, dao::Database::Mode::ReadOnly);
    dao::Database dst;
    dst.open(target, dao::Database::Mode::Create);
    // Each statement that copies a range of rows is a unit of its own (an unreadable page of the
    // attached file would doom a transaction around them), and a table moved whole is one unit, each
    // undone from memory when it fails; the work file is flushed to disk once at the end, and
    // checked, before it is trusted.
    dst.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    dst.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    dst.execute(QStringLiteral("ATTACH ? AS src"), {readOnlyUri(source)});
    const bool whole = attachForTransfer(dst, source);
    const auto definitions = src.queryRows(QStringLiteral(
        "SELECT type, name, sql, tbl_name FROM sqlite_schema WHERE type IN ('table', 'index') AND sql IS "
        "NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY type = 'index', rowid"));
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(TABLE|(UNIQUE\\s+)?INDEX)\\s"), QRegularExpression::CaseInsensitiveOption);
    SalvageLosses losses;
    {
        const Pulse pulse(dst);
        // The tables first, each index kept for its table.
        QHash<QString, QStringList> indexesOf;
        for (const auto& d : definitions) {
            const QString sql = d.value(2).toString();
            if (!create.match(sql).hasMatch()) {
                continue;
            }
            if (d.value(0).toString() == u"index") {
                indexesOf[d.value(3).toString()] << sql;
                continue;
            }
            // A prepared statement runs the one definition, never text after it.
            dao::Statement(dst, sql).execute();
        }
        dst.setUserVersion(src.userVersion());
        for (const auto& d : definitions) {
            if (d.value(0).toString() != u"table") {
                continue;
            }
            const QString table = d.value(1).toString();
            const QString quoted = dao::quoteIdent(table);
            QStringList columns;
            for (const QString& c : src.columnNames(table)) {
                columns << dao::quoteIdent(c);
            }
            const QString list = columns.join(QStringLiteral(", "));
            QStringList marks;
            marks.fill(QStringLiteral("?"), columns.size());
            dao::Statement insert(dst,
                QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                    .arg(quoted, list, marks.join(QStringLiteral(", "))));
            dao::Statement insertRange(dst,
                QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 WHERE rowid BETWEEN ? AND ? ORDER BY "
                               "rowid")
                    .arg(quoted, list));
            qint64 before = -1;
            try {
                // Counted through an index where the table has one, which may be whole when the table is not.
                before = src.queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(quoted)).toLongLong();
            } catch (const dao::Error&) {
                before = -1;
            }
            qint64 kept = 0;
            bool gap = false;
            // A table that reads whole is moved at once. Any other gets its indexes before its rows: the
            // rows come in key order, in which the program's indexes grow mostly at their ends, which is
            // quicker than sorting them afterwards; and a damaged duplicate under a unique index is a
            // lost row, not a failed repair.
            if (whole && pagesReadable(src, quoted)) {
                if (const std::optional<qint64> copied
                    = copyWholeTable(dst, quoted, columns.last(), indexesOf.value(table))) {
                    if (before >= 0 && before != *copied) {
                        losses.tables << TableLoss {table, *copied, std::max<qint64>(before - *copied, 0)};
                    }
                    continue;
                }
            }
            for (const QString& sql : indexesOf.value(table)) {
                dao::Statement(dst, sql).execute();
            }
            TableReader reader(src, quoted, list);

            // Reads the rows with keys from first to last one at a time. Each pass reads from `from` on
            // until the end of the range or an unreadable row; the next pass starts strictly after the
            // last row taken (or after `from` when none was), so the salvage moves forward and ends.
            const auto rowByRow = [&](qint64 first, qint64 last) {
                qint64 from = first;
                for (bool more = true; more;) {
                    more = false;
                    dao::Statement read(src, reader.sql());
                    read.bindAll({from});
                    std::optional<qint64> lastId;
                    try {
                        while (read.step()) {
                            QVariantList row = read.row();
                            const qint64 id = row.takeFirst().toLongLong();
                            if (id > last) {
                                break;
                            }
                            // Damage can make a page give keys out of order; such a row is not taken twice.
                            if (id < from || (lastId && id <= *lastId)) {
                                throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Rows of %1 out of order").arg(table));
                            }
                            lastId = id;
                            try {
                                insert.execute(row);
                                ++kept;
                            } catch (const dao::Error& e) {
                                // A damaged value the table's rules refuse is a lost row, not the end of the repair.
                                if (!lostRowError(e)) {
                                    throw;
                                }
                                gap = true;
                            }
                        }
                    } catch (const dao::Error& e) {
                        if (!damagedRead(e)) {
                            throw;
                        }
                        gap = true;
                        const std::optional<qint64> next = reader.nextReadable(lastId ? *lastId : from);
                        if (next && *next <= last) {
                            from = *next;
                            more = true;
                        }
                    }
                }
            };

            // Copies the rows with keys from first to last in one statement; when that cannot be done
            // (an unreadable page, a damaged value), in halves, down to row by row.
            std::function<void(qint64, qint64)> copyRange = [&](qint64 first, qint64 last) {
                try {
                    insertRange.execute({first, last});
                    kept += dst.changes();
                    return;
                } catch (const dao::Error& e) {
                    if (!damagedRead(e) && !lostRowError(e)) {
                        throw;
                    }
                }
                const quint64 span = quint64(last) - quint64(first);
                if (span < ROW_BY_ROW_KEYS) {
                    rowByRow(first, last);
                    return;
                }
                const qint64 middle = qint64(quint64(first) + span / 2);
                copyRange(first, middle);
                copyRange(middle + 1, last);
            };

            QList<QVariantList> bounds;
            try {
                bounds = src.queryRows(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(quoted));
            } catch (const dao::Error& e) {
                if (!damagedRead(e)) {
                    throw;
                }
                // The ends of the table cannot be read: every key it may hold, row by row.
                gap = true;
                rowByRow(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
            }
            if (!bounds.isEmpty() && !bounds.first().value(0).isNull()) {
                const qint64 low = bounds.first().value(0).toLongLong();
                const qint64 high = bounds.first().value(1).toLongLong();
                const quint64 piece = (quint64(high) - quint64(low)) / RANGES_PER_TABLE + 1;
                for (qint64 first = low;;) {
                    const bool lastPiece = quint64(high) - quint64(first) < piece;
                    const qint64 last = lastPiece ? high : qint64(quint64(first) + piece - 1);
                    copyRange(first, last);
                    if (lastPiece) {
                        break;
                    }
                    first = last + 1;
                }
            }
            if (gap || (before >= 0 && before != kept)) {
                losses.tables << TableLoss {table, kept, before >= 0 ? std::max<qint64>(before - kept, 0) : -1};
            }
        }
        losses.counters = copyCounters(src, dst, definitions);
    }
    dst.execute(QStringLiteral("DETACH src"));
    if (whole) {
        dst.execute(QStringLiteral("DETACH whole"));
    }
    dst.close();
    syncPath(target, false);
    return losses;
}

} // namespace maintenance::filework
