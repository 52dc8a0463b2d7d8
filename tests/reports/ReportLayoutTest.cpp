#include "reports/ReportLayout.h"

#include <gtest/gtest.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"

namespace {

using reports::LayoutColumn;
using reports::LayoutColumns;
using reports::ReportLayout;

// Shipped statistics: 1 At Bats, 3 Runs, 4 Hits ('Statistics'); 88 First Name ('Team').
constexpr qint64 AT_BATS = 1;
constexpr qint64 RUNS = 3;
constexpr qint64 HITS = 4;
constexpr qint64 FIRST_NAME = 88;

LayoutColumn stat(qint64 id, const QString& caption, int dec = 0)
{
    return LayoutColumn {id, caption, dec};
}

class ReportLayoutTest : public ::testing::Test
{
protected:
    dao::Database& db()
    {
        return m_db.db();
    }

    ReportLayout layout(const QString& type, int orientation = reports::PORTRAIT)
    {
        ReportLayout l;
        l.name = QStringLiteral("Mine");
        l.type = type;
        l.fontName = QStringLiteral("DejaVu Sans");
        l.fontSize = 10;
        l.columnWidth = 0.4;
        l.orientation = orientation;
        l.lpp = 50;
        l.header1 = QStringLiteral("Head");
        l.header2 = QStringLiteral("Sub");
        l.columns.reset(reports::layoutColumnCount(type, orientation));
        return l;
    }

    QList<QVariantList> columnRows(qint32 id)
    {
        return db().queryRows(QStringLiteral("SELECT \"Column\", Col_StatisticID, Caption, DecPositions FROM Columns "
                                             "WHERE ReportID = ? ORDER BY \"Column\""),
            {id});
    }

    int layoutCount()
    {
        return db().queryValue(QStringLiteral("SELECT COUNT(*) FROM CustomReports")).toInt();
    }

    testsupport::TestDb m_db;
};

// Catches a column count that ignores the type or the orientation, or a "Team" layout that grows in
// landscape, and a box score offered other statistics than a statistics layout.
TEST_F(ReportLayoutTest, ColumnCountAndOfferedStatisticsFollowTheType)
{
    EXPECT_EQ(reports::layoutColumnCount(QStringLiteral("Team"), reports::PORTRAIT), 6);
    EXPECT_EQ(reports::layoutColumnCount(QStringLiteral("Team"), reports::LANDSCAPE), 6);
    EXPECT_EQ(reports::layoutColumnCount(QStringLiteral("Statistics"), reports::PORTRAIT), 20);
    EXPECT_EQ(reports::layoutColumnCount(QStringLiteral("Boxscore"), reports::LANDSCAPE), 30);

    const auto box = reports::offeredStatistics(db(), QStringLiteral("Boxscore"));
    const auto stats = reports::offeredStatistics(db(), QStringLiteral("Statistics"));
    const auto team = reports::offeredStatistics(db(), QStringLiteral("Team"));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.size(), stats.size());
    EXPECT_EQ(box.first().id, stats.first().id);
    ASSERT_FALSE(team.isEmpty());
    for (const auto& s : team) {
        EXPECT_NE(s.id, AT_BATS);
    }
    // A user formula (OrderNo 900) follows every built-in statistic.
    db().execute(QStringLiteral("INSERT INTO Statistics (UserCode, CompCode, OrderNo, Formula, StatType) "
                                "VALUES ('Ratio', '', 900, '[4]/[1]', 'Statistics')"));
    EXPECT_EQ(
        reports::offeredStatistics(db(), QStringLiteral("Statistics")).constLast().userCode, QStringLiteral("Ratio"));
}

// Catches a font family stored with the foundry the font list adds to it.
TEST(ReportLayoutFonts, FamiliesAreStoredWithoutTheirFoundry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C059 [UKWN]", "C059"},
        {"Nimbus Sans [URW]", "Nimbus Sans"},
        {"Arial", "Arial"},
        {"Times New Roman", "Times New Roman"},
    };
    for (const auto& [listed, stored] : cases) {
        EXPECT_EQ(reports::storedFontFamily(QString::fromLatin1(listed)), QString::fromLatin1(stored));
    }
}

