#include "maintenance/RowsOnLeaves.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QHash>
#include <QMap>
#include <QSet>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "maintenance/LeafPages.h"
#include "maintenance/Pulse.h"
#include "maintenance/TableReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

namespace {

// How a table's records hold its columns: in their order, each column's affinity, the key column
// (stored empty in the record, the key being the cell's), and the fewest values a record holds (a
// record written before columns were added at the table's end holds fewer).
struct RecordShape
{
    QString table;
    QStringList names;
    QStringList affinities;
    qsizetype key = -1;
    qsizetype fewest = 0;

    // Whether a record's values fit the shape: their number, the key column empty, and each value
    // of a kind its column holds (a number is never stored in a column of text, nor text in a column
    // of numbers, by the program's rules).
    bool fits(const QVariantList& values) const
    {
        if (values.size() < fewest || values.size() > names.size()) {
            return false;
        }
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (i == key) {
                if (!v.isNull()) {
                    return false;
                }
                continue;
            }
            if (v.isNull()) {
                continue;
            }
            const bool number = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
            const QString& affinity = affinities.at(i);
            if (affinity == u"TEXT" ? number : affinity != u"BLOB" && !number) {
                return false;
            }
        }
        return true;
    }

    // Whether the column count of a record may be this shape's.
    bool mayHold(int columns) const
    {
        return columns >= fewest && columns <= names.size();
    }
};

// The shape of a table as the copy read it from the file: its definition's columns (for a table
// read through the catalogue, the order its records hold them, typed by the catalogue).
RecordShape shapeInFile(dao::Database& src, const QString& table)
{
    RecordShape shape;
    shape.table = table;
    const dao::TableDef* known = frame::catalogue()->table(table);
    const QList<QVariantList> columns
        = src.queryRows(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) "
                                       "ORDER BY cid"),
            {table});
    int keys = 0;
    qsizetype optionalAtEnd = 0;
    for (const QVariantList& c : columns) {
        const QString name = c.value(0).toString();
        const QString type = c.value(1).toString();
        const dao::FieldDef* f = known ? known->field(name) : nullptr;
        shape.names << name;
        shape.affinities << (type.isEmpty() && f ? catalogueAffinity(*f)
                : type.isEmpty()                 ? QStringLiteral("BLOB")
                                                 : dao::declaredAffinity(type));
        if (c.value(4).toLongLong() > 0) {
            ++keys;
            if (type.compare(u"INTEGER", Qt::CaseInsensitive) == 0) {
                shape.key = shape.names.size() - 1;
            }
        }
        const bool optional = c.value(2).toLongLong() == 0 || !c.value(3).isNull();
        optionalAtEnd = optional ? optionalAtEnd + 1 : 0;
    }
    if (keys != 1) {
        shape.key = -1;
    }
    shape.fewest = shape.names.size() - optionalAtEnd;
    return shape;
}

// The shape of a catalogue table as the catalogue defines it: for a table whose definition was lost,
// whose leaves may look like a lost table's.
RecordShape shapeInCatalogue(const dao::TableDef& table)
{
    RecordShape shape;
    shape.table = table.name;
    qsizetype optionalAtEnd = 0;
    for (const dao::FieldDef& f : table.fields) {
        shape.names << f.name;
        shape.affinities << catalogueAffinity(f);
        if (f.type == dao::ColType::Counter) {
            shape.key = shape.names.size() - 1;
        }
        const bool optional = !f.notNull || !f.defaultValue.isNull();
        optionalAtEnd = optional ? optionalAtEnd + 1 : 0;
    }
    shape.fewest = shape.names.size() - optionalAtEnd;
    return shape;
}

// The shape of the records of the list of definitions (sqlite_schema), whose tree has no key column.
RecordShape shapeOfDefinitions()
{
    RecordShape shape;
    shape.table = QStringLiteral("sqlite_schema");
    shape.names = QStringList {QStringLiteral("type"),
        QStringLiteral("name"),
        QStringLiteral("tbl_name"),
        QStringLiteral("rootpage"),
        QStringLiteral("sql")};
    shape.affinities = QStringList {QStringLiteral("TEXT"),
        QStringLiteral("TEXT"),
        QStringLiteral("TEXT"),
        QStringLiteral("INTEGER"),
        QStringLiteral("TEXT")};
    shape.fewest = shape.names.size();
    return shape;
}

