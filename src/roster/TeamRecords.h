#pragma once

#include <optional>
#include <vector>

#include <QString>

// The teams as the team window keeps them: the rows it lists, the save of one team, the removal of
// its statistics and of the team itself. Each change is one transaction on APPGLOB::gDatabase; a
// failure throws dao::Error and leaves nothing of the change behind.
namespace roster {

// The colours every new team starts with (a white uniform with black numbers), in the team window and
// in the roster download alike.
inline constexpr qint32 NEW_TEAM_UNIFORM = 0xFFFFFF;
inline constexpr qint32 NEW_TEAM_NUMBER = 0;

struct TeamRecord
{
    qint32 id = 0;
    QString name;
    qint32 leagueId = 0;
    QString coach;
    QString city;
    QString scoreKeeper;
    QString comments;
    std::optional<qint32> backColor; // 0x00BBGGRR; none for a Null
    std::optional<qint32> foreColor;
    QString wins; // as shown; the save stores the leading number
    QString losses;
    QString ties;
    QString ruvataId;
};

struct LeagueEntry
{
    qint32 id = 0;
    QString name;
};

std::vector<LeagueEntry> leagues(); // by name

// Every team by name, or (with a name) the teams of exactly that name.
std::vector<TeamRecord> teams(const std::optional<QString>& name = std::nullopt);

// Wins / (wins + losses + ties), 0 when that sum is not above 0.
double winPct(qint64 wins, qint64 losses, qint64 ties);

// Writes the team (a new one when record.id is 0) with its record and winning percentage, and
// answers its key; 0 when the team to rewrite is no longer in the database (nothing is written).
qint32 saveTeam(const TeamRecord& record);

// Deletes the team's game and season statistics rows (season and event rows alike).
void deleteTeamStats(qint32 teamId);

enum class TeamDeletion
{
    Deleted, // the team, its players and its statistics rows are gone
    KeptForFinalGames, // a Final game keeps the team; its other games are gone
    RefusedCurrentGame, // a game it would delete is the one on the scoring board: nothing changed
};

// Deletes every game of the team that is not Final (through deleteGame), then, when it had no Final
// game, its game and season statistics rows, its players (deleteTeamPlayers: one whose rows a team
// that stays counts keeps his row, on no team) and the team. currentGameId is the game on the scoring board (0
// for none), which is never deleted.
TeamDeletion deleteTeam(qint32 teamId, qint32 currentGameId);

} // namespace roster
