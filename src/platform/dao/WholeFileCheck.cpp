#include "platform/dao/WholeFileCheck.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include "platform/Processors.h"
#include "platform/SqliteFileFormat.h"
#include "platform/dao/Database.h"
#include "platform/dao/DefinitionText.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"

namespace dao {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MOST_THREADS = 8;
constexpr int STEPS_BETWEEN_LOOKS = 1000;
constexpr auto TELL_EVERY = std::chrono::milliseconds(100);
// A large table's values are held to its rules in ranges of about this many keys, at most as many
// ranges as there are connections.
constexpr quint64 KEYS_PER_RANGE = 50000;
// The fewest pages of a file checked in parts when the number of connections is left to the check.
constexpr qint64 SMALLEST_IN_PARTS = 2048;
// The page that holds the byte at 1 GiB (where SQLite takes its locks) belongs to no tree.
constexpr qint64 LOCK_BYTE = 0x40000000;

// What the parts found, shared by the connections that run them; each connection's statements look
// at it (look) and stop once enough problems are found or the time is up.
class Findings
{
public:
    Findings(int most, std::optional<Clock::time_point> end)
        : m_most(std::max(most, 1))
        , m_end(end)
    {
    }

    void add(const QStringList& problems)
    {
        if (problems.isEmpty()) {
            return;
        }
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_problems += problems;
        if (m_problems.size() >= m_most) {
            m_stop = true;
        }
    }

    void addPages(std::vector<quint32> pages)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_pages.push_back(std::move(pages));
    }

    // Stops every part: one of them failed.
    void halt()
    {
        m_stop = true;
    }

    bool stopped() const
    {
        return m_stop;
    }

    bool late() const
    {
        return m_late;
    }

    // The progress handler of the parts' connections.
    static int look(void* self)
    {
        auto* f = static_cast<Findings*>(self);
        if (f->m_end && Clock::now() > *f->m_end) {
            f->m_late = true;
            f->m_stop = true;
        }
        return f->m_stop ? 1 : 0;
    }

    // Every page of the file named once by the trees' pages, but the lock-byte page.
    void holdPagesToFile(qint64 pageCount, qint64 pageSize)
    {
        QStringList problems;
        std::vector<uchar> named(size_t(pageCount) + 1, 0);
        for (const std::vector<quint32>& tree : m_pages) {
            for (const quint32 page : tree) {
                if (page == 0 || page > pageCount) {
                    problems << QStringLiteral("invalid page number %1").arg(page);
                } else if (named[page]++ != 0) {
                    problems << QStringLiteral("2nd reference to page %1").arg(page);
                }
            }
        }
        const qint64 lockPage = LOCK_BYTE / pageSize + 1;
        for (qint64 page = 1; page <= pageCount && problems.size() < m_most; ++page) {
            if (named[size_t(page)] == 0 && page != lockPage) {
                problems << QStringLiteral("Page %1 is never used").arg(page);
            }
        }
        add(problems);
    }

    QStringList problems() const
    {
        return m_problems.mid(0, m_most);
    }

private:
    const int m_most;
    const std::optional<Clock::time_point> m_end;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_late {false};
    std::mutex m_mutex;
    QStringList m_problems;
    std::vector<std::vector<quint32>> m_pages;
};

// Looks at the findings for the one connection of the calling thread (the plan, or the one PRAGMA),
// telling the caller that it still waits about every tenth of a second.
class Watch
{
public:
    Watch(Findings& found, const std::function<void()>& waiting)
        : m_found(found)
        , m_waiting(waiting)
        , m_last(Clock::now())
    {
    }

    static int look(void* self)
    {
        auto* w = static_cast<Watch*>(self);
        if (w->m_waiting && Clock::now() - w->m_last >= TELL_EVERY) {
            w->m_last = Clock::now();
            w->m_waiting();
        }
        return Findings::look(&w->m_found);
    }

private:
    Findings& m_found;
    const std::function<void()>& m_waiting;
    Clock::time_point m_last;
};

