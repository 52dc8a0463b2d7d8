/*
 * Prints a team's schedule into the print file: a heading, then four lines per game in the order
 * the games were played. The four lines are date, status and location; time and visiting side;
 * home side; and a blank line. When fewer than four lines remain on the page, it prints the
 * footer, starts a new page and repeats the heading. Team names are drawn from distinctLabels over
 * every team in the team's games, so they fit their column and can be told apart. A database or
 * print-file error abandons the file and shows one message.
 */
#include "reports/ScheduleReport.h"

#include <optional>

#include <QString>
#include <QVariant>

#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "reports/ReportCells.h"

namespace reports {

namespace {

constexpr qint16 SCHEDULE_LPP = 55;
// The loop adds this count to giPrtLine after each game, and the page-break test reserves room for
// the same number of lines.
constexpr int LINES_PER_GAME = 4;
// Where the columns of a game's lines start, in inches; the runs stand right-aligned at 6.7 inches,
// two digits wide at most.
constexpr double STATUS_LEFT = 1;
constexpr double LOCATION_LEFT = 2;
constexpr double TEAM_LEFT = 2.25;
constexpr double LEAGUE_LEFT = 4;
constexpr double RUNS_ROOM_LEFT = 6.4;

void tell(const QString& text)
{
    platform::msgBox(QStringLiteral("Error printing team schedule...\r\n") + text,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Print Team Schedule"));
}

QString textOf(const QVariant& value)
{
    // NULL gives an empty string, so the printed line shows nothing for it.
    return value.isNull() ? QString() : value.toString();
}

// The name of the row with that id, when there is one; a missing or empty id finds none.
std::optional<QString> nameOf(dao::Statement& lookup, const QVariant& id)
{
    if (id.isNull() || id.toLongLong() == 0) {
        return std::nullopt;
    }
    // The prepared statement is reused for every game, and the reset lets it be bound again on the
    // next call. An id of 0 finds no name.
    lookup.bindAll({id});
    std::optional<QString> name;
    if (lookup.step()) {
        name = lookup.value(0).toString();
    }
    lookup.reset();
    return name;
}

struct Lookups
{
    dao::Statement team;
    dao::Statement league;
    // A team name missing from teamLabels prints an empty label, since QHash::value returns a
    // default QString.
    QHash<QString, QString> teamLabels; // by name: the schedule's teams told apart from one another
};

// One side of a game: its team and league when found, then its runs, hits and errors.
QString side(Lookups& lookups,
    const QVariant& teamId,
    const QVariant& leagueId,
    const QVariant& runs,
    const QVariant& hits,
    const QVariant& errors)
{
    QString text;
    // The GOTO positions written as text match TEAM_LEFT and LEAGUE_LEFT. The league name is
    // fitted into the 2.4 inches before the runs.
    if (const auto team = nameOf(lookups.team, teamId)) {
        text += QStringLiteral("{GOTO LEFT=2.25in}") + lookups.teamLabels.value(*team);
    }
    if (const auto league = nameOf(lookups.league, leagueId)) {
        text += QStringLiteral("{GOTO LEFT=4in}")
            + columnData(*league, RUNS_ROOM_LEFT - LEAGUE_LEFT, APPGLOB::giPrtFontSize);
    }
    return text + QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=6.7in}") + APPGLOB::gmMarkupData(textOf(runs))
        + QStringLiteral("{GOTO LEFT=7.1in}") + APPGLOB::gmMarkupData(textOf(hits))
        + QStringLiteral("{GOTO LEFT=7.5in}") + APPGLOB::gmMarkupData(textOf(errors)) + QStringLiteral("{/ALIGN}");
}

} // namespace

void fmPrintScheduleHeader(dao::Database& db)
{
    QString heading1;
    QString heading2;
    try {
        // If Setup cannot be read, the page carries empty headings instead of failing the
        // schedule.
        dao::Statement setup(db, QStringLiteral("SELECT Heading1, Heading2 FROM Setup WHERE ID = 1"));
        if (setup.step()) {
            heading1 = setup.value(0).toString();
            heading2 = setup.value(1).toString();
        }
    } catch (const dao::Error&) {
        // The page goes on under empty headings.
    }
    APPGLOB::giPrtLine = 1;
    APPGLOB::gmPrintTitle(heading1, heading2);
    for (int i = 0; i < 2; ++i) {
        ++APPGLOB::giPrtLine;
        APPGLOB::gmPrintLine();
    }
    APPGLOB::gmPrintLine(QStringLiteral("{FONT SIZE=12}{U}Date{GOTO LEFT=1in}Status{GOTO LEFT=2in}Location"));
    APPGLOB::gmPrintLine(
        QStringLiteral("{GOTO LEFT=2.25in}Visiting Team{GOTO LEFT=6.6in}R{GOTO LEFT=7in}H{GOTO LEFT=7.4in}E"));
    APPGLOB::gmPrintLine(QStringLiteral("{GOTO LEFT=2.25in}Home Team"));
    APPGLOB::gmPrintLine(QStringLiteral("{/U}{/FONT}"));
    APPGLOB::gmPrintLine();
}

void printTeamSchedule(dao::Database& db, qint32 teamId)
{
    try {
        APPGLOB::PrintFileSetup setup;
        setup.lpp = SCHEDULE_LPP;
        setup.orientation = QStringLiteral("Portrait");
        APPGLOB::gmBeginPrintFile(setup);
        fmPrintScheduleHeader(db);
        // ?1 appears twice, so the one bound team id matches both the visiting and the home side.
        dao::Statement games(db,
            QStringLiteral("SELECT WhenPlayed, Status, Location, WhenPlayedTime, HR, HH, HE, AR, AH, AE, ALeagueID, "
                           "ATeamID, HLeagueID, HTeamID FROM Game WHERE ATeamID = ?1 OR HTeamID = ?1 "
                           "ORDER BY JulDate, WhenPlayedTime"));
        games.bindAll({teamId});
        QStringList teams;
        for (const QVariantList& row : db.queryRows(
                 QStringLiteral("SELECT DISTINCT Team.Name FROM Game INNER JOIN Team ON Team.ID IN (Game.ATeamID, "
                                "Game.HTeamID) WHERE Game.ATeamID = ?1 OR Game.HTeamID = ?1"),
                 {teamId})) {
            teams << row.at(0).toString();
        }
        // Labels are fitted into the 1.75 inches between the team and league columns.
        Lookups lookups {dao::Statement(db, QStringLiteral("SELECT Name FROM Team WHERE ID = ?")),
            dao::Statement(db, QStringLiteral("SELECT Name FROM League WHERE ID = ?")),
            distinctLabels(teams, LEAGUE_LEFT - TEAM_LEFT, APPGLOB::giPrtFontSize, false, heldTeamNames(db))};
        bool first = true;
        while (games.step()) {
            if (!first && APPGLOB::giPrtLine > APPGLOB::giPrtLPP - LINES_PER_GAME) {
                APPGLOB::gmPrintFooter(true);
                ++APPGLOB::giPrtPage;
                APPGLOB::gmPrint(QStringLiteral("{PAGE}"));
                fmPrintScheduleHeader(db);
            }
            first = false;
            const QVariant played = games.value(0);
            const double size = APPGLOB::giPrtFontSize;
            APPGLOB::gmPrintLine((played.isNull() ? QString() : APPGLOB::gmMarkupData(shortDate(played.toString())))
                + QStringLiteral("{GOTO LEFT=1in}")
                + columnData(textOf(games.value(1)), LOCATION_LEFT - STATUS_LEFT, size)
                + QStringLiteral("{GOTO LEFT=2in}")
                + columnData(textOf(games.value(2)), APPGLOB::gmPrintableWidth() - LOCATION_LEFT, size));
            // The time is fitted into the 2.25 inches before the visiting side. Indexes 11, 10, 7,
            // 8 and 9 are ATeamID, ALeagueID, AR, AH and AE.
            APPGLOB::gmPrintLine(columnData(textOf(games.value(3)), TEAM_LEFT, size)
                + side(lookups, games.value(11), games.value(10), games.value(7), games.value(8), games.value(9)));
            // Indexes 13, 12, 4, 5 and 6 are HTeamID, HLeagueID, HR, HH and HE.
            APPGLOB::gmPrintLine(
                side(lookups, games.value(13), games.value(12), games.value(4), games.value(5), games.value(6)));
            APPGLOB::gmPrintLine();
            APPGLOB::giPrtLine = qint16(APPGLOB::giPrtLine + LINES_PER_GAME);
        }
        APPGLOB::gmPrintFooter(true);
        APPGLOB::gmEndPrintFile();
    } catch (const dao::Error& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(QString::number(e.number()) + QStringLiteral(":  ") + e.description());
    } catch (const APPGLOB::PrintFileError& e) {
        APPGLOB::gmAbandonPrintFile();
        tell(e.description());
    }
}

} // namespace reports
