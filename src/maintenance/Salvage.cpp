#include "maintenance/Salvage.h"

#include <algorithm>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "frame/Upgrade.h"
#include "maintenance/KeyCounters.h"
#include "maintenance/Pulse.h"
#include "maintenance/RangeCopier.h"
#include "maintenance/RowsOnLeaves.h"
#include "maintenance/ScratchCopy.h"
#include "maintenance/ShareCopiers.h"
#include "maintenance/TablePlan.h"
#include "maintenance/TableReader.h"
#include "maintenance/WorkFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/DefinitionText.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

namespace {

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
    return dao::definitionKind(sql) == dao::DefinitionKind::UniqueIndex;
}

// Whether a table of db keeps its rows under a key of its own (an INTEGER PRIMARY KEY), which a
// copy of its records keeps.
bool hasIntegerKey(dao::Database& db, const QString& table)
{
    const QList<QVariantList> key
        = db.queryRows(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE pk > 0"), {table});
    return key.size() == 1 && key.first().value(0).toString().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
}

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
    // now on, side by side with the moving of the tables before it. On a machine with processors to
    // spare that holds for a large table too, which is copied in shares unless it reads whole; on
    // one with few, its check begins once it is known to read whole, so that the check of a damaged
    // table takes no processor from the copying of its shares.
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
        m_whole = whole && !plan.fromCatalogue && !m_columns.isEmpty();
        if (m_whole && (copierThreads() > FEW_PROCESSORS || sharesOfTable().size() < 2)) {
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
        if (const QList<QList<KeyRange>>& shares = sharesOfTable(); shares.size() > 1) {
            startInShares(shares);
            return;
        }
        if (movedWhole(m_whole && pagesReadable(m_src, m_quoted))) {
            return;
        }
        m_byRows = true;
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
            || !m_possiblyDeleted.isEmpty() || !m_notItsOwn.isEmpty()) {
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
        return LostTable {m_plan.name, {{keys.first, keys.last}}, 0, {}, {}, m_notItsOwn, 0};
    }

    // The leaves the table's tree reaches that are not its own (leavesOfOtherTrees): the rows its
    // reading took from them are not kept.
    void reachesOtherTrees(const QSet<quint32>& pages)
    {
        m_notItsOwn = pages;
    }

    const QString& name() const
    {
        return m_plan.name;
    }

    // The rows found on the table's leaves, kept (findRowsOnLeaves).
    void foundOnLeaves(const LostTable& sought)
    {
        m_kept += sought.found - sought.dropped;
        m_found += sought.found;
        m_fromDamagedPages = sought.fromDamagedPages;
        m_possiblyDeleted = sought.possiblyDeleted;
    }

    // A table read by rows, its tree being damaged, keeps only the rows whose keys an index of it that
    // reads whole holds (keysOfAWholeIndex); the others are left out and told as rows the user may have
    // deleted. A damaged interior page may name a leaf that a deletion freed, whose bytes stayed where
    // nothing cleared them and whose place on the free list was lost: its rows read as the table's.
    // The check of the file stops after so many errors that the index itself is read. A table without
    // such an index keeps what its reading gave.
    void leaveOutUnindexed()
    {
        if (!m_byRows) {
            return;
        }
        const std::optional<std::vector<qint64>> live = keysOfAWholeIndex(m_src, m_plan.name);
        if (!live) {
            return;
        }
        std::vector<qint64> left;
        {
            dao::Statement keys(m_dst, QStringLiteral("SELECT rowid FROM main.%1").arg(m_quoted));
            while (keys.step()) {
                const qint64 key = sqlite3_column_int64(keys.handle(), 0);
                if (!std::binary_search(live->begin(), live->end(), key)) {
                    left.push_back(key);
                }
            }
        }
        if (left.empty()) {
            return;
        }
        std::sort(left.begin(), left.end());
        dao::Statement drop(m_dst, QStringLiteral("DELETE FROM main.%1 WHERE rowid = ?").arg(m_quoted));
        for (const qint64 key : left) {
            drop.execute({key});
            m_fromDamagedPages.removeOne(key);
        }
        m_kept -= qint64(left.size());
        m_possiblyDeleted.append(QList<qint64>(left.begin(), left.end()));
        std::sort(m_possiblyDeleted.begin(), m_possiblyDeleted.end());
    }

private:
    // Moves the table at once where it may be (its rules are being checked in the file) and every
    // page of it reads; answers whether it was. The check of its rules ends either way.
    bool movedWhole(bool readable)
    {
        if (readable && !m_rules) {
            m_rules = std::make_unique<RulesCheck>(m_from, m_quoted);
        }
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
        if (movedWhole(m_whole && sharesReadable(m_from, m_quoted, shares))) {
            return;
        }
        m_byRows = true;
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

    // The shares the table's keys are copied in: one where it has a unique index (its rows then go
    // in one by one, in key order) or no integer key. Found once.
    const QList<QList<KeyRange>>& sharesOfTable()
    {
        if (!m_shares) {
            const bool uniqueKeys = std::any_of(m_plan.indexes.begin(), m_plan.indexes.end(), uniqueIndex);
            m_shares
                = !uniqueKeys && hasIntegerKey(m_dst, m_plan.name) ? sharesOf(keysFound()) : QList<QList<KeyRange>>();
        }
        return *m_shares;
    }

    // The ranges in shares of neighbouring ranges, one for each thread to copy them side by side; one
    // share, to be copied here, where the table has few keys or the machine one processor. With few
    // processors, the thread that takes every share in would wait while the copiers copy, and they
    // while it takes in: each copier then copies several shares, and the first are taken in while
    // the last are copied.
    static QList<QList<KeyRange>> sharesOf(const QList<KeyRange>& ranges)
    {
        const int copiers = copierThreads();
        if (ranges.isEmpty() || copiers == 0) {
            return {ranges};
        }
        const qsizetype most = copiers * (copiers <= FEW_PROCESSORS ? SHARES_PER_COPIER_ON_FEW : 1);
        const quint64 keys = quint64(ranges.last().last) - quint64(ranges.first().first);
        const qsizetype shares = qsizetype(
            std::clamp<quint64>(keys / MIN_KEYS_PER_SHARE, 1, quint64(std::min<qsizetype>(most, ranges.size()))));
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
    // As few processors as this leave none to spare for the check of a table that may be damaged.
    static constexpr int FEW_PROCESSORS = 2;
    static constexpr int SHARES_PER_COPIER_ON_FEW = 4;

    bool m_whole = false; // the table may be moved whole, once its records are checked
    bool m_byRows = false; // it was not: its damaged tree was read by ranges of keys
    std::unique_ptr<RulesCheck> m_rules; // while the table may still be moved whole
    std::unique_ptr<ShareCopiers> m_copiers;
    std::future<QList<QVariantList>> m_bounds; // of the keys, as an index gives them, for the shares
    std::optional<KeyRange> m_keyBounds; // as they were read, to be held to
    std::optional<QList<QList<KeyRange>>> m_shares; // of its keys, once found
    qint64 m_before = -1;
    qint64 m_kept = 0;
    qint64 m_found = 0; // of those kept, found on the table's leaves
    QList<qint64> m_fromDamagedPages;
    QList<qint64> m_possiblyDeleted;
    QSet<quint32> m_notItsOwn;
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
    QList<frame::StrayDefinition> left;
    for (const QVariantList& d : definitions) {
        const QString name = d.value(1).toString();
        if (d.value(0).toString() == u"trigger") {
            left << frame::StrayDefinition {QStringLiteral("trigger"), name, d.value(3).toString(), {}};
            continue;
        }
        try {
            if (dao::definitionKind(d.value(2).toString()) != dao::DefinitionKind::View) {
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
        // A damaged interior page may name a page of another tree, whose rows the reading of the
        // table's tree then gave as the table's.
        QHash<QString, QSet<quint32>> otherTrees;
        try {
            otherTrees = leavesOfOtherTrees(from, src);
        } catch (const dao::Error&) {
            // The list of tables cannot be read: no tree can be told from another.
        }
        // The tables copied side by side are taken in once every other table has been moved.
        std::vector<RowMover*> lost;
        QList<LostTable> sought;
        for (const std::unique_ptr<RowMover>& mover : movers) {
            mover->finish();
            mover->reachesOtherTrees(otherTrees.value(mover->name().toLower()));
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
        }
        for (const std::unique_ptr<RowMover>& mover : movers) {
            mover->leaveOutUnindexed();
            // A table whose leaves gave back every row it lost, none from a damaged page, lost nothing.
            if (const std::optional<TableLoss> loss = mover->lost()) {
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
