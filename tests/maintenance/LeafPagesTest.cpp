#include "maintenance/LeafPages.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <sys/resource.h>

namespace {

using maintenance::filework::decodeRecord;
using maintenance::filework::LeafPage;
using maintenance::filework::LeafPages;

// A file SQLite wrote: a table of rows with every kind of value, some long enough to run over pages
// of their own, a second table, and pages on the free list from rows deleted.
class LeafPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = QDir(dir.path()).filePath(QStringLiteral("pages.db"));
        dao::Database db;
        db.open(path, dao::Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Thing (ID INTEGER PRIMARY KEY, Name TEXT, Size REAL, Data BLOB, "
                                  "N INTEGER)"));
        db.execute(QStringLiteral("CREATE TABLE Other (ID INTEGER PRIMARY KEY, Note TEXT)"));
        db.execute(QStringLiteral("CREATE INDEX Thing_Name ON Thing (Name)"));
        db.execute(QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600) INSERT INTO Thing SELECT "
            "i * 3, 'thing ' || i || CASE WHEN i % 50 = 0 THEN hex(randomblob(6000)) ELSE '' END, i / 4.0, "
            "CASE WHEN i % 7 = 0 THEN randomblob(i % 20) END, CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN 0 WHEN 2 "
            "THEN 1 WHEN 3 THEN -i * 1000003 ELSE i * 4294967311 END FROM c"));
        db.execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) "
                                  "INSERT INTO Other SELECT i, 'note ' || i FROM c"));
        db.execute(QStringLiteral("DELETE FROM Other WHERE ID > 100"));
        for (const QVariantList& r : db.queryRows(QStringLiteral("SELECT rowid, * FROM Thing"))) {
            rows.insert(r.value(0).toLongLong(), r.mid(1));
        }
        freeCount = db.queryValue(QStringLiteral("PRAGMA freelist_count")).toInt();
        root = quint32(
            db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Thing'")).toUInt());
        for (const QVariantList& r : db.queryRows(QStringLiteral(
                 "SELECT pageno FROM dbstat WHERE name = 'Thing' AND pagetype = 'leaf' ORDER BY pageno"))) {
            leaves << quint32(r.value(0).toUInt());
        }
        pageSize = db.queryValue(QStringLiteral("PRAGMA page_size")).toInt();
        overflowPages = db.queryRows(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Thing' AND pagetype = "
                                                    "'overflow' ORDER BY pageno"));
        db.close();
        QFile f(path);
        bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // An overflow page that another follows: its first four bytes name the next.
        for (const QVariantList& r : overflowPages) {
            const qint64 at = (r.value(0).toLongLong() - 1) * pageSize;
            if (overflow == 0 && bytes.mid(at, 4) != QByteArray(4, '\0')) {
                overflow = quint32(r.value(0).toUInt());
            }
        }
    }

    void write(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Every record of every leaf of the table, by key, and whether a leaf was found damaged.
    static QMap<qint64, QVariantList> recordsOn(const LeafPages& pages, const QList<quint32>& leaves, bool* damaged)
    {
        QMap<qint64, QVariantList> read;
        for (const quint32 leaf : leaves) {
            const std::optional<LeafPage> page = pages.tableLeaf(leaf);
            if (!page) {
                *damaged = true;
                continue;
            }
            *damaged = *damaged || page->damaged;
            for (const auto& r : page->records) {
                read.insert(r.key, r.values);
            }
        }
        return read;
    }

    QTemporaryDir dir;
    QString path;
    QMap<qint64, QVariantList> rows;
    int freeCount = 0;
    quint32 root = 0;
    QList<quint32> leaves;
    int pageSize = 0;
    QList<QVariantList> overflowPages;
    quint32 overflow = 0;
    QByteArray bytes;
};