// Whether e is the stop of a connection (enough found, another part failed, or the time up).
bool isInterruption(const Error& e)
{
    return (e.number() & 0xff) == SQLITE_INTERRUPT;
}

enum class PartKind
{
    Table, // a table with its indexes, by the PRAGMA
    Pages, // the pages of one tree
    Rules, // a range of a table's keys against its CHECK rules
};

struct Part
{
    Part(PartKind partKind, const QString& partName, qint64 partWeight)
        : kind(partKind)
        , name(partName)
        , weight(partWeight)
    {
    }

    PartKind kind;
    QString name; // the table, or the tree whose pages are read
    qint64 weight; // how much it reads, roughly: the parts that read most begin first
    bool rulesHere = false; // Table: its CHECK rules are held by the PRAGMA itself
    QString broken; // Rules: what a row that breaks a rule meets
    qint64 first = 0;
    qint64 last = 0;
};

// A table and what its parts need to know of it.
struct TableShape
{
    QString name;
    std::optional<std::pair<qint64, qint64>> keys; // its smallest and largest key, where it has keys
    std::optional<QStringList> rules; // nothing where its definition cannot be read for them
};

QString checkPragma(bool indexes)
{
    return indexes ? QStringLiteral("integrity_check") : QStringLiteral("quick_check");
}

// The lines of a check PRAGMA that are problems ("ok" is none).
QStringList problemsOf(Database& db, const QString& pragma)
{
    QStringList problems;
    for (const QVariantList& row : db.queryRows(pragma)) {
        if (const QString line = row.value(0).toString(); line != u"ok") {
            problems << line;
        }
    }
    return problems;
}

// The pages of a tree, as the statistics table walks it. The tree of the schema itself is named in
// one of two ways, as SQLite's version has it.
std::vector<quint32> pagesOf(Database& db, const QString& tree)
{
    const QStringList names = tree.compare(u"sqlite_schema", Qt::CaseInsensitive) == 0
        ? QStringList {QStringLiteral("sqlite_schema"), QStringLiteral("sqlite_master")}
        : QStringList {tree};
    std::vector<quint32> pages;
    for (const QString& name : names) {
        sqlite3_stmt* raw = nullptr;
        check(db.handle(),
            sqlite3_prepare_v2(db.handle(), "SELECT pageno FROM dbstat WHERE name = ?1", -1, &raw, nullptr),
            QStringLiteral("dbstat"));
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(raw, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            pages.push_back(quint32(sqlite3_column_int64(raw, 0)));
        }
        check(db.handle(), rc, QStringLiteral("dbstat"));
        if (!pages.empty()) {
            break;
        }
    }
    return pages;
}

