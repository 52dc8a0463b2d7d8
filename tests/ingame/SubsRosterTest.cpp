#include "ingame/SubsRoster.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

using ingame::SubsRow;

// Taken lines holding the given positions and orders, the i-th line both (0: none); a longer list
// adds lines with 0 in the other column.
QList<SubsRow> lineup(std::initializer_list<int> positions, std::initializer_list<int> orders)
{
    QList<SubsRow> rows;
    const auto count = std::max(positions.size(), orders.size());
    for (size_t i = 0; i < count; ++i) {
        SubsRow r;
        r.num = QString::number(i + 1);
        r.lastName = QStringLiteral("Player") + QString::number(i + 1);
        r.pos = i < positions.size() ? QString::number(positions.begin()[i]) : QStringLiteral("0");
        r.ord = i < orders.size() ? QString::number(orders.begin()[i]) : QStringLiteral("0");
        rows.append(r);
    }
    return rows;
}

SubsRow row(const char* num, const char* name, const char* pos, const char* ord)
{
    SubsRow r;
    r.num = QLatin1String(num);
    r.lastName = QLatin1String(name);
    r.pos = QLatin1String(pos);
    r.ord = QLatin1String(ord);
    return r;
}

struct ValidateCase
{
    const char* name;
    qint16 fielders;
    qint16 batters;
    QList<SubsRow> rows;
    const char* message; // nullptr: passes
    const char* title;
};

class ValidateRoster : public ::testing::TestWithParam<ValidateCase>
{
};

// Catches a line-up let through with a hole or a double, a wrong first failure, or a blank line counted.
TEST_P(ValidateRoster, ReportsTheFirstFailure)
{
    const ValidateCase& c = GetParam();
    const auto failure = ingame::fmValidateRoster(c.rows, c.fielders, c.batters);
    if (!c.message) {
        EXPECT_FALSE(failure) << failure->text.toStdString();
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, QLatin1String(c.message));
    EXPECT_EQ(failure->title, QLatin1String(c.title));
}

const char* POS = "Roster Validation";
const char* VAL = "Validate Roster";

QList<SubsRow> withRows(QList<SubsRow> rows, std::initializer_list<SubsRow> more)
{
    for (const SubsRow& r : more) {
        rows.append(r);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases,
    ValidateRoster,
    ::testing::Values(ValidateCase {"FixedNinePasses",
                          9,
                          9,
                          lineup({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}),
                          nullptr,
                          nullptr},
        ValidateCase {"FixedNineBlankPosition",
            9,
            9,
            withRows(lineup({1, 2, 3, 0, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}), {row("50", "Blank", "", "0")}),
            "Fielding Position 4 not found",
            POS},
        ValidateCase {"FixedNineMissingSlot",
            9,
            9,
            lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}),
            "Batting Position 9 not found",
            POS},
        ValidateCase {"AnyGapAtSeven",
            0,
            0,
            lineup({1, 2, 3, 4, 5, 6, 8}, {1, 2, 3, 4, 5, 6, 7}),
            "Missing a fielder for position 7",
            POS},
        ValidateCase {"AnyGapsAtSevenAndEight",
            0,
            0,
            lineup({1, 2, 3, 4, 5, 6, 9}, {1, 2, 3, 4, 5, 6, 7}),
            "Missing a fielder for position 8",
            POS},
        ValidateCase {"AnyBatterGapAtEight",
            0,
            0,
            lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 9}),
            "Missing a batter for position 8",
            POS},
        ValidateCase {
            "AnyFourFielders", 0, 0, lineup({1, 2, 3, 4}, {1, 2, 3, 4, 5}), "Fielding Position 5 not found", POS},
        ValidateCase {
            "AnyFourBatters", 0, 0, lineup({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}), "Minimum of 5 batters needed", POS},
        ValidateCase {"AnyTwelveBattersPass",
            0,
            0,
            lineup({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
            nullptr,
            nullptr},
        ValidateCase {"DoubleSlotAfterPositions",
            0,
            0,
            lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 3, 5, 6, 7, 8, 9}),
            "Multiple players assigned to batting order 3",
            POS},
        ValidateCase {"DoublePosition",
            9,
            9,
            lineup({1, 2, 2, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
            "Multiple players assigned to position 2",
            POS},
        // The range check runs first, on the first faulty line, before the holes and doubles.
        ValidateCase {"HigherThanExpectedFirst",
            0,
            0,
            lineup({1, 1, 11, 4}, {1, 2, 3, 60}),
            "Fielding position higher than expected",
            VAL},
        ValidateCase {"BatterAboveSetup",
            9,
            9,
            lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 10}),
            "Batting position higher than expected",
            VAL},
        ValidateCase {"NegativeOrdRefused",
            0,
            0,
            withRows(lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}), {row("40", "Neg", "0", "-1")}),
            "Batting position can not be negative",
            VAL},
        ValidateCase {"NegativePosRefused",
            0,
            0,
            withRows(lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}), {row("40", "Neg", "-1", "0")}),
            "Fielding position can not be negative",
            VAL},
        // A line without a jersey, or without a last name, neither holds nor doubles anything.
        ValidateCase {"LineWithoutJerseyIgnored",
            9,
            9,
            withRows(lineup({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                {row("", "NoJersey", "3", "3"), row("44", " ", "3", "3"), row("  ", "Blank", "11", "99")}),
            nullptr,
            nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Catches a second change of one player recorded as another entry, or its first jersey lost.
TEST(JerseyChanges, SecondChangeKeepsTheFirstJersey)
{
    QList<ingame::JerseyChange> changes;
    ingame::fmSaveJerseyChange(changes, 5, QStringLiteral("7"), QStringLiteral("17"));
    ingame::fmSaveJerseyChange(changes, 6, QStringLiteral("07"), QStringLiteral("8"));
    ingame::fmSaveJerseyChange(changes, 5, QStringLiteral("17"), QStringLiteral("27"));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].oldNum, QStringLiteral("7"));
    EXPECT_EQ(changes[0].newNum, QStringLiteral("27"));
    EXPECT_EQ(changes[1].oldNum, QStringLiteral("07"));
}

// Catches a jersey matched inside a longer one or elsewhere in the line, or a comment-like text
// rewritten.
TEST(JerseyChanges, RewritesOnlyTheLeadingJersey)
{
    const struct
    {
        const char* desc;
        const char* expected;
    } cases[] = {
        {"7 at bat: BS", "27 at bat: BS"},
        {"    7 Single", "    27 Single"},
        {"7 Pitching", "27 Pitching"},
        {"Off Sub 7(0->3,0->7)", "Off Sub 27(0->3,0->7)"},
        {"Def Sub 7(3->3,2->7)", "Def Sub 27(3->3,2->7)"},
        {" Off Sub 7(0->3,0->7)", " Off Sub 27(0->3,0->7)"},
        {"    17 Single", "    17 Single"},
        {"    07 Single", "    07 Single"},
        {"Off Sub 17(7->7,0->7)", "Off Sub 17(7->7,0->7)"},
        {"Skip Batter 7", "Skip Batter 7"},
    };

    for (const auto& c : cases) {
        EXPECT_EQ(ingame::rewriteJerseyInDesc(QLatin1String(c.desc), QStringLiteral("7"), QStringLiteral("27")),
            QLatin1String(c.expected))
            << c.desc;
    }
}

} // namespace
