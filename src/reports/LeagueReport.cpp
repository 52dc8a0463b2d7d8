/*
 * Prints one league's standings and builds the request, statement and caption for its year-to-date
 * statistics report. printStandings opens a portrait report file, lets writeStandings fill it, and
 * ends it. A database or report file failure anywhere in between is shown to the user, and the
 * file is closed through endAfterFailure. The three statistics builders only assemble text from
 * the league's ID and name and never touch the database.
 */
#include "reports/LeagueReport.h"

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/FixedReports.h"
#include "reports/ReportCells.h"

namespace reports {

namespace {

constexpr qint16 STANDINGS_LPP = 55;
// Where the team and coach columns start, and where the wins (centred at 5.25 inches) leave room.
constexpr double TEAM_LEFT = 0.1;
constexpr double COACH_LEFT = 2.5;
constexpr double WINS_ROOM_LEFT = 5;

// Writes, in order: the Setup headings, the "League Information" heading, the league's name, the
// underlined column captions, one line per team and the footer. The team lines are ordered by
// WinPct and then by Wins, both highest first.
void writeStandings(dao::Database& db, qint32 leagueId)
{
    const Headings headings = setupHeadings(db);
    APPGLOB::gmPrintTitle(headings.title, headings.subtitle);
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=22}{U}"));
    APPGLOB::gmPrintLine(QStringLiteral("League Information"));
    APPGLOB::gmPrintLine(QStringLiteral("{/U}{/FONT}"));
    APPGLOB::gmPrintLine();

    const QString name = db.queryValue(QStringLiteral("SELECT Name FROM League WHERE ID = ?"), {leagueId}).toString();
    APPGLOB::gmPrintLine(
        QStringLiteral("{FONT SIZE=16}League:  {B}") + APPGLOB::gmMarkupData(name) + QStringLiteral("{/B}{/FONT}"));
    APPGLOB::gmPrintLine();
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=14}{U}{GOTO LEFT=0.1in}Team{GOTO LEFT=2.5in}Coach"
                                        "{GOTO LEFT=5in}Wins{GOTO LEFT=5.6in}Losses{GOTO LEFT=6.3in}Ties"
                                        "{GOTO LEFT=7in}Win%{/FONT}{/U}"));
    APPGLOB::gmPrintLine();

    dao::Statement teams(db,
        QStringLiteral("SELECT Name, Coach, Wins, Losses, Ties, WinPct FROM Team WHERE LeagueID = ? "
                       "ORDER BY WinPct DESC, Wins DESC"));
    teams.bindAll({leagueId});
    // The league's teams told apart from one another.
    QStringList names;
    for (const QVariantList& row :
        db.queryRows(QStringLiteral("SELECT Name FROM Team WHERE LeagueID = ?"), {leagueId})) {
        names << row.at(0).toString();
    }
    const QHash<QString, QString> labels
        = distinctLabels(names, COACH_LEFT - TEAM_LEFT, APPGLOB::giPrtFontSize, false, heldTeamNames(db));
    while (teams.step()) {
        const double size = APPGLOB::giPrtFontSize;
        // The coach is fitted to the 2.5 inches before the wins column (5 - 2.5). The four figures
        // are centred at their GOTO positions, and a Null count prints as nothing.
        APPGLOB::gmPrintLine(QStringLiteral("{GOTO LEFT=0.1in}") + labels.value(teams.value(0).toString())
            + QStringLiteral("{GOTO LEFT=2.5in}")
            + columnData(teams.value(1).toString(), WINS_ROOM_LEFT - COACH_LEFT, size)
            + QStringLiteral("{ALIGN=CENTER}{GOTO LEFT=5.25in}") + wholeNumberText(teams.value(2))
            + QStringLiteral("{GOTO LEFT=5.9in}") + wholeNumberText(teams.value(3))
            + QStringLiteral("{GOTO LEFT=6.6in}") + wholeNumberText(teams.value(4))
            + QStringLiteral("{GOTO LEFT=7.4in}") + printedCell(cellNumber(teams.value(5)), 3)
            + QStringLiteral("{/ALIGN}"));
    }
    // False is the flag the game sheet passes only when it runs over several sheets.
    APPGLOB::gmPrintFooter(false);
}

void tellStandingsFailure(const QString& detail)
{
    platform::msgBox(QStringLiteral("Error trying to print league information\n\r") + detail,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("League Report"));
}

} // namespace

void printStandings(dao::Database& db, qint32 leagueId)
{
    // Set only after gmBeginPrintFile returns, so endAfterFailure knows whether there is a file to
    // end.
    bool opened = false;
    try {
        APPGLOB::PrintFileSetup setup;
        setup.lpp = STANDINGS_LPP;
        setup.orientation = QStringLiteral("Portrait");
        setup.fontName = APPGLOB::gsReportFont;
        APPGLOB::gmBeginPrintFile(setup);
        opened = true;
        writeStandings(db, leagueId);
        APPGLOB::gmEndPrintFile();
    } catch (const dao::Error& e) {
        // The separator between the error's number and description is a colon and one blank here,
        // where the game sheet uses two.
        tellStandingsFailure(failureDetail(e, QStringLiteral(": ")));
        endAfterFailure(opened);
    } catch (const APPGLOB::PrintFileError& e) {
        tellStandingsFailure(failureDetail(e));
        endAfterFailure(opened);
    }
}

// The query is a clause beginning with " from", which joins League, Team, StatsYTD and Player. It
// keeps only YTD rows of players whose DeleteCode is 0, in the given league. byTeam and reportType
// are passed as the texts "True" and "Statistics".
ReportRequest leagueStatsRequest(qint32 leagueId, const QString& leagueName)
{
    ReportRequest request;
    request.query = QStringLiteral(" from League Inner join (Team inner join (StatsYTD inner join Player on "
                                   "StatsYTD.PlayerID = Player.ID)  on Team.ID=StatsYTD.TeamID) on "
                                   "league.ID=Team.LeagueID where Team.LeagueID = ")
        + QString::number(leagueId)
        + QStringLiteral(" and statsYTD.Period = 'YTD' and Player.DeleteCode = 0:StatsYTD.");
    request.info = QStringLiteral("League/Season Statistics - ") + leagueName;
    request.byTeam = QStringLiteral("True");
    request.reportType = QStringLiteral("Statistics");
    return request;
}

// Unlike the request's clause, this also keeps only rows of Type 'Player'. Its rows are grouped by
// team ID and ordered by the player's whole name within each team.
QString leagueStatsStatement(qint32 leagueId)
{
    return QStringLiteral("Select statsytd.*, player.WholeName from Player inner join (StatsYTD inner join Team on "
                          "StatsYTD.TeamID=Team.ID) on Player.ID = StatsYTD.PlayerID where Team.LeagueID = ")
        + QString::number(leagueId)
        + QStringLiteral(" and StatsYTD.\"Type\" = 'Player' and StatsYTD.Period = 'YTD' and Player.DeleteCode = 0"
                         " order by statsytd.teamid, player.WholeName");
}

QString leagueStatsCaption(const QString& leagueName)
{
    return QStringLiteral(" League/YTD Stats - ") + leagueName;
}

} // namespace reports
