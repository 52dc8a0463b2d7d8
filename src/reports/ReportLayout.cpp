/*
 * Reads, writes, lists and deletes report layouts, each a CustomReports row with its Columns rows,
 * and holds the column list the designer edits. readLayout sizes a layout's LayoutColumns with
 * layoutColumnCount, then places each Columns row by position and keeps its statistic only when
 * offeredStatistics lists it for the type. writeLayout stores the layout back in one transaction
 * and replaces all of its Columns rows. LayoutColumns keeps one more entry than count(), the
 * spare, and addresses entries 1-based, so position count()+1 is the spare. mostLinesThatFit and
 * fittedPrintSettings decide the size and lines per page, and previewReport uses them too.
 */
#include "reports/ReportLayout.h"

#include <algorithm>
#include <utility>

#include "frame/PrintFile.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace reports {

namespace {

// Slots per layout. previewReport sets miMaxColumns to the same 6, 20 and 30 in its own code, so
// these and that code must change together.
constexpr int TEAM_COLUMNS = 6;
constexpr int PORTRAIT_COLUMNS = 20;
constexpr int LANDSCAPE_COLUMNS = 30;

// Keeps NULL apart from 0. A NULL DefDecPositions or DecPositions becomes nullopt, which a column
// shows blank, while a stored 0 stays 0.
std::optional<int> optionalInt(const QVariant& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return v.toInt();
}

} // namespace

QString storedFontFamily(const QString& family)
{
    return platform::familyOf(family);
}

int mostLinesThatFit(int fontSize, int orientation)
{
    return APPGLOB::gmMostLinesThatFit(fontSize, orientation == LANDSCAPE);
}

PrintSettings fittedPrintSettings(int fontSize, int lpp, int orientation)
{
    fontSize = std::max(fontSize, MIN_FONT_SIZE);
    // The requested lpp is only ever cut here, never raised. For example, 55 lines asked at size
    // 12, where mostLinesThatFit gives 40, yields 12 and 40.
    PrintSettings fitted {fontSize, std::min(lpp, mostLinesThatFit(fontSize, orientation))};
    // The size drops one point at a time, and the requested lpp is cut again at each size. The
    // loop stops once MIN_LPP lines fit or the size reaches MIN_FONT_SIZE.
    while (fitted.lpp < MIN_LPP && fitted.fontSize > MIN_FONT_SIZE) {
        --fitted.fontSize;
        fitted.lpp = std::min(lpp, mostLinesThatFit(fitted.fontSize, orientation));
    }
    // Raises lpp to MIN_LPP even when the size has already reached MIN_FONT_SIZE and fewer lines
    // fit there.
    fitted.lpp = std::max(fitted.lpp, MIN_LPP);
    return fitted;
}

int layoutColumnCount(const QString& type, int orientation)
{
    // An exact match, so "Boxscore" and any other type take 20 or 30 columns depending on the
    // orientation.
    if (type == QStringLiteral("Team")) {
        return TEAM_COLUMNS;
    }
    return orientation == LANDSCAPE ? LANDSCAPE_COLUMNS : PORTRAIT_COLUMNS;
}

QString offeredStatType(const QString& type)
{
    // "Boxscore" contains "Box" and so takes the 'Statistics' rows. "Team" maps to itself.
    return type.contains(QStringLiteral("Box"), Qt::CaseSensitive) ? QStringLiteral("Statistics") : type;
}

QList<OfferedStatistic> offeredStatistics(dao::Database& db, const QString& type)
{
    QList<OfferedStatistic> list;
    // Rows with OrderNo 0 or below are never offered. StatisticID orders statistics that share an
    // OrderNo.
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT StatisticID, UserCode, DefDecPositions, DefaultCaption FROM Statistics "
                                    "WHERE OrderNo > 0 AND StatType = ? ORDER BY OrderNo, StatisticID"),
            {offeredStatType(type)})) {
        list.append({r.at(0).toLongLong(), r.at(1).toString(), optionalInt(r.at(2)), r.at(3).toString()});
    }
    return list;
}

// ---- LayoutColumns ----------------------------------------------------------------------------------

LayoutColumns::LayoutColumns(int count)
{
    reset(count);
}

int LayoutColumns::count() const
{
    // The last entry is the spare, so 21 entries mean 20 columns.
    return int(m_columns.size()) - 1;
}

const LayoutColumn& LayoutColumns::at(int position) const
{
    Q_ASSERT(position >= 1 && position <= count() + 1);
    return m_columns.at(position - 1);
}

void LayoutColumns::set(int position, const LayoutColumn& column)
{
    Q_ASSERT(position >= 1 && position <= count() + 1);
    m_columns[position - 1] = column;
}

const LayoutColumn& LayoutColumns::spare() const
{
    return m_columns.constLast();
}

void LayoutColumns::reset(int count)
{
    // Every entry, the spare included, becomes a default LayoutColumn.
    m_columns = QList<LayoutColumn>(count + 1);
}

void LayoutColumns::setCount(int count)
{
    // resize keeps the existing entries by index. From 20 to 30, the old spare (index 20) becomes
    // column 21 and index 30 is a fresh spare. From 30 to 20, column 21 becomes the spare.
    m_columns.resize(count + 1);
}

void LayoutColumns::insertAt(int position)
{
    Q_ASSERT(position >= 1 && position <= count());
    // Copies backwards, starting with the spare. With position 3 and count 20, column 20 goes into
    // the spare, then 19 into 20, down to 3 into 4.
    for (int i = count(); i >= position; --i) {
        m_columns[i] = m_columns.at(i - 1);
    }
    // The cleared column gets decimal places 0, not unset.
    m_columns[position - 1] = LayoutColumn {std::nullopt, QString(), 0};
}

