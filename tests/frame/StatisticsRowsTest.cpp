// The built-in statistic definitions of the shipped database.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "support/TestDb.h"

namespace {

// The SELECT list fixes the column order that ROW_COLUMNS mirrors. The tests add their own WHERE
// clause after it, or use it bare to read every definition.
const QString ROW_SQL = QStringLiteral(
    "SELECT StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType "
    "FROM Statistics");

// The names must stay in the same order as the SELECT list in ROW_SQL, because field() turns a
// name into a position in the row. For example, "OrderNo" is index 3, the fourth value.
const QStringList ROW_COLUMNS = {QStringLiteral("StatisticID"),
    QStringLiteral("UserCode"),
    QStringLiteral("CompCode"),
    QStringLiteral("OrderNo"),
    QStringLiteral("Formula"),
    QStringLiteral("DefDecPositions"),
    QStringLiteral("DefaultCaption"),
    QStringLiteral("StatType"),
    QStringLiteral("TotalType")};

QVariant field(const QVariantList& row, const char* column)
{
    // A name missing from ROW_COLUMNS gives indexOf -1, and QList::value returns a default, null
    // QVariant for that index. So a misspelt column reads as null rather than failing.
    return row.value(ROW_COLUMNS.indexOf(QString::fromLatin1(column)));
}

// A row the program relies on: found by key when it has a fixed one, else by its user name. Only the
// columns listed are checked; a null QVariant expects a NULL in the file.
struct FixedRow
{
    const char* name;
    // Rows with key 0 are looked up by userCode instead, so that UserCode must be unique in the
    // table.
    qint64 key; // 0: the key is not fixed
    const char* userCode;
    // Pairs of column name and expected value. Only these columns are compared, and the value's
    // type picks how they are compared in HasItsValues.
    std::vector<std::pair<const char*, QVariant>> expected;
};

// gtest calls this to print a parameter in failure messages, so a failure shows the row's name
// instead of raw bytes.
void PrintTo(const FixedRow& r, std::ostream* os)
{
    *os << r.name;
}

// Each parameter gets a fresh fixture and so its own TestDb, so no row check sees another test's
// changes.
class FixedStatisticRow : public ::testing::TestWithParam<FixedRow>
{
protected:
    testsupport::TestDb t;
};

// A fixed definition missing or holding another column, caption or order breaks reports, formulas and the upgrade.
TEST_P(FixedStatisticRow, HasItsValues)
{
    const FixedRow& p = GetParam();
    // A nonzero key selects by StatisticID. For example, ClutchSwinging looks up row 100, while
    // Comment (key 0) is looked up by UserCode "Comment".
    const auto rows = p.key != 0
        ? t.db().queryRows(ROW_SQL + QStringLiteral(" WHERE StatisticID = ?"), {p.key})
        : t.db().queryRows(ROW_SQL + QStringLiteral(" WHERE UserCode = ?"), {QString::fromLatin1(p.userCode)});
    // ASSERT rather than EXPECT, so the test stops before rows.first() is called on an empty
    // result.
    ASSERT_EQ(rows.size(), 1);
    const QVariantList& row = rows.first();
    // UserCode is always checked. For rows found by key, this is what ties the fixed number to the
    // expected name.
    EXPECT_EQ(field(row, "UserCode").toString(), QString::fromLatin1(p.userCode));
    for (const auto& [column, want] : p.expected) {
        const QVariant got = field(row, column);
        // An expected null demands a NULL in the database, as for Comment's Formula.
        if (want.isNull()) {
            EXPECT_TRUE(got.isNull()) << column;
        } else if (want.typeId() == QMetaType::Int) {
            EXPECT_EQ(got.toLongLong(), want.toLongLong()) << column;
        } else {
            // Everything else, including every s() value, is compared as text.
            EXPECT_EQ(got.toString(), want.toString()) << column;
        }
    }
}

// Wrapping text in a QString keeps string expectations out of the Int branch and gives them the
// text comparison.
QVariant s(const char* text)
{
    return QString::fromLatin1(text);
}

// The two StatType values the table uses. EveryRowShowsARealColumnAndEveryColumnIsShown accepts no
// others.
const QVariant STATISTICS = s("Statistics");
const QVariant TEAM = s("Team");

// The lambda names each instance after FixedRow::name, so every name must be unique and a valid
// test name.
INSTANTIATE_TEST_SUITE_P(Shipped,
    FixedStatisticRow,
    ::testing::Values(
        FixedRow {
            "StrikeoutsSwinging", 16, "Strikeouts-S", {{"CompCode", s("StatStrikeoutsS")}, {"StatType", STATISTICS}}},
        FixedRow {
            "StrikeoutsLooking", 17, "Strikeouts-L", {{"CompCode", s("StatStrikeoutsL")}, {"StatType", STATISTICS}}},
        FixedRow {"StrikeoutsTotal",
            85,
            "Strikeouts",
            {{"CompCode", s("")}, {"Formula", s("[16] + [17] + [100] + [101]")}, {"StatType", STATISTICS}}},
        FixedRow {"ClutchSwinging",
            100,
            "Strikeouts-CS",
            {{"CompCode", s("statstrikeoutsCS")},
                {"OrderNo", 125},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("K-CS")},
                {"StatType", STATISTICS},
                {"TotalType", 1}}},
        FixedRow {"ClutchLooking",
            101,
            "Strikeouts-CL",
            {{"CompCode", s("statstrikeoutsCL")},
                {"OrderNo", 126},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("K-CL")},
                {"StatType", STATISTICS},
                {"TotalType", 1}}},
        FixedRow {"Walks", 11, "Walks", {{"CompCode", s("StatWalks")}, {"DefaultCaption", s("BB")}}},
        FixedRow {"WalksAllowed", 61, "Walks Allowed", {{"CompCode", s("PitchWalks")}, {"DefaultCaption", s("BB")}}},
        FixedRow {"WalksTotal",
            102,
            "Walks Total",
            {{"CompCode", s("")},
                {"Formula", s("[11] + [12]")},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("BB")},
                {"StatType", STATISTICS}}},
        FixedRow {"WalksAllowedTotal",
            103,
            "Walks Allowed Total",
            {{"CompCode", s("")},
                {"Formula", s("[61] + [62]")},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("BB")},
                {"StatType", STATISTICS}}},
        FixedRow {"Comment",
            0,
            "Comment",
            {{"CompCode", s("Comments")},
                {"OrderNo", 14},
                {"Formula", QVariant()},
                {"DefaultCaption", s("Commnt")},
                {"StatType", TEAM}}},
        FixedRow {"Position",
            0,
            "Position2",
            {{"CompCode", s("Position")},
                {"OrderNo", 13},
                {"Formula", s(" ")},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("Pos")},
                {"StatType", TEAM},
                {"TotalType", 1}}},
        FixedRow {"DoublePlay",
            0,
            "DoublePlay",
            {{"CompCode", s("defdoubleplays")},
                {"OrderNo", 63},
                {"Formula", s(" ")},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("DP")},
                {"StatType", STATISTICS},
                {"TotalType", 1}}},
        FixedRow {"TriplePlay",
            0,
            "TriplePlay",
            {{"CompCode", s("deftripleplays")},
                {"OrderNo", 64},
                {"Formula", s(" ")},
                {"DefDecPositions", 0},
                {"DefaultCaption", s("TP")},
                {"StatType", STATISTICS},
                {"TotalType", 1}}},
        FixedRow {"User1", 0, "User1", {{"CompCode", s("statuser1")}, {"StatType", STATISTICS}}},
        FixedRow {"User2", 0, "User2", {{"CompCode", s("statuser2")}, {"StatType", STATISTICS}}},
        FixedRow {"User3", 0, "User3", {{"CompCode", s("statuser3")}, {"StatType", STATISTICS}}},
        FixedRow {"User4", 0, "User4", {{"CompCode", s("statuser4")}, {"StatType", STATISTICS}}},
        FixedRow {"User5", 0, "User5", {{"CompCode", s("statuser5")}, {"StatType", STATISTICS}}}),
    [](const ::testing::TestParamInfo<FixedRow>& row) { return std::string(row.param.name); });

