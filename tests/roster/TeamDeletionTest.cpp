#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "OneNilGame.h"
#include "RosterRows.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "ingame/GameCommands.h"
#include "maintenance/SeasonPurge.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/ReportFixture.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "roster/LeagueRecords.h"
#include "roster/LineUp.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

dao::Database& db()
{
    return APPGLOB::gDatabase;
}

// Every printed report, by name, as its markup lines.
using Printed = std::map<std::string, QStringList>;

// One finalized game of the Visitors at the Home Team, scored on the engine: "07" and the Home
// Team's "3" single, the Visitors' "17" homers, everybody else strikes out; 1-0 for the Visitors.
// Its reports are printed before anything else is added.
class FinalizedGame : public rostertest::ScoredGameFixture
{
public:
    FinalizedGame()
        : ScoredGameFixture(ScriptedGame::defaultVisitors())
    {
        league = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                            .toLongLong());
        g.makeCurrent();
        commands.mnuGameStart_Click();
        g.startFirstHalfInning();
        play();
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        EXPECT_EQ(g.current().gsGameStatus(), QStringLiteral("Final"));
        before = reportsOfTheTeams();
        uploadBefore = upload();
    }

    // Team X, without games, in the game's league; added the first time it is asked for.
    qint32 teamX()
    {
        if (x == 0) {
            x = addTeam(QStringLiteral("X"), league);
        }
        return x;
    }

    // Team Y, without games, in a league of its own; added the first time it is asked for.
    qint32 teamY()
    {
        if (y == 0) {
            otherLeague = roster::saveLeague({0, QStringLiteral("Other"), 9, QString(), QString()});
            y = addTeam(QStringLiteral("Y"), otherLeague);
        }
        return y;
    }

    void play()
    {
        port.lineScore = rostertest::playOneNilGame(g);
    }

    qint32 addTeam(const QString& name, qint32 leagueId)
    {
        roster::TeamRecord team;
        team.name = name;
        team.leagueId = leagueId;
        return roster::saveTeam(team);
    }

    QStringList printedFile()
    {
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    QStringList statistics(const reports::ReportRequest& request, qint32 layout, bool byTeam)
    {
        reports::ReportState state = reportstest::stateFor(request, layout);
        state.byTeam = byTeam;
        state.msTitle = QStringLiteral("Players");
        EXPECT_EQ(reports::previewReport(db(), state), reports::PreviewOutcome::Printed);
        return printedFile();
    }

    // Every report of the game's two teams: the box score and game statistics of the game, each
    // team's season statistics, the league's season statistics and standings.
    Printed reportsOfTheTeams()
    {
        Printed out;
        const qint32 game = g.gameId();
        reports::copyBoxOrder(db(), game);
        reports::ReportState box = reportstest::stateFor(reports::boxScoreRequest(db(), game), 1);
        box.msTitle = QStringLiteral("Boxscore");
        box.mlGameID = game;
        box.pitchingReportID = 2;
        EXPECT_EQ(reports::previewReport(db(), box), reports::PreviewOutcome::Close);
        out["box score"] = printedFile();
        out["game statistics"] = statistics(reports::gameStatsRequest(db(), game), 3, true);
        for (const qint32 team : {g.visitorTeamId(), g.homeTeamId()}) {
            const QString name
                = db().queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {team}).toString();
            out["season " + name.toStdString()] = statistics(reports::teamStatsRequest(team, name), 1, false);
        }
        out["league season"] = statistics(reports::leagueStatsRequest(league, QStringLiteral("Test League")), 3, true);
        reports::printStandings(db(), league);
        out["standings"] = printedFile();
        return out;
    }

    // The results upload of the game, line by line.
    QStringList upload()
    {
        return ScoredGameFixture::upload({g.gameId()});
    }

    qint64 rowsWithoutTheirPlayer()
    {
        qint64 n = 0;
        for (const char* table : {"Stats", "StatsYTD", "Roster"}) {
            n += db().queryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE PlayerID NOT IN (SELECT ID FROM Player)")
                                     .arg(QLatin1String(table)))
                     .toLongLong();
        }
        return n;
    }

    // Whether any remaining team lists the player (player window or line-up editor).
    bool listedOnATeam(qint64 playerId)
    {
        for (const auto& t : db().queryRows(QStringLiteral("SELECT ID FROM Team"))) {
            const qint32 team = qint32(t.at(0).toLongLong());
            for (const roster::PlayerRecord& p : roster::teamPlayers(team)) {
                if (p.id == playerId) {
                    return true;
                }
            }
            for (const roster::LineUpRow& r : roster::loadLineUp(team, roster::LineUpSort::Name)) {
                if (r.playerId == playerId) {
                    return true;
                }
            }
        }
        return false;
    }

    qint32 league = 0;
    qint32 otherLeague = 0;
    Printed before; // printed once the game was finalized
    QStringList uploadBefore;
    qint32 x = 0;
    qint32 y = 0;
};

