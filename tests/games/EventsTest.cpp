#include "games/Events.h"

#include <ostream>

#include <gtest/gtest.h>

#include "EventRows.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Error.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace eventtest;

// A schema-only database as APPGLOB::gDatabase with the three teams, and a message-box script that
// fails the test on any box.
class EventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        APPGLOB::gDatabase.open(m_db.path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        addLeagueAndTeams();
    }

    void TearDown() override
    {
        APPGLOB::resetState();
    }

    // Counters and batting average of the event's rows: "team/player: hits/atbats/walks/putouts avg".
    static QStringList eventTotals(qint32 eventId)
    {
        QStringList found;
        for (const auto& r : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT TeamID, PlayerID, StatHits, StatAtBats, StatWalks, DefPutouts, StatBatAvg, "
                                "GameID, \"Type\", Period FROM StatsYTD WHERE EventID = ? ORDER BY PlayerID, TeamID"),
                 {eventId})) {
            found << QStringLiteral("%1/%2: %3/%4/%5/%6 %7 (%8 %9 %10)")
                         .arg(r.at(0).toInt())
                         .arg(r.at(1).toInt())
                         .arg(r.at(2).toInt())
                         .arg(r.at(3).toInt())
                         .arg(r.at(4).toInt())
                         .arg(r.at(5).toInt())
                         .arg(r.at(6).toDouble(), 0, 'f', 3)
                         .arg(r.at(7).toInt())
                         .arg(r.at(8).toString(), r.at(9).toString());
        }
        return found;
    }

    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

// Three games of an event, one outside it, and a season row of the player who played all three.
struct ThreeGames
{
    qint32 event = 0;
    qint32 outside = 0;
};

ThreeGames threeGameEvent()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), BLUES, REDS);
    const qint32 g3 = addGame(QStringLiteral("2024-05-03"), QStringLiteral("1:00 PM"), REDS, GREENS);
    const qint32 outside = addGame(QStringLiteral("2024-05-04"), QStringLiteral("1:00 PM"), REDS, BLUES);
    addGameStats(g1, REDS, 10, 1, 4, 0, 2);
    addGameStats(g2, REDS, 10, 2, 3, 1, 0);
    addGameStats(g3, REDS, 10, 0, 3, 0, 5);
    addGameStats(outside, REDS, 10, 4, 4, 0);
    addGameStats(g1, BLUES, 20, 0, 0, 0); // only zeros: still an event row
    addGameStats(g2, BLUES, 20, 1, 2, 0);
    addGameStats(g3, GREENS, 20, 1, 1, 0); // the same player for another team: a row of its own
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, EventID, \"Type\", Period, StatHits, StatAtBats) "
                        "VALUES (?, 10, 0, 'Player', 'YTD', 7, 14)"),
        {REDS});
    return {addEvent(QStringLiteral("Spring Cup"), {g1, g2, g3}), outside};
}

// Catches event rows that are not the per-team sums of the event's games (a game outside counted, a
// zero row dropped, a second team merged), derived values not computed from the sums, a second Calc
// that adds on top of the first, and season rows touched.
TEST_F(EventsTest, CalcSumsTheEventsGamesPerTeamAndPlayerOnceHoweverOftenItRuns)
{
    const ThreeGames fixture = threeGameEvent();
    const QStringList season = rows(QStringLiteral("StatsYTD"));
    const QStringList expected {
        QStringLiteral("1/10: 3/10/1/7 0.300 (0 Player Event)"),
        QStringLiteral("2/20: 1/2/0/0 0.500 (0 Player Event)"),
        QStringLiteral("3/20: 1/1/0/0 1.000 (0 Player Event)"),
    };
    games::calcEventStats(fixture.event);
    EXPECT_EQ(eventTotals(fixture.event), expected);
    const QStringList first
        = rows(QStringLiteral("StatsYTD"), QStringLiteral("EventID <> 0"), {QStringLiteral("StatsID")});
    games::calcEventStats(fixture.event);
    EXPECT_EQ(rows(QStringLiteral("StatsYTD"), QStringLiteral("EventID <> 0"), {QStringLiteral("StatsID")}), first);
    EXPECT_EQ(rows(QStringLiteral("StatsYTD"), QStringLiteral("EventID = 0")), season);
}

