#include "games/GameList.h"

#include <QStringList>

#include "GamesFixture.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "games/JulDate.h"
#include "platform/dao/Error.h"
#include "statistics/StatCalc.h"

namespace gamestest {

namespace {

QStringList lines(const games::GameFilter& filter)
{
    QStringList out;
    for (const auto& g : games::listGames(filter)) {
        out << g.date + u' ' + g.time + u' ' + g.visitor + u'@' + g.home + u' ' + g.status;
    }
    return out;
}

class GameList : public GamesTest
{
protected:
    void SetUp() override
    {
        GamesTest::SetUp();
        addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Final"));
        addGame(QStringLiteral("2024-05-04"), QStringLiteral("10:00"));
        addGame(QStringLiteral("2024-06-01"), QStringLiteral("6:00"), QStringLiteral("In Prog"), GREENS, REDS);
        addGame(QStringLiteral("2023-09-30"), QStringLiteral("1:00"), QStringLiteral("Final"), BLUES, GREENS);
    }
};

// Catches a wrong order (times compare as text), a filter that drops the games of its first day, a
// status filter that lets others through, or a list after a deletion that keeps the filter.
TEST_F(GameList, sortsAndFiltersAsChosen)
{
    const qint32 may4 = games::julDate(QDate(2024, 5, 4));

    struct Case
    {
        games::GameFilter filter;
        QStringList expected;
    };

    const Case cases[] = {
        {{0, QStringLiteral("All"), games::GameSort::Opening},
            {QStringLiteral("6/1/2024 6:00 Greens@Reds In Prog"),
                QStringLiteral("5/4/2024 10:00 Reds@Blues Sched"),
                QStringLiteral("5/4/2024 9:00 Reds@Blues Final"),
                QStringLiteral("9/30/2023 1:00 Blues@Greens Final")}},
        {{0, QStringLiteral("All"), games::GameSort::Date},
            {QStringLiteral("6/1/2024 6:00 Greens@Reds In Prog"),
                QStringLiteral("5/4/2024 9:00 Reds@Blues Final"),
                QStringLiteral("5/4/2024 10:00 Reds@Blues Sched"),
                QStringLiteral("9/30/2023 1:00 Blues@Greens Final")}},
        {{0, QStringLiteral("All"), games::GameSort::Status},
            {QStringLiteral("5/4/2024 9:00 Reds@Blues Final"),
                QStringLiteral("9/30/2023 1:00 Blues@Greens Final"),
                QStringLiteral("6/1/2024 6:00 Greens@Reds In Prog"),
                QStringLiteral("5/4/2024 10:00 Reds@Blues Sched")}},
        {{may4, QStringLiteral("All"), games::GameSort::Opening},
            {QStringLiteral("6/1/2024 6:00 Greens@Reds In Prog"),
                QStringLiteral("5/4/2024 10:00 Reds@Blues Sched"),
                QStringLiteral("5/4/2024 9:00 Reds@Blues Final")}},
        {{may4, QStringLiteral("Final"), games::GameSort::Opening}, {QStringLiteral("5/4/2024 9:00 Reds@Blues Final")}},
        {{0, QString(), games::GameSort::Opening}, {}},
        {{may4, QStringLiteral("Final"), games::GameSort::OldestFirst},
            {QStringLiteral("9/30/2023 1:00 Blues@Greens Final"),
                QStringLiteral("5/4/2024 10:00 Reds@Blues Sched"),
                QStringLiteral("5/4/2024 9:00 Reds@Blues Final"),
                QStringLiteral("6/1/2024 6:00 Greens@Reds In Prog")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(c.filter), c.expected) << int(c.filter.sort) << ' ' << c.filter.status.toStdString();
    }
}

// Catches a list that stops (or loses the game) at a game whose team row is gone.
TEST_F(GameList, aGameWhoseTeamIsGoneIsListedWithoutItsName)
{
    exec(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {GREENS});
    EXPECT_EQ(lines({0, QStringLiteral("All"), games::GameSort::Status}).last(),
        QStringLiteral("5/4/2024 10:00 Reds@Blues Sched"));
    EXPECT_EQ(lines({0, QStringLiteral("All"), games::GameSort::Opening}).first(),
        QStringLiteral("6/1/2024 6:00 @Reds In Prog"));
}

class GameSave : public GamesTest
{
};

// Catches a new game stored without its status, day serial, leagues or completed year, an edit that
// changes the status, and a rewrite of a vanished game that reports success or adds a row.
TEST_F(GameSave, writesTheRowWithItsDerivedColumns)
{
    games::GameEdit g;
    g.date = QStringLiteral("5/4/24");
    g.time = QStringLiteral("6:30pm  ");
    g.visitorId = GREENS;
    g.homeId = REDS;
    g.homeSide = QStringLiteral("R");
    g.ar = 3;
    g.he = 2;
    const qint32 id = games::saveGame(g);
    EXPECT_EQ(value(QStringLiteral("SELECT WhenPlayed || '|' || JulDate || '|' || WhenPlayedTime || '|' || Status || "
                                   "'|' || ALeagueID || HLeagueID || '|' || AR || HE FROM Game WHERE ID = ?"),
                  {id})
                  .toString(),
        QStringLiteral("2024-05-04|%1|6:30pm|Sched|21|32").arg(games::julDate(QDate(2024, 5, 4))));
    const auto loaded = games::loadGame(id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->date, QStringLiteral("5/4/2024")); // four digits: the year reads back as stored

    g = *loaded;
    g.status = QStringLiteral("In Prog");
    g.date = QStringLiteral("7/4/1850");
    EXPECT_EQ(games::saveGame(g), id);
    EXPECT_EQ(value(QStringLiteral("SELECT Status || '|' || JulDate FROM Game WHERE ID = ?"), {id}).toString(),
        QStringLiteral("In Prog|0"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 1);

    exec(QStringLiteral("DELETE FROM Game"));
    EXPECT_THROW(games::saveGame(g), dao::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 0);
}

// The statistics of a game entered by hand.
class HandStats : public GamesTest
{
protected:
    qint32 rows(const QString& table, qint32 gameId)
    {
        return value(QStringLiteral("SELECT count(*) FROM %1 WHERE GameID = ?").arg(table), {gameId}).toInt();
    }

    qint32 seasonRows()
    {
        return value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE Period = 'YTD'")).toInt();
    }

    QString standings()
    {
        QStringList out;
        for (const auto& r :
            APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Wins, Losses, Ties FROM Team ORDER BY ID"))) {
            out << r.at(0).toString() + u'-' + r.at(1).toString() + u'-' + r.at(2).toString();
        }
        return out.join(u' ');
    }
};

// Catches a scheduled game left unfinished or without its mark, second rows on a second run, a player
// with only an event row left without a season row, or standings moved by the hand-entered game
// when it is unfinalized.
TEST_F(HandStats, aScheduledGameBecomesFinalWithItsRowsCreatedOnce)
{
    const qint32 ann = addPlayer(REDS, QStringLiteral("Ann"), 1, 1);
    addPlayer(REDS, QStringLiteral("Bea"), 2, 2);
    addPlayer(BLUES, QStringLiteral("Cy"), 1, 1);
    exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period) "
                        "VALUES (0, ?, ?, 4, 'Player', 'Event')"),
        {REDS, ann});
    const qint32 game = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"));
    exec(QStringLiteral("UPDATE Game SET AR = 5, HR = 1 WHERE ID = ?"), {game});
    const QString before = standings();

