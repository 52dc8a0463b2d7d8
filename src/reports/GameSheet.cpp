#include "reports/GameSheet.h"

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"

namespace reports {

namespace {

constexpr qint16 SHEET_LPP = 55;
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
        line(QStringLiteral("Location{GOTO LEFT=1.5in}") + data(game.value(5)));
        emptyLines(2);
        line(QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + APPGLOB::gmMarkupData(visitor.team));
        line();
        line(QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
            + APPGLOB::gmMarkupData(visitor.league));
        line();
        line(QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}Home Team:{/ALIGN}{GOTO LEFT=2.2in}")
            + APPGLOB::gmMarkupData(home.team));
        line(QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}")
            + APPGLOB::gmMarkupData(home.league));
        emptyLines(5);
        line(QStringLiteral("{GOTO LEFT=4.5in}Final Score"));
        line(QStringLiteral("{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=1in}{GOTO LEFT=4.4in}{LINE DIR=S LEN=1in}"
                            "{GOTO LEFT=5.1in}{LINE DIR=S LEN=1in}"));
        line();
        line(QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=CENTER}{GOTO LEFT=4in}Runs"
                            "{GOTO LEFT=4.75in}Hits{GOTO LEFT=5.5in}Errors{/ALIGN}"));
        line();
        const QString scoreRule = QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}");
        if (final) {
            line(scoreRule + QStringLiteral("{ALIGN=LEFT}{GOTO LEFT=0.5in}") + APPGLOB::gmMarkupData(visitor.team)
                + scoreCells(game.value(6), game.value(7), game.value(8)));
            line();
            line(QStringLiteral("{GOTO LEFT=0.5in}") + APPGLOB::gmMarkupData(home.team)
                + scoreCells(game.value(9), game.value(10), game.value(11)));
        } else {
            line(scoreRule + QStringLiteral("{GOTO LEFT=0.5in}") + APPGLOB::gmMarkupData(visitor.team));
            line();
            line(QStringLiteral("{GOTO LEFT=0.5in}") + APPGLOB::gmMarkupData(home.team));
        }
        emptyLines(5);
        line(QStringLiteral("{GOTO LEFT=0.5in}{LINE DIR=E LEN=2.5in}{GOTO LEFT=4.5in}{LINE DIR=E LEN=2.5in}"
                            "{FONT SIZE=10}"));
        line(QStringLiteral("{GOTO LEFT=0.5in}Scorekeeper - ") + APPGLOB::gmMarkupData(home.scorekeeper)
            + QStringLiteral("{GOTO LEFT=4.5in}Umpire"));
        emptyLines(2);
        APPGLOB::gmPrint(QStringLiteral("{SPAN LEFT=0.75in TOP=Here}")
            + APPGLOB::gmMarkupData(trimmedRightBlanks(game.value(12).toString())) + QStringLiteral("{/SPAN}"));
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
