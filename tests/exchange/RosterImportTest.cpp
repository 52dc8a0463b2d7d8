#include "exchange/RosterImport.h"

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "roster/GameRoster.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

namespace {

struct EncodingCase
{
    const char* name;
    QByteArray file;
    const char* stored; // the players' WholeName values, in UTF-8, joined by "|"
};

class RosterEncoding : public ::testing::TestWithParam<EncodingCase>
{
};

// Catches a download saved as UTF-8 read in the code page ("MÃ¼ller"), one in the code page read as
// UTF-8, a byte order mark taken for part of the first record, and UTF-8 letters refused for holding
// bytes the code page leaves undefined ("Ł" is C5 81).
TEST_P(RosterEncoding, NamesAreStoredAsWritten)
{
    testsupport::TestDb t(true);
    const exchange::RosterImportResult result = exchange::importRosterFile(t.db(), GetParam().file, {9, 0});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QStringList names;
    for (const auto& row : t.db().queryRows(QStringLiteral("SELECT WholeName FROM Player ORDER BY ID"))) {
        names << row.at(0).toString();
    }
    EXPECT_EQ(names.join(u'|').toStdString(), GetParam().stored);
}

const QByteArray PLAYERS_UTF8
    = "3,\"1\",\"M\xC3\xBCller\",\"Jos\xC3\xA9\",\"7\",\"1\",\"1\",\"1\",\"R\",\"R\",\"M\"\r\n"
      "3,\"2\",\"\xC5\x81ukasz\",\"Zo\xC3\xAB\",\"8\",\"1\",\"2\",\"2\",\"R\",\"R\",\"F\"\r\n";

INSTANTIATE_TEST_SUITE_P(RosterImport,
    RosterEncoding,
    ::testing::Values(EncodingCase {"Utf8", PLAYERS_UTF8, "Jos\xC3\xA9 M\xC3\xBCller|Zo\xC3\xAB \xC5\x81ukasz"},
        EncodingCase {"Utf8WithByteOrderMark",
            "\xEF\xBB\xBF" + PLAYERS_UTF8,
            "Jos\xC3\xA9 M\xC3\xBCller|Zo\xC3\xAB \xC5\x81ukasz"},
        EncodingCase {"Windows1252",
            "3,\"1\",\"M\xFCller\",\"Jos\xE9\",\"7\",\"1\",\"1\",\"1\",\"R\",\"R\",\"M\"\r\n"
            "3,\"2\",\"Dvo\x9Ar\xE1k\",\"Zo\xEB\",\"8\",\"1\",\"2\",\"2\",\"R\",\"R\",\"F\"\r\n",
            "Jos\xC3\xA9 M\xC3\xBCller|Zo\xC3\xAB Dvo\xC5\xA1r\xC3\xA1k"},
        EncodingCase {
            "PlainAscii", "3,\"1\",\"Smith\",\"Ann\",\"7\",\"1\",\"1\",\"1\",\"R\",\"R\",\"F\"\r\n", "Ann Smith"}),
    [](const auto& row) { return std::string(row.param.name); });

struct DeletedPlayerCase
{
    const char* name;
    const char* jersey; // of the Visitors' player deleted in the player window
    bool downloadedBefore; // a download linked him to service id 301 before he was deleted
    const char* record; // the download's record naming him
};

class DownloadedDeletedPlayer : public ::testing::TestWithParam<DeletedPlayerCase>
{
};

const QByteArray TEAMS = "1,\"1001\",\"Test League\",\"9\",\"\"\r\n"
                         "2,\"501\",\"1001\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                         "2,\"502\",\"1001\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n";

// Catches a player deleted in the player window and named again by a download (by his service id,
// under a corrected name, or by name while he has none) updated in place but left deleted: missing
// from the team's list and from a new game's roster.
TEST_P(DownloadedDeletedPlayer, IsOnTheRosterAgain)
{
    const DeletedPlayerCase& c = GetParam();
    testsupport::ScriptedGame g(testsupport::ScriptedGame::Storage::Memory);
    dao::Database& db = APPGLOB::gDatabase;
    const qint32 player = g.visitor(QLatin1String(c.jersey));
    if (c.downloadedBefore) {
        ASSERT_TRUE(exchange::importRosterFile(
            db, TEAMS + "3,\"301\",\"Abel\",\"Pat\",\"07\",\"501\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n", {9, 0})
                        .ok);
    }
    roster::deletePlayer(player);
    const QByteArray file = TEAMS + QByteArray(c.record) + "\r\n";
    const exchange::RosterImportResult result = exchange::importRosterFile(db, file, {9, 0});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.records, 4);

