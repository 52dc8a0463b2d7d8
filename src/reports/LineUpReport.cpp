/*
 * Prints a team's roster card. printLineUp reads the team's coach, name and scorekeeper, opens a
 * portrait report file and has fmPrintHeader write the title and staff block. It then reads the
 * team's players in Ord, ID order and writes them in three passes over the same rows: batting
 * slots above 0, then slot 0 with a position, then slot 0 without one under "Substitutes". A
 * database or print-file failure ends the file through endAfterFailure and then shows a "Print
 * Roster" message.
 */
#include "reports/LineUpReport.h"

#include <vector>

#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"

namespace reports {

namespace {

constexpr qint16 LINE_UP_LPP = 55;
constexpr qint16 LINE_UP_FONT_SIZE = 12;
// Where the name, a substitute's name and the substitutions column start, in inches.
constexpr double NAME_LEFT = 1.75;
constexpr double SUBSTITUTE_NAME_LEFT = 2.1;
constexpr double SUBSTITUTIONS_LEFT = 5;
const QString PRINT_ROSTER = QStringLiteral("Print Roster");

// Ord and Pos stay QVariants so that a player with no slot (null) is not mistaken for slot 0.
struct LineUpRow
{
    QVariant ord;
    QVariant pos;
    QString num;
    QString wholeName;
};

// A null value never matches, so a player without a slot fails every section test.
bool slotIs(const QVariant& value, qint64 wanted)
{
    return !value.isNull() && value.toLongLong() == wanted;
}

bool slotAbove0(const QVariant& value)
{
    return !value.isNull() && value.toLongLong() > 0;
}

std::vector<LineUpRow> readLineUp(dao::Database& db, qint32 teamId)
{
    // The key keeps players of the same slot in one order from run to run.
    dao::Statement q(
        db, QStringLiteral("SELECT Ord, Pos, Num, WholeName FROM Player WHERE TeamID = ? ORDER BY Ord, ID"));
    q.bindAll({teamId});
    std::vector<LineUpRow> rows;
    while (q.step()) {
        rows.push_back({q.value(0), q.value(1), q.value(2).toString(), q.value(3).toString()});
    }
    return rows;
}

// True for rows that print with a substitutions rule, for example Ord 3, or Ord 0 with Pos 6. Ord
// null or Ord -1 gives false.
bool isStarterOrFielder(const LineUpRow& row)
{
    return slotAbove0(row.ord) || (slotIs(row.ord, 0) && slotAbove0(row.pos));
}

bool isSubstitute(const LineUpRow& row)
{
    return slotIs(row.ord, 0) && slotIs(row.pos, 0);
}

// The name cells of the players the card lists, told apart over all of them, in each section's
// column.
struct NameCells
{
    QHash<QString, QString> inLineUp;
    QHash<QString, QString> substitutes;
};

NameCells nameCells(const std::vector<LineUpRow>& rows)
{
    // Only the players the card prints are gathered, so an unlisted player's name never changes
    // how the listed ones are told apart.
    QStringList listed;
    for (const LineUpRow& row : rows) {
        if (isStarterOrFielder(row) || isSubstitute(row)) {
            listed << row.wholeName;
        }
    }
    // Names in the line-up sections get 5 - 1.75 = 3.25 inches, ending where the substitutions
    // column starts. Substitutes' names get the printable width less 2.1 inches.
    return {playerNames(listed, WHOLE_NAME, SUBSTITUTIONS_LEFT - NAME_LEFT, LINE_UP_FONT_SIZE),
        playerNames(listed, WHOLE_NAME, APPGLOB::gmPrintableWidth() - SUBSTITUTE_NAME_LEFT, LINE_UP_FONT_SIZE)};
}

void printPlayerWithRule(const LineUpRow& row, const NameCells& names)
{
    APPGLOB::gmPrintLine(QStringLiteral("{GOTO LEFT=0.5in}") + wholeNumberText(row.ord)
        + QStringLiteral("{GOTO LEFT=1in}") + wholeNumberText(row.pos) + QStringLiteral("{GOTO LEFT=1.5in}")
        + APPGLOB::gmMarkupData(row.num) + QStringLiteral("{GOTO LEFT=1.75in}") + names.inLineUp.value(row.wholeName));
    // The rule is drawn at the current position across the substitutions column, from 5 to 7
    // inches, leaving room for writing substitutions by hand.
    APPGLOB::gmPrintLine(QStringLiteral("{LINE FROM='5in,here' TO='7in,here'}"));
}

void writeLineUp(const std::vector<LineUpRow>& rows)
{
    // The cells are computed once, so both line-up sections and the substitutes use names told
    // apart over the same set of players.
    const NameCells names = nameCells(rows);
    for (const LineUpRow& row : rows) {
        // The rows are already sorted by Ord and then ID, so this pass prints the batting order in
        // slot order.
        if (slotAbove0(row.ord)) {
            printPlayerWithRule(row, names);
        }
    }
    // Each section takes its rows wherever they stand: a player without a slot sorts before the
    // zeros and must not hide them.
    for (const LineUpRow& row : rows) {
        if (slotIs(row.ord, 0) && slotAbove0(row.pos)) {
            printPlayerWithRule(row, names);
        }
    }
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine(QStringLiteral("{GOTO LEFT=1.75in}{U}Substitutes{/U}"));
    // These are the rows with Ord 0 and Pos 0. Their number and name start further right than in
    // the line-up sections, with no rule.
    for (const LineUpRow& row : rows) {
        if (isSubstitute(row)) {
            APPGLOB::gmPrintLine(QStringLiteral("{GOTO LEFT=1.85in}") + APPGLOB::gmMarkupData(row.num)
                + QStringLiteral("{GOTO LEFT=2.1in}") + names.substitutes.value(row.wholeName));
        }
    }
}

void tellFailure(const QString& detail)
{
    platform::msgBox(QStringLiteral("Error printing roster\r\n") + detail,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        PRINT_ROSTER);
}

} // namespace

void fmPrintHeader(dao::Database& db, const QString& team, const QString& coach, const QString& scorekeeper)
{
    Headings headings;
    try {
        headings = setupHeadings(db);
    } catch (const dao::Error&) {
        // Without headings, nothing of the header is written, but the caller still writes the
        // players and the footer.
        return;
    }
    APPGLOB::gmPrintTitle(headings.title, headings.subtitle);
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=18}Team Roster{/FONT}"));
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=14}Team:{GOTO LEFT=1.5in}") + APPGLOB::gmMarkupData(team));
    APPGLOB::gmPrintLine(QStringLiteral("Coach:{GOTO LEFT=1.5in}") + APPGLOB::gmMarkupData(coach));
    APPGLOB::gmPrintLine(QStringLiteral("Scorekeeper:{GOTO LEFT=1.5in}") + APPGLOB::gmMarkupData(scorekeeper));
    APPGLOB::gmPrintLine(QStringLiteral("{/FONT}"));
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine(
        QStringLiteral("{U}{GOTO LEFT=0.5in}Ord{GOTO LEFT=1in}Pos{GOTO LEFT=1.5in}Player{GOTO LEFT=5in}Substitutions"));
    APPGLOB::gmPrintLine(QStringLiteral("{/U}"));
}

