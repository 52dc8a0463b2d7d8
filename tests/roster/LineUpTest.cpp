#include "roster/LineUp.h"

#include <optional>
#include <vector>

#include <QStringList>

#include "RosterFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"

namespace rostertest {

namespace {

using roster::LineUp;
using roster::LineUpRow;

// A counted row: jersey, position, slot and last name as typed.
LineUpRow row(const QString& num, const QString& pos, const QString& ord, const QString& name = QStringLiteral("Name"))
{
    LineUpRow r;
    r.cells = {num, pos, ord, name, QString(), QString()};
    return r;
}

// Players numbered 1.. with positions and batting slots from the two lists (both the same length).
LineUp lineUp(const QList<int>& positions, const QList<int>& ords)
{
    LineUp rows;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        rows.push_back(row(QString::number(i + 1), QString::number(positions[i]), QString::number(ords[i])));
    }
    return rows;
}

QList<int> upTo(int n)
{
    QList<int> values;
    for (int i = 1; i <= n; ++i) {
        values << i;
    }
    return values;
}

// An empty grid row, blanked as the editor blanks it.
LineUpRow blank()
{
    LineUpRow r;
    r.cells.fill(QStringLiteral(" "));
    return r;
}

struct ValidationCase
{
    const char* name;
    qint16 fielders;
    qint16 batters;
    LineUp rows;
    QString message; // empty: complete
    QString title;
};

void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString CHECK = QStringLiteral("Roster Validation");
const QString RANGE = QStringLiteral("Validate Roster");

LineUp withExtra(LineUp rows, const LineUpRow& extra)
{
    rows.push_back(extra);
    return rows;
}

std::vector<ValidationCase> validationCases()
{
    const LineUp nine = lineUp(upTo(9), upTo(9));
    QList<int> fivePlusSeven = upTo(5);
    fivePlusSeven << 7 << 0;
    QList<int> slotsSixPlusEight = upTo(6);
    slotsSixPlusEight << 8;
    return {
        {"setup_9_9_complete", 9, 9, withExtra(nine, row("20", "0", " ")), {}, {}},
        {"setup_9_9_position_missing",
            9,
            9,
            lineUp({1, 2, 3, 4, 5, 6, 7, 8, 0}, upTo(9)),
            QStringLiteral("Fielding Position 9 not found"),
            CHECK},
        {"setup_9_9_slot_missing",
            9,
            9,
            lineUp(upTo(9), {1, 2, 3, 4, 0, 6, 7, 8, 9}),
            QStringLiteral("Batting Position 5 not found"),
            CHECK},
        {"setup_9_9_slot_above",
            9,
            9,
            withExtra(nine, row("20", "0", "10")),
            QStringLiteral("Batting position higher than expected"),
            RANGE},
        {"setup_0_0_three_positions",
            0,
            0,
            lineUp(upTo(3), upTo(3)),
            QStringLiteral("Fielding Position 4 not found"),
            CHECK},
        {"setup_0_0_position_gap",
            0,
            0,
            lineUp(fivePlusSeven, upTo(7)),
            QStringLiteral("Missing a fielder for position 6"),
            CHECK},
        {"setup_0_0_eight_positions_twelve_slots",
            0,
            0,
            [] {
                LineUp rows = lineUp(upTo(8), upTo(8));
                for (int i = 9; i <= 12; ++i) {
                    rows.push_back(row(QString::number(i), QStringLiteral("0"), QString::number(i)));
                }
                return rows;
            }(),
            {},
            {}},
        {"setup_0_0_four_batters",
            0,
            0,
            lineUp(upTo(5), {1, 2, 3, 4, 0}),
            QStringLiteral("Minimum of 5 batters needed"),
            CHECK},
        {"setup_0_0_slot_gap",
            0,
            0,
            lineUp({1, 2, 3, 4, 5, 6, 0}, slotsSixPlusEight),
            QStringLiteral("Missing a batter for position 7"),
            CHECK},
        {"duplicate_position_after_a_missing_one",
            9,
            9,
            lineUp({1, 3, 3, 4, 5, 6, 7, 8, 9}, upTo(9)),
            QStringLiteral("Fielding Position 2 not found"),
            CHECK},
        {"duplicate_position_all_lower_present",
            0,
            0,
            withExtra(lineUp(upTo(5), upTo(5)), row("9", "3", "0")),
            QStringLiteral("Multiple players assigned to position 3"),
            CHECK},
        {"duplicate_slot",
            0,
            0,
            withExtra(lineUp(upTo(5), upTo(5)), row("9", "0", "2")),
            QStringLiteral("Multiple players assigned to batting order 2"),
            CHECK},
        {"position_11_before_later_rows",
            0,
            0,
            withExtra(withExtra(lineUp(upTo(5), upTo(5)), row("9", "11", "0")), row("10", "3", "0")),
            QStringLiteral("Fielding position higher than expected"),
            RANGE},
        {"position_minus_one",
            9,
            9,
            withExtra(nine, row("20", "-1", "0")),
            QStringLiteral("Fielding position lower than expected"),
            RANGE},
        {"slot_minus_one",
            0,
            0,
            withExtra(lineUp(upTo(5), upTo(5)), row("20", "0", "-1")),
            QStringLiteral("Batting position lower than expected"),
            RANGE},
        {"text_counts_as_bench", 9, 9, withExtra(nine, row("20", "ab", "ab")), {}, {}},
        {"rows_without_number_or_name_ignored",
            9,
            9,
            withExtra(withExtra(nine, row(QString(), "-1", "3")), row("30", "12", "1", QStringLiteral("  "))),
            {},
            {}},
    };
}

class Validation : public RosterTest, public ::testing::WithParamInterface<ValidationCase>
{
};

} // namespace

