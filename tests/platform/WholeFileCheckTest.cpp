#include "platform/dao/WholeFileCheck.h"

#include <functional>
#include <limits>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/TimeBound.h"

namespace {

// ---- The check in parts beside SQLite's own --------------------------------------------------------

constexpr int PAGE = 1024;
constexpr qint64 KEY_STEP = 10; // keys 10 apart, so that the rules are read in several ranges
constexpr int ROWS = 20000;

// A file of small pages: a large table with rules, an index and a NOT NULL column; a table without
// rowid, with a rule; two tables of one shape with an index each, whose indexes a case may swap; a
// small table whose rule ends in a comment; and definitions enough to spread the schema over pages.
void makeFile(const QString& path)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::Create);
    db.execute(QStringLiteral("PRAGMA page_size = %1").arg(PAGE));
    db.execute(QStringLiteral("CREATE TABLE Big (ID INTEGER PRIMARY KEY, G INTEGER CHECK (G BETWEEN 0 AND 1000), "
                              "T TEXT CHECK (length(T) <= 20), N TEXT NOT NULL DEFAULT '')"));
    db.execute(QStringLiteral("CREATE INDEX Big_G ON Big (G, ID)"));
    db.execute(QStringLiteral("CREATE TABLE Keyed (K TEXT PRIMARY KEY, V INTEGER CHECK (V >= 0)) WITHOUT ROWID"));
    db.execute(QStringLiteral("CREATE TABLE One (ID INTEGER PRIMARY KEY, V INTEGER)"));
    db.execute(QStringLiteral("CREATE TABLE Two (ID INTEGER PRIMARY KEY, V INTEGER)"));
    db.execute(QStringLiteral("CREATE INDEX One_V ON One (V)"));
    db.execute(QStringLiteral("CREATE INDEX Two_V ON Two (V)"));
    // A rule whose comment runs to the end of its line, as a definition typed by hand may hold.
    db.execute(QStringLiteral("CREATE TABLE C (ID INTEGER PRIMARY KEY, V INTEGER CHECK (V >= 0 -- never negative\n))"));
    // Definitions long enough for the schema's own tree to have an interior page, several leaves and
    // an overflow page.
    for (int t = 1; t <= 8; ++t) {
        QStringList columns;
        for (int c = 1; c <= 12; ++c) {
            columns << QStringLiteral("C%1 INTEGER CHECK (C%1 BETWEEN -2147483648 AND 2147483647)").arg(c);
        }
        db.execute(QStringLiteral("CREATE TABLE Wide%1 (ID INTEGER PRIMARY KEY, %2)").arg(t).arg(columns.join(u',')));
    }
    QStringList codes;
    for (int c = 0; c < 400; ++c) {
        codes << QString::number(c);
    }
    db.execute(QStringLiteral("CREATE TABLE Coded (ID INTEGER PRIMARY KEY, V INTEGER CHECK (V IN (%1)))")
                   .arg(codes.join(u',')));
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO Big SELECT i * ?, i % 1000, 'row ' || i, 'n' FROM n"),
        {ROWS, KEY_STEP});
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                              "INSERT INTO Keyed SELECT 'k' || i, i FROM n"));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO One SELECT i, i FROM n"));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO Two SELECT i, 1000 - i FROM n"));
    db.execute(QStringLiteral("INSERT INTO C VALUES (1, 0), (2, 5), (3, 9)"));
    db.execute(QStringLiteral("COMMIT"));
}

// Changes a file the program's way, with its rules and constraints set aside as another program
// could set them aside.
void changeAside(const QString& path, const QStringList& statements)
{
    dao::Database db;
    db.open(path);
    db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    for (const QString& sql : statements) {
        db.execute(sql);
    }
}

qint64 pageOf(const QString& path, const QString& tree, const QString& type, int nth)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    return db
        .queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno "
                                   "LIMIT 1 OFFSET ?"),
            {tree, type, nth})
        .toLongLong();
}

