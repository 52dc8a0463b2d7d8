#pragma once

#include <optional>

#include <QString>

// The text of a user statistic's formula and its three translations.
//
// A formula joins operands with "+", "-", "*" and "/", with parentheses around any part and spaces
// between the elements. An operand is another statistic between square brackets, a whole number
// (plain digits, or "#" and the digits between square brackets), or a setup value's name between
// braces. The editor form names statistics by UserCode ("[Hits] / [At Bats]"), the stored form
// (Statistics.Formula) by StatisticID ("[4] / [1]"). Only a statistic that shows a counting or
// derived column of Stats may be an operand: formulas are not nested, and team columns are no
// numbers. Every translation reads the Statistics table of APPGLOB::gDatabase afresh.
namespace STATCALC {

// Number of the error a formula outside the grammar gives (the database layer's own are below 20000).
inline constexpr int ERR_FORMULA = 20005;

// Editor form to stored form, for the save of the formula editor (after its check has passed): a
// bracketed name becomes its statistic's id, a bracketed number "#" and the number; everything else
// is copied. A name that is no operand statistic, or a database error, is told to the user
// ("Error converting formula", the error number, ": " and its description; title "Converting
// Formulas") and gives no value, so that nothing is stored.
std::optional<QString> fmFormulaNamesToIds(const QString& formula);

// Stored form to editor form, for the formula editor as it opens a formula: a bracketed id becomes
// its statistic's UserCode (an id without a row stays as it is, and the check refuses it), "#" and a
// number between brackets the bracketed number. On a database error the user is told as above and
// the stored text comes back.
QString fmFormulaIdsToNames(const QString& formula);

// A stored formula as an SQL expression, or why it has none.
struct CompiledFormula
{
    QString sql; // the expression; empty for an empty or blank formula, and on failure
    bool ok = false;
    int errorNumber = 0; // ERR_FORMULA, or the database error's number
    QString errorDescription;

    // The message that tells the user a report column's formula failed: "Error converting formula
    // for report", the formula, the error number, ": " and the description, on three lines.
    QString message(const QString& formula) const;
};

// Stored form to an SQL expression over one statistics table, prefix "Stats." or "StatsYTD.", for
// the report writers, which put "(", the expression and ") AS " and a caption into their column list
// and join League through each player's team. The formula is read as tokens and only these are
// written: the prefix with the catalogue's name of a statistic's column, whole numbers, the four
// operators, parentheses, spaces, " League.Innings " and the setup counts; no text of the formula
// outside them is ever copied. Every divisor is cast to REAL, so a division is real and a zero
// divisor gives NULL. Anything else (an unknown character, a statistic without a row or without a
// counted column, an unknown setup name, a formula that is not a whole expression, another prefix, a
// database error) is a failure: no expression, and the caller prints the column empty and tells the
// user once. Shows nothing itself.
CompiledFormula fmCompileFormula(const QString& formula, const QString& prefix);

// Empty when a stored formula can be computed in a report: compiled by fmCompileFormula and prepared
// in a query shaped as the report writers' (a statistics table joined to its team and league) on
// APPGLOB::gDatabase. Otherwise why not; SQLite refuses an expression nested or chained beyond its
// limits, such as thousands of parentheses or terms.
QString fmFormulaFitsReports(const QString& stored);

} // namespace STATCALC
