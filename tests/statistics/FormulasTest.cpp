#include "statistics/Formulas.h"

#include <gtest/gtest.h>

#include "FormulaFixture.h"
#include "StatsFixture.h"
#include "frame/AppGlob.h"
#include "statistics/FormulaCheck.h"

namespace statstest {

namespace {

using STATCALC::fmCompileFormula;
using STATCALC::fmFormulaIdsToNames;
using STATCALC::fmFormulaNamesToIds;

// The test name of a row of a case table: its name.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

// The fixture Statistics table with settings copies of 9 innings, 0 batters (any number) and 10
// fielders.
class FormulasTest : public StatsTest
{
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addFormulaStatistics(APPGLOB::gDatabase);
        APPGLOB::giSetupInnings = 9;
        APPGLOB::giSetupBatters = 0;
        APPGLOB::giSetupFielders = 10;
    }
};

struct Translation
{
    const char* name;
    const char* editor;
    const char* stored;
};

void PrintTo(const Translation& t, std::ostream* os)
{
    *os << t.name;
}

class EditorAndStoredForms : public FormulasTest, public ::testing::WithParamInterface<Translation>
{
};

// Catches a name not turned into its id (or back), a bracketed number not marked "#" (or the mark
// kept in the editor), and a change outside the brackets.
TEST_P(EditorAndStoredForms, TranslateIntoEachOther)
{
    const Translation& t = GetParam();
    EXPECT_EQ(fmFormulaNamesToIds(QString::fromUtf8(t.editor)), QString::fromUtf8(t.stored));
    EXPECT_EQ(fmFormulaIdsToNames(QString::fromUtf8(t.stored)), QString::fromUtf8(t.editor));
}

const Translation TRANSLATIONS[] = {
    {"Empty", "", ""},
    {"StatisticEightyFive",
        "[Strikeouts-S] + [Strikeouts-L] + [Strikeouts-CS] + [Strikeouts-CL]",
        "[16] + [17] + [100] + [101]"},
    {"NamesWithBlanksAndParentheses", "([Hits] + [Walks]) / ([At Bats] + 2)", "([4] + [11]) / ([1] + 2)"},
    {"LeadingNumberTokenIsAConstant", "[5] * [Hits]", "[#5] * [4]"},
    {"SetupNamesAreCopied", "[Hits] / { ipg }", "[4] / { ipg }"},
    {"DerivedColumn", "[Batting Average]*1000", "[27]*1000"},
};
INSTANTIATE_TEST_SUITE_P(
    Formulas, EditorAndStoredForms, ::testing::ValuesIn(TRANSLATIONS), caseName<EditorAndStoredForms::ParamType>);

// Catches a stored reference that no longer resolves being dropped or turned into another name,
// and a formula stored by other means losing the text of an unclosed bracket.
TEST_F(FormulasTest, StoredFormOpensAsFarAsItResolves)
{
    EXPECT_EQ(fmFormulaIdsToNames(QStringLiteral("[999] + [#7] + [4]")), QStringLiteral("[999] + [7] + [Hits]"));
    EXPECT_EQ(fmFormulaIdsToNames(QStringLiteral("[85] - [89]")), QStringLiteral("[Strikeouts] - [Last Name]"));
    EXPECT_EQ(fmFormulaIdsToNames(QStringLiteral("[4] + [16")), QStringLiteral("[Hits] + [16"));
}

// Catches a save that stores a name the compiler cannot resolve: another formula, a team column and
// an unknown name are refused with the conversion message, and nothing comes back to store.
TEST_F(FormulasTest, NamesToIdsRefusesWhatNoColumnHolds)
{
    for (const char* editor : {"[Nope] + 1", "[Hits] / [Average]", "[Last Name]", "[Team Hits]", "[Strikeouts]"}) {
        m_boxes->expect(QStringLiteral("Error converting formula0: "));
        EXPECT_EQ(fmFormulaNamesToIds(QString::fromUtf8(editor)), std::nullopt) << editor;
    }
    EXPECT_EQ(m_boxes->titles().value(0), QStringLiteral("Converting Formulas"));
}

struct Compilation
{
    const char* name;
    const char* stored;
    const char* prefix;
    const char* sql;
};

void PrintTo(const Compilation& c, std::ostream* os)
{
    *os << c.name;
}

class CompiledText : public FormulasTest, public ::testing::WithParamInterface<Compilation>
{
};

// Catches a setup name read in the wrong case or untrimmed, a setup value without its spaces, a
// bracketed constant that keeps its "#", and the wrong table prefix.
TEST_P(CompiledText, IsTheExpectedExpression)
{
    const Compilation& c = GetParam();
    const auto compiled = fmCompileFormula(QString::fromUtf8(c.stored), QString::fromUtf8(c.prefix));
    EXPECT_TRUE(compiled.ok) << compiled.errorDescription.toStdString();
    EXPECT_EQ(compiled.sql, QString::fromUtf8(c.sql));
}

const Compilation COMPILATIONS[] = {
    {"Empty", "", "Stats.", ""},
    {"Blank", " ", "Stats.", ""},
    {"StatisticEightyFive",
        "[16] + [17] + [100] + [101]",
        "Stats.",
        "Stats.StatStrikeoutsS + Stats.StatStrikeoutsL + Stats.StatStrikeoutsCS + Stats.StatStrikeoutsCL"},
    {"SeasonTable", "[4]-[16]", "statsytd.", "StatsYTD.StatHits-StatsYTD.StatStrikeoutsS"},
    {"ConstantsPlainAndBracketed", "[#5] * 12", "Stats.", "5 * 12"},
    {"LeagueInningsInAnyCase", "{ipg}*{ Innings }", "Stats.", " League.Innings * League.Innings "},
    {"LeagueInningsPerGameThoughTheCheckRefusesIt", "{LEAGUEINNINGSPERGAME}", "Stats.", " League.Innings "},
    {"SetupCounts", "{SetupInningsPerGame}+{batters}+{ FIELDERSPERGAME }", "Stats.", " 9 + 0 + 10 "},
};
INSTANTIATE_TEST_SUITE_P(Formulas, CompiledText, ::testing::ValuesIn(COMPILATIONS), caseName<CompiledText::ParamType>);

struct Evaluation
{
    const char* name;
    const char* stored;
    qint32 player;
    QVariant expected; // a Null QVariant for NULL
};

void PrintTo(const Evaluation& e, std::ostream* os)
{
    *os << e.name;
}

class CompiledValue : public FormulasTest, public ::testing::WithParamInterface<Evaluation>
{
protected:
    // Player 11 with 7 hits in 20 at bats and 1 + 2 + 3 + 4 strikeouts, player 12 without at bats,
    // both of a seven-inning league.
    void SetUp() override
    {
        FormulasTest::SetUp();
        addPlayer(11, VISITOR, QStringLiteral("Abbot"));
        addPlayer(12, VISITOR, QStringLiteral("Baker"));
        for (const auto* table : {"Stats", "StatsYTD"}) {
            APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO %1 (GameID, TeamID, PlayerID, \"Type\", Period, "
                                                      "StatHits, StatAtBats, StatWalks, StatStrikeoutsS, "
                                                      "StatStrikeoutsL, StatStrikeoutsCS, StatStrikeoutsCL) VALUES "
                                                      "(1, 1, 11, 'Player', 'Game', 7, 20, 1, 1, 2, 3, 4), "
                                                      "(1, 1, 12, 'Player', 'Game', 0, 0, 2, 0, 0, 0, 0)")
                                           .arg(QLatin1String(table)));
        }
    }

