#include <QStringList>

#include "RosterFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "roster/GameDeletion.h"
#include "roster/OwnTeamId.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "statistics/StatCalc.h"

namespace rostertest {

class PlayerRecords : public RosterTest
{
protected:
    // A game row, a season row and an event row of the player for the team.
    void addStatsRows(qint64 playerId, qint32 teamId, qint32 gameId)
    {
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period) VALUES (?, ?, ?, 'Player', "
                            "'Game')"),
            {gameId, teamId, playerId});
        exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, \"Type\", Period) VALUES (0, ?, ?, "
                            "'Player', 'YTD'), (0, ?, ?, 'Player', 'Event')"),
            {teamId, playerId, teamId, playerId});
    }
};

// Catches a whole name with the wrong separator, the first name's leading blanks kept, or one longer
// than its column.
TEST(WholeName, joinsLastAndFirstName)
{
    EXPECT_EQ(roster::wholeName(QStringLiteral("Smith"), QStringLiteral("  Ann")), QStringLiteral("Smith, Ann"));
    EXPECT_EQ(roster::wholeName(QStringLiteral("Smith  "), QStringLiteral("   ")), QStringLiteral("Smith"));
    EXPECT_EQ(
        roster::wholeName(QStringLiteral("O'Neil, Jr"), QStringLiteral("Ann ")), QStringLiteral("O'Neil, Jr, Ann "));
    EXPECT_EQ(roster::wholeName(QString(30, u'L'), QString(20, u'F')).size(), 50);
}

// Catches the cut at 50 splitting a character in two, whose half is stored as "?": the first name's
// emoji takes the 50th and 51st places.
TEST(WholeName, cutKeepsWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(roster::wholeName(QString(30, u'L'), QString(17, u'F') + emoji),
        QString(30, u'L') + QStringLiteral(", ") + QString(17, u'F'));
    EXPECT_EQ(roster::wholeName(QString(30, u'L'), QString(16, u'F') + emoji),
        QString(30, u'L') + QStringLiteral(", ") + QString(16, u'F') + emoji);
}

// Catches a new player without his season row or defaults, an edit that adds a second player, and
// a jersey stored as a number.
TEST_F(PlayerRecords, saveAddsThenRewritesOnePlayer)
{
    roster::PlayerRecord p;
    p.lastName = QStringLiteral("Smith");
    p.firstName = QStringLiteral("  Ann");
    p.num = QStringLiteral("07");
    p.age = QStringLiteral("12");
    p.bats = QStringLiteral("L");
    const qint64 id = roster::savePlayer(REDS, p);
    EXPECT_EQ(
        count(QStringLiteral("StatsYTD"), QStringLiteral("PlayerID = ? AND GameID = 0 AND EventID = 0"), {id}), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT WholeName || '/' || Num || '/' || Age || '/' || Active || '/' || DeleteCode "
                                   "FROM Player WHERE ID = ?"),
                  {id})
                  .toString(),
        QStringLiteral("Smith, Ann/07/12/-1/0"));
    EXPECT_EQ(roster::playerWearing(REDS, QStringLiteral("07")), id);
    EXPECT_EQ(roster::playerWearing(REDS, QStringLiteral("7")), 0);
    p.id = id;
    p.num = QStringLiteral("8");
    EXPECT_EQ(roster::savePlayer(REDS, p), id);
    EXPECT_EQ(count(QStringLiteral("Player")), 1);
    EXPECT_EQ(count(QStringLiteral("StatsYTD")), 1);
    p.id = 999;
    EXPECT_THROW(roster::savePlayer(REDS, p), dao::Error);
}

