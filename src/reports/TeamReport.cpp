#include "reports/TeamReport.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include <QSet>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/TextWidth.h"
#include "platform/dao/Alphabet.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportCells.h"
#include "reports/ReportColumns.h"
#include "reports/ReportWork.h"

namespace reports {

namespace {

constexpr int TEAM_SLOTS = 6;
// The error number of a field the query does not have, as the old database engine named it.
constexpr int ITEM_NOT_FOUND = 3265;
// Where the header's team, coach and scorekeeper stand (clear of the longest label,
// "Scorekeeper:"), at what size.
constexpr double HEADING_VALUE_LEFT = 1.5;
constexpr double HEADING_SIZE = 12;

struct TeamSlot
{
    QString field; // the player query's field (the statistic's CompCode); empty for an empty slot
    QString caption;
    QString userCode;
};

using TeamSlots = std::array<TeamSlot, TEAM_SLOTS + 1>; // [1] to [6]; [0] unused

TeamSlots readTeamLayout(dao::Database& db, qint32 reportId)
{
    TeamSlots layoutSlots;
    dao::Statement q(db,
        QStringLiteral("SELECT Columns.\"Column\", Statistics.CompCode, Columns.Caption, Statistics.UserCode "
                       "FROM Columns INNER JOIN Statistics ON Columns.col_statisticid = Statistics.StatisticID "
                       "WHERE Columns.ReportID = ? ORDER BY Columns.\"Column\""));
    q.bindAll({reportId});
    while (q.step()) {
        const int column = q.value(0).toInt();
        if (column >= 1 && column <= TEAM_SLOTS) {
            layoutSlots[size_t(column)]
                = {q.value(1).toString().trimmed(), q.value(2).toString(), q.value(3).toString()};
        }
    }
    return layoutSlots;
}

void countedLine(const QString& text = {})
{
    ++APPGLOB::giPrtLine;
    APPGLOB::gmPrintLine(text);
}

void tell(int number, const QString& description)
{
    platform::msgBox(QStringLiteral("Error printing team report...\r\n") + QString::number(number)
            + QStringLiteral(": ") + description,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Print Team Information"));
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Where the value of slot n starts, in inches, as valueLeft writes it.
double valueLeftInches(int slot, const TableGeometry& g)
{
    return double(g.firstColumn) + (double(slot - 1) * double(g.columnWidth) + TEAM_VALUE_INDENT);
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    text.truncate(end);
    return text;
}

// The header's captions stand at the slot's left edge in single precision; the values a tenth of an
// inch further, computed in double precision from the same single-precision width.
QString valueLeft(int slot, const TableGeometry& g)
{
    return APPGLOB::gmInches(valueLeftInches(slot, g), 15);
}

// A comment as the lines of its block, ready for the markup: each line of the text wrapped at width,
// cut after `room` lines (the last ending in the cut mark). A block too narrow for two letters and
// the mark at `size` is set in the smaller type that holds them (commentSize).
double commentSize(double width, double size)
{
    return fittingSize(QStringLiteral("WW") + CUT_MARK, width, size);
}

QStringList commentLines(const QString& text, double width, double size, int room)
{
    QStringList lines;
    for (const QString& paragraph : APPGLOB::gmMarkupBlock(text).split(QStringLiteral("\r\n"))) {
        const QStringList wrapped = platform::wrapText(paragraph, width, size);
        lines << (wrapped.isEmpty() ? QStringList {QString()} : wrapped);
    }
    if (lines.size() > room) {
        lines.resize(room);
        lines.last() = fittedText(lines.last() + CUT_MARK, width, size);
    }
    return lines;
}

// Where the players' names end: at the first value of the line, or at the right margin.
double namesEnd(const TeamSlots& layoutSlots, const TableGeometry& g)
{
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        if (!layoutSlots[size_t(n)].field.isEmpty()) {
            return valueLeftInches(n, g);
        }
    }
    return APPGLOB::gmPrintableWidth();
}

void printTeamHeader(
    const ReportState& state, const TableGeometry& g, const TeamSlots& layoutSlots, const RowValues& row)
{
    QStringList captions;
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        captions << layoutSlots[size_t(n)].caption;
    }
    fmPrintTeamHeader(state,
        g.firstColumn,
        captions,
        textOf(row.value(QStringLiteral("TeamName"))),
        textOf(row.value(QStringLiteral("Coach"))),
        textOf(row.value(QStringLiteral("scorekeeper"))));
}

} // namespace

void fmPrintTeamHeader(const ReportState& state,
    float firstColumn,
    const QStringList& captions,
    const QString& team,
    const QString& coach,
    const QString& scorekeeper)
{
    APPGLOB::gmPrintTitle(state.msTitle, state.msSubTitle);
    countedLine();
    countedLine();
    countedLine(QStringLiteral("{FONT SIZE=12}") + columnData(state.info, APPGLOB::gmPrintableWidth(), HEADING_SIZE));
    countedLine(QStringLiteral("{/FONT}{FONT SIZE=12}"));
    const double room = APPGLOB::gmPrintableWidth() - HEADING_VALUE_LEFT;
    countedLine(QStringLiteral("{GOTO LEFT=0.3in}Team:{GOTO LEFT=1.5in}") + columnData(team, room, HEADING_SIZE));
    countedLine(QStringLiteral("{GOTO LEFT=0.3in}Coach:{GOTO LEFT=1.5in}") + columnData(coach, room, HEADING_SIZE));
    countedLine(
        QStringLiteral("{GOTO LEFT=0.3in}Scorekeeper:{GOTO LEFT=1.5in}") + columnData(scorekeeper, room, HEADING_SIZE));
    countedLine();
    countedLine();
    QString line = QStringLiteral("{U}Player");
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        line += QStringLiteral("{GOTO LEFT=") + APPGLOB::gmInches(columnLeft(n, state.mfColumnWidth, firstColumn))
            + u'}' + columnData(captions.value(n - 1), state.mfColumnWidth, HEADING_SIZE);
    }
    countedLine(line + QStringLiteral("{/U}{/FONT}"));
    countedLine();
}