    QVariant evaluate(const QString& stored, const QString& table, qint32 player)
    {
        const auto compiled = fmCompileFormula(stored, table + u'.');
        EXPECT_TRUE(compiled.ok) << compiled.errorDescription.toStdString();
        return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT (") + compiled.sql
                + QStringLiteral(") AS Value FROM ") + table
                + QStringLiteral(" INNER JOIN Team ON Team.ID = %1.TeamID INNER JOIN League ON League.ID = "
                                 "Team.LeagueID WHERE PlayerID = ?")
                      .arg(table),
            {player});
    }
};

// Catches integer division (0 for 7 / 20), a divisor group not cast as a whole, a zero divisor that
// gives an error or a number, and a reference read from the wrong column.
TEST_P(CompiledValue, RunsInASelect)
{
    const Evaluation& e = GetParam();
    for (const auto* table : {"Stats", "StatsYTD"}) {
        const QVariant value = evaluate(QString::fromUtf8(e.stored), QLatin1String(table), e.player);
        if (e.expected.isNull()) {
            EXPECT_TRUE(value.isNull()) << table << ": " << value.toString().toStdString();
        } else {
            EXPECT_DOUBLE_EQ(value.toDouble(), e.expected.toDouble()) << table;
        }
    }
}

const Evaluation EVALUATIONS[] = {
    {"HitsOverAtBats", "[4] / [1]", 11, 0.35},
    {"StatisticEightyFive", "[16] + [17] + [100] + [101]", 11, 10},
    {"ZeroDivisorGivesNull", "[4] / [1]", 12, QVariant()},
    {"ConstantsDivideReally", "7 / 2", 11, 3.5},
    {"DivisorGroupIsCastWhole", "[4] / ({IPG} - 5)", 11, 3.5},
    {"ZeroDivisorGroupGivesNull", "([4] + [#1]) / ({ipg} - 7)", 11, QVariant()},
    {"ChainedDivisions", "[1] / 8 / 5", 11, 0.5},
    {"PrecedenceKept", "[4] + [11] * 2 - [1] / 4", 11, 4},
    {"OnBaseFormula", "([4] + [11]) / ([1] + [11])", 12, 1},
};
INSTANTIATE_TEST_SUITE_P(Formulas, CompiledValue, ::testing::ValuesIn(EVALUATIONS), caseName<CompiledValue::ParamType>);

