#include "platform/SqliteFileFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/dao/Database.h"

namespace {

namespace format = platform::sqlitefile;

// Catches a usable size that forgets the reserved bytes and a local-payload rule off at its edges:
// SQLite writes one-row tables of payloads about the two bounds of the rule (the most a cell holds on
// its page, and the largest remainder that still goes on it) in a file of 1 KB pages with 32 reserved
// bytes, and the part of each payload on its leaf, as SQLite's own page statistics count it, is the
// rule's.
TEST(SqliteFileFormat, LocalPayloadIsSQLitesOnPagesWithReservedBytes)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("format.db"));
    constexpr int PAGE = 1024;
    constexpr int RESERVED = 32;
    // usable 992: most on the page 957, least 99; the rest goes to overflow pages of 988 bytes.
    const QList<qint64> payloads {100, 957, 958, 1087, 1088, 1944, 1945, 1946, 2933, 2934};
    QList<qint64> local;
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::Create);
        db.execute(QStringLiteral("PRAGMA page_size = %1").arg(PAGE));
        // The call answers the count it replaced in the same place.
        int reserve = RESERVED;
        ASSERT_EQ(sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve), SQLITE_OK);
        for (qsizetype i = 0; i < payloads.size(); ++i) {
            // A record of one blob of n bytes (58 to 8185) takes a header of three bytes.
            db.execute(QStringLiteral("CREATE TABLE t%1 (b BLOB)").arg(i));
            db.execute(QStringLiteral("INSERT INTO t%1 VALUES (zeroblob(?))").arg(i), {payloads.at(i) - 3});
        }
        for (qsizetype i = 0; i < payloads.size(); ++i) {
            local << db.queryValue(QStringLiteral("SELECT payload FROM dbstat WHERE name = ? AND pagetype = 'leaf'"),
                           {QStringLiteral("t%1").arg(i)})
                         .toLongLong();
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(format::HEADER_BYTES);
    ASSERT_TRUE(format::hasMagic(header));
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 pageSize = format::pageSizeOf(format::u16(bytes + format::PAGE_SIZE_AT));
    ASSERT_EQ(pageSize, quint32(PAGE));
    ASSERT_EQ(bytes[format::RESERVED_AT], RESERVED);
    const quint32 usable = format::usableSize(pageSize, bytes[format::RESERVED_AT]);
    EXPECT_EQ(usable, 992u);
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        EXPECT_EQ(format::localPayload(quint64(payloads.at(i)), usable), local.at(i)) << payloads.at(i);
    }
}

} // namespace
