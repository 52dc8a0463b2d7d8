#pragma once

#include <optional>

#include <QList>
#include <QString>

// The Statistics rows of user formulas as the formula editor and picker read and write them, on
// APPGLOB::gDatabase. Each function throws dao::Error when the database fails.
namespace statistics {

// A statistic as the formula windows list it.
struct StatisticEntry
{
    qint64 id = 0;
    QString userCode;
};

// The built-in statistics a formula may name, in OrderNo order: the operand statistics (see
// FormulaTerms.h) with OrderNo below 900.
QList<StatisticEntry> operandStatistics();

// The user formulas (OrderNo above 899) by name, without regard to case.
QList<StatisticEntry> userFormulas();

// A user formula's row: what the editor shows and saves.
struct FormulaRecord
{
    QString userCode;
    QString formula; // stored form
    qint16 decimals = 0; // DefDecPositions
    QString caption; // DefaultCaption
};

// The row with this StatisticID, when there is one; a Null column reads as empty or 0.
std::optional<FormulaRecord> readFormula(qint64 id);

// How a save ended: written, or refused because the name is blank or another Statistics row (a
// formula or a built-in statistic) already carries it, compared without regard to case as the
// unique index compares names.
enum class FormulaSave
{
    Saved,
    NameRequired,
    NameTaken
};

struct FormulaSaveOutcome
{
    FormulaSave status = FormulaSave::Saved;
    qint64 id = 0; // the row written
};

// Writes a user formula in one unit: a new row (id empty) or the row with that id, with CompCode
// "", OrderNo 900 and StatType "Statistics" besides the record; other columns keep their values (a
// new row the table's defaults). A refused name writes nothing. Throws dao::Error when the database
// refuses the row or no row has the id.
FormulaSaveOutcome saveFormula(std::optional<qint64> id, const FormulaRecord& record);

// Deletes the Statistics row with this id; report columns that show it keep their reference.
void deleteFormula(qint64 id);

} // namespace statistics
