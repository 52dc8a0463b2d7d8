#include "roster/LeagueRecords.h"

#include <QStringList>

#include "RosterFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"

namespace rostertest {

// The fixture's league with Reds and Blues, and a second league with Greens.
class LeagueRecords : public RosterTest
{
protected:
    static constexpr qint32 OTHER_LEAGUE = 2;
    static constexpr qint32 GREENS = 3;

    void SetUp() override
    {
        RosterTest::SetUp();
        exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'Other', 9)"), {OTHER_LEAGUE});
        exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, ?, 'Greens')"), {GREENS, OTHER_LEAGUE});
    }

    // A game with its final score; runs given as a Null variant stay Null.
    qint32 score(const QString& status, qint32 visitor, const QVariant& ar, qint32 home, const QVariant& hr)
    {
        exec(QStringLiteral("INSERT INTO Game (ATeamID, HTeamID, AR, HR, Status) VALUES (?, ?, ?, ?, ?)"),
            {visitor, home, ar, hr, status});
        return qint32(APPGLOB::gDatabase.lastInsertId());
    }

    // A game with the league of each side recorded, and a row of it in every table that hangs on a game.
    qint32 leagueGame(const QString& status, qint32 visitor, qint32 visitorLeague, qint32 home, qint32 homeLeague)
    {
        exec(QStringLiteral("INSERT INTO Game (ATeamID, ALeagueID, HTeamID, HLeagueID, Status) VALUES (?, ?, ?, ?, ?)"),
            {visitor, visitorLeague, home, homeLeague, status});
        const auto id = qint32(APPGLOB::gDatabase.lastInsertId());
        exec(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (1, ?)"), {id});
        for (const char* table : {"Roster", "Inning", "Play"}) {
            exec(QStringLiteral("INSERT INTO %1 (GameID) VALUES (?)").arg(QLatin1String(table)), {id});
        }
        return id;
    }

    // A player of the team with a game row and a season row.
    void playerWithStats(qint32 teamId, const QString& name)
    {
        const qint64 player = addPlayer(teamId, QStringLiteral("1"), name);
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (99, ?, ?)"), {teamId, player});
        exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID) VALUES (0, ?, ?)"), {teamId, player});
    }

    QString record(qint32 teamId)
    {
        return value(QStringLiteral("SELECT Wins || '-' || Losses || '-' || Ties || ' ' || printf('%.3f', WinPct) "
                                    "FROM Team WHERE ID = ?"),
            {teamId})
            .toString();
    }
};

// Catches a typed innings count read other than by its leading number, or one the League table
// refuses let through to it.
TEST(LeagueInnings, typedTextAndTheAllowedRange)
{
    const struct
    {
        const char* typed;
        std::optional<qint32> innings;
        bool allowed;
    } cases[] = {
        {"7", 7, true},
        {"12", 12, true},
        {"3", 3, true},
        {"9x", 9, true},
        {" 8", 8, true},
        {"2", 2, false},
        {"13", 13, false},
        {"-5", -5, false},
        {".4", 0, false}, // a number, but no whole innings
        {"0", std::nullopt, false},
        {"", std::nullopt, false},
        {"ab", std::nullopt, false},
    };

    for (const auto& c : cases) {
        const auto innings = roster::inningsFromText(QLatin1String(c.typed));
        EXPECT_EQ(innings, c.innings) << c.typed;
        EXPECT_EQ(innings && roster::inningsAllowed(*innings), c.allowed) << c.typed;
    }
}

// Catches a save that adds a second league on rewrite, writes a league deleted meanwhile, or loses a
// Null innings count on reading.
TEST_F(LeagueRecords, saveAddsThenRewrites)
{
    const qint32 id = roster::saveLeague({0, QStringLiteral("Central"), 6, QStringLiteral("Note"), {}});
    ASSERT_GT(id, OTHER_LEAGUE);
    EXPECT_EQ(roster::saveLeague({id, QStringLiteral("Central "), 8, QString(), {}}), id);
    exec(QStringLiteral("UPDATE League SET Innings = NULL WHERE ID = ?"), {LEAGUE});
    const auto leagues = roster::leagueRecords();
    ASSERT_EQ(leagues.size(), 3u);
    EXPECT_EQ(leagues[0].name, QStringLiteral("Central "));
    EXPECT_EQ(leagues[0].innings, 8);
    EXPECT_EQ(leagues[0].comments, QString());
    EXPECT_EQ(leagues[1].innings, std::nullopt);
    EXPECT_EQ(roster::saveLeague({99, QStringLiteral("Gone"), 7, QString(), {}}), 0);
    EXPECT_EQ(count(QStringLiteral("League")), 3);
}