QByteArray bigEndian(quint32 v)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char((v >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

// Changes the big-endian field of width bytes at offset from the start of a page's b-tree header
// (past the file's header on page 1), answering what it held.
quint32 changeField(const QString& path, qint64 page, int offset, int width, const std::function<quint32(quint32)>& to)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return 0;
    }
    const qint64 at = (page - 1) * PAGE + (page == 1 ? 100 : 0) + offset;
    f.seek(at);
    quint32 held = 0;
    for (const char b : f.read(width)) {
        held = held << 8 | uchar(b);
    }
    const quint32 value = to(held);
    QByteArray bytes;
    for (int i = width - 1; i >= 0; --i) {
        bytes.append(char((value >> (8 * i)) & 0xff));
    }
    f.seek(at);
    EXPECT_EQ(f.write(bytes), width);
    return held;
}

void overwritePage(const QString& path, qint64 page, char byte)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * PAGE));
    ASSERT_EQ(f.write(QByteArray(PAGE, byte)), PAGE);
}

struct FileCase
{
    const char* name;
    std::function<void(const QString&)> change;
    bool rules;
    bool indexes;
    bool damaged;
    const char* told = ""; // a part of a problem told, where one must be
};

class WholeFileCheck : public testing::TestWithParam<FileCase>
{
};

// What SQLite's one PRAGMA finds in the file, checked as the check in parts is asked to check it.
QStringList pragmaFinds(const QString& path, bool rules, bool indexes)
{
    dao::Database db;
    db.open(path, dao::Database::Mode::Check);
    db.execute(rules ? QStringLiteral("PRAGMA ignore_check_constraints = OFF")
                     : QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    QStringList found;
    try {
        for (const QVariantList& r :
            db.queryRows(indexes ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check"))) {
            if (r.value(0).toString() != u"ok") {
                found << r.value(0).toString();
            }
        }
    } catch (const dao::Error& e) {
        found << e.description();
    }
    return found;
}

// Catches a part of the check left out, one that reads too little, or a plan that never ends: each
// kind of damage or broken rule is found by the check in parts exactly where SQLite's whole check
// finds it, with three connections side by side (so the large table's rules are read in ranges) and
// with one, within seconds.
TEST_P(WholeFileCheck, FindsWhatSQLitesOwnCheckFinds)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("check.db"));
    makeFile(path);
    c.change(path);
    ASSERT_EQ(!pragmaFinds(path, c.rules, c.indexes).isEmpty(), c.damaged)
        << pragmaFinds(path, c.rules, c.indexes).join(u'\n').toStdString();
    for (const int threads : {3, 1}) {
        dao::WholeFileCheck what;
        what.rules = c.rules;
        what.indexes = c.indexes;
        what.threads = threads;
        what.limit = std::chrono::seconds(20);
        const testsupport::TimeBound bound(std::chrono::seconds(40), c.name);
        const QStringList found = dao::checkWholeFile(path, what);
        EXPECT_EQ(!found.isEmpty(), c.damaged) << threads << " connections: " << found.join(u'\n').toStdString();
        if (threads > 1 && *c.told) {
            EXPECT_TRUE(found.join(u'\n').contains(QLatin1String(c.told))) << found.join(u'\n').toStdString();
        }
    }
}

