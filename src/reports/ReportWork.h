#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "reports/ReportState.h"

namespace dao {
class Database;
class Statement;
} // namespace dao

// What the box score and statistics writers share: a layout's columns, the query values they read,
// the work tables their lines are sorted in and the team totals summed for them.
namespace reports {

// One column slot of a layout. A slot without a layout column has an empty field.
struct LayoutSlot
{
    QString field; // the value's name in the players' query; empty for an empty slot
    QString caption; // printed only; never part of a query
    int decimals = 0;
    QString userCode; // the statistic's UserCode, for the sort keys
    bool printable = true; // false for a formula that could not be compiled: its cells stay empty
    bool innings = false; // the statistic PitchInnings: printed as whole innings and outs ("6.2")
};

// A layout's columns as the box score and statistics writers print them (the designer edits a
// layout as ReportLayout).
struct PrintLayout
{
    std::vector<LayoutSlot> columns; // columns[1] to columns[maxColumns]; columns[0] unused
    QString formulaList; // ", (expression) AS alias" for every compiled formula column
    QList<int> badColumns; // Columns.Column values outside the columns
};

// The statistics table of a prefix: "Stats." gives Stats, "StatsYTD." StatsYTD. Any other prefix
// throws dao::Error: it is written into the queries.
QString statsTableOf(const QString& prefix);

// Reads the layout's columns. A statistic column reads the statistics table's column of its CompCode;
// a formula column reads its compiled formula under a generated alias, so that no caption ever
// reaches the SQL. A formula that cannot be compiled is told to the user once per report
// (state.reportedFormulas) and prints empty; columns outside the slots are told in one message and
// left out. Throws dao::Error.
PrintLayout readPrintLayout(dao::Database& db, qint32 reportId, int maxColumns, ReportState& state);

// The last slot of the layout that holds a column (a statistic or a caption); 0 for none.
int lastUsedSlot(const PrintLayout& layout);

// The values of a query row by column name, without regard to case; the first of two equal names.
class RowValues
{
public:
    explicit RowValues(const dao::Statement& query);
    // The value of the named column of the current row; NULL when the query has no such column.
    QVariant value(const QString& name) const;
    // Whether the query has a column of that name.
    bool has(const QString& name) const;

private:
    const dao::Statement& m_query;
    QHash<QString, int> m_index;
};

// The work tables of one report in the connection's TEMP schema: RepLines (the report's lines as
// padded text, sorted by the database, each with its player's key) and RepTotals (one summed
// statistics row per team). Both are emptied when the guard is made and again when it goes,
// whatever happened between.
class WorkTables
{
public:
    explicit WorkTables(dao::Database& db);
    ~WorkTables();
    WorkTables(const WorkTables&) = delete;
    WorkTables& operator=(const WorkTables&) = delete;

private:
    dao::Database& m_db;
};

// An INSERT of one RepLines row with every value bound: the leading columns, then the slot columns
// Column(firstSlotColumn) to Column(firstSlotColumn + slotCount - 1), then the trailing columns.
QString workLineInsert(
    const QStringList& leading, int firstSlotColumn, int slotCount, const QStringList& trailing = {});

// The values of a totals line as the layout reads them.
struct TotalsRow
{
    bool found = false;
    QHash<QString, QVariant> values; // by lower-case field name
};

// The counting columns of the listed rows summed per totals line (a team, or every row of a report
// not broken by team), written into RepTotals on request with the derived columns computed from the
// sums by the derived pass's formulas.
class TeamTotals
{
public:
    // Adds a row of the team to the totals line `line` (a key of the caller's choice).
    void add(qint32 line, qint32 teamId, const RowValues& row);
    // Writes the line's sums as its RepTotals row; false when no row was added to it.
    bool write(dao::Database& db, qint32 line) const;
    // The values of the line's RepTotals row under the layout's names, the formulas computed over the
    // summed counters. Empty when the line has no totals row. Throws dao::Error.
    TotalsRow read(dao::Database& db, const PrintLayout& layout, const QString& prefix, qint32 line) const;

    // The totals lines rows were added to.
    QList<qint32> lines() const;

private:
    struct Sums
    {
        std::vector<qint64> columns;
        QList<qint32> teams;
    };

    // The innings a game of a line: its teams' leagues' when they agree, else the setup's.
    int innings(dao::Database& db, qint32 line) const;

    QHash<qint32, Sums> m_sums;
};

// A table's line at the size its columns fit at (rowSize), when that is smaller than the file's.
QString atRowSize(double rowSize, const QString& line);

// The widest of the figures (or names) a table prints, so that its columns can be made to hold it.
class WidestText
{
public:
    void add(const QString& text);
    const QString& text() const;

private:
    QString m_text;
    double m_width = 0;
};

// What a table's work lines print at their widest, so that its places can be fitted to them: the
// players' names (Column1) as keptName gives them, the figures of the slots (Column(firstSlotColumn)
// on) as printedSlotCell prints them; and, to be told apart, the players' names once per player
// (PlayerID: a traded player has a line for each team) and the teams' names (Column2), each line's.
// Throws dao::Error.
struct WorkLineTexts
{
    WidestText names;
    WidestText figures;
    QStringList players;
    QStringList teams;
};

WorkLineTexts measureWorkLines(dao::Database& db, const PrintLayout& layout, int firstSlotColumn);

// The value of one slot of a row, read as the writers store it: NULL and a failed read are 0.
double slotNumber(const RowValues& row, const LayoutSlot& slot);

// A slot's value as a line keeps it for sorting: padded text by the slot's decimals (paddedCell),
// innings pitched with three decimals whatever the column's, so that they sort by outs.
QString storedSlotCell(double value, const LayoutSlot& slot);

// A slot's stored cell as printed: by its decimals (printedStoredCell), innings pitched as whole
// innings and outs whatever the column's decimals.
QString printedSlotCell(const QString& stored, const LayoutSlot& slot);

} // namespace reports