// Catches a Calc that half rebuilds the event when it fails (rows deleted, some written), or that
// lets a sum wrap past its 16-bit column; and one that would rebuild the season rows as event 0.
TEST_F(EventsTest, FailedCalcLeavesTheDatabaseAsItWas)
{
    const ThreeGames fixture = threeGameEvent();
    games::calcEventStats(fixture.event);
    const QStringList before = snapshot();

    exec(QStringLiteral("CREATE TEMP TRIGGER failEvent BEFORE INSERT ON StatsYTD WHEN NEW.PlayerID = 20 "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    EXPECT_THROW(games::calcEventStats(fixture.event), dao::Error);
    EXPECT_EQ(snapshot(), before);
    exec(QStringLiteral("DROP TRIGGER failEvent"));

    exec(QStringLiteral("UPDATE Stats SET StatPlateApp = 20000 WHERE PlayerID = 10"));
    try {
        games::calcEventStats(fixture.event);
        ADD_FAILURE() << "an event total beyond 32767 was stored";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::Error::ValueOutOfRange);
        EXPECT_TRUE(e.description().contains(QStringLiteral("StatPlateApp")));
    }
    exec(QStringLiteral("UPDATE Stats SET StatPlateApp = 0"));
    EXPECT_EQ(snapshot(), before);

    EXPECT_THROW(games::calcEventStats(0), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

// Catches a game list that loses a game whose team is gone (the next save would drop it from the
// event), lists games out of date and time order, or shows the stored ISO date; and a report filter
// that names a club twice.
TEST_F(EventsTest, EventGamesAreListedByDateAndTimeEvenWithATeamGone)
{
    const qint32 late = addGame(QStringLiteral("2024-06-01"), QStringLiteral("7:00 PM"), REDS, BLUES);
    const qint32 early = addGame(QStringLiteral("2024-06-01"), QStringLiteral("1:00 PM"), GREENS, REDS);
    const qint32 first = addGame(QStringLiteral("2024-05-30"), QStringLiteral("9:00 PM"), BLUES, REDS);
    const qint32 event = addEvent(QStringLiteral("June"), {late, early, first});
    exec(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {GREENS});
    QStringList shown;
    for (const auto& g : games::eventGames(event)) {
        shown << QStringLiteral("%1 %2 %3 %4").arg(g.gameId).arg(g.date, g.time, g.teams);
    }
    EXPECT_EQ(shown,
        (QStringList {QStringLiteral("%1 5/30/2024 9:00 PM Blues vs Reds").arg(first),
            QStringLiteral("%1 6/1/2024 1:00 PM  vs Reds").arg(early),
            QStringLiteral("%1 6/1/2024 7:00 PM Reds vs Blues").arg(late)}));
    QStringList clubs;
    for (const auto& t : games::eventClubs(event)) {
        clubs << t.name;
    }
    EXPECT_EQ(clubs, (QStringList {QStringLiteral("Blues"), QStringLiteral("Reds")}));
}

// Catches a save that loses the event's games when it is given no list, keeps stale games when it is
// given one, or silently writes nothing for an event that is gone.
TEST_F(EventsTest, SaveRewritesTheGamesOnlyFromAWholeList)
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), {}, REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), {}, REDS, BLUES);
    const qint32 id
        = games::saveEvent(0, QStringLiteral("Cup  "), QStringLiteral("note"), std::vector<qint32> {g1, g2});
    EXPECT_GT(id, 0);
    EXPECT_EQ(rows(QStringLiteral("Event")), QStringList {QStringLiteral("%1|Cup  |note").arg(id)});
    EXPECT_EQ(games::saveEvent(id, QStringLiteral("Cup"), {}, std::nullopt), id);
    EXPECT_EQ(rows(QStringLiteral("EventGame")),
        (QStringList {QStringLiteral("%1|%2").arg(id).arg(g1), QStringLiteral("%1|%2").arg(id).arg(g2)}));
    games::saveEvent(id, QStringLiteral("Cup"), {}, std::vector<qint32> {g2});
    EXPECT_EQ(rows(QStringLiteral("EventGame")), QStringList {QStringLiteral("%1|%2").arg(id).arg(g2)});

    const QStringList before = snapshot();
    EXPECT_THROW(games::saveEvent(id + 1, QStringLiteral("Gone"), {}, std::vector<qint32> {g1}), dao::Error);
    EXPECT_EQ(snapshot(), before);
}

// Catches a removal that takes another event's row or both rows of a doubled pair, and a deletion
// that leaves the event's games behind or removes its statistics rows.
TEST_F(EventsTest, RemoveAndDeleteTouchOnlyTheirRows)
{
    const qint32 g = addGame(QStringLiteral("2024-05-01"), {}, REDS, BLUES);
    const qint32 cup = addEvent(QStringLiteral("Cup"), {g, g});
    const qint32 other = addEvent(QStringLiteral("Other"), {g});
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, EventID, \"Type\", Period) VALUES (1, 1, ?, 'Player', "
                        "'Event')"),
        {cup});
    EXPECT_TRUE(games::removeEventGame(cup, g));
    EXPECT_EQ(rows(QStringLiteral("EventGame")),
        (QStringList {QStringLiteral("%1|%2").arg(cup).arg(g), QStringLiteral("%1|%2").arg(other).arg(g)}));
    EXPECT_FALSE(games::removeEventGame(cup, g + 1));
    games::deleteEvent(cup);
    EXPECT_EQ(rows(QStringLiteral("Event")), QStringList {QStringLiteral("%1|Other|").arg(other)});
    EXPECT_EQ(rows(QStringLiteral("EventGame")), QStringList {QStringLiteral("%1|%2").arg(other).arg(g)});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE EventID = ?"), {cup}).toInt(), 1);
}