// Catches a check that passes an incomplete line-up, reports the wrong fault first, or (as the
// negative values once did) lets a value outside the limits through.
TEST_P(Validation, judgesTheLineUp)
{
    const ValidationCase& c = GetParam();
    const auto fault = roster::validateLineUp(c.rows, c.fielders, c.batters);
    if (c.message.isEmpty()) {
        EXPECT_FALSE(fault.has_value()) << fault->message.toStdString();
        return;
    }
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->message, c.message);
    EXPECT_EQ(fault->title, c.title);
}

INSTANTIATE_TEST_SUITE_P(
    LineUp, Validation, ::testing::ValuesIn(validationCases()), [](const ::testing::TestParamInfo<ValidationCase>& p) {
        return std::string(p.param.name);
    });

namespace {

QStringList cells(const LineUp& rows, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const auto& r = rows[size_t(i)];
        out << QStringList {r.cell(0), r.cell(1), r.cell(2), r.cell(3)}.join(u'|');
    }
    return out;
}

LineUp emptyGrid(int rows = 15)
{
    return LineUp(size_t(rows), blank());
}

} // namespace

// Catches placeholders numbered, named or placed wrongly, or batting placeholders made before the
// position placeholders got their slots.
TEST(DefaultLineUp, emptyTeamGetsNinePlaceholders)
{
    LineUp rows = emptyGrid();
    roster::createDefaultLineUp(rows, 0);
    QStringList expected;
    for (int p = 1; p <= 9; ++p) {
        expected << QStringLiteral("%1|%2|%2|Player %2").arg(p + 80).arg(p);
    }
    EXPECT_EQ(cells(rows, 9), expected);
    EXPECT_EQ(rows[9].cell(roster::ColNum), QStringLiteral(" "));
}

// Catches a size that does not follow the setup's fielders.
TEST(DefaultLineUp, tenFieldersMakeTenValues)
{
    LineUp rows = emptyGrid();
    roster::createDefaultLineUp(rows, 10);
    EXPECT_EQ(cells(rows, 10).last(), QStringLiteral("90|10|10|Player 10"));
}

// Catches a duplicate kept twice, a value above N kept, players without a place skipped, or a player
// numbered 0 kept as a player.
TEST(DefaultLineUp, duplicatesAndOutOfRangeLoseTheirPlace)
{
    LineUp rows {row("4", "4", "1", QStringLiteral("Able")),
        row("5", "4", "2", QStringLiteral("Baker")),
        row("6", "12", "0", QStringLiteral("Cole")),
        row("0", " ", " ", QStringLiteral("Zero"))};
    for (int i = 0; i < 12; ++i) {
        rows.push_back(blank());
    }
    roster::createDefaultLineUp(rows, 9);
    EXPECT_EQ(cells(rows, 5),
        (QStringList {QStringLiteral("4|4|1|Able"),
            QStringLiteral("5|1|2|Baker"),
            QStringLiteral("6|2|3|Cole"),
            QStringLiteral("83|3|4|Zero"),
            QStringLiteral("85|5|5|Player 5")}));
}

// Catches a first pass that runs past a stored player whose position is empty text.
TEST(DefaultLineUp, emptyPositionStopsTheDuplicatePass)
{
    LineUp rows {row("1", "", "1"), row("2", "3", "2"), row("3", "3", "3")};
    for (int i = 0; i < 12; ++i) {
        rows.push_back(blank());
    }
    roster::createDefaultLineUp(rows, 9);
    EXPECT_EQ(rows[0].cell(roster::ColPos), QStringLiteral("1"));
    EXPECT_EQ(rows[1].cell(roster::ColPos), QStringLiteral("3"));
    EXPECT_EQ(rows[2].cell(roster::ColPos), QStringLiteral("3"));
}

class LineUpSave : public RosterTest
{
protected:
    roster::LineUpSave save(const LineUp& rows, qint16 fielders = 9, qint16 batters = 9)
    {
        return roster::saveLineUp(REDS, rows, fielders, batters);
    }
};

