#pragma once

#include <optional>

#include <QString>

namespace dao {
class Database;
}

// The operands a formula may name, shared by the formula translations and the editor's check.
namespace statistics {

// The catalogue's spelling of the Stats column that compCode names (in any case) when it is a
// counting or derived column; no value for anything else (an empty code, a team report column).
std::optional<QString> operandColumn(const QString& compCode);

// An operand statistic: a Statistics row of StatType "Statistics" whose CompCode is a counting or
// derived Stats column.
struct OperandStatistic
{
    qint64 id = 0;
    QString userCode;
    QString column; // the catalogue's spelling
};

// The operand statistic with this StatisticID, or with this UserCode (compared as the column
// compares, without regard to case); no value when there is no such row or it is no operand.
// Throw dao::Error on a database failure.
std::optional<OperandStatistic> operandById(dao::Database& db, qint64 id);
std::optional<OperandStatistic> operandByName(dao::Database& db, const QString& userCode);

// The SQL text of a setup value's name (trimmed, any case): " League.Innings " for the innings per
// game of the player's league, or a setup count from APPGLOB between spaces. No value for a name
// outside the table.
std::optional<QString> setupValueSql(const QString& name);

// True for the setup names the formula editor lets the user type: every name of the table but
// "LEAGUEINNINGSPERGAME", which only formulas stored by other means hold.
bool isEditorSetupName(const QString& name);

// The number a text begins with, blanks before it skipped; 0 when it begins with no digit or the
// digits do not fit 63 bits.
qint64 leadingWholeNumber(const QString& text);

} // namespace statistics
