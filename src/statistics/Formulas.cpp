/*
 * Moves formulas between three forms. The editor form has statistic names in brackets; the stored
 * form has statistic ids and #-marked constants; the SQL form is what a report evaluates. The two
 * text translations share one bracket-rewriting pass with different resolvers. Compiling reads the
 * stored form as tokens, checks that they make one expression, and writes Stats or StatsYTD
 * columns with every divisor cast to REAL. Refusals are thrown as Refusal and caught, along with
 * database errors, in fmCompileFormula, which returns them in CompiledFormula; the text
 * translations show their failures in a message box.
 */
#include "statistics/Formulas.h"

#include <vector>

#include <QList>

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "statistics/FormulaTerms.h"

namespace STATCALC {

namespace {

using statistics::leadingWholeNumber;

void tellConversionError(int number, const QString& description)
{
    // The number and description are shown as given. A failed name lookup passes 0 and an empty
    // description.
    platform::msgBox(
        QStringLiteral("Error converting formula") + QString::number(number) + QStringLiteral(": ") + description,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Converting Formulas"));
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// ---- editor form and stored form ---------------------------------------------------------------

// One pass over formula text that puts what resolve makes of each bracketed token between the
// brackets and copies everything else; no value from resolve ends the pass with none. The text of
// a bracket left open at the end is kept as it stands.
template <typename Resolve> std::optional<QString> translateBrackets(const QString& formula, Resolve resolve)
{
    QString result;
    QString token;
    bool inside = false;
    for (const QChar c : formula) {
        if (c == u'[') {
            result += c;
            inside = true;
            token.clear();
        } else if (c == u']' && inside) {
            const std::optional<QString> resolved = resolve(token);
            if (!resolved) {
                return std::nullopt;
            }
            // If a resolver maps Hits to 12, "[Hits] / 3" becomes "[12] / 3".
            result += *resolved + c;
            inside = false;
        } else if (inside) {
            token += c;
        } else {
            result += c;
        }
    }
    // The '[' was already written, so appending the gathered text leaves an unclosed bracket at
    // the end just as it was.
    if (inside) {
        result += token;
    }
    return result;
}

// ---- stored form to SQL -----------------------------------------------------------------------

enum class TokenKind
{
    Space,
    Operand,
    Operator,
    Open,
    Close
};

struct Token
{
    TokenKind kind;
    QString sql; // what the token writes; never text of the formula but digits and operator signs
    qsizetype at; // where it starts in the formula
};

// A formula that cannot become SQL: why, for the user's message.
struct Refusal
{
    QString why;
};

QString position(qsizetype at)
{
    // Positions in messages count from 1.
    return QString::number(at + 1);
}

// The SQL of a bracketed element: "#" and a number, or the id of an operand statistic.
QString bracketSql(dao::Database& db, const QString& inner, const QString& prefix, qsizetype at)
{
    // Blanks around the element and after '#' are dropped, so "[ # 5 ]" gives 5 and "[#]" is
    // refused.
    const QString element = inner.trimmed();
    if (element.startsWith(u'#')) {
        const QString digits = element.mid(1).trimmed();
        if (!allDigits(digits)) {
            throw Refusal {QStringLiteral("Invalid constant at position ") + position(at)};
        }
        // The digits go into the SQL as they stand, so a constant stays an integer unless it is a
        // divisor.
        return digits;
    }
    bool fits = false;
    // toLongLong alone would accept a sign such as "+5". allDigits admits plain digits only, and
    // fits rejects values past 63 bits.
    const qint64 id = element.toLongLong(&fits);
    if (!allDigits(element) || !fits) {
        throw Refusal {QStringLiteral("Invalid statistic reference at position ") + position(at)};
    }
    const auto operand = statistics::operandById(db, id);
    if (!operand) {
        throw Refusal {QStringLiteral("Statistic %1 does not exist or is no counted statistic").arg(id)};
    }
    return prefix + operand->column;
}

QString braceSql(const QString& inner, qsizetype at)
{
    // Unlike the editor check, this accepts every name in the setup table, LEAGUEINNINGSPERGAME
    // included.
    const auto sql = statistics::setupValueSql(inner);
    if (!sql) {
        throw Refusal {QStringLiteral("Unknown setup name at position ") + position(at)};
    }
    return *sql;
}

// Reads the formula as tokens; throws Refusal at anything that is not an element of the grammar.
std::vector<Token> tokenize(dao::Database& db, const QString& formula, const QString& prefix)
{
    std::vector<Token> tokens;
    const qsizetype n = formula.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formula.at(i);
        const qsizetype start = i;
        if (c == u' ') {
            tokens.push_back({TokenKind::Space, QStringLiteral(" "), start});
            ++i;
        } else if (isDigit(c)) {
            while (i < n && isDigit(formula.at(i))) {
                ++i;
            }
            tokens.push_back({TokenKind::Operand, formula.mid(start, i - start), start});
        } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
            tokens.push_back({TokenKind::Operator, QString(c), start});
            ++i;
        } else if (c == u'(' || c == u')') {
            tokens.push_back({c == u'(' ? TokenKind::Open : TokenKind::Close, QString(c), start});
            ++i;
        } else if (c == u'[' || c == u'{') {
            const QChar close = c == u'[' ? u']' : u'}';
            qsizetype end = start + 1;
            // The scan stops at the first bracket or brace of any kind, so "[12}" and "[12[" are
            // refused as unclosed at the opening position.
            while (end < n && formula.at(end) != close && formula.at(end) != u'[' && formula.at(end) != u'{'
                && formula.at(end) != u']' && formula.at(end) != u'}') {
                ++end;
            }
            if (end >= n || formula.at(end) != close) {
                throw Refusal {QStringLiteral("Unclosed %1 at position %2").arg(c).arg(start + 1)};
            }
            const QString inner = formula.mid(start + 1, end - start - 1);
            tokens.push_back(
                {TokenKind::Operand, c == u'[' ? bracketSql(db, inner, prefix, start) : braceSql(inner, start), start});
            i = end + 1;
        } else {
            // Letters, tabs and any other character outside the grammar end the compile. Of the
            // formula's own text, only digits and the four operator signs reach the SQL.
            throw Refusal {QStringLiteral("Invalid character at position ") + position(start)};
        }
    }
    return tokens;
}

// Operands and operators alternate, starting and ending with an operand, and parentheses pair up
// around whole parts; throws Refusal otherwise. False for a formula without any element.
bool checkExpression(const std::vector<Token>& tokens)
{
    bool expecting = true;
    bool any = false;
    int depth = 0;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::Space:
            // Spaces are skipped without setting any, so a formula of spaces counts as empty.
            continue;
        case TokenKind::Operand:
            if (!expecting) {
                throw Refusal {QStringLiteral("An operator is missing at position ") + position(t.at)};
            }
            expecting = false;
            break;
        case TokenKind::Operator:
            if (expecting) {
                throw Refusal {QStringLiteral("An operand is missing at position ") + position(t.at)};
            }
            expecting = true;
            break;
        // An opening parenthesis stands where an operand may and leaves expecting true, so "()"
        // fails at the ')'.
        case TokenKind::Open:
            if (!expecting) {
                throw Refusal {QStringLiteral("An operator is missing at position ") + position(t.at)};
            }
            ++depth;
            break;
        case TokenKind::Close:
            if (expecting || depth == 0) {
                throw Refusal {QStringLiteral("Unexpected right parenthesis at position ") + position(t.at)};
            }
            --depth;
            break;
        }
        any = true;
    }
    // An empty formula is not refused; its caller gets ok with no SQL.
    if (!any) {
        return false;
    }
    if (expecting) {
        throw Refusal {QStringLiteral("The formula ends with an operator")};
    }
    if (depth > 0) {
        throw Refusal {QStringLiteral("A right parenthesis is missing")};
    }
    return true;
}

