/*
 * Holds the machinery the box score and statistics writers share. readPrintLayout turns a layout's
 * Columns rows into numbered slots, plus a formula list to append to a player SELECT. RowValues
 * reads a statement's current row by name, ignoring case. WorkTables creates and empties the TEMP
 * tables RepLines and RepTotals around one report. TeamTotals sums counting columns in memory per
 * totals line, writes each line to RepTotals, fills the derived columns with an UPDATE and reads
 * them back through the layout's formulas. For a given line, write must come before read;
 * otherwise read finds no row.
 */
#include "reports/ReportWork.h"

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportCells.h"
#include "statistics/Formulas.h"
#include "statistics/InningsPitched.h"
#include "statistics/StatCalc.h"

namespace reports {

namespace {

// RepLines has Column1 to Column35. The leading, slot and trailing columns given to workLineInsert
// must all fall in that range.
constexpr int WORK_COLUMNS = 35;

// StatsID and TeamID are both bound; write binds the line to each. The counting columns are bound
// in frame::statsCountingColumns order, which is also the order of Sums::columns. The derived
// columns start at 0 so that the UPDATE in write can fill them.
QString totalsInsertSql()
{
    QStringList names {QStringLiteral("StatsID"), QStringLiteral("TeamID")};
    QStringList values {QStringLiteral("?"), QStringLiteral("?")};
    for (const QString& c : frame::statsCountingColumns()) {
        names << c;
        values << QStringLiteral("?");
    }
    for (const QString& c : frame::statsDerivedColumns()) {
        names << c;
        values << QStringLiteral("0");
    }
    return QStringLiteral("INSERT INTO temp.RepTotals (") + names.join(u',') + QStringLiteral(") VALUES (")
        + values.join(u',') + u')';
}

} // namespace

// Only the two fixed literals are ever returned, so the caller's prefix text itself never reaches
// a query.
QString statsTableOf(const QString& prefix)
{
    if (prefix.compare(QStringLiteral("Stats."), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Stats");
    }
    if (prefix.compare(QStringLiteral("StatsYTD."), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("StatsYTD");
    }
    throw dao::Error(5, QStringLiteral("Invalid procedure call or argument: no statistics table \"%1\"").arg(prefix));
}

PrintLayout readPrintLayout(dao::Database& db, qint32 reportId, int maxColumns, ReportState& state)
{
    PrintLayout layout;
    // Slot k sits at index k. For example, maxColumns 20 gives 21 entries, with index 0 unused.
    layout.columns.resize(size_t(maxColumns) + 1);
    dao::Statement q(db,
        QStringLiteral("SELECT Columns.Caption, Columns.\"Column\", Columns.decpositions, Statistics.CompCode, "
                       "Statistics.UserCode, Statistics.Formula FROM Statistics INNER JOIN Columns "
                       "ON Columns.col_statisticid = Statistics.StatisticID WHERE Columns.ReportID = ? "
                       "ORDER BY Columns.\"Column\""));
    q.bindAll({reportId});
    while (q.step()) {
        const int column = q.value(1).toInt();
        if (column < 1 || column > maxColumns) {
            layout.badColumns << column;
            continue;
        }
        LayoutSlot& slot = layout.columns[size_t(column)];
        slot.caption = q.value(0).toString();
        slot.decimals = q.value(2).toInt();
        slot.userCode = q.value(4).toString();
        // A statistic with a CompCode reads that column of the statistics table directly, and no
        // formula is compiled for it.
        const QString compCode = q.value(3).toString().trimmed();
        if (!compCode.isEmpty()) {
            slot.field = compCode;
            slot.innings = compCode.compare(QStringLiteral("PitchInnings"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // Column 7 gets the alias RepF7. The alias, not the caption, goes into the SQL.
        slot.field = QStringLiteral("RepF%1").arg(column);
        const QString formula = q.value(5).toString();
        const STATCALC::CompiledFormula compiled = STATCALC::fmCompileFormula(formula, state.msStatPrefix);
        // A formula that compiles to empty SQL also prints empty, but without a message. A failing
        // formula is reported once per formula text for the whole report.
        if (!compiled.ok || compiled.sql.isEmpty()) {
            slot.printable = false;
            if (!compiled.ok && !state.reportedFormulas.contains(formula)) {
                state.reportedFormulas.insert(formula);
                platform::msgBox(compiled.message(formula),
                    platform::MsgButtons::Ok,
                    platform::MsgIcon::Exclamation,
                    QStringLiteral("Converting Formulas"));
            }
            continue;
        }
        // Each entry begins with ", ", so the list can follow a SELECT list directly.
        layout.formulaList += QStringLiteral(", (") + compiled.sql + QStringLiteral(") AS ") + slot.field;
    }
    // All out-of-range positions go into one message rather than one message each.
    if (!layout.badColumns.isEmpty()) {
        QStringList positions;
        for (int p : layout.badColumns) {
            positions << QString::number(p);
        }
        platform::msgBox(QStringLiteral("Some columns of the layout lie outside the report's %1 columns and were left "
                                        "out (positions %2).")
                             .arg(maxColumns)
                             .arg(positions.join(QStringLiteral(", "))),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Print Stats"));
    }
    return layout;
}

// Names are inserted from the last column to the first, so the lowest index of two equal names is
// written last and wins. Only a reference to the statement is kept: value always reads its current
// row, so one RowValues can serve every step, as in measureWorkLines.
RowValues::RowValues(const dao::Statement& query)
    : m_query(query)
{
    for (int i = query.columnCount() - 1; i >= 0; --i) {
        m_index.insert(query.columnName(i).toLower(), i);
    }
}

QVariant RowValues::value(const QString& name) const
{
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.cend() ? QVariant() : m_query.value(it.value());
}

bool RowValues::has(const QString& name) const
{
    return m_index.contains(name.toLower());
}

// The slot columns use COLLATE NOCASE, so sorting by them ignores case. RepTotals copies the
// column list of main.Stats with no rows (WHERE 0). Because of IF NOT EXISTS, a later report
// reuses both tables, and the DELETEs clear what an earlier one left.
WorkTables::WorkTables(dao::Database& db)
    : m_db(db)
{
    QStringList columns;
    for (int i = 1; i <= WORK_COLUMNS; ++i) {
        columns << QStringLiteral("Column%1 TEXT COLLATE NOCASE").arg(i);
    }
    m_db.execute(
        QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS RepLines (ID INTEGER PRIMARY KEY, GameID INTEGER, PlayerID INTEGER, ")
        + columns.join(QStringLiteral(", ")) + u')');
    m_db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RepTotals AS SELECT * FROM main.Stats WHERE 0"));
    m_db.execute(QStringLiteral("DELETE FROM temp.RepLines"));
    m_db.execute(QStringLiteral("DELETE FROM temp.RepTotals"));
}

WorkTables::~WorkTables()
{
    // The error is swallowed so that the destructor never throws, even while another exception is
    // unwinding.
    try {
        m_db.execute(QStringLiteral("DELETE FROM temp.RepLines"));
        m_db.execute(QStringLiteral("DELETE FROM temp.RepTotals"));
    } catch (const dao::Error&) {
        // The tables live only as long as the connection; the next report empties them first.
    }
}

// For example, leading {GameID, PlayerID}, firstSlotColumn 3, slotCount 2 and no trailing columns
// give "INSERT INTO temp.RepLines (GameID,PlayerID,Column3,Column4) VALUES (?,?,?,?)".
QString workLineInsert(const QStringList& leading, int firstSlotColumn, int slotCount, const QStringList& trailing)
{
    QStringList names = leading;
    for (int k = 0; k < slotCount; ++k) {
        names << QStringLiteral("Column%1").arg(firstSlotColumn + k);
    }
    names << trailing;
    const QStringList marks(names.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO temp.RepLines (") + names.join(u',') + QStringLiteral(") VALUES (")
        + marks.join(u',') + u')';
}

void TeamTotals::add(qint32 line, qint32 teamId, const RowValues& row)
{
    const QStringList& columns = frame::statsCountingColumns();
    // operator[] creates the line on its first row, and the resize sizes its vector once. Each
    // value is converted from double to qint64 by truncation toward zero. A team is listed only
    // once per line.
    Sums& sums = m_sums[line];
    sums.columns.resize(size_t(columns.size()));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sums.columns[size_t(i)] += qint64(cellNumber(row.value(columns.at(i))));
    }
    if (!sums.teams.contains(teamId)) {
        sums.teams << teamId;
    }
}

int TeamTotals::innings(dao::Database& db, qint32 line) const
{
    // Only the distinct non-NULL league innings are collected. For example, teams in a 7-inning
    // and a 9-inning league give two values, so the setup's innings are used. No teams, or no
    // league found, also falls back to the setup.
    QSet<qint64> innings;
    for (const qint32 teamId : m_sums.value(line).teams) {
        const QVariant value = db.queryValue(
            QStringLiteral(
                "SELECT League.Innings FROM Team JOIN League ON League.ID = Team.LeagueID WHERE Team.ID = ?"),
            {teamId});
        if (value.isValid() && !value.isNull()) {
            innings.insert(value.toLongLong());
        }
    }
    return innings.size() == 1 ? int(*innings.cbegin()) : APPGLOB::giSetupInnings;
}

bool TeamTotals::write(dao::Database& db, qint32 line) const
{
    const auto it = m_sums.constFind(line);
    if (it == m_sums.cend()) {
        return false;
    }
    // The line's old row is deleted first, so writing the same line again replaces it. The line
    // serves as both StatsID and TeamID.
    db.execute(QStringLiteral("DELETE FROM temp.RepTotals WHERE TeamID = ?"), {line});
    QVariantList values {line, line};
    for (const qint64 sum : it.value().columns) {
        values << sum;
    }
    db.execute(totalsInsertSql(), values);
    // The subquery exposes the innings as League.Innings, so the derived formulas can read them as
    // they would a league's.
    db.execute(QStringLiteral("UPDATE temp.RepTotals") + STATCALC::derivedStatsSet()
            + QStringLiteral(" FROM (SELECT ? AS Innings) AS League WHERE RepTotals.TeamID = ?"),
        {innings(db, line), line});
    return true;
}

TotalsRow TeamTotals::read(dao::Database& db, const PrintLayout& layout, const QString& prefix, qint32 line) const
{
    const QString table = statsTableOf(prefix);
    // RepTotals is aliased as the statistics table, so formulas compiled against the prefix (for
    // instance "Stats.") resolve to the summed row. A line that was never added still gets the
    // setup's innings, because its team list is empty.
    dao::Statement q(db,
        QStringLiteral("SELECT ") + table + QStringLiteral(".*") + layout.formulaList
            + QStringLiteral(" FROM temp.RepTotals AS ") + table
            + QStringLiteral(", (SELECT ? AS Innings) AS League WHERE ") + table + QStringLiteral(".TeamID = ?"));
    q.bindAll({innings(db, line), line});
    TotalsRow totals;
    if (!q.step()) {
        return totals;
    }
    totals.found = true;
    const RowValues row(q);
    for (const LayoutSlot& slot : layout.columns) {
        if (!slot.field.isEmpty()) {
            totals.values.insert(slot.field.toLower(), row.value(slot.field));
        }
    }
    return totals;
}

QList<qint32> TeamTotals::lines() const
{
    // QHash keys come back in no particular order, so a caller wanting a fixed order must sort
    // them.
    return m_sums.keys();
}

QString atRowSize(double rowSize, const QString& line)
{
    // The markup is added only when the row must shrink below the print file's font size.
    if (rowSize >= APPGLOB::giPrtFontSize) {
        return line;
    }
    return QStringLiteral("{FONT SIZE=") + QString::number(rowSize) + u'}' + line + QStringLiteral("{/FONT}");
}

void WidestText::add(const QString& text)
{
    // Widths are measured on trimmed text at MIN_READABLE_SIZE. Because the test is strict, the
    // first of two equally wide texts is kept.
    const double width = platform::textWidthInches(text.trimmed(), MIN_READABLE_SIZE);
    if (width > m_width) {
        m_width = width;
        m_text = text.trimmed();
    }
}

const QString& WidestText::text() const
{
    return m_text;
}

WorkLineTexts measureWorkLines(dao::Database& db, const PrintLayout& layout, int firstSlotColumn)
{
    WorkLineTexts texts;
    QSet<qint64> players;
    // Rows are read in no set order, which is enough because only widths and lists are gathered.
    dao::Statement lines(db, QStringLiteral("SELECT * FROM temp.RepLines"));
    const RowValues line(lines);
    while (lines.step()) {
        const QString player = line.value(QStringLiteral("Column1")).toString();
        texts.names.add(keptName(player));
        // A NULL PlayerID reads as 0, so every such line counts as the same player.
        if (const qint64 id = line.value(QStringLiteral("PlayerID")).toLongLong(); !players.contains(id)) {
            players.insert(id);
            texts.players << player;
        }
        // Slot k reads Column(firstSlotColumn + k - 1). For example, with firstSlotColumn 3, slot
        // 1 reads Column3.
        for (int k = 1; k < int(layout.columns.size()); ++k) {
            texts.figures.add(
                printedSlotCell(line.value(QStringLiteral("Column%1").arg(firstSlotColumn + k - 1)).toString(),
                    layout.columns[size_t(k)]));
        }
        texts.teams << line.value(QStringLiteral("Column2")).toString();
    }
    return texts;
}

double slotNumber(const RowValues& row, const LayoutSlot& slot)
{
    return cellNumber(row.value(slot.field));
}

QString storedSlotCell(double value, const LayoutSlot& slot)
{
    // Three decimals let innings such as 6.667 sort by outs.
    return paddedCell(value, slot.innings ? 3 : slot.decimals);
}

QString printedSlotCell(const QString& stored, const LayoutSlot& slot)
{
    if (!slot.innings) {
        return printedStoredCell(stored, slot.decimals);
    }
    const QString text = stored.trimmed();
    // An empty cell stays empty. Otherwise the stored decimal is converted to outs, then to the
    // innings-and-outs text.
    return text.isEmpty() ? text : statistics::inningsPitchedText(statistics::outsOfInnings(platform::val(text)));
}

int lastUsedSlot(const PrintLayout& layout)
{
    // The scan runs down to 1 and never looks at the unused slot 0.
    for (int k = int(layout.columns.size()) - 1; k >= 1; --k) {
        if (!layout.columns[size_t(k)].field.isEmpty() || !layout.columns[size_t(k)].caption.isEmpty()) {
            return k;
        }
    }
    return 0;
}

} // namespace reports
