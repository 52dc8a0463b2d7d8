#include "maintenance/Salvage.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "frame/Upgrade.h"
#include "maintenance/FileSteps.h"
#include "maintenance/Pulse.h"
#include "maintenance/RowsOnLeaves.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Statement.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace maintenance::filework {

namespace {

// Reads the rows of one table of a damaged file in key order, from a given key on. The probe for a
// readable start reads whole rows, as the copy does: a row whose key can be read but whose columns
// cannot (a damaged cell or overflow page) is no readable start.
class TableReader
{
public:
    TableReader(dao::Database& src, const QString& table, const QString& columns)
        : m_src(src)
        , m_sql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid").arg(columns, table))
        , m_probe(src, m_sql + QStringLiteral(" LIMIT 1"))
        , m_keys(src, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(table))
        , m_cellsPerPage(mostCellsOnAPage(src))
    {
    }

    // The first key from `from` up to `last`, in the order the table's pages give them from a search
    // for `from`. A key above last may be a damaged key among keys still in the range (the search may
    // land on it), and so may the keys after it, in any order: the keys below `from` that follow it
    // are passed over, and the range ends only where a page's worth of keys above it (endsRange) none
    // comes back into it. Throws dao::Error when the keys cannot be read.
    std::optional<qint64> nextKeyWithin(qint64 from, qint64 last)
    {
        m_keys.bindAll({from});
        std::optional<qint64> found;
        qint64 above = 0;
        while (!found && m_keys.step()) {
            const qint64 key = m_keys.row().value(0).toLongLong();
            if (key >= from && key <= last) {
                found = key;
            } else if (key > last && endsRange(above)) {
                break;
            }
        }
        m_keys.reset();
        return found;
    }

    // Whether a key above a range's end, the next of `above` such keys read since the last key in the
    // range, ends the range's reading: a damaged key above the end stands among keys of its page still
    // in it, and only the keys after it to the end of its page at least tell that none comes back.
    bool endsRange(qint64& above) const
    {
        return ++above > m_cellsPerPage;
    }

    // The most cells a table leaf of the file's pages can hold (SQLite's own bound, a cell being at
    // least four bytes beside its two-byte pointer): a page's worth of keys.
    static qint64 mostCellsOnAPage(dao::Database& src)
    {
        const qint64 pageSize = src.queryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
        return std::max<qint64>(pageSize - 8, 0) / 6 + 1;
    }

    const QString& sql() const
    {
        return m_sql;
    }

    dao::Database& source()
    {
        return m_src;
    }

    // What a search for the first row from rowid `from` on found: whether that row reads whole, with
    // a key not below `from` (a search that lands below its key has met damage as surely as one that
    // fails), and its key; no key when there is no row from `from` on.
    struct Probe
    {
        bool readable = false;
        std::optional<qint64> key;
    };

    Probe probeFrom(qint64 from)
    {
        try {
            m_probe.bindAll({from});
            Probe found {true, {}};
            if (m_probe.step()) {
                const qint64 key = m_probe.value(0).toLongLong();
                m_probe.row();
                found = Probe {key >= from, key};
            }
            m_probe.reset();
            return found;
        } catch (const dao::Error&) {
            m_probe.reset();
            return {};
        }
    }

    // The key of the first row from `from` on that reads, or nothing when none does.
    std::optional<qint64> firstReadable(qint64 from)
    {
        if (const Probe p = probeFrom(from); p.readable) {
            return p.key;
        }
        return from == std::numeric_limits<qint64>::max() ? std::nullopt : nextReadable(from);
    }