// Writes the tokens, casting every divisor (an operand, or a part in parentheses) to REAL.
QString writeSql(const std::vector<Token>& tokens)
{
    QString sql;
    bool divisor = false;
    std::vector<bool> castGroups; // per open parenthesis: it began a divisor
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::Space:
            sql += t.sql;
            break;
        case TokenKind::Operator:
            sql += t.sql;
            // Only '/' arms the cast, and spaces leave it armed, so in "a / b" the b is still
            // cast.
            divisor = t.sql == QLatin1String("/");
            break;
        case TokenKind::Operand:
            // Casting the divisor keeps SQLite from dividing two integers, which truncates: 1 / 2
            // gives 0, but 1 / CAST(2 AS REAL) gives 0.5.
            sql += divisor ? QStringLiteral("CAST(") + t.sql + QStringLiteral(" AS REAL)") : t.sql;
            divisor = false;
            break;
        case TokenKind::Open:
            // Each open parenthesis records whether it began a divisor. For example, "[12] / ([13]
            // + 2)" becomes "Stats.X / CAST((Stats.Y + 2) AS REAL)", where X and Y are the columns
            // of statistics 12 and 13.
            castGroups.push_back(divisor);
            sql += divisor ? QStringLiteral("CAST((") : QStringLiteral("(");
            divisor = false;
            break;
        case TokenKind::Close:
            // checkExpression has already paired the parentheses, so the stack has an entry here;
            // tokens must pass that check before they are written.
            sql += castGroups.back() ? QStringLiteral(") AS REAL)") : QStringLiteral(")");
            castGroups.pop_back();
            break;
        }
    }
    return sql;
}