void runPart(Database& db, const Part& part, bool indexes, bool& rulesOn, Findings& found)
{
    switch (part.kind) {
    case PartKind::Table:
        if (part.rulesHere != rulesOn) {
            db.execute(part.rulesHere ? QStringLiteral("PRAGMA ignore_check_constraints = OFF")
                                      : QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            rulesOn = part.rulesHere;
        }
        found.add(problemsOf(db, QStringLiteral("PRAGMA %1(%2)").arg(checkPragma(indexes), quoteIdent(part.name))));
        break;
    case PartKind::Pages:
        found.addPages(pagesOf(db, part.name));
        break;
    case PartKind::Rules:
        if (!db.queryValue(
                   QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid BETWEEN ? AND ? AND (%2) LIMIT 1")
                       .arg(quoteIdent(part.name), part.broken),
                   {part.first, part.last})
                 .isNull()) {
            found.add({QStringLiteral("CHECK constraint failed in %1").arg(part.name)});
        }
        break;
    }
}

// One connection's share of the parts: each next part not yet begun, until none is left or the
// check stops. Damage a part meets is a problem found; any other error ends the check.
void runParts(
    const QString& path, const std::vector<Part>& parts, std::atomic<size_t>& next, bool indexes, Findings& found)
{
    try {
        Database db;
        db.open(path, Database::Mode::Check);
        db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        bool rulesOn = false;
        sqlite3_progress_handler(db.handle(), STEPS_BETWEEN_LOOKS, &Findings::look, &found);
        for (size_t i = next++; i < parts.size() && !found.stopped(); i = next++) {
            try {
                runPart(db, parts[i], indexes, rulesOn, found);
            } catch (const Error& e) {
                if (isInterruption(e) && !found.late()) {
                    return; // stopped: enough was found, or another part failed
                }
                if (!isDamage(e)) {
                    throw;
                }
                found.add({e.description()});
            }
        }
    } catch (...) {
        found.halt();
        throw;
    }
}

// Whether the file can be checked in parts: its free list is empty (its pages are then all in its
// trees), it keeps no pointer maps, and the statistics table that names each tree's pages is there.
bool checkableInParts(Database& db, const QString& path)
{
    namespace sf = platform::sqlitefile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = file.read(sf::HEADER_BYTES);
    if (header.size() < sf::HEADER_BYTES
        || sf::u32(reinterpret_cast<const uchar*>(header.constData()) + sf::FREE_LIST_TRUNK_AT) != 0) {
        return false;
    }
    try {
        return db.queryValue(QStringLiteral("PRAGMA freelist_count")).toLongLong() == 0
            && db.queryValue(QStringLiteral("PRAGMA auto_vacuum")).toLongLong() == 0
            && db.queryValue(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = ''")).toLongLong() == 0;
    } catch (const Error&) {
        return false;
    }
}

TableShape shapeOf(Database& db, const QString& table, const QString& sql, bool rules)
{
    TableShape shape {table, std::nullopt, std::nullopt};
    shape.rules = rules ? checkRulesOf(sql) : QStringList();
    // A column of its own named as the key hides the key from a statement; a table without rowid has none.
    for (const QVariantList& c : db.queryRows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) {
        const QString column = c.value(0).toString();
        for (const char* key : {"rowid", "_rowid_", "oid"}) {
            if (column.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
                return shape;
            }
        }
    }
    try {
        const QList<QVariantList> ends = db.queryRows(
            QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(quoteIdent(table)));
        if (!ends.isEmpty() && !ends.first().value(0).isNull()) {
            shape.keys = std::pair {ends.first().value(0).toLongLong(), ends.first().value(1).toLongLong()};
        }
    } catch (const Error& e) {
        if (isInterruption(e)) {
            throw;
        }
        // Ends that do not read leave the rules to the table's own part, which tells what it meets.
    }
    return shape;
}

// How much a part reads that holds width + 1 keys, roughly.
qint64 weightOf(quint64 width)
{
    return width >= quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                : qint64(width) + 1;
}

// The parts of the check, those that read most first.
std::vector<Part> partsOf(Database& db, const WholeFileCheck& what, int threads)
{
    std::vector<Part> parts;
    QHash<QString, qint64> weightByTable; // lower case
    const QList<QVariantList> objects
        = db.queryRows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE rootpage > 0"));
    for (const QVariantList& o : objects) {
        if (o.value(0).toString() != u"table") {
            continue;
        }
        const TableShape t = shapeOf(db, o.value(1).toString(), o.value(3).toString(), what.rules);
        // Keys far apart span more than a key holds: the width (the keys less one) is unsigned.
        const quint64 width = t.keys ? quint64(t.keys->second) - quint64(t.keys->first) : 0;
        weightByTable.insert(t.name.toLower(), weightOf(width));
        const bool inRanges = t.rules && t.keys;
        Part table(PartKind::Table, t.name, weightOf(width));
        table.rulesHere = what.rules && !inRanges;
        parts.push_back(table);
        if (!inRanges || t.rules->isEmpty()) {
            continue;
        }
        QStringList broken;
        for (const QString& rule : *t.rules) {
            // On a line of its own, the parenthesis closes a rule that ends in a comment.
            broken << QStringLiteral("NOT (%1\n)").arg(rule);
        }
        // At most one range more than the connections: each holds the keys from its first to step
        // past it, counted from the smallest key, and the last ends at the largest.
        const quint64 ranges = std::clamp<quint64>(width / KEYS_PER_RANGE, 1, quint64(threads));
        const quint64 step = width / ranges;
        for (quint64 from = 0;;) {
            const quint64 to = width - from <= step ? width : from + step;
            Part range(PartKind::Rules, t.name, weightOf(to - from));
            range.broken = broken.join(QStringLiteral(" OR "));
            range.first = qint64(quint64(t.keys->first) + from);
            range.last = qint64(quint64(t.keys->first) + to);
            parts.push_back(range);
            if (to == width) {
                break;
            }
            from = to + 1;
        }
    }
    // The schema's own tree is no row of itself: its pages and records are a part of their own.
    parts.emplace_back(PartKind::Table, QStringLiteral("sqlite_schema"), 1);
    parts.emplace_back(PartKind::Pages, QStringLiteral("sqlite_schema"), 1);
    for (const QVariantList& o : objects) {
        const QString name = o.value(1).toString();
        parts.emplace_back(PartKind::Pages, name, weightByTable.value(o.value(2).toString().toLower(), 1));
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.weight > b.weight; });
    return parts;
}

// The check by the one PRAGMA, on db (watched by the caller).
QStringList checkWhole(Database& db, const WholeFileCheck& what, Findings& found)
{
    db.execute(what.rules ? QStringLiteral("PRAGMA ignore_check_constraints = OFF")
                          : QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    try {
        found.add(problemsOf(db, QStringLiteral("PRAGMA %1(%2)").arg(checkPragma(what.indexes)).arg(what.problems)));
    } catch (const Error& e) {
        if (!isDamage(e)) {
            throw;
        }
        found.add({e.description()});
    }
    return found.problems();
}

} // namespace

QStringList checkWholeFile(const QString& path, const WholeFileCheck& what)
{
    Database db;
    db.open(path, Database::Mode::Check);
    const int threads = what.threads > 0 ? what.threads : std::min(platform::processorsAllowed(), MOST_THREADS);
    std::optional<Clock::time_point> end;
    if (what.limit) {
        end = Clock::now() + *what.limit;
    }
    Findings found(what.problems, end);
    // The plan, however the keys lie, and the one PRAGMA are read under the parts' limit.
    Watch watch(found, what.waiting);
    sqlite3_progress_handler(db.handle(), STEPS_BETWEEN_LOOKS, &Watch::look, &watch);

    const struct Unwatch
    {
        Database& db;

        ~Unwatch()
        {
            sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
        }
    } unwatch {db};

    const qint64 pageCount = db.queryValue(QStringLiteral("PRAGMA page_count")).toLongLong();
    // A small file is read by one connection before more connections would have opened it.
    const bool small = what.threads == 0 && pageCount < SMALLEST_IN_PARTS;
    if (threads < 2 || small || !checkableInParts(db, path)) {
        return checkWhole(db, what, found);
    }
    const qint64 pageSize = db.queryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
    const std::vector<Part> parts = partsOf(db, what, threads);

    std::atomic<size_t> next {0};
    std::vector<std::future<void>> running;
    for (int t = 0; t < std::min<int>(threads, int(parts.size())); ++t) {
        running.push_back(std::async(std::launch::async,
            [&path, &parts, &next, &what, &found] { runParts(path, parts, next, what.indexes, found); }));
    }
    for (std::future<void>& r : running) {
        while (r.wait_for(TELL_EVERY) != std::future_status::ready) {
            if (what.waiting) {
                what.waiting();
            }
        }
    }
    // Every part has ended before the first error is thrown: none reads on.
    for (std::future<void>& r : running) {
        r.get();
    }
    if (!found.stopped()) {
        found.holdPagesToFile(pageCount, pageSize);
    }
    return found.problems();
}

} // namespace dao