const auto NOTHING = [](const QString&) {
};
const auto RULE_BROKEN_MID_TABLE = [](const QString& path) {
    changeAside(path, {QStringLiteral("UPDATE Big SET G = 5000 WHERE ID = %1").arg(ROWS / 2 * KEY_STEP)});
};
const auto RULE_BROKEN_LAST_KEY = [](const QString& path) {
    changeAside(
        path, {QStringLiteral("UPDATE Big SET T = 'far longer than twenty' WHERE ID = %1").arg(ROWS * KEY_STEP)});
};
const auto RULE_BROKEN_WITHOUT_ROWID = [](const QString& path) {
    changeAside(path, {QStringLiteral("UPDATE Keyed SET V = -1 WHERE K = 'k250'")});
};
// The definition without its NOT NULL while a row loses its value, then with it again.
const auto NULL_IN_NOT_NULL = [](const QString& path) {
    changeAside(
        path, {QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, 'NOT NULL', '') WHERE name = 'Big'")});
    changeAside(path,
        {QStringLiteral("UPDATE Big SET N = NULL WHERE ID = 70"),
            QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, 'N TEXT  DEFAULT', 'N TEXT NOT NULL DEFAULT') "
                           "WHERE name = 'Big'")});
};
// Each index of two tables of one shape takes the other's tree: every entry is sound, none is its
// table's.
const auto INDEXES_SWAPPED = [](const QString& path) {
    qint64 one = 0;
    qint64 two = 0;
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        one = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'One_V'")).toLongLong();
        two = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Two_V'")).toLongLong();
    }
    changeAside(path,
        {QStringLiteral("UPDATE sqlite_schema SET rootpage = %1 WHERE name = 'One_V'").arg(two),
            QStringLiteral("UPDATE sqlite_schema SET rootpage = %1 WHERE name = 'Two_V'").arg(one)});
};
// A page at the end of the file that no tree names, the header counting it.
const auto PAGE_NEVER_USED = [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / PAGE + 1;
    ASSERT_TRUE(f.seek(f.size()));
    ASSERT_EQ(f.write(QByteArray(PAGE, '\0')), PAGE);
    ASSERT_TRUE(f.seek(28));
    const QByteArray count = bigEndian(quint32(pages));
    ASSERT_EQ(f.write(count), 4);
};
// A leaf of one table made the second of another's: the table it left has lost it, and another
// page becomes one no tree names.
const auto PAGE_IN_TWO_TREES = [](const QString& path) {
    const qint64 interior = pageOf(path, QStringLiteral("Big"), QStringLiteral("internal"), 0);
    const qint64 stranger = pageOf(path, QStringLiteral("One"), QStringLiteral("leaf"), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The interior page's right-most child, in the bytes after its kind, free block, count and start.
    ASSERT_TRUE(f.seek((interior - 1) * PAGE + (interior == 1 ? 100 : 0) + 8));
    const QByteArray pointer = bigEndian(quint32(stranger));
    ASSERT_EQ(f.write(pointer), 4);
};
const auto LEAF_OVERWRITTEN = [](const QString& path) {
    overwritePage(path, pageOf(path, QStringLiteral("Big"), QStringLiteral("leaf"), 40), '\xA5');
};
// Rows deleted leave pages on the free list: the one PRAGMA checks such a file.
const auto FREE_PAGES = [](const QString& path) {
    changeAside(path, {QStringLiteral("DELETE FROM Big WHERE ID BETWEEN 1000 AND 60000")});
};
const auto FREE_PAGES_AND_RULE_BROKEN = [](const QString& path) {
    changeAside(path,
        {QStringLiteral("DELETE FROM Big WHERE ID BETWEEN 1000 AND 60000"),
            QStringLiteral("UPDATE Big SET G = -1 WHERE ID = 150000")});
};

// The fields of the schema's own pages, changed where only a check of that tree finds them.
const auto SCHEMA_ROOT_FREE_BLOCK = [](const QString& path) {
    changeField(path, 1, 1, 2, [](quint32) { return 1000; });
};
const auto SCHEMA_LEAF_FREE_BLOCK = [](const QString& path) {
    changeField(path, pageOf(path, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"), 0), 1, 2, [](quint32) {
        return 1000;
    });
};
const auto SCHEMA_ROOT_FRAGMENTS = [](const QString& path) {
    changeField(path, 1, 7, 1, [](quint32 held) { return held + 20; });
};
const auto SCHEMA_LEAF_FRAGMENTS = [](const QString& path) {
    changeField(path, pageOf(path, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"), 1), 7, 1, [](quint32 held) {
        return held + 20;
    });
};
// The key of page 1's first divider (a one-byte varint after the child's page number) made larger
// than the keys after it.
const auto SCHEMA_DIVIDER_KEY = [](const QString& path) {
    const quint32 cell = changeField(path, 1, 12, 2, [](quint32 held) { return held; });
    changeField(path, 1, int(cell) + 4 - 100, 1, [](quint32) { return 127; });
};
const auto SCHEMA_LEAF_CONTENT_START = [](const QString& path) {
    changeField(path, pageOf(path, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"), 2), 5, 2, [](quint32 held) {
        return held + 40;
    });
};
// The last overflow page of a long definition made to go on to another page.
const auto SCHEMA_OVERFLOW_NEXT = [](const QString& path) {
    changeField(path, pageOf(path, QStringLiteral("sqlite_schema"), QStringLiteral("overflow"), 0), 0, 4, [](quint32) {
        return 3;
    });
};
// Keys as far apart as keys go, in a table with rules.
const auto FAR_KEYS = [](const QString& path) {
    dao::Database db;
    db.open(path);
    db.execute(QStringLiteral("INSERT INTO C VALUES (?, 1), (?, 2)"), {qint64(-1), std::numeric_limits<qint64>::max()});
};
const auto FARTHEST_KEYS = [](const QString& path) {
    dao::Database db;
    db.open(path);
    db.execute(QStringLiteral("INSERT INTO C VALUES (?, 1), (?, 2)"),
        {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()});
};
const auto COMMENTED_RULE_BROKEN = [](const QString& path) {
    changeAside(path, {QStringLiteral("UPDATE C SET V = -1 WHERE ID = 2")});
};
// A table's root made that of another table of its shape, its own root (the file's last page) cut
// off: every page reads and every record fits, but two tables name one tree.
const auto TREE_NAMED_TWICE = [](const QString& path) {
    changeAside(path, {QStringLiteral("CREATE TABLE B (ID INTEGER PRIMARY KEY, V INTEGER)")});
    qint64 one = 0;
    qint64 pages = 0;
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        one = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'One'")).toLongLong();
        pages = db.queryValue(QStringLiteral("PRAGMA page_count")).toLongLong();
        ASSERT_EQ(
            db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'B'")).toLongLong(), pages);
    }
    changeAside(path, {QStringLiteral("UPDATE sqlite_schema SET rootpage = %1 WHERE name = 'B'").arg(one)});
    ASSERT_TRUE(QFile::resize(path, (pages - 1) * PAGE));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(28));
    ASSERT_EQ(f.write(bigEndian(quint32(pages - 1))), 4);
};

