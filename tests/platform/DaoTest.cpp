#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Reader.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "support/TestDb.h"

namespace {

class DaoTest : public ::testing::Test
{
protected:
    testsupport::TestDb t {true};
    dao::Database& db = t.db();

    qint64 addTeam(const QString& name)
    {
        db.execute(QStringLiteral("INSERT INTO Team (Name) VALUES (?)"), {name});
        return db.lastInsertId();
    }
};

// Catches values spliced into SQL text: a quote in a name must arrive unchanged.
TEST_F(DaoTest, BoundValuesSurviveQuotes)
{
    const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE Team; --");
    const qint64 id = addTeam(hostile);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {id}).toString(), hostile);
    EXPECT_TRUE(db.tableExists(QStringLiteral("Team")));
}

// Text compares as the old engine did: without regard to case.
TEST_F(DaoTest, TextComparesWithoutCase)
{
    addTeam(QStringLiteral("Hawks"));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Team WHERE Name = 'hawks'")).toInt(), 1);
}

// A 16-bit column must refuse an overflow rather than wrap, through SQL and through a recordset.
TEST_F(DaoTest, IntegerColumnRefusesOverflow)
{
    db.execute(QStringLiteral("UPDATE Setup SET TeamID = 32767"));
    db.execute(QStringLiteral("INSERT INTO Setup (TeamID) VALUES (32767)"));
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO Setup (TeamID) VALUES (?)"), {32768}), dao::Error);
    dao::Recordset rs(db, QStringLiteral("SELECT * FROM Setup"));
    ASSERT_FALSE(rs.eof());
    rs.edit();
    EXPECT_THROW(rs.setField(QStringLiteral("TeamID"), 32768), dao::Error);
    rs.setField(QStringLiteral("TeamID"), -32768);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("teamid")).toInt(), -32768);
}

// Keys come from the insert and are never reused after the newest row is deleted.
TEST_F(DaoTest, CounterKeysAreNotReused)
{
    addTeam(QStringLiteral("A"));
    const qint64 b = addTeam(QStringLiteral("B"));
    db.execute(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {b});
    EXPECT_GT(addTeam(QStringLiteral("C")), b);
}

// Types come back in the program's form: Single as float, Yes/No as a flag stored -1.
TEST_F(DaoTest, RecordsetConvertsByColumnType)
{
    dao::Recordset rs(db, QStringLiteral("SELECT * FROM Player WHERE ID = ?"), {0});
    ASSERT_TRUE(rs.updatable());
    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("Ruth"));
    rs.setField(QStringLiteral("BoxOrd"), 1.1);
    rs.setField(QStringLiteral("DeleteCode"), true);
    rs.update();
    const qint64 id = rs.lastModified().toLongLong();
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT DeleteCode FROM Player WHERE ID = ?"), {id}).toInt(), -1);
    dao::Recordset back(db, QStringLiteral("select * from player where id = ?"), {id});
    ASSERT_FALSE(back.eof());
    EXPECT_EQ(back.field(QStringLiteral("BoxOrd")).typeId(), QMetaType::Float);
    EXPECT_FLOAT_EQ(back.field(QStringLiteral("BoxOrd")).toFloat(), 1.1f);
    EXPECT_TRUE(back.field(QStringLiteral("DELETECODE")).toBool());
    EXPECT_EQ(back.field(QStringLiteral("RuvataID")).toString(), QStringLiteral("0"));
}

