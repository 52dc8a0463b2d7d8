#pragma once

#include <optional>
#include <vector>

#include <QString>

// Events: named groups of Final games, kept in Event and EventGame, and the picker's search for the
// games to add. Everything works on APPGLOB::gDatabase; a change of several rows is one transaction,
// and a failure throws dao::Error with nothing of the change left behind.
namespace games {

struct EventRecord
{
    qint32 id = 0;
    QString name;
    QString comments;
};

// A game as the event windows list it: the date shown M/D/YYYY (empty when none), the time text as
// stored and "<visitor> vs <home>", where a team that is no longer in the database has an empty name.
struct EventGameLine
{
    qint32 gameId = 0;
    QString date;
    QString time;
    QString teams;
};

struct TeamChoice
{
    qint32 id = 0;
    QString name;
};

// Every event by name.
std::vector<EventRecord> events();

// The event's games by date and time of play.
std::vector<EventGameLine> eventGames(qint32 eventId);

// Writes the event (a new one when eventId is 0) and answers its key. With gameIds the event's
// EventGame rows are replaced by one row for each id in that order; without, they stay as they are.
// Throws dao::Error when the event to rewrite is no longer in the database.
qint32 saveEvent(
    qint32 eventId, const QString& name, const QString& comments, const std::optional<std::vector<qint32>>& gameIds);

// Deletes the Event row and its EventGame rows; the event's statistics rows stay in StatsYTD.
void deleteEvent(qint32 eventId);

// Deletes one EventGame row of the event for the game; false when there was none.
bool removeEventGame(qint32 eventId, qint32 gameId);

// The teams that played a game of the event as visitor or home, each once, by name.
std::vector<TeamChoice> eventClubs(qint32 eventId);

// Every team by name, for the picker's team filter.
std::vector<TeamChoice> teamChoices();

// The picker's search: Final games, by date and time. teamId 0 takes every team, else the games
// that team played as visitor or home. fromDay and toDay are day serials as in Game.JulDate; a
// fromDay of 0 sets no date condition, a toDay of 0 with a fromDay lists the games from that day on.
struct GameSearch
{
    qint32 teamId = 0;
    qint32 fromDay = 0;
    qint32 toDay = 0;
};

std::vector<EventGameLine> findFinalGames(const GameSearch& search);

// Adds the game to the event; false (nothing written) when it is in the event already.
bool addEventGame(qint32 eventId, qint32 gameId);

struct AddedGames
{
    int added = 0;
    int already = 0; // in the event before
};

// Adds every game that is not in the event yet, in one transaction.
AddedGames addEventGames(qint32 eventId, const std::vector<qint32>& gameIds);

// Builds the event's statistics rows afresh in one transaction: its StatsYTD rows are deleted, and
// every team and player with a Stats row in a game of the event gets one row (GameID 0, Type
// "Player", Period "Event") with the sums of the 16-bit counting columns of those rows and the
// derived columns computed from the sums. Season rows are not touched. A sum beyond its column, or
// any other failure, throws dao::Error and leaves the event's rows as they were. An eventId that is
// not above 0 is refused, so that the season rows (EventID 0) can never be rebuilt as an event.
void calcEventStats(qint32 eventId);

} // namespace games
