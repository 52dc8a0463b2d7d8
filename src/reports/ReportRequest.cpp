/*
 * Builds the ReportRequest that each report entry point hands to the report dialog. query holds a
 * SQL fragment (a FROM with its WHERE, or a full SELECT for the team report), then a colon and
 * either the table prefix of the statistic columns ("Stats." or "StatsYTD.") or "nostats". info is
 * the title, byTeam is a "True"/"False" flag (for box scores it also carries the game id), and
 * reportType picks the printer. Game and event requests read team and event names first.
 * copyBoxOrder and gameStatus are separate helpers that read or change the game's data.
 */
#include "reports/ReportRequest.h"

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"

namespace reports {

namespace {

// The League/Team/Stats/Player join shared by the box score and game requests. Each adds its own
// where clause to it.
const QString STATS_JOIN = QStringLiteral(
    " from League Inner join (Team inner join (Stats inner join Player on Stats.PlayerID = Player.ID)  on "
    "Team.ID=Stats.TeamID) on league.ID=Team.LeagueID");

struct GameTeams
{
    TeamChoice visitor;
    TeamChoice home;
};

GameTeams gameTeams(dao::Database& db, qint32 gameId)
{
    // LEFT JOIN with coalesce gives an empty name when a team row is missing.
    dao::Statement q(db,
        QStringLiteral("SELECT Game.ATeamID, coalesce(a.Name, ''), Game.HTeamID, coalesce(h.Name, '') FROM Game "
                       "LEFT JOIN Team AS a ON a.ID = Game.ATeamID LEFT JOIN Team AS h ON h.ID = Game.HTeamID "
                       "WHERE Game.ID = ?"));
    q.bindAll({gameId});
    GameTeams teams;
    // An unknown game leaves both TeamChoice values at their defaults.
    if (q.step()) {
        teams.visitor = {q.value(1).toString(), q.value(0).toInt()};
        teams.home = {q.value(3).toString(), q.value(2).toInt()};
    }
    return teams;
}

// A player row with any batting or running count: a pinch runner who only scored, a batter whose only
// plate appearance was catcher's interference. Fielding and pitching counts alone do not list a
// player, nor do the user statistics.
QString battedOrRan()
{
    QStringList counts;
    for (const QString& column : frame::statsCountingColumns()) {
        // "StatUser" also starts with "Stat", so the second test is needed to leave user
        // statistics out. For example, a column StatAB becomes "Stats.StatAB <> 0".
        if (column.startsWith(QStringLiteral("Stat")) && !column.startsWith(QStringLiteral("StatUser"))) {
            counts << QStringLiteral("Stats.") + column + QStringLiteral(" <> 0");
        }
    }
    return counts.join(QStringLiteral(" or "));
}

} // namespace

ReportRequest boxScoreRequest(dao::Database& db, qint32 gameId)
{
    const GameTeams teams = gameTeams(db, gameId);
    ReportRequest request;
    request.query = STATS_JOIN + QStringLiteral(" where Stats.GameID = ") + QString::number(gameId)
        + QStringLiteral(" and (") + battedOrRan() + QStringLiteral("):Stats.");
    request.info = QStringLiteral("Boxscore - ") + teams.visitor.name + QStringLiteral(" vs. ") + teams.home.name;
    // The game id follows the flag after a colon.
    request.byTeam = QStringLiteral("False:") + QString::number(gameId);
    request.reportType = QStringLiteral("Boxscore");
    return request;
}

ReportRequest gameStatsRequest(dao::Database& db, qint32 gameId)
{
    const GameTeams teams = gameTeams(db, gameId);
    ReportRequest request;
    request.query = STATS_JOIN + QStringLiteral(" where Stats.GameID = ") + QString::number(gameId)
        + QStringLiteral(" and Stats.Period = 'Game':Stats.");
    request.info
        = QStringLiteral("Player/Game Stats - ") + teams.visitor.name + QStringLiteral("  vs  ") + teams.home.name;
    request.byTeam = QStringLiteral("True");
    request.reportType = QStringLiteral("Statistics");
    request.teams = {teams.visitor, teams.home};
    return request;
}

ReportRequest eventStatsRequest(dao::Database& db, qint32 eventId)
{
    ReportRequest request;
    dao::Statement name(db, QStringLiteral("SELECT Name FROM Event WHERE EventID = ?"));
    name.bindAll({eventId});
    // An unknown event leaves the title with an empty name.
    const QString eventName = name.step() ? name.value(0).toString() : QString();
    request.query = QStringLiteral(
                        " from League inner join (Team inner join (StatsYTD inner join Player on StatsYTD.PlayerID "
                        "= Player.ID) on Team.ID=StatsYTD.TeamID) on league.ID=Team.LeagueID where statsytd.eventID = ")
        + QString::number(eventId) + QStringLiteral(":StatsYTD.");
    request.info = QStringLiteral("Event Statistics - ") + eventName;
    request.byTeam = QStringLiteral("True");
    request.reportType = QStringLiteral("Statistics");
    // The teams of the event's games, home or visitor, each listed once by name.
    dao::Statement teams(db,
        QStringLiteral("SELECT DISTINCT Team.Name, Team.ID FROM Team INNER JOIN Game ON Game.HTeamID = Team.ID OR "
                       "Game.ATeamID = Team.ID INNER JOIN EventGame ON EventGame.GameID = Game.ID "
                       "WHERE EventGame.EventID = ? ORDER BY Team.Name"));
    teams.bindAll({eventId});
    while (teams.step()) {
        request.teams.append({teams.value(0).toString(), teams.value(1).toInt()});
    }
    return request;
}

ReportRequest teamReportRequest(qint32 teamId, const QString& teamName)
{
    ReportRequest request;
    // Reads Player rows directly, with team and league fields, so the fragment ends in "nostats"
    // rather than a statistics prefix.
    request.query
        = QStringLiteral("Select Player.*, Team.Name as TeamName, Team.Coach, Team.scorekeeper, Team.comments as "
                         "TeamComments, League.ID as LeagueID, League.Name as LeagueName, League.Innings as Innings, "
                         "League.comments as LeagueComments, League.RuvataID as LeagueRuvataID  FROM Player inner "
                         "join (Team inner join League on Team.LeagueID=League.ID) on Player.TeamID = Team.ID  "
                         "where Player.TeamID = ")
        + QString::number(teamId) + QStringLiteral(" and Player.DeleteCode = 0:nostats");
    request.info = QStringLiteral("Team/Player Information - ") + teamName;
    request.byTeam = QStringLiteral("False");
    request.reportType = QStringLiteral("Team");
    return request;
}

// The team's season rows: a player traded since keeps his row with each team he played for, and
// each team's report shows the one counted for it.
ReportRequest teamStatsRequest(qint32 teamId, const QString& teamName)
{
    ReportRequest request;
    request.query = QStringLiteral(" from League Inner join (Team inner join (StatsYTD inner join Player on "
                                   "StatsYTD.PlayerID = Player.ID) on Team.ID=StatsYTD.TeamID) on "
                                   "league.ID=Team.LeagueID where StatsYTD.TeamID = ")
        + QString::number(teamId) + QStringLiteral(" and StatsYTD.Period = 'YTD' and Player.DeleteCode = 0:StatsYTD.");
    request.info = QStringLiteral("Team/Season Statistics - ") + teamName;
    request.byTeam = QStringLiteral("False");
    request.reportType = QStringLiteral("Statistics");
    return request;
}

void copyBoxOrder(dao::Database& db, qint32 gameId)
{
    // ?1 is bound once and used twice. A player with several roster rows in the game takes the
    // BoxOrd of the lowest RosterID, and players not on the roster keep their BoxOrd.
    db.execute(QStringLiteral("UPDATE Player SET BoxOrd = (SELECT Roster.BoxOrd FROM Roster WHERE Roster.PlayerID = "
                              "Player.ID AND Roster.GameID = ?1 ORDER BY Roster.RosterID LIMIT 1) "
                              "WHERE ID IN (SELECT PlayerID FROM Roster WHERE GameID = ?1)"),
        {gameId});
}

QString gameStatus(dao::Database& db, qint32 gameId)
{
    dao::Statement q(db, QStringLiteral("SELECT Status FROM Game WHERE ID = ?"));
    q.bindAll({gameId});
    // Empty when no game has this id.
    return q.step() ? q.value(0).toString() : QString();
}

} // namespace reports