INSTANTIATE_TEST_SUITE_P(Damage,
    WholeFileCheck,
    testing::Values(FileCase {"Sound", NOTHING, true, true, false},
        FileCase {"RuleBrokenMidTable", RULE_BROKEN_MID_TABLE, true, false, true, "CHECK constraint failed in Big"},
        FileCase {"RuleBrokenRulesNotAsked", RULE_BROKEN_MID_TABLE, false, false, false},
        FileCase {"RuleBrokenAtTheLastKey", RULE_BROKEN_LAST_KEY, true, false, true, "CHECK constraint failed in Big"},
        FileCase {"RuleBrokenWithoutRowid", RULE_BROKEN_WITHOUT_ROWID, true, false, true},
        FileCase {"NullInNotNull", NULL_IN_NOT_NULL, false, false, true},
        FileCase {"IndexesSwapped", INDEXES_SWAPPED, true, true, true},
        FileCase {"IndexesSwappedQuick", INDEXES_SWAPPED, true, false, false},
        FileCase {"PageNeverUsed", PAGE_NEVER_USED, false, false, true, "is never used"},
        FileCase {"PageInTwoTrees", PAGE_IN_TWO_TREES, false, false, true},
        FileCase {"LeafOverwritten", LEAF_OVERWRITTEN, false, false, true},
        FileCase {"FreePages", FREE_PAGES, true, true, false},
        FileCase {"FreePagesAndRuleBroken", FREE_PAGES_AND_RULE_BROKEN, true, false, true},
        FileCase {"SchemaRootFreeBlock", SCHEMA_ROOT_FREE_BLOCK, false, false, true, "Page 1"},
        FileCase {"SchemaLeafFreeBlock", SCHEMA_LEAF_FREE_BLOCK, false, false, true},
        FileCase {"SchemaRootFragments", SCHEMA_ROOT_FRAGMENTS, false, false, true, "on page 1"},
        FileCase {"SchemaLeafFragments", SCHEMA_LEAF_FRAGMENTS, false, false, true},
        FileCase {"SchemaDividerKey", SCHEMA_DIVIDER_KEY, false, false, true},
        FileCase {"SchemaLeafContentStart", SCHEMA_LEAF_CONTENT_START, false, false, true},
        FileCase {"SchemaOverflowNext", SCHEMA_OVERFLOW_NEXT, false, false, true},
        FileCase {"FarKeys", FAR_KEYS, true, true, false},
        FileCase {"FarthestKeys", FARTHEST_KEYS, true, true, false},
        FileCase {"CommentedRuleBroken", COMMENTED_RULE_BROKEN, true, false, true, "CHECK constraint failed in C"},
        FileCase {"TreeNamedTwice", TREE_NAMED_TWICE, false, false, true, "2nd reference to page"}),
    [](const testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

} // namespace
