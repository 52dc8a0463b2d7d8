#include "reports/StatisticsReport.h"

#include <algorithm>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Alphabet.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportCells.h"
#include "reports/ReportColumns.h"
#include "reports/ReportWork.h"

namespace reports {

namespace {

constexpr int NAME_CHARS = 20;
constexpr double INFO_SIZE = 14;
constexpr qint32 ALL_ROWS = 0; // the totals line of a report not broken by team

class StatisticsWriter
{
public:
    StatisticsWriter(dao::Database& db, ReportState& state)
        : m_db(db)
        , m_state(state)
    {
    }

    void run();

private:
    QString slotLeft(int slot) const;
    QString totalsLabel() const;
    QString cells(const QStringList& stored) const;
    QStringList totalsCells(qint32 line) const;
    void fmPrintHeader();
    void gatherLines();
    void placeColumns();
    double firstFigureLeft() const;
    QString sortQuery() const;
    void printLines();
    void fail(int number, const QString& description) const;

    dao::Database& m_db;
    ReportState& m_state;
    PrintLayout m_layout;
    TableGeometry m_geometry; // the layout's places, or what fits when its columns would not
    QHash<QString, QString> m_teamLabels; // by team name: each team's label, told apart from the others'
    QHash<QString, QString> m_names; // by player name: his cell, told apart from the other players'
    TeamTotals m_totals;
    QString m_step;
};

void printLine(const QString& text = {})
{
    ++APPGLOB::giPrtLine;
    APPGLOB::gmPrintLine(text);
}

QString StatisticsWriter::slotLeft(int slot) const
{
    return APPGLOB::gmInches(columnLeft(slot, m_geometry.columnWidth, m_geometry.firstColumn));
}

// "Team Totals", in smaller type when the size would run it into the first column.
QString StatisticsWriter::totalsLabel() const
{
    return columnFigure(
        QStringLiteral("Team Totals"), m_geometry.firstColumn - m_geometry.columnWidth / 2, m_geometry.pointSize);
}

// Every slot is written, an empty one too. stored[k] is the padded text of slot k.
QString StatisticsWriter::cells(const QStringList& stored) const
{
    QString text;
    for (int k = 1; k <= m_state.miMaxColumns; ++k) {
        text += QStringLiteral("{GOTO LEFT=") + slotLeft(k) + u'}'
            + columnFigure(printedSlotCell(stored.value(k), m_layout.columns[size_t(k)]),
                m_geometry.columnWidth,
                m_geometry.pointSize);
    }
    return text;
}

QStringList StatisticsWriter::totalsCells(qint32 line) const
{
    const TotalsRow totals = m_totals.read(m_db, m_layout, m_state.msStatPrefix, line);
    QStringList stored;
    stored.resize(m_state.miMaxColumns + 1);
    for (int k = 1; k <= m_state.miMaxColumns; ++k) {
        const LayoutSlot& slot = m_layout.columns[size_t(k)];
        if (!slot.field.isEmpty() && slot.printable) {
            stored[k] = storedSlotCell(cellNumber(totals.values.value(slot.field.toLower())), slot);
        }
    }
    return stored;
}

void StatisticsWriter::fmPrintHeader()
{
    APPGLOB::gmPrintTitle(m_state.msTitle, m_state.msSubTitle);
    printLine();
    printLine();
    printLine(QStringLiteral("{FONT SIZE=14}") + columnData(m_state.info, APPGLOB::gmPrintableWidth(), INFO_SIZE)
        + QStringLiteral("{/FONT}"));
    printLine();
    QString captions
        = QStringLiteral("{FONT SIZE=") + QString::number(m_geometry.pointSize) + QStringLiteral("}{U}{ALIGN=CENTER}");
    for (int i = 1; i <= m_state.miMaxColumns; ++i) {
        captions += QStringLiteral("{GOTO LEFT=") + slotLeft(i) + u'}'
            + columnCaption(m_layout.columns[size_t(i)].caption, m_geometry.columnWidth, m_geometry.pointSize);
    }
    printLine(captions + QStringLiteral("{/Align}{/U}{/FONT}"));
    printLine();
}

// One RepLines row per row of the players' query, its cells as padded text, and the team sums.
void StatisticsWriter::gatherLines()
{
    dao::Statement query(m_db,
        QStringLiteral("SELECT Player.WholeName AS RepWholeName, Team.Name AS RepTeamName, Team.ID AS RepTeamID, ")
            + m_state.msStatPrefix + u'*' + m_layout.formulaList + m_state.msFromClause + m_state.msExtraWhere);
    dao::Statement insert(m_db,
        workLineInsert({QStringLiteral("GameID"),
                           QStringLiteral("PlayerID"),
                           QStringLiteral("Column1"),
                           QStringLiteral("Column2")},
            3,
            m_state.miMaxColumns));
    const RowValues row(query);
    while (query.step()) {
        const qint32 teamId = row.value(QStringLiteral("RepTeamID")).toInt();
        QVariantList values {teamId,
            row.value(QStringLiteral("PlayerID")),
            row.value(QStringLiteral("RepWholeName")).toString(),
            row.value(QStringLiteral("RepTeamName")).toString()};
        for (int k = 1; k <= m_state.miMaxColumns; ++k) {
            const LayoutSlot& slot = m_layout.columns[size_t(k)];
            values << (slot.field.isEmpty() || !slot.printable ? QString()
                                                               : storedSlotCell(slotNumber(row, slot), slot));
        }
        insert.execute(values);
        m_totals.add(m_state.byTeam ? teamId : ALL_ROWS, teamId, row);
    }
}

QString StatisticsWriter::sortQuery() const
{
    QStringList keys;
    // Break by Team needs each team's lines together, sort keys or not: by the team's name, then its
    // id (GameID holds it), since two teams may share a name. Names sort by the alphabet.
    if (m_state.byTeam) {
        keys << dao::byAlphabet(QStringLiteral("Column2")) << QStringLiteral("GameID");
    }
    for (const QString& key : m_state.sortKeys) {
        if (key == QStringLiteral("Player")) {
            keys << dao::byAlphabet(QStringLiteral("Column1"));
            continue;
        }
        for (int k = 1; k <= m_state.miMaxColumns; ++k) {
            if (m_layout.columns[size_t(k)].userCode.compare(key, Qt::CaseInsensitive) == 0) {
                keys << QStringLiteral("Column%1 DESC").arg(k + 2);
                break;
            }
        }
    }
    // Lines equal in every key keep the players' query's order, the order they were added in.
    keys << QStringLiteral("ID");
    return QStringLiteral("SELECT * FROM temp.RepLines ORDER BY ") + keys.join(QStringLiteral(", "));
}

void StatisticsWriter::printLines()
{
    m_step = QStringLiteral("Printing Report");
    fmPrintHeader();
    dao::Statement lines(m_db, sortQuery());
    const RowValues line(lines);
    auto stored = [&line, this] {
        QStringList texts;
        texts.resize(m_state.miMaxColumns + 1);
        for (int k = 1; k <= m_state.miMaxColumns; ++k) {
            texts[k] = line.value(QStringLiteral("Column%1").arg(k + 2)).toString();
        }
        return texts;
    };
    qint32 teamId = 0;
    bool first = true;
    int pages = 1;
    while (lines.step()) {
        const QString rowTeam = line.value(QStringLiteral("Column2")).toString();
        const qint32 rowTeamId = line.value(QStringLiteral("GameID")).toInt();
        if (first) {
            teamId = rowTeamId;
            first = false;
        }
        if (m_state.byTeam && rowTeamId != teamId) {
            m_step = QStringLiteral("Printing Report -- Calculating Line");
            m_totals.write(m_db, teamId);
            m_step = QStringLiteral("Printing Report -- Printing Line");
            APPGLOB::gmPrint(atRowSize(
                m_geometry.pointSize, totalsLabel() + QStringLiteral("{ALIGN=Center}") + cells(totalsCells(teamId))));
            printLine(QStringLiteral("{/ALIGN}"));
            printLine();
            printLine();
            teamId = rowTeamId;
        }
        printLine(atRowSize(m_geometry.pointSize,
            m_names.value(line.value(QStringLiteral("Column1")).toString()) + QStringLiteral("{GOTO LEFT=")
                + APPGLOB::gmInches(m_geometry.teamLeft) + u'}' + m_teamLabels.value(rowTeam)
                + QStringLiteral("{ALIGN=CENTER}") + cells(stored()) + QStringLiteral("{/ALIGN}")));
        if (APPGLOB::giPrtLine > APPGLOB::giPrtLPP) {
            if (m_state.maxPages > 0 && pages >= m_state.maxPages) {
                return;
            }
            APPGLOB::gmPrintFooter(false);
            APPGLOB::giPrtLine = 1;
            APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
            fmPrintHeader();
            ++pages;
        }
    }
    m_step = QStringLiteral("Calculating Totals");
    // Without Break by Team the one totals line totals every row of the report.
    const qint32 totalsLine = m_state.byTeam ? teamId : ALL_ROWS;
    if (!m_totals.write(m_db, totalsLine)) {
        return;
    }
    m_step = QStringLiteral("Printing Report Totals");
    // The rule ends at the last slot, or at the right margin when the slots run past it.
    printLine(QStringLiteral("{GOTO LEFT=0}{LINE DIR=E LEN=")
        + QString::number(
            std::min(double(totalsRuleLength(m_state.miMaxColumns, m_geometry.columnWidth, m_geometry.firstColumn)),
                APPGLOB::gmPrintableWidth()),
            'g',
            7)
        + u'}');
    printLine();
    printLine(atRowSize(m_geometry.pointSize,
        totalsLabel() + QStringLiteral("{ALIGN=CENTER}") + cells(totalsCells(totalsLine))
            + QStringLiteral("{/ALIGN}")));
}

// Where the columns stand: the layout's places when they hold every figure of the report, players'
// and totals, a blank apart at a readable size, beside the first characters of every name; else
// what fits. Then the players' names, told apart in the room before the team's, and the team
// labels, told apart in the room up to the first figure.
void StatisticsWriter::placeColumns()
{
    WorkLineTexts texts = measureWorkLines(m_db, m_layout, 3);
    for (const qint32 totalsLine : m_totals.lines()) {
        m_totals.write(m_db, totalsLine);
        const QStringList stored = totalsCells(totalsLine);
        for (int k = 1; k <= m_state.miMaxColumns; ++k) {
            texts.figures.add(printedSlotCell(stored.value(k), m_layout.columns[size_t(k)]));
        }
    }
    m_geometry = fittedGeometry(QStringLiteral("Statistics"),
        APPGLOB::giPrtFontSize,
        m_state.mfColumnWidth,
        lastUsedSlot(m_layout),
        APPGLOB::gmPrintableWidth(),
        texts.figures.text(),
        texts.names.text());
    m_names = playerNames(texts.players, NAME_CHARS, m_geometry.teamLeft, m_geometry.pointSize);
    m_teamLabels = distinctLabels(
        texts.teams, firstFigureLeft() - m_geometry.teamLeft, m_geometry.pointSize, false, heldTeamNames(m_db));
}

// Where the first figure of the player lines begins: the widest cell of the first column that
// shows a statistic, centred on it; the right margin when none does.
double StatisticsWriter::firstFigureLeft() const
{
    for (int k = 1; k <= m_state.miMaxColumns; ++k) {
        const LayoutSlot& slot = m_layout.columns[size_t(k)];
        if (slot.field.isEmpty() || !slot.printable) {
            continue;
        }
        double widest = 0;
        dao::Statement cells(m_db, QStringLiteral("SELECT Column%1 FROM temp.RepLines").arg(k + 2));
        while (cells.step()) {
            widest = std::max(widest,
                figureWidth(
                    printedSlotCell(cells.value(0).toString(), slot), m_geometry.columnWidth, m_geometry.pointSize));
        }
        return columnLeft(k, m_geometry.columnWidth, m_geometry.firstColumn) - widest / 2;
    }
    return APPGLOB::gmPrintableWidth();
}

void StatisticsWriter::fail(int number, const QString& description) const
{
    platform::msgBox(QStringLiteral("Error printing statistics report while ") + m_step + QStringLiteral("\r\n")
            + QString::number(number) + QStringLiteral(": ") + description,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Print Stats"));
}

void StatisticsWriter::run()
{
    try {
        m_step = QStringLiteral("Beginning Report");
        WorkTables work(m_db);
        statsTableOf(m_state.msStatPrefix);
        m_step = QStringLiteral("Getting Report Description");
        m_layout = readPrintLayout(m_db, m_state.mlReportID, m_state.miMaxColumns, m_state);
        m_step = QStringLiteral("Getting Statistics");
        gatherLines();
        placeColumns();
        m_step = QStringLiteral("Sorting Report");
        printLines();
        m_step = QStringLiteral("Finishing Report");
        APPGLOB::gmPrintFooter(false);
    } catch (const dao::Error& e) {
        fail(e.number(), e.description());
    } catch (const APPGLOB::PrintFileError& e) {
        fail(0, e.description());
    }
}

} // namespace

void fmPrintStatistics(dao::Database& db, ReportState& state)
{
    StatisticsWriter(db, state).run();
}

} // namespace reports