// Catches insert, delete, moves and the orientation switch losing the spare or the wrong column:
// insert pushes the last column into the spare, delete brings it back; cutting to 20 keeps column
// 21 as the spare.
TEST_F(ReportLayoutTest, ColumnTableKeepsItsSpare)
{
    LayoutColumns cols(3);
    cols.set(1, stat(AT_BATS, QStringLiteral("AB")));
    cols.set(3, stat(HITS, QStringLiteral("H")));
    cols.insertAt(1);
    EXPECT_EQ(cols.at(1), (LayoutColumn {std::nullopt, QString(), 0}));
    EXPECT_EQ(cols.at(2).caption, QStringLiteral("AB"));
    EXPECT_EQ(cols.spare().caption, QStringLiteral("H"));
    cols.removeAt(2);
    EXPECT_FALSE(cols.at(1).statisticId);
    EXPECT_EQ(cols.at(3).caption, QStringLiteral("H")); // back from the spare
    EXPECT_EQ(cols.spare().caption, QStringLiteral("H")); // the spare keeps its content
    cols.swap(1, 3);
    EXPECT_EQ(cols.at(1).caption, QStringLiteral("H"));

    LayoutColumns wide(30);
    wide.set(21, stat(RUNS, QStringLiteral("R")));
    wide.set(22, stat(HITS, QStringLiteral("H")));
    wide.setCount(20);
    EXPECT_EQ(wide.count(), 20);
    EXPECT_EQ(wide.spare().caption, QStringLiteral("R"));
    wide.setCount(30);
    EXPECT_EQ(wide.at(21).caption, QStringLiteral("R"));
    EXPECT_FALSE(wide.at(22).statisticId); // dropped when cut
}

// Catches a layout written without its columns or with empty columns as rows, positions renumbered
// instead of kept (gaps), a second save that adds a layout instead of replacing it, and a read that
// does not give back what was written.
TEST_F(ReportLayoutTest, WriteThenReadGivesTheLayoutBack)
{
    ReportLayout l = layout(QStringLiteral("Statistics"), reports::LANDSCAPE);
    l.columns.set(1, stat(AT_BATS, QStringLiteral("AB")));
    l.columns.set(2, stat(HITS, QStringLiteral("H"), 1));
    l.columns.set(5, stat(RUNS, QStringLiteral("R")));
    l.columns.set(7, LayoutColumn {std::nullopt, QStringLiteral("x"), 0}); // a caption alone is no column
    const int before = layoutCount();
    const qint32 id = reports::writeLayout(db(), l);
    EXPECT_GT(id, 0);
    EXPECT_EQ(layoutCount(), before + 1);
    const auto rows = columnRows(id);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2), (QVariantList {5, RUNS, QStringLiteral("R"), 0}));

    const auto read = reports::readLayout(db(), id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layout.columns.count(), 30);
    EXPECT_EQ(read->layout.columns.at(2), stat(HITS, QStringLiteral("H"), 1));
    EXPECT_FALSE(read->layout.columns.at(3).statisticId);
    EXPECT_EQ(read->layout.columns.at(5), stat(RUNS, QStringLiteral("R")));
    EXPECT_EQ(read->layout.name, QStringLiteral("Mine"));
    EXPECT_EQ(read->layout.fontSize, 10);
    EXPECT_EQ(read->layout.lpp, 50);
    EXPECT_EQ(read->layout.orientation, reports::LANDSCAPE);
    EXPECT_FLOAT_EQ(float(read->layout.columnWidth), 0.4F);
    EXPECT_EQ(read->layout.header2, QStringLiteral("Sub"));

    ReportLayout again = read->layout;
    again.columns.set(1, LayoutColumn {});
    EXPECT_EQ(reports::writeLayout(db(), again), id);
    EXPECT_EQ(layoutCount(), before + 1);
    EXPECT_EQ(columnRows(id).size(), 2);
}