    // He plays for the Home Team now, listed and active as a player the download adds.
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT TeamID || ' ' || Ord || ' ' || Pos || ' ' || DeleteCode || ' ' || "
                                           "Active FROM Player WHERE ID = ?"),
                    {player})
                  .toString(),
        QStringLiteral("%1 4 3 0 -1").arg(g.homeTeamId()));
    bool listed = false;
    for (const auto& p : roster::teamPlayers(g.homeTeamId())) {
        listed = listed || p.id == player;
    }
    EXPECT_TRUE(listed);
    games::GameEdit next;
    next.date = QStringLiteral("5/11/2024");
    next.visitorId = g.visitorTeamId();
    next.homeId = g.homeTeamId();
    next.homeSide = QStringLiteral("L");
    const qint32 game = games::saveGame(next);
    APPGLOB::gmBuildGameRoster(game);
    EXPECT_EQ(
        db.queryValue(QStringLiteral("SELECT count(*) FROM Roster WHERE GameID = ? AND PlayerID = ? AND TeamID = ?"),
              {game, player, g.homeTeamId()})
            .toLongLong(),
        1);
    // A deleted player no record names stays deleted.
    EXPECT_EQ(
        db.queryValue(QStringLiteral("SELECT DeleteCode FROM Player WHERE ID = ?"), {g.visitor(QStringLiteral("99"))})
            .toBool(),
        true);
}

