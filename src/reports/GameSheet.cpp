#include "reports/GameSheet.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"
#include "reports/ReportCells.h"

namespace reports {

namespace {

constexpr qint16 SHEET_LPP = 55;
// The sheet's body size, the signature lines' size, and its places in inches.
constexpr double SHEET_SIZE = 14;
constexpr double SIGNATURE_SIZE = 10;
constexpr double LABELLED_LEFT = 1.5;
constexpr double SIDE_LEFT = 2.2;
constexpr double SCORE_NAME_LEFT = 0.5;
constexpr double SCORE_BOX_LEFT = 3.7;
constexpr double UMPIRE_LEFT = 4.5;
// The comments stand this far in from the left margin, in the signature lines' size.
constexpr double COMMENT_LEFT = 0.75;
// The sheet's top margin, from which its lines are measured down to the footer.
constexpr float SHEET_TOP_MARGIN = 0.7F;
constexpr double GAME_SIGNOFF_SIZE = 20;
// The score box reaches from its own line down to the home team's line.
constexpr int SCORE_BOX_LINES = 7;
const QString PRINT_GAME_SHEET = QStringLiteral("Print Game Sheet");

struct Side
{
    QString team;
    QString league;
    QString scorekeeper;
};

// A team read through its league: without the league row the side stays empty.
Side readSide(dao::Database& db, const QVariant& teamId)
{
    dao::Statement q(db,
        QStringLiteral("SELECT Team.Name, League.Name, Team.Scorekeeper FROM Team INNER JOIN League ON League.ID = "
                       "Team.LeagueID WHERE Team.ID = ?"));
    q.bindAll({teamId});
    Side side;
    if (q.step()) {
        side = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    return side;
}

// A line of the sheet and the largest type on it, including a font left open by a line before.
struct SheetLine
{
    QString text;
    double size = 0; // 0: the file's own
};

// The height the print program gives a line whose largest type is size points: a line of the file's
// type, more for larger type.
double lineHeight(double size)
{
    return APPGLOB::gmLinePitch() * std::max(1.0, size / APPGLOB::giPrtFontSize);
}

// The height of the title block at most: its title in the title's size, the subtitle and the date
// line in the file's.
double titleBlockHeight()
{
    return lineHeight(APPGLOB::TITLE_SIZE) + 2 * lineHeight(0);
}

double heightOf(const QList<SheetLine>& lines)
{
    double height = 0;
    for (const SheetLine& line : lines) {
        height += lineHeight(line.size);
    }
    return height;
}

// Writes each line as a counted line of the sheet.
void writeLines(const QList<SheetLine>& lines)
{
    for (const SheetLine& line : lines) {
        ++APPGLOB::giPrtLine;
        APPGLOB::gmPrintLine(line.text);
    }
}

QString data(const QVariant& value)
{
    return APPGLOB::gmMarkupData(value.toString());
}

QString trimmedRightBlanks(QString text)
{
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

QString scoreCells(const QVariant& runs, const QVariant& hits, const QVariant& errors)
{
    return QStringLiteral("{FONT SIZE=12}{ALIGN=CENTER}{GOTO LEFT=4in}") + wholeNumberText(runs)
        + QStringLiteral("{GOTO LEFT=4.75in}") + wholeNumberText(hits) + QStringLiteral("{GOTO LEFT=5.5in}")
        + wholeNumberText(errors) + QStringLiteral("{/ALIGN}{/FONT}");
}

// The comments as the lines of their block, ready for the markup: a line per line of the text (an
// empty one kept), each wrapped to the block's width.
QStringList commentLines(const QString& comments)
{
    const double width = APPGLOB::gmPrintableWidth() - COMMENT_LEFT;
    QStringList lines;
    for (const QString& line : comments.split(QRegularExpression(QStringLiteral("\r\n|[\r\n]")))) {
        const QStringList wrapped = columnLines(line, width, SIGNATURE_SIZE);
        if (wrapped.isEmpty()) {
            lines << QString();
        }
        for (const QString& piece : wrapped) {
            lines << APPGLOB::gmMarkupData(piece);
        }
    }
    return lines;
}

// How many lines of the comments' type fit between a block that begins `top` inches below the top
// margin and the footer, one line kept free above the footer.
int commentRoom(double top)
{
    QString footerTop = APPGLOB::gsPrtFooterTop;
    footerTop.remove(QStringLiteral("in"));
    const double room = footerTop.toDouble() - SHEET_TOP_MARGIN - top;
    return std::max(0, int(std::floor(room / lineHeight(SIGNATURE_SIZE) + 1e-9)) - 1);
}

// The comments' lines by sheet: the first sheet's room, then sheets of `room` lines each, none of
// which begins with an empty line.
QList<QStringList> commentSheets(const QStringList& lines, int firstRoom, int room)
{
    QList<QStringList> sheets {lines.mid(0, firstRoom)};
    qsizetype next = firstRoom;
    while (next < lines.size()) {
        while (next < lines.size() && lines.at(next).isEmpty()) {
            ++next;
        }
        if (next < lines.size()) {
            sheets << lines.mid(next, room);
            next += room;
        }
    }
    return sheets;
}

void tellFailure(qint32 gameId, const QString& detail)
{
    platform::msgBox(QStringLiteral("Error printing game sheet for game ") + QString::number(gameId)
            + QStringLiteral("\r\n") + detail,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        PRINT_GAME_SHEET);
}

} // namespace

QString gameSheetInfo(dao::Database& db, qint32 gameId)
{
    dao::Statement q(db,
        QStringLiteral("SELECT coalesce(a.Name, ''), coalesce(h.Name, '') FROM Game LEFT JOIN Team AS a ON a.ID = "
                       "Game.ATeamID LEFT JOIN Team AS h ON h.ID = Game.HTeamID WHERE Game.ID = ?"));
    q.bindAll({gameId});
    return q.step() ? q.value(0).toString() + QStringLiteral(" vs ") + q.value(1).toString() : QString();
}

GameSheetOutcome printGameSheet(dao::Database& db, qint32 gameId, const QString& caption, const QString& subCaption)
{
    bool opened = false;
    try {
        dao::Statement game(db,
            QStringLiteral("SELECT ATeamID, HTeamID, Status, WhenPlayed, WhenPlayedTime, Location, AR, AH, AE, HR, "
                           "HH, HE, Comments FROM Game WHERE ID = ?"));
        game.bindAll({gameId});
        if (!game.step()) {
            platform::msgBox(QStringLiteral("Unable to locate game ") + QString::number(gameId),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Critical,
                PRINT_GAME_SHEET);
            return GameSheetOutcome::NotFound;
        }
        APPGLOB::PrintFileSetup setup;
        setup.lpp = SHEET_LPP;
        setup.orientation = QStringLiteral("Portrait");
        setup.topMargin = SHEET_TOP_MARGIN;
        APPGLOB::gmBeginPrintFile(setup);
        opened = true;

        const Side visitor = readSide(db, game.value(0));
        const Side home = readSide(db, game.value(1));
        const bool final = game.value(2).toString() == frame::gameStatusText(frame::GameStatus::Final);
        const double sideRoom = APPGLOB::gmPrintableWidth() - SIDE_LEFT;
        const QString played = QStringLiteral("Date Played{GOTO LEFT=1.5in}")
            + APPGLOB::gmMarkupData(shortDate(game.value(3).toString())) + QStringLiteral("   ") + data(game.value(4));
        // The two teams told apart wherever they print.
        const QStringList teams {visitor.team, home.team};
        const QStringList held = heldTeamNames(db);
        const QHash<QString, QString> sideLabels = distinctLabels(teams, sideRoom, SHEET_SIZE, false, held);
        const QString visitingTeam
            = QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + sideLabels.value(visitor.team);
        const QString homeTeam = QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}Home Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + sideLabels.value(home.team);

        // The sheet from its opening line to the comments: the game, the score box and the signature
        // lines. The body prints in the sheet's size up to the signature lines, which switch to theirs.
        const SheetLine empty;
        const SheetLine emptyInSheetSize {QString(), SHEET_SIZE};
        QList<SheetLine> first {empty,
            empty,
            {QStringLiteral("{Font Size=20}Game Signoff{/Font}"), GAME_SIGNOFF_SIZE},
            {QStringLiteral("{Font Size=14}"), 0},
            {played, SHEET_SIZE},
            emptyInSheetSize,
            {QStringLiteral("Location{GOTO LEFT=1.5in}")
                    + columnData(game.value(5).toString(), APPGLOB::gmPrintableWidth() - LABELLED_LEFT, SHEET_SIZE),
                SHEET_SIZE},
            emptyInSheetSize,
            emptyInSheetSize,
            {visitingTeam, SHEET_SIZE},
            emptyInSheetSize,
            {QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
                    + columnData(visitor.league, sideRoom, SHEET_SIZE),
                SHEET_SIZE},
            emptyInSheetSize,
            {homeTeam, SHEET_SIZE},
            {QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
                    + columnData(home.league, sideRoom, SHEET_SIZE),
                SHEET_SIZE}};
        for (int i = 0; i < 5; ++i) {
            first << emptyInSheetSize;
        }
        first << SheetLine {QStringLiteral("{GOTO LEFT=4.5in}Final Score"), SHEET_SIZE};
        // The box holds its rows down to the home team's: seven lines of the sheet's size.
        const QString boxHeight = APPGLOB::gmInches(
            std::ceil(SCORE_BOX_LINES * APPGLOB::gmLinePitch() * SHEET_SIZE / APPGLOB::giPrtFontSize * 100) / 100);
        first << SheetLine {QStringLiteral("{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=") + boxHeight
                + QStringLiteral("}{GOTO LEFT=4.4in}{LINE DIR=S LEN=") + boxHeight
                + QStringLiteral("}{GOTO LEFT=5.1in}{LINE DIR=S LEN=") + boxHeight + u'}',
            SHEET_SIZE}
              << emptyInSheetSize
              << SheetLine {QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=CENTER}{GOTO LEFT=4in}Runs"
                                           "{GOTO LEFT=4.75in}Hits{GOTO LEFT=5.5in}Errors{/ALIGN}"),
                     SHEET_SIZE}
              << emptyInSheetSize;
        const QString scoreRule = QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}");
        const QHash<QString, QString> scoreLabels
            = distinctLabels(teams, SCORE_BOX_LEFT - SCORE_NAME_LEFT, SHEET_SIZE, false, held);
        const QString visitorName = scoreLabels.value(visitor.team);
        const QString homeName = scoreLabels.value(home.team);
        if (final) {
            first << SheetLine {scoreRule + QStringLiteral("{ALIGN=LEFT}{GOTO LEFT=0.5in}") + visitorName
                    + scoreCells(game.value(6), game.value(7), game.value(8)),
                SHEET_SIZE}
                  << emptyInSheetSize
                  << SheetLine {QStringLiteral("{GOTO LEFT=0.5in}") + homeName
                             + scoreCells(game.value(9), game.value(10), game.value(11)),
                         SHEET_SIZE};
        } else {
            first << SheetLine {scoreRule + QStringLiteral("{GOTO LEFT=0.5in}") + visitorName, SHEET_SIZE}
                  << emptyInSheetSize << SheetLine {QStringLiteral("{GOTO LEFT=0.5in}") + homeName, SHEET_SIZE};
        }
        for (int i = 0; i < 5; ++i) {
            first << emptyInSheetSize;
        }
        first << SheetLine {QStringLiteral("{GOTO LEFT=0.5in}{LINE DIR=E LEN=2.5in}{GOTO LEFT=4.5in}"
                                           "{LINE DIR=E LEN=2.5in}{FONT SIZE=10}"),
            SHEET_SIZE};
        const QString signedBy = QStringLiteral("Scorekeeper - ");
        first << SheetLine {QStringLiteral("{GOTO LEFT=0.5in}") + signedBy
                + columnData(home.scorekeeper,
                    UMPIRE_LEFT - SCORE_NAME_LEFT - platform::textWidthInches(signedBy, SIGNATURE_SIZE),
                    SIGNATURE_SIZE)
                + QStringLiteral("{GOTO LEFT=4.5in}Umpire"),
            SIGNATURE_SIZE}
              << empty << empty;