// The table qualifier in our own spelling; empty for any other.
QString knownPrefix(const QString& prefix)
{
    // Matched in any case and returned in this spelling, so no text from the caller becomes part
    // of the SQL.
    for (const auto* p : {"Stats.", "StatsYTD."}) {
        if (prefix.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) {
            return QLatin1String(p);
        }
    }
    return {};
}

} // namespace

std::optional<QString> fmFormulaNamesToIds(const QString& formula)
{
    try {
        return translateBrackets(formula, [](const QString& token) -> std::optional<QString> {
            // A token that begins with a nonzero number is a constant and gets '#'. A name, or a
            // token such as "0", is looked up as a statistic name instead.
            if (leadingWholeNumber(token) != 0) {
                return u'#' + token;
            }
            const auto operand = statistics::operandByName(APPGLOB::gDatabase, token);
            if (!operand) {
                // An unknown name shows the message with number 0 and no description, and it ends
                // the pass with no value.
                tellConversionError(0, {});
                return std::nullopt;
            }
            return QString::number(operand->id);
        });
    } catch (const dao::Error& e) {
        tellConversionError(e.number(), e.description());
        return std::nullopt;
    }
}

QString fmFormulaIdsToNames(const QString& formula)
{
    try {
        // This resolver always returns a value, so the pass always yields text.
        return *translateBrackets(formula, [](const QString& token) -> std::optional<QString> {
            if (token.startsWith(u'#')) {
                return token.mid(1);
            }
            const QVariant name = APPGLOB::gDatabase.queryValue(
                QStringLiteral("SELECT UserCode FROM Statistics WHERE StatisticID = ?"), {leadingWholeNumber(token)});
            return name.isNull() ? token : name.toString();
        });
    } catch (const dao::Error& e) {
        tellConversionError(e.number(), e.description());
        // On a database failure the formula comes back unchanged.
        return formula;
    }
}

QString CompiledFormula::message(const QString& formula) const
{
    return QStringLiteral("Error converting formula for report\r\n") + formula + QStringLiteral("\r\n")
        + QString::number(errorNumber) + QStringLiteral(": ") + errorDescription;
}

CompiledFormula fmCompileFormula(const QString& formula, const QString& prefix)
{
    CompiledFormula compiled;
    try {
        // The prefix is checked first, so an unknown table is refused before any lookup.
        const QString table = knownPrefix(prefix);
        if (table.isEmpty()) {
            throw Refusal {QStringLiteral("Unknown statistics table ") + prefix};
        }
        const std::vector<Token> tokens = tokenize(APPGLOB::gDatabase, formula, table);
        // False means the formula has no element, and sql stays empty.
        if (checkExpression(tokens)) {
            compiled.sql = writeSql(tokens);
        }
        // ok is set even when sql is empty, so an empty formula can be told from a compiled one
        // only by its sql.
        compiled.ok = true;
    } catch (const Refusal& r) {
        // ERR_FORMULA marks grammar refusals, while database failures keep their own number.
        compiled.errorNumber = ERR_FORMULA;
        compiled.errorDescription = r.why;
    } catch (const dao::Error& e) {
        compiled.errorNumber = e.number();
        compiled.errorDescription = e.description();
    }
    return compiled;
}

QString fmFormulaFitsReports(const QString& stored)
{
    const CompiledFormula compiled = fmCompileFormula(stored, QStringLiteral("Stats."));
    if (!compiled.ok) {
        return compiled.errorDescription;
    }
    // A formula with no elements has nothing to try and fits.
    if (compiled.sql.isEmpty()) {
        return {};
    }
    try {
        // Team and League are joined, so League.Innings from a setup name resolves. The statement
        // is only constructed, never run, and its parameter is not bound; a dao::Error raised
        // while building it returns its description.
        dao::Statement probe(APPGLOB::gDatabase,
            QStringLiteral("SELECT Stats.*, (") + compiled.sql
                + QStringLiteral(") AS RepF1 FROM Stats INNER JOIN (Team INNER JOIN League ON Team.LeagueID = "
                                 "League.ID) ON Stats.TeamID = Team.ID WHERE Stats.GameID = ?"));
    } catch (const dao::Error& e) {
        return e.description();
    }
    return {};
}

} // namespace STATCALC
