/*
 * Checks a formula as typed in the editor in one left-to-right pass. The pass tracks whether an
 * operand or an operator may come next, whether a bracketed statistic name or a braced setup name
 * is open, and how deep the parentheses go. Each name is looked up in the shared operand and setup
 * tables as it closes. A formula that fits the grammar is then converted to its stored form and
 * compiled against Stats, so SQLite's limits are met here rather than when a report runs.
 */
#include "statistics/FormulaCheck.h"

#include "frame/AppGlob.h"
#include "statistics/FormulaTerms.h"
#include "statistics/Formulas.h"

namespace statistics {

namespace {

// Only ASCII 0 to 9. QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

FormulaVerdict fail(const char* message, qsizetype caret)
{
    return {false, QLatin1String(message), int(caret)};
}

} // namespace

FormulaVerdict fmVerifyFormula(const QString& formula)
{
    qsizetype length = formula.size();
    // Only trailing ' ' characters are cut, not tabs or leading spaces. The end-of-formula
    // failures put the caret at this trimmed length, just after the last visible character.
    while (length > 0 && formula.at(length - 1) == u' ') {
        --length;
    }
    const QString text = formula.left(length);

    bool expecting = true; // an operand may come next; otherwise an operator must
    bool inBrackets = false;
    bool inBraces = false;
    int depth = 0;
    // Collects the characters between a bracket or a brace. It is cleared when one opens, so
    // spaces gathered outside them are dropped before the name is read.
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'{') {
            if (!expecting) {
                return fail("Expected an operator", i);
            }
            if (inBrackets || inBraces) {
                return fail("Invalid left brace", i);
            }
            name.clear();
            inBraces = true;
        } else if (c == u'}') {
            if (!inBraces) {
                return fail("Invalid right brace", i);
            }
            if (!expecting) {
                return fail("Expected an operator", i);
            }
            if (!isEditorSetupName(name)) {
                return fail("Invalid Setup Code", i);
            }
            inBraces = false;
            expecting = false;
        } else if (c == u'[') {
            if (!expecting) {
                return fail("Expected an operator", i);
            }
            if (inBrackets || inBraces) {
                return fail("Invalid left bracket", i);
            }
            name.clear();
            inBrackets = true;
        } else if (c == u']') {
            if (!expecting) {
                return fail("Expected an operator", i);
            }
            if (!inBrackets) {
                return fail("Invalid right bracket", i);
            }
            if (!operandByName(APPGLOB::gDatabase, name)) {
                return fail("Invalid Statistic", i);
            }
            inBrackets = false;
            expecting = false;
        } else if (c == u'(') {
            if (inBrackets || inBraces) {
                return fail("Invalid left parenthesis", i);
            }
            if (!expecting) {
                return fail("Expected an operator", i);
            }
            ++depth;
        } else if (c == u')') {
            if (inBrackets || inBraces || depth == 0 || expecting) {
                return fail("Invalid right parentheses", i);
            }
            --depth;
        } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
            if (expecting) {
                if (!inBrackets) {
                    return fail("Not Expecting an operator", i);
                }
                name += c; // part of a name such as "Strikeouts-CS"
            }
            expecting = true;
        } else if (isDigit(c)) {
            // A digit where an operator is due is accepted only when it continues a number. In
            // "12" the '2' follows a digit and passes; in "1 2" it follows a space and fails, with
            // the caret before it.
            if (!expecting && (i == 0 || !isDigit(text.at(i - 1)))) {
                return fail("Expecting an operator", i);
            }
            expecting = false;
        } else {
            // Spaces pass anywhere. Any other character must stand inside brackets or braces,
            // where an operand is still expected.
            if (c != u' ' && !expecting) {
                return fail("Expecting an operator", i);
            }
            if (c != u' ' && !inBrackets && !inBraces) {
                return fail("Invalid character in formula", i);
            }
            name += c;
        }
    }
    // This is checked before the open-name tests. So an empty formula, and one ending in an
    // operator or in an unclosed name such as "[Hits", reports "Error at end of formula".
    if (expecting) {
        return fail("Error at end of formula", length);
    }
    if (inBrackets) {
        return fail("Formula needs a right bracket", length);
    }
    if (inBraces) {
        return fail("Formula needs a right brace", length);
    }
    if (depth > 0) {
        return fail("Formula needs a right parentheses", length);
    }
    // Within the grammar, a formula may still be more than SQLite computes: such a formula would
    // only fail when a report runs.
    const auto stored = STATCALC::fmFormulaNamesToIds(text);
    if (!stored) {
        return fail("Invalid Statistic", length);
    }
    // An empty reason means SQLite accepted the compiled SQL, or there was no SQL to try.
    if (const QString why = STATCALC::fmFormulaFitsReports(*stored); !why.isEmpty()) {
        return {false, QStringLiteral("Formula too long or too deeply nested for a report (%1)").arg(why), int(length)};
    }
    return {true, {}, int(length)};
}

} // namespace statistics