        // A further sheet's header: the sheet's title, the game, and what the sheet holds. It leaves
        // the same fonts open as the first sheet.
        const QList<SheetLine> further {empty,
            empty,
            {QStringLiteral("{Font Size=20}Game Signoff{/Font}"), GAME_SIGNOFF_SIZE},
            {QStringLiteral("{Font Size=14}"), 0},
            {played, SHEET_SIZE},
            emptyInSheetSize,
            {visitingTeam, SHEET_SIZE},
            emptyInSheetSize,
            {homeTeam, SHEET_SIZE},
            emptyInSheetSize,
            emptyInSheetSize,
            {QStringLiteral("Comments (continued){FONT SIZE=10}"), SHEET_SIZE},
            empty};

        // The comments fill the first sheet under its signature lines and go on over as many further
        // sheets as they need, each numbered "n of m".
        const QList<QStringList> sheets = commentSheets(commentLines(trimmedRightBlanks(game.value(12).toString())),
            commentRoom(lineHeight(0) + titleBlockHeight() + heightOf(first)),
            std::max(1, commentRoom(titleBlockHeight() + heightOf(further))));
        for (qsizetype sheet = 0; sheet < sheets.size(); ++sheet) {
            if (sheet == 0) {
                writeLines({empty});
                APPGLOB::gmPrintTitle(caption, subCaption);
                writeLines(first);
            } else {
                // The body's and the signatures' fonts end with their sheet.
                APPGLOB::gmPrint(QStringLiteral("{/FONT}{/FONT}{PAGE}"));
                APPGLOB::giPrtLine = 1;
                APPGLOB::gmPrintTitle(caption, subCaption);
                writeLines(further);
            }
            APPGLOB::gmPrint(QStringLiteral("{SPAN LEFT=0.75in TOP=Here}")
                + sheets.at(sheet).join(QStringLiteral("\r\n")) + QStringLiteral("{/SPAN}"));
            APPGLOB::giPrtPage = qint16(sheet + 1);
            APPGLOB::gmPrintFooter(sheets.size() > 1, int(sheets.size()));
        }
        APPGLOB::gmEndPrintFile();
    } catch (const dao::Error& e) {
        tellFailure(gameId, failureDetail(e, QStringLiteral(":  ")));
        endAfterFailure(opened);
        return GameSheetOutcome::Failed;
    } catch (const APPGLOB::PrintFileError& e) {
        tellFailure(gameId, failureDetail(e));
        endAfterFailure(opened);
        return GameSheetOutcome::Failed;
    }
    return GameSheetOutcome::Printed;
}

} // namespace reports