// Catches a Team layout given 20 columns, a column whose statistic the type does not offer (or that
// no longer exists) read as if it did, and rows past the columns shown instead of left out.
TEST_F(ReportLayoutTest, ReadingDropsWhatTheTypeCannotShow)
{
    ReportLayout l = layout(QStringLiteral("Team"), reports::LANDSCAPE);
    l.columns.set(1, stat(FIRST_NAME, QStringLiteral("First")));
    const qint32 id = reports::writeLayout(db(), l);
    db().execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", Col_StatisticID, Caption, DecPositions) "
                                "VALUES (?, 2, ?, 'AB', 0), (?, 3, 99999, 'Gone', 0), (?, 7, ?, 'Sp', 0), "
                                "(?, 9, ?, 'Far', 0), (?, 0, ?, 'Zero', 0)"),
        {id, AT_BATS, id, id, FIRST_NAME, id, FIRST_NAME, id, FIRST_NAME});
    const auto read = reports::readLayout(db(), id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layout.columns.count(), 6);
    EXPECT_EQ(read->layout.columns.at(1).statisticId, FIRST_NAME);
    EXPECT_FALSE(read->layout.columns.at(2).statisticId);
    EXPECT_EQ(read->layout.columns.at(2).caption, QStringLiteral("AB"));
    EXPECT_FALSE(read->layout.columns.at(3).statisticId);
    EXPECT_EQ(read->layout.columns.spare().caption, QStringLiteral("Sp"));
    EXPECT_EQ(read->misplacedColumns, (QList<int> {0, 9}));
    EXPECT_FALSE(reports::readLayout(db(), id + 1000));
}

// Catches a save that leaves a layout with part of its columns (or with its old columns gone) when
// the database fails halfway, and a new layout left behind without its columns.
TEST_F(ReportLayoutTest, AFailedWriteChangesNothing)
{
    ReportLayout l = layout(QStringLiteral("Statistics"));
    l.columns.set(1, stat(AT_BATS, QStringLiteral("AB")));
    l.columns.set(2, stat(HITS, QStringLiteral("H")));
    const qint32 id = reports::writeLayout(db(), l);
    const int before = layoutCount();
    db().execute(QStringLiteral("CREATE TEMP TRIGGER failColumn BEFORE INSERT ON Columns WHEN NEW.Caption = 'R' "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));

    ReportLayout changed = l;
    changed.id = id;
    changed.name = QStringLiteral("Renamed");
    changed.columns.set(3, stat(RUNS, QStringLiteral("R")));
    EXPECT_THROW(reports::writeLayout(db(), changed), dao::Error);
    EXPECT_EQ(db().queryValue(QStringLiteral("SELECT Name FROM CustomReports WHERE ReportID = ?"), {id}).toString(),
        QStringLiteral("Mine"));
    EXPECT_EQ(columnRows(id).size(), 2);

    changed.id = 0;
    EXPECT_THROW(reports::writeLayout(db(), changed), dao::Error);
    EXPECT_EQ(layoutCount(), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Catches a layout listed out of Type/Name order, and a delete that leaves columns behind or,
// failing halfway, removes the layout but keeps its columns.
TEST_F(ReportLayoutTest, ListAndDeleteWholeLayouts)
{
    db().execute(QStringLiteral("DELETE FROM Columns"));
    db().execute(QStringLiteral("DELETE FROM CustomReports"));
    ReportLayout team = layout(QStringLiteral("Team"));
    team.name = QStringLiteral("Same");
    team.columns.set(1, stat(FIRST_NAME, QStringLiteral("First")));
    ReportLayout box = layout(QStringLiteral("Boxscore"));
    box.name = QStringLiteral("Same");
    box.columns.set(1, stat(AT_BATS, QStringLiteral("AB")));
    ReportLayout stats = layout(QStringLiteral("Statistics"));
    stats.name = QStringLiteral("Alpha");
    const qint32 teamId = reports::writeLayout(db(), team);
    const qint32 boxId = reports::writeLayout(db(), box);
    const qint32 statsId = reports::writeLayout(db(), stats);
    const auto listed = reports::storedLayouts(db());
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0).id, boxId);
    EXPECT_EQ(listed.at(1).id, statsId);
    EXPECT_EQ(listed.at(2).id, teamId);

    db().execute(QStringLiteral("CREATE TEMP TRIGGER failDelete BEFORE DELETE ON Columns "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_THROW(reports::deleteLayout(db(), boxId), dao::Error);
    EXPECT_EQ(reports::storedLayouts(db()).size(), 3);
    db().execute(QStringLiteral("DROP TRIGGER failDelete"));
    reports::deleteLayout(db(), boxId);
    EXPECT_EQ(reports::storedLayouts(db()).size(), 2);
    EXPECT_TRUE(columnRows(boxId).isEmpty());
    EXPECT_EQ(columnRows(teamId).size(), 1);
}

} // namespace
