#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "EventFile.h"
#include "exchange/EventImport.h"
#include "exchange/RosterImport.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "games/JulDate.h"
#include "ingame/GameCommands.h"
#include "platform/dao/Database.h"
#include "support/FirstPitchersDecide.h"
#include "support/HostileJournal.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

// One game of the event file between the Visitors and the Home Team: its day and time of day.
struct FileGame
{
    const char* day;
    const char* time;
};

struct ReplaceCase
{
    const char* name;
    bool saved; // game 1 was saved again in the game window, which stores its day without the time
    bool lateGame; // the working file also holds the scheduled 9:40 PM game of 5/4/2024
    QList<FileGame> file;
    bool importedBefore; // the file was imported once already
    QList<qint32> replaced; // the working games the import replaces
    QStringList named; // the question's line of each, in ID order, then of each file game left out
    // Games of 5/4/2024 the working file holds besides, made in the game window (their times).
    QStringList more = {};
    int leftOut = 0; // file games left out, as they could be any of several working games
};

const QString SCORED = QStringLiteral("game ID 1, Visitors at Home Team on 5/4/2024 at 7:00 PM, Final, scored");
const QString LATE = QStringLiteral("game ID 2, Visitors at Home Team on 5/4/2024 at 9:40 PM, Sched");

// The event file of the test in place of the fixture's rows: the league and teams of the working
// file by name and the games given, scheduled.
QString eventGames(const QList<FileGame>& games)
{
    QString sql
        = QStringLiteral("DELETE FROM Stats; DELETE FROM Play; DELETE FROM Roster; DELETE FROM Game; DELETE FROM "
                         "Player; DELETE FROM Team; DELETE FROM League; "
                         "INSERT INTO League (ID, Name, Innings) VALUES (7, 'Test League', 9); "
                         "INSERT INTO Team (ID, LeagueID, Name) VALUES (80, 7, 'Visitors'), "
                         "(81, 7, 'Home Team');");
    int id = 90;
    for (const FileGame& g : games) {
        sql += QStringLiteral("INSERT INTO Game (ID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                              "HLeagueID, Status) VALUES (%1, '%2', '%3', 80, 7, 81, 7, 'Sched');")
                   .arg(id++)
                   .arg(QLatin1String(g.day), QLatin1String(g.time));
    }
    return sql;
}

QStringList rowsOf(const char* sql)
{
    QStringList rows;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QString::fromLatin1(sql))) {
        QStringList cells;
        for (const QVariant& v : r) {
            cells << v.toString();
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// Each working game but those named, with what is stored for it.
QStringList gameRows(const QList<qint32>& leftOut)
{
    QStringList rows = rowsOf("SELECT g.ID, g.WhenPlayed, g.WhenPlayedTime, g.Status, (SELECT count(*) FROM Play WHERE "
                              "GameID = g.ID), (SELECT count(*) FROM Roster WHERE GameID = g.ID), (SELECT count(*) "
                              "FROM Stats WHERE GameID = g.ID), (SELECT count(*) FROM Inning WHERE GameID = g.ID) "
                              "FROM Game g ORDER BY g.ID");
    for (const qint32 id : leftOut) {
        rows.removeIf([id](const QString& r) { return r.startsWith(QString::number(id) + u'|'); });
    }
    return rows;
}

// The season totals and the standings.
QStringList seasonRows()
{
    return rowsOf("SELECT PlayerID, TeamID, StatAtBats, PitchOuts FROM StatsYTD ORDER BY StatsID")
        + rowsOf("SELECT ID, Wins, Losses, Ties FROM Team ORDER BY ID");
}

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventReplace : public ::testing::TestWithParam<ReplaceCase>
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
    }

    // Game 1, the Visitors at the Home Team at 7:00 PM on 5/4/2024, scored on the board: a strike-out,
    // then finalized 2 to 1 (the end-of-game dialog stores the date with the time).
    void scoreTheFirstGame()
    {
        testsupport::FirstPitchersDecide port;
        ingame::GameCommands commands(g.engine(), port);
        commands.setGameLoader([this](qint32) { g.makeCurrent(); });
        g.makeCurrent();
        commands.mnuGameStart_Click();
        g.startFirstHalfInning();
        g.answer({.play = QStringLiteral("Strike Out-L")});
        g.batterUp();
        g.pitches(u"SFS");
        port.lineScore.AR = 2;
        port.lineScore.HR = 1;
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("Final"));
    }

    // The second game of the day at 9:40 PM, made in the game window (New, Save).
    void addTheLateGame()
    {
        games::GameEdit late;
        late.date = QStringLiteral("5/4/2024");
        late.time = QStringLiteral("9:40 PM");
        late.visitorId = g.visitorTeamId();
        late.homeId = g.homeTeamId();
        late.homeSide = QStringLiteral("L");
        ASSERT_EQ(games::saveGame(late), 2);
    }

    QList<qint32> importFile(const QString& path)
    {
        exchange::EventImport import(path);
        EXPECT_EQ(import.problem().toStdString(), "");
        import.run();
        return import.importedGames();
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    ScriptedGame g {ScriptedGame::Storage::Memory};
    QTemporaryDir m_files;
};

