#include "reports/TeamReport.h"

#include <array>
#include <memory>

#include <QSet>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportColumns.h"
#include "reports/ReportWork.h"

namespace reports {

namespace {

constexpr float FIRST_COLUMN_LEFT = 3.0F;
constexpr int TEAM_SLOTS = 6;
// The error number of a field the query does not have, as the old database engine named it.
constexpr int ITEM_NOT_FOUND = 3265;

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
QString valueLeft(int slot, float columnWidth)
{
    return APPGLOB::gmInches(double(FIRST_COLUMN_LEFT) + (double(slot - 1) * double(columnWidth) + 0.1), 15);
}

void printTeamHeader(const ReportState& state, const TeamSlots& layoutSlots, const RowValues& row)
{
    QStringList captions;
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        captions << layoutSlots[size_t(n)].caption;
    }
    fmPrintTeamHeader(state,
        captions,
        textOf(row.value(QStringLiteral("TeamName"))),
        textOf(row.value(QStringLiteral("Coach"))),
        textOf(row.value(QStringLiteral("scorekeeper"))));
}

} // namespace

void fmPrintTeamHeader(const ReportState& state,
    const QStringList& captions,
    const QString& team,
    const QString& coach,
    const QString& scorekeeper)
{
    APPGLOB::gmPrintTitle(state.msTitle, state.msSubTitle);
    countedLine();
    countedLine();
    countedLine(QStringLiteral("{FONT SIZE=12}") + APPGLOB::gmMarkupData(state.info));
    countedLine(QStringLiteral("{/FONT}{FONT SIZE=12}"));
    countedLine(QStringLiteral("{GOTO LEFT=0.3in}Team:{GOTO LEFT=1.25in}") + APPGLOB::gmMarkupData(team));
    countedLine(QStringLiteral("{GOTO LEFT=0.3in}Coach:{GOTO LEFT=1.25in}") + APPGLOB::gmMarkupData(coach));
    countedLine(QStringLiteral("{GOTO LEFT=0.3in}Scorekeeper:{GOTO LEFT=1.25in}") + APPGLOB::gmMarkupData(scorekeeper));
    countedLine();
    countedLine();
    QString line = QStringLiteral("{U}Player");
    for (int n = 1; n <= TEAM_SLOTS; ++n) {
        line += QStringLiteral("{GOTO LEFT=") + APPGLOB::gmInches(columnLeft(n, state.mfColumnWidth, FIRST_COLUMN_LEFT))
            + u'}' + APPGLOB::gmMarkupData(captions.value(n - 1));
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
            keys << QStringLiteral("Player.WholeName");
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
    try {
        layoutSlots = readTeamLayout(db, state.mlReportID);
        query
            = std::make_unique<dao::Statement>(db, state.msFromClause + state.msExtraWhere + teamSortClause(db, state));
    } catch (const dao::Error& e) {
        tell(e.number(), e.description());
        return;
    }
    const RowValues row(*query);
    QSet<QString> missing; // fields already told as missing
    try {
        bool first = true;
        while (query->step()) {
            if (first) {
                printTeamHeader(state, layoutSlots, row);
                first = false;
            }
            QString line = QStringLiteral("{ALIGN=Right}{GOTO LEFT=0.3in}")
                + APPGLOB::gmMarkupData(textOf(row.value(QStringLiteral("Num"))))
                + QStringLiteral("{/ALIGN}{GOTO LEFT=0.5in}")
                + APPGLOB::gmMarkupData(textOf(row.value(QStringLiteral("WholeName"))));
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
                const QString text = APPGLOB::gmMarkupData(withoutTrailingBlanks(textOf(row.value(slot.field))));
                const QString left = valueLeft(n, state.mfColumnWidth);
                if (slot.field == QStringLiteral("Comments")) {
                    line += QStringLiteral("{SPAN TOP=Here LEFT=") + left + u'}' + text + QStringLiteral("{/SPAN}");
                } else {
                    line += QStringLiteral("{GOTO LEFT=") + left + u'}' + text;
                }
            }
            countedLine(line);
            if (APPGLOB::giPrtLine > APPGLOB::giPrtLPP) {
                APPGLOB::gmPrintFooter(false);
                APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
                APPGLOB::giPrtLine = 1;
                printTeamHeader(state, layoutSlots, row);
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
