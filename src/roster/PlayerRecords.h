#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The players of a team as the player window keeps them: the rows it lists, the save of one player
// with his season row, the soft delete and the trade. Each change is one transaction on
// APPGLOB::gDatabase; a failure throws dao::Error and leaves nothing of the change behind.
namespace roster {

// A Player row as the player window shows and writes it (texts as typed; Null read as "").
struct PlayerRecord
{
    qint64 id = 0;
    qint32 teamId = 0;
    QString lastName; // Name
    QString firstName;
    QString wholeName;
    QString desc;
    QString num; // the jersey, kept as typed ("07" stays "07")
    QString position;
    QString bats;
    QString throws;
    QString grade;
    QString age;
    QString sex;
    QString comments;
    QString ruvataId;
};

// "Smith, Ann": the last name without trailing blanks, then ", " and the first name without leading
// blanks when the first name holds more than blanks; the last name alone otherwise. At most 50 characters.
QString wholeName(const QString& lastName, const QString& firstName);

// The team's players that are not deleted, by last name.
std::vector<PlayerRecord> teamPlayers(qint32 teamId);
// The one player, whatever his team or deletion mark; empty when there is no such row.
std::vector<PlayerRecord> onePlayer(qint64 playerId);

// A jersey number as a Player row keeps it: blanks cut on both sides. Every save stores it so and
// every check of a jersey worn twice compares it so, typed and stored numbers alike (without case;
// "07" stays apart from "7").
QString storedJersey(const QString& typed);

// The first of the team's listed players (not deleted, by last name) wearing that jersey as stored; 0 when none.
qint64 playerWearing(qint32 teamId, const QString& num);

// The jerseys that two or more listed players of one team wear (as stored, without case), among the
// teams of the players given, where one of those players is a wearer: a line each, "#7 (Visitors): "
// and the wearers' whole names joined by "; ", by team and jersey.
QStringList sharedJerseys(dao::Database& db, const std::vector<qint64>& playerIds);

// The closing message's paragraph naming those jerseys (the first ten lines, and how many more, so
// that the box fits the screen); empty when there are none.
QString sharedJerseysNotice(const QStringList& lines);

// The refusal of a jersey that two players of one team would wear, as the player window words it,
// naming the jersey and its wearers: "Number already in use!", then "#07 would be worn by:" and
// each wearer's whole name on a line of its own.
QString jerseyInUseMessage(const QString& num, const QStringList& wearers);

// Writes the player (a new one when record.id is 0) and answers his key. A new player is active, of
// teamId, and gets an empty season row in StatsYTD. Age is stored as its number. Editing a player
// whose row is gone is an error.
qint64 savePlayer(qint32 teamId, const PlayerRecord& record);

// Marks the player deleted (his row stays) and deletes his game and season statistics rows, of
// every team and event.
void deletePlayer(qint64 playerId);

// Moves the player to the new team; his position and batting slot become 0 (he has none on the new
// team yet, and his old team keeps a gap). His game rows (Stats) and his season and event rows
// (StatsYTD) keep the team each was counted for. A trade to the team he is on changes nothing.
void tradePlayer(qint64 playerId, qint32 newTeamId);

// Deletes the Player rows of deleted teams inside the caller's unit, once the teams' games and their
// game and season statistics rows are gone. A player whom a remaining statistics or game roster row
// or a game's pitcher decision still names (traded away from a team that stays, whose games count
// him) keeps his row on no team (TeamID 0, no position or slot): on no team's list or line-up, and
// still in every report of the teams his rows are counted for.
void deleteTeamPlayers(dao::Database& db, const std::vector<qint32>& teamIds);

// Adds the empty season row (GameID 0, EventID 0, Type "Player", Period "YTD") of a new player,
// inside the caller's unit.
void addSeasonRow(dao::Database& db, qint32 teamId, qint64 playerId);

} // namespace roster
