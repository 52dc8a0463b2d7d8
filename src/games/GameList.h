#pragma once

#include <vector>

#include <QString>

namespace games {

// The orders the game list is read in: newest day first throughout, WhenPlayedTime compared as text.
enum class GameSort
{
    Opening, // by day, then time upward: the list as the window opens
    Date, // by day, then time downward
    Status, // by status, then day, then time upward
    OldestFirst, // every game by date and time upward, whatever the filter (the list after a deletion)
};

// Which games the list shows: those on or after the day serial fromJulDate (0: every date) with the
// status word (status "All": any status).
struct GameFilter
{
    qint32 fromJulDate = 0;
    QString status = QStringLiteral("All");
    GameSort sort = GameSort::Opening;
};

// One line of the game list. A team whose row is gone shows an empty name.
struct GameListRow
{
    qint32 id = 0;
    QString date; // M/D/YYYY
    QString time;
    QString visitor;
    QString home;
    QString status;
};

// The games the filter selects, in its order. Throws dao::Error.
std::vector<GameListRow> listGames(const GameFilter& filter);

// A stored WhenPlayed (ISO date, maybe with a time) as the user reads it, M/D/YYYY; a text that is
// no date comes back unchanged.
QString shownDate(const QString& stored);

} // namespace games