// Catches games counted that are not Final, a draw or a missing score counted as a decision, a home
// game read from the visitor's side, or another league's team recounted.
TEST_F(LeagueRecords, recountFromFinalGames)
{
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Wins, WinPct) VALUES (4, ?, 'Idle', 4, 1)"), {LEAGUE});
    exec(QStringLiteral("UPDATE Team SET Wins = 9, Losses = 9 WHERE ID = ?"), {GREENS});
    const QString final = QStringLiteral("Final");
    score(final, REDS, 5, BLUES, 3);
    score(final, BLUES, 2, REDS, 4);
    score(final, REDS, 6, GREENS, 1);
    score(final, GREENS, 7, REDS, 0);
    score(final, REDS, 5, BLUES, 5);
    score(final, BLUES, QVariant(), GREENS, 3);
    score(QStringLiteral("In Prog"), REDS, 0, BLUES, 9);
    score(QStringLiteral("Sched"), BLUES, 9, REDS, 0);
    roster::recalcStandings(LEAGUE);
    EXPECT_EQ(record(REDS), QStringLiteral("3-1-1 0.600"));
    EXPECT_EQ(record(BLUES), QStringLiteral("0-2-2 0.000"));
    EXPECT_EQ(record(4), QStringLiteral("0-0-0 0.000"));
    EXPECT_EQ(record(GREENS), QStringLiteral("9-9-0 0.000"));

    const auto table = roster::standings(LEAGUE);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, QStringLiteral("Reds"));
    EXPECT_DOUBLE_EQ(table[0].winPct, 0.6);
    // Equal percentage and wins: names in descending order.
    EXPECT_EQ(table[1].name, QStringLiteral("Idle"));
    EXPECT_EQ(table[2].name, QStringLiteral("Blues"));
}

// Catches a recount left half written when a team's row cannot be updated.
TEST_F(LeagueRecords, failedRecountChangesNothing)
{
    score(QStringLiteral("Final"), REDS, 5, BLUES, 3);
    // Blues (2) come after Reds, whose row has been written by then.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Team WHEN NEW.ID = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    EXPECT_THROW(roster::recalcStandings(LEAGUE), dao::Error);
    EXPECT_EQ(record(REDS), QStringLiteral("0-0-0 0.000"));
}

// Catches a league deleted without its teams' players, statistics or games (with every row hanging
// on them), a game between two of its teams deleted twice, or another league touched.
TEST_F(LeagueRecords, leagueGoesWithItsTeamsAndGames)
{
    playerWithStats(REDS, QStringLiteral("Able"));
    playerWithStats(BLUES, QStringLiteral("Baker"));
    playerWithStats(GREENS, QStringLiteral("Green"));
    leagueGame(QStringLiteral("Final"), REDS, LEAGUE, BLUES, LEAGUE);
    leagueGame(QStringLiteral("Sched"), GREENS, OTHER_LEAGUE, REDS, LEAGUE);
    const qint32 others = leagueGame(QStringLiteral("Sched"), GREENS, OTHER_LEAGUE, GREENS, OTHER_LEAGUE);
    EXPECT_EQ(roster::deleteLeague(LEAGUE, 0), roster::LeagueDeletion::Deleted);
    EXPECT_EQ(count(QStringLiteral("League"), QStringLiteral("ID = ?"), {LEAGUE}), 0);
    EXPECT_EQ(count(QStringLiteral("Team")), 1);
    EXPECT_EQ(count(QStringLiteral("Game")), 1);
    for (const char* table : {"EventGame", "Roster", "Inning", "Play"}) {
        EXPECT_EQ(count(QLatin1String(table)), 1) << table;
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("GameID = ?"), {others}), 1) << table;
    }
    for (const char* table : {"Player", "Stats", "StatsYTD"}) {
        EXPECT_EQ(count(QLatin1String(table)), 1) << table;
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("TeamID = ?"), {GREENS}), 1) << table;
    }
    EXPECT_EQ(roster::deleteLeague(OTHER_LEAGUE, 0), roster::LeagueDeletion::Deleted);
    EXPECT_EQ(count(QStringLiteral("League")), 0);
    // A league without teams: only its row.
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (7, 'Empty', 7)"));
    EXPECT_EQ(roster::deleteLeague(7, 0), roster::LeagueDeletion::Deleted);
    EXPECT_EQ(count(QStringLiteral("League")), 0);
}