// The forward-only reader must hand back what a recordset holds, row for row and in the same
// program form (float, bool, qint64), for a table query, a join and an empty result.
TEST_F(DaoTest, ReaderMatchesRecordset)
{
    const qint64 team = addTeam(QStringLiteral("Hawks"));
    db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name, BoxOrd, DeleteCode) VALUES (?, 'Ruth', 1.1, -1), "
                              "(?, 'Cobb', NULL, 0)"),
        {team, team});
    for (const QString& sql : {QStringLiteral("SELECT * FROM Player ORDER BY ID"),
             QStringLiteral("SELECT Player.Name, Team.Name AS TeamName, Player.BoxOrd FROM Player JOIN Team ON "
                            "Team.ID = Player.TeamID ORDER BY Player.ID"),
             QStringLiteral("SELECT * FROM Player WHERE ID = -1")}) {
        dao::Recordset rs(db, sql);
        dao::Reader rd(db, sql);
        ASSERT_EQ(rd.fieldCount(), rs.fieldCount()) << qPrintable(sql);
        int rows = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), rd.moveNext(), ++rows) {
            ASSERT_FALSE(rd.eof()) << qPrintable(sql);
            for (int c = 0; c < rs.fieldCount(); ++c) {
                EXPECT_EQ(rd.field(rs.fieldName(c).toUpper()), rs.field(c)) << qPrintable(rs.fieldName(c));
                EXPECT_EQ(rd.field(c).typeId(), rs.field(c).typeId()) << qPrintable(rs.fieldName(c));
            }
        }
        EXPECT_TRUE(rd.eof()) << qPrintable(sql);
        EXPECT_EQ(rows, rs.recordCount());
        EXPECT_THROW(rd.field(0), dao::Error); // past the last row
    }
    dao::Reader rd(db, QStringLiteral("SELECT * FROM Player"));
    EXPECT_THROW(rd.field(QStringLiteral("NoSuchColumn")), dao::Error);
}

// The player lists rely on DeleteCode defaulting to No.
TEST_F(DaoTest, NewPlayerIsNotDeleted)
{
    db.execute(QStringLiteral("INSERT INTO Player (Name) VALUES ('Cobb')"));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Player WHERE DeleteCode = 0")).toInt(), 1);
}