struct SearchCase
{
    const char* name;
    games::GameSearch search;
    QStringList dates;
};

class FindFinalGames : public EventsTest, public ::testing::WithParamInterface<SearchCase>
{
};

// Catches a search that offers unfinished games, misses a game the team played at home, drops a
// bound of the range, or lists nothing from a From date when To is blank.
TEST_P(FindFinalGames, ListsTheFinalGamesOfTeamAndRange)
{
    addGame(QStringLiteral("2024-04-30"), QStringLiteral("1:00 PM"), REDS, BLUES);
    addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), BLUES, GREENS);
    addGame(QStringLiteral("2024-05-15"), QStringLiteral("1:00 PM"), GREENS, REDS);
    addGame(QStringLiteral("2024-05-20"), QStringLiteral("1:00 PM"), GREENS, REDS, QStringLiteral("In Prog"));
    addGame(QStringLiteral("2024-05-31"), QStringLiteral("1:00 PM"), BLUES, REDS);
    addGame(QStringLiteral("2024-06-01"), QStringLiteral("1:00 PM"), REDS, GREENS);
    QStringList dates;
    for (const auto& g : games::findFinalGames(GetParam().search)) {
        dates << g.date;
    }
    EXPECT_EQ(dates, GetParam().dates);
}

const qint32 MAY_1 = 45413; // day serial of 1 May 2024
const qint32 MAY_31 = MAY_1 + 30;

INSTANTIATE_TEST_SUITE_P(Search,
    FindFinalGames,
    ::testing::Values(SearchCase {"everything",
                          {},
                          {QStringLiteral("4/30/2024"),
                              QStringLiteral("5/1/2024"),
                              QStringLiteral("5/15/2024"),
                              QStringLiteral("5/31/2024"),
                              QStringLiteral("6/1/2024")}},
        SearchCase {"team",
            {REDS, 0, 0},
            {QStringLiteral("4/30/2024"),
                QStringLiteral("5/15/2024"),
                QStringLiteral("5/31/2024"),
                QStringLiteral("6/1/2024")}},
        SearchCase {"range",
            {0, MAY_1, MAY_31},
            {QStringLiteral("5/1/2024"), QStringLiteral("5/15/2024"), QStringLiteral("5/31/2024")}},
        SearchCase {"teamAndRange", {GREENS, MAY_1, MAY_31}, {QStringLiteral("5/1/2024"), QStringLiteral("5/15/2024")}},
        SearchCase {"fromOnly", {0, MAY_31, 0}, {QStringLiteral("5/31/2024"), QStringLiteral("6/1/2024")}},
        SearchCase {"toOnly",
            {0, 0, MAY_1},
            {QStringLiteral("4/30/2024"),
                QStringLiteral("5/1/2024"),
                QStringLiteral("5/15/2024"),
                QStringLiteral("5/31/2024"),
                QStringLiteral("6/1/2024")}}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a second EventGame row for a game already in the event, a wrong count of the games added
// and already there, a half-done addition after a failure, and games added to event 0.
TEST_F(EventsTest, AddingGamesSkipsThoseAlreadyInTheEvent)
{
    std::vector<qint32> five;
    for (int d = 1; d <= 5; ++d) {
        five.push_back(addGame(QStringLiteral("2024-05-0%1").arg(d), {}, REDS, BLUES));
    }
    const qint32 event = addEvent(QStringLiteral("Cup"), {five[1], five[3]});
    EXPECT_FALSE(games::addEventGame(event, five[1]));
    const QStringList before = snapshot();
    exec(QStringLiteral("CREATE TEMP TRIGGER failAdd BEFORE INSERT ON EventGame WHEN NEW.GameID = ? "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
             .replace(u'?', QString::number(five[4])));
    EXPECT_THROW(games::addEventGames(event, five), dao::Error);
    EXPECT_EQ(snapshot(), before);
    exec(QStringLiteral("DROP TRIGGER failAdd"));
    EXPECT_THROW(games::addEventGames(0, five), dao::Error);

    const games::AddedGames result = games::addEventGames(event, five);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.already, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT count(DISTINCT GameID) || '/' || count(*) FROM EventGame WHERE EventID = ?"),
                  {event})
                  .toString(),
        QStringLiteral("5/5"));
    EXPECT_TRUE(games::addEventGame(event, addGame(QStringLiteral("2024-05-09"), {}, REDS, BLUES)));
}

} // namespace