// Whether a value the copy holds is the one a record stored: numbers by value (a column of reals
// keeps an integer as a real), everything else as text or bytes.
bool sameValue(const QVariant& held, const QVariant& stored)
{
    if (held.isNull() || stored.isNull()) {
        return held.isNull() == stored.isNull();
    }
    const auto number = [](const QVariant& v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    };
    if (number(held) && number(stored)) {
        return held.typeId() == QMetaType::LongLong && stored.typeId() == QMetaType::LongLong
            ? held.toLongLong() == stored.toLongLong()
            : held.toDouble() == stored.toDouble();
    }
    if (held.typeId() == QMetaType::QByteArray || stored.typeId() == QMetaType::QByteArray) {
        return held.toByteArray() == stored.toByteArray();
    }
    return held.toString() == stored.toString();
}

// Takes out of the copy's table the rows the reading of its tree took from leaves not its own: a row
// whose key stands on such a leaf and whose values are that leaf's record. Answers how many.
qint64 dropRowsOfOtherTrees(
    const LeafPages& pages, dao::Database& dst, const RecordShape& shape, const QSet<quint32>& notItsOwn)
{
    const QStringList into = dst.columnNames(shape.table);
    const QString quoted = dao::quoteIdent(shape.table);
    qint64 dropped = 0;
    for (const quint32 page : notItsOwn) {
        const std::optional<LeafPage> leaf = pages.tableLeaf(page);
        if (!leaf) {
            continue;
        }
        for (const LeafRecord& r : leaf->records) {
            QList<qsizetype> taken;
            QStringList columns;
            for (qsizetype i = 0; i < r.values.size() && i < shape.names.size(); ++i) {
                if (i != shape.key && into.contains(shape.names.at(i), Qt::CaseInsensitive)) {
                    taken << i;
                    columns << dao::quoteIdent(shape.names.at(i));
                }
            }
            if (columns.isEmpty()) {
                continue;
            }
            const QList<QVariantList> held = dst.queryRows(QStringLiteral("SELECT %1 FROM main.%2 WHERE rowid = ?")
                                                               .arg(columns.join(QStringLiteral(", ")), quoted),
                {r.key});
            if (held.isEmpty()) {
                continue;
            }
            bool same = true;
            for (qsizetype c = 0; c < taken.size() && same; ++c) {
                same = sameValue(held.first().value(c), r.values.at(taken.at(c)));
            }
            if (same) {
                dst.execute(QStringLiteral("DELETE FROM main.%1 WHERE rowid = ?").arg(quoted), {r.key});
                ++dropped;
            }
        }
    }
    return dropped;
}

} // namespace