// Each test gets its own TestDb, so the row NewRowTakesAKeyAboveTheLargest inserts is not seen by
// the row checks.
class StatisticsRows : public ::testing::Test
{
protected:
    testsupport::TestDb t;
};

// Lower-casing makes later membership checks case-insensitive, and names that differ only in case
// collapse into one entry.
QSet<QString> lowered(const QStringList& names)
{
    QSet<QString> out;
    for (const auto& n : names) {
        out.insert(n.toLower());
    }
    return out;
}

// A definition naming a column that does not exist fails every report that shows it; a Stats column without a
// definition cannot be put in any report; a duplicate name, an order of 900 or a caption longer than the
// designer's box breaks the lists and layouts that read these rows.
TEST_F(StatisticsRows, EveryRowShowsARealColumnAndEveryColumnIsShown)
{
    // Column names are lowered so that a CompCode like "statstrikeoutsCS" matches its Stats column
    // regardless of case.
    const QSet<QString> statsColumns = lowered(t.db().columnNames(QStringLiteral("Stats")));
    const QSet<QString> playerColumns = lowered(t.db().columnNames(QStringLiteral("Player")));
    const auto rows = t.db().queryRows(ROW_SQL);
    // Without this, an empty table would pass every loop below without checking anything.
    ASSERT_FALSE(rows.isEmpty());

    // All keys are gathered before the main loop, so a formula may refer to a row that comes later
    // in the result.
    QSet<qint64> keys;
    for (const auto& row : rows) {
        keys.insert(field(row, "StatisticID").toLongLong());
    }
    // Captures the number inside each bracket pair. For example, "[11] + [12]" yields 11 and then
    // 12.
    const QRegularExpression reference(QStringLiteral("\\[(\\d+)\\]"));
    // Any digit, square, curly or round bracket in a user name trips this pattern.
    const QRegularExpression unusableInFormula(QStringLiteral("[0-9\\[\\]{}()]"));

    QSet<QString> userCodes;
    QSet<QString> shown;
    for (const auto& row : rows) {
        const QString userCode = field(row, "UserCode").toString();
        const QString compCode = field(row, "CompCode").toString();
        const QString statType = field(row, "StatType").toString();
        const QString caption = field(row, "DefaultCaption").toString();
        const qint64 orderNo = field(row, "OrderNo").toLongLong();
        const std::string what = userCode.toStdString();

        // A blank name cannot identify the row, so the StatisticID is printed instead.
        EXPECT_FALSE(userCode.trimmed().isEmpty()) << field(row, "StatisticID").toLongLong();
        // Names are checked case-insensitively, so "Walks" and "walks" would count as a duplicate.
        EXPECT_FALSE(userCodes.contains(userCode.toLower())) << "duplicate " << what;
        userCodes.insert(userCode.toLower());
        // OrderNo must lie in 1..899. NewRowTakesAKeyAboveTheLargest inserts its user row with
        // 900.
        EXPECT_GT(orderNo, 0) << what;
        EXPECT_LT(orderNo, 900) << what;
        EXPECT_FALSE(caption.trimmed().isEmpty()) << what;
        // Captions must not contain '%' or '/'.
        EXPECT_FALSE(caption.contains(QLatin1Char('%')) || caption.contains(QLatin1Char('/'))) << what;

        if (statType == QLatin1String("Statistics")) {
            // Statistics captions may have at most 4 characters, Team captions at most 6. For
            // example, "K-CS" is exactly 4.
            EXPECT_LE(caption.size(), 4) << what;
            // An empty CompCode marks a row whose value comes from its Formula rather than a
            // column.
            if (compCode.isEmpty()) {
                // A computed built-in: its formula must only refer to rows that exist.
                const QString formula = field(row, "Formula").toString();
                EXPECT_FALSE(formula.trimmed().isEmpty()) << what;
                // Each bracketed number must be an existing StatisticID. For example, Strikeouts'
                // [100] and [101] must be present.
                for (auto it = reference.globalMatch(formula); it.hasNext();) {
                    EXPECT_TRUE(keys.contains(it.next().captured(1).toLongLong())) << what;
                }
            } else {
                // Only columns that pass are recorded, and only Statistics rows contribute to
                // shown.
                EXPECT_TRUE(statsColumns.contains(compCode.toLower())) << what << " shows " << compCode.toStdString();
                shown.insert(compCode.toLower());
            }
            // The formula editor cannot refer to a name holding a digit or a bracket; the five user statistics
            // are renamed from the setup dialog.
            if (!compCode.startsWith(QLatin1String("statuser"))) {
                EXPECT_FALSE(userCode.contains(unusableInFormula)) << what;
            }
        } else {
            // Any StatType other than Statistics must be exactly Team. Team rows are then checked
            // against Player columns, not Stats.
            EXPECT_EQ(statType, QLatin1String("Team")) << what;
            EXPECT_LE(caption.size(), 6) << what;
            // The team report sorts by "Player." followed by the column.
            EXPECT_TRUE(playerColumns.contains(compCode.toLower())) << what << " shows " << compCode.toStdString();
            // The team report's sort list offers these two names itself.
            EXPECT_NE(userCode, QLatin1String("Player"));
            EXPECT_NE(userCode, QLatin1String("Number"));
        }
    }

    // Every column in both catalogue lists must be shown by some Statistics row. A column covered
    // only by a Team row still fails here.
    for (const QStringList* columns : {&frame::statsCountingColumns(), &frame::statsDerivedColumns()}) {
        for (const auto& c : *columns) {
            EXPECT_TRUE(shown.contains(c.toLower())) << c.toStdString() << " has no definition";
        }
    }
}

// A definition added later (a user formula) must take a new key above every built-in one, never reuse one.
TEST_F(StatisticsRows, NewRowTakesAKeyAboveTheLargest)
{
    // max() over the shipped rows. This is null for an empty table, which toLongLong turns into 0
    // and the next ASSERT rejects.
    const qint64 largest = t.db().queryValue(QStringLiteral("SELECT max(StatisticID) FROM Statistics")).toLongLong();
    // Requires the built-in rows up to at least 101, the larger of the two clutch strikeout keys,
    // to be present.
    ASSERT_GE(largest, 101);
    // StatisticID is left out, so the database assigns the key.
    t.db().execute(QStringLiteral("INSERT INTO Statistics (UserCode, CompCode, OrderNo, Formula, StatType) "
                                  "VALUES (?, '', 900, ?, 'Statistics')"),
        {QStringLiteral("Extra Base Hits"), QStringLiteral("[6] + [7] + [8]")});
    // The new key must be exactly one above the largest. For example, with 103 as the largest, the
    // new row must get 104.
    EXPECT_EQ(t.db().lastInsertId(), largest + 1);
}

} // namespace