void LayoutColumns::removeAt(int position)
{
    Q_ASSERT(position >= 1 && position <= count());
    // Each column from position onward takes its successor, and the last column takes the spare.
    // The spare entry itself is not cleared, so it and the last column then hold the same content.
    for (int i = position - 1; i < count(); ++i) {
        m_columns[i] = m_columns.at(i + 1);
    }
}

void LayoutColumns::swap(int a, int b)
{
    // Positions are 1-based and are not checked, so the spare (count()+1) can be swapped too.
    std::swap(m_columns[a - 1], m_columns[b - 1]);
}

// ---- Records ----------------------------------------------------------------------------------------

std::optional<LayoutRead> readLayout(dao::Database& db, qint32 id)
{
    const auto rows = db.queryRows(QStringLiteral("SELECT Name, Type, FontName, FontSize, ColumnWidth, "
                                                  "Orientation, LPP, Header1, Header2 FROM CustomReports "
                                                  "WHERE ReportID = ?"),
        {id});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.first();
    LayoutRead read;
    ReportLayout& layout = read.layout;
    layout.id = id;
    layout.name = r.at(0).toString();
    layout.type = r.at(1).toString();
    layout.fontName = r.at(2).toString();
    layout.fontSize = r.at(3).toInt();
    layout.columnWidth = r.at(4).toDouble();
    // Any stored orientation other than 2 reads as portrait.
    layout.orientation = r.at(5).toInt() == LANDSCAPE ? LANDSCAPE : PORTRAIT;
    layout.lpp = r.at(6).toInt();
    layout.header1 = r.at(7).toString();
    layout.header2 = r.at(8).toString();
    // Reset before the rows are placed, so a position without a row stays empty.
    layout.columns.reset(layoutColumnCount(layout.type, layout.orientation));

    QList<qint64> offered;
    for (const OfferedStatistic& s : offeredStatistics(db, layout.type)) {
        offered.append(s.id);
    }
    const int count = layout.columns.count();
    for (const auto& c :
        db.queryRows(QStringLiteral("SELECT \"Column\", Col_StatisticID, Caption, DecPositions FROM Columns "
                                    "WHERE ReportID = ? ORDER BY \"Column\""),
            {id})) {
        const int position = c.at(0).toInt();
        // count+1 is accepted, so a stored row can fill the spare. Only positions outside 1 to
        // count+1 are reported.
        if (position < 1 || position > count + 1) {
            read.misplacedColumns.append(position);
            continue;
        }
        LayoutColumn column;
        column.caption = c.at(2).toString();
        column.decPlaces = optionalInt(c.at(3));
        const qint64 statistic = c.at(1).toLongLong();
        // A statistic that is not offered leaves the column without one but keeps its caption and
        // decimals. writeLayout then skips the column, so the row is gone after the next save.
        if (offered.contains(statistic)) {
            column.statisticId = statistic;
        }
        layout.columns.set(position, column);
    }
    return read;
}

qint32 writeLayout(dao::Database& db, const ReportLayout& layout)
{
    // Groups the check, the row write and the Columns replacement into one unit; the changes take
    // effect only at commit.
    dao::Transaction unit(db);
    qint32 id = layout.id;
    if (id != 0
        && db.queryValue(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE ReportID = ?"), {id}).toInt() == 0) {
        id = 0; // deleted meanwhile: stored again as a new layout
    }
    const QVariantList fields {layout.name,
        layout.fontName,
        layout.columnWidth,
        layout.type,
        layout.header1,
        layout.header2,
        layout.orientation,
        layout.fontSize,
        layout.lpp};
    if (id == 0) {
        db.execute(QStringLiteral("INSERT INTO CustomReports (Name, FontName, ColumnWidth, Type, Header1, Header2, "
                                  "Orientation, FontSize, LPP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            fields);
        // The new ReportID is narrowed to 32 bits.
        id = qint32(db.lastInsertId());
    } else {
        db.execute(QStringLiteral("UPDATE CustomReports SET Name = ?, FontName = ?, ColumnWidth = ?, Type = ?, "
                                  "Header1 = ?, Header2 = ?, Orientation = ?, FontSize = ?, LPP = ? "
                                  "WHERE ReportID = ?"),
            QVariantList(fields) << id);
    }
    // Every old Columns row goes, so rows misplaced or not offered at read time do not survive.
    db.execute(QStringLiteral("DELETE FROM Columns WHERE ReportID = ?"), {id});
    // Stops at count(), so the spare is never written.
    for (int p = 1; p <= layout.columns.count(); ++p) {
        const LayoutColumn& c = layout.columns.at(p);
        if (!c.statisticId) {
            continue;
        }
        db.execute(QStringLiteral("INSERT INTO Columns (ReportID, Col_StatisticID, Caption, DecPositions, \"Column\") "
                                  "VALUES (?, ?, ?, ?, ?)"),
            {id, *c.statisticId, c.caption, c.decPlaces.value_or(0), p});
    }
    unit.commit();
    return id;
}

QList<StoredLayout> storedLayouts(dao::Database& db)
{
    QList<StoredLayout> list;
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT ReportID, Name FROM CustomReports ORDER BY Type, Name, ReportID"))) {
        list.append({qint32(r.at(0).toLongLong()), r.at(1).toString()});
    }
    return list;
}

void deleteLayout(dao::Database& db, qint32 id)
{
    dao::Transaction unit(db);
    // Both deletes run in one transaction, so a failure leaves neither the layout nor its columns
    // half removed.
    db.execute(QStringLiteral("DELETE FROM CustomReports WHERE ReportID = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM Columns WHERE ReportID = ?"), {id});
    unit.commit();
}

} // namespace reports
