#pragma once

#include <QString>

namespace dao {
class Database;
}

namespace exchangetest {

// The ids of the game addFinalGame writes.
struct SourceGame
{
    qint32 game = 0;
    qint32 league = 0;
    qint32 visitor = 0;
    qint32 home = 0;
    qint32 visitorPitcher = 0;
    qint32 homePitcher = 0;
};

// Writes into db a Final game the home side won 4-3: league "Metro" for both sides, visitors "Cubs"
// and home "Bears" with `players` players a side ("Cubs 1" ...; the first of each side pitches),
// one Stats row and one line-up row a player, the line score (Num 0 the totals) and a half-inning of plays a side whose
// player texts name batter, fielders, an error and the pitcher. Ids start high (league 7, teams 11
// and 12, players from 101 and 201) so that an import gets other ids.
SourceGame addFinalGame(dao::Database& db, int players = 3);

} // namespace exchangetest
