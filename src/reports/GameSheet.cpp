#include "reports/GameSheet.h"

#include <cmath>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"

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

// One counted line of the sheet.
void line(const QString& text = {})
{
    ++APPGLOB::giPrtLine;
    APPGLOB::gmPrintLine(text);
}

void emptyLines(int count)
{
    for (int i = 0; i < count; ++i) {
        line();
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
        APPGLOB::gmBeginPrintFile(setup);
        opened = true;

        const Side visitor = readSide(db, game.value(0));
        const Side home = readSide(db, game.value(1));
        const bool final = game.value(2).toString() == frame::gameStatusText(frame::GameStatus::Final);

        line();
        APPGLOB::gmPrintTitle(caption, subCaption);
        emptyLines(2);
        line(QStringLiteral("{Font Size=20}Game Signoff{/Font}"));
        line(QStringLiteral("{Font Size=14}"));
        line(QStringLiteral("Date Played{GOTO LEFT=1.5in}") + APPGLOB::gmMarkupData(shortDate(game.value(3).toString()))
            + QStringLiteral("   ") + data(game.value(4)));
        line();
        line(QStringLiteral("Location{GOTO LEFT=1.5in}")
            + columnData(game.value(5).toString(), APPGLOB::gmPrintableWidth() - LABELLED_LEFT, SHEET_SIZE));
        emptyLines(2);
        line(QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + columnData(visitor.team, APPGLOB::gmPrintableWidth() - SIDE_LEFT, SHEET_SIZE));
        line();
        line(QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
            + columnData(visitor.league, APPGLOB::gmPrintableWidth() - SIDE_LEFT, SHEET_SIZE));
        line();
        line(QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}Home Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + columnData(home.team, APPGLOB::gmPrintableWidth() - SIDE_LEFT, SHEET_SIZE));
        line(QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
            + columnData(home.league, APPGLOB::gmPrintableWidth() - SIDE_LEFT, SHEET_SIZE));
        emptyLines(5);
        line(QStringLiteral("{GOTO LEFT=4.5in}Final Score"));
        // The box holds its rows down to the home team's: seven lines of the sheet's size.
        const QString boxHeight = APPGLOB::gmInches(
            std::ceil(SCORE_BOX_LINES * APPGLOB::gmLinePitch() * SHEET_SIZE / APPGLOB::giPrtFontSize * 100) / 100);
        line(QStringLiteral("{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=") + boxHeight
            + QStringLiteral("}{GOTO LEFT=4.4in}{LINE DIR=S LEN=") + boxHeight
            + QStringLiteral("}{GOTO LEFT=5.1in}{LINE DIR=S LEN=") + boxHeight + u'}');
        line();
        line(QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=CENTER}{GOTO LEFT=4in}Runs"
                            "{GOTO LEFT=4.75in}Hits{GOTO LEFT=5.5in}Errors{/ALIGN}"));
        line();
        const QString scoreRule = QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}");
        const QString visitorName = columnData(visitor.team, SCORE_BOX_LEFT - SCORE_NAME_LEFT, SHEET_SIZE);
        const QString homeName = columnData(home.team, SCORE_BOX_LEFT - SCORE_NAME_LEFT, SHEET_SIZE);
        if (final) {
            line(scoreRule + QStringLiteral("{ALIGN=LEFT}{GOTO LEFT=0.5in}") + visitorName
                + scoreCells(game.value(6), game.value(7), game.value(8)));
            line();
            line(QStringLiteral("{GOTO LEFT=0.5in}") + homeName
                + scoreCells(game.value(9), game.value(10), game.value(11)));
        } else {
            line(scoreRule + QStringLiteral("{GOTO LEFT=0.5in}") + visitorName);
            line();
            line(QStringLiteral("{GOTO LEFT=0.5in}") + homeName);
        }
        emptyLines(5);
        line(QStringLiteral("{GOTO LEFT=0.5in}{LINE DIR=E LEN=2.5in}{GOTO LEFT=4.5in}{LINE DIR=E LEN=2.5in}"
                            "{FONT SIZE=10}"));
        const QString signedBy = QStringLiteral("Scorekeeper - ");
        line(QStringLiteral("{GOTO LEFT=0.5in}") + signedBy
            + columnData(home.scorekeeper,
                UMPIRE_LEFT - SCORE_NAME_LEFT - platform::textWidthInches(signedBy, SIGNATURE_SIZE),
                SIGNATURE_SIZE)
            + QStringLiteral("{GOTO LEFT=4.5in}Umpire"));
        emptyLines(2);
        APPGLOB::gmPrint(QStringLiteral("{SPAN LEFT=0.75in TOP=Here}")
            + APPGLOB::gmMarkupBlock(trimmedRightBlanks(game.value(12).toString())) + QStringLiteral("{/SPAN}"));
        APPGLOB::gmPrintFooter(false);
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