struct DeletionCase
{
    const char* name;
    // Trades and deletes; answers the players traded.
    std::vector<qint64> (*run)(FinalizedGame&);
};

void PrintTo(const DeletionCase& c, std::ostream* os)
{
    *os << c.name;
}

class TeamDeletion : public ::testing::TestWithParam<DeletionCase>
{
};

// Catches a team or league deletion that takes a traded player along with his Player row while his
// rows of the game are counted for a team that stays: his line drops out of that team's box score
// (its totals then disagree with the line score), game statistics and season reports, and his rows
// point at nobody. Also catches such a player kept on a team's list, or on the list of a team
// added afterwards.
TEST_P(TeamDeletion, KeepsEveryFigureOfTheTeamsThatStay)
{
    FinalizedGame f;
    ASSERT_EQ(f.rowsWithoutTheirPlayer(), 0);
    ASSERT_GT(f.before.at("box score").filter(QStringLiteral("Abel")).size(), 0) << "the fixture's '07'";

    const std::vector<qint64> traded = GetParam().run(f);

    EXPECT_EQ(f.rowsWithoutTheirPlayer(), 0);
    const Printed after = f.reportsOfTheTeams();
    for (const auto& [report, lines] : f.before) {
        EXPECT_EQ(after.at(report).size(), lines.size()) << report;
        for (qsizetype i = 0; i < std::min(lines.size(), after.at(report).size()); ++i) {
            if (after.at(report).at(i) != lines.at(i)) {
                ADD_FAILURE() << report << ", line " << i << ": " << after.at(report).at(i).toStdString()
                              << "\n  was: " << lines.at(i).toStdString();
                break;
            }
        }
    }
    // The game's upload is as before but for the player records (section 3), which describe the
    // players as they are now; each player its statistics records name is described.
    const QStringList uploadNow = f.upload();
    const auto records = [](const QStringList& lines, const QString& type) {
        return lines.filter(QRegularExpression(QStringLiteral("^") + type + QStringLiteral(",")));
    };
    const auto others = [](QStringList lines) {
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("3,")); });
        return lines;
    };
    EXPECT_EQ(others(uploadNow).join(u'\n').toStdString(), others(f.uploadBefore).join(u'\n').toStdString());
    QStringList described;
    for (const QString& r : records(uploadNow, QStringLiteral("3"))) {
        described << r.section(u',', 1, 1);
    }
    EXPECT_FALSE(records(uploadNow, QStringLiteral("5")).isEmpty());
    for (const QString& r : records(uploadNow, QStringLiteral("5"))) {
        EXPECT_TRUE(described.contains(r.section(u',', 3, 3))) << r.toStdString();
    }
    EXPECT_EQ(records(uploadNow, QStringLiteral("3")).size(), records(f.uploadBefore, QStringLiteral("3")).size());

    const qint32 added = f.addTeam(QStringLiteral("Newcomers"), f.league);
    ASSERT_GT(added, 0);
    for (const qint64 player : traded) {
        EXPECT_FALSE(f.listedOnATeam(player)) << "player " << player;
    }
    EXPECT_TRUE(roster::teamPlayers(added).empty());
}