INSTANTIATE_TEST_SUITE_P(RosterImport,
    DownloadedDeletedPlayer,
    ::testing::Values(
        DeletedPlayerCase {
            "ByServiceId", "07", true, "3,\"301\",\"Abell\",\"Pat\",\"07\",\"502\",\"3\",\"4\",\"R\",\"R\",\"M\""},
        DeletedPlayerCase {
            "ByName", "00", false, "3,\"302\",\"Baker\",\"Pat\",\"00\",\"502\",\"3\",\"4\",\"R\",\"R\",\"M\""}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches how a player bats and throws stored from the download as written, in lower case, where the
// board and the player window read capitals, and so the sex; a sex other than "M" or "F" is still
// left as it was.
struct TeamColorCase
{
    const char* name;
    QByteArray file;
    const char* team; // the teams looked at after the download, by name
    qint32 uniform; // their colours then, 0x00BBGGRR
    qint32 number;
};

class DownloadedTeamColors : public ::testing::TestWithParam<TeamColorCase>
{
};

constexpr qint32 WHITE = 0xFFFFFF;
constexpr qint32 RED = 0x0000FF;
constexpr qint32 YELLOW = 0x00FFFF;

// Catches a team the download adds left at the table's black uniform with black numbers, whose
// labels the board draws as solid black squares, and a team it updates losing the colours chosen
// for it in the team window.
TEST_P(DownloadedTeamColors, AddedTeamsGetTheNewTeamColorsUpdatedOnesKeepTheirs)
{
    const TeamColorCase& c = GetParam();
    testsupport::ScriptedGame g(testsupport::ScriptedGame::Storage::Memory);
    dao::Database& db = APPGLOB::gDatabase;
    roster::TeamRecord held;
    held.name = QStringLiteral("Harbor Cats");
    held.leagueId = qint32(db.queryValue(QStringLiteral("SELECT min(ID) FROM League")).toLongLong());
    held.backColor = RED;
    held.foreColor = YELLOW;
    ASSERT_NE(roster::saveTeam(held), 0);
    const exchange::RosterImportResult result = exchange::importRosterFile(db, c.file, {9, 0});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const auto rows = db.queryRows(
        QStringLiteral("SELECT DISTINCT BackColor, ForeColor FROM Team WHERE Name = ?"), {QString::fromUtf8(c.team)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).at(0).toLongLong(), c.uniform);
    EXPECT_EQ(rows.at(0).at(1).toLongLong(), c.number);
}

INSTANTIATE_TEST_SUITE_P(RosterImport,
    DownloadedTeamColors,
    ::testing::Values(
        TeamColorCase {"TeamLineAddsATeam",
            "1,\"1001\",\"Test League\",\"9\",\"\"\r\n2,\"601\",\"1001\",\"River Hawks\",\"\",\"\",\"\",\"\"\r\n",
            "River Hawks",
            WHITE,
            0},
        TeamColorCase {"PlayerOfATeamNotHeld",
            "3,\"301\",\"Abel\",\"Pat\",\"07\",\"777\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n",
            "Auto-generated Team",
            WHITE,
            0},
        TeamColorCase {"GameOfTeamsNotHeld",
            "4,\"900\",\"0\",\"0\",\"5/17/2026\",\"6:30 PM\",\"1\",\"7\",\"1\",\"8\",\"0\",\"\"\r\n",
            "Auto-generated Team",
            WHITE,
            0},
        TeamColorCase {"TeamLineUpdatesATeamHeld",
            "1,\"1001\",\"Test League\",\"9\",\"\"\r\n2,\"602\",\"1001\",\"Harbor Cats\",\"Coach\",\"\",\"\",\"\"\r\n",
            "Harbor Cats",
            RED,
            YELLOW}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RosterImport, StoresBatsAndThrowsInCapitals)
{
    testsupport::TestDb t(true);
    const auto letters = [&t](const QByteArray& batsThrowsSex) -> QString {
        const exchange::RosterImportResult result = exchange::importRosterFile(
            t.db(), "3,\"1\",\"Smith\",\"Ann\",\"7\",\"1\",\"1\",\"1\"," + batsThrowsSex + "\r\n", {9, 0});
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        const QVariantList row = t.db().queryRows(QStringLiteral("SELECT Bats, Throws, Sex FROM Player")).value(0);
        return row.value(0).toString() + row.value(1).toString() + row.value(2).toString();
    };
    EXPECT_EQ(letters("\"l\",\"r\",\"F\""), QStringLiteral("LRF")); // a new player
    EXPECT_EQ(letters("\"s\",\"l\",\"m\""), QStringLiteral("SLM")); // the same player again
    EXPECT_EQ(letters("\"s\",\"l\",\"x\""), QStringLiteral("SLM")); // no sex the program knows: kept
}

struct ServiceIdCase
{
    const char* name;
    const char* written; // the player's service id in the second download; the first wrote "7"
    int players; // players held afterwards
};

class DownloadedServiceId : public ::testing::TestWithParam<ServiceIdCase>
{
};

// Catches a player's service id written another way for the same number taken as another player's,
// who is then added a second time instead of the held player being renamed.
TEST_P(DownloadedServiceId, NamesThePlayerOfItsNumber)
{
    testsupport::TestDb t(true);
    const auto download = [&t](const QString& id, const char* name) {
        const exchange::RosterImportResult result = exchange::importRosterFile(t.db(),
            QStringLiteral("3,\"%1\",\"%2\",\"Ann\",\"7\",\"1\",\"1\",\"1\",\"R\",\"R\",\"F\"\r\n")
                .arg(id, QLatin1String(name))
                .toLatin1(),
            {9, 0});
        EXPECT_TRUE(result.ok) << result.message.toStdString();
    };
    download(QStringLiteral("7"), "Smith");
    download(QString::fromLatin1(GetParam().written), "Jones");
    EXPECT_EQ(t.db().queryValue(QStringLiteral("SELECT count(*) FROM Player")).toInt(), GetParam().players);
    EXPECT_EQ(t.db().queryValue(QStringLiteral("SELECT Name FROM Player ORDER BY ID LIMIT 1")).toString(),
        GetParam().players == 1 ? QStringLiteral("Jones") : QStringLiteral("Smith"));
}

INSTANTIATE_TEST_SUITE_P(RosterImport,
    DownloadedServiceId,
    ::testing::Values(ServiceIdCase {"AsBefore", "7", 1},
        ServiceIdCase {"WithABlank", " 7", 1},
        ServiceIdCase {"WithLeadingZeros", "007", 1},
        ServiceIdCase {"WithAPointAndZero", "7.0", 1},
        ServiceIdCase {"AnotherNumber", "7.5", 2}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a downloaded game made without the identity a game export carries along, two games
// sharing one, and a second download of the same games giving them another.
TEST(RosterImport, EveryDownloadedGameKeepsAnIdentityOfItsOwn)
{
    testsupport::TestDb t(true);
    const QByteArray file = "4,\"900\",\"0\",\"0\",\"5/17/2026\",\"6:30 PM\",\"1\",\"7\",\"1\",\"8\",\"0\",\"\"\r\n"
                            "4,\"901\",\"0\",\"0\",\"5/17/2026\",\"6:30 PM\",\"1\",\"8\",\"1\",\"7\",\"0\",\"\"\r\n";
    const auto identities = [&t] {
        QStringList out;
        for (const auto& row : t.db().queryRows(QStringLiteral("SELECT ImportedFrom FROM Game ORDER BY ID"))) {
            out << row.at(0).toString();
        }
        return out;
    };
    ASSERT_TRUE(exchange::importRosterFile(t.db(), file, {9, 0}).ok);
    const QStringList first = identities();
    ASSERT_EQ(first.size(), 2);
    EXPECT_FALSE(first.at(0).isEmpty());
    EXPECT_FALSE(first.at(1).isEmpty());
    EXPECT_NE(first.at(0), first.at(1));
    const auto r = exchange::importRosterFile(t.db(), file, {9, 0});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(identities(), first);
}

// Catches a tab, line break, NUL or C1 code the service kept in a name stored as it came: every
// one-line list would show the name broken, and the game export of the team would be refused by
// every installation's game import. Each becomes a blank; a comment keeps its line breaks.
TEST(RosterImport, ControlCharactersInOneLineTextsBecomeBlanks)
{
    testsupport::TestDb t(true);
    const QByteArray file = "1,\"900\",\"North%0D%0ALeague\",\"9\",\"Two%0D%0Alines\"\r\n"
                            "2,\"901\",\"900\",\"Team%09Tab\",\"Coach%1BEsc\",\"City%81C1\",\"\",\"\"\r\n"
                            "3,\"902\",\"Smith%0A\",\"%09Al\",\"7\",\"901\",\"1\",\"1\",\"R\",\"R\",\"M\"\r\n";
    const exchange::RosterImportResult result = exchange::importRosterFile(t.db(), file, {9, 0});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(t.db().queryRows(QStringLiteral("SELECT Name, Comments FROM League")),
        (QList<QVariantList> {{QStringLiteral("North League"), QStringLiteral("Two\r\nlines")}}));
    EXPECT_EQ(t.db().queryRows(QStringLiteral("SELECT Name, Coach, City FROM Team")),
        (QList<QVariantList> {{QStringLiteral("Team Tab"), QStringLiteral("Coach Esc"), QStringLiteral("City C1")}}));
    EXPECT_EQ(t.db().queryRows(QStringLiteral("SELECT Name, FirstName, WholeName FROM Player")),
        (QList<QVariantList> {{QStringLiteral("Smith"), QStringLiteral("Al"), QStringLiteral("Al Smith")}}));
}

} // namespace