    EXPECT_TRUE(games::prepareHandStats(game));
    EXPECT_EQ(value(QStringLiteral("SELECT Status || '/' || HandEntered FROM Game WHERE ID = ?"), {game}).toString(),
        QStringLiteral("Final/-1"));
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(rows(QStringLiteral("Roster"), game), 3);
        EXPECT_EQ(rows(QStringLiteral("Stats"), game), 3);
        EXPECT_EQ(seasonRows(), 3);
        EXPECT_FALSE(games::prepareHandStats(game)); // already Final
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE PlayerID = ?"), {ann}).toInt(), 2);

    // A hit typed into the viewer: the game row and the season row move together.
    exec(QStringLiteral("UPDATE Stats SET StatHits = 1, StatAtBats = 1 WHERE PlayerID = ?"), {ann});
    exec(QStringLiteral("UPDATE StatsYTD SET StatHits = 1, StatAtBats = 1 WHERE PlayerID = ? AND Period = 'YTD'"),
        {ann});
    ASSERT_TRUE(STATCALC::fmAccumulateStats(game, false, false)); // unfinalize
    EXPECT_EQ(standings(), before);
    EXPECT_EQ(
        value(QStringLiteral("SELECT StatHits FROM StatsYTD WHERE PlayerID = ? AND Period = 'YTD'"), {ann}).toInt(), 0);
}

// Catches a scored game whose roster is rebuilt from the line-ups (losing its box-score order, slots
// and positions) instead of gaining only the players it lacks.
TEST_F(HandStats, aScoredGameKeepsItsRoster)
{
    const qint32 ann = addPlayer(REDS, QStringLiteral("Ann"), 1, 1);
    const qint32 game = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("In Prog"));
    exec(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, StartOrd, StartPos, CurOrd, CurPos, BoxOrd) "
                        "VALUES (?, ?, ?, 4, 6, 5, 7, 3)"),
        {game, REDS, ann});
    const qint32 late = addPlayer(BLUES, QStringLiteral("Late"), 3, 3);
    EXPECT_TRUE(games::prepareHandStats(game));
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT StartOrd || StartPos || CurOrd || CurPos || CAST(BoxOrd AS INTEGER) FROM Roster WHERE "
                        "GameID = ? AND PlayerID = ?"),
                  {game, ann})
                  .toString(),
        QStringLiteral("46573"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT CurOrd || CurPos FROM Roster WHERE GameID = ? AND PlayerID = ?"), {game, late})
            .toString(),
        QStringLiteral("00"));
}

} // namespace

} // namespace gamestest