const DeletionCase DELETIONS[] = {
    {"VisitorTradedToXThenXDeleted",
        [](FinalizedGame& f) {
            const qint64 p = f.g.visitor(QStringLiteral("07"));
            roster::tradePlayer(p, f.teamX());
            EXPECT_EQ(roster::deleteTeam(f.x, 0), roster::TeamDeletion::Deleted);
            return std::vector<qint64> {p};
        }},
    {"VisitorTradedToYThenItsLeagueDeleted",
        [](FinalizedGame& f) {
            const qint64 p = f.g.visitor(QStringLiteral("07"));
            roster::tradePlayer(p, f.teamY());
            EXPECT_EQ(roster::deleteLeague(f.otherLeague, 0), roster::LeagueDeletion::Deleted);
            return std::vector<qint64> {p};
        }},
    {"VisitorTradedToXAndBackThenXDeleted",
        [](FinalizedGame& f) {
            const qint64 p = f.g.visitor(QStringLiteral("07"));
            roster::tradePlayer(p, f.teamX());
            roster::tradePlayer(p, f.g.visitorTeamId());
            EXPECT_EQ(roster::deleteTeam(f.x, 0), roster::TeamDeletion::Deleted);
            EXPECT_EQ(db().queryValue(QStringLiteral("SELECT TeamID FROM Player WHERE ID = ?"), {p}).toLongLong(),
                f.g.visitorTeamId());
            return std::vector<qint64> {};
        }},
    {"HomePlayerTradedToXThenYThenBothDeleted",
        [](FinalizedGame& f) {
            const qint64 p = f.g.home(QStringLiteral("3"));
            roster::tradePlayer(p, f.teamX());
            roster::tradePlayer(p, f.teamY());
            EXPECT_EQ(roster::deleteTeam(f.x, 0), roster::TeamDeletion::Deleted);
            EXPECT_EQ(roster::deleteLeague(f.otherLeague, 0), roster::LeagueDeletion::Deleted);
            return std::vector<qint64> {p};
        }},
};

// Catches a team's deletion that leaves the rows of a game it does not delete naming a player who is
// gone: after the new season's purge of the plays (the games and their rosters kept) and of the
// games, no row is without its player, and the player kept on no team is on no team's list.
TEST(TeamDeletionThenPurge, LeavesNoRowWithoutItsPlayer)
{
    FinalizedGame f;
    const qint64 p = f.g.visitor(QStringLiteral("07"));
    roster::tradePlayer(p, f.teamX());
    ASSERT_EQ(roster::deleteTeam(f.x, 0), roster::TeamDeletion::Deleted);

    maintenance::purgeSeason({.plays = true});
    EXPECT_EQ(f.rowsWithoutTheirPlayer(), 0);
    EXPECT_FALSE(f.listedOnATeam(p));

    maintenance::purgeSeason({.games = true, .plays = true});
    EXPECT_EQ(f.rowsWithoutTheirPlayer(), 0);
    EXPECT_FALSE(f.listedOnATeam(p));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeamDeletion, ::testing::ValuesIn(DELETIONS), [](const ::testing::TestParamInfo<DeletionCase>& row) {
        return std::string(row.param.name);
    });