    // The key of the first row after `failedAfter` that reads, or nothing when no row after it can be
    // read: a widening search for a readable start, narrowed back to the first one. The key is that of
    // a row the search found, never a key merely above the last one tried, so that a salvage that goes
    // on from it moves on by at least a row, and a range whose first readable key lies above its end
    // is done at once, however many keys lie between.
    std::optional<qint64> nextReadable(qint64 failedAfter)
    {
        constexpr qint64 LAST = std::numeric_limits<qint64>::max();
        qint64 bad = failedAfter; // reading from bad + 1 failed
        qint64 step = 1;
        qint64 good = 0;
        Probe found;
        for (;;) {
            if (bad >= LAST - step) {
                return std::nullopt;
            }
            const qint64 at = bad + step;
            if (found = probeFrom(at); found.readable) {
                good = at;
                break;
            }
            bad = at;
            step = step > LAST / 2 ? LAST : step * 2;
        }
        qint64 lo = bad + 1;
        while (lo < good) {
            const qint64 mid = lo + (good - lo) / 2;
            if (const Probe p = probeFrom(mid); p.readable) {
                good = mid;
                found = p;
            } else {
                lo = mid + 1;
            }
        }
        return found.key;
    }

private:
    dao::Database& m_src;
    QString m_sql;
    dao::Statement m_probe;
    dao::Statement m_keys;
    qint64 m_cellsPerPage;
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

// Runs definitions (of tables or indexes) in db, each as a prepared statement, which runs the one
// definition, never text after it.
void runDefinitions(dao::Database& db, const QStringList& definitions)
{
    for (const QString& sql : definitions) {
        dao::Statement(db, sql).execute();
    }
}

// Makes a file at path for the salvage to write into, unflushed: each statement a unit of its own,
// undone from memory when it fails, with cacheKiB of pages in memory; the file at source attached as
// "src", its definitions that cannot be read passed over.
void openForCopying(dao::Database& db, const QString& path, const QString& source, int cacheKiB)
{
    db.open(path, dao::Database::Mode::Create);
    db.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-cacheKiB));
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    db.execute(QStringLiteral("ATTACH ? AS src"), {readOnlyUri(source)});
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

// One range of keys of a table, both ends included.
struct KeyRange
{
    qint64 first = 0;
    qint64 last = 0;
};

// The table's keys from low to high in at most RANGES_PER_TABLE ranges.
QList<KeyRange> keyRanges(qint64 low, qint64 high)
{
    QList<KeyRange> ranges;
    const quint64 piece = (quint64(high) - quint64(low)) / RANGES_PER_TABLE + 1;
    for (qint64 first = low;;) {
        const bool lastPiece = quint64(high) - quint64(first) < piece;
        const qint64 last = lastPiece ? high : qint64(quint64(first) + piece - 1);
        ranges << KeyRange {first, last};
        if (lastPiece) {
            return ranges;
        }
        first = last + 1;
    }
}

// pagesReadable for a table large enough to be copied in shares: each share's keys read on a thread
// and a reading of its own, side by side.
bool sharesReadable(const QString& from, const QString& quoted, const QList<QList<KeyRange>>& shares)
{
    std::vector<std::future<bool>> readable;
    for (const QList<KeyRange>& share : shares) {
        readable.push_back(
            std::async(std::launch::async, [from, quoted, first = share.first().first, last = share.last().last] {
                dao::Database file;
                file.open(from, dao::Database::Mode::ReadDamaged);
                try {
                    file.queryValue(
                        QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED WHERE rowid BETWEEN ? AND ?").arg(quoted),
                        {first, last});
                    return true;
                } catch (const dao::Error& e) {
                    if (!damagedRead(e)) {
                        throw;
                    }
                    return false;
                }
            }));
    }
    bool all = true;
    for (std::future<bool>& share : readable) {
        all = share.get() && all;
    }
    return all;
}

// The check of one table's records against start-up's rules (a value its column's rule refuses, or
// one in a form its column does not store) and of its pages and indexes in the file they are moved
// from, begun at once on a thread and a reading of its own; dropped before it ends, it stops.
class RulesCheck
{
public:
    RulesCheck(const QString& from, const QString& quoted)
    {
        m_result = std::async(std::launch::async, [this, from, quoted] {
            // Attached for writing, though nothing is written: SQLite holds the records of a file
            // opened only for reading to no CHECK rule.
            dao::Database file;
            file.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
            sqlite3_db_config(file.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            file.execute(QStringLiteral("ATTACH ? AS whole"), {writableUri(from)});
            file.execute(QStringLiteral("PRAGMA query_only = ON"));
            sqlite3_progress_handler(file.handle(), STEPS_BETWEEN_LOOKS, &RulesCheck::stopped, this);
            return file.queryValue(QStringLiteral("PRAGMA whole.quick_check(%1)").arg(quoted)).toString();
        });
    }

    ~RulesCheck()
    {
        m_stop = true;
        if (m_result.valid()) {
            m_result.wait();
        }
    }

    RulesCheck(const RulesCheck&) = delete;
    RulesCheck& operator=(const RulesCheck&) = delete;

    // "ok", or the problems found; throws the error the check met.
    QString result()
    {
        return m_result.get();
    }

private:
    static constexpr int STEPS_BETWEEN_LOOKS = 1000;

    static int stopped(void* self)
    {
        return static_cast<RulesCheck*>(self)->m_stop ? 1 : 0;
    }

    std::atomic<bool> m_stop {false};
    std::future<QString> m_result;
};

// Copies a whole table at once, its records moved as they are, as one unit: then each record is
// read through to its last column (lastColumn), which finds one whose make-up was damaged; the
// table's records were held to start-up's rules where they are read from (rules, begun before: its
// indexes there are checked with it, and one that is damaged sends the table to the copy by rows
// too); and the indexes are made from the copied rows (never copied from the damaged file, where an
// index may disagree with its table). Answers how many rows were copied; nothing when a record cannot
// be read after all, breaks a rule or a damaged duplicate breaks a unique index, the table then left
// empty and without its indexes for the copy by rows, which holds each row to the rules as it is
// written.
std::optional<qint64> copyWholeTable(
    dao::Database& dst, const QString& quoted, const QString& lastColumn, const QStringList& indexes, RulesCheck& rules)
{
    // A deferred transaction, not BEGIN IMMEDIATE: that would ask for the write lock of the damaged
    // file too, which the repair's own lock on it holds.
    dst.execute(QStringLiteral("BEGIN"));
    try {
        dst.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM whole.%1").arg(quoted));
        const qint64 copied = dst.changes();
        dst.queryValue(QStringLiteral("SELECT count(typeof(%1)) FROM main.%2").arg(lastColumn, quoted));
        runDefinitions(dst, indexes);
        // A check that could not be made holds the table to the rules row by row as well.
        QString problem;
        try {
            problem = rules.result();
        } catch (const dao::Error& e) {
            problem = e.text();
        }
        if (problem != u"ok") {
            throw dao::Error(SQLITE_CONSTRAINT, problem);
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
QStringList copyCounters(dao::Database& src, dao::Database& dst, const QStringList& tables)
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
        // The counters' definition may have been lost with a page of the definitions: no such table.
        if (!damagedRead(e) && (e.number() & 0xff) != SQLITE_ERROR) {
            throw;
        }
    }
    QStringList rebuilt;
    for (const QString& table : tables) {
        if (!read.contains(table) && hasCounter(dst, table)) {
            if (const qint64 referred = largestKeyReferredTo(dst, table); referred > 0) {
                raiseCounter(dst, table, referred);
            }
            rebuilt << table;
        }
    }
    return rebuilt;
}

// The rows of the file's list of definitions that can be read (type, name, sql, tbl_name), in the
// list's order: an unreadable page of the list costs the definitions on it, not the others.
QList<QVariantList> readableDefinitions(dao::Database& src)
{
    TableReader reader(src, QStringLiteral("sqlite_schema"), QStringLiteral("type, name, sql, tbl_name"));
    QList<QVariantList> rows;
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    while (from) {
        dao::Statement read(src, reader.sql());
        read.bindAll({*from});
        std::optional<qint64> lastId;
        try {
            while (read.step()) {
                QVariantList row = read.row();
                const qint64 id = row.takeFirst().toLongLong();
                if (lastId && id <= *lastId) {
                    throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Definitions out of order"));
                }
                lastId = id;
                rows << row;
            }
            from.reset();
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
            from = reader.nextReadable(lastId ? *lastId : *from);
        }
    }
    return rows;
}

// One table of the copy: the definition it is made from, and where its rows come from.
struct TablePlan
{
    QString name;
    QString definition; // the copy's CREATE TABLE
    QStringList indexes; // the copy's CREATE INDEX, made with or before its rows
    // The file's own definition cannot be used (it cannot be read, or lacks columns the upgrade does
    // not add): the copy's is the catalogue's, and the file's rows are read through it.
    bool fromCatalogue = false;
    // No definition of the file names the table, so nothing tells where its rows are: it is made
    // empty and named as lost.
    bool lost = false;
    // Read from the catalogue: the columns in the order the file's records hold them, by the
    // catalogue's names (an empty name for a column read into none).
    QStringList stored;
    // Read from the catalogue, but the order of the file's columns is not known: made empty and named.
    bool orderUnknown = false;
};

// The catalogue's definition of a table for the copy, without the rules of single columns that a
// file may not hold (the innings rule, which the upgrade sets once no league breaks it): a row is
// never lost for a rule its file did not hold.
dao::TableDef copyDefinition(const dao::TableDef& table)
{
    dao::TableDef def = table;
    for (dao::FieldDef& f : def.fields) {
        f.validationRule.clear();
    }
    return def;
}

// The copy's table from the catalogue, for the file's columns stored in that order. A column the upgrade
// adds that the file lacks is left for the upgrade of the next start, which gives it its value; a
// column that the file lets be empty still may be.
TablePlan fromTheCatalogue(
    const dao::TableDef& table, bool lost, const QStringList& stored = {}, const QStringList& emptyAllowed = {})
{
    dao::TableDef def = copyDefinition(table);
    if (!stored.isEmpty()) {
        QList<dao::FieldDef> fields;
        for (dao::FieldDef f : def.fields) {
            if (frame::upgradeAdds(def.name, f.name) && !stored.contains(f.name, Qt::CaseInsensitive)) {
                continue;
            }
            f.notNull = f.notNull && !emptyAllowed.contains(f.name, Qt::CaseInsensitive);
            fields << f;
        }
        def.fields = fields;
        QList<dao::IndexDef> indexes;
        for (const dao::IndexDef& i : def.indexes) {
            if (std::all_of(i.columns.begin(), i.columns.end(), [&def](const QString& c) { return def.field(c); })) {
                indexes << i;
            }
        }
        def.indexes = indexes;
    }
    return {def.name, def.createTableSql(), def.createIndexSql(), true, lost, stored, false};
}

// How the file's readable definition of a catalogue table declares its columns: in their order, by the
// catalogue's names, with the columns that may be empty, and whether any is typed otherwise than the
// catalogue types it. A column the catalogue does not know is taken as the one catalogue column the
// definition lacks (beyond those the upgrade adds), where only one is; otherwise it is read into none.
struct OwnColumns
{
    QStringList stored;
    QStringList emptyAllowed;
    bool otherTypes = false;
};

OwnColumns ownColumns(dao::Database& src, const dao::TableDef& known, const QString& table)
{
    OwnColumns own;
    const QList<QVariantList> columns = src.queryRows(
        QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table});
    qsizetype unknownAt = -1;
    int unknown = 0;
    for (const QVariantList& c : columns) {
        const dao::FieldDef* f = known.field(c.value(0).toString());
        if (!f) {
            unknownAt = own.stored.size();
            ++unknown;
            own.stored << QString();
            continue;
        }
        own.stored << f->name;
        own.otherTypes = own.otherTypes || dao::declaredAffinity(c.value(1).toString()) != catalogueAffinity(*f);
        if (c.value(2).toLongLong() == 0) {
            own.emptyAllowed << f->name;
        }
    }
    QStringList lacking;
    for (const dao::FieldDef& f : known.fields) {
        if (!own.stored.contains(f.name, Qt::CaseInsensitive) && !frame::upgradeAdds(known.name, f.name)) {
            lacking << f.name;
        }
    }
    if (unknown == 1 && lacking.size() == 1) {
        own.stored[unknownAt] = lacking.first();
        if (columns.at(unknownAt).value(2).toLongLong() == 0) {
            own.emptyAllowed << lacking.first();
        }
    }
    return own;
}

// The order in which the records of a file of the given version hold a catalogue table's columns,
// where its definition cannot be read: from the version that stores the catalogue's order on, the
// catalogue's; an older program's file (version 0), the catalogue's without the columns the upgrade
// adds. A file of a version between was made in the catalogue's order, or upgraded by an earlier
// program, which added those columns at the table's end, which its version does not tell: the order
// is known only where the two are one. A newer program's file may hold another order: empty, not
// known.
QStringList orderOfVersion(const dao::TableDef& known, int version)
{
    if (version > frame::SCHEMA_VERSION) {
        return {};
    }
    QStringList catalogue;
    QStringList older;
    for (const dao::FieldDef& f : known.fields) {
        catalogue << f.name;
        if (!frame::upgradeAdds(known.name, f.name)) {
            older << f.name;
        }
    }
    if (version == 0) {
        return older;
    }
    if (version >= frame::CATALOGUE_ORDER_VERSION) {
        return catalogue;
    }
    const QStringList upgraded = older + frame::columnsUpgradeAdds(known.name);
    const bool same = upgraded.size() == catalogue.size()
        && std::equal(upgraded.begin(), upgraded.end(), catalogue.begin(), [](const QString& a, const QString& b) {
               return a.compare(b, Qt::CaseInsensitive) == 0;
           });
    return same ? catalogue : QStringList();
}

// The plan of a catalogue table whose own definition cannot be used: built from the catalogue, its
// rows read through the order the file stores them in, where that is known.
TablePlan readThroughOrder(dao::Database& src, const dao::TableDef& known, const QString& table, bool readable)
{
    const int version = src.userVersion();
    if (readable) {
        const OwnColumns own = ownColumns(src, known, table);
        return fromTheCatalogue(known, false, own.stored, own.emptyAllowed);
    }
    const QStringList stored = orderOfVersion(known, version);
    if (stored.isEmpty()) {
        TablePlan plan = fromTheCatalogue(known, false);
        plan.orderUnknown = true;
        return plan;
    }
    // An older program let a value be empty anywhere.
    return fromTheCatalogue(known, false, stored, version == 0 ? stored : QStringList());
}

// Reads the catalogue and the file's definitions into the copy's tables. A table of the catalogue
// keeps the file's definition when it reads and has every column the upgrade does not add (an
// older file then gets the upgrade at the next start), and is built from the catalogue otherwise;
// one the file does not name is built empty and named as lost. A table of the file's own that the
// catalogue does not know keeps the file's definition, when it reads.
QList<TablePlan> planTables(dao::Database& src)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(TABLE|(UNIQUE\\s+)?INDEX)\\s"), QRegularExpression::CaseInsensitiveOption);
    const QList<QVariantList> definitions = readableDefinitions(src);
    // Each table's indexes (name and definition) as the file defines them.
    QHash<QString, QList<std::pair<QString, QString>>> indexesOf;
    for (const auto& d : definitions) {
        const QString sql = d.value(2).toString();
        if (d.value(0).toString() == u"index" && create.match(sql).hasMatch()) {
            indexesOf[d.value(3).toString().toLower()] << std::pair {d.value(1).toString(), sql};
        }
    }
    // A table that keeps its own definition keeps the indexes whose definitions read; one that does
    // not read, or that was lost with a damaged page of the definitions, is made as the catalogue
    // defines it, where the catalogue knows it and the file's table has its columns.
    const auto indexesFor = [&](const QString& table) {
        QSet<QString> parsed;
        for (const auto& r : src.queryRows(QStringLiteral("SELECT name FROM pragma_index_list(?)"), {table})) {
            parsed.insert(r.value(0).toString().toLower());
        }
        const dao::TableDef* known = frame::catalogue()->table(table);
        const QStringList columns = src.columnNames(table);
        QStringList sqls;
        for (const auto& [name, sql] : indexesOf.value(table.toLower())) {
            if (parsed.contains(name.toLower())) {
                sqls << sql;
            }
        }
        for (const dao::IndexDef& index : known ? known->indexes : QList<dao::IndexDef>()) {
            if (!index.primary && !parsed.contains(known->sqlIndexName(index).toLower())
                && std::all_of(index.columns.begin(), index.columns.end(), [&columns](const QString& c) {
                       return columns.contains(c, Qt::CaseInsensitive);
                   })) {
                dao::TableDef one = *known;
                one.indexes = {index};
                sqls << one.createIndexSql();
            }
        }
        return sqls;
    };
    const QStringList missing = frame::missingBeyondUpgrade(src);
    const auto lacking = [&missing](const QString& table) {
        return std::any_of(missing.begin(), missing.end(), [&table](const QString& m) {
            return m.compare(table, Qt::CaseInsensitive) == 0 || m.startsWith(table + u'.', Qt::CaseInsensitive);
        });
    };
    QList<TablePlan> plans;
    QSet<QString> named;
    for (const auto& d : definitions) {
        const QString table = d.value(1).toString();
        const QString sql = d.value(2).toString();
        if (d.value(0).toString() != u"table" || table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)
            || named.contains(table.toLower())) {
            continue;
        }
        const bool readable = create.match(sql).hasMatch() && !src.columnNames(table).isEmpty();
        const dao::TableDef* known = frame::catalogue()->table(table);
        if (known && (!readable || lacking(table) || ownColumns(src, *known, table).otherTypes)) {
            plans << readThroughOrder(src, *known, table, readable);
        } else if (readable) {
            plans << TablePlan {table, sql, indexesFor(table), false, false, {}, false};
        } else {
            continue;
        }
        named.insert(table.toLower());
    }
    for (const dao::TableDef& t : frame::catalogue()->tables()) {
        if (!named.contains(t.name.toLower())) {
            plans << fromTheCatalogue(t, true);
        }
    }
    return plans;
}

