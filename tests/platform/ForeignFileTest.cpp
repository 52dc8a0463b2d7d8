#include "platform/dao/ForeignFile.h"

#include <chrono>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/TimeBound.h"

namespace {

using namespace std::chrono_literals;

const QString ENDLESS = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) SELECT count(*) FROM n");

// Catches a query on a file from outside that runs without end: the deadline stops it, an inner
// deadline gives way to the outer one again, and none is left on the connection afterwards.
TEST(Deadline, StopsAStatementThatRunsPastItAndNests)
{
    dao::Database db;
    db.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
    const testsupport::TimeBound bound(60s, "the deadline tests");
    {
        const dao::Deadline outer(db, 300ms);
        {
            const dao::Deadline inner(db, 10s);
        }
        const auto start = std::chrono::steady_clock::now();
        try {
            db.queryValue(ENDLESS);
            ADD_FAILURE() << "not stopped";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number() & 0xff, SQLITE_INTERRUPT);
            EXPECT_TRUE(dao::foreignFileError(e).contains(QStringLiteral("took too long")));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    EXPECT_EQ(db.queryValue(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                                           "< 100000) SELECT count(*) FROM n"))
                  .toLongLong(),
        100000);
}

// Catches a file from outside that a reader would run SQL of, or read a column of that is missing or
// declared for another kind of value: each is refused with the reason in words; a sound file and a
// missing optional table pass.
TEST(ForeignFile, RefusesWhatAReaderCannotTakeSayingWhy)
{
    using dao::ValueKind;
    const QList<dao::ForeignTable> shape {
        {QStringLiteral("Team"),
            {{QStringLiteral("ID"), ValueKind::Whole},
                {QStringLiteral("Name"), ValueKind::Text},
                {QStringLiteral("Average"), ValueKind::Number},
                {QStringLiteral("Notes"), ValueKind::Any}}},
        {QStringLiteral("Extra"), {{QStringLiteral("ID"), ValueKind::Whole}}, true},
    };
    const QString good
        = QStringLiteral("CREATE TABLE Team (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Average REAL, Notes)");

    const struct
    {
        const char* name;
        QStringList sql; // empty: the file is text
        const char* reason; // empty: the file passes
    } cases[] = {
        {"sound", {good}, ""},
        {"untyped columns", {QStringLiteral("CREATE TABLE team (id, name, average, notes)")}, ""},
        {"no table", {QStringLiteral("CREATE TABLE Other (ID)")}, "it has no table Team"},
        {"no column", {QStringLiteral("CREATE TABLE Team (ID, Name, Notes)")}, "its table Team has no column Average"},
        {"text for a whole number",
            {QStringLiteral("CREATE TABLE Team (ID VARCHAR(10), Name, Average, Notes)")},
            "its table Team declares column ID as VARCHAR(10), where it holds a whole number"},
        {"number for a text",
            {QStringLiteral("CREATE TABLE Team (ID, Name INT, Average, Notes)")},
            "declares column Name as INT, where it holds a text"},
        {"a view", {good, QStringLiteral("CREATE VIEW Peek AS SELECT * FROM Team")}, "(view Peek)"},
        {"a view in the table's place",
            {QStringLiteral("CREATE VIEW Team AS SELECT 1 AS ID, 'x' AS Name, 0.5 AS Average, '' AS Notes")},
            "(view Team)"},
        {"a trigger",
            {good, QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Team BEGIN DELETE FROM Team; END")},
            "(trigger t)"},
        {"a computed column",
            {QStringLiteral("CREATE TABLE Team (ID, Name, Average, Notes AS (Name || Name))")},
            "its table Team computes column Notes"},
        {"the optional table with a bad column", {good, QStringLiteral("CREATE TABLE Extra (ID TEXT)")}, "Extra"},
        {"not a database", {}, "it is not a database"},
    };

    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        if (c.sql.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("1,\"North\"\r\n").repeated(500));
        } else {
            dao::Database file;
            file.open(path, dao::Database::Mode::Create);
            for (const QString& sql : c.sql) {
                file.execute(sql);
            }
        }
        dao::Database db;
        db.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
        QString why;
        try {
            db.execute(QStringLiteral("ATTACH ? AS src"), {path});
            why = dao::foreignFileProblem(db, QStringLiteral("src"), path, shape);
        } catch (const dao::Error& e) {
            // Attaching reads the header: a file that is no database fails here already.
            why = dao::foreignFileError(e);
        }
        if (*c.reason) {
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << why.toStdString();
        } else {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }
}

} // namespace
