#include "statistics/StatSets.h"

#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "frame/Catalogue.h"
#include "statistics/InningsPitched.h"

namespace statstest {

namespace {

using statistics::computedFigures;

struct FigureCase
{
    const char* name;
    int set;
    Counts row; // the stored counting values; every other column is 0
    qint64 inningsPerGame;
    std::map<int, QString> expected; // position -> figure shown
};

void PrintTo(const FigureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComputedFigures : public ::testing::TestWithParam<FigureCase>
{
};

// Catches a wrong formula, a missing zero-divisor guard or a figure written in another format
// ("0.375", "2.8", "nan"), and innings pitched shown as a decimal ("2.333" for 2 1/3 innings).
TEST_P(ComputedFigures, ShowsTheFiguresOfTheStoredRow)
{
    const FigureCase& c = GetParam();
    const auto value = [&c](const QString& column) {
        const auto it = c.row.find(column);
        return it == c.row.end() ? qint64(0) : it->second;
    };
    EXPECT_EQ(computedFigures(c.set, value, c.inningsPerGame), c.expected);
}

const FigureCase FIGURE_CASES[] = {
    {"ThreeHitsInEight",
        statistics::SetBatting,
        {{QStringLiteral("StatHits"), 3}, {QStringLiteral("StatSingles"), 3}, {QStringLiteral("StatAtBats"), 8}},
        9,
        {{28, QStringLiteral(".375")}, {29, QStringLiteral(".375")}}},
    {"OneOfEachHitTheHomeRunAGrandSlam",
        statistics::SetBatting,
        {{QStringLiteral("StatSingles"), 1},
            {QStringLiteral("StatDoubles"), 1},
            {QStringLiteral("StatTriples"), 1},
            {QStringLiteral("StatHRs"), 1},
            {QStringLiteral("StatGrandSlams"), 1},
            {QStringLiteral("StatHits"), 4},
            {QStringLiteral("StatAtBats"), 5}},
        9,
        // The grand slam is the home run: 1 + 2 + 3 + 4 bases in five at-bats.
        {{28, QStringLiteral(".800")}, {29, QStringLiteral("2.000")}}},
    {"NoAtBats",
        statistics::SetBatting,
        {{QStringLiteral("StatWalks"), 2}},
        9,
        {{28, QStringLiteral(".000")}, {29, QStringLiteral(".000")}}},
    {"CleanFielding",
        statistics::SetFielding,
        {{QStringLiteral("DefPutouts"), 8}, {QStringLiteral("DefAssists"), 2}},
        9,
        {{29, QStringLiteral("1.000")}}},
    {"NoChances", statistics::SetFielding, {}, 9, {{29, QStringLiteral(".000")}}},
    {"OneErrorInFour",
        statistics::SetFielding,
        {{QStringLiteral("DefPutouts"), 3}, {QStringLiteral("DefErrors"), 1}},
        9,
        {{29, QStringLiteral(".750")}}},
    {"SevenOutsTwoEarnedRuns",
        statistics::SetPitching,
        {{QStringLiteral("PitchOuts"), 7},
            {QStringLiteral("PitchEarnedRuns"), 2},
            {QStringLiteral("PitchHits"), 1},
            {QStringLiteral("PitchBattersAtBat"), 4},
            {QStringLiteral("PitchWins"), 2},
            {QStringLiteral("PitchLosses"), 1}},
        9,
        {{23, QStringLiteral("2.1")},
            {24, QStringLiteral("7.714")},
            {25, QStringLiteral(".250")},
            {26, QStringLiteral(".667")}}},
    {"ManyInnings",
        statistics::SetPitching,
        {{QStringLiteral("PitchOuts"), 37}, {QStringLiteral("PitchEarnedRuns"), 23}},
        7,
        {{23, QStringLiteral("12.1")},
            {24, QStringLiteral("13.054")},
            {25, QStringLiteral(".000")},
            {26, QStringLiteral(".000")}}},
    {"NoOuts",
        statistics::SetPitching,
        {{QStringLiteral("PitchEarnedRuns"), 3}},
        9,
        {{23, QStringLiteral("0.0")},
            {24, QStringLiteral(".000")},
            {25, QStringLiteral(".000")},
            {26, QStringLiteral(".000")}}},
    {"HitLocationsHaveNone", statistics::SetHitLocations, {{QStringLiteral("StatHitTo3"), 4}}, 9, {}},
};

INSTANTIATE_TEST_SUITE_P(
    Viewer, ComputedFigures, ::testing::ValuesIn(FIGURE_CASES), [](const ::testing::TestParamInfo<FigureCase>& row) {
        return std::string(row.param.name);
    });

// Catches innings pitched written as a decimal of innings instead of whole innings and outs, and a
// stored value (outs / 3 in single precision) read back as another count of outs.
TEST(InningsPitched, WholeInningsAndOuts)
{
    const struct
    {
        qint64 outs;
        const char* text;
    } cases[] = {{0, "0.0"}, {1, "0.1"}, {2, "0.2"}, {3, "1.0"}, {20, "6.2"}, {35, "11.2"}, {30001, "10000.1"}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.outs);
        EXPECT_EQ(statistics::inningsPitchedText(c.outs), QLatin1String(c.text));
        EXPECT_EQ(statistics::outsOfInnings(double(float(double(c.outs) / 3))), c.outs);
    }
}

// Catches a position table that lets the entry box onto an empty or computed position, or keeps it
// off one that holds a column.
TEST(StatSetLayout, EditablePositionsAreExactlyThoseWithAColumn)
{
    const statistics::UserHeadings headings {
        QStringLiteral("Bunts"), QString(), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
    for (int set = 0; set < statistics::STAT_SET_COUNT; ++set) {
        const statistics::StatSetLayout layout = statistics::statSetLayout(set, headings);
        for (int p = 0; p < statistics::STAT_POSITIONS; ++p) {
            const QString& column = layout[size_t(p)].column;
            EXPECT_EQ(statistics::isEditablePosition(set, p), !column.isEmpty()) << "set " << set << " position " << p;
            EXPECT_TRUE(column.isEmpty() || frame::statsCountingColumns().contains(column)) << column.toStdString();
        }
    }
    const statistics::StatSetLayout fielding = statistics::statSetLayout(statistics::SetFielding, headings);
    EXPECT_EQ(fielding[10].caption, QStringLiteral("Bunts"));
    EXPECT_EQ(fielding[11].caption, QString()); // an empty heading, the value still shown
    EXPECT_EQ(fielding[11].column, QStringLiteral("StatUser2"));
}

} // namespace

} // namespace statstest