// Catches a reading of the file format that gets a value, a key, an overflow page or the free list
// wrong: every row SQLite reads is read on its leaf the same, value by value, no leaf is taken for
// damaged, the table's tree reaches exactly its leaves, and the free list holds as many pages as
// SQLite counts.
TEST_F(LeafPagesTest, ReadsEveryRowAsSQLiteDoes)
{
    ASSERT_GT(freeCount, 0);
    ASSERT_GT(leaves.size(), 10);
    const LeafPages pages(path);

    bool damaged = false;
    const QMap<qint64, QVariantList> read = recordsOn(pages, leaves, &damaged);
    EXPECT_FALSE(damaged);
    ASSERT_EQ(read.keys(), rows.keys());
    for (auto r = rows.begin(); r != rows.end(); ++r) {
        QVariantList expected = r.value();
        expected[0] = QVariant(); // the key is the row's key, its column empty in the record
        const QVariantList got = read.value(r.key());
        ASSERT_EQ(got.size(), expected.size()) << r.key();
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got.at(i).isNull(), expected.at(i).isNull()) << r.key() << " column " << i;
            if (!expected.at(i).isNull()) {
                EXPECT_EQ(got.at(i).toString(), expected.at(i).toString()) << r.key() << " column " << i;
            }
        }
    }

    const QHash<quint32, quint32> reached = pages.leavesReached({root});
    QList<quint32> found = reached.keys();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, leaves);
    EXPECT_EQ(pages.freePages().size(), freeCount);
    EXPECT_EQ(pages.firstRecordColumns(leaves.first()), 5);
}

