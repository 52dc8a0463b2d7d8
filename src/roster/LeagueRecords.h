#pragma once

#include <optional>
#include <vector>

#include <QString>

// The leagues as the league window keeps them: the rows it lists, the save of one league, the
// standings of its teams, their recount from the Final games and the deletion of a league. Each
// change is one transaction on APPGLOB::gDatabase; a failure throws dao::Error and leaves nothing of
// the change behind.
namespace roster {

struct LeagueRecord
{
    qint32 id = 0; // 0 for a league not yet stored
    QString name;
    std::optional<qint32> innings; // none for a Null
    QString comments;
    QString ruvataId;
};

// Every league by name.
std::vector<LeagueRecord> leagueRecords();

// The innings per game a league may have; the League table refuses any other.
constexpr qint32 MIN_LEAGUE_INNINGS = 3;
constexpr qint32 MAX_LEAGUE_INNINGS = 12;

// The innings a typed text stands for: its leading number rounded to a whole one; none when it
// holds no number other than 0.
std::optional<qint32> inningsFromText(const QString& text);
bool inningsAllowed(qint32 innings);

// Writes the league (a new one when record.id is 0) and answers its key; 0 when the league to
// rewrite is no longer in the database (nothing is written).
qint32 saveLeague(const LeagueRecord& record);

struct Standing
{
    QString name;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 ties = 0;
    double winPct = 0;
};

// The league's teams, best percentage first, then more wins, then names in descending order.
std::vector<Standing> standings(qint32 leagueId);

// Counts again the wins, losses and ties of every team of the league from its Final games (against
// any opponent; equal or missing runs are a tie) and stores them with the winning percentage. A
// Final game of the league's teams that moved no standings (HandEntered) first takes its outcome in
// both teams' standings (STATCALC::applyHandEnteredOutcome), so that a later take-out removes what
// is counted here.
void recalcStandings(qint32 leagueId);

enum class LeagueDeletion
{
    Deleted, // the league, its teams and all their games are gone
    KeptTeams, // a Final game against another league keeps its team here, and so the league
    RefusedCurrentGame, // a game it would delete is the one on the scoring board: nothing changed
};

// Deletes the league's teams with their statistics and players (deleteTeamPlayers: one whose rows a
// team that stays counts keeps his row, on no team), and the teams' games (through deleteGame)
// except a Final game with another league on either side, which keeps its team and the league. currentGameId is the
// game on the scoring board (0 for none), which is never deleted.
LeagueDeletion deleteLeague(qint32 leagueId, qint32 currentGameId);

} // namespace roster