// How the game's teams are moved before their old league is deleted.
struct MoveCase
{
    const char* name;
    void (*move)(FinalizedGame&, qint32 newLeague);
    bool scheduledAfter; // a game of the Visitors at the Home Team scheduled after the move
    roster::LeagueDeletion expected;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

void moveTeam(qint32 teamId, qint32 leagueId)
{
    for (roster::TeamRecord t : roster::teams()) {
        if (t.id == teamId) {
            t.leagueId = leagueId;
            ASSERT_EQ(roster::saveTeam(t), teamId);
        }
    }
}

class LeagueDeletionAfterAMove : public ::testing::TestWithParam<MoveCase>
{
};

// Catches a league deletion that takes a Final game, and the other team's figures with it, because
// the game's stored leagues are both the league although one of its teams has since moved to
// another league; a team moved away and back is deleted with its games as any other.
TEST_P(LeagueDeletionAfterAMove, KeepsTheFinalGameOfATeamNowElsewhere)
{
    FinalizedGame f;
    const MoveCase& c = GetParam();
    const qint32 moved = roster::saveLeague({0, QStringLiteral("Moved"), 9, QString(), QString()});
    c.move(f, moved);
    const auto recalcAll = [] {
        for (const roster::LeagueRecord& l : roster::leagueRecords()) {
            roster::recalcStandings(l.id);
        }
    };
    recalcAll();
    const QStringList before = rostertest::snapshotRows();
    if (c.scheduledAfter) {
        // Its rows are in the snapshot's past: the deletion must take them.
        games::GameEdit game;
        game.date = QStringLiteral("5/11/2024");
        game.time = QStringLiteral("7:00 PM");
        game.visitorId = f.g.visitorTeamId();
        game.homeId = f.g.homeTeamId();
        game.homeSide = QStringLiteral("L");
        ASSERT_GT(games::saveGame(game), 0);
    }
    const auto standingOf = [](qint32 team) {
        return db()
            .queryValue(QStringLiteral("SELECT Wins || '-' || Losses FROM Team WHERE ID = ?"), {team})
            .toString();
    };
    ASSERT_EQ(standingOf(f.g.visitorTeamId()), QStringLiteral("1-0"));
    ASSERT_EQ(standingOf(f.g.homeTeamId()), QStringLiteral("0-1"));

    EXPECT_EQ(roster::deleteLeague(f.league, 0), c.expected);
    recalcAll();

    const QStringList after = rostertest::snapshotRows();
    if (c.expected == roster::LeagueDeletion::Deleted) {
        for (const char* table : {"Game", "Stats", "StatsYTD", "Player", "Play", "Inning", "Roster"}) {
            EXPECT_EQ(rostertest::countRows(QLatin1String(table)), 0) << table;
        }
        EXPECT_EQ(rostertest::countRows(QStringLiteral("League"), QStringLiteral("ID = ?"), {f.league}), 0);
        return;
    }
    EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_EQ(standingOf(f.g.visitorTeamId()), QStringLiteral("1-0"));
    EXPECT_EQ(standingOf(f.g.homeTeamId()), QStringLiteral("0-1"));
    EXPECT_EQ(f.reportsOfTheTeams().at("box score"), f.before.at("box score"));
    EXPECT_EQ(f.upload(), f.uploadBefore);
}

const MoveCase MOVES[] = {
    {"VisitorsMoved",
        [](FinalizedGame& f, qint32 league) { moveTeam(f.g.visitorTeamId(), league); },
        false,
        roster::LeagueDeletion::KeptTeams},
    {"HomeTeamMoved",
        [](FinalizedGame& f, qint32 league) { moveTeam(f.g.homeTeamId(), league); },
        false,
        roster::LeagueDeletion::KeptTeams},
    {"VisitorsMovedAndBack",
        [](FinalizedGame& f, qint32 league) {
            moveTeam(f.g.visitorTeamId(), league);
            moveTeam(f.g.visitorTeamId(), f.league);
        },
        false,
        roster::LeagueDeletion::Deleted},
    {"VisitorsMovedThenAGameScheduled",
        [](FinalizedGame& f, qint32 league) { moveTeam(f.g.visitorTeamId(), league); },
        true,
        roster::LeagueDeletion::KeptTeams},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, LeagueDeletionAfterAMove, ::testing::ValuesIn(MOVES), [](const ::testing::TestParamInfo<MoveCase>& row) {
        return std::string(row.param.name);
    });

} // namespace
