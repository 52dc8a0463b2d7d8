/*
 * Checks the database file that TestDb provides against frame::catalogue(): every table and column
 * present, no extra columns, the expected named indexes, the schema version, and the defaults in
 * the single Setup row. Each test gets its own TestDb through the ShippedDb fixture. The columns()
 * helper reads each column's name and declared type in table order, so two tables can be compared
 * pair by pair.
 */
#include "frame/Catalogue.h"

#include <gtest/gtest.h>

#include "platform/dao/Database.h"
#include "support/TestDb.h"

namespace {

struct ColumnInfo
{
    QString name;
    QString type;
    // The defaulted comparison matches both name and type, so QList equality fails on any
    // differing pair or on the same columns in another order.
    bool operator==(const ColumnInfo&) const = default;
};

QList<ColumnInfo> columns(dao::Database& db, const QString& table)
{
    QList<ColumnInfo> out;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
        out.append({r.value(0).toString(), r.value(1).toString()});
    }
    return out;
}

class ShippedDb : public ::testing::Test
{
protected:
    testsupport::TestDb t;
};

// The shipped file holds every table and column of the catalogue, the upgrade's columns included.
TEST_F(ShippedDb, HoldsEveryCatalogueColumn)
{
    for (const auto& table : frame::catalogue()->tables()) {
        const QStringList stored = t.db().columnNames(table.name);
        ASSERT_FALSE(stored.isEmpty()) << table.name.toStdString();
        for (const auto& f : table.fields) {
            EXPECT_TRUE(stored.contains(f.name)) << table.name.toStdString() << "." << f.name.toStdString();
        }
        // The contains loop above only proves that catalogue columns are stored; equal counts also
        // rule out stored columns the catalogue does not list.
        EXPECT_EQ(stored.size(), table.fields.size()) << table.name.toStdString();
    }
    for (const char* c : {"StatStrikeoutsCS", "StatStrikeoutsCL"}) {
        EXPECT_TRUE(t.db().columnNames(QStringLiteral("Stats")).contains(QString::fromLatin1(c)));
    }
    for (const char* table : {"League", "Team", "Player", "Game"}) {
        EXPECT_TRUE(t.db().columnNames(QString::fromLatin1(table)).contains(QStringLiteral("RuvataID")));
    }
    EXPECT_FALSE(t.db().columnNames(QStringLiteral("Stats")).contains(QStringLiteral("Junk")));
    EXPECT_EQ(t.db().userVersion(), frame::SCHEMA_VERSION);
    EXPECT_TRUE(t.db().integrityCheck());
}

// Season accumulation adds column i to column i: Stats and StatsYTD must match name for name, type for type.
TEST_F(ShippedDb, StatsAndStatsYtdAreAlike)
{
    EXPECT_EQ(columns(t.db(), QStringLiteral("Stats")), columns(t.db(), QStringLiteral("StatsYTD")));
}

// The named indexes the program seeks on exist under their table-prefixed names.
TEST_F(ShippedDb, NamedIndexesExist)
{
    const auto idx = [&](const char* name) {
        // Exactly one schema row of type index under that name; a missing index, or a name used by
        // something other than an index, gives 0.
        return t.db()
                   .queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?"),
                       {QString::fromLatin1(name)})
                   .toInt()
            == 1;
    };
    for (const char* n : {"Stats_AllIDs",
             "StatsYTD_AllIDs",
             "StatsYTD_TeamID",
             "Statistics_UserCode",
             "Play_PlaysByGame",
             "League_RuvataID",
             "Team_RuvataID",
             "Player_RuvataID",
             "Game_RuvataID"}) {
        EXPECT_TRUE(idx(n)) << n;
    }
}

// The settings row ships with the values a new installation starts from.
TEST_F(ShippedDb, SetupRow)
{
    const auto rows = t.db().queryRows(QStringLiteral(
        "SELECT ID, Type, Batters, Fielders, InningsPerGame, InningRecap, DisplayStats, StatHead1, StatHead5, WebAddr, "
        "WebAddrGet, TeamID, CurrentGameID, DefenseVisible, ScoreboardWinVisible, Version, Build FROM Setup"));
    // Stops here on an empty or multi-row table, before rows.first() is read.
    ASSERT_EQ(rows.size(), 1);
    const auto& r = rows.first();
    // Indexes follow the SELECT list: 0 ID, 1 Type, 4 InningsPerGame, 6 DisplayStats, and so on;
    // Batters, Fielders, InningRecap, TeamID and CurrentGameID are fetched but not checked.
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_EQ(r.value(1).toInt(), 1);
    EXPECT_EQ(r.value(4).toInt(), 9);
    EXPECT_EQ(r.value(6).toInt(), 1);
    EXPECT_EQ(r.value(7).toString(), QStringLiteral("User1"));
    EXPECT_EQ(r.value(8).toString(), QStringLiteral("User5"));
    EXPECT_EQ(r.value(9).toString(), frame::BUILTIN_UPLOAD_ADDRESS);
    EXPECT_EQ(r.value(10).toString(), frame::BUILTIN_UPLOAD_ADDRESS);
    EXPECT_TRUE(frame::BUILTIN_UPLOAD_ADDRESS.endsWith(QStringLiteral("/baseball/upload/login.cfm")));
    EXPECT_EQ(r.value(13).toInt(), -1);
    EXPECT_EQ(r.value(14).toInt(), -1);
    // Compared as float so that a stored 14.01 matches within float precision rather than exactly.
    EXPECT_FLOAT_EQ(float(r.value(15).toDouble()), 14.01f);
    EXPECT_EQ(r.value(16).toInt(), 4);
}

} // namespace
