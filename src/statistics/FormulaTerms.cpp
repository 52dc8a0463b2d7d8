/*
 * Maps the names a formula may use to the SQL they stand for. Bracketed statistics become Stats
 * columns through the catalogue's counting and derived column lists. Braced setup names become
 * League.Innings or a setup count held in APPGLOB. The editor check and the formula translations
 * both resolve names here, so they agree on what a name means. The lookups by id and by name share
 * one query and one row test.
 */
#include "statistics/FormulaTerms.h"

#include <limits>

#include <QStringList>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"

namespace statistics {

namespace {

enum class SetupValue
{
    LeagueInnings,
    SetupInnings,
    Batters,
    Fielders
};

struct SetupName
{
    const char* name;
    SetupValue value;
    bool editor; // the formula editor's check accepts it
};

// Several spellings share one value. Names are kept in upper case because the lookup upper-cases
// its key, and the first match wins.
const SetupName SETUP_NAMES[] = {
    {"IPG", SetupValue::LeagueInnings, true},
    {"INNINGSPERGAME", SetupValue::LeagueInnings, true},
    {"INNINGS", SetupValue::LeagueInnings, true},
    {"LEAGUEINNINGSPERGAME", SetupValue::LeagueInnings, false},
    {"SETUPINNINGSPERGAME", SetupValue::SetupInnings, true},
    {"BATTERS", SetupValue::Batters, true},
    {"BATTERSPERGAME", SetupValue::Batters, true},
    {"SETUPBATTERS", SetupValue::Batters, true},
    {"FIELDERS", SetupValue::Fielders, true},
    {"FIELDERSPERGAME", SetupValue::Fielders, true},
    {"SETUPFIELDERS", SetupValue::Fielders, true},
};

const SetupName* findSetupName(const QString& name)
{
    // Trimmed and upper-cased, so " ipg " finds IPG.
    const QString key = name.trimmed().toUpper();
    for (const auto& s : SETUP_NAMES) {
        if (key == QLatin1String(s.name)) {
            return &s;
        }
    }
    return nullptr;
}

QString spaced(qint64 number)
{
    // The spaces on both sides keep the number from running into the SQL text around it.
    return QStringLiteral(" %1 ").arg(number);
}

std::optional<OperandStatistic> operandFromRows(const QList<QVariantList>& rows)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // Only the first row returned is read.
    const QVariantList& row = rows.first();
    // StatType matches in any case. A row of another type is no operand even when its CompCode
    // names a column.
    if (row.at(3).toString().compare(QLatin1String("Statistics"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const auto column = operandColumn(row.at(2).toString());
    if (!column) {
        return std::nullopt;
    }
    return OperandStatistic {row.at(0).toLongLong(), row.at(1).toString(), *column};
}

// Ends in a space so that the WHERE clauses below can be appended directly.
const QString OPERAND_SELECT = QStringLiteral("SELECT StatisticID, UserCode, CompCode, StatType FROM Statistics ");

} // namespace

std::optional<QString> operandColumn(const QString& compCode)
{
    // Counting columns are searched before derived ones. The catalogue's spelling is returned, so
    // the SQL never carries the caller's casing.
    for (const QStringList* columns : {&frame::statsCountingColumns(), &frame::statsDerivedColumns()}) {
        for (const QString& c : *columns) {
            if (c.compare(compCode, Qt::CaseInsensitive) == 0) {
                return c;
            }
        }
    }
    return std::nullopt;
}

std::optional<OperandStatistic> operandById(dao::Database& db, qint64 id)
{
    return operandFromRows(db.queryRows(OPERAND_SELECT + QStringLiteral("WHERE StatisticID = ?"), {id}));
}

std::optional<OperandStatistic> operandByName(dao::Database& db, const QString& userCode)
{
    return operandFromRows(db.queryRows(OPERAND_SELECT + QStringLiteral("WHERE UserCode = ?"), {userCode}));
}

std::optional<QString> setupValueSql(const QString& name)
{
    const SetupName* s = findSetupName(name);
    if (!s) {
        return std::nullopt;
    }
    switch (s->value) {
    case SetupValue::LeagueInnings:
        // This stays a column reference, so any query using it must join League. The other values
        // are written in as numbers when the SQL is built, so the SQL reflects setup counts only
        // as they stood at that time.
        return QStringLiteral(" League.Innings ");
    case SetupValue::SetupInnings:
        return spaced(APPGLOB::giSetupInnings);
    case SetupValue::Batters:
        return spaced(APPGLOB::giSetupBatters);
    case SetupValue::Fielders:
        return spaced(APPGLOB::giSetupFielders);
    }
    return std::nullopt;
}

bool isEditorSetupName(const QString& name)
{
    const SetupName* s = findSetupName(name);
    return s && s->editor;
}

qint64 leadingWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') {
        ++i;
    }
    qint64 number = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        // Stops before number * 10 + digit would pass the largest qint64, returning 0 rather than
        // a partial number. For example, "  42abc" gives 42, and "abc" gives 0.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10) {
            return 0;
        }
        number = number * 10 + digit;
    }
    return number;
}

} // namespace statistics
