/*
 * Reads and writes the Statistics rows behind the formula windows on the application database.
 * Built-in statistics and user formulas are told apart by OrderNo alone: below 900, or 900 and up.
 * saveFormula gives every formula it writes OrderNo 900, which keeps the two lists apart. The
 * duplicate-name check and the write share one transaction.
 */
#include "statistics/FormulaRows.h"

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "statistics/FormulaTerms.h"

namespace statistics {

namespace {

// Number of the error a save raises when no row has the id it edits.
constexpr int ERR_NO_FORMULA_ROW = 20006;

// The formula rows' fixed values.
constexpr int USER_FORMULA_ORDER = 900;

// Reads each row by position, column 0 as the id and column 1 as the name, so every row must have
// both.
QList<StatisticEntry> entries(const QList<QVariantList>& rows)
{
    QList<StatisticEntry> list;
    for (const auto& r : rows) {
        list.append({r.at(0).toLongLong(), r.at(1).toString()});
    }
    return list;
}

} // namespace

QList<StatisticEntry> operandStatistics()
{
    QList<StatisticEntry> list;
    for (const auto& r : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT StatisticID, UserCode, CompCode FROM Statistics WHERE OrderNo < 900 AND "
                            "StatType = 'Statistics' ORDER BY OrderNo, StatisticID"))) {
        // Rows whose CompCode names no counting or derived Stats column are dropped, so the list
        // holds only statistics a formula can refer to.
        if (operandColumn(r.at(2).toString())) {
            list.append({r.at(0).toLongLong(), r.at(1).toString()});
        }
    }
    return list;
}

QList<StatisticEntry> userFormulas()
{
    return entries(APPGLOB::gDatabase.queryRows(QStringLiteral(
        "SELECT StatisticID, UserCode FROM Statistics WHERE OrderNo > 899 ORDER BY UserCode, StatisticID")));
}

std::optional<FormulaRecord> readFormula(qint64 id)
{
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT UserCode, Formula, DefDecPositions, DefaultCaption FROM Statistics WHERE "
                       "StatisticID = ?"),
        {id});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.first();
    // DefDecPositions is narrowed to 16 bits, and a Null column reads as 0.
    return FormulaRecord {r.at(0).toString(), r.at(1).toString(), qint16(r.at(2).toInt()), r.at(3).toString()};
}

FormulaSaveOutcome saveFormula(std::optional<qint64> id, const FormulaRecord& record)
{
    dao::Database& db = APPGLOB::gDatabase;
    // Checked before any transaction opens, so a blank or all-space name touches nothing.
    if (record.userCode.trimmed().isEmpty()) {
        return {FormulaSave::NameRequired, 0};
    }
    dao::Transaction unit(db);
    // Any other row with the name counts, built-in or formula. For a new row the id left out of
    // the search is 0.
    const QVariant other
        = db.queryValue(QStringLiteral("SELECT StatisticID FROM Statistics WHERE UserCode = ? AND StatisticID <> ?"),
            {record.userCode, id.value_or(0)});
    if (!other.isNull()) {
        unit.commit(); // nothing written; a caller's unit goes on
        return {FormulaSave::NameTaken, 0};
    }
    // One value list in the column order shared by the INSERT and the UPDATE; the UPDATE appends
    // the id for its WHERE. OrderNo 900 places the row among userFormulas.
    const QVariantList values {record.userCode,
        QString(),
        USER_FORMULA_ORDER,
        record.formula,
        record.decimals,
        record.caption,
        QStringLiteral("Statistics")};
    qint64 written = 0;
    if (!id) {
        db.execute(QStringLiteral("INSERT INTO Statistics (UserCode, CompCode, OrderNo, Formula, DefDecPositions, "
                                  "DefaultCaption, StatType) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            values);
        written = db.lastInsertId();
    } else {
        db.execute(QStringLiteral("UPDATE Statistics SET UserCode = ?, CompCode = ?, OrderNo = ?, Formula = ?, "
                                  "DefDecPositions = ?, DefaultCaption = ?, StatType = ? WHERE StatisticID = ?"),
            QVariantList(values) << *id);
        // No changed row means no row has the id. Throwing here leaves the unit without its
        // commit.
        if (db.changes() == 0) {
            throw dao::Error(ERR_NO_FORMULA_ROW, QStringLiteral("No formula has the number %1.").arg(*id));
        }
        written = *id;
    }
    unit.commit();
    return {FormulaSave::Saved, written};
}

void deleteFormula(qint64 id)
{
    // Removes whatever row has the id, whether built-in or formula. The count of deleted rows is
    // not checked.
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Statistics WHERE StatisticID = ?"), {id});
}

} // namespace statistics