// A work file of the salvage beside the copy (a name start-up sweeps), removed with its journal when
// it goes, also when what was to fill it fails.
class WorkFile
{
public:
    explicit WorkFile(const QString& beside)
        : m_path(platform::besideWorkPath(beside))
    {
    }

    ~WorkFile()
    {
        removeQuietly(m_path + QStringLiteral("-journal"));
        removeQuietly(m_path);
    }

    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const QString& path() const
    {
        return m_path;
    }

private:
    QString m_path;
};

// A byte copy of the damaged file that the salvage may mend and read, removed when it goes: the
// damaged file itself is never written.
class ScratchCopy
{
public:
    ScratchCopy(const QString& source, const QString& beside)
        : m_file(beside)
    {
        platform::copyFileBytes(source, m_file.path());
    }

    const QString& path() const
    {
        return m_file.path();
    }

private:
    WorkFile m_file;
};

// Makes each page under the first page of the scratch copy's list of definitions that is no page of
// a table's tree at all (its kind byte is none of a table page's) an empty leaf: SQLite then reads
// the definitions on the other pages, and the tables defined on that one are lost.
void emptyUnreadableDefinitionPages(const QString& scratch)
{
    QFile file(scratch);
    if (!file.open(QIODevice::ReadWrite)) {
        fileError(QStringLiteral("Could not open %1").arg(scratch));
    }
    const QByteArray first = file.read(112 + 2 * 4096);
    if (first.size() < 112) {
        return;
    }
    const auto byteAt = [&first](qsizetype at) {
        return quint32(quint8(first.at(at)));
    };
    const quint32 stored = byteAt(16) << 8 | byteAt(17);
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    constexpr quint8 INTERIOR_TABLE = 0x05;
    constexpr quint8 LEAF_TABLE = 0x0d;
    if (byteAt(100) != INTERIOR_TABLE || pageSize < 512) {
        return;
    }
    const qint64 pages = file.size() / pageSize;
    const quint32 cells = byteAt(103) << 8 | byteAt(104);
    QList<qint64> children {qint64(byteAt(108) << 24 | byteAt(109) << 16 | byteAt(110) << 8 | byteAt(111))};
    for (quint32 i = 0; i < cells && 112 + 2 * qsizetype(i) + 1 < first.size(); ++i) {
        const qsizetype cell = qsizetype(byteAt(112 + 2 * i) << 8 | byteAt(113 + 2 * i));
        if (cell + 4 <= first.size() && cell + 4 <= pageSize) {
            children << qint64(byteAt(cell) << 24 | byteAt(cell + 1) << 16 | byteAt(cell + 2) << 8 | byteAt(cell + 3));
        }
    }
    for (const qint64 child : children) {
        if (child < 2 || child > pages || !file.seek((child - 1) * pageSize)) {
            continue;
        }
        const QByteArray kind = file.read(1);
        if (kind.size() == 1 && (quint8(kind.at(0)) == LEAF_TABLE || quint8(kind.at(0)) == INTERIOR_TABLE)) {
            continue;
        }
        // No cells; the cell content starts at the page's end (0 stands for 65536).
        QByteArray empty(8, '\0');
        empty[0] = char(LEAF_TABLE);
        empty[5] = char((pageSize >> 8) & 0xff);
        empty[6] = char(pageSize & 0xff);
        file.seek((child - 1) * pageSize);
        if (file.write(empty) != empty.size()) {
            fileError(QStringLiteral("Could not write %1").arg(scratch));
        }
    }
}

