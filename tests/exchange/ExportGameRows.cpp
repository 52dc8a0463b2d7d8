/*
 * Seeds one finished game into the given database for export tests and returns the ids it used.
 * League and teams go in first, then one player, line-up and Stats row per player on each side,
 * then the Game row, the line score and six plays. The Game, Inning and Play statements write the
 * ids 1, 7, 11, 12, 101 and 201 as literals, so they must be changed together with the SourceGame
 * initialiser.
 */
#include "ExportGameRows.h"

#include <QVariantList>

#include "platform/dao/Database.h"

namespace exchangetest {

SourceGame addFinalGame(dao::Database& db, int players)
{
    // Field order is game, league, visitor, home, visitorPitcher, homePitcher; the pitchers are
    // player 1 of each side (100+1, 200+1).
    SourceGame g {1, 7, 11, 12, 101, 201};
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (7, 'Metro', 9)"));
    db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Wins, Losses) VALUES (11, 7, 'Cubs', 5, 2), (12, "
                              "7, 'Bears', 3, 4)"));
    for (int side = 0; side < 2; ++side) {
        const qint32 team = side == 0 ? g.visitor : g.home;
        const QString name = side == 0 ? QStringLiteral("Cubs") : QStringLiteral("Bears");
        for (int i = 1; i <= players; ++i) {
            // Visitor ids run 101, 102, ... and home ids 201, 202, ..., so the two sides never
            // collide while players stays below 100.
            const qint32 id = (side == 0 ? 100 : 200) + i;
            db.execute(
                QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName, BoxOrd) VALUES (?, ?, ?, ?, ?)"),
                {id, team, QStringLiteral("P%1").arg(i), QStringLiteral("%1 %2").arg(name).arg(i), i});
            db.execute(
                QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, StartOrd, BoxOrd) VALUES (?, ?, ?, "
                               "?, ?)"),
                {g.game, team, id, i, i});
            const bool pitcher = i == 1;
            // Hits and runs cycle with i: with 3 players, hits are 1, 2, 0 and runs 1, 0, 1. Only
            // player 1 gets 27 PitchOuts; the home pitcher takes the win and the visiting pitcher
            // the loss, matching WinningPitcherID 201 and LosingPitcherID 101.
            db.execute(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatAtBats, "
                                      "StatHits, StatRuns, PitchOuts, PitchWins, PitchLosses) VALUES (?, ?, ?, 'Game', "
                                      "'Game', 3, ?, ?, ?, ?, ?)"),
                {g.game,
                    team,
                    id,
                    i % 3,
                    i % 2,
                    pitcher ? 27 : 0,
                    pitcher && side == 1 ? 1 : 0,
                    pitcher && side == 0 ? 1 : 0});
        }
    }
    db.execute(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                              "HLeagueID, Innings, AR, AH, AE, HR, HH, HE, Status, WinningTeamID, WinningPitcherID, "
                              "LosingPitcherID) VALUES (1, '2026-05-02', '7:05 PM', 11, 7, 12, 7, 9, 3, 6, 1, 4, 7, 0, "
                              "'Final', 12, 201, 101)"));
    db.execute(
        QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, 11, 0, 1, 3), (1, 12, 0, "
                       "2, 4), (1, 11, 1, 1, 3), (1, 12, 1, 2, 4)"));
    // The third field names player ids such as 102, 202, 203, 201 and 101, so these plays point at
    // seeded players only when players is at least 3.
    const QVariantList plays[] = {
        {QStringLiteral("T"), QStringLiteral("Cubs 1"), QStringLiteral("11")},
        {QStringLiteral("P"), QStringLiteral("Bears 1 Pitching"), QStringLiteral("201")},
        {QStringLiteral("1.O"), QStringLiteral("    2 Single [6-3] <5>"), QStringLiteral("102[202-203]<203>(201)")},
        {QStringLiteral("T"), QStringLiteral("Bears 1"), QStringLiteral("12")},
        {QStringLiteral("P"), QStringLiteral("Cubs 1 Pitching"), QStringLiteral("101")},
        {QStringLiteral("KO."), QStringLiteral("    3 Strikeout [2]"), QStringLiteral("203[102](101)")},
    };
    for (const QVariantList& p : plays) {
        db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (1, ?, ?, ?)"), p);
    }
    return g;
}

} // namespace exchangetest