std::optional<std::vector<qint64>> keysOfAWholeIndex(dao::Database& src, const QString& table)
{
    const QList<QVariantList> indexes = src.queryRows(
        QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0 ORDER BY name"), {table});
    for (const QVariantList& index : indexes) {
        try {
            // Only the index's own pages are read: it covers the key.
            dao::Statement keys(src,
                QStringLiteral("SELECT rowid FROM main.%1 INDEXED BY %2")
                    .arg(dao::quoteIdent(table), dao::quoteIdent(index.value(0).toString())));
            std::vector<qint64> read;
            while (keys.step()) {
                read.push_back(sqlite3_column_int64(keys.handle(), 0));
            }
            std::sort(read.begin(), read.end());
            return read;
        } catch (const dao::Error&) {
            // This index does not read whole: the next one may.
        }
    }
    return std::nullopt;
}

namespace {

// A lost table as the leaves are read for it: its shape, the keys the copy holds, and the statements
// that write what is found, by the number of values of the record.
class Seeker
{
public:
    Seeker(dao::Database& src, dao::Database& dst, LostTable& lost)
        : m_src(src)
        , m_dst(dst)
        , m_lost(lost)
        , m_shape(shapeInFile(src, lost.name))
        , m_into(dst.columnNames(lost.name))
    {
        std::sort(m_lost.keys.begin(), m_lost.keys.end());
        // In no order: SQLite then reads the keys from the table's smallest index where it has one,
        // a small part of the pages its own tree takes. Read as they are stored, without a value made
        // for each: a large table holds millions.
        dao::Statement keys(dst, QStringLiteral("SELECT rowid FROM main.%1").arg(dao::quoteIdent(lost.name)));
        while (keys.step()) {
            const qint64 key = sqlite3_column_int64(keys.handle(), 0);
            if (wantedRange(key, key)) {
                m_held.push_back(key);
            }
        }
        std::sort(m_held.begin(), m_held.end());
    }

    const RecordShape& shape() const
    {
        return m_shape;
    }

    // Whether the page is one the table's tree reaches that is not its own.
    bool notItsOwn(quint32 page) const
    {
        return m_lost.notItsOwn.contains(page);
    }

    // Whether the copy lacks a key of the ranges in which the table lost rows.
    bool wants(qint64 key) const
    {
        return wantedRange(key, key) && !holds(key);
    }

    // Whether the keys from first to last lie in one range in which the table lost rows.
    bool wantedRange(qint64 first, qint64 last) const
    {
        const auto after = std::upper_bound(
            m_lost.keys.begin(), m_lost.keys.end(), first, [](qint64 k, const std::pair<qint64, qint64>& r) {
                return k < r.first;
            });
        return after != m_lost.keys.begin() && last <= std::prev(after)->second;
    }

    bool holds(qint64 key) const
    {
        return std::binary_search(m_held.begin(), m_held.end(), key) || m_added.count(key) > 0;
    }

    // Whether the copy holds as many keys from a leaf's first key to its last as the leaf has cells,
    // all within the keys looked for: then it holds every one of them, the leaf's keys rising as
    // they do on a sound page, and the leaf need not be read further (most leaves of a large table).
    bool holdsAll(const LeafSpan& span) const
    {
        if (span.first > span.last || !wantedRange(span.first, span.last)) {
            return false;
        }
        const auto held = std::upper_bound(m_held.begin(), m_held.end(), span.last)
            - std::lower_bound(m_held.begin(), m_held.end(), span.first);
        const auto added = std::distance(m_added.lower_bound(span.first), m_added.upper_bound(span.last));
        return quint64(held + added) == span.cells;
    }

    // Keeps the records of a leaf of the table that the copy lacks and that fit its shape; a record
    // that does not is damage met on the page. Where damage was met, the rows kept from the page,
    // by the tree or here, are told.
    void take(const LeafPage& leaf)
    {
        bool damaged = leaf.damaged;
        for (const LeafRecord& r : leaf.records) {
            if (!wants(r.key)) {
                continue;
            }
            if (!m_shape.fits(r.values)) {
                damaged = true;
                continue;
            }
            if (write(r)) {
                m_added.insert(r.key);
                ++m_lost.found;
            }
        }
        if (damaged) {
            for (const qint64 key : leaf.keys) {
                if (holds(key) && !m_lost.fromDamagedPages.contains(key)) {
                    m_lost.fromDamagedPages << key;
                }
            }
        }
    }

    // Keeps the records of a leaf that no tree reaches and that is on no free list that reads, as take
    // does, but only those whose keys an index of the table that reads whole holds. Such a leaf may be
    // a page freed when the user deleted its rows, its bytes left as they were (SQLite clears a freed
    // page only where it is told to), whose place on the free list was lost with a damaged trunk: only
    // an index that reads tells its live rows from deleted ones. A record that fits and that no such
    // index holds is left out, its key told.
    void takeUnreached(const LeafPage& leaf)
    {
        const std::optional<std::vector<qint64>>& live = indexedKeys();
        LeafPage held = leaf;
        held.records.clear();
        for (const LeafRecord& r : leaf.records) {
            if (!wants(r.key) || !m_shape.fits(r.values)) {
                held.records << r;
            } else if (live && std::binary_search(live->begin(), live->end(), r.key)) {
                held.records << r;
            } else {
                m_left.insert(r.key);
            }
        }
        take(held);
    }

    // Tells the keys left out as possibly deleted that no leaf gave the copy after all, in order.
    void tellLeft()
    {
        for (const qint64 key : m_left) {
            if (!holds(key)) {
                m_lost.possiblyDeleted << key;
            }
        }
    }

private:
    // The keys of the table's rows as an index of it that reads whole holds them (keysOfAWholeIndex).
    // Read once, when first asked for.
    const std::optional<std::vector<qint64>>& indexedKeys()
    {
        if (!m_indexRead) {
            m_indexRead = true;
            m_indexed = keysOfAWholeIndex(m_src, m_lost.name);
        }
        return m_indexed;
    }

    // Writes a row found, held to the table's rules; false when they refuse it.
    bool write(const LeafRecord& r)
    {
        const qsizetype n = r.values.size();
        Insert& insert = m_inserts[n];
        if (!insert.statement) {
            QStringList columns {QStringLiteral("rowid")};
            for (qsizetype i = 0; i < n; ++i) {
                if (i != m_shape.key && m_into.contains(m_shape.names.at(i), Qt::CaseInsensitive)) {
                    insert.taken << i;
                    columns << dao::quoteIdent(m_shape.names.at(i));
                }
            }
            insert.statement = std::make_unique<dao::Statement>(m_dst,
                QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                    .arg(dao::quoteIdent(m_lost.name),
                        columns.join(QStringLiteral(", ")),
                        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
        }
        QVariantList values {r.key};
        for (const qsizetype i : insert.taken) {
            values << r.values.at(i);
        }
        try {
            insert.statement->execute(values);
            return true;
        } catch (const dao::Error& e) {
            if (!lostRowError(e)) {
                throw;
            }
            return false;
        }
    }

    dao::Database& m_src;
    dao::Database& m_dst;
    LostTable& m_lost;
    RecordShape m_shape;
    std::set<qint64> m_left; // the keys takeUnreached left out
    bool m_indexRead = false;
    std::optional<std::vector<qint64>> m_indexed;
    QStringList m_into;
    std::vector<qint64> m_held;
    std::set<qint64> m_added;

    // The insert of a record of so many values, made at its first row, with the places of the values
    // the copy's table takes.
    struct Insert
    {
        std::unique_ptr<dao::Statement> statement;
        QList<qsizetype> taken;
    };

    std::map<qsizetype, Insert> m_inserts;
};

bool keyColumnIsInteger(dao::Database& dst, const QString& table)
{
    const QList<QVariantList> key
        = dst.queryRows(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE pk > 0"), {table});
    return key.size() == 1 && key.first().value(0).toString().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
}

// The file's tables by their root pages, as its list of definitions gives them: every root (the list
// of definitions itself, whose leaves are no table's of the copy, first), each table's name, and the
// roots of the lost tables.
struct TableRoots
{
    QList<quint32> all {1};
    QList<std::pair<quint32, QString>> named;
    QSet<quint32> lost;
};

// Throws dao::Error when the list cannot be read.
TableRoots tableRoots(dao::Database& src, const QList<LostTable>& lost)
{
    TableRoots roots;
    for (const QVariantList& r :
        src.queryRows(QStringLiteral("SELECT name, rootpage FROM sqlite_schema WHERE type = 'table'"))) {
        const quint32 root = quint32(r.value(1).toLongLong());
        if (root > 0) {
            roots.all << root;
            roots.named.append({root, r.value(0).toString()});
        }
    }
    for (const auto& [root, name] : roots.named) {
        if (std::any_of(lost.begin(), lost.end(), [&name](const LostTable& t) {
                return t.name.compare(name, Qt::CaseInsensitive) == 0;
            })) {
            roots.lost.insert(root);
        }
    }
    return roots;
}

// The leaves worth reading: those of the lost tables' trees with their roots, and those no tree
// reaches that are not free.
struct Leaves
{
    QList<std::pair<quint32, quint32>> ofLostTrees;
    QList<quint32> ofNone;
};

// Walks the trees and looks at every page once.
Leaves leavesToRead(const LeafPages& pages, const QList<quint32>& roots, const QSet<quint32>& lostRoots)
{
    const QHash<quint32, quint32> reached = pages.leavesReached(roots);
    const QSet<quint32> free = pages.freePages();
    Leaves leaves;
    for (quint32 page = 2; page <= pages.pageCount(); ++page) {
        if (!pages.isTableLeaf(page)) {
            continue;
        }
        if (const auto root = reached.find(page); root != reached.end()) {
            if (lostRoots.contains(root.value())) {
                leaves.ofLostTrees.append({page, root.value()});
            }
        } else if (!free.contains(page)) {
            leaves.ofNone << page;
        }
    }
    return leaves;
}

constexpr int LEAVES_BETWEEN_PULSES = 4096;

// Reads the leaves of the lost tables' own trees: only the records of the keys the copy lacks are
// read. `read` counts the leaves read, for the window's pulse.
void readLeavesOfLostTrees(const LeafPages& pages,
    const QList<std::pair<quint32, quint32>>& ofLostTrees,
    const QHash<quint32, Seeker*>& ownerOf,
    int& read)
{
    for (const auto& [page, root] : ofLostTrees) {
        if (++read % LEAVES_BETWEEN_PULSES == 0) {
            Pulse::now();
        }
        Seeker* seeker = ownerOf.value(root);
        if (!seeker || seeker->notItsOwn(page)) {
            continue;
        }
        if (const std::optional<LeafSpan> span = pages.keySpan(page); span && seeker->holdsAll(*span)) {
            continue;
        }
        if (const std::optional<LeafPage> leaf
            = pages.tableLeaf(page, [seeker](qint64 key) { return seeker->wants(key); })) {
            seeker->take(*leaf);
        }
    }
}

// Reads the leaves no tree reaches: a leaf goes to the one lost table whose records it fits and
// which lacks its keys; one that fits two tables (`others` the tables whose definitions were lost)
// is counted in `left`. `read` counts the leaves read, for the window's pulse.
void readLeavesOfNoTree(const LeafPages& pages,
    const QList<quint32>& ofNone,
    const std::vector<std::unique_ptr<Seeker>>& seekers,
    const QList<RecordShape>& others,
    LeavesLeft& left,
    int& read)
{
    QMap<QString, qint64> untold;
    for (const quint32 page : ofNone) {
        if (++read % LEAVES_BETWEEN_PULSES == 0) {
            Pulse::now();
        }
        const int columns = pages.firstRecordColumns(page);
        const auto mayHold = [columns](const RecordShape& s) {
            return s.mayHold(columns);
        };
        if (std::none_of(seekers.begin(), seekers.end(), [&](const auto& s) { return mayHold(s->shape()); })
            && std::none_of(others.begin(), others.end(), mayHold)) {
            continue;
        }
        const std::optional<LeafPage> leaf = pages.tableLeaf(page);
        if (!leaf || leaf->records.isEmpty()) {
            continue;
        }
        const auto fitsAll = [&leaf](const RecordShape& s) {
            return std::all_of(
                leaf->records.begin(), leaf->records.end(), [&s](const LeafRecord& r) { return s.fits(r.values); });
        };
        QList<Seeker*> fitting;
        QStringList tables;
        for (const auto& s : seekers) {
            if (fitsAll(s->shape())
                && std::any_of(leaf->records.begin(), leaf->records.end(), [&s](const LeafRecord& r) {
                       return s->wants(r.key);
                   })) {
                fitting << s.get();
                tables << s->shape().table;
            }
        }
        if (fitting.isEmpty()) {
            continue;
        }
        for (const RecordShape& s : others) {
            if (fitsAll(s)) {
                tables << s.table;
            }
        }
        if (tables.size() == 1) {
            fitting.first()->takeUnreached(*leaf);
        } else {
            tables.sort(Qt::CaseInsensitive);
            untold[tables.join(QStringLiteral(" or "))] += leaf->records.size();
            left.rows += leaf->records.size();
        }
    }
    for (auto u = untold.begin(); u != untold.end(); ++u) {
        left.lines << QStringLiteral("%1: %2 row(s)").arg(u.key()).arg(u.value());
    }
}

} // namespace

QString catalogueAffinity(const dao::FieldDef& f)
{
    switch (f.type) {
    case dao::ColType::Counter:
    case dao::ColType::Long:
    case dao::ColType::Integer:
    case dao::ColType::YesNo:
        return QStringLiteral("INTEGER");
    case dao::ColType::Single:
    case dao::ColType::Double:
        return QStringLiteral("REAL");
    case dao::ColType::DateTime:
    case dao::ColType::Text:
    case dao::ColType::Memo:
        break;
    }
    return QStringLiteral("TEXT");
}

LeavesLeft findRowsOnLeaves(
    const QString& from, dao::Database& src, dao::Database& dst, QList<LostTable>& lost, const QStringList& unreached)
{
    LeavesLeft left;
    if (std::none_of(
            lost.begin(), lost.end(), [&dst](const LostTable& t) { return keyColumnIsInteger(dst, t.name); })) {
        return left;
    }
    // Where the file's list of tables and their root pages cannot be read, no leaf can be told to be
    // one no tree reaches: none is read.
    TableRoots roots;
    std::optional<LeafPages> pages;
    try {
        roots = tableRoots(src, lost);
        pages.emplace(from);
    } catch (const dao::Error&) {
        return left;
    }

    // The trees are walked and every page looked at once, while the keys the copy holds are read.
    auto looked = std::async(std::launch::async,
        [&pages, all = roots.all, lostRoots = roots.lost] { return leavesToRead(*pages, all, lostRoots); });
    std::vector<std::unique_ptr<Seeker>> seekers;
    QHash<QString, Seeker*> byName;
    for (LostTable& table : lost) {
        if (keyColumnIsInteger(dst, table.name)) {
            // What the reading of its tree took from another tree's pages goes first: the keys it
            // held are then looked for on the table's own leaves.
            if (!table.notItsOwn.isEmpty()) {
                // Read through a mapping of its own: the survey running beside it keeps the pages it
                // has met in its own, which no other thread may touch.
                const LeafPages foreign(from);
                RecordShape shape = shapeInFile(src, table.name);
                table.dropped = dropRowsOfOtherTrees(foreign, dst, shape, table.notItsOwn);
            }
            seekers.push_back(std::make_unique<Seeker>(src, dst, table));
            byName.insert(table.name.toLower(), seekers.back().get());
        }
    }
    QHash<quint32, Seeker*> ownerOf;
    for (const auto& [root, name] : roots.named) {
        ownerOf.insert(root, byName.value(name.toLower()));
    }
    QList<RecordShape> others;
    for (const QString& name : unreached) {
        if (const dao::TableDef* known = frame::catalogue()->table(name)) {
            others << shapeInCatalogue(*known);
        }
    }
    const Leaves leaves = looked.get();
    int read = 0;
    readLeavesOfLostTrees(*pages, leaves.ofLostTrees, ownerOf, read);
    readLeavesOfNoTree(*pages, leaves.ofNone, seekers, others, left, read);
    for (const auto& s : seekers) {
        s->tellLeft();
    }
    for (LostTable& table : lost) {
        std::sort(table.fromDamagedPages.begin(), table.fromDamagedPages.end());
    }
    return left;
}

QHash<QString, QSet<quint32>> leavesOfOtherTrees(const QString& from, dao::Database& src)
{
    const TableRoots roots = tableRoots(src, {});
    const LeafPages pages(from);

    // Every tree's leaves as SQLite reaches them, each tree with its shape: the list of definitions
    // first.
    struct Tree
    {
        QString name;
        RecordShape shape;
        QList<TreeLeaf> leaves;
    };

    std::vector<Tree> trees;
    trees.push_back({QString(), shapeOfDefinitions(), pages.treeLeaves(1)});
    for (const auto& [root, name] : roots.named) {
        if (root >= 2 && !src.columnNames(name).isEmpty()) {
            trees.push_back({name, shapeInFile(src, name), pages.treeLeaves(root)});
        }
    }
    QHash<quint32, QList<std::pair<size_t, TreeLeaf>>> reachedBy;
    for (size_t t = 0; t < trees.size(); ++t) {
        for (const TreeLeaf& leaf : trees[t].leaves) {
            reachedBy[leaf.page].append({t, leaf});
        }
    }
    const QSet<quint32> free = pages.freePages();
    // Whether a leaf's keys lie within the bounds a tree gives it and its records fit the tree's shape.
    const auto belongs = [](const LeafPage& leaf, const TreeLeaf& at, const RecordShape& shape) {
        return std::all_of(leaf.keys.begin(), leaf.keys.end(), [&at](qint64 key) { return at.bounds(key); })
            && std::all_of(leaf.records.begin(), leaf.records.end(), [&shape](const LeafRecord& r) {
                   return shape.fits(r.values);
               });
    };
    QHash<QString, QSet<quint32>> notTheirs;
    for (size_t t = 1; t < trees.size(); ++t) {
        for (const TreeLeaf& at : trees[t].leaves) {
            const QList<std::pair<size_t, TreeLeaf>>& all = reachedBy.value(at.page);
            bool foreign = at.page == 1 || free.contains(at.page);
            if (!foreign && all.size() > 1) {
                const std::optional<LeafPage> leaf = pages.tableLeaf(at.page);
                foreign = !leaf || !belongs(*leaf, at, trees[t].shape)
                    || std::any_of(all.begin(), all.end(), [&](const std::pair<size_t, TreeLeaf>& o) {
                           return o.first != t && belongs(*leaf, o.second, trees[o.first].shape);
                       });
            }
            if (foreign) {
                notTheirs[trees[t].name.toLower()].insert(at.page);
            }
        }
    }
    return notTheirs;
}

} // namespace maintenance::filework