// Catches a soft delete that removes the row, keeps his statistics, or leaves him listed or wearing his number.
TEST_F(PlayerRecords, deleteIsSoftAndTakesHisStatistics)
{
    const qint64 ann = addPlayer(REDS, QStringLiteral("5"), QStringLiteral("Smith"));
    const qint64 bo = addPlayer(REDS, QStringLiteral("6"), QStringLiteral("Jones"));
    addStatsRows(ann, REDS, 1);
    addStatsRows(bo, REDS, 1);
    roster::deletePlayer(ann);
    EXPECT_EQ(value(QStringLiteral("SELECT DeleteCode FROM Player WHERE ID = ?"), {ann}).toInt(), -1);
    EXPECT_EQ(count(QStringLiteral("Stats"), QStringLiteral("PlayerID = ?"), {ann}), 0);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("PlayerID = ?"), {ann}), 0);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("PlayerID = ?"), {bo}), 2);
    ASSERT_EQ(roster::teamPlayers(REDS).size(), 1u);
    EXPECT_EQ(roster::teamPlayers(REDS).front().id, bo);
    EXPECT_EQ(roster::playerWearing(REDS, QStringLiteral("5")), 0);
    EXPECT_EQ(roster::onePlayer(ann).size(), 1u);
}

// Catches a trade that moves his game, season or event rows to the new team (a game already played
// would change its box score), keeps his position and batting slot (the new team would hold two
// players there), or changes anything when its statement fails.
TEST_F(PlayerRecords, tradeMovesOnlyThePlayerOrNothing)
{
    const qint64 ann = addPlayer(REDS, QStringLiteral("5"), QStringLiteral("Smith"));
    exec(QStringLiteral("UPDATE Player SET Pos = 6, Ord = 2 WHERE ID = ?"), {ann});
    addStatsRows(ann, REDS, 1);
    roster::tradePlayer(ann, BLUES);
    EXPECT_EQ(count(QStringLiteral("Player"), QStringLiteral("TeamID = 2 AND Pos = 0 AND Ord = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("Stats"), QStringLiteral("TeamID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("TeamID = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("TeamID = 2")), 0);

    exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Player BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = snapshot();
    EXPECT_THROW(roster::tradePlayer(ann, REDS), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

class TeamRecords : public RosterTest
{
};

// Catches a winning percentage that counts ties wrongly or divides by zero.
TEST(WinPct, followsTheRecord)
{
    EXPECT_DOUBLE_EQ(roster::winPct(2, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(roster::winPct(3, 1, 0), 0.75);
    EXPECT_DOUBLE_EQ(roster::winPct(0, 0, 0), 0.0);
}

// Catches a save of a team whose row is gone that reports success or adds a row.
TEST_F(TeamRecords, saveOfAVanishedTeamWritesNothing)
{
    roster::TeamRecord t;
    t.name = QStringLiteral("Greens");
    t.leagueId = LEAGUE;
    t.wins = QStringLiteral("2");
    t.losses = QStringLiteral("1");
    t.ties = QStringLiteral("1");
    const qint32 id = roster::saveTeam(t);
    ASSERT_NE(id, 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT WinPct FROM Team WHERE ID = ?"), {id}).toDouble(), 0.5);
    exec(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {id});
    t.id = id;
    const QStringList before = snapshot();
    EXPECT_EQ(roster::saveTeam(t), 0);
    EXPECT_EQ(snapshot(), before);
}

// Catches a game deletion that leaves rows of the game behind, or removes another game's rows.
TEST_F(TeamRecords, gameDeletionTakesEverythingOfTheGame)
{
    const qint32 gone = addGame(QStringLiteral("Sched"));
    const qint32 kept = addGame(QStringLiteral("Sched"));
    for (qint32 g : {gone, kept}) {
        exec(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (1, ?)"), {g});
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (?, 1, 1)"), {g});
        exec(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID) VALUES (?, 1, 1)"), {g});
        exec(QStringLiteral("INSERT INTO Inning (GameID) VALUES (?)"), {g});
        exec(QStringLiteral("INSERT INTO Play (GameID) VALUES (?)"), {g});
    }
    ASSERT_TRUE(roster::deleteGame(gone));
    for (const char* table : {"EventGame", "Stats", "Roster", "Inning", "Play"}) {
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("GameID = ?"), {gone}), 0) << table;
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("GameID = ?"), {kept}), 1) << table;
    }
    EXPECT_EQ(count(QStringLiteral("Game")), 1);
}

// A Final game with one game row per team counted into the season: the Reds won 5 to 2.
class FinalGameDeletion : public TeamRecords
{
protected:
    qint32 addCountedGame()
    {
        const qint32 game = addGame(QStringLiteral("Sched"));
        exec(QStringLiteral("UPDATE Game SET AR = 5, HR = 2 WHERE ID = ?"), {game});
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats) "
                            "VALUES (?, ?, 11, 'Player', 'Game', 2, 4), (?, ?, 21, 'Player', 'Game', 1, 3)"),
            {game, REDS, game, BLUES});
        exec(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID) VALUES (?, ?, 11)"), {game, REDS});
        EXPECT_TRUE(STATCALC::fmAccumulateStats(game, true, false));
        return game;
    }

    QStringList seasonAndStandings()
    {
        QStringList rows;
        for (const auto& r : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT PlayerID, StatHits, StatAtBats FROM StatsYTD ORDER BY PlayerID"))) {
            rows << r.at(0).toString() + u':' + r.at(1).toString() + u'/' + r.at(2).toString();
        }
        for (const auto& r :
            APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID, Wins, Losses, Ties FROM Team ORDER BY ID"))) {
            rows << r.at(0).toString() + u'-' + r.at(1).toString() + u'-' + r.at(2).toString() + u'-'
                    + r.at(3).toString();
        }
        return rows;
    }
};

// Catches a Final game deleted while its statistics and its win stay in the season totals and the
// standings.
TEST_F(FinalGameDeletion, leavesSeasonAndStandingsAsIfNeverCounted)
{
    addCountedGame(); // another game that stays counted
    const QStringList before = seasonAndStandings();
    const qint32 game = addCountedGame();
    ASSERT_NE(seasonAndStandings(), before);
    ASSERT_TRUE(roster::deleteGame(game));
    EXPECT_EQ(seasonAndStandings(), before);
    EXPECT_EQ(count(QStringLiteral("Game"), QStringLiteral("ID = ?"), {game}), 0);
    EXPECT_EQ(count(QStringLiteral("Stats"), QStringLiteral("GameID = ?"), {game}), 0);
}

// Catches a deletion that goes on after a failed take-out, or a failure part-way that leaves the
// season taken out without the game deleted (or half of its rows gone), alone or inside a caller's unit.
TEST_F(FinalGameDeletion, aFailureAnywhereLeavesTheDatabaseUnchanged)
{
    const qint32 game = addCountedGame();
    exec(QStringLiteral("INSERT INTO Play (GameID) VALUES (?)"), {game});
    const QStringList before = snapshot();

    exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON StatsYTD BEGIN SELECT RAISE(ABORT, 'disk trouble'); "
        "END"));
    m_boxes->expectPrefix(QStringLiteral("Error accumulating stats"));
    EXPECT_FALSE(roster::deleteGame(game));
    EXPECT_EQ(snapshot(), before);
    exec(QStringLiteral("DROP TRIGGER refuse"));

    exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Play BEGIN SELECT RAISE(ABORT, 'disk trouble'); "
                        "END"));
    EXPECT_THROW(static_cast<void>(roster::deleteGame(game)), dao::Error);
    EXPECT_EQ(snapshot(), before);
    {
        dao::Transaction outer(APPGLOB::gDatabase);
        EXPECT_THROW(static_cast<void>(roster::deleteGame(game)), dao::Error);
    }
    EXPECT_EQ(snapshot(), before);
}

