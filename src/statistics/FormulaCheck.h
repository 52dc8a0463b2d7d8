#pragma once

#include <QString>

namespace statistics {

// What the formula editor's check found: passed, or the message to show and where the caret goes
// (the characters before it).
struct FormulaVerdict
{
    bool passed = false;
    QString message;
    int caret = 0;
};

// The formula editor's check of a formula in editor form, read character by character with its
// trailing spaces removed. A failure at a character puts the caret before it; one at the end of the
// formula ("Error at end of formula", "Formula needs a right bracket", "... brace", "... parentheses")
// after its last character. Only operand statistics may be named between brackets ("Invalid
// Statistic" otherwise) and only the editor's setup names between braces ("Invalid Setup Code");
// outside them nothing but operators, parentheses, digits and spaces may stand ("Invalid character
// in formula"). An opening parenthesis must come where an operand may ("Expected an operator"), a
// closing one after an operand ("Invalid right parentheses"), so that a formula that passes is a
// whole expression. One that passes all that and still cannot be computed in a report (too long or
// too deeply nested for SQLite: STATCALC::fmFormulaFitsReports) fails with "Formula too long or too
// deeply nested for a report" and SQLite's reason, the caret at its end. Looks names up in the
// Statistics table of APPGLOB::gDatabase; throws dao::Error when that fails.
FormulaVerdict fmVerifyFormula(const QString& formula);

} // namespace statistics