// Catches an event game deleting working games of its day and teams that it does not stand for (a
// scored game at another time, a doubleheader's other game), a doubleheader without times imported
// again left doubled, a game of the day stored with its time (the end-of-game dialog's) missed, a
// time written another way ("19:00" for "7:00 PM") taken for another game and the Final game counted
// twice, a file game that could be any of several working games added beside them, and a question
// that does not name the games it replaces or leaves out.
TEST_P(EventReplace, ReplacesExactlyTheGamesItNames)
{
    const ReplaceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(scoreTheFirstGame());
    if (c.saved) {
        std::optional<games::GameEdit> first = games::loadGame(1);
        ASSERT_TRUE(first);
        ASSERT_EQ(games::saveGame(*first), 1);
    }
    if (c.lateGame) {
        ASSERT_NO_FATAL_FAILURE(addTheLateGame());
    }
    for (const QString& time : c.more) {
        games::GameEdit more;
        more.date = QStringLiteral("5/4/2024");
        more.time = time;
        more.visitorId = g.visitorTeamId();
        more.homeId = g.homeTeamId();
        more.homeSide = QStringLiteral("L");
        ASSERT_NE(games::saveGame(more), 0);
    }
    const QString path = m_files.filePath(QStringLiteral("tallyexp.mdb"));
    ASSERT_TRUE(testsupport::writeEventFile(path, 1, eventGames(c.file)));
    if (c.importedBefore) {
        ASSERT_EQ(importFile(path).size(), c.file.size());
    }
    const QStringList gamesBefore = gameRows(c.replaced);
    const QStringList seasonBefore = seasonRows();
    {
        exchange::EventImport import(path);
        QList<qint32> asked;
        const QList<exchange::ReplacedGame> replaced = import.gamesToReplace();
        for (const auto& r : replaced) {
            asked << r.id;
        }
        EXPECT_EQ(asked, c.replaced);
        const QStringList question
            = exchange::replaceQuestion(replaced, import.gamesLeftOut()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(question.mid(1, question.size() - 2), c.named);
    }
    const QList<qint32> imported = importFile(path);
    EXPECT_EQ(imported.size(), c.file.size() - c.leftOut);
    // The replaced games are gone with everything stored for them; every other game is as it was, and
    // so are the season totals and standings unless the Final game was replaced.
    EXPECT_EQ(gameRows(imported), gamesBefore);
    if (!c.replaced.contains(1)) {
        EXPECT_EQ(seasonRows(), seasonBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(EventImport,
    EventReplace,
    ::testing::Values(ReplaceCase {"TheLateGameOnly", false, true, {{"2024-05-04", "9:40 PM"}}, false, {2}, {LATE}},
        ReplaceCase {"TheLateGameOnlyAfterASave", true, true, {{"2024-05-04", "9:40 PM"}}, false, {2}, {LATE}},
        ReplaceCase {"BothGames",
            false,
            true,
            {{"2024-05-04", "7:00 PM"}, {"2024-05-04", "9:40 PM"}},
            false,
            {1, 2},
            {SCORED, LATE}},
        ReplaceCase {"NeitherGame", true, true, {{"2024-05-05", "7:00 PM"}}, false, {}, {}},
        ReplaceCase {"AGameWithoutTimeAgainstTheDoubleheader",
            true,
            true,
            {{"2024-05-04", ""}},
            false,
            {},
            {QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024, which could be game "
                            "ID 1 or 2")},
            {},
            1},
        ReplaceCase {"AGameWithoutTimeAgainstThreeGames",
            false,
            true,
            {{"2024-05-04", ""}},
            false,
            {},
            {QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024, which could be game "
                            "ID 1, 2 or 3")},
            {QString()},
            1},
        ReplaceCase {"TwoGamesAgainstThreeGames",
            false,
            true,
            {{"2024-05-04", "9:40 PM"}, {"2024-05-04", ""}},
            false,
            {2},
            {LATE,
                QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024, which could be game "
                               "ID 1 or 3")},
            {QStringLiteral("11:00 AM")},
            1},
        ReplaceCase {"TheTimeWrittenWithoutABlank", false, false, {{"2024-05-04", "7:00PM"}}, false, {1}, {SCORED}},
        ReplaceCase {"TheTimeWrittenWithAZero", false, false, {{"2024-05-04", "07:00 PM"}}, false, {1}, {SCORED}},
        ReplaceCase {"TheTimeWrittenOnTheClock", false, false, {{"2024-05-04", "19:00"}}, false, {1}, {SCORED}},
        ReplaceCase {"TheTimeWrittenWithDots", false, false, {{"2024-05-04", "7:00 p.m."}}, false, {1}, {SCORED}},
        ReplaceCase {"TheHourWrittenWithDots", false, false, {{"2024-05-04", "7 p.m."}}, false, {1}, {SCORED}},
        ReplaceCase {"AnUnreadTimeAgainstTheDoubleheader",
            true,
            true,
            {{"2024-05-04", "after dinner"}},
            false,
            {},
            {QStringLiteral(
                "left out: the event's game of Visitors at Home Team on 5/4/2024 at after dinner, which could be game "
                "ID 1 or 2")},
            {},
            1},
        ReplaceCase {"TheTimeWrittenAsStored", false, false, {{"2024-05-04", "7:00 PM"}}, false, {1}, {SCORED}},
        ReplaceCase {"TheOnlyGameOfTheDayByAGameWithoutTime", false, false, {{"2024-05-04", ""}}, false, {1}, {SCORED}},
        ReplaceCase {"TheOnlyGameOfTheDayKeptFromAnotherTime", true, false, {{"2024-05-04", "8:00 PM"}}, false, {}, {}},
        // A point between digits separates the hour from two digits of minutes, or the time is unread.
        ReplaceCase {"APointBetweenTheHourAndItsMinutes",
            false,
            false,
            {{"2024-05-04", "1.00 pm"}},
            false,
            {2},
            {QStringLiteral("game ID 2, Visitors at Home Team on 5/4/2024 at 1:00 PM, Sched")},
            {QStringLiteral("1:00 PM")}},
        ReplaceCase {"APointAndOneDigitIsNoTenOClock",
            false,
            false,
            {{"2024-05-04", "1.0 pm"}},
            false,
            {},
            {QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024 at 1.0 pm, which could be "
                            "game ID 1 or 2")},
            {QStringLiteral("10:00 PM")},
            1},
        ReplaceCase {"APointAndOneDigitIsNoNoon",
            false,
            false,
            {{"2024-05-04", "1.2 pm"}},
            false,
            {},
            {QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024 at 1.2 pm, which could be "
                            "game ID 1 or 2")},
            {QStringLiteral("12:00 PM")},
            1},
        ReplaceCase {"HalfPastMidnightWithDots",
            false,
            false,
            {{"2024-05-04", "12:30 a.m."}},
            false,
            {2},
            {QStringLiteral("game ID 2, Visitors at Home Team on 5/4/2024 at 12:30 AM, Sched")},
            {QStringLiteral("12:30 AM")}},
        // "7:00" without its half of the day is the evening's game when the morning has none.
        ReplaceCase {"TheHourWithoutItsHalf", false, false, {{"2024-05-04", "7:00"}}, false, {1}, {SCORED}},
        ReplaceCase {"TheHourWithoutItsHalfAgainstBothHalves",
            false,
            false,
            {{"2024-05-04", "7:00"}},
            false,
            {},
            {QStringLiteral("left out: the event's game of Visitors at Home Team on 5/4/2024 at 7:00, which could be "
                            "game ID 1 or 2")},
            {QStringLiteral("7:00 AM")},
            1},
        ReplaceCase {"ADoubleheaderWithoutTimesImportedAgain",
            false,
            false,
            {{"2024-05-11", ""}, {"2024-05-11", ""}},
            true,
            {2, 3},
            {QStringLiteral("game ID 2, Visitors at Home Team on 5/11/2024, Sched"),
                QStringLiteral("game ID 3, Visitors at Home Team on 5/11/2024, Sched")}}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a journal beside the event file that names a super-journal: reading the file deleted the
// file it names. Refused in words, the named file unchanged.
TEST(EventFile, AJournalNamingAnotherFileIsRefused)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("tallyexp.mdb"));
    ASSERT_TRUE(testsupport::writeEventFile(path, 1, {}));
    const QString named = QDir(folder.path()).filePath(QStringLiteral("kept.mdb"));
    ASSERT_TRUE(QFile::copy(path, named));
    ASSERT_TRUE(testsupport::writeHostileJournal(path + QStringLiteral("-journal"), QFile::encodeName(named)));

    const exchange::EventFileInfo info = exchange::readEventFile(path);

    EXPECT_FALSE(info.ok);
    EXPECT_TRUE(info.problem.contains(QStringLiteral("names another file"))) << info.problem.toStdString();
    EXPECT_TRUE(QFileInfo::exists(named));
}