// The definition the scratch copy reads a table built from the catalogue through: its columns in the
// order the file's records hold them, by the catalogue's names, without types (a value read as it is
// stored), the key the catalogue's.
QString readingDefinition(const TablePlan& plan)
{
    const dao::TableDef* known = frame::catalogue()->table(plan.name);
    const QString key = known ? known->keyField() : QString();
    QStringList columns;
    for (qsizetype i = 0; i < plan.stored.size(); ++i) {
        const QString& name = plan.stored.at(i);
        if (name.isEmpty()) {
            columns << dao::quoteIdent(QStringLiteral("tv_unread_%1").arg(i));
        } else if (!key.isEmpty() && name.compare(key, Qt::CaseInsensitive) == 0) {
            columns << dao::quoteIdent(name) + QStringLiteral(" INTEGER PRIMARY KEY");
        } else if (const dao::FieldDef* f = known ? known->field(name) : nullptr) {
            // A record stored before the upgrade added a column at the table's end ends short: it
            // reads the column's default, as it did through the file's own definition.
            columns << dao::quoteIdent(name) + dao::TableDef::defaultSql(*f);
        } else {
            columns << dao::quoteIdent(name);
        }
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(dao::quoteIdent(plan.name), columns.join(QStringLiteral(", ")));
}

// Whether the file's rows of a planned table are read through a definition of the scratch copy.
bool readThroughScratch(const TablePlan& plan)
{
    return plan.fromCatalogue && !plan.lost && !plan.orderUnknown;
}

// Gives the tables of the scratch copy that the copy builds from the catalogue the definition of the
// order their records hold (readingDefinition), so that their rows can be read through it; their
// indexes go (they index columns of the damaged definition). A table whose definition cannot be
// rewritten is lost.
void mendDefinitions(const QString& scratch, QList<TablePlan>& plans)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(scratch).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    dao::check(raw, opened, {});
    sqlite3_db_config(raw, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    const auto run = [raw](const char* sql, const QString& text, const QString& table) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        const QByteArray a = text.toUtf8();
        const QByteArray b = table.toUtf8();
        int at = 1;
        if (!text.isNull()) {
            sqlite3_bind_text(stmt, at++, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return done;
    };
    for (TablePlan& plan : plans) {
        if (!readThroughScratch(plan)) {
            continue;
        }
        const bool mended = run("UPDATE sqlite_schema SET sql = ? WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                readingDefinition(plan),
                                plan.name)
            && sqlite3_changes(raw) == 1
            && run(
                "DELETE FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE", QString(), plan.name);
        plan.lost = !mended;
    }
}

// The copy's tables, made from their plans; their indexes are made with their rows (moveRows).
void buildTables(dao::Database& dst, const QList<TablePlan>& plans)
{
    for (const TablePlan& plan : plans) {
        runDefinitions(dst, {plan.definition});
    }
}

// Whether an index's definition makes a unique index.
bool uniqueIndex(const QString& sql)
{
    static const QRegularExpression unique(
        QStringLiteral("^\\s*CREATE\\s+UNIQUE\\s"), QRegularExpression::CaseInsensitiveOption);
    return unique.match(sql).hasMatch();
}

// Copies the rows of one table with keys in given ranges from src, attached to dst as "src", into
// dst's table of the same name, by the given columns: each range in one statement (copyRange), one
// that cannot be read so halved down to row by row (rowByRow), each row written and held to the
// table's rules (writeRow), and a damaged key that ends a range's reading early stepped past
// (restOfRange). Counts the rows kept and tells whether any row could not be read or kept.
class RangeCopier
{
public:
    RangeCopier(dao::Database& src, dao::Database& dst, const QString& table, const QStringList& columns)
        : m_table(table)
        , m_dst(dst)
        , m_insert(dst,
              QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                  .arg(dao::quoteIdent(table),
                      columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
        , m_insertRange(dst,
              QStringLiteral(
                  "INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
                  .arg(dao::quoteIdent(table), columns.join(QStringLiteral(", "))))
        , m_lastCopied(dst,
              QStringLiteral("SELECT max(rowid) FROM main.%1 WHERE rowid BETWEEN ? AND ?").arg(dao::quoteIdent(table)))
        , m_reader(src, dao::quoteIdent(table), columns.join(QStringLiteral(", ")))
    {
    }

    qint64 kept() const
    {
        return m_kept;
    }

    bool gap() const
    {
        return m_gap;
    }

    // Copies the rows with keys from first to last in one statement; when that cannot be done (an
    // unreadable page, a value its column's rule refuses), from the range's first key that reads, in
    // halves, down to row by row. A range whose first readable key lies above its end is done, however
    // many keys lie between (a range below every key of the table is not halved key by key).
    void copyRange(qint64 first, qint64 last)
    {
        try {
            m_insertRange.execute({first, last});
            m_kept += m_dst.changes();
            restOfRange(first, last);
            return;
        } catch (const dao::Error& e) {
            if (!damagedRead(e) && !lostRowError(e)) {
                throw;
            }
        }
        const std::optional<qint64> from = m_reader.firstReadable(first);
        if (!from || *from > last) {
            // What stopped the reading may be a row of the range that does not read.
            m_gap = true;
            return;
        }
        if (*from > first) {
            copyRange(*from, last);
            return;
        }
        const quint64 span = quint64(last) - quint64(first);
        if (span < ROW_BY_ROW_KEYS) {
            rowByRow(first, last);
            return;
        }
        const qint64 middle = qint64(quint64(first) + span / 2);
        copyRange(first, middle);
        copyRange(middle + 1, last);
    }

    // Reads the rows with keys from first to last one at a time. Each pass reads from `from` on
    // until the end of the range or an unreadable row; the next pass starts strictly after the
    // last row taken (or after `from` when none was), so the salvage moves forward and ends.
    void rowByRow(qint64 first, qint64 last)
    {
        qint64 from = first;
        for (bool more = true; more;) {
            more = false;
            dao::Statement read(m_reader.source(), m_reader.sql());
            read.bindAll({from});
            std::optional<qint64> lastId;
            // A damaged key above the range's end may stand before keys still in it, and so may other
            // damaged keys after it: the range goes on with a key that comes back into it, and ends
            // only where a page's worth of keys above it does not (TableReader::endsRange). The key
            // is read before the row.
            qint64 above = 0;
            try {
                while (read.step()) {
                    const qint64 id = read.value(0).toLongLong();
                    if (id > last) {
                        if (m_reader.endsRange(above)) {
                            break;
                        }
                        continue;
                    }
                    // The keys below the range that follow a damaged key above it are passed over.
                    if (id < from && above > 0 && !lastId) {
                        continue;
                    }
                    // Damage can make a page give keys out of order; such a row is not taken twice.
                    if (id < from || (lastId && id <= *lastId)) {
                        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Rows of %1 out of order").arg(m_table));
                    }
                    QVariantList row = read.row();
                    row.removeFirst();
                    lastId = id;
                    above = 0;
                    writeRow(row);
                }
            } catch (const dao::Error& e) {
                if (!damagedRead(e)) {
                    throw;
                }
                m_gap = true;
                const std::optional<qint64> next = m_reader.nextReadable(lastId ? *lastId : from);
                if (next && *next <= last) {
                    from = *next;
                    more = true;
                }
            }
        }
    }

private:
    // A damaged key above a range's end ends its reading early with no error, the range's later rows
    // unread: the range goes on from the first key after the last row copied, found by a search of
    // its own, while that lies within it. The search for the range's first key may itself land on
    // the damaged key, and nothing of the range is copied: then the range goes on from the first key
    // the search finds after it, or row by row when that is its first key again.
    void restOfRange(qint64 first, qint64 last)
    {
        m_lastCopied.bindAll({first, last});
        const QVariant copied = m_lastCopied.step() ? m_lastCopied.value(0) : QVariant();
        m_lastCopied.reset();
        if (!copied.isNull() && copied.toLongLong() >= last) {
            return;
        }
        const qint64 from = copied.isNull() ? first : copied.toLongLong() + 1;
        std::optional<qint64> next;
        try {
            next = m_reader.nextKeyWithin(from, last);
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
            m_gap = true;
            rowByRow(from, last);
            return;
        }
        if (next && copied.isNull() && *next == first) {
            rowByRow(first, last);
        } else if (next) {
            copyRange(*next, last);
        }
    }

    // A damaged value the table's rules refuse is a lost row, not the end of the repair.
    void writeRow(const QVariantList& row)
    {
        try {
            m_insert.execute(row);
            ++m_kept;
        } catch (const dao::Error& e) {
            if (!lostRowError(e)) {
                throw;
            }
            m_gap = true;
        }
    }

    const QString m_table;
    dao::Database& m_dst;
    dao::Statement m_insert;
    dao::Statement m_insertRange;
    dao::Statement m_lastCopied;
    TableReader m_reader;
    qint64 m_kept = 0;
    bool m_gap = false;
};

// Whether a table of db keeps its rows under a key of its own (an INTEGER PRIMARY KEY), which a
// copy of its records keeps.
bool hasIntegerKey(dao::Database& db, const QString& table)
{
    const QList<QVariantList> key
        = db.queryRows(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE pk > 0"), {table});
    return key.size() == 1 && key.first().value(0).toString().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
}

// A share of a large table's ranges holds no fewer keys than this.
constexpr quint64 MIN_KEYS_PER_SHARE = 512;

// A side file beside the copy that one share of a table's ranges is copied into: the table as the
// copy defines it, the damaged file attached as "src". Closed and removed when it goes.
class SideFile
{
public:
    SideFile(const QString& beside, const QString& source, const QString& definition)
        : m_file(beside)
    {
        constexpr int CACHE_KIB = 16384;
        openForCopying(m_db, m_file.path(), source, CACHE_KIB);
        runDefinitions(m_db, {definition});
    }

    const QString& path() const
    {
        return m_file.path();
    }

    dao::Database& db()
    {
        return m_db;
    }

private:
    WorkFile m_file;
    dao::Database m_db; // closed before the file is removed
};

// What the copier of one share kept, and whether it missed a row.
struct ShareCopied
{
    qint64 kept = 0;
    bool gap = false;
};

// Copies shares of a table's ranges side by side, each into a side file of its own (RangeCopier),
// with the table's indexes made there after its rows: copiers on threads of their own, each with
// its own reading of the damaged file, take the shares in key order. The shares are handed over in
// that order as each is copied (take), so that the copy takes in one while later ones are copied.
// A copier that meets an error stops the others as they read, and every share answers with that
// error; the threads are joined and the side files removed when it goes.
class ShareCopiers
{
public:
    ShareCopiers(const QString& beside,
        const QString& from,
        const TablePlan& plan,
        const QStringList& columns,
        const QStringList& indexes,
        const QList<QList<KeyRange>>& shares,
        int threads)
        : m_from(from)
        , m_table(plan.name)
        , m_columns(columns)
        , m_indexes(indexes)
        , m_shares(shares)
        , m_done(size_t(shares.size()))
    {
        for (std::promise<ShareCopied>& done : m_done) {
            m_copied.push_back(done.get_future());
            m_sides.push_back(std::make_unique<SideFile>(beside, from, plan.definition));
        }
        try {
            for (int t = 0; t < threads; ++t) {
                m_threads.emplace_back([this] { work(); });
            }
        } catch (const std::system_error& e) {
            stop();
            throw dao::Error(SQLITE_NOMEM, QString::fromLocal8Bit(e.what()));
        }
    }

    ~ShareCopiers()
    {
        stop();
    }

    ShareCopiers(const ShareCopiers&) = delete;
    ShareCopiers& operator=(const ShareCopiers&) = delete;

    qsizetype count() const
    {
        return m_shares.size();
    }

    // Waits for share i, telling the window that the step goes on; answers what it kept, or throws
    // the error its copier met.
    ShareCopied take(qsizetype i)
    {
        std::future<ShareCopied>& copied = m_copied.at(size_t(i));
        while (copied.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            Pulse::now();
        }
        return copied.get();
    }

    const QString& sidePath(qsizetype i) const
    {
        return m_sides.at(size_t(i))->path();
    }

    // The first key of share i's ranges.
    qint64 firstKey(qsizetype i) const
    {
        return m_shares.at(i).first().first;
    }

    // Removes share i's side file, once the copy has taken it in.
    void drop(qsizetype i)
    {
        m_sides.at(size_t(i)).reset();
    }

private:
    void stop()
    {
        m_stop = true;
        for (std::thread& t : m_threads) {
            t.join();
        }
        m_threads.clear();
    }

    void work()
    {
        // The copy's own thread, which moves the other tables meanwhile and takes every share in,
        // comes first when the processors are busy.
        constexpr int NICER = 5;
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), NICER);
        try {
            dao::Database src;
            src.open(m_from, dao::Database::Mode::ReadDamaged);
            lookForTheStop(src);
            for (size_t i = m_next++; i < m_done.size(); i = m_next++) {
                copyShare(src, i);
            }
        } catch (...) {
            // The reading of the damaged file could not be opened: every share still to be copied
            // fails with it.
            const std::exception_ptr cause = failure(std::current_exception());
            for (size_t i = m_next++; i < m_done.size(); i = m_next++) {
                m_done[i].set_exception(cause);
            }
        }
    }

    // Stops every copier. The first failure is the cause that each share failing after it answers
    // with: those failed for it (stopped, or interrupted as they read).
    std::exception_ptr failure(const std::exception_ptr& e)
    {
        const std::lock_guard<std::mutex> lock(m_failing);
        if (!m_cause) {
            m_cause = e;
        }
        m_stop = true;
        return m_cause;
    }

    void copyShare(dao::Database& src, size_t i)
    {
        if (m_stop) {
            m_done[i].set_exception(
                failure(std::make_exception_ptr(dao::Error(SQLITE_ABORT, QStringLiteral("Stopped")))));
            return;
        }
        try {
            dao::Database& side = m_sides[i]->db();
            lookForTheStop(side);
            RangeCopier copier(src, side, m_table, m_columns);
            for (const KeyRange& r : m_shares.at(qsizetype(i))) {
                if (m_stop) {
                    throw dao::Error(SQLITE_ABORT, QStringLiteral("Stopped"));
                }
                copier.copyRange(r.first, r.last);
                reached(QStringLiteral("share range copied"));
            }
            runDefinitions(side, m_indexes);
            side.close();
            m_done[i].set_value({copier.kept(), copier.gap()});
        } catch (...) {
            m_done[i].set_exception(failure(std::current_exception()));
        }
    }

    // A copier looks at the stop as it reads and writes, as the check of a table's rules does: once
    // one has failed, the repair's error waits for no other to copy the rest of its share.
    void lookForTheStop(dao::Database& db)
    {
        sqlite3_progress_handler(db.handle(), STEPS_BETWEEN_LOOKS, &ShareCopiers::stopped, this);
    }

    static int stopped(void* self)
    {
        return static_cast<ShareCopiers*>(self)->m_stop ? 1 : 0;
    }

    static constexpr int STEPS_BETWEEN_LOOKS = 1000;

    const QString m_from;
    const QString m_table;
    const QStringList m_columns;
    const QStringList m_indexes;
    const QList<QList<KeyRange>> m_shares;
    std::vector<std::unique_ptr<SideFile>> m_sides;
    std::vector<std::promise<ShareCopied>> m_done;
    std::vector<std::future<ShareCopied>> m_copied;
    std::atomic<size_t> m_next {0};
    std::atomic<bool> m_stop {false};
    std::mutex m_failing;
    std::exception_ptr m_cause; // the first failure, under m_failing
    std::vector<std::thread> m_threads;
};

// Moves the rows of one table that can be read into the copy, by the columns the file and the copy
// share, by name (the copy's columns may stand in another order than the file's, or be more): a
// table whose every page and record reads is moved at once (copyWholeTable); any other is read in
// ranges of its keys, in key order (RangeCopier), a large one's ranges shared out among copiers that
// work side by side while the copy goes on with other tables (start), each into a side file whose
// table is taken into the copy at once at the end (finish); last the rows kept are counted against
// the rows the file counts (lost).
class RowMover
{
public:
    // A table that may be moved whole has its records checked against the rules in the file from
    // now on, side by side with the moving of the tables before it.
    RowMover(dao::Database& src, dao::Database& dst, const QString& from, const TablePlan& plan, bool whole)
        : m_src(src)
        , m_dst(dst)
        , m_from(from)
        , m_plan(plan)
        , m_quoted(dao::quoteIdent(plan.name))
    {
        const QStringList into = dst.columnNames(plan.name);
        for (const QString& c : src.columnNames(plan.name)) {
            if (into.contains(c, Qt::CaseInsensitive)) {
                m_columns << dao::quoteIdent(c);
            }
        }
        if (whole && !plan.fromCatalogue && !m_columns.isEmpty()) {
            m_rules = std::make_unique<RulesCheck>(from, m_quoted);
        }
    }

    // A table that reads whole is moved at once, when the copy's definition is the file's own. Any
    // other large enough is copied in shares side by side; the rest get their unique indexes before
    // their rows, so that a damaged duplicate under one is a lost row, not a failed repair, and their
    // other indexes after their rows, each in one sort, which is quicker than growing it with every
    // row written.
    void start()
    {
        if (m_columns.isEmpty()) {
            // The file's definition of the table could not be read after all: nothing reads its rows,
            // and the table is left empty with its indexes.
            m_gap = true;
            runDefinitions(m_dst, m_plan.indexes);
            return;
        }
        try {
            // Counted through an index where the table has one, which may be whole when the table is not.
            m_before = m_src.queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(m_quoted)).toLongLong();
        } catch (const dao::Error&) {
            m_before = -1;
        }
        QStringList unique;
        for (const QString& sql : m_plan.indexes) {
            (uniqueIndex(sql) ? unique : m_after) << sql;
        }
        if (QList<QList<KeyRange>> shares
            = unique.isEmpty() && hasIntegerKey(m_dst, m_plan.name) ? sharesOf(keysFound()) : QList<QList<KeyRange>>();
            shares.size() > 1) {
            startInShares(shares);
            return;
        }
        if (movedWhole(m_rules && pagesReadable(m_src, m_quoted))) {
            return;
        }
        QList<QVariantList> bounds;
        try {
            bounds = m_src.queryRows(keyBoundsByScanSql());
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
        }
        const QList<KeyRange> ranges = bounds.isEmpty() || bounds.first().value(0).isNull()
            ? QList<KeyRange>()
            : keyRanges(bounds.first().value(0).toLongLong(), bounds.first().value(1).toLongLong());
        if (!ranges.isEmpty()) {
            m_keyBounds = KeyRange {ranges.first().first, ranges.last().last};
        }
        runDefinitions(m_dst, unique);
        RangeCopier copier(m_src, m_dst, m_plan.name, m_columns);
        if (bounds.isEmpty()) {
            // The ends of the table cannot be read: every key it may hold, row by row.
            m_gap = true;
            copier.rowByRow(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        }
        for (const KeyRange& r : ranges) {
            copier.copyRange(r.first, r.last);
        }
        m_kept += copier.kept();
        m_gap = m_gap || copier.gap();
        runDefinitions(m_dst, m_after);
    }

    // Takes the shares copied side by side into the copy's table, in key order, their index entries
    // with them: the table's indexes are made before. The keys of two shares never meet and the
    // table has no unique index, so what a share kept the copy takes whole. Nothing to do for a table
    // moved by start.
    void finish()
    {
        if (!m_copiers) {
            return;
        }
        runDefinitions(m_dst, m_after);
        for (qsizetype i = 0; i < m_copiers->count(); ++i) {
            const ShareCopied copied = m_copiers->take(i);
            m_kept += copied.kept;
            m_gap = m_gap || copied.gap;
            m_dst.execute(QStringLiteral("ATTACH ? AS share"), {m_copiers->sidePath(i)});
            try {
                if (i > 0) {
                    takeKeysOutOfOrder(m_copiers->firstKey(i));
                }
                // The records and index entries move as they are (the transfer of INSERT ... SELECT *).
                m_dst.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM share.%1").arg(m_quoted));
            } catch (const dao::Error&) {
                m_dst.execute(QStringLiteral("DETACH share"));
                throw;
            }
            m_dst.execute(QStringLiteral("DETACH share"));
            m_copiers->drop(i);
        }
        m_copiers.reset();
        holdToBounds();
    }

    // What the table lost, when it lost anything or kept rows from a damaged page, which the user is
    // told of even where its leaves gave back every row its tree lost.
    std::optional<TableLoss> lost() const
    {
        if (m_gap || (m_before >= 0 && m_before != m_kept) || !m_fromDamagedPages.isEmpty()
            || !m_possiblyDeleted.isEmpty()) {
            return TableLoss {m_plan.name,
                m_kept,
                m_before >= 0 ? std::max<qint64>(m_before - m_kept, 0) : -1,
                m_found,
                m_fromDamagedPages,
                m_possiblyDeleted};
        }
        return std::nullopt;
    }

    // The table's keys as far as they are known, for the rows its leaves may give back: the bounds
    // read, or any key where none were.
    LostTable toSeek() const
    {
        const KeyRange any {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
        const KeyRange keys = m_keyBounds.value_or(any);
        // Within them every key is looked for: a search of a damaged tree may pass over the rows under
        // a damaged interior page without an error, in a range whose reading seemed whole.
        return LostTable {m_plan.name, {{keys.first, keys.last}}, 0, {}, {}};
    }

    // The rows found on the table's leaves, kept (findRowsOnLeaves).
    void foundOnLeaves(const LostTable& sought)
    {
        m_kept += sought.found;
        m_found += sought.found;
        m_fromDamagedPages = sought.fromDamagedPages;
        m_possiblyDeleted = sought.possiblyDeleted;
    }

private:
    // Moves the table at once where it may be (its rules are being checked in the file) and every
    // page of it reads; answers whether it was. The check of its rules ends either way.
    bool movedWhole(bool readable)
    {
        const std::optional<qint64> copied
            = readable ? copyWholeTable(m_dst, m_quoted, m_columns.last(), m_plan.indexes, *m_rules) : std::nullopt;
        m_rules.reset();
        m_kept += copied.value_or(0);
        return copied.has_value();
    }

    // The smallest and largest key as a scan of every entry reads them: asked for both at once, SQLite
    // takes neither shortcut of a single min or max, and reads the table's smallest index from end to
    // end where it has one. Such an index may be whole when the table's tree is not, and a key that
    // damage gave a row at the table's end is then no bound; on a table without an index it is a scan
    // of the damaged tree itself, which fails at a page that cannot be read. It takes as long as
    // reading the index once: the copy in shares reads it side by side with the copying.
    QString keyBoundsByScanSql() const
    {
        return QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(m_quoted);
    }

    // The table's keys in ranges from its smallest to its largest key as two searches of its tree
    // find them, which is quicker than reading them all; none where they cannot be found so.
    QList<KeyRange> keysFound()
    {
        try {
            const QList<QVariantList> found = m_src.queryRows(
                QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(m_quoted));
            // On a damaged tree the two searches may even cross.
            if (!found.isEmpty() && !found.first().value(0).isNull()
                && found.first().value(0).toLongLong() <= found.first().value(1).toLongLong()) {
                return keyRanges(found.first().value(0).toLongLong(), found.first().value(1).toLongLong());
            }
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
        }
        return {};
    }

    // A large table: moved at once when it reads whole, else copied in its shares side by side. A
    // search of a damaged tree may miss keys at its ends, so the first share reads from the smallest
    // key there can be and the last up to the largest; the bounds of the keys as a scan of an index
    // gives them (keyBoundsByScanSql) are read side by side with the copying, and held to when the
    // shares are taken in (finish).
    void startInShares(QList<QList<KeyRange>> shares)
    {
        shares.first().first().first = std::numeric_limits<qint64>::min();
        shares.last().last().last = std::numeric_limits<qint64>::max();
        if (movedWhole(m_rules && sharesReadable(m_from, m_quoted, shares))) {
            return;
        }
        m_bounds = std::async(std::launch::async, [from = m_from, sql = keyBoundsByScanSql()] {
            dao::Database file;
            file.open(from, dao::Database::Mode::ReadDamaged);
            return file.queryRows(sql);
        });
        m_copiers = std::make_unique<ShareCopiers>(m_dst.path(),
            m_from,
            m_plan,
            m_columns,
            m_after,
            shares,
            int(std::min<qsizetype>(copierThreads(), shares.size())));
    }

    // A damaged tree may give a key below the first of a share while it is read (a search lands on
    // a page before its own): such a row is taken into the copy only where the copy lacks its key, as
    // it would be were the ranges copied one after the other into one file, and the table is told to
    // have lost rows. The rest of the share (attached as "share") then holds keys no other share
    // holds.
    void takeKeysOutOfOrder(qint64 first)
    {
        const qint64 below
            = m_dst.queryValue(QStringLiteral("SELECT count(*) FROM share.%1 WHERE rowid < ?").arg(m_quoted), {first})
                  .toLongLong();
        if (below == 0) {
            return;
        }
        m_dst.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM share.%1 WHERE rowid < ? AND rowid NOT IN "
                                     "(SELECT rowid FROM main.%1)")
                          .arg(m_quoted),
            {first});
        m_kept -= below - m_dst.changes();
        m_dst.execute(QStringLiteral("DELETE FROM share.%1 WHERE rowid < ?").arg(m_quoted), {first});
        m_gap = true;
    }

    // Rows the shares kept outside the keys' bounds as an index gives them are not kept; where those
    // cannot be read, every key the table may hold was read and what it lost is not known.
    void holdToBounds()
    {
        try {
            const QList<QVariantList> bounds = m_bounds.get();
            if (bounds.isEmpty() || bounds.first().value(0).isNull()) {
                m_dst.execute(QStringLiteral("DELETE FROM main.%1").arg(m_quoted));
                m_keyBounds = KeyRange {1, 0};
            } else {
                m_keyBounds = KeyRange {bounds.first().value(0).toLongLong(), bounds.first().value(1).toLongLong()};
                m_dst.execute(QStringLiteral("DELETE FROM main.%1 WHERE rowid < ? OR rowid > ?").arg(m_quoted),
                    {bounds.first().value(0), bounds.first().value(1)});
            }
            m_kept -= m_dst.changes();
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
            m_gap = true;
        }
    }

    // The ranges in shares of neighbouring ranges, one for each thread to copy them side by side; one
    // share, to be copied here, where the table has few keys or the machine one processor.
    static QList<QList<KeyRange>> sharesOf(const QList<KeyRange>& ranges)
    {
        if (ranges.isEmpty() || copierThreads() == 0) {
            return {ranges};
        }
        const quint64 keys = quint64(ranges.last().last) - quint64(ranges.first().first);
        const qsizetype shares = qsizetype(std::clamp<quint64>(
            keys / MIN_KEYS_PER_SHARE, 1, quint64(std::min<qsizetype>(copierThreads(), ranges.size()))));
        QList<QList<KeyRange>> split;
        const qsizetype per = (ranges.size() + shares - 1) / shares;
        for (qsizetype at = 0; at < ranges.size(); at += per) {
            split << ranges.mid(at, per);
        }
        return split;
    }

    dao::Database& m_src;
    dao::Database& m_dst;
    const QString m_from;
    const TablePlan& m_plan;
    const QString m_quoted;
    QStringList m_columns;
    QStringList m_after; // the indexes made after the rows
    std::unique_ptr<RulesCheck> m_rules; // while the table may still be moved whole
    std::unique_ptr<ShareCopiers> m_copiers;
    std::future<QList<QVariantList>> m_bounds; // of the keys, as an index gives them, for the shares
    std::optional<KeyRange> m_keyBounds; // as they were read, to be held to
    qint64 m_before = -1;
    qint64 m_kept = 0;
    qint64 m_found = 0; // of those kept, found on the table's leaves
    QList<qint64> m_fromDamagedPages;
    QList<qint64> m_possiblyDeleted;
    bool m_gap = false;
};

// The file's triggers and views (type, name, sql, tbl_name), which no table of the copy is made from.
QList<QVariantList> triggersAndViews(dao::Database& src)
{
    QList<QVariantList> found;
    for (const QVariantList& d : readableDefinitions(src)) {
        if (d.value(0).toString() == u"trigger" || d.value(0).toString() == u"view") {
            found << d;
        }
    }
    return found;
}

// Makes the file's views again in the copy, where they read; a trigger runs another program's SQL at
// the program's own writes, and is left out with every view that does not read. Answers what was left
// out, named.
QString carryViews(dao::Database& dst, const QList<QVariantList>& definitions)
{
    static const QRegularExpression view(
        QStringLiteral("^\\s*CREATE\\s+VIEW\\s"), QRegularExpression::CaseInsensitiveOption);
    QList<frame::StrayDefinition> left;
    for (const QVariantList& d : definitions) {
        const QString name = d.value(1).toString();
        if (d.value(0).toString() == u"trigger") {
            left << frame::StrayDefinition {QStringLiteral("trigger"), name, d.value(3).toString(), {}};
            continue;
        }
        try {
            if (!view.match(d.value(2).toString()).hasMatch()) {
                throw dao::Error(SQLITE_ERROR, QStringLiteral("its definition is no view's"));
            }
            // A prepared statement runs the one definition, never text after it.
            dao::Statement(dst, d.value(2).toString()).execute();
        } catch (const dao::Error& e) {
            // A definition that does not read; anything else (a full disk) ends the salvage.
            if ((e.number() & 0xff) != SQLITE_ERROR) {
                throw;
            }
            left << frame::StrayDefinition {QStringLiteral("view"), name, {}, e.description()};
        }
    }
    for (const frame::StrayDefinition& d : frame::strayDefinitions(dst)) {
        dst.execute(QStringLiteral("DROP VIEW main.%1").arg(dao::quoteIdent(d.name)));
        left << d;
    }
    return frame::strayDefinitionsNamed(left);
}

// A copy whose settings row was lost gets the row start-up gives a file without one: row 1 with the
// table's defaults.
void settingsRow(dao::Database& dst)
{
    if (dst.tableExists(QStringLiteral("Setup"))
        && dst.queryValue(QStringLiteral("SELECT count(*) FROM Setup")).toLongLong() == 0) {
        dst.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (?)"), {1});
    }
}

} // namespace

int copierThreads()
{
    constexpr int MOST = 8;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
        ? CPU_COUNT(&allowed)
        : int(std::thread::hardware_concurrency());
    return processors < 2 ? 0 : std::min(processors, MOST);
}

SalvageLosses salvageDatabase(const QString& source, const QString& target)
{
    // Step one: the catalogue and the file's definitions, read with the errors of the definitions
    // passed over. Where the copy must read a table through the catalogue's definition, the reading
    // is done from a scratch copy whose definitions are mended.
    dao::Database src;
    src.open(source, dao::Database::Mode::ReadDamaged);
    QList<TablePlan> plans = planTables(src);
    const int userVersion = src.userVersion();
    std::optional<ScratchCopy> scratch;
    const auto toMend = [&plans] {
        return std::any_of(plans.begin(), plans.end(), readThroughScratch);
    };
    if (toMend()) {
        // A page of the definitions that cannot be read hides the definitions after it from SQLite,
        // though they read: once it is passed over, only the damaged definitions are mended.
        src.close();
        scratch.emplace(source, target);
        emptyUnreadableDefinitionPages(scratch->path());
        src.open(scratch->path(), dao::Database::Mode::ReadDamaged);
        const QList<TablePlan> found = plans;
        plans = planTables(src);
        // A table whose definition was on the lost page stays named as lost.
        for (TablePlan& plan : plans) {
            plan.lost = plan.lost || std::any_of(found.begin(), found.end(), [&plan](const TablePlan& p) {
                return p.lost && p.name.compare(plan.name, Qt::CaseInsensitive) == 0;
            });
        }
        if (toMend()) {
            src.close();
            mendDefinitions(scratch->path(), plans);
            src.open(scratch->path(), dao::Database::Mode::ReadDamaged);
        }
    }
    const QString from = scratch ? scratch->path() : source;
    const QList<QVariantList> others = triggersAndViews(src);

    dao::Database dst;
    // Each statement that copies a range of rows is a unit of its own (an unreadable page of the
    // attached file would doom a transaction around them), and a table moved whole is one unit; the
    // work file is written unflushed, to be flushed to disk once at the end, and checked, before it
    // is trusted (flushAndVerify). Room for the pages of a large table's index while it is sorted,
    // and for those its rows grow.
    constexpr int CACHE_KIB = 65536;
    openForCopying(dst, target, from, CACHE_KIB);
    const bool whole = attachForTransfer(dst, from);
    SalvageLosses losses;
    {
        const Pulse pulse(dst);
        // Step two: the copy's tables.
        buildTables(dst, plans);
        dst.setUserVersion(userVersion);
        // Step three: each table's rows, by column.
        QStringList tables;
        std::vector<std::unique_ptr<RowMover>> movers;
        for (const TablePlan& plan : plans) {
            tables << plan.name;
            // A definition SQLite stopped reading before (a damaged cell on a page of the list of
            // definitions) lost the table as surely as one on a page that cannot be read at all.
            const bool lost = plan.lost || (!plan.orderUnknown && src.columnNames(plan.name).isEmpty());
            if (lost || plan.orderUnknown) {
                (lost ? losses.definitionsLost : losses.orderUnknown) << plan.name;
                // Built empty, it has its indexes all the same: nothing makes them later.
                runDefinitions(dst, plan.indexes);
            } else {
                movers.push_back(std::make_unique<RowMover>(src, dst, from, plan, whole));
            }
        }
        for (const std::unique_ptr<RowMover>& mover : movers) {
            mover->start();
        }
        // The tables copied side by side are taken in once every other table has been moved.
        std::vector<RowMover*> lost;
        QList<LostTable> sought;
        for (const std::unique_ptr<RowMover>& mover : movers) {
            mover->finish();
            if (mover->lost()) {
                lost.push_back(mover.get());
                sought << mover->toSeek();
            }
        }
        // The rows of the tables that lost rows that lie whole on leaves their trees no longer reach,
        // or that the reading of their trees passed over.
        losses.leavesLeft
            = findRowsOnLeaves(from, src, dst, sought, losses.definitionsLost + losses.orderUnknown).lines;
        for (size_t i = 0; i < lost.size(); ++i) {
            lost[i]->foundOnLeaves(sought.at(qsizetype(i)));
            // A table whose leaves gave back every row it lost, none from a damaged page, lost nothing.
            if (const std::optional<TableLoss> loss = lost[i]->lost()) {
                losses.tables << *loss;
            }
        }
        // Step four: the key counters, from the file's or from the keys and references kept.
        losses.counters = copyCounters(src, dst, tables);
        settingsRow(dst);
    }
    sqlite3_db_config(dst.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
    dst.execute(QStringLiteral("DETACH src"));
    if (whole) {
        dst.execute(QStringLiteral("DETACH whole"));
    }
    // Step five: the file's views that read, on the copy's own tables.
    losses.leftOut = carryViews(dst, others);
    dst.close();
    src.close();
    return losses;
}

} // namespace maintenance::filework