// League.Innings keeps its rule: 3 to 12 or Null.
TEST_F(DaoTest, LeagueInningsRule)
{
    for (const QVariant& ok : {QVariant(3), QVariant(12), QVariant()}) {
        EXPECT_NO_THROW(db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('L', ?)"), {ok}));
    }
    for (int bad : {2, 13}) {
        EXPECT_THROW(
            db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('L', ?)"), {bad}), dao::Error)
            << bad;
    }
}

// A text longer than its column is refused, not cut.
TEST_F(DaoTest, FixedTextWidthIsEnforced)
{
    db.execute(QStringLiteral("INSERT INTO Team (Name, RuvataID) VALUES ('T', ?)"), {QString(24, u'x')});
    EXPECT_THROW(db.execute(QStringLiteral("UPDATE Team SET RuvataID = ?"), {QString(25, u'x')}), dao::Error);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT RuvataID FROM Team")).toString(), QString(24, u'x'));
}

// Cursor moves, find and the edit buffer behave as the old recordsets did.
TEST_F(DaoTest, RecordsetNavigationAndFind)
{
    for (const char* n : {"Aces", "Bears", "Cubs"}) {
        addTeam(QString::fromLatin1(n));
    }
    dao::Recordset rs(db, QStringLiteral("SELECT * FROM Team ORDER BY Name"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Aces"));
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Cubs"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(QStringLiteral("Name")), dao::Error);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());

    const auto named = [](const QString& n) {
        return [n](const dao::Recordset& r) {
            return r.field(QStringLiteral("Name")).toString() == n;
        };
    };
    EXPECT_TRUE(rs.findFirst(named(QStringLiteral("Bears"))));
    const QVariant bears = rs.bookmark();
    EXPECT_FALSE(rs.findNext(named(QStringLiteral("Bears"))));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.bookmark(), bears); // a failed find leaves the cursor where it was

    rs.edit();
    rs.setField(QStringLiteral("City"), QStringLiteral("Chicago"));
    rs.cancelUpdate();
    EXPECT_TRUE(db.queryValue(QStringLiteral("SELECT City FROM Team WHERE ID = ?"), {bears}).isNull());

    rs.deleteRecord();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_THROW(rs.setField(QStringLiteral("City"), QStringLiteral("x")), dao::Error);
    EXPECT_THROW(rs.field(QStringLiteral("NoSuchColumn")), dao::Error);
}

// Seek uses the old index names; a join is read-only.
TEST_F(DaoTest, SeekOnNamedIndexAndReadOnlyJoins)
{
    for (int game : {7, 8}) {
        for (int i = 0; i < 3; ++i) {
            db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes) VALUES (?, ?)"), {game, QString::number(i)});
        }
    }
    auto plays = dao::Recordset::openTable(db, QStringLiteral("Play"));
    plays.setIndex(QStringLiteral("PlaysByGame"));
    ASSERT_TRUE(plays.seek({8}));
    EXPECT_EQ(plays.field(QStringLiteral("GameID")).toInt(), 8);
    EXPECT_EQ(plays.field(QStringLiteral("Codes")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(plays.seek({9}));
    EXPECT_THROW(plays.setIndex(QStringLiteral("NoSuchIndex")), dao::Error);

    auto stats = dao::Recordset::openTable(db, QStringLiteral("Stats"));
    stats.setIndex(QStringLiteral("AllIDs"));
    EXPECT_FALSE(stats.seek({1, 2, 3, 0, QStringLiteral("Player"), QStringLiteral("Game")}));

    dao::Recordset join(db, QStringLiteral("SELECT p.ID, g.ID FROM Play p JOIN Game g ON g.ID = p.GameID"));
    EXPECT_FALSE(join.updatable());
    EXPECT_THROW(join.addNew(), dao::Error);
}

// Nested units: an inner rollback dooms the whole unit; the destructor rolls back.
TEST_F(DaoTest, NestedTransactions)
{
    {
        dao::Transaction outer(db);
        addTeam(QStringLiteral("Kept"));
        {
            dao::Transaction inner(db);
            addTeam(QStringLiteral("Inner"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);

    {
        dao::Transaction outer(db);
        addTeam(QStringLiteral("Lost"));
        {
            dao::Transaction inner(db);
            addTeam(QStringLiteral("Lost too"));
        } // no commit: rolls back
        EXPECT_THROW(outer.commit(), dao::Error);
    }
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);
    EXPECT_EQ(db.transactionDepth(), 0);

    {
        dao::Transaction tx(db);
        addTeam(QStringLiteral("Never committed"));
    }
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);
}

// A failing statement reports the SQL and the engine's code.
TEST_F(DaoTest, ErrorsCarrySqlAndNumber)
{
    try {
        db.execute(QStringLiteral("SELECT * FROM NoSuchTable WHERE x = ?"), {1});
        FAIL() << "no error";
    } catch (const dao::Error& e) {
        EXPECT_TRUE(e.sql().contains(QStringLiteral("NoSuchTable")));
        EXPECT_NE(e.number(), 0);
        EXPECT_FALSE(e.description().isEmpty());
    }
    dao::Statement st(db, QStringLiteral("SELECT :a"));
    EXPECT_THROW(st.bind(QStringLiteral(":b"), 1), dao::Error);
}

// A file that is not a database is refused at open.
TEST(DaoOpen, RefusesNonDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    dao::Database db;
    EXPECT_THROW(db.open(path), dao::Error);
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.open(dir.filePath(QStringLiteral("missing.mdb"))), dao::Error);
}

struct SqlCase
{
    const char* name;
    const char* sql;
    QVariant expected;
};

// A table of SQL cases run on one in-memory database, opened (with the program's functions and
// collation registered) for the whole table.
template <class Case> class MemoryDbTableTest : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite()
    {
        s_db = new dao::Database;
        s_db->open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
    }

    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    static inline dao::Database* s_db = nullptr;
};

class JetFunctionTest : public MemoryDbTableTest<SqlCase>
{
};

// The functions stored queries and formulas rely on, with the old engine's results.
TEST_P(JetFunctionTest, Computes)
{
    const SqlCase& c = GetParam();
    const QVariant got = s_db->queryValue(QString::fromUtf8(c.sql));
    if (c.expected.isNull()) {
        EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
    } else if (c.expected.typeId() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
    } else {
        EXPECT_EQ(got.toString(), c.expected.toString());
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
    JetFunctionTest,
    ::testing::Values(SqlCase {"val_paren", "SELECT val('12)')", 12},
        SqlCase {"val_blank", "SELECT val(' 7')", 7},
        SqlCase {"val_empty", "SELECT val('')", 0},
        SqlCase {"val_neg", "SELECT val('-3x')", -3},
        SqlCase {"val_newline", "SELECT val('12' || char(10) || '3[45](67)')", 123},
        SqlCase {"val_decimal", "SELECT val('2.5e1x')", 25.0},
        SqlCase {"val_null", "SELECT val(NULL)", QVariant()},
        SqlCase {"val_long_hex", "SELECT val('&H' || '123456789ABCDEF0123')", 0},
        SqlCase {"sgn_neg", "SELECT sgn(-5)", -1},
        SqlCase {"sgn_zero", "SELECT sgn(0)", 0},
        SqlCase {"sgn_pos", "SELECT sgn(5)", 1},
        SqlCase {"iif_true", "SELECT iif(-1, 'a', 'b')", QStringLiteral("a")},
        SqlCase {"iif_null", "SELECT iif(NULL, 'a', 'b')", QStringLiteral("b")},
        SqlCase {"ucase", "SELECT ucase('Pellark x')", QStringLiteral("PELLARK X")},
        SqlCase {"instr_found", "SELECT instr('abcPELLARK', 'pellark')", 4},
        SqlCase {"instr_start", "SELECT instr(3, 'abab', 'ab')", 3},
        SqlCase {"instr_absent", "SELECT instr('abc', 'z')", 0},
        SqlCase {"mid", "SELECT mid('abcdef', 2, 3)", QStringLiteral("bcd")},
        SqlCase {"nz", "SELECT nz(NULL, 4)", 4}),
    [](const ::testing::TestParamInfo<SqlCase>& row) { return std::string(row.param.name); });

struct CollationCase
{
    const char* name;
    const char* first;
    const char* second;
    int order; // -1: first sorts before second, 0: alike, 1: after
};

class AlphabetTest : public MemoryDbTableTest<CollationCase>
{
};

// The report sorts' collation: accented and special letters among their base letters, case ignored,
// and names alike by their letters in the text columns' own order.
TEST_P(AlphabetTest, SortsNamesByTheirLetters)
{
    const CollationCase& c = GetParam();
    const QVariant got = s_db->queryValue(QStringLiteral("SELECT CASE WHEN ?1 < ?2 COLLATE ALPHABET THEN -1 "
                                                         "WHEN ?1 = ?2 COLLATE ALPHABET THEN 0 ELSE 1 END"),
        {QString::fromUtf8(c.first), QString::fromUtf8(c.second)});
    EXPECT_EQ(got.toInt(), c.order);
}

INSTANTIATE_TEST_SUITE_P(Table,
    AlphabetTest,
    ::testing::Values(CollationCase {"acute_before_next_letter", "Álvarez", "Baker", -1},
        CollationCase {"diaeresis_after_a", "Zoë", "Álvarez", 1},
        CollationCase {"cedilla_with_c", "Çelik", "Dent", -1},
        CollationCase {"tilde_with_n", "Peña", "Pérez", -1},
        CollationCase {"stroke_with_o", "Øster", "Otto", -1},
        CollationCase {"stroke_with_l", "Łukasz", "Lynn", -1},
        CollationCase {"sharp_s_as_ss", "Straße", "Strasser", -1},
        CollationCase {"case_ignored", "abc", "ABD", -1},
        CollationCase {"alike_letters_plain_first", "Pena", "Peña", -1},
        CollationCase {"alike_under_nocase", "peña", "Peña", 0}),
    [](const ::testing::TestParamInfo<CollationCase>& row) { return std::string(row.param.name); });

} // namespace