class EventDaySerial : public EventReplace
{
};

// Catches the day serial that the game list sorts and filters by taken from the event file as it
// stands instead of following the game's date.
TEST_F(EventDaySerial, FollowsTheGamesDate)
{
    const QString path = m_files.filePath(QStringLiteral("tallyexp.mdb"));
    ASSERT_TRUE(testsupport::writeEventFile(
        path, 1, eventGames({{"2024-05-11", "7:00 PM"}}) + QStringLiteral("UPDATE Game SET JulDate = 5;")));
    const QList<qint32> imported = importFile(path);
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT JulDate FROM Game WHERE ID = ?"), {imported.at(0)})
                  .toInt(),
        games::julDate(QDate(2024, 5, 11)));
}

} // namespace

namespace {

struct EventPlayerCase
{
    const char* name;
    const char* held; // the download's record of Pat Abel here: his service id and his team's (501, 502)
    const char* sent; // his service id in the event file, on the Visitors
    QStringList abels; // every Abel here afterwards: his team and service id, by ID
};

class EventPlayer : public ::testing::TestWithParam<EventPlayerCase>
{
protected:
    ScriptedGame g {ScriptedGame::Storage::Memory};
    QTemporaryDir m_files;
};

// Catches an event file's player whom the working file holds under his service id added a second
// time (on the team the file names, while he is on another here, or with the id written "0601"), and
// a namesake of another service id taken for him.
TEST_P(EventPlayer, IsThePlayerOfHisServiceId)
{
    const EventPlayerCase& c = GetParam();
    const QStringList held = QString::fromLatin1(c.held).split(u',');
    const QByteArray download
        = QStringLiteral("1,\"1001\",\"Test League\",\"9\",\"\"\r\n"
                         "2,\"501\",\"1001\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                         "2,\"502\",\"1001\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n"
                         "3,\"%1\",\"Abel\",\"Pat\",\"07\",\"%2\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n")
              .arg(held.value(0), held.value(1))
              .toLatin1();
    ASSERT_TRUE(exchange::importRosterFile(APPGLOB::gDatabase, download, {9, 0}).ok);
    const QString path = m_files.filePath(QStringLiteral("tallyexp.mdb"));
    ASSERT_TRUE(testsupport::writeEventFile(path,
        1,
        eventGames({{"2024-05-11", ""}})
            + QStringLiteral("INSERT INTO Player (ID, TeamID, Name, FirstName, WholeName, RuvataID) VALUES (95, 80, "
                             "'Abel', 'Pat', 'Pat Abel', '%1');")
                  .arg(QLatin1String(c.sent))));
    exchange::EventImport import(path);
    ASSERT_EQ(import.problem().toStdString(), "");
    import.gamesToReplace();
    import.run();
    EXPECT_EQ(rowsOf("SELECT t.Name, p.RuvataID FROM Player p JOIN Team t ON t.ID = p.TeamID WHERE p.Name = 'Abel' "
                     "ORDER BY p.ID"),
        c.abels);
}

INSTANTIATE_TEST_SUITE_P(EventImport,
    EventPlayer,
    ::testing::Values(EventPlayerCase {"HeldOnAnotherTeam", "601,502", "601", {QStringLiteral("Home Team|601")}},
        EventPlayerCase {"WrittenWithLeadingZeros", "601,502", "0601", {QStringLiteral("Home Team|601")}},
        EventPlayerCase {
            "NamesakeOfAnotherId", "602,501", "601", {QStringLiteral("Visitors|602"), QStringLiteral("Visitors|601")}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// Catches a team the event import adds starting from the standings the sender's file holds, so that
// one game makes it 2-0: it starts from none and counts the file's games alone, while a team of the
// working file matched by name keeps its own standings and adds the games.
TEST_F(EventReplace, ATeamItAddsStartsFromItsGames)
{
    ASSERT_NO_FATAL_FAILURE(scoreTheFirstGame()); // the Home Team lost 1 to 2
    const QString path = m_files.filePath(QStringLiteral("tallyexp.mdb"));
    // The sender's standings; the Owls are the Home Team here.
    ASSERT_TRUE(testsupport::writeEventFile(path,
        1,
        QStringLiteral("UPDATE Team SET Wins = 6, Losses = 2, Ties = 1, WinPct = 0.666; UPDATE Team SET Name = 'Home "
                       "Team' WHERE ID = 11")));
    ASSERT_EQ(importFile(path).size(), 2);
    // Game 40: the Hawks lost 3 to 5 at the Home Team; game 41 of the Jays is scheduled.
    EXPECT_EQ(rowsOf("SELECT Name, Wins, Losses, Ties, WinPct FROM Team ORDER BY Name").join(u' ').toStdString(),
        "Hawks|0|1|0|0 Home Team|1|1|0|0.5 Jays|0|0|0|0 Visitors|1|0|0|1");
}

} // namespace
