/*
 * Table-driven tests of the two readers of stored definition SQL: `dao::definitionKind`, which
 * tells what a `CREATE` statement makes, and `dao::checkRulesOf`, which pulls out a table's check
 * expressions. Each case row holds a name, UTF-8 SQL and the expected result. Gtest makes one test
 * per row and names it by the row's name. Comments, quoted names, text literals and letter case
 * are the traps the rows cover.
 */
#include "platform/dao/DefinitionText.h"

#include <gtest/gtest.h>

namespace {

// ---- What a definition makes ----------------------------------------------------------------------

struct KindCase
{
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    // Read as UTF-8 before it is classified.
    const char* sql;
    // Other for anything that is no permanent `CREATE` of a known kind, such as `TEMP` tables,
    // plain `SELECT`s, empty text or a comment never closed.
    dao::DefinitionKind kind;
};

// Holds nothing of its own; it only carries `KindCase` as the test parameter.
class KindOf : public testing::TestWithParam<KindCase>
{
};

// Catches a definition taken for another kind (an index for a unique one, a view behind a comment
// for none): every kind, in any letter case and spacing, with comments and quoted names.
TEST_P(KindOf, IsToldByTheFirstWordsOfTheSQL)
{
    // `GetParam()` is called twice but returns the same row both times.
    EXPECT_EQ(dao::definitionKind(QString::fromUtf8(GetParam().sql)), GetParam().kind);
}

// `IndexNamedUnique` and `View` show that only bare words count toward the kind: a quoted name,
// even one spelled `UNIQUE` or written against `AS` without a space, is skipped.
INSTANTIATE_TEST_SUITE_P(Definitions,
    KindOf,
    testing::Values(KindCase {"Table", R"(CREATE TABLE "Play" ("ID" INTEGER))", dao::DefinitionKind::Table},
        KindCase {"TableLowerCase", "create\ttable t(x)", dao::DefinitionKind::Table},
        KindCase {"TempTable", "CREATE TEMP TABLE t (x)", dao::DefinitionKind::Other},
        KindCase {"VirtualTable", "CREATE VIRTUAL TABLE t USING fts5(x)", dao::DefinitionKind::VirtualTable},
        KindCase {"VirtualBehindAComment",
            "  CREATE /* made by hand */ VIRTUAL\nTABLE t USING fts5(x)",
            dao::DefinitionKind::VirtualTable},
        KindCase {"Index", R"(CREATE INDEX "Stats_AllIDs" ON "Stats" ("GameID"))", dao::DefinitionKind::Index},
        KindCase {"UniqueIndex", "CREATE UNIQUE INDEX u ON t (x)", dao::DefinitionKind::UniqueIndex},
        KindCase {
            "UniqueAfterAComment", "CREATE -- one per game\nUNIQUE INDEX u ON t (x)", dao::DefinitionKind::UniqueIndex},
        KindCase {"IndexNamedUnique", R"(CREATE INDEX "UNIQUE" ON t (x))", dao::DefinitionKind::Index},
        KindCase {"View", R"(CREATE VIEW"v"AS SELECT 1)", dao::DefinitionKind::View},
        KindCase {"Trigger", "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END", dao::DefinitionKind::Trigger},
        KindCase {"CommentLeftOpen", "CREATE /* VIEW v AS SELECT 1", dao::DefinitionKind::Other},
        KindCase {"NoCreate", "SELECT 1", dao::DefinitionKind::Other},
        KindCase {"Empty", "", dao::DefinitionKind::Other}),
    [](const testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

// ---- The rules read from a table's definition ---------------------------------------------------

struct RulesCase
{
    // Used as the test's name suffix, under the same naming rule as `KindCase::name`.
    const char* name;
    const char* sql;
    // nullopt means the definition could not be read through, as with an unclosed parenthesis or
    // text, or `CHECK` without a parenthesis; an empty list means it was read and held no rule.
    std::optional<QStringList> rules;
};

// Holds nothing of its own; it only carries `RulesCase` as the test parameter.
class RulesOf : public testing::TestWithParam<RulesCase>
{
};

// Catches a rule missed, taken from a quoted name, text or comment, or cut short.
TEST_P(RulesOf, AreTheCheckExpressionsAsWritten)
{
    // Comparing the optionals checks presence as well as the list, so an empty list and nullopt
    // are told apart.
    EXPECT_EQ(dao::checkRulesOf(QString::fromUtf8(GetParam().sql)), GetParam().rules);
}

// Rules come in the order written and as the exact text inside their outer parentheses, so
// `CommentToTheLineEnd` keeps its inline comment within the rule.
INSTANTIATE_TEST_SUITE_P(Definitions,
    RulesOf,
    testing::Values(RulesCase {"ColumnRules",
                        R"(CREATE TABLE "Play" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                        R"("GameID" INTEGER DEFAULT 0 CHECK ("GameID" BETWEEN -2147483648 AND 2147483647), )"
                        R"("Codes" TEXT COLLATE NOCASE CHECK (length("Codes") <= 255)))",
                        QStringList {R"("GameID" BETWEEN -2147483648 AND 2147483647)", R"(length("Codes") <= 255)"}},
        RulesCase {"LowerCaseWithoutSpace", "CREATE TABLE t (x INT check(x>0))", QStringList {"x>0"}},
        RulesCase {"NestedInConstraint",
            "CREATE TABLE t (a INT, CONSTRAINT c CHECK (a IN (1, (2))))",
            QStringList {"a IN (1, (2))"}},
        RulesCase {"ParenthesisInText",
            "CREATE TABLE t (t TEXT DEFAULT 'CHECK (1)' CHECK (t <> ')'))",
            QStringList {"t <> ')'"}},
        RulesCase {
            "QuotedNames", R"(CREATE TABLE t ("check" INT, [check] INT, `check` INT, "a""check" INT))", QStringList {}},
        RulesCase {"WordsThatHoldIt", "CREATE TABLE t (checked INT, rechecks INT, check_x INT)", QStringList {}},
        RulesCase {"Comments",
            "CREATE TABLE t (x INT /* CHECK (x) */, y INT -- CHECK (y)\n, z INT CHECK /* why */ (z < 9))",
            QStringList {"z < 9"}},
        RulesCase {"CommentToTheLineEnd",
            "CREATE TABLE t (v INT CHECK (v >= 0 -- never negative\n))",
            QStringList {"v >= 0 -- never negative"}},
        RulesCase {"LeftOpen", "CREATE TABLE t (x INT CHECK (x > (1)", std::nullopt},
        RulesCase {"TextLeftOpen", "CREATE TABLE t (x TEXT CHECK (x <> 'a))", std::nullopt},
        RulesCase {"NoParenthesis", "CREATE TABLE t (x INT CHECK x > 1)", std::nullopt}),
    [](const testing::TestParamInfo<RulesCase>& p) { return std::string(p.param.name); });

} // namespace