// Catches a reading that loops, runs past the file or takes garbage for a row, on damage of any kind:
// a leaf's cell count, its cell places and its cells' bytes, a run of overflow pages made into a loop,
// an interior page pointing back at itself, a free list that comes back on itself. Every reading ends,
// a leaf whose cells cannot be placed or whose overflow pages loop is told, and every record of the
// leaves the damage did not touch is the row SQLite gave before.
TEST_F(LeafPagesTest, DamageOfAnyKindEndsWithTheRowsThatRead)
{
    const testsupport::TimeBound bound(std::chrono::seconds(60), "damaged pages");
    ASSERT_GT(overflow, 0u);
    const auto at = [&](quint32 page, int offset) {
        return qint64(page - 1) * pageSize + offset;
    };

    struct Damage
    {
        const char* name;
        qint64 offset;
        QByteArray bytes;
    };

    const auto pageNumber = [](quint32 n) {
        const char number[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return QByteArray(number, 4);
    };
    const quint32 middle = leaves.at(leaves.size() / 2);
    const QList<Damage> damages {
        {"cell count", at(middle, 3), QByteArray("\xff\xff", 2)},
        {"cell places", at(middle, 8), QByteArray(40, '\xff')},
        {"cell bytes", at(middle, pageSize - 300), QByteArray(200, '\x81')},
        {"cell bytes zeroed", at(middle, pageSize / 2), QByteArray(pageSize / 2, '\0')},
        {"overflow page pointing at itself", at(overflow, 0), pageNumber(overflow)},
        {"free list coming back on itself", 32, pageNumber(2)},
        {"root pointing at itself", at(root, 8), pageNumber(root)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        QByteArray broken = bytes;
        broken.replace(d.offset, d.bytes.size(), d.bytes);
        write(broken);
        const LeafPages pages(path);
        bool damaged = false;
        const QMap<qint64, QVariantList> read = recordsOn(pages, leaves, &damaged);
        // Damage inside a value leaves a record that decodes: the other leaves' rows are as they were.
        bool middleDamaged = false;
        const QMap<qint64, QVariantList> onMiddle = recordsOn(pages, {middle}, &middleDamaged);
        for (auto r = read.begin(); r != read.end(); ++r) {
            ASSERT_TRUE(rows.contains(r.key()) || onMiddle.contains(r.key())) << r.key();
            if (!onMiddle.contains(r.key())) {
                EXPECT_EQ(r.value().value(1).toString(), rows.value(r.key()).value(1).toString()) << r.key();
            }
        }
        pages.leavesReached({root});
        pages.freePages();
        const QByteArray name(d.name);
        if (name == "cell count" || name == "cell places" || name.startsWith("overflow")) {
            EXPECT_TRUE(damaged);
            EXPECT_LT(read.size(), rows.size());
            EXPECT_GT(read.size(), rows.size() / 2);
        }
    }
}

// Catches a walk of the trees whose work list grows with every child an interior page names rather
// than with the pages of the file: a file grown by thousands of interior pages, each naming hundreds
// of the others, is walked with no more memory than a small part of the file's size, and no leaf is
// found among them.
TEST_F(LeafPagesTest, WalkOfInteriorPagesNamingEachOtherStaysWithinTheFile)
{
    constexpr quint32 ADDED = 8000;
    const quint32 first = quint32(bytes.size() / pageSize) + 1;
    const int cells = (pageSize - 12) / 7;
    {
        QByteArray grown = bytes;
        grown.reserve(bytes.size() + qint64(ADDED) * pageSize);
        for (quint32 n = 0; n < ADDED; ++n) {
            QByteArray page(pageSize, '\0');
            const auto put32 = [&page](int at, quint32 v) {
                for (int i = 0; i < 4; ++i) {
                    page[at + i] = char(v >> (24 - 8 * i));
                }
            };
            page[0] = char(0x05);
            page[3] = char(cells >> 8);
            page[4] = char(cells & 0xff);
            const int content = 12 + 2 * cells;
            page[5] = char(content >> 8);
            page[6] = char(content & 0xff);
            put32(8, first + (n + 1) % ADDED);
            for (int i = 0; i < cells; ++i) {
                const int cell = content + 5 * i;
                page[12 + 2 * i] = char(cell >> 8);
                page[13 + 2 * i] = char(cell & 0xff);
                put32(cell, first + (n + quint32(i) + 2) % ADDED);
                page[cell + 4] = char(i & 0x7f);
            }
            grown += page;
        }
        write(grown);
    }
    const LeafPages pages(path);
    ASSERT_EQ(pages.pageCount(), first + ADDED - 1);
    [[maybe_unused]] const auto peakKiB = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss);
    };
    [[maybe_unused]] const qint64 before = peakKiB();

    const QHash<quint32, quint32> reached = pages.leavesReached({first});

    EXPECT_TRUE(reached.isEmpty());
#ifndef __SANITIZE_ADDRESS__
    // Not under the address sanitizer: it keeps every freed block aside for a while and pads each one,
    // so the peak says more of it than of the walk.
    const qint64 fileKiB = qint64(pages.pageCount()) * pageSize / 1024;
    EXPECT_LT(peakKiB() - before, fileKiB / 2)
        << "the walk took " << peakKiB() - before << " KiB for a file of " << fileKiB << " KiB";
#endif
}

// Catches a record decoded from bytes that are no record: a type that is none, a header longer than
// the record, values running past its end or stopping short of it.
TEST(DecodeRecord, TakesOnlyWholeRecords)
{
    struct Case
    {
        const char* name;
        QByteArray record;
        int values; // -1: no record
    };

    const QList<Case> cases {
        {"integer and text",
            QByteArray("\x03\x01\x13"
                       "\x2a"
                       "abc",
                7),
            2},
        {"empty", QByteArray("\x01", 1), 0},
        {"zero and one", QByteArray("\x03\x08\x09", 3), 2},
        {"type that is none", QByteArray("\x02\x0a", 2), -1},
        {"header past the end", QByteArray("\x09\x01", 2), -1},
        {"value past the end", QByteArray("\x02\x06\x01", 3), -1},
        {"bytes after the last value", QByteArray("\x02\x01\x2a\x00", 4), -1},
        {"nothing", QByteArray(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QVariantList> values = decodeRecord(c.record);
        EXPECT_EQ(values ? int(values->size()) : -1, c.values);
    }
    EXPECT_EQ(decodeRecord(QByteArray("\x03\x01\x13"
                                      "\x2a"
                                      "abc",
                               7))
                  ->value(1)
                  .toString(),
        QStringLiteral("abc"));
}

} // namespace
