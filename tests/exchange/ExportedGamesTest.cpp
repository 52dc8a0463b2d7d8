#include <memory>
#include <optional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/GameImport.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "ingame/LoggedPlayEdit.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Database.h"
#include "roster/GamePitchers.h"
#include "roster/LeagueRecords.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

namespace {

using testsupport::openAsWorking;
using testsupport::PanelChoice;
using testsupport::ScriptedGame;

testsupport::FixtureTeam homeWithBench()
{
    testsupport::FixtureTeam home = ScriptedGame::defaultHome();
    home.players << testsupport::FixturePlayer {QStringLiteral("44"), QStringLiteral("Bench")};
    return home;
}

// A game's rows as the comparison sees them: plays in order without ids, the line score, the
// statistics lines by jersey, the comments and umpires, and the comments of its teams, their
// leagues and players.
QStringList gameRows(qint32 gameId)
{
    QStringList out;
    auto add = [&](const QString& sql) {
        for (const auto& r : APPGLOB::gDatabase.queryRows(sql, {gameId})) {
            QStringList cells;
            for (const QVariant& v : r) {
                cells << v.toString();
            }
            out << cells.join(u'|');
        }
    };
    add(QStringLiteral("SELECT Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, BattingOrder FROM Play WHERE GameID = ? "
                       "ORDER BY ID"));
    add(QStringLiteral("SELECT AR, AH, AE, HR, HH, HE, Status, Comments, umpfirst FROM Game WHERE ID = ?"));
    add(QStringLiteral("SELECT t.Name, t.Comments FROM Team t JOIN Game g ON t.ID IN (g.ATeamID, g.HTeamID) WHERE "
                       "g.ID = ? ORDER BY t.Name"));
    add(QStringLiteral("SELECT l.Name, l.Comments FROM League l JOIN Game g ON l.ID IN (g.ALeagueID, g.HLeagueID) "
                       "WHERE g.ID = ? ORDER BY l.Name"));
    add(QStringLiteral("SELECT p.WholeName, p.Comments FROM Player p JOIN Game g ON p.TeamID IN (g.ATeamID, "
                       "g.HTeamID) WHERE g.ID = ? AND p.DeleteCode = 0 ORDER BY p.WholeName"));
    add(QStringLiteral("SELECT p.Num, s.StatAtBats, s.StatHits, s.StatRuns, s.StatWalks, s.PitchOuts FROM Stats s JOIN "
                       "Player p ON p.ID = s.PlayerID WHERE s.GameID = ? ORDER BY s.TeamID = (SELECT ATeamID FROM "
                       "Game WHERE ID = s.GameID) DESC, p.Num"));
    return out;
}

// Catches the import's check refusing what the program itself writes: a game scored on the engine
// with a tie-break runner, substitutions, a comment on a play, an edited play, left-on-base marks,
// and every text the windows take on several lines (umpires, the comments of the game, its teams,
// leagues and players) with line breaks and tabs, exported, imported elsewhere, exported again from
// there as an imported game and imported into a third database, each time whole.
TEST(ExportedGames, AGameTheProgramScoredImportsAndImportsAgainFromTheImport)
{
    testsupport::ScopedMsgBoxScript boxes;
    boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    QTemporaryDir files;
    const QString first = files.filePath(QStringLiteral("scored.mdb"));
    QStringList scored;
    {
        ScriptedGame g(ScriptedGame::defaultVisitors(), homeWithBench());
        testsupport::FirstPitchersDecide port;
        ingame::GameCommands commands(g.engine(), port);
        commands.setGameLoader([&g](qint32) { g.makeCurrent(); });
        g.makeCurrent();
        commands.mnuGameStart_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("In Prog"));
        g.startFirstHalfInning();

        auto bat = [&g](QStringView pitches, qint16 toBase, const PanelChoice& choice) {
            g.batterUp();
            g.pitches(pitches);
            EXPECT_TRUE(g.move(scoring::SPOT_AT_BAT, toBase, choice)) << choice.play.toStdString();
        };
        // Top 1: a tie-break runner on second, a single with a comment, the home side changes its
        // shortstop, three outs leave two on base.
        boxes->expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::Yes);
        g.engine().mnuTieBreak_Click();
        bat(u"BS",
            3,
            {.play = QStringLiteral("Single"), .defense = QStringLiteral("6"), .comment = QStringLiteral("liner")});
        g.substitute({{g.home(QStringLiteral("8")), 0, 0}, {g.home(QStringLiteral("44")), 2, 6}});
        bat(u"", 0, {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
        bat(u"S", 0, {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("6-3")});
        g.answer({.play = QStringLiteral("Strike Out-L")});
        g.batterUp();
        g.pitches(u"SFS");
        // Bottom 1: the visitors change their shortstop; a home run, then three outs.
        g.substitute({{g.visitor(QStringLiteral("00")), 0, 0}, {g.visitor(QStringLiteral("88")), 2, 6}});
        bat(u"BBS", 6, {.play = QStringLiteral("Home Run")});
        for (int out = 0; out < 3; ++out) {
            bat(u"", 0, {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("9")});
        }
        // The single becomes a reach on an error.
        qint64 single = 0;
        for (const auto& r : g.playRows()) {
            single = r.desc.contains(u"Single") ? r.id : single;
        }
        const ingame::EditedGame edited {
            g.gameId(), g.visitorTeamId(), g.homeTeamId(), g.current().grsPlays.get(), g.current().grsGame.get()};
        ASSERT_TRUE(ingame::editLoggedPlay(g.engine(), edited, single, [](const ingame::LoggedPlay& r) {
            ingame::PlayEditor e;
            e.load(r);
            e.optHit_Click(0);
            EXPECT_TRUE(e.cmdOK_Click());
            return std::optional<ingame::PlayEdit>(e.result());
        }));

        port.lineScore.AR = 0;
        port.lineScore.AH = 0;
        port.lineScore.HR = 1;
        port.lineScore.HH = 1;
        port.lineScore.AE = 1;
        port.lineScore.Comments = QStringLiteral("Rain delay\r\n\tone hour\nCalled after one");
        boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("Final"));
        // Every text the windows take on several lines, as the windows save it, with accents and the
        // CR LF and tab a file of the older program holds: the game window's umpires (and comments,
        // written above by the end-of-game dialog), the comments of the teams, leagues and players.
        const QString lines = QStringLiteral("first line\r\nsécond\tlïne\nthird line ☂");
        std::optional<games::GameEdit> edit = games::loadGame(g.gameId());
        ASSERT_TRUE(edit);
        edit->umpires = QStringLiteral("Ann Lée\r\nBob Cruz\n\tÇy Dunn");
        games::saveGame(*edit);
        for (roster::TeamRecord team : roster::teams()) {
            team.comments = team.name + u'\n' + lines;
            ASSERT_NE(roster::saveTeam(team), 0);
        }
        for (roster::LeagueRecord league : roster::leagueRecords()) {
            league.comments = lines;
            ASSERT_NE(roster::saveLeague(league), 0);
        }
        for (const qint32 team : {g.visitorTeamId(), g.homeTeamId()}) {
            for (roster::PlayerRecord player : roster::teamPlayers(team)) {
                player.comments = player.wholeName + u'\n' + lines;
                roster::savePlayer(team, player);
            }
        }
        scored = gameRows(g.gameId());
        // The scripted game's database is built without the settings row every real one has.
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID) SELECT 1 WHERE NOT EXISTS (SELECT * FROM "
                                                  "Setup)"));
        ASSERT_TRUE(maintenance::exportGame(g.gameId(), first));
    }
    ASSERT_GT(scored.size(), 40);

    // Into a database of its own, and from there, as an imported game, into a third.
    const QString second = files.filePath(QStringLiteral("imported.mdb"));
    testsupport::TestDb elsewhere;
    testsupport::TestDb third;
    for (const auto& [file, target] : {std::pair {first, &elsewhere}, std::pair {second, &third}}) {
        openAsWorking(target->path());
        const exchange::ImportOutcome out
            = exchange::importGameExport(exchange::readGameExport(file), exchange::ImportTargets {});
        EXPECT_EQ(out.unmapped, 0);
        EXPECT_EQ(gameRows(out.gameId), scored) << file.toStdString();
        if (target == &elsewhere) {
            ASSERT_TRUE(maintenance::exportGame(out.gameId, second));
        }
        APPGLOB::gDatabase.close();
    }
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::resetState();
}

} // namespace