void printLineUp(dao::Database& db, qint32 teamId)
{
    // This is set only after gmBeginPrintFile returns, so endAfterFailure ends a file only when
    // one was opened.
    bool opened = false;
    try {
        dao::Statement team(db, QStringLiteral("SELECT Coach, Name, Scorekeeper FROM Team WHERE ID = ?"));
        team.bindAll({teamId});
        // When no team row is found, the function returns before any report file is opened, so
        // nothing is handed to the print program.
        if (!team.step()) {
            platform::msgBox(QStringLiteral("Unable to locate team"),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Critical,
                PRINT_ROSTER);
            return;
        }
        const QString coach = team.value(0).toString();
        const QString name = team.value(1).toString();
        const QString scorekeeper = team.value(2).toString();

        APPGLOB::PrintFileSetup setup;
        setup.lpp = LINE_UP_LPP;
        setup.orientation = QStringLiteral("Portrait");
        setup.fontName = QStringLiteral("Times New Roman");
        setup.fontSize = LINE_UP_FONT_SIZE;
        APPGLOB::gmBeginPrintFile(setup);
        opened = true;
        fmPrintHeader(db, name, coach, scorekeeper);
        // The players are read only after the header is written, so a database error here reaches
        // the handler below with part of the card already in the file.
        writeLineUp(readLineUp(db, teamId));
        APPGLOB::gmPrintFooter(true);
        APPGLOB::gmEndPrintFile();
    } catch (const dao::Error& e) {
        endAfterFailure(opened);
        // Database failures join their parts with ":  ". Print-file failures use failureDetail's
        // own form.
        tellFailure(failureDetail(e, QStringLiteral(":  ")));
    } catch (const APPGLOB::PrintFileError& e) {
        endAfterFailure(opened);
        tellFailure(failureDetail(e));
    }
}

} // namespace reports