QString teamSortClause(dao::Database& db, const ReportState& state)
{
    if (state.sortKeys.isEmpty()) {
        return {};
    }
    const TeamSlots layoutSlots = readTeamLayout(db, state.mlReportID);
    QSet<QString> playerColumns;
    dao::Statement names(db, QStringLiteral("SELECT name FROM pragma_table_info('Player')"));
    while (names.step()) {
        playerColumns.insert(names.value(0).toString().toLower());
    }
    QStringList keys;
    for (const QString& key : state.sortKeys) {
        if (key == QStringLiteral("Player")) {
            keys << dao::byAlphabet(QStringLiteral("Player.WholeName"));
            continue;
        }
        if (key == QStringLiteral("Number")) {
            keys << QStringLiteral("Player.num");
            continue;
        }
        for (int n = 1; n <= TEAM_SLOTS; ++n) {
            const TeamSlot& slot = layoutSlots[size_t(n)];
            if (slot.userCode == key) {
                if (playerColumns.contains(slot.field.toLower())) {
                    keys << QStringLiteral("Player.\"") + slot.field + u'"';
                }
                break;
            }
        }
    }
    return keys.isEmpty() ? QString() : QStringLiteral(" order by ") + keys.join(QStringLiteral(", "));
}

void fmPrintTeam(dao::Database& db, ReportState& state)
{
    state.miMaxColumns = TEAM_SLOTS;
    TeamSlots layoutSlots;
    std::unique_ptr<dao::Statement> query;
    QStringList names; // every player's, as the report lists them
    try {
        layoutSlots = readTeamLayout(db, state.mlReportID);
        const QString sql = state.msFromClause + state.msExtraWhere + teamSortClause(db, state);
        // The names are read first, so that the columns stand clear of what they print and the
        // players are told apart over all pages.
        dao::Statement measure(db, sql);
        const RowValues measured(measure);
        while (measure.step()) {
            names << textOf(measured.value(QStringLiteral("WholeName")));
        }
        query = std::make_unique<dao::Statement>(db, sql);
    } catch (const dao::Error& e) {
        tell(e.number(), e.description());
        return;
    }
    // Columns that would pass the paper are narrowed until the last one fits, or the names need
    // a smaller size.
    int lastSlot = 0;
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        if (!layoutSlots[size_t(n)].field.isEmpty() || !layoutSlots[size_t(n)].caption.isEmpty()) {
            lastSlot = n;
        }
    }
    auto fitted = [&](const QString& widestName) {
        return fittedGeometry(QStringLiteral("Team"),
            APPGLOB::giPrtFontSize,
            state.mfColumnWidth,
            lastSlot,
            APPGLOB::gmPrintableWidth(),
            QString(),
            widestName);
    };
    // The places are fitted to the names' first characters, then to the labels that tell players
    // apart there, which may need more room.
    WidestText kept;
    for (const QString& name : std::as_const(names)) {
        kept.add(keptName(name));
    }
    const TableGeometry atFirst = fitted(kept.text());
    const TableGeometry g = fitted(
        widestPlayerName(names, WHOLE_NAME, namesEnd(layoutSlots, atFirst) - TEAM_NAME_LEFT, atFirst.pointSize));
    state.mfColumnWidth = g.columnWidth;
    const QHash<QString, QString> labels
        = playerNames(names, WHOLE_NAME, namesEnd(layoutSlots, g) - TEAM_NAME_LEFT, g.pointSize);
    const RowValues row(*query);
    QSet<QString> missing; // fields already told as missing
    try {
        const double size = g.pointSize;
        // Each value ends before the next filled slot; the last runs to the right margin.
        std::array<double, TEAM_SLOTS + 1> ends {};
        double end = APPGLOB::gmPrintableWidth();
        for (int n = TEAM_SLOTS; n >= 1; --n) {
            ends[size_t(n)] = end;
            if (!layoutSlots[size_t(n)].field.isEmpty()) {
                end = valueLeftInches(n, g);
            }
        }
        bool first = true;
        bool pageHasPlayers = false;
        while (query->step()) {
            if (first) {
                printTeamHeader(state, g, layoutSlots, row);
                first = false;
            }
            // The player's line; a comment holds at most `commentRoom` lines.
            int extraLines = 0;
            auto playerLine = [&](int commentRoom) {
                QString line = QStringLiteral("{ALIGN=Right}{GOTO LEFT=0.3in}")
                    + APPGLOB::gmMarkupData(textOf(row.value(QStringLiteral("Num"))))
                    + QStringLiteral("{/ALIGN}{GOTO LEFT=0.5in}")
                    + labels.value(textOf(row.value(QStringLiteral("WholeName"))));
                extraLines = 0;
                for (int n = 1; n <= TEAM_SLOTS; ++n) {
                    const TeamSlot& slot = layoutSlots[size_t(n)];
                    if (slot.field.isEmpty()) {
                        continue;
                    }
                    if (!row.has(slot.field) && !missing.contains(slot.field.toLower())) {
                        missing.insert(slot.field.toLower());
                        tell(ITEM_NOT_FOUND,
                            QStringLiteral("The player list has no field \"%1\"; its column prints empty.")
                                .arg(slot.field));
                    }
                    const QString value = withoutTrailingBlanks(textOf(row.value(slot.field)));
                    const QString left = valueLeft(n, g);
                    const double room = ends[size_t(n)] - valueLeftInches(n, g);
                    if (slot.field == QStringLiteral("Comments")) {
                        // The comment wraps within its room, a slot following it ends the room, each
                        // line break of the text starts a new line, and the lines it takes are
                        // counted.
                        const bool bounded = ends[size_t(n)] < APPGLOB::gmPrintableWidth();
                        const double width = room - (bounded ? COLUMN_GAP : 0);
                        const double blockSize = commentSize(width, size);
                        const QStringList lines = commentLines(value, width, blockSize, commentRoom);
                        line += QStringLiteral("{SPAN TOP=Here LEFT=") + left
                            + (bounded ? QStringLiteral(" WIDTH=") + APPGLOB::gmInches(width) : QString()) + u'}'
                            + atRowSize(blockSize, lines.join(QStringLiteral("\r\n"))) + QStringLiteral("{/SPAN}");
                        extraLines = std::max(extraLines, int(lines.size()) - 1);
                    } else {
                        line += QStringLiteral("{GOTO LEFT=") + left + u'}' + columnData(value, room, size);
                    }
                }
                return line;
            };
            playerLine(std::numeric_limits<int>::max());
            auto breakPage = [&] {
                APPGLOB::gmPrintFooter(false);
                APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
                APPGLOB::giPrtLine = 1;
                printTeamHeader(state, g, layoutSlots, row);
            };
            // A comment of several lines that would run past the page starts the next one.
            if (extraLines > 0 && pageHasPlayers && APPGLOB::giPrtLine + 1 + extraLines > APPGLOB::giPrtLPP) {
                breakPage();
            }
            // A comment longer than the page holds is cut where the page ends.
            countedLine(atRowSize(size, playerLine(std::max(1, APPGLOB::giPrtLPP - APPGLOB::giPrtLine))));
            APPGLOB::giPrtLine = qint16(APPGLOB::giPrtLine + extraLines);
            pageHasPlayers = true;
            if (APPGLOB::giPrtLine > APPGLOB::giPrtLPP) {
                breakPage();
                pageHasPlayers = false;
            }
            countedLine();
        }
    } catch (const dao::Error& e) {
        tell(e.number(), e.description());
        return;
    }
    APPGLOB::gmPrintFooter(false);
}

} // namespace reports