// Catches a jersey stored as a number, a new player without his defaults or season row, or a key
// that does not reach the caller (so that the next save would add him twice).
TEST_F(LineUpSave, typedRowsBecomePlayersAndKeepTheirJersey)
{
    const qint64 ann = addPlayer(REDS, QStringLiteral("3"), QStringLiteral("Smith"));
    LineUp rows {row("07", "2", "1", QStringLiteral("Jones")), row("3", "1", "2", QStringLiteral("Smith")), blank()};
    rows[0].cell(roster::ColFirstName) = QStringLiteral("Bo");
    rows[1].playerId = ann;
    const auto saved = save(rows);
    ASSERT_FALSE(saved.refused.has_value());
    ASSERT_EQ(saved.added.size(), 1u);
    EXPECT_EQ(saved.added[0].row, 0);
    const qint64 bo = saved.added[0].playerId;
    EXPECT_EQ(value(QStringLiteral("SELECT Num || '/' || WholeName || '/' || Bats || Throws || '/' || TeamID || '/' || "
                                   "Pos || Ord || '/' || Active FROM Player WHERE ID = ?"),
                  {bo})
                  .toString(),
        QStringLiteral("07/Jones, Bo/RR/1/21/-1"));
    EXPECT_EQ(count(QStringLiteral("StatsYTD"),
                  QStringLiteral("PlayerID = ? AND TeamID = 1 AND GameID = 0 AND EventID = 0 AND \"Type\" = 'Player' "
                                 "AND Period = 'YTD'"),
                  {bo}),
        1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Pos || Ord FROM Player WHERE ID = ?"), {ann}).toString(), QStringLiteral("12"));
    rows[0].playerId = bo;
    ASSERT_TRUE(save(rows).added.empty());
    EXPECT_EQ(count(QStringLiteral("Player")), 2);
}

// Catches a save that stores part of the line-up when a later row fails, or hands out keys of rows
// that were rolled back.
TEST_F(LineUpSave, failureStoresNothing)
{
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON StatsYTD WHEN NEW.PlayerID > 0 AND "
                        "(SELECT count(*) FROM Player) > 1 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = snapshot();
    const LineUp rows {row("1", "1", "1", QStringLiteral("Able")), row("2", "2", "2", QStringLiteral("Baker"))};
    EXPECT_THROW(save(rows), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

// Catches a save that updates a player whose row is gone, as if it had worked.
TEST_F(LineUpSave, vanishedPlayerFailsTheSave)
{
    LineUp rows {row("1", "1", "1", QStringLiteral("Able")), row("2", "2", "2", QStringLiteral("Ghost"))};
    rows[1].playerId = 999;
    const QStringList before = snapshot();
    EXPECT_THROW(save(rows), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

// Catches an unvalidated save that stores a position or slot outside 0 and the limits.
TEST_F(LineUpSave, valuesOutsideTheLimitsAreRefused)
{
    const QStringList before = snapshot();
    for (const auto& [pos, ord] :
        {std::pair {"-1", "0"}, std::pair {"0", "-1"}, std::pair {"11", "0"}, std::pair {"0", "51"}}) {
        const auto saved = save({row("1", "1", "1", QStringLiteral("Able")), row("2", pos, ord)}, 0, 0);
        ASSERT_TRUE(saved.refused.has_value()) << pos << " " << ord;
        EXPECT_EQ(saved.refused->title, QStringLiteral("Validate Roster"));
    }
    EXPECT_EQ(snapshot(), before);
}

// Catches orders that do not put the players with a place first, or lose deleted players' mark.
TEST_F(LineUpSave, loadFollowsTheSortAndSkipsDeletedPlayers)
{
    addPlayer(REDS, QStringLiteral("1"), QStringLiteral("Cole"), 0, 2);
    addPlayer(REDS, QStringLiteral("2"), QStringLiteral("Able"), 2, 0);
    addPlayer(REDS, QStringLiteral("3"), QStringLiteral("Baker"), 1, 1);
    addPlayer(REDS, QStringLiteral("4"), QStringLiteral("Dean"), -1, 3);
    exec(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE Name = 'Dean'"));
    const auto names = [](const LineUp& rows) {
        QStringList n;
        for (const auto& r : rows) {
            n << r.cell(roster::ColLastName);
        }
        return n.join(u',');
    };
    EXPECT_EQ(names(roster::loadLineUp(REDS, roster::LineUpSort::Name)), QStringLiteral("Able,Baker,Cole"));
    EXPECT_EQ(names(roster::loadLineUp(REDS, roster::LineUpSort::Pos)), QStringLiteral("Baker,Able,Cole"));
    EXPECT_EQ(names(roster::loadLineUp(REDS, roster::LineUpSort::Ord)), QStringLiteral("Baker,Cole,Able"));
}

} // namespace rostertest