// Catches a deletion that keeps the team's players, game rows or season rows (which would name
// players who are gone).
TEST_F(TeamRecords, teamWithoutGamesGoesWithItsPlayers)
{
    const qint64 ann = addPlayer(REDS, QStringLiteral("5"), QStringLiteral("Smith"));
    exec(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE ID = ?"), {ann});
    addPlayer(REDS, QStringLiteral("6"), QStringLiteral("Jones"));
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (9, 1, ?)"), {ann});
    exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID) VALUES (0, 1, ?)"), {ann});
    EXPECT_EQ(roster::deleteTeam(REDS, 0), roster::TeamDeletion::Deleted);
    EXPECT_EQ(count(QStringLiteral("Team"), QStringLiteral("ID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("Player"), QStringLiteral("TeamID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("Stats"), QStringLiteral("TeamID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("TeamID = 1")), 0);
}

// Catches a team removed although a Final game needs it, or its unfinished games kept.
TEST_F(TeamRecords, finalGameKeepsTheTeamButNotItsOtherGames)
{
    addPlayer(REDS, QStringLiteral("5"), QStringLiteral("Smith"));
    const qint32 final = addGame(QStringLiteral("Final"));
    addGame(QStringLiteral("Sched"));
    addGame(QStringLiteral("In Prog"), BLUES, REDS);
    const qint32 others = addGame(QStringLiteral("Sched"), BLUES, BLUES);
    EXPECT_EQ(roster::deleteTeam(REDS, 0), roster::TeamDeletion::KeptForFinalGames);
    EXPECT_EQ(count(QStringLiteral("Game")), 2);
    EXPECT_EQ(count(QStringLiteral("Game"), QStringLiteral("ID IN (?, ?)"), {final, others}), 2);
    EXPECT_EQ(count(QStringLiteral("Team"), QStringLiteral("ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("Player"), QStringLiteral("TeamID = 1")), 1);
}

// Catches a deletion that takes the game on the scoring board, or any part of the team with it.
TEST_F(TeamRecords, currentGameRefusesTheDeletion)
{
    addGame(QStringLiteral("Sched"));
    const qint32 current = addGame(QStringLiteral("In Prog"));
    const QStringList before = snapshot();
    EXPECT_EQ(roster::deleteTeam(REDS, current), roster::TeamDeletion::RefusedCurrentGame);
    EXPECT_EQ(snapshot(), before);
}

// Catches a deletion left half done when a statement fails.
TEST_F(TeamRecords, failedDeletionChangesNothing)
{
    addPlayer(REDS, QStringLiteral("5"), QStringLiteral("Smith"));
    addGame(QStringLiteral("Sched"));
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Team BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = snapshot();
    EXPECT_THROW(roster::deleteTeam(REDS, 0), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

// Catches statistics of other teams deleted, or the team's event rows kept.
TEST_F(TeamRecords, deleteStatsTakesOnlyTheTeamsRows)
{
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, 1), (1, 2, 2)"));
    exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, Period) VALUES (0, 1, 1, 'YTD'), "
                        "(0, 1, 1, 'Event'), (0, 2, 2, 'YTD')"));
    roster::deleteTeamStats(REDS);
    EXPECT_EQ(count(QStringLiteral("Stats")), 1);
    EXPECT_EQ(count(QStringLiteral("StatsYTD")), 1);
    EXPECT_EQ(count(QStringLiteral("StatsYTD"), QStringLiteral("TeamID = 2")), 1);
}

// Catches ids accepted that are not whole numbers above 0 within the 16-bit column.
TEST(OwnTeamId, readsTheTypedText)
{
    EXPECT_EQ(roster::ownTeamIdFromText(QStringLiteral("123")), qint16(123));
    EXPECT_EQ(roster::ownTeamIdFromText(QStringLiteral("  42 ")), qint16(42));
    EXPECT_EQ(roster::ownTeamIdFromText(QStringLiteral("12.6")), qint16(13));
    EXPECT_EQ(roster::ownTeamIdFromText(QStringLiteral("32767")), qint16(32767));
    for (const char* refused : {"0", "-5", "abc", "12abc", "", "   ", "0.4", "40000", "32767.6", "inf", "nan"}) {
        EXPECT_FALSE(roster::ownTeamIdFromText(QLatin1String(refused)).has_value()) << refused;
    }
}

class OwnTeamIdStore : public RosterTest
{
};

// Catches an id stored without the shared copy, or a missing settings row reported as stored.
TEST_F(OwnTeamIdStore, storesInSetupAndTheSharedCopy)
{
    EXPECT_THROW(roster::storeOwnTeamId(5), dao::Error);
    EXPECT_EQ(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("0"));
    exec(QStringLiteral("INSERT INTO Setup (ID) VALUES (1)"));
    roster::storeOwnTeamId(13);
    EXPECT_EQ(value(QStringLiteral("SELECT TeamID FROM Setup WHERE ID = 1")).toInt(), 13);
    EXPECT_EQ(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("13"));
}

} // namespace rostertest
