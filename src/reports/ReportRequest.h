#pragma once

#include <QList>
#include <QString>

namespace dao {
class Database;
}

// What a window hands the report dialog when it asks for a report.
namespace reports {

// A team the statistics report may be limited to.
struct TeamChoice
{
    QString name;
    qint32 id = 0;
};

struct ReportRequest
{
    // The FROM and WHERE text of the report's query (our own text: names and numbers only), a colon
    // and the statistics table's prefix ("Stats." or "StatsYTD.").
    QString query;
    // The report's description, shown at the top of the dialog and under a statistics report's title.
    QString info;
    // "True" offers Break by Team; anything else (for instance "False:" and a game id) does not. A
    // number after a colon is the game of a box score.
    QString byTeam;
    // "Statistics", "Team" or "Boxscore".
    QString reportType;
    // The teams offered besides "All".
    QList<TeamChoice> teams;
};

// The box score of a game: its player rows with any batting or running count (a plate appearance, a
// run, a steal attempt ...); a player who only fielded or pitched is not listed. Team names come from
// the game's team ids. Throws dao::Error.
ReportRequest boxScoreRequest(dao::Database& db, qint32 gameId);

// The statistics report of one game's player rows, limited to either team on request.
ReportRequest gameStatsRequest(dao::Database& db, qint32 gameId);

// The statistics report of an event's season rows; the teams offered are every club that plays in
// one of the event's games.
ReportRequest eventStatsRequest(dao::Database& db, qint32 eventId);

// The team report of a team's players that are not deleted: the complete SELECT of every Player
// column with the team's name, coach, scorekeeper and comments and its league's id, name, innings,
// comments and service id. teamName is the name the team window shows.
ReportRequest teamReportRequest(qint32 teamId, const QString& teamName);

// The statistics report of the season rows of a team's players that are not deleted.
ReportRequest teamStatsRequest(qint32 teamId, const QString& teamName);

// Copies each player's box-score order in the game (Roster.BoxOrd) into Player.BoxOrd, which the box
// score sorts by. Throws dao::Error.
void copyBoxOrder(dao::Database& db, qint32 gameId);

// The status of the game ("Final" once finalized); empty when there is no such game.
QString gameStatus(dao::Database& db, qint32 gameId);

} // namespace reports