// Catches a team removed although a Final game against another league needs it (or the league with
// it), or that team's unfinished games kept.
TEST_F(LeagueRecords, finalGameAgainstAnotherLeagueKeepsItsTeam)
{
    playerWithStats(REDS, QStringLiteral("Able"));
    playerWithStats(BLUES, QStringLiteral("Baker"));
    const qint32 kept = leagueGame(QStringLiteral("Final"), REDS, LEAGUE, GREENS, OTHER_LEAGUE);
    leagueGame(QStringLiteral("Sched"), REDS, LEAGUE, GREENS, OTHER_LEAGUE);
    leagueGame(QStringLiteral("In Prog"), BLUES, LEAGUE, REDS, LEAGUE);
    EXPECT_EQ(roster::deleteLeague(LEAGUE, 0), roster::LeagueDeletion::KeptTeams);
    EXPECT_EQ(count(QStringLiteral("League"), QStringLiteral("ID = ?"), {LEAGUE}), 1);
    EXPECT_EQ(count(QStringLiteral("Game")), 1);
    EXPECT_EQ(count(QStringLiteral("Game"), QStringLiteral("ID = ?"), {kept}), 1);
    EXPECT_EQ(count(QStringLiteral("Play")), 1);
    EXPECT_EQ(count(QStringLiteral("Team"), QStringLiteral("ID IN (?, ?)"), {REDS, BLUES}), 1);
    for (const char* table : {"Player", "Stats", "StatsYTD"}) {
        EXPECT_EQ(count(QLatin1String(table)), 1) << table;
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("TeamID = ?"), {REDS}), 1) << table;
    }
}

// Catches a deletion that takes the game on the scoring board (or anything before refusing), or one
// refused for a current game that it keeps anyway.
TEST_F(LeagueRecords, currentGameRefusesTheDeletion)
{
    playerWithStats(BLUES, QStringLiteral("Baker"));
    const qint32 kept = leagueGame(QStringLiteral("Final"), REDS, LEAGUE, GREENS, OTHER_LEAGUE);
    leagueGame(QStringLiteral("Sched"), BLUES, LEAGUE, REDS, LEAGUE);
    const qint32 current = leagueGame(QStringLiteral("In Prog"), GREENS, OTHER_LEAGUE, BLUES, LEAGUE);
    const QStringList before = snapshot();
    EXPECT_EQ(roster::deleteLeague(LEAGUE, current), roster::LeagueDeletion::RefusedCurrentGame);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(roster::deleteLeague(LEAGUE, kept), roster::LeagueDeletion::KeptTeams);
    EXPECT_EQ(count(QStringLiteral("Game")), 1);
}

// Catches a deletion left half done when a statement fails.
TEST_F(LeagueRecords, failedDeletionChangesNothing)
{
    playerWithStats(REDS, QStringLiteral("Able"));
    playerWithStats(BLUES, QStringLiteral("Baker"));
    leagueGame(QStringLiteral("Final"), REDS, LEAGUE, BLUES, LEAGUE);
    leagueGame(QStringLiteral("Sched"), REDS, LEAGUE, GREENS, OTHER_LEAGUE);
    exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON League BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = snapshot();
    EXPECT_THROW(roster::deleteLeague(LEAGUE, 0), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

} // namespace rostertest