struct Hostile
{
    const char* name;
    const char* stored;
};

void PrintTo(const Hostile& h, std::ostream* os)
{
    *os << h.name;
}

class HostileFormula : public FormulasTest, public ::testing::WithParamInterface<Hostile>
{
};

// Catches a stored formula outside the grammar reaching report SQL in any shape (the raw text, a
// part of it, the prefix alone for another formula, a column Stats lacks, a dangling number), or
// the editor's check passing it when the formula is opened.
TEST_P(HostileFormula, IsRefusedByTheCompilerAndTheCheck)
{
    const QString stored = QString::fromUtf8(GetParam().stored);
    const auto compiled = fmCompileFormula(stored, QStringLiteral("Stats."));
    EXPECT_FALSE(compiled.ok);
    EXPECT_TRUE(compiled.sql.isEmpty()) << compiled.sql.toStdString();
    EXPECT_EQ(compiled.errorNumber, STATCALC::ERR_FORMULA);
    EXPECT_TRUE(compiled.message(stored).startsWith(
        QStringLiteral("Error converting formula for report\r\n") + stored + QStringLiteral("\r\n20005: ")));
    const auto verdict = statistics::fmVerifyFormula(fmFormulaIdsToNames(stored));
    EXPECT_FALSE(verdict.passed);
}

const Hostile HOSTILES[] = {
    {"FunctionCall", "(abs5)"},
    {"StatementInBrackets", "[0; DROP TABLE Player]"},
    {"ClosesTheColumn", "1) AS x FROM Player --"},
    {"SingleQuotes", "[4] + '1'"},
    {"DoubleQuotes", "\"StatHits\" / [1]"},
    {"DeletedStatistic", "[999] + [4]"},
    {"AnotherFormula", "[200] * 2"},
    {"BuiltInFormula", "[85] / 3"},
    {"TeamColumn", "[89]"},
    {"TeamRowNamingAStatsColumn", "[98] + 1"},
    {"UnknownSetupName", "[16] * {Foo}"},
    {"EmptyParentheses", "5 ()"},
    {"OperatorBeforeClosing", "(5 +) 3"},
    {"ParenthesisAfterOperand", "[4] (+ 3)"},
    {"ConstantWithText", "[#5x]"},
    {"UnclosedBracket", "[16"},
    {"UnclosedBrace", "{IPG"},
    {"BracketInsideBraces", "{IP[4]G}"},
    {"TwoNumbers", "1 2"},
    {"LeadingSign", "-1"},
    {"TrailingOperator", "[4] /"},
    {"Tab", "[4]\t+ 1"},
    {"Semicolon", "[4]; DELETE FROM Stats"},
    {"Comment", "[4] -- x"},
};
INSTANTIATE_TEST_SUITE_P(Formulas, HostileFormula, ::testing::ValuesIn(HOSTILES), caseName<HostileFormula::ParamType>);

// Catches an id read by its leading number only, a table qualifier taken from the caller as it
// stands, and a database failure answered with the formula or a partial expression.
TEST_F(FormulasTest, LooseIdUnknownTableAndDatabaseFailureGiveNoExpression)
{
    const auto looseId = fmCompileFormula(QStringLiteral("[4x]"), QStringLiteral("Stats."));
    EXPECT_FALSE(looseId.ok);
    EXPECT_TRUE(looseId.sql.isEmpty());
    const auto otherTable = fmCompileFormula(QStringLiteral("[4]"), QStringLiteral("Player."));
    EXPECT_FALSE(otherTable.ok);
    EXPECT_TRUE(otherTable.sql.isEmpty());
    APPGLOB::gDatabase.execute(QStringLiteral("DROP TABLE Statistics"));
    const auto failed = fmCompileFormula(QStringLiteral("1 + [4]"), QStringLiteral("Stats."));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.sql.isEmpty());
    EXPECT_NE(failed.errorNumber, 0);
    EXPECT_NE(failed.errorNumber, STATCALC::ERR_FORMULA);
}

} // namespace

} // namespace statstest
