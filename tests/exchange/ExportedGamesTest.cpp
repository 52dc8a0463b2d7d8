#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/EventImport.h"
#include "exchange/GameImport.h"
#include "exchange/ImportChoices.h"
#include "exchange/RosterImport.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "frame/Upgrade.h"
#include "frame/UpgradeFixture.h"
#include "games/Events.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "ingame/GameCommands.h"
#include "ingame/GameOverPort.h"
#include "ingame/LoggedPlayEdit.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/SeasonPurge.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "roster/GameDeletion.h"
#include "roster/GamePitchers.h"
#include "roster/LeagueRecords.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "scoring/QtPrint.h"
#include "statistics/StatCorrections.h"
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

// An installation where games are scored: the scripted game's database, its Game menu's Start,
// Finalize and Unfinalize, the game window's New, and the export of a game.
class Scorekeeper
{
public:
    explicit Scorekeeper(testsupport::MsgBoxScript& boxes)
        : m_boxes(boxes)
        , m_commands(m_game.engine(), m_port)
    {
        m_commands.setGameLoader([this](qint32 gameId) { m_game.engine().fmLoadGame(gameId); });
        // The scripted game's database is built without the settings row every real one has.
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID) SELECT 1 WHERE NOT EXISTS (SELECT * FROM "
                                                  "Setup)"));
    }

    ScriptedGame& game()
    {
        return m_game;
    }

    // A game of the fixture's two teams, written as the game window's New and Save write it.
    qint32 newGame(const QString& date, const QString& time)
    {
        games::GameEdit g;
        g.date = date;
        g.time = time;
        g.visitorId = m_game.visitorTeamId();
        g.homeId = m_game.homeTeamId();
        g.homeSide = QStringLiteral("L");
        return games::saveGame(g);
    }

    // Starts the game; Abel takes the pitches and singles; afterSingle runs; the game is finalized.
    void score(qint32 gameId, QStringView pitches, const std::function<void()>& afterSingle = {})
    {
        m_game.engine().fmLoadGame(gameId);
        m_commands.mnuGameStart_Click();
        ASSERT_EQ(m_game.current().gsGameStatus(), QStringLiteral("In Prog"));
        m_game.startFirstHalfInning();
        m_game.batterUp();
        single(pitches);
        if (afterSingle) {
            afterSingle();
        }
        finalize();
    }

    // The scorekeeper finds one pitch of Abel's at-bat missing: the current game unfinalized, his
    // single taken back, the pitch added and the single scored again, the game finalized again.
    void addPitchToTheSingle(QStringView pitch)
    {
        m_boxes.expect(QStringLiteral("Unfinalize statistics for this game?"), platform::MsgAnswer::Yes);
        m_boxes.expect(QStringLiteral("Game unfinalized"));
        m_commands.mnuUnfinalize_Click();
        m_boxes.expectPrefix(QStringLiteral("Undo '"), platform::MsgAnswer::Yes);
        m_game.engine().mnuUndo_Click();
        single(pitch);
        finalize();
    }

    void exportTo(qint32 gameId, const QString& path)
    {
        ASSERT_TRUE(maintenance::exportGame(gameId, path));
    }

private:
    void single(QStringView pitches)
    {
        m_game.pitches(pitches);
        EXPECT_TRUE(m_game.move(scoring::SPOT_AT_BAT,
            scoring::SPOT_FIRST,
            {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")}));
    }

    void finalize()
    {
        m_boxes.expect(QStringLiteral("Game finalized"));
        m_commands.mnuFinalize_Click();
        ASSERT_EQ(m_game.current().gsGameStatus(), QStringLiteral("Final"));
    }

    testsupport::MsgBoxScript& m_boxes;
    ScriptedGame m_game;
    testsupport::FirstPitchersDecide m_port;
    ingame::GameCommands m_commands;
};

// The game as the game window's Save writes it back after the change.
void correct(qint32 gameId, const std::function<void(games::GameEdit&)>& change)
{
    std::optional<games::GameEdit> g = games::loadGame(gameId);
    ASSERT_TRUE(g);
    change(*g);
    games::saveGame(*g);
}

// Imports the file as the import window does with the choices it preselects (the held row of the
// file row's service id, else of its name, else created from the file); ask answers the question
// whether it is another game, askSlot the question whether it is an unplayed game held at another time.
exchange::ImportOutcome importAsPreselected(
    const QString& file, const exchange::AnotherGameQuestion& ask = {}, const exchange::SlotQuestion& askSlot = {})
{
    const exchange::ExportedGame game = exchange::readGameExport(file);
    return exchange::importGameExport(game, exchange::preselectedTargets(APPGLOB::gDatabase, game), {}, ask, askSlot);
}

qint64 count(const QString& sql, const QVariantList& params = {})
{
    return APPGLOB::gDatabase.queryValue(sql, params).toLongLong();
}

QString file(const QDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name));
}

// Installations that send each other files through one folder; a message box that nobody expects
// fails the test.
class Installations : public ::testing::Test
{
protected:
    Installations()
    {
        boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
    }

    testsupport::ScopedMsgBoxScript boxes;
    QTemporaryDir files;
    const QDir dir {files.path()};
};

// What importing a file's game showed: the questions asked, and the refusal when it was refused.
struct ImportSeen
{
    QStringList asked;
    bool imported = false;
    int refusalNumber = 0;
    QString refusal; // the refusal's description
    std::string refusalText; // its whole text, for a failure's message
};

// Runs an import, giving it a question that answers every question with answer, and tells what it
// showed.
ImportSeen seenImporting(const std::function<void(const exchange::AnotherGameQuestion&)>& importing, bool answer)
{
    ImportSeen seen;
    try {
        importing([&seen, answer](const QString& question) {
            seen.asked << question;
            return answer;
        });
        seen.imported = true;
    } catch (const dao::Error& e) {
        seen.refusalNumber = e.number();
        seen.refusal = e.description();
        seen.refusalText = e.text().toStdString();
    }
    return seen;
}

// Imports the game, answering every question it asks with answer.
ImportSeen importAnswering(const exchange::ExportedGame& game, bool answer)
{
    return seenImporting(
        [&game](const exchange::AnotherGameQuestion& ask) { exchange::importGameExport(game, {}, {}, ask); }, answer);
}

// A game of the scorekeeper sent twice to a receiving installation, first.mdb and then again.mdb.
struct ResentCase
{
    const char* name;
    // At the scorekeeper's: scores the game (5/4/2024 at 7:00 PM, Field 1, or games entered by hand)
    // and writes the files (sent.mdb instead of first.mdb when a second installation relays it).
    std::function<void(Scorekeeper&, const QDir&)> scorekeeper;
    // A second installation imports sent.mdb, corrects the location of its copy and exports it as
    // first.mdb.
    bool relayed;
    // At the receiving installation, between the two imports (the first made game 1).
    std::function<void()> receiver;
    // What the refusal of again.mdb says differs; nullptr when it imports.
    const char* differs;
    int games; // games of the receiving database at the end
    // again.mdb is asked about (answered Yes): a game the held one may be, as its times do not say
    // otherwise.
    bool asked = false;
};

void PrintTo(const ResentCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResentGame : public Installations, public ::testing::WithParamInterface<ResentCase>
{
};

// Catches a game counted twice when it is sent again after the scorekeeper corrected it in the
// program: its location or time saved in the game window (which also rewrites WhenPlayed without its
// time of day), a pitch added after unfinalizing, a copy corrected at a second installation, the time
// of a game entered by hand, a receiving database that renamed both teams; catches the second game of
// a doubleheader, with or without plays, refused as the first, and a game deleted here refused when
// it comes in again. A refusal names game 1 and what differs, and changes nothing.
TEST_P(ResentGame, IsOneGameHoweverItWasCorrected)
{
    const ResentCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        c.scorekeeper(x, dir);
    }
    if (c.relayed) {
        testsupport::TestDb second;
        openAsWorking(second.path());
        const qint32 copy = importAsPreselected(file(dir, "sent.mdb")).gameId;
        correct(copy, [](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); });
        ASSERT_TRUE(maintenance::exportGame(copy, file(dir, "first.mdb")));
        APPGLOB::gDatabase.close();
    }

    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "first.mdb")).gameId, 1);
    if (c.receiver) {
        c.receiver();
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    int asked = 0;
    try {
        importAsPreselected(file(dir, "again.mdb"), [&asked](const QString&) {
            ++asked;
            return true;
        });
        EXPECT_EQ(c.differs, nullptr) << "the game was imported a second time";
    } catch (const dao::Error& e) {
        ASSERT_NE(c.differs, nullptr) << e.text().toStdString();
        EXPECT_EQ(e.number(), exchange::ERR_ALREADY_IMPORTED);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("This game is already in the database: game ID 1, ")))
            << e.text().toStdString();
        EXPECT_TRUE(e.description().contains(
            QStringLiteral(" The file's copy differs in its %1. ").arg(QLatin1String(c.differs))))
            << e.text().toStdString();
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), c.games);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// The scripted game scored (Abel: a ball, then a single) and exported as first.mdb (or sent.mdb),
// then corrected and exported again.
std::function<void(Scorekeeper&, const QDir&)> scoredThen(
    const char* firstName, const std::function<void(Scorekeeper&)>& correction)
{
    return [firstName, correction](Scorekeeper& x, const QDir& dir) {
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, firstName));
        if (correction) {
            correction(x);
        }
        x.exportTo(x.game().gameId(), file(dir, "again.mdb"));
    };
}

std::function<void(Scorekeeper&)> saved(const std::function<void(games::GameEdit&)>& change)
{
    return [change](Scorekeeper& x) {
        correct(x.game().gameId(), change);
    };
}

void atFivePast(games::GameEdit& g)
{
    g.time = QStringLiteral("7:05 PM");
}

// Two games entered by hand (made Final by the statistics window) on one day and exported; the
// second game is the first one corrected when it is null.
std::function<void(Scorekeeper&, const QDir&)> enteredByHand(const char* secondTime)
{
    return [secondTime](Scorekeeper& x, const QDir& dir) {
        const qint32 first = x.newGame(QStringLiteral("5/11/2024"), QString());
        ASSERT_TRUE(games::prepareHandStats(first));
        x.exportTo(first, file(dir, "first.mdb"));
        qint32 again = first;
        if (secondTime) {
            again = x.newGame(QStringLiteral("5/11/2024"), QString::fromLatin1(secondTime));
            ASSERT_TRUE(games::prepareHandStats(again));
        } else {
            correct(first, [](games::GameEdit& g) { g.time = QStringLiteral("1:30 PM"); });
        }
        x.exportTo(again, file(dir, "again.mdb"));
    };
}

INSTANTIATE_TEST_SUITE_P(Cases,
    ResentGame,
    ::testing::Values(
        ResentCase {"locationCorrected",
            scoredThen("first.mdb", saved([](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); })),
            false,
            {},
            "location",
            1},
        ResentCase {"timeCorrected", scoredThen("first.mdb", saved(atFivePast)), false, {}, "time", 1},
        ResentCase {"onePitchCorrected",
            scoredThen("first.mdb", [](Scorekeeper& x) { x.addPitchToTheSingle(u"B"); }),
            false,
            {},
            "plays",
            1},
        ResentCase {
            "correctedAtTwoInstallations", scoredThen("sent.mdb", saved(atFivePast)), true, {}, "time and location", 1},
        ResentCase {"enteredByHandTimeCorrected", enteredByHand(nullptr), false, {}, "time", 1},
        ResentCase {"teamsRenamedHere",
            scoredThen("first.mdb", saved(atFivePast)),
            false,
            [] {
                for (roster::TeamRecord team : roster::teams()) {
                    team.name = QStringLiteral("North ") + team.name;
                    ASSERT_NE(roster::saveTeam(team), 0);
                }
            },
            "time",
            1},
        ResentCase {"doubleheaderScored",
            [](Scorekeeper& x, const QDir& dir) {
                x.score(x.game().gameId(), u"B");
                x.exportTo(x.game().gameId(), file(dir, "first.mdb"));
                const qint32 second = x.newGame(QStringLiteral("5/4/2024"), QStringLiteral("9:30 PM"));
                x.score(second, u"S");
                x.exportTo(second, file(dir, "again.mdb"));
            },
            false,
            {},
            nullptr,
            2},
        // Two final scores of one day without times: either may be the other, so the user is asked.
        ResentCase {"doubleheaderEnteredByHand", enteredByHand(""), false, {}, nullptr, 2, true},
        ResentCase {"deletedAndImportedAgain",
            scoredThen("first.mdb", {}),
            false,
            [] { ASSERT_TRUE(roster::deleteGame(1)); },
            nullptr,
            1}),
    [](const ::testing::TestParamInfo<ResentCase>& row) { return std::string(row.param.name); });

// Who the receiving installation holds as Abel (#07 of the Visitors) before his traded game comes in.
enum class AbelHeld
{
    OnTheOldTeam, // from the scorekeeper's earlier game, on the Visitors
    Nowhere, // the database holds neither team
    OnTheNewTeamOnly, // from the earlier game, and traded to the Home Team here too
};

struct TradedCase
{
    const char* name;
    AbelHeld held;
    bool duringTheGame; // traded between his single and the end of the game, not after it
    bool withoutLineUps; // the file as a program that exported no line-ups wrote it
    int added; // players the import adds; -1: every player of the file
    // Every Abel of the receiving database, by id: his team, then each of his season rows as its
    // team and his at-bats.
    QStringList abels;
};

void PrintTo(const TradedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TradedPlayer : public Installations, public ::testing::WithParamInterface<TradedCase>
{
};

// Catches the import sorting a traded player by the team he is on now instead of the team he played
// for in the game (his line-up row, else his statistics line): a second Abel added on his new team
// with his line of the game, his season split between two players of one name, or his line given to
// a namesake of the new team.
TEST_P(TradedPlayer, ImportsUnderTheTeamHePlayedFor)
{
    const TradedCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "earlier.mdb"));
        const qint32 abel = x.game().visitor(QStringLiteral("07"));
        const qint32 home = x.game().homeTeamId();
        const auto trade = [abel, home] {
            roster::tradePlayer(abel, home);
        };
        const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
        x.score(game, u"S", c.duringTheGame ? std::function<void()>(trade) : std::function<void()>());
        if (!c.duringTheGame) {
            trade();
        }
        x.exportTo(game, file(dir, "traded.mdb"));
    }
    if (c.withoutLineUps) {
        dao::Database older;
        older.open(file(dir, "traded.mdb"));
        older.execute(QStringLiteral("DROP TABLE Roster"));
    }

    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    if (c.held != AbelHeld::Nowhere) {
        importAsPreselected(file(dir, "earlier.mdb"));
    }
    if (c.held == AbelHeld::OnTheNewTeamOnly) {
        roster::tradePlayer(count(QStringLiteral("SELECT ID FROM Player WHERE WholeName = 'Abel, Pat'")),
            qint32(count(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Home Team'"))));
    }
    const exchange::ImportOutcome out = importAsPreselected(file(dir, "traded.mdb"));

    if (c.added >= 0) {
        EXPECT_EQ(out.playersAdded, c.added);
    }
    QStringList abels;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral(
             "SELECT t.Name, (SELECT group_concat(Season, ', ') FROM (SELECT s.Name || ' ' || y.StatAtBats "
             "AS Season FROM StatsYTD y JOIN Team s ON s.ID = y.TeamID WHERE y.PlayerID = p.ID AND "
             "y.Period = 'YTD' ORDER BY s.Name)) FROM Player p JOIN Team t ON t.ID = p.TeamID WHERE "
             "p.WholeName = 'Abel, Pat' ORDER BY p.ID"))) {
        abels << r.value(0).toString() + QStringLiteral(": ") + r.value(1).toString();
    }
    EXPECT_EQ(abels, c.abels);
    // His line of the game is the one of the Visitors' Abel.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Stats s JOIN Player p ON p.ID = s.PlayerID JOIN Team t ON "
                                   "t.ID = p.TeamID AND t.ID = s.TeamID WHERE s.GameID = ? AND p.WholeName = 'Abel, "
                                   "Pat' AND t.Name = 'Visitors' AND s.StatAtBats = 1"),
                  {out.gameId}),
        1);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    TradedPlayer,
    ::testing::Values(
        TradedCase {
            "heldOnTheOldTeam", AbelHeld::OnTheOldTeam, false, false, 0, {QStringLiteral("Visitors: Visitors 2")}},
        TradedCase {"heldNowhere", AbelHeld::Nowhere, false, false, -1, {QStringLiteral("Visitors: Visitors 1")}},
        TradedCase {"heldOnTheNewTeamOnly",
            AbelHeld::OnTheNewTeamOnly,
            false,
            false,
            1,
            {QStringLiteral("Home Team: Visitors 1"), QStringLiteral("Visitors: Visitors 1")}},
        TradedCase {
            "tradedDuringTheGame", AbelHeld::OnTheOldTeam, true, false, 0, {QStringLiteral("Visitors: Visitors 2")}},
        // Placed by his statistics line.
        TradedCase {
            "fileWithoutLineUps", AbelHeld::OnTheOldTeam, false, true, 0, {QStringLiteral("Visitors: Visitors 2")}}),
    [](const ::testing::TestParamInfo<TradedCase>& row) { return std::string(row.param.name); });

} // namespace

// A played game of the service's download (Visitors at Home Team) and the download that corrects it.
struct CorrectedDownloadCase
{
    const char* name;
    // Before the correction: "downloaded" (5/12/2024, 2 to 4, the Home Team won), "scored" (the
    // scripted game scored here on 5/4/2024) or "scored, plays purged" (then New Season's purge of
    // plays alone).
    const char* before;
    bool calc; // Calc of the league before the correction
    const char* correction; // runs and winner of the correcting record ("7,2,501": the Visitors won)
    const char* after; // the game's Status, AR, HR and winner's name; nullptr: as it was before
};

void PrintTo(const CorrectedDownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CorrectedDownload : public Installations, public ::testing::WithParamInterface<CorrectedDownloadCase>
{
};

// A download of the service naming the scripted game's league and teams, then the records given.
exchange::RosterImportResult downloadedRecords(const QString& records)
{
    const QByteArray file = QByteArray("1,\"1001\",\"Test League\",\"9\",\"\"\r\n"
                                       "2,\"501\",\"1001\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                                       "2,\"502\",\"1001\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n")
        + records.toLatin1();
    return exchange::importRosterFile(APPGLOB::gDatabase, file, {9, 0});
}

bool downloadRecords(const QString& records)
{
    return downloadedRecords(records).ok;
}

// The service's download of one game record (9001, 7:00 PM) of the Visitors at the Home Team: runs
// and winner as "1,0,501".
exchange::RosterImportResult downloaded(const QString& date, const char* result)
{
    const QStringList runs = QString::fromLatin1(result).split(u',');
    return downloadedRecords(QStringLiteral(
        "4,\"9001\",\"%1\",\"%2\",\"%3\",\"7:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"%4\",\"Park\"\r\n")
                                 .arg(runs.value(0), runs.value(1), date, runs.value(2)));
}

bool download(const QString& date, const char* result)
{
    return downloaded(date, result).ok;
}

// The receiver's game of the Visitors at the Home Team on 5/4/2024 at that time, typed in the game
// window ("Sched", nothing played) after a download of the league and teams alone; answers its ID.
qint32 typedGame(const QString& time)
{
    EXPECT_TRUE(downloadRecords(QString()));
    games::GameEdit g;
    g.date = QStringLiteral("5/4/2024");
    g.time = time;
    g.visitorId = qint32(count(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Visitors'")));
    g.homeId = qint32(count(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Home Team'")));
    g.homeSide = QStringLiteral("L");
    return games::saveGame(g);
}

// Each team's standing as stored, and as the Final games counted so far say (a download's played
// game not yet counted by Calc, HandEntered, moves none).
std::pair<QStringList, QStringList> standingsAndCountedGames()
{
    std::pair<QStringList, QStringList> out;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral(
             "SELECT Name || ' ' || Wins || '-' || Losses || '-' || Ties, Name || ' ' || (SELECT "
             "coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR > g.HR ELSE g.HR > g.AR END), 0) || '-' || "
             "coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR < g.HR ELSE g.HR < g.AR END), 0) || '-' || "
             "coalesce(sum(g.AR = g.HR), 0) FROM Game g WHERE t.ID IN (g.ATeamID, g.HTeamID) AND g.Status = "
             "'Final' AND g.HandEntered = 0) FROM Team t ORDER BY Name"))) {
        out.first << r.value(0).toString();
        out.second << r.value(1).toString();
    }
    return out;
}

// Catches a download's correction of its own played game dropped once Calc has counted the game (the
// game kept as if scored here, no later Calc mending it), standings that keep the outcome the game
// no longer has, and a game scored here, or one whose plays New Season purged, overwritten by a
// download.
TEST_P(CorrectedDownload, IsTakenForAGameOnlyDownloadsWrote)
{
    const CorrectedDownloadCase& c = GetParam();
    Scorekeeper x(*boxes);
    const QString before = QString::fromLatin1(c.before);
    const QString date = before == u"downloaded" ? QStringLiteral("5/12/2024") : QStringLiteral("5/4/2024");
    if (before == u"downloaded") {
        ASSERT_TRUE(download(date, "2,4,502"));
    } else {
        x.score(x.game().gameId(), u"B");
        if (before == u"scored, plays purged") {
            ASSERT_EQ(maintenance::purgeSeason({.plays = true}), maintenance::PurgeOutcome::Purged);
        }
    }
    if (c.calc) {
        roster::recalcStandings(1);
    }
    const QString row = QStringLiteral("SELECT Status || '|' || AR || '|' || HR || '|' || coalesce((SELECT Name FROM "
                                       "Team WHERE ID = WinningTeamID), '-') FROM Game WHERE WhenPlayed LIKE ?");
    const QString iso = QDate::fromString(date, QStringLiteral("M/d/yyyy")).toString(Qt::ISODate) + u'%';
    const QString was = APPGLOB::gDatabase.queryValue(row, {iso}).toString();

    ASSERT_TRUE(download(date, c.correction));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed LIKE ?"), {iso}), 1);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(row, {iso}).toString(), c.after ? QString::fromLatin1(c.after) : was);
    const auto [stored, counted] = standingsAndCountedGames();
    EXPECT_EQ(stored, counted);
    roster::recalcStandings(1);
    const auto [afterCalc, countedAfterCalc] = standingsAndCountedGames();
    EXPECT_EQ(afterCalc, countedAfterCalc);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(row, {iso}).toString(), c.after ? QString::fromLatin1(c.after) : was);
    EXPECT_EQ(boxes->pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    CorrectedDownload,
    ::testing::Values(CorrectedDownloadCase {"withoutCalc", "downloaded", false, "7,2,501", "Final|7|2|Visitors"},
        CorrectedDownloadCase {"afterCalc", "downloaded", true, "7,2,501", "Final|7|2|Visitors"},
        CorrectedDownloadCase {"afterCalcBackToSched", "downloaded", true, "0,0,0", "Sched|0|0|-"},
        CorrectedDownloadCase {"scoredHere", "scored", true, "7,2,501", nullptr},
        CorrectedDownloadCase {"scoredHerePlaysPurged", "scored, plays purged", true, "7,2,501", nullptr}),
    [](const ::testing::TestParamInfo<CorrectedDownloadCase>& row) { return std::string(row.param.name); });

// Pat Abel of a download: his service id and the service's id of his team (501 the Visitors, 502 the
// Home Team).
QString abelRecord(const char* serviceId, const char* team)
{
    return QStringLiteral("3,\"%1\",\"Abel\",\"Pat\",\"07\",\"%2\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n")
        .arg(QLatin1String(serviceId), QLatin1String(team));
}

struct ServiceIdCase
{
    const char* name;
    // The scorekeeper's Abel (#07 of the Visitors): "" without a service id, "601" given by a
    // download, "0601" or "601.0" given by a download and written with leading zeros or a point, as
    // an older version wrote the file.
    const char* sent;
    // The receiving installation, before the game comes in: a download of these records (the
    // league and both teams with them), then Abels added in the player window to the Visitors, each
    // given the service id here when it is not empty, as an earlier import gave it.
    QStringList downloaded;
    QStringList addedToTheVisitors;
    // Every Abel of the receiving database, by id: his team, his service id, then each of his season
    // rows as its team and his at-bats.
    QStringList abels;
};

void PrintTo(const ServiceIdCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServiceIdPlayer : public Installations, public ::testing::WithParamInterface<ServiceIdCase>
{
};

// Catches a player the receiver holds under the file player's service id made a second player of
// that id (on the team he played for, while the receiver holds him on another, or when the file
// writes the id with leading zeros), a namesake of another service id taken for him, and a player
// without a service id no longer matched by name.
TEST_P(ServiceIdPlayer, IsThePlayerOfThatIdWhicheverTeamHoldsHim)
{
    const ServiceIdCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        if (*c.sent != '\0') {
            ASSERT_TRUE(downloadRecords(abelRecord("601", "501")));
        }
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
    }
    if (*c.sent != '\0' && QLatin1String(c.sent) != QLatin1String("601")) {
        dao::Database older;
        older.open(file(dir, "game.mdb"));
        older.execute(
            QStringLiteral("UPDATE Player SET RuvataID = ? WHERE RuvataID = '601'"), {QString::fromLatin1(c.sent)});
    }

    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_TRUE(downloadRecords(c.downloaded.join(QString())));
    for (const QString& id : c.addedToTheVisitors) {
        roster::PlayerRecord p;
        p.lastName = QStringLiteral("Abel");
        p.firstName = QStringLiteral("Pat");
        p.wholeName = roster::wholeName(p.lastName, p.firstName);
        p.num = QStringLiteral("07");
        const qint64 added
            = roster::savePlayer(qint32(count(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Visitors'"))), p);
        ASSERT_NE(added, 0);
        if (!id.isEmpty()) {
            APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET RuvataID = ? WHERE ID = ?"), {id, added});
        }
    }
    const exchange::ImportOutcome out = importAsPreselected(file(dir, "game.mdb"));

    QStringList abels;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral(
             "SELECT t.Name || '|' || coalesce(p.RuvataID, '') || '|' || coalesce((SELECT group_concat(Season, ', ') "
             "FROM (SELECT s.Name || ' ' || y.StatAtBats AS Season FROM StatsYTD y JOIN Team s ON s.ID = y.TeamID "
             "WHERE y.PlayerID = p.ID AND y.Period = 'YTD' ORDER BY s.Name)), '') FROM Player p JOIN Team t ON t.ID "
             "= p.TeamID WHERE p.Name = 'Abel' ORDER BY p.ID"))) {
        abels << r.value(0).toString();
    }
    EXPECT_EQ(abels, c.abels);
    // His line of the game counts for the Visitors.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Stats s JOIN Player p ON p.ID = s.PlayerID JOIN Team t ON "
                                   "t.ID = s.TeamID WHERE s.GameID = ? AND p.Name = 'Abel' AND t.Name = 'Visitors' "
                                   "AND s.StatAtBats = 1"),
                  {out.gameId}),
        1);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    ServiceIdPlayer,
    ::testing::Values(ServiceIdCase {"heldOnTheNewTeamOnly",
                          "601",
                          {abelRecord("601", "502")},
                          {},
                          {QStringLiteral("Home Team|601|Visitors 1")}},
        ServiceIdCase {
            "heldOnTheOldTeamOnly", "601", {abelRecord("601", "501")}, {}, {QStringLiteral("Visitors|601|Visitors 1")}},
        ServiceIdCase {"heldOnBothTeams",
            "601",
            {abelRecord("601", "502")},
            {QStringLiteral("601")},
            {QStringLiteral("Home Team|601|"), QStringLiteral("Visitors|601|Visitors 1")}},
        ServiceIdCase {"writtenWithLeadingZeros",
            "0601",
            {abelRecord("601", "502")},
            {},
            {QStringLiteral("Home Team|601|Visitors 1")}},
        ServiceIdCase {
            "writtenWithAPoint", "601.0", {abelRecord("601", "502")}, {}, {QStringLiteral("Home Team|601|Visitors 1")}},
        ServiceIdCase {"namesakeOfAnotherId",
            "601",
            {abelRecord("602", "501")},
            {},
            {QStringLiteral("Visitors|602|"), QStringLiteral("Visitors|601|Visitors 1")}},
        ServiceIdCase {"withoutServiceId",
            "",
            {abelRecord("601", "501")},
            {QString()},
            {QStringLiteral("Visitors|601|"), QStringLiteral("Visitors|0|Visitors 1")}}),
    [](const ::testing::TestParamInfo<ServiceIdCase>& row) { return std::string(row.param.name); });

// Exports the game as a program that gave games no identity of their own wrote the file.
void exportAsOlderFile(Scorekeeper& x, qint32 gameId, const QString& path)
{
    x.exportTo(gameId, path);
    dao::Database older;
    older.open(path);
    older.execute(QStringLiteral("ALTER TABLE Game DROP COLUMN ImportedFrom"));
}

// The two games of a doubleheader of 5/11/2024 without times, 0 to 0 each: scored (the first
// Abel's ball and single, the second his strike and single), or entered by hand (the second at
// Field 2); answers their IDs.
std::pair<qint32, qint32> doubleheader(Scorekeeper& x, bool plays)
{
    const qint32 first = x.newGame(QStringLiteral("5/11/2024"), QString());
    const qint32 second = x.newGame(QStringLiteral("5/11/2024"), QString());
    if (plays) {
        x.score(first, u"B");
        x.score(second, u"S");
    } else {
        EXPECT_TRUE(games::prepareHandStats(first));
        correct(second, [](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); });
        EXPECT_TRUE(games::prepareHandStats(second));
    }
    return {first, second};
}

// One file imported at the receiving installation, and what comes of it.
struct IdentityStep
{
    const char* file;
    int answer; // to the question whether it is another game: 1 Yes, 0 No, -1 no question is asked
    int error; // the refusal's number, 0 when it imports
};

struct IdentityCase
{
    const char* name;
    // Writes the files at the scorekeeper's.
    std::function<void(Scorekeeper&, const QDir&)> scorekeeper;
    QList<IdentityStep> steps;
    int games; // games of the receiving database at the end
};

void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameWithoutIdentity : public Installations, public ::testing::WithParamInterface<IdentityCase>
{
};

// Catches games whose identity is derived from their day, time, teams and runs taken for one game:
// the second game of a doubleheader without times and with equal runs refused as the first (with
// advice to delete a played game), a copy with a corrected pitch imported as another game without a
// word, or after the upgrade appended an ID to one identity; and catches an unchanged copy imported
// again.
TEST_P(GameWithoutIdentity, IsToldApartByItsPlaysOrByTheUser)
{
    const IdentityCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        c.scorekeeper(x, dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    for (const IdentityStep& s : c.steps) {
        QStringList asked;
        const exchange::ExportedGame game = exchange::readGameExport(file(dir, s.file));
        try {
            exchange::importGameExport(game, {}, {}, [&asked, &s](const QString& question) {
                asked << question;
                return s.answer == 1;
            });
            EXPECT_EQ(s.error, 0) << s.file << " imported";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), s.error) << s.file << ": " << e.text().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("delete that game")) && s.answer == 1)
                << e.text().toStdString();
        }
        ASSERT_EQ(asked.size(), s.answer < 0 ? 0 : 1) << s.file;
        if (!asked.isEmpty()) {
            EXPECT_TRUE(asked.first().contains(QStringLiteral("\r\ngame ID 1, Visitors 0 at Home Team 0 on 5/11/2024")))
                << asked.first().toStdString();
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), c.games);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

std::function<void(Scorekeeper&, const QDir&)> olderDoubleheader(bool plays)
{
    return [plays](Scorekeeper& x, const QDir& dir) {
        const auto [first, second] = doubleheader(x, plays);
        exportAsOlderFile(x, first, file(dir, "first.mdb"));
        exportAsOlderFile(x, second, file(dir, "second.mdb"));
    };
}

// One game of the day scored and written in an older file, then a pitch added and written again.
void olderGameCorrected(Scorekeeper& x, const QDir& dir)
{
    const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QString());
    x.score(game, u"B");
    exportAsOlderFile(x, game, file(dir, "first.mdb"));
    exportAsOlderFile(x, game, file(dir, "same.mdb"));
    x.addPitchToTheSingle(u"B");
    exportAsOlderFile(x, game, file(dir, "corrected.mdb"));
}

constexpr int REFUSED = exchange::ERR_ALREADY_IMPORTED;
constexpr int DECLINED = exchange::ERR_NOT_ANOTHER_GAME;

INSTANTIATE_TEST_SUITE_P(Cases,
    GameWithoutIdentity,
    ::testing::Values(
        IdentityCase {"doubleheaderInOrder", olderDoubleheader(true), {{"first.mdb", -1, 0}, {"second.mdb", 1, 0}}, 2},
        IdentityCase {"doubleheaderReversed", olderDoubleheader(true), {{"second.mdb", -1, 0}, {"first.mdb", 1, 0}}, 2},
        IdentityCase {"doubleheaderWithoutPlaysInOrder",
            olderDoubleheader(false),
            {{"first.mdb", -1, 0}, {"second.mdb", 1, 0}},
            2},
        IdentityCase {"doubleheaderWithoutPlaysReversed",
            olderDoubleheader(false),
            {{"second.mdb", -1, 0}, {"first.mdb", 1, 0}},
            2},
        IdentityCase {
            "doubleheaderAnsweredNo", olderDoubleheader(true), {{"first.mdb", -1, 0}, {"second.mdb", 0, DECLINED}}, 1},
        IdentityCase {
            "correctedPitchAnsweredYes", olderGameCorrected, {{"first.mdb", -1, 0}, {"corrected.mdb", 1, 0}}, 2},
        IdentityCase {
            "correctedPitchAnsweredNo", olderGameCorrected, {{"first.mdb", -1, 0}, {"corrected.mdb", 0, DECLINED}}, 1},
        IdentityCase {"unchangedCopy", olderGameCorrected, {{"first.mdb", -1, 0}, {"same.mdb", -1, REFUSED}}, 1},
        // Both games came in before the scorekeeper's database was brought up to date, which gave the
        // second game's identity its ID; then one pitch of it is corrected and it is sent again.
        IdentityCase {"upgradedThenCorrected",
            [](Scorekeeper& x, const QDir& dir) {
                const auto [first, second] = doubleheader(x, true);
                APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET ImportedFrom = NULL"));
                exportAsOlderFile(x, first, file(dir, "first.mdb"));
                exportAsOlderFile(x, second, file(dir, "second.mdb"));
                frame::fmUpdateDatabase(APPGLOB::gDatabase);
                x.addPitchToTheSingle(u"B");
                x.exportTo(second, file(dir, "corrected.mdb"));
            },
            {{"first.mdb", -1, 0}, {"second.mdb", 1, 0}, {"corrected.mdb", 0, DECLINED}},
            2}),
    [](const ::testing::TestParamInfo<IdentityCase>& row) { return std::string(row.param.name); });

namespace {

// What becomes of an older file's copy of a game the receiving installation holds from an older file.
enum class Copy
{
    Refused, // refused naming the held game
    Asked, // the user is asked whether it is another game; answered Yes, it is imported
    Imported, // imported without a question
};

struct OlderCopyCase
{
    const char* name;
    // At the scorekeeper's: writes held.mdb, the game the receiver imports first, and copy.mdb.
    std::function<void(Scorekeeper&, const QDir&)> scorekeeper;
    Copy copy;
    const char* says = ""; // a text the refusal or the question holds
    bool purged = false; // the receiver's New Season purges the plays before the copy comes in
};

void PrintTo(const OlderCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OlderCopy : public Installations, public ::testing::WithParamInterface<OlderCopyCase>
{
};

// Catches an older file's copy of a held game counted twice without a word (its time written another
// way, a pitch corrected, its day corrected: asked about, never refused), a copy of another game
// refused as the held one (the
// second game of a doubleheader without plays told apart only by hits and a statistics line, teams
// whose names hold "|"), and a copy of a game whose plays New Season removed asked about or refused
// as differing in plays it was never compared in.
TEST_P(OlderCopy, IsTheHeldGameOrAskedAbout)
{
    const OlderCopyCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        c.scorekeeper(x, dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    if (c.purged) {
        ASSERT_EQ(maintenance::purgeSeason({.plays = true}), maintenance::PurgeOutcome::Purged);
    }
    const ImportSeen seen = importAnswering(exchange::readGameExport(file(dir, "copy.mdb")), true);
    QString said = seen.refusal;
    EXPECT_EQ(seen.imported, c.copy != Copy::Refused) << seen.refusalText;
    if (!seen.imported) {
        EXPECT_EQ(seen.refusalNumber, exchange::ERR_ALREADY_IMPORTED) << seen.refusalText;
        EXPECT_TRUE(said.contains(QStringLiteral(" in the database: game ID 1, "))) << said.toStdString();
    }
    EXPECT_EQ(seen.asked.size(), c.copy == Copy::Asked ? 1 : 0) << seen.asked.join(u'\n').toStdString();
    if (!seen.asked.isEmpty()) {
        said = seen.asked.first();
        EXPECT_TRUE(said.contains(QStringLiteral("\r\ngame ID 1, "))) << said.toStdString();
    }
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    EXPECT_FALSE(c.purged && said.contains(QStringLiteral("in its plays"))) << said.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), c.copy == Copy::Refused ? 1 : 2);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// The scorekeeper's game of 5/11/2024 at 7:00 PM, Abel's ball and single, written as held.mdb; then
// (with a pitch added to the single when pitch is not empty) its time written as given and the
// copy written.
std::function<void(Scorekeeper&, const QDir&)> timeWritten(const char* time, QStringView pitch = {})
{
    return [time, pitch](Scorekeeper& x, const QDir& dir) {
        const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
        x.score(game, u"B");
        exportAsOlderFile(x, game, file(dir, "held.mdb"));
        if (!pitch.isEmpty()) {
            x.addPitchToTheSingle(pitch);
        }
        correct(game, [time](games::GameEdit& g) { g.time = QString::fromLatin1(time); });
        exportAsOlderFile(x, game, file(dir, "copy.mdb"));
    };
}

// A game of the fixture's teams without plays, entered as a final score; answers its ID.
qint32 finalScore(Scorekeeper& x, const char* date, const char* time)
{
    const qint32 game = x.newGame(QString::fromLatin1(date), QString::fromLatin1(time));
    EXPECT_TRUE(games::prepareHandStats(game));
    return game;
}

void renameTeam(qint32 id, const QString& name)
{
    for (roster::TeamRecord team : roster::teams()) {
        if (team.id == id) {
            team.name = name;
            ASSERT_NE(roster::saveTeam(team), 0);
        }
    }
}

// The held game between teams then named held (visitors, home), the copy's game of the same day and
// runs between teams then named copy, both scored as Abel's ball and single, or without plays.
std::function<void(Scorekeeper&, const QDir&)> teamsNamed(
    QStringList held, QStringList copy, bool plays, qint32 copyVisitorRuns = 0)
{
    return [held, copy, plays, copyVisitorRuns](Scorekeeper& x, const QDir& dir) {
        const auto game = [&x, plays](const QStringList& names) {
            renameTeam(x.game().visitorTeamId(), names.at(0));
            renameTeam(x.game().homeTeamId(), names.at(1));
            const qint32 id
                = plays ? x.newGame(QStringLiteral("5/11/2024"), QString()) : finalScore(x, "5/11/2024", "");
            if (plays) {
                x.score(id, u"B");
            }
            return id;
        };
        exportAsOlderFile(x, game(held), file(dir, "held.mdb"));
        const qint32 second = game(copy);
        if (copyVisitorRuns != 0) {
            correct(second, [copyVisitorRuns](games::GameEdit& g) { g.ar = copyVisitorRuns; });
        }
        exportAsOlderFile(x, second, file(dir, "copy.mdb"));
    };
}

// The two games of a doubleheader entered as final scores without times, 0 to 0, the second with
// three hits of the home side and a walk on Abel's line; held.mdb is the first when firstHeld.
std::function<void(Scorekeeper&, const QDir&)> finalScoresDoubleheader(bool firstHeld)
{
    return [firstHeld](Scorekeeper& x, const QDir& dir) {
        const qint32 first = finalScore(x, "5/11/2024", "");
        const qint32 second = finalScore(x, "5/11/2024", "");
        correct(second, [](games::GameEdit& g) { g.hh = 3; });
        ASSERT_TRUE(statistics::fmSaveStats({second, x.game().visitorTeamId(), x.game().visitor(QStringLiteral("07"))},
            {{QStringLiteral("StatWalks"), 0, 1}},
            true));
        exportAsOlderFile(x, firstHeld ? first : second, file(dir, "held.mdb"));
        exportAsOlderFile(x, firstHeld ? second : first, file(dir, "copy.mdb"));
    };
}

const char* const REMOVED = "its plays were removed, so the file's game may be that game";

INSTANTIATE_TEST_SUITE_P(Cases,
    OlderCopy,
    ::testing::Values(OlderCopyCase {"onTheClock", timeWritten("19:00"), Copy::Refused},
        OlderCopyCase {"withAZero", timeWritten("07:00 PM"), Copy::Refused},
        OlderCopyCase {"hourOnly", timeWritten("7 PM"), Copy::Refused},
        OlderCopyCase {"withDots", timeWritten("7:00 p.m."), Copy::Refused},
        OlderCopyCase {"hourOnlyWithDots", timeWritten("7 p.m."), Copy::Refused},
        // A time that does not read as one may be the game's, but it is not the held game's time.
        OlderCopyCase {"unread", timeWritten("after the first game"), Copy::Asked, "differs in its time"},
        OlderCopyCase {"onTheClockPitchCorrected", timeWritten("19:00", u"S"), Copy::Asked},
        OlderCopyCase {"withAZeroPitchCorrected", timeWritten("07:00 PM", u"S"), Copy::Asked},
        OlderCopyCase {"hourOnlyPitchCorrected", timeWritten("7 PM", u"S"), Copy::Asked},
        OlderCopyCase {"withDotsPitchCorrected", timeWritten("7:00 p.m.", u"S"), Copy::Asked},
        OlderCopyCase {"hourOnlyWithDotsPitchCorrected", timeWritten("7 p.m.", u"S"), Copy::Asked},
        OlderCopyCase {"unreadPitchCorrected", timeWritten("after the first game", u"S"), Copy::Asked},
        OlderCopyCase {"dayCorrected",
            [](Scorekeeper& x, const QDir& dir) {
                const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
                x.score(game, u"B");
                exportAsOlderFile(x, game, file(dir, "held.mdb"));
                correct(game, [](games::GameEdit& g) { g.date = QStringLiteral("5/12/2024"); });
                exportAsOlderFile(x, game, file(dir, "copy.mdb"));
            },
            Copy::Asked,
            "differs in its day"},
        OlderCopyCase {"withoutPlaysOnOtherDays",
            [](Scorekeeper& x, const QDir& dir) {
                exportAsOlderFile(x, finalScore(x, "5/11/2024", ""), file(dir, "held.mdb"));
                exportAsOlderFile(x, finalScore(x, "5/12/2024", ""), file(dir, "copy.mdb"));
            },
            Copy::Asked},
        OlderCopyCase {"withoutPlaysWithDots",
            [](Scorekeeper& x, const QDir& dir) {
                const qint32 game = finalScore(x, "5/11/2024", "6:00 PM");
                exportAsOlderFile(x, game, file(dir, "held.mdb"));
                correct(game, [](games::GameEdit& g) { g.time = QStringLiteral("6:00 p.m."); });
                exportAsOlderFile(x, game, file(dir, "copy.mdb"));
            },
            Copy::Refused},
        OlderCopyCase {"finalScoresDoubleheaderInOrder", finalScoresDoubleheader(true), Copy::Asked},
        OlderCopyCase {"finalScoresDoubleheaderReversed", finalScoresDoubleheader(false), Copy::Asked},
        OlderCopyCase {"barInTheVisitorsName",
            teamsNamed({QStringLiteral("Visitors|North"), QStringLiteral("Home Team")},
                {QStringLiteral("Visitors"), QStringLiteral("North|Home Team")},
                false),
            Copy::Imported},
        OlderCopyCase {"barInTheVisitorsNameSamePlays",
            teamsNamed({QStringLiteral("Visitors|North"), QStringLiteral("Home Team")},
                {QStringLiteral("Visitors"), QStringLiteral("North|Home Team")},
                true),
            Copy::Imported},
        // "Home Team|1" 0 to 0 against the Home Team 1 to 0: the "1" reads as an ID.
        OlderCopyCase {"barInTheHomeName",
            teamsNamed({QStringLiteral("Visitors"), QStringLiteral("Home Team|1")},
                {QStringLiteral("Visitors"), QStringLiteral("Home Team")},
                false,
                1),
            Copy::Imported},
        OlderCopyCase {"playsPurged",
            [](Scorekeeper& x, const QDir& dir) {
                const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
                x.score(game, u"B");
                exportAsOlderFile(x, game, file(dir, "held.mdb"));
                exportAsOlderFile(x, game, file(dir, "copy.mdb"));
            },
            Copy::Asked,
            REMOVED,
            true},
        // The game with the identity today's program gives it.
        OlderCopyCase {"playsPurgedOwnIdentity",
            [](Scorekeeper& x, const QDir& dir) {
                x.score(x.game().gameId(), u"B");
                x.exportTo(x.game().gameId(), file(dir, "held.mdb"));
                x.exportTo(x.game().gameId(), file(dir, "copy.mdb"));
            },
            Copy::Refused,
            REMOVED,
            true}),
    [](const ::testing::TestParamInfo<OlderCopyCase>& row) { return std::string(row.param.name); });

} // namespace

namespace {

// How the receiving installation came to hold the game an older installation's copy comes in of.
enum class Held
{
    OwnIdentity, // from a file this version wrote: the game's own identity
    OlderFile, // from an older installation's file: an identity derived from what it holds
    EventFile, // from an event file, which gives the game an identity of its own
};

void PrintTo(Held held, std::ostream* os)
{
    static const char* const kinds[]
        = {"held with its own identity", "held from an older file", "held from an event file"};
    *os << kinds[int(held)];
}

// Writes the game as an event file "tallyexp.mdb" in the folder event: its export file with the
// event the event import shows.
void exportAsEventFile(Scorekeeper& x, qint32 gameId, const QDir& dir)
{
    ASSERT_TRUE(dir.mkpath(QStringLiteral("event")));
    const QString path = dir.filePath(QStringLiteral("event/") + exchange::EVENT_FILE_NAME);
    x.exportTo(gameId, path);
    dao::Database f;
    f.open(path);
    if (f.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Event'")).toLongLong() == 0) {
        f.execute(QStringLiteral("CREATE TABLE Event (EventID INTEGER PRIMARY KEY, Name TEXT, StartDate TEXT, EndDate "
                                 "TEXT, Comments TEXT)"));
    }
    f.execute(QStringLiteral("INSERT INTO Event (EventID, Name) VALUES (3, 'Spring Cup')"));
}

// The scorekeeper writes the game as the receiver is to take it first.
void writeHeld(Scorekeeper& x, qint32 gameId, Held held, const QDir& dir)
{
    switch (held) {
    case Held::OwnIdentity:
        x.exportTo(gameId, file(dir, "held.mdb"));
        break;
    case Held::OlderFile:
        exportAsOlderFile(x, gameId, file(dir, "held.mdb"));
        break;
    case Held::EventFile:
        exportAsEventFile(x, gameId, dir);
        break;
    }
}

// The receiver takes the game the scorekeeper wrote as game 1.
void takeHeld(Held held, const QDir& dir)
{
    if (held != Held::EventFile) {
        ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
        return;
    }
    exchange::EventImport event(dir.filePath(QStringLiteral("event/") + exchange::EVENT_FILE_NAME));
    ASSERT_TRUE(event.problem().isEmpty()) << event.problem().toStdString();
    event.run();
    ASSERT_EQ(event.importedGames(), QList<qint32> {1});
}

// The receiver runs the event file the scorekeeper wrote, the held games it replaces being these.
void runEventFile(const QDir& dir, const QList<qint32>& replacing)
{
    exchange::EventImport event(dir.filePath(QStringLiteral("event/") + exchange::EVENT_FILE_NAME));
    ASSERT_TRUE(event.problem().isEmpty()) << event.problem().toStdString();
    QList<qint32> replaced;
    for (const exchange::ReplacedGame& r : event.gamesToReplace()) {
        replaced << r.id;
    }
    EXPECT_EQ(replaced, replacing);
    event.run();
}

// A third installation imports the file and exports its game again: with the identity that
// installation derived for it.
void relay(const QString& from, const QString& to)
{
    testsupport::TestDb third;
    openAsWorking(third.path());
    const qint32 copy = importAsPreselected(from).gameId;
    ASSERT_TRUE(maintenance::exportGame(copy, to));
    APPGLOB::gDatabase.close();
}

struct HeldCopyCase
{
    const char* name;
    // At the scorekeeper's: the game made, writeHeld called for it, and copy.mdb written, an older
    // installation's copy of it (or one relayed through a third installation).
    std::function<void(Scorekeeper&, const QDir&, Held)> scorekeeper;
    Copy copy; // Refused or Asked (answered No)
    const char* says; // a text the refusal or the question holds
    bool purged = false; // the receiver's New Season purges the plays before the copy comes in
    bool relayed = false; // a third installation imports the copy and exports it for the receiver
};

void PrintTo(const HeldCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OlderCopyOfAHeldGame : public Installations, public ::testing::WithParamInterface<std::tuple<Held, HeldCopyCase>>
{
};

// Catches an older installation's copy of a game held with an identity of its own (received from
// this version or from an event file) imported as a second game without a word, counting the game
// twice in the statistics and standings: a pitch corrected, the held game's plays purged by New
// Season, a game entered as a final score with a statistics line, its location or a time added, a
// copy relayed through a third installation; and an unchanged copy not refused naming the game.
TEST_P(OlderCopyOfAHeldGame, IsAskedAboutOrRefusedNamingIt)
{
    const auto& [held, c] = GetParam();
    {
        Scorekeeper x(*boxes);
        c.scorekeeper(x, dir, held);
    }
    if (c.relayed) {
        ASSERT_TRUE(QFile::rename(file(dir, "copy.mdb"), file(dir, "older.mdb")));
        relay(file(dir, "older.mdb"), file(dir, "copy.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    takeHeld(held, dir);
    if (c.purged) {
        ASSERT_EQ(maintenance::purgeSeason({.plays = true}), maintenance::PurgeOutcome::Purged);
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const exchange::ExportedGame game = exchange::readGameExport(file(dir, "copy.mdb"));
    const ImportSeen seen = importAnswering(game, false);
    QString said = seen.refusal;
    EXPECT_FALSE(seen.imported);
    EXPECT_EQ(
        seen.refusalNumber, c.copy == Copy::Refused ? exchange::ERR_ALREADY_IMPORTED : exchange::ERR_NOT_ANOTHER_GAME)
        << seen.refusalText;
    if (c.copy == Copy::Refused) {
        EXPECT_TRUE(said.startsWith(QStringLiteral("This game is already in the database: game ID 1, ")))
            << said.toStdString();
    }
    ASSERT_EQ(seen.asked.size(), c.copy == Copy::Asked ? 1 : 0) << seen.asked.join(u'\n').toStdString();
    if (!seen.asked.isEmpty()) {
        said = seen.asked.first();
        EXPECT_TRUE(said.contains(QStringLiteral("\r\ngame ID 1, Visitors 0 at Home Team 0 on 5/11/2024")))
            << said.toStdString();
        // A relayed copy carries the identity the third installation gave it.
        EXPECT_EQ(said.contains(QStringLiteral("no identity of its own")), !game.carriesIdentity) << said.toStdString();
    }
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// The scorekeeper's game of 5/11/2024 at 7:00 PM, Abel's ball and single, written for the
// receiver; then changed as given and written as an older installation's copy.
std::function<void(Scorekeeper&, const QDir&, Held)> scoredThenOlderCopy(
    const std::function<void(Scorekeeper&, qint32)>& change)
{
    return [change](Scorekeeper& x, const QDir& dir, Held held) {
        const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
        x.score(game, u"B");
        writeHeld(x, game, held, dir);
        if (change) {
            change(x, game);
        }
        exportAsOlderFile(x, game, file(dir, "copy.mdb"));
    };
}

// The scorekeeper's game of 5/11/2024 entered as a final score (time given), written for the
// receiver; then changed as given and written as an older installation's copy.
std::function<void(Scorekeeper&, const QDir&, Held)> finalScoreThenOlderCopy(
    const char* time, const std::function<void(Scorekeeper&, qint32)>& change)
{
    return [time, change](Scorekeeper& x, const QDir& dir, Held held) {
        const qint32 game = finalScore(x, "5/11/2024", time);
        writeHeld(x, game, held, dir);
        change(x, game);
        exportAsOlderFile(x, game, file(dir, "copy.mdb"));
    };
}

std::string heldCopyName(const ::testing::TestParamInfo<std::tuple<Held, HeldCopyCase>>& row)
{
    static const char* const kinds[] = {"ownIdentity", "olderFile", "eventFile"};
    return std::string(kinds[int(std::get<0>(row.param))]) + "_" + std::get<1>(row.param).name;
}

void onePitchMore(Scorekeeper& x, qint32)
{
    x.addPitchToTheSingle(u"B");
}

INSTANTIATE_TEST_SUITE_P(Cases,
    OlderCopyOfAHeldGame,
    ::testing::Combine(::testing::Values(Held::OwnIdentity, Held::OlderFile, Held::EventFile),
        ::testing::Values(
            HeldCopyCase {"onePitch", scoredThenOlderCopy(onePitchMore), Copy::Asked, "differs in its plays"},
            HeldCopyCase {"playsPurgedEveryPlayEqual", scoredThenOlderCopy({}), Copy::Asked, REMOVED, true},
            HeldCopyCase {"finalScoreStatisticsLine",
                finalScoreThenOlderCopy("7:00 PM",
                    [](Scorekeeper& x, qint32 game) {
                        ASSERT_TRUE(statistics::fmSaveStats(
                            {game, x.game().visitorTeamId(), x.game().visitor(QStringLiteral("07"))},
                            {{QStringLiteral("StatWalks"), 0, 1}},
                            true));
                    }),
                Copy::Asked,
                "differs in its statistics"},
            HeldCopyCase {"finalScoreLocation",
                finalScoreThenOlderCopy("7:00 PM",
                    [](Scorekeeper&, qint32 game) {
                        correct(game, [](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); });
                    }),
                Copy::Asked,
                "differs in its location"},
            HeldCopyCase {"finalScoreTimeAdded",
                finalScoreThenOlderCopy("",
                    [](Scorekeeper&,
                        qint32
                            game) { correct(game, [](games::GameEdit& g) { g.time = QStringLiteral("7:00 PM"); }); }),
                Copy::Asked,
                "differs in its time"},
            HeldCopyCase {
                "onePitchRelayed", scoredThenOlderCopy(onePitchMore), Copy::Asked, "differs in its plays", false, true},
            HeldCopyCase {"everyPlayEqual", scoredThenOlderCopy({}), Copy::Refused, ""})),
    heldCopyName);

// The receiver holds the older copy of a game (a pitch corrected) as a third installation relayed it,
// with the identity derived there; catches the game itself, sent with its own identity, imported as
// a second game without a word.
TEST_F(Installations, TheGameItselfAfterItsRelayedOlderCopyIsAskedAbout)
{
    {
        Scorekeeper x(*boxes);
        const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
        x.score(game, u"B");
        x.exportTo(game, file(dir, "copy.mdb"));
        x.addPitchToTheSingle(u"B");
        exportAsOlderFile(x, game, file(dir, "older.mdb"));
    }
    relay(file(dir, "older.mdb"), file(dir, "held.mdb"));
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    takeHeld(Held::OlderFile, dir);
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const ImportSeen seen = importAnswering(exchange::readGameExport(file(dir, "copy.mdb")), false);
    EXPECT_EQ(seen.refusalNumber, exchange::ERR_NOT_ANOTHER_GAME) << seen.refusalText;
    const QStringList& asked = seen.asked;
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("\r\ngame ID 1, Visitors 0 at Home Team 0 on 5/11/2024")))
        << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains(QStringLiteral("differs in its plays"))) << asked.first().toStdString();
    EXPECT_FALSE(asked.first().contains(QStringLiteral("no identity of its own"))) << asked.first().toStdString();
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// Writes the game with its own identity, or as an older installation wrote it.
void writeAs(Scorekeeper& x, qint32 gameId, bool ownIdentity, const QString& path)
{
    if (ownIdentity) {
        x.exportTo(gameId, path);
    } else {
        exportAsOlderFile(x, gameId, path);
    }
}

struct DifferentCase
{
    const char* name;
    // At the scorekeeper's: writes held.mdb, the game the receiver holds, and copy.mdb.
    std::function<void(Scorekeeper&, const QDir&)> scorekeeper;
    Copy copy; // Imported or Asked (answered Yes): both games held; Refused: one game
    const char* says = ""; // a text the refusal or the question holds
};

void PrintTo(const DifferentCase& c, std::ostream* os)
{
    *os << c.name;
}

class DifferentGames : public Installations, public ::testing::WithParamInterface<DifferentCase>
{
};

// Catches two games refused as one because their few plays are equal (one batter, as a forfeit or a
// called game looks) though their days, times, fields and runs differ, whichever of them carries an
// identity of its own; and two games entered as final scores with equal scores refused as one though
// their comments and umpires differ. A copy whose day alone was corrected may be that game: the user
// is asked, naming the day as what differs, and never told to move the held game's day.
TEST_P(DifferentGames, AreNeverRefusedAsOne)
{
    const DifferentCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        c.scorekeeper(x, dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const ImportSeen seen = importAnswering(exchange::readGameExport(file(dir, "copy.mdb")), true);
    QString said = seen.refusal;
    EXPECT_EQ(seen.imported, c.copy != Copy::Refused) << seen.refusalText;
    if (!seen.imported) {
        EXPECT_EQ(seen.refusalNumber, exchange::ERR_ALREADY_IMPORTED) << seen.refusalText;
        EXPECT_TRUE(said.startsWith(QStringLiteral("This game is already in the database: game ID 1, ")))
            << said.toStdString();
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    ASSERT_EQ(seen.asked.size(), c.copy == Copy::Asked ? 1 : 0) << seen.asked.join(u'\n').toStdString();
    if (!seen.asked.isEmpty()) {
        said = seen.asked.first();
        EXPECT_TRUE(said.contains(QStringLiteral("\r\ngame ID 1, "))) << said.toStdString();
    }
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), c.copy == Copy::Refused ? 1 : 2);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// Two short games of the fixture's teams, Abel's ball and single each: 5/11/2024 at 7:00 PM on
// Field 1, 0 to 0, and 5/12/2024 at 1:00 PM on Field 2, given 1 to 0 in the game window (a called
// game); written with their own identities or as an older installation wrote them.
std::function<void(Scorekeeper&, const QDir&)> shortGames(bool heldOwn, bool copyOwn)
{
    return [heldOwn, copyOwn](Scorekeeper& x, const QDir& dir) {
        const qint32 first = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
        correct(first, [](games::GameEdit& g) { g.location = QStringLiteral("Field 1"); });
        x.score(first, u"B");
        writeAs(x, first, heldOwn, file(dir, "held.mdb"));
        const qint32 second = x.newGame(QStringLiteral("5/12/2024"), QStringLiteral("1:00 PM"));
        correct(second, [](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); });
        x.score(second, u"B");
        correct(second, [](games::GameEdit& g) { g.ar = 1; });
        writeAs(x, second, copyOwn, file(dir, "copy.mdb"));
    };
}

// The two games of a doubleheader entered as final scores without times, 0 to 0 with no
// statistics, told apart by their comments and first umpires; held.mdb is the first when
// firstHeld; written as an older installation wrote them.
std::function<void(Scorekeeper&, const QDir&)> finalScoreTwins(bool firstHeld)
{
    return [firstHeld](Scorekeeper& x, const QDir& dir) {
        const qint32 first = x.newGame(QStringLiteral("5/11/2024"), QString());
        correct(first, [](games::GameEdit& g) {
            g.comments = QStringLiteral("First game");
            g.umpires = QStringLiteral("Kim");
        });
        EXPECT_TRUE(games::prepareHandStats(first));
        const qint32 second = x.newGame(QStringLiteral("5/11/2024"), QString());
        correct(second, [](games::GameEdit& g) {
            g.comments = QStringLiteral("Second game");
            g.umpires = QStringLiteral("Lee");
        });
        EXPECT_TRUE(games::prepareHandStats(second));
        exportAsOlderFile(x, firstHeld ? first : second, file(dir, "held.mdb"));
        exportAsOlderFile(x, firstHeld ? second : first, file(dir, "copy.mdb"));
    };
}

INSTANTIATE_TEST_SUITE_P(Cases,
    DifferentGames,
    ::testing::Values(DifferentCase {"shortGamesHeldOwnCopyOlder", shortGames(true, false), Copy::Imported},
        DifferentCase {"shortGamesHeldOlderCopyOwn", shortGames(false, true), Copy::Imported},
        DifferentCase {"shortGamesBothOlder", shortGames(false, false), Copy::Imported},
        DifferentCase {"shortGamesBothOwn", shortGames(true, true), Copy::Imported},
        DifferentCase {"finalScoreTwinsInOrder", finalScoreTwins(true), Copy::Asked, "comments and umpires"},
        DifferentCase {"finalScoreTwinsReversed", finalScoreTwins(false), Copy::Asked, "comments and umpires"},
        DifferentCase {"dayCorrected",
            [](Scorekeeper& x, const QDir& dir) {
                const qint32 game = x.newGame(QStringLiteral("5/11/2024"), QStringLiteral("7:00 PM"));
                x.score(game, u"B");
                x.exportTo(game, file(dir, "held.mdb"));
                correct(game, [](games::GameEdit& g) { g.date = QStringLiteral("5/12/2024"); });
                exportAsOlderFile(x, game, file(dir, "copy.mdb"));
            },
            Copy::Asked,
            "game ID 1, Visitors 0 at Home Team 0 on 5/11/2024 at 7:00 PM: the file's copy differs in its day"}),
    [](const ::testing::TestParamInfo<DifferentCase>& row) { return std::string(row.param.name); });

class ServiceIdWritten : public Installations, public ::testing::WithParamInterface<const char*>
{
};

// The player record of Abel in the upload of the game, "" when none.
QString abelInTheUpload(qint32 gameId, const QDir& dir)
{
    const QString path = file(dir, "Ruvata.txt");
    const exchange::UploadResult sent = exchange::writeUpload(APPGLOB::gDatabase, {gameId}, path);
    EXPECT_EQ(sent.failure, QString());
    QFile upload(path);
    EXPECT_TRUE(upload.open(QIODevice::ReadOnly));
    for (const QByteArray& line : upload.readAll().split('\n')) {
        if (line.startsWith("3,") && line.contains("\"Abel\"")) {
            return QString::fromLatin1(line.trimmed());
        }
    }
    return QString();
}

// Catches a service id the file writes otherwise than as its digits ("601.0", "0601", " 601",
// "+601") matched as the player of that number but stored as written, after which Send Game Results
// refuses to send the game, and a download of the same player making him a second player; and an id
// stored so before, which the upload must read as the number it is.
TEST_P(ServiceIdWritten, IsStoredAsTheNumberItIs)
{
    const QString written = QString::fromLatin1(GetParam());
    {
        Scorekeeper x(*boxes);
        ASSERT_TRUE(downloadRecords(abelRecord("601", "501")));
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
    }
    {
        // As an older installation wrote it.
        dao::Database older;
        older.open(file(dir, "game.mdb"));
        older.execute(QStringLiteral("UPDATE Player SET RuvataID = ? WHERE RuvataID = '601'"), {written});
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    const qint32 game = importAsPreselected(file(dir, "game.mdb")).gameId;
    const QString abel = QStringLiteral("SELECT group_concat(RuvataID, ',') FROM Player WHERE Name = 'Abel'");
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(abel).toString(), QStringLiteral("601"));
    const QString record = QStringLiteral("3,\"601\",\"Abel\",\"Pat\",\"07\",");
    const QString sent = abelInTheUpload(game, dir);
    EXPECT_TRUE(sent.startsWith(record)) << sent.toStdString();

    // The download of his record, written so, finds him.
    ASSERT_TRUE(downloadRecords(
        QStringLiteral("3,\"%1\",\"Abel\",\"Pat\",\"07\",\"501\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n").arg(written)));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(abel).toString(), QStringLiteral("601"));

    // As an import stored it before it read the number.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET RuvataID = ? WHERE Name = 'Abel'"), {written});
    const QString sentAgain = abelInTheUpload(game, dir);
    EXPECT_TRUE(sentAgain.startsWith(record)) << sentAgain.toStdString();
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceIdWritten, ::testing::Values("601", "601.0", "0601", " 601", "+601"));

// What becomes of a file's game at an installation that holds a game the file's may be.
enum class Outcome
{
    Refused, // refused naming the held game; nothing changed
    Asked, // asked whether it is another game: No changes nothing, Yes imports it
    Imported, // imported without a question
};

// Imports the file as importAsPreselected does, answering every question with answer.
ImportSeen importPreselectedAnswering(const QString& path, bool answer)
{
    return seenImporting([&path](const exchange::AnotherGameQuestion& ask) { importAsPreselected(path, ask); }, answer);
}

// The statistics lines a game export file holds.
qint64 statisticsLinesOf(const QString& path)
{
    dao::Database f;
    f.open(path);
    return f.queryValue(QStringLiteral("SELECT count(*) FROM Stats")).toLongLong();
}

void recalcEveryLeague()
{
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM League"))) {
        roster::recalcStandings(qint32(r.value(0).toLongLong()));
    }
}

// Imports the file at the receiving installation and checks what becomes of it: a question
// answered No first changes nothing, then Yes imports. Counts the games, statistics lines and the
// standings (as stored and as the Final games say, before and after Calc) afterwards. Answers the
// questions asked.
QStringList expectOutcome(const QString& path, Outcome expected)
{
    const qint64 games = count(QStringLiteral("SELECT count(*) FROM Game"));
    const qint64 lines = count(QStringLiteral("SELECT count(*) FROM Stats"));
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    if (expected == Outcome::Asked) {
        const ImportSeen no = importPreselectedAnswering(path, false);
        EXPECT_EQ(no.refusalNumber, exchange::ERR_NOT_ANOTHER_GAME) << no.refusalText;
        EXPECT_EQ(no.asked.size(), 1);
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    const ImportSeen seen = importPreselectedAnswering(path, true);
    EXPECT_EQ(seen.imported, expected != Outcome::Refused) << seen.refusalText;
    EXPECT_EQ(seen.asked.size(), expected == Outcome::Asked ? 1 : 0) << seen.asked.join(u'\n').toStdString();
    if (expected == Outcome::Refused) {
        EXPECT_EQ(seen.refusalNumber, exchange::ERR_ALREADY_IMPORTED) << seen.refusalText;
        EXPECT_TRUE(seen.refusal.contains(QStringLiteral(" in the database: game ID 1, "))) << seen.refusalText;
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    const bool added = expected != Outcome::Refused;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), games + (added ? 1 : 0));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Stats")), lines + (added ? statisticsLinesOf(path) : 0));
    const auto [stored, counted] = standingsAndCountedGames();
    EXPECT_EQ(stored, counted);
    recalcEveryLeague();
    const auto [afterCalc, countedAfterCalc] = standingsAndCountedGames();
    EXPECT_EQ(afterCalc, countedAfterCalc);
    return seen.asked;
}

// How the receiving installation came to hold the scorekeeper's game (5/4/2024 at 7:00 PM, the
// Visitors at the Home Team, 0 to 0) before his file of it comes in.
enum class HeldKind
{
    OwnIdentity, // from the scorekeeper's file: the game's own identity
    OlderFile, // from the scorekeeper's file as an older version wrote it: an identity derived from it
    Download, // the service's result of it, from the roster download: no plays, its own service id
    GameWindow, // its final score entered here in the game window, without a time: no plays
};

// What the scorekeeper changed in the game before he wrote the file that comes in.
enum class Change
{
    None,
    OnePitch, // a pitch added to Abel's at-bat
    RunsCorrected, // the visitors' runs corrected in the game window
    TimeCorrected, // 7:05 PM
    DayCorrected, // 5/5/2024
    Location, // Field 2
    FinalScoreCorrected, // a game entered as a final score (no plays), the visitors' runs corrected by one
};

struct WhichGameCase
{
    HeldKind held;
    bool fileOwnIdentity; // the file carries the game's identity; else as an older version wrote it
    Change change;
    Outcome outcome;
};

std::string whichGameName(const WhichGameCase& c)
{
    static const char* const held[] = {"heldOwnIdentity", "heldOlderFile", "heldDownload", "heldGameWindow"};
    static const char* const change[]
        = {"none", "onePitch", "runsCorrected", "timeCorrected", "dayCorrected", "location", "finalScoreCorrected"};
    return std::string(held[int(c.held)]) + (c.fileOwnIdentity ? "_fileOwnIdentity_" : "_fileOlder_")
        + change[int(c.change)];
}

void PrintTo(const WhichGameCase& c, std::ostream* os)
{
    *os << whichGameName(c);
}

class WhichGame : public Installations, public ::testing::WithParamInterface<WhichGameCase>
{
};

// The service's played game of the scorekeeper's game, service id 7: 0 to 0, the Home Team won.
const char* const DOWNLOADED_GAME
    = "4,\"7\",\"0\",\"0\",\"5/4/2024\",\"7:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"502\",\"Field 1\"\r\n";

// Catches one game counted twice (a held game that came from the roster download or was entered in
// the game window skipped because both games carry identities, a held game whose runs were
// corrected never compared) and a game refused that differs from the held game in anything; and
// catches a held game without plays said to have had its plays removed. Every held game the file's
// may be is asked about (No keeps one game, Yes makes two); a copy equal in everything, or one
// carrying the held game's identity, is refused; a game of another time or day that cannot be the
// held one is imported.
TEST_P(WhichGame, IsOneRuleForEveryPath)
{
    const WhichGameCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        qint32 game = x.game().gameId();
        if (c.change == Change::FinalScoreCorrected) {
            game = finalScore(x, "5/4/2024", "7:00 PM");
        } else {
            x.score(game, u"B");
        }
        x.exportTo(game, file(dir, "held.mdb"));
        exportAsOlderFile(x, game, file(dir, "heldOlder.mdb"));
        switch (c.change) {
        case Change::None:
            break;
        case Change::OnePitch:
            x.addPitchToTheSingle(u"B");
            break;
        case Change::RunsCorrected:
            correct(game, [](games::GameEdit& g) { g.ar = 1; });
            break;
        case Change::TimeCorrected:
            correct(game, atFivePast);
            break;
        case Change::DayCorrected:
            correct(game, [](games::GameEdit& g) { g.date = QStringLiteral("5/5/2024"); });
            break;
        case Change::Location:
            correct(game, [](games::GameEdit& g) { g.location = QStringLiteral("Field 2"); });
            break;
        case Change::FinalScoreCorrected:
            correct(game, [](games::GameEdit& g) { ++g.ar; });
            break;
        }
        writeAs(x, game, c.fileOwnIdentity, file(dir, "copy.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    switch (c.held) {
    case HeldKind::OwnIdentity:
        ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
        break;
    case HeldKind::OlderFile:
        ASSERT_EQ(importAsPreselected(file(dir, "heldOlder.mdb")).gameId, 1);
        break;
    case HeldKind::Download:
        ASSERT_TRUE(downloadRecords(QString::fromLatin1(DOWNLOADED_GAME)));
        break;
    case HeldKind::GameWindow: {
        ASSERT_EQ(typedGame(QString()), 1);
        ASSERT_TRUE(games::prepareHandStats(1));
        break;
    }
    }
    const QStringList asked = expectOutcome(file(dir, "copy.mdb"), c.outcome);
    for (const QString& question : asked) {
        EXPECT_TRUE(question.contains(QStringLiteral("\r\ngame ID 1, "))) << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("were removed"))) << question.toStdString();
        const bool withoutPlays = c.held == HeldKind::Download || c.held == HeldKind::GameWindow;
        EXPECT_EQ(question.contains(QStringLiteral("it came without plays")),
            withoutPlays && c.change != Change::FinalScoreCorrected)
            << question.toStdString();
    }
    if (c.held == HeldKind::Download) {
        // The service's game travels under its service id, the file's game as a game of its own.
        std::vector<qint32> ids;
        for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM Game ORDER BY ID"))) {
            ids.push_back(qint32(r.value(0).toLongLong()));
        }
        const QString path = file(dir, "Ruvata.txt");
        ASSERT_EQ(exchange::writeUpload(APPGLOB::gDatabase, ids, path).failure, QString());
        QFile upload(path);
        ASSERT_TRUE(upload.open(QIODevice::ReadOnly));
        QStringList sent;
        for (const QByteArray& line : upload.readAll().split('\n')) {
            if (line.startsWith("4,")) {
                sent << QString::fromLatin1(line.left(line.indexOf(',', 2)));
            }
        }
        QStringList expected {QStringLiteral("4,\"7\"")};
        if (c.outcome != Outcome::Refused) {
            expected << QStringLiteral("4,\"%1\"").arg(ids.at(1));
        }
        EXPECT_EQ(sent, expected);
    }
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

constexpr WhichGameCase whichGame(HeldKind held, bool own, Change change, Outcome outcome)
{
    return {held, own, change, outcome};
}

INSTANTIATE_TEST_SUITE_P(Cases,
    WhichGame,
    ::testing::Values(
        // The file of the held game's own identity is that game: refused, naming what differs.
        whichGame(HeldKind::OwnIdentity, true, Change::None, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::OnePitch, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::RunsCorrected, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::TimeCorrected, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::DayCorrected, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::Location, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, true, Change::FinalScoreCorrected, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, false, Change::None, Outcome::Refused),
        whichGame(HeldKind::OwnIdentity, false, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::OwnIdentity, false, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::OwnIdentity, false, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::OwnIdentity, false, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::OwnIdentity, false, Change::Location, Outcome::Asked),
        whichGame(HeldKind::OwnIdentity, false, Change::FinalScoreCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::None, Outcome::Refused),
        whichGame(HeldKind::OlderFile, true, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::Location, Outcome::Asked),
        whichGame(HeldKind::OlderFile, true, Change::FinalScoreCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::None, Outcome::Refused),
        whichGame(HeldKind::OlderFile, false, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::Location, Outcome::Asked),
        whichGame(HeldKind::OlderFile, false, Change::FinalScoreCorrected, Outcome::Asked),
        // The service's result has no plays: the file's game, pitch by pitch, is asked about, also at
        // another time of its day or on the next day with its runs.
        whichGame(HeldKind::Download, true, Change::None, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::Location, Outcome::Asked),
        whichGame(HeldKind::Download, true, Change::FinalScoreCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::None, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::Location, Outcome::Asked),
        whichGame(HeldKind::Download, false, Change::FinalScoreCorrected, Outcome::Asked),
        // A final score without a time: any time of its day may be its own, and the next day with its
        // runs may be its day corrected.
        whichGame(HeldKind::GameWindow, true, Change::None, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::Location, Outcome::Asked),
        whichGame(HeldKind::GameWindow, true, Change::FinalScoreCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::None, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::OnePitch, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::RunsCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::TimeCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::DayCorrected, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::Location, Outcome::Asked),
        whichGame(HeldKind::GameWindow, false, Change::FinalScoreCorrected, Outcome::Asked)),
    [](const ::testing::TestParamInfo<WhichGameCase>& row) { return whichGameName(row.param); });

struct RealGamesCase
{
    const char* name;
    // The second game of the scorekeeper's two, after the first: the scripted game's 5/4/2024,
    // Abel's ball and single, at the first time and location given.
    const char* firstTime;
    const char* firstLocation;
    const char* secondDate;
    const char* secondTime;
    const char* secondLocation;
    const char* secondPitches; // Abel's pitches before his single in the second game
    qint32 visitorRuns; // of both games, given in the game window (a forfeit 9 to 0)
    const char* comments; // of the second game; the first's is "Forfeit"
    Outcome outcome;
};

void PrintTo(const RealGamesCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealGames : public Installations, public ::testing::WithParamInterface<std::tuple<bool, RealGamesCase>>
{
};

// Catches two real games refused as one (a short doubleheader of one batter each told apart only by
// equal plays, forfeits a week apart refused as that game played on another day), or imported as one
// only after a question though their times say they are two ("noon" read as no time). Written with
// their own identities or as an older version wrote them, they are always two games after Yes.
TEST_P(RealGames, AreTwoGamesAfterYesAndNeverRefused)
{
    const auto& [own, c] = GetParam();
    {
        Scorekeeper x(*boxes);
        const qint32 first = x.game().gameId();
        const qint32 second = x.newGame(QString::fromLatin1(c.secondDate), QString::fromLatin1(c.secondTime));
        for (const qint32 game : {first, second}) {
            const bool isFirst = game == first;
            x.score(game, isFirst ? QStringLiteral("B") : QString::fromLatin1(c.secondPitches));
            correct(game, [&c, isFirst](games::GameEdit& g) {
                if (isFirst) {
                    g.time = QString::fromLatin1(c.firstTime);
                }
                g.location = QString::fromLatin1(isFirst ? c.firstLocation : c.secondLocation);
                g.ar = c.visitorRuns;
                g.comments = isFirst ? QStringLiteral("Forfeit") : QString::fromLatin1(c.comments);
            });
            writeAs(x, game, own, file(dir, isFirst ? "held.mdb" : "copy.mdb"));
        }
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    expectOutcome(file(dir, "copy.mdb"), c.outcome);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    RealGames,
    ::testing::Combine(::testing::Bool(),
        ::testing::Values(RealGamesCase {"shortDoubleheader",
                              "1:00 PM",
                              "Field 1",
                              "5/4/2024",
                              "7:00 PM",
                              "Field 2",
                              "B",
                              0,
                              "",
                              Outcome::Asked},
            RealGamesCase {"forfeitsAWeekApart",
                "7:00 PM",
                "Field 1",
                "5/11/2024",
                "7:00 PM",
                "Field 2",
                "B",
                9,
                "Forfeit: no umpire came",
                Outcome::Asked},
            RealGamesCase {
                "noonAndSix", "noon", "Field 1", "5/4/2024", "6:00 PM", "Field 1", "S", 0, "", Outcome::Imported},
            RealGamesCase {
                "oneAndSix", "1:00 PM", "Field 1", "5/4/2024", "6:00 PM", "Field 1", "S", 0, "", Outcome::Imported},
            RealGamesCase {"withoutTimes", "", "Field 1", "5/4/2024", "", "Field 1", "S", 0, "", Outcome::Asked})),
    [](const ::testing::TestParamInfo<std::tuple<bool, RealGamesCase>>& row) {
        return std::string(std::get<0>(row.param) ? "ownIdentity_" : "olderFiles_") + std::get<1>(row.param).name;
    });

// Catches the upload writing a player the roster download brought with the service's id 7 and a
// player the game import added, whose ID here is 7, both as player 7: the service would count the
// second's line of the game for its own player 7. The upload leaves the second out, naming both, and
// writes the rest: he holds no statistics line of the game, so the game goes out.
TEST_F(Installations, UploadLeavesOutALocalIdThatIsAServiceId)
{
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_TRUE(
        downloadRecords(QStringLiteral("3,\"7\",\"Zimmer\",\"Kai\",\"31\",\"501\",\"1\",\"9\",\"R\",\"R\",\"M\"\r\n")));
    const qint32 game = importAsPreselected(file(dir, "game.mdb")).gameId;
    const QVariantList local = APPGLOB::gDatabase
                                   .queryRows(QStringLiteral("SELECT p.WholeName, t.Name FROM Player p JOIN Team t ON "
                                                             "t.ID = p.TeamID WHERE p.ID = 7 AND p.RuvataID = '0'"))
                                   .value(0);
    ASSERT_EQ(local.size(), 2) << "the import added no player 7";
    const QString path = file(dir, "Ruvata.txt");
    const exchange::UploadResult sent = exchange::writeUpload(APPGLOB::gDatabase, {game}, path);
    EXPECT_EQ(sent.failure, QString());
    EXPECT_EQ(sent.leftOut,
        QStringList {QStringLiteral("Player \"%1\" of \"%2\" was left out: he has no service id, and his number "
                                    "here, 7, is the service's player id of Player \"Kai Zimmer\" of \"Visitors\".")
                         .arg(local.value(0).toString(), local.value(1).toString())});
    EXPECT_EQ(sent.games, 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("\r\n3,\"7\",\"Zimmer\",\"Kai\","));
    EXPECT_EQ(bytes.count("\r\n3,\"7\","), 1);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// Catches an event file's game whose only change is its time (7:00 PM written 7:05 PM) added beside
// the held game as a second game, replacing none: its plays are the held game's, so it replaces it.
TEST_F(Installations, AnEventGameOfTheHeldGamesPlaysReplacesItAtAnotherTime)
{
    {
        Scorekeeper x(*boxes);
        const qint32 game = x.game().gameId();
        x.score(game, u"B");
        x.exportTo(game, file(dir, "held.mdb"));
        correct(game, atFivePast);
        exportAsEventFile(x, game, dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    ASSERT_NO_FATAL_FAILURE(runEventFile(dir, {1}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), 1);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT WhenPlayedTime FROM Game")).toString(),
        QStringLiteral("7:05 PM"));
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// The service's download of these records, as Fetch Rosters / Schedules reads it with that game on
// the board.
bool downloadOnly(const QString& records, qint32 onTheBoard = 0)
{
    const exchange::RosterImportResult r
        = exchange::importRosterFile(APPGLOB::gDatabase, records.toLatin1(), {9, onTheBoard});
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return r.ok;
}

// A receiving installation that imported the scripted game scored at the scorekeeper's (5/4/2024,
// 7:00 PM, Visitors at Home Team): game, league, teams and players under local IDs from 1.
class ReceivedGame : public Installations
{
protected:
    void receive()
    {
        {
            Scorekeeper x(*boxes);
            x.score(x.game().gameId(), u"B");
            x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
        }
        openAsWorking(m_receiver.path());
        ASSERT_EQ(importAsPreselected(file(dir, "game.mdb")).gameId, 1);
    }

    void TearDown() override
    {
        EXPECT_EQ(boxes->pending(), 0);
        APPGLOB::gDatabase.close();
        APPGLOB::resetState();
    }

    // The upload of game 1: the failure (empty when written) and the file's lines.
    std::pair<QString, QStringList> upload()
    {
        const QString path = file(dir, "Ruvata.txt");
        QFile::remove(path);
        const exchange::UploadResult sent = exchange::writeUpload(APPGLOB::gDatabase, {1}, path);
        EXPECT_EQ(exchange::checkUploadTexts(APPGLOB::gDatabase, {1}).failure, sent.failure);
        EXPECT_EQ(sent.games, sent.failure.isEmpty() ? 1 : 0);
        EXPECT_EQ(QFile::exists(path), sent.failure.isEmpty());
        QFile f(path);
        QStringList lines;
        if (f.open(QIODevice::ReadOnly)) {
            lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        }
        return {sent.failure, lines};
    }

    testsupport::TestDb m_receiver;
};

struct HeldNumberCase
{
    const char* name;
    // Downloaded after the import: a row of one kind given the service id in serviceId ("%1").
    const char* records;
    const char* serviceId;
    // The rows left out: the held one with the service's id 1 and the uploaded one that
    // would go under its local ID 1; nullptr when the upload is written.
    const char* held;
    const char* local;
};

void PrintTo(const HeldNumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldServiceNumber : public ReceivedGame, public ::testing::WithParamInterface<HeldNumberCase>
{
};

// Catches a league, team, player or game sent under its local ID while a held row that is not in the
// upload carries that number as the service's id: the service would take the one's result for the
// other's. Such a row is left out with the game naming it. A row linked to that id itself, and a
// number no row holds, are sent.
TEST_P(HeldServiceNumber, IsNeverSentUnderItsLocalId)
{
    const HeldNumberCase& c = GetParam();
    receive();
    ASSERT_TRUE(
        downloadOnly(QString::fromLatin1(c.records).replace(QStringLiteral("%1"), QString::fromLatin1(c.serviceId))));
    const auto [failure, lines] = upload();
    if (!c.held) {
        EXPECT_EQ(failure, QString());
        return;
    }
    // The row is left out, and with it the one game, which names it: nothing is written.
    const QString kind = QString::fromLatin1(c.name).section(u'_', 0, 0);
    const bool player = kind == u"player";
    QString expected = QStringLiteral("%1 was left out: %2 has no service id, and %3 number here, 1, is the service's "
                                      "%4 id of %5.\r\n")
                           .arg(QString::fromLatin1(c.local),
                               player ? QStringLiteral("he") : QStringLiteral("it"),
                               player ? QStringLiteral("his") : QStringLiteral("its"),
                               kind,
                               QString::fromLatin1(c.held));
    if (kind != u"game") {
        expected += QStringLiteral("Game of 5/4/2024, \"Visitors\" at \"Home Team\" was left out: it %1 %2.\r\n")
                        .arg(player ? QStringLiteral("holds the statistics of") : QStringLiteral("names"),
                            QString::fromLatin1(c.local));
    }
    EXPECT_EQ(failure.toStdString(),
        QString(expected + QStringLiteral("No selected game can be sent: nothing was written.")).toStdString());
}

const char* const LEAGUE_RECORD = "1,\"%1\",\"Other League\",\"9\",\"\"\r\n";
const char* const TEAM_RECORD = "2,\"%1\",\"51\",\"Others\",\"\",\"\",\"\",\"\"\r\n";
const char* const PLAYER_RECORD = "3,\"%1\",\"Zed\",\"Zack\",\"99\",\"300\",\"1\",\"9\",\"R\",\"R\",\"M\"\r\n";
const char* const GAME_RECORDS = "1,\"51\",\"Test League\",\"9\",\"\"\r\n"
                                 "2,\"100\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                                 "2,\"200\",\"51\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n"
                                 "4,\"%1\",\"0\",\"0\",\"5/25/2024\",\"7:00 PM\",\"51\",\"200\",\"51\",\"100\",\"0\","
                                 "\"\"\r\n";

INSTANTIATE_TEST_SUITE_P(Cases,
    HeldServiceNumber,
    ::testing::Values(
        HeldNumberCase {
            "league_heldElsewhere", LEAGUE_RECORD, "1", "League \"Other League\"", "League \"Test League\""},
        HeldNumberCase {"league_heldByNone", LEAGUE_RECORD, "999", nullptr, nullptr},
        HeldNumberCase {"league_itsOwn", "1,\"%1\",\"Test League\",\"9\",\"\"\r\n", "1", nullptr, nullptr},
        HeldNumberCase {"team_heldElsewhere", TEAM_RECORD, "1", "Team \"Others\"", "Team \"Visitors\""},
        HeldNumberCase {"team_heldByNone", TEAM_RECORD, "999", nullptr, nullptr},
        HeldNumberCase {"team_itsOwn", "2,\"%1\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n", "1", nullptr, nullptr},
        HeldNumberCase {"player_heldElsewhere",
            PLAYER_RECORD,
            "1",
            "Player \"Zack Zed\" of \"Auto-generated Team\"",
            "Player \"Abel, Pat\" of \"Visitors\""},
        HeldNumberCase {"player_heldByNone", PLAYER_RECORD, "999", nullptr, nullptr},
        HeldNumberCase {"player_itsOwn",
            "2,\"100\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
            "3,\"%1\",\"Abel\",\"Pat\",\"07\",\"100\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n",
            "1",
            nullptr,
            nullptr},
        HeldNumberCase {"game_heldElsewhere",
            GAME_RECORDS,
            "1",
            "Game of 5/25/2024, \"Home Team\" at \"Visitors\"",
            "Game of 5/4/2024, \"Visitors\" at \"Home Team\""},
        HeldNumberCase {"game_heldByNone", GAME_RECORDS, "999", nullptr, nullptr},
        HeldNumberCase {"game_itsOwn",
            "1,\"51\",\"Test League\",\"9\",\"\"\r\n"
            "2,\"100\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
            "2,\"200\",\"51\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n"
            "4,\"%1\",\"0\",\"0\",\"5/4/2024\",\"7:00 PM\",\"51\",\"100\",\"51\",\"200\",\"0\",\"\"\r\n",
            "1",
            nullptr,
            nullptr}),
    [](const ::testing::TestParamInfo<HeldNumberCase>& row) { return std::string(row.param.name); });

// The download's record of the received game (5/4/2024, 7:00 PM, Visitors at Home Team) as the
// service's game 7, with its league and teams: runs and winner as given.
QString gameSevenRecords(const char* result)
{
    const QStringList r = QString::fromLatin1(result).split(u',');
    return QStringLiteral("1,\"51\",\"Test League\",\"9\",\"\"\r\n"
                          "2,\"100\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                          "2,\"200\",\"51\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n"
                          "4,\"7\",\"%1\",\"%2\",\"5/4/2024\",\"7:00 PM\",\"51\",\"100\",\"51\",\"200\",\"%3\","
                          "\"Field 1\"\r\n")
        .arg(r.value(0), r.value(1), r.value(2));
}

struct HeldGameCase
{
    const char* name;
    const char* result; // runs and winner of the service's record
    bool onTheBoard; // the game is on the scoring board during the first download
};

void PrintTo(const HeldGameCase& c, std::ostream* os)
{
    *os << c.name;
}

class DownloadOfAHeldGame : public ReceivedGame, public ::testing::WithParamInterface<HeldGameCase>
{
};

// Catches a held game the download matches by day, time and teams left without the service's id
// (its result never reaching the service's game), its scored values overwritten by the record, and
// the game on the scoring board changed.
TEST_P(DownloadOfAHeldGame, GivesItTheServiceIdAndKeepsItsScore)
{
    receive();
    const QString scored = QStringLiteral(
        "SELECT Status || '|' || AR || '|' || HR || '|' || WinningTeamID || '|' || (SELECT count(*) FROM Play WHERE "
        "GameID = 1) || '|' || (SELECT group_concat(PlayerID || ':' || StatAtBats || ':' || StatSingles, ' ') FROM "
        "Stats WHERE GameID = 1) || '|' || (SELECT group_concat(Runs, ' ') FROM Inning WHERE GameID = 1) FROM Game "
        "WHERE ID = 1");
    const QString before = APPGLOB::gDatabase.queryValue(scored).toString();
    const QString standings = QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses, ', ') FROM "
                                             "(SELECT * FROM Team ORDER BY ID)");
    const QString standingsBefore = APPGLOB::gDatabase.queryValue(standings).toString();
    const HeldGameCase& c = GetParam();
    if (c.onTheBoard) {
        ASSERT_TRUE(downloadOnly(gameSevenRecords(c.result), 1));
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT RuvataID FROM Game WHERE ID = 1")).toString(),
            QStringLiteral("0"));
    }
    ASSERT_TRUE(downloadOnly(gameSevenRecords(c.result)));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), 1);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT RuvataID FROM Game WHERE ID = 1")).toString(),
        QStringLiteral("7"));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(scored).toString(), before);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(standings).toString(), standingsBefore);
    const auto [failure, lines] = upload();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^4,"))).value(0).section(u',', 0, 1),
        QStringLiteral("4,\"7\""));
    // A second download finds it by the service's id and changes nothing more.
    ASSERT_TRUE(downloadOnly(gameSevenRecords(c.result)));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), 1);
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(scored).toString(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    DownloadOfAHeldGame,
    ::testing::Values(HeldGameCase {"scheduled", "0,0,0", false},
        HeldGameCase {"final", "1,0,100", false},
        HeldGameCase {"onTheBoard", "1,0,100", true}),
    [](const ::testing::TestParamInfo<HeldGameCase>& row) { return std::string(row.param.name); });

struct KeptResultCase
{
    const char* name;
    // How the scorekeeper holds the Visitors' 1-0 win over the Home Team on 5/4/2024 at 7:00 PM:
    // "scored" (scored here, its runs then corrected in the game window), "finalScore" (typed in
    // the game window, its statistics lines made) or "download" (the service's result, no rows).
    const char* held;
    const char* record; // runs and winner of the service's record of it ("1,2,502": the Home Team won)
    const char* service; // the service's result as the closing message names it; nullptr: not named
};

void PrintTo(const KeptResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptResult : public Installations, public ::testing::WithParamInterface<KeptResultCase>
{
};

// Catches a game scored or entered here that the download keeps as it is while the service records
// another result for it, kept without a word (the upload then sends the held result again and the
// download-only installations show the service's), a game named whose result the service agrees
// with, and a game only downloads wrote kept instead of taking the correction.
TEST_P(KeptResult, IsNamedWhereTheServiceDiffers)
{
    const KeptResultCase& c = GetParam();
    Scorekeeper x(*boxes);
    const QString held = QString::fromLatin1(c.held);
    qint32 game = 0;
    if (held == u"download") {
        // The scripted game of that day, with its line-ups, is not the downloaded one.
        ASSERT_TRUE(roster::deleteGame(x.game().gameId()));
        ASSERT_TRUE(download(QStringLiteral("5/4/2024"), "1,0,501"));
    } else if (held == u"scored") {
        game = x.game().gameId();
        x.score(game, u"B");
        correct(game, [](games::GameEdit& g) { g.ar = 1; });
    } else {
        ASSERT_TRUE(roster::deleteGame(x.game().gameId()));
        game = x.newGame(QStringLiteral("5/4/2024"), QStringLiteral("7:00 PM"));
        correct(game, [](games::GameEdit& g) { g.ar = 1; });
        ASSERT_TRUE(games::prepareHandStats(game));
    }
    const QString row = QStringLiteral("SELECT ID || '|' || Status || '|' || AR || '|' || HR FROM Game WHERE "
                                       "WhenPlayed LIKE '2024-05-04%'");
    const QString before = APPGLOB::gDatabase.queryValue(row).toString();

    const QStringList runs = QString::fromLatin1(c.record).split(u',');
    const exchange::RosterImportResult r = downloaded(QStringLiteral("5/4/2024"), c.record);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed LIKE '2024-05-04%'")), 1);
    if (held == u"download") {
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(row).toString().section(u'|', 2),
            runs.value(2) == u"0" ? QStringLiteral("0|0") : runs.value(0) + u'|' + runs.value(1));
    } else {
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(row).toString(), before);
    }
    const QStringList expected = c.service
        ? QStringList {QStringLiteral("Game ID %1, Visitors at Home Team on 5/4/2024 at 7:00 PM: held here as Final, "
                                      "Visitors 1, Home Team 0, won by Visitors; the service has %2.")
                           .arg(game)
                           .arg(QString::fromLatin1(c.service))}
        : QStringList();
    EXPECT_EQ(r.keptResults.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(boxes->pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    KeptResult,
    ::testing::Values(KeptResultCase {"scoredSame", "scored", "1,0,501", nullptr},
        KeptResultCase {"scoredRunsCorrected", "scored", "2,0,501", "Final, Visitors 2, Home Team 0, won by Visitors"},
        KeptResultCase {"scoredWinnerChanged", "scored", "1,2,502", "Final, Visitors 1, Home Team 2, won by Home Team"},
        KeptResultCase {"scoredBackToSched", "scored", "0,0,0", "it scheduled, without a result"},
        KeptResultCase {"finalScoreSame", "finalScore", "1,0,501", nullptr},
        KeptResultCase {
            "finalScoreRunsCorrected", "finalScore", "2,0,501", "Final, Visitors 2, Home Team 0, won by Visitors"},
        KeptResultCase {
            "finalScoreWinnerChanged", "finalScore", "1,0,502", "Final, Visitors 1, Home Team 0, won by Home Team"},
        KeptResultCase {"finalScoreBackToSched", "finalScore", "0,0,0", "it scheduled, without a result"},
        KeptResultCase {"downloadSame", "download", "1,0,501", nullptr},
        KeptResultCase {"downloadRunsCorrected", "download", "2,0,501", nullptr},
        KeptResultCase {"downloadWinnerChanged", "download", "1,2,502", nullptr},
        KeptResultCase {"downloadBackToSched", "download", "0,0,0", nullptr}),
    [](const ::testing::TestParamInfo<KeptResultCase>& row) { return std::string(row.param.name); });

struct HeldOtherwiseCase
{
    const char* name;
    const char* time; // the held game's time, as the scorekeeper wrote it
    bool otherLeague; // the service's league is not the one the held game names (one the import created)
    const char* otherId; // a service id the held game took from an earlier download (the other half)
    bool played; // the service's record is Final, 1 to 0 (else scheduled)
    int games; // games of the day afterwards
    const char* heldId; // the held game's service id afterwards
    bool named; // the closing message names both games
};

void PrintTo(const HeldOtherwiseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldOtherwise : public Installations, public ::testing::WithParamInterface<HeldOtherwiseCase>
{
};

// Catches the service's record of a game scored here added as a second game beside it, counted
// twice in the standings, because the held game's time is written otherwise ("7:00pm", "19:00") or
// its league is another; a record of another time added beside it without a word; and the held
// game of another service id (a doubleheader's other half) taken for the record's.
TEST_P(HeldOtherwise, IsTheRecordsGameWhereItsTimeMayAgree)
{
    const HeldOtherwiseCase& c = GetParam();
    Scorekeeper x(*boxes);
    const qint32 held = x.game().gameId();
    correct(held, [&c](games::GameEdit& g) { g.time = QString::fromLatin1(c.time); });
    x.score(held, u"B");
    const QString league = c.otherLeague ? QStringLiteral("1,\"1001\",\"Service League\",\"9\",\"\"\r\n")
                                         : QStringLiteral("1,\"1001\",\"Test League\",\"9\",\"\"\r\n");
    const QString teams = QStringLiteral("2,\"501\",\"1001\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                                         "2,\"502\",\"1001\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n");
    // The service's game record of that day: runs and winner as "1,0,501".
    const auto gameRecord = [](const char* id, const QString& time, const char* result) {
        const QStringList r = QString::fromLatin1(result).split(u',');
        return QStringLiteral("4,\"%1\",\"%2\",\"%3\",\"5/4/2024\",\"%4\",\"1001\",\"501\",\"1001\",\"502\",\"%5\","
                              "\"Park\"\r\n")
            .arg(QLatin1String(id), r.value(0), r.value(1), time, r.value(2));
    };
    const auto importFile = [](const QString& records) {
        return exchange::importRosterFile(APPGLOB::gDatabase, records.toLatin1(), {9, 0});
    };
    if (c.otherId) {
        ASSERT_TRUE(importFile(league + teams + gameRecord(c.otherId, QString::fromLatin1(c.time), "0,0,0")).ok);
    }
    const QString before
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status || AR || HR FROM Game WHERE ID = ?"), {held})
              .toString();

    const exchange::RosterImportResult r
        = importFile(league + teams + gameRecord("9001", QStringLiteral("7:00 PM"), c.played ? "1,0,501" : "0,0,0"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed LIKE '2024-05-04%'")), c.games);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed LIKE '2024-05-04%' AND Status = "
                                   "'Final'")),
        c.games == 2 && c.played ? 2 : 1);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT RuvataID FROM Game WHERE ID = ?"), {held}).toString(),
        QString::fromLatin1(c.heldId));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status || AR || HR FROM Game WHERE ID = ?"), {held})
                  .toString(),
        before);
    const QStringList named = c.named
        ? QStringList {QStringLiteral("The service's game 9001, Visitors at Home Team on 5/4/2024 at 7:00 PM (Final, "
                                      "Visitors 1, Home Team 0, won by Visitors): game ID %1 of that day and teams, at "
                                      "%2, held here without the service's id, may be it.")
                           .arg(held)
                           .arg(QString::fromLatin1(c.time))}
        : QStringList();
    EXPECT_EQ(r.notAdded.join(u'\n').toStdString(), named.join(u'\n').toStdString());
    // The scored game is a tie; a second played game, the service's, is the Visitors' win.
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT Wins || '-' || Losses || '-' || Ties FROM Team WHERE ID = ?"),
                      {x.game().visitorTeamId()})
                  .toString(),
        c.games == 2 && c.played ? QStringLiteral("1-0-1") : QStringLiteral("0-0-1"));
    EXPECT_EQ(boxes->pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    HeldOtherwise,
    ::testing::Values(HeldOtherwiseCase {"lowerCasePm_final", "7:00pm", false, nullptr, true, 1, "9001", false},
        HeldOtherwiseCase {"lowerCasePm_sched", "7:00pm", false, nullptr, false, 1, "9001", false},
        HeldOtherwiseCase {"twentyFourHours_final", "19:00", false, nullptr, true, 1, "9001", false},
        HeldOtherwiseCase {"twentyFourHours_sched", "19:00", false, nullptr, false, 1, "9001", false},
        HeldOtherwiseCase {"otherLeague_final", "7:00 PM", true, nullptr, true, 1, "9001", false},
        HeldOtherwiseCase {"otherLeague_sched", "7:00 PM", true, nullptr, false, 1, "9001", false},
        HeldOtherwiseCase {"fivePast_final", "7:05 PM", false, nullptr, true, 1, "0", true},
        HeldOtherwiseCase {"fivePast_sched", "7:05 PM", false, nullptr, false, 2, "0", false},
        HeldOtherwiseCase {"otherHalf_final", "7:00pm", false, "9002", true, 2, "9002", false},
        HeldOtherwiseCase {"otherHalf_sched", "7:00pm", false, "9002", false, 2, "9002", false}),
    [](const ::testing::TestParamInfo<HeldOtherwiseCase>& row) { return std::string(row.param.name); });

class HeldHalf : public Installations, public ::testing::WithParamInterface<bool>
{
};

// Catches a doubleheader's other half, played, not added (and named as maybe the held game) where
// the service lists it before the half scored here without the service's id, which the later record
// then takes: the held game is that record's, at its own time, so the other half is added.
TEST_P(HeldHalf, LeavesTheOtherHalfAddedWhateverTheRecordsOrder)
{
    const bool otherHalfFirst = GetParam();
    Scorekeeper x(*boxes);
    const qint32 held = x.game().gameId();
    x.score(held, u"B");
    const QString scoredHalf = QStringLiteral(
        "4,\"9004\",\"0\",\"0\",\"5/4/2024\",\"7:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"0\",\"Park\"\r\n");
    const QString otherHalf = QStringLiteral(
        "4,\"9003\",\"3\",\"1\",\"5/4/2024\",\"1:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"501\",\"Park\"\r\n");
    const exchange::RosterImportResult r
        = downloadedRecords(otherHalfFirst ? otherHalf + scoredHalf : scoredHalf + otherHalf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT group_concat(RuvataID || '|' || Status || '|' || AR || '|' || HR "
                                             "|| '|' || WhenPlayedTime, ', ') FROM (SELECT * FROM Game ORDER BY "
                                             "RuvataID)"))
                  .toString(),
        QStringLiteral("9003|Final|3|1|1:00 PM, 9004|Final|0|0|7:00 PM"));
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT RuvataID FROM Game WHERE ID = ?"), {held}).toString(),
        QStringLiteral("9004"));
    EXPECT_EQ(r.notAdded, QStringList());
    EXPECT_EQ(boxes->pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldHalf, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& row) {
    return std::string(row.param ? "otherHalfFirst" : "heldHalfFirst");
});

enum class HeldTeam
{
    Renamed, // downloaded as the service's team 501, renamed "Blue Sox" in the team window
    SameName, // downloaded as the service's team 501
    LocalNamesake, // a "Visitors" made in the team window, no service id
};

struct PreselectedCase
{
    const char* name;
    HeldTeam held;
    bool createAnyway; // the user chooses "Create Team" for the visitors whatever is preselected
};

void PrintTo(const PreselectedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreselectedTeam : public Installations, public ::testing::WithParamInterface<PreselectedCase>
{
};

// Catches the import window preselecting "Create Team" for the file's team of a service id a held
// team carries under another name (the name match alone), which makes a second team of that id:
// after the next download both read the service's name and share the standings. A team created
// anyway never takes a service id a held team carries.
TEST_P(PreselectedTeam, IsTheHeldTeamOfItsServiceId)
{
    const PreselectedCase& c = GetParam();
    const QString teams = QStringLiteral("1,\"1001\",\"Test League\",\"9\",\"\"\r\n"
                                         "2,\"501\",\"1001\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                                         "2,\"502\",\"1001\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n");
    {
        // The scorer downloaded the league too: the file's teams carry the service's ids.
        Scorekeeper x(*boxes);
        ASSERT_TRUE(downloadOnly(teams));
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    if (c.held == HeldTeam::LocalNamesake) {
        roster::TeamRecord visitors;
        visitors.name = QStringLiteral("Visitors");
        ASSERT_NE(roster::saveTeam(visitors), 0);
    } else {
        ASSERT_TRUE(downloadOnly(teams));
        if (c.held == HeldTeam::Renamed) {
            renameTeam(qint32(count(QStringLiteral("SELECT ID FROM Team WHERE RuvataID = '501'"))),
                QStringLiteral("Blue Sox"));
        }
    }
    const qint32 heldVisitors = qint32(count(QStringLiteral("SELECT min(ID) FROM Team")));

    const exchange::ExportedGame game = exchange::readGameExport(file(dir, "game.mdb"));
    exchange::ImportTargets targets = exchange::preselectedTargets(APPGLOB::gDatabase, game);
    EXPECT_EQ(targets.aTeam, heldVisitors);
    if (c.createAnyway) {
        targets.aTeam = 0;
    }
    const exchange::ImportOutcome imported = exchange::importGameExport(game, targets);
    if (c.createAnyway) {
        EXPECT_EQ(APPGLOB::gDatabase
                      .queryValue(QStringLiteral("SELECT RuvataID FROM Team WHERE ID = ?"), {imported.targets.aTeam})
                      .toString(),
            c.held == HeldTeam::LocalNamesake ? QStringLiteral("501") : QStringLiteral("0"));
    }
    // The service's result of the game, downloaded.
    ASSERT_TRUE(downloadOnly(teams
        + QStringLiteral("4,\"9001\",\"0\",\"0\",\"5/4/2024\",\"7:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"0\","
                         "\"Park\"\r\n")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Team WHERE RuvataID = '501'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Team WHERE RuvataID = '502'")), 1);
    // A game imported for a team created beside the service's is that team's, not the service's game.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")),
        c.createAnyway && c.held != HeldTeam::LocalNamesake ? 2 : 1);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    PreselectedTeam,
    ::testing::Values(PreselectedCase {"renamed", HeldTeam::Renamed, false},
        PreselectedCase {"renamedCreatedAnyway", HeldTeam::Renamed, true},
        PreselectedCase {"sameName", HeldTeam::SameName, false},
        PreselectedCase {"sameNameCreatedAnyway", HeldTeam::SameName, true},
        PreselectedCase {"localNamesake", HeldTeam::LocalNamesake, false},
        PreselectedCase {"localNamesakeCreatedAnyway", HeldTeam::LocalNamesake, true}),
    [](const ::testing::TestParamInfo<PreselectedCase>& row) { return std::string(row.param.name); });

// Every team's standing as stored, and as a count of its Final games says (visitor's runs against
// home runs; equal or missing runs a tie).
std::pair<QStringList, QStringList> storedAndCountedStandings()
{
    std::pair<QStringList, QStringList> out;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral(
             "SELECT Name || ' ' || Wins || '-' || Losses || '-' || Ties || ' ' || printf('%.3f', WinPct), Name || "
             "' ' || (SELECT coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR > g.HR ELSE g.HR > g.AR END), 0) || "
             "'-' || coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR < g.HR ELSE g.HR < g.AR END), 0) || '-' || "
             "(count(*) - coalesce(sum(g.AR <> g.HR), 0)) FROM Game g WHERE t.ID IN (g.ATeamID, g.HTeamID) AND "
             "g.Status = 'Final') FROM Team t ORDER BY ID"))) {
        out.first << r.value(0).toString();
        out.second << r.value(1).toString();
    }
    return out;
}

// Catches standings that leave out a played game the download adds, or keep the outcome of one it
// corrects, until the league's Calc.
TEST_F(Installations, DownloadedPlayedGamesCountInTheStandingsAtOnce)
{
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    const QString league = QStringLiteral("1,\"51\",\"Test League\",\"9\",\"\"\r\n"
                                          "2,\"100\",\"51\",\"Visitors\",\"\",\"\",\"\",\"\"\r\n"
                                          "2,\"200\",\"51\",\"Home Team\",\"\",\"\",\"\",\"\"\r\n");
    const auto game = [&league](const char* id, const char* result) {
        const QStringList r = QString::fromLatin1(result).split(u',');
        return downloadOnly(league
            + QStringLiteral("4,\"%1\",\"%2\",\"%3\",\"5/4/2024\",\"7:00 PM\",\"51\",\"100\",\"51\",\"200\",\"%4\","
                             "\"Field 1\"\r\n")
                  .arg(QLatin1String(id), r.value(0), r.value(1), r.value(2)));
    };
    ASSERT_TRUE(game("7", "1,0,100"));
    auto [stored, counted] = storedAndCountedStandings();
    EXPECT_EQ(stored, (QStringList {"Visitors 1-0-0 1.000", "Home Team 0-1-0 0.000"}));
    EXPECT_EQ(counted, (QStringList {"Visitors 1-0-0", "Home Team 0-1-0"}));
    // The service corrects the result: the home team won.
    ASSERT_TRUE(game("7", "0,2,200"));
    std::tie(stored, counted) = storedAndCountedStandings();
    EXPECT_EQ(stored, (QStringList {"Visitors 0-1-0 0.000", "Home Team 1-0-0 1.000"}));
    EXPECT_EQ(counted, (QStringList {"Visitors 0-1-0", "Home Team 1-0-0"}));
    // A second played game, and the first back to the schedule.
    ASSERT_TRUE(game("8", "3,1,100"));
    ASSERT_TRUE(game("7", "0,0,0"));
    std::tie(stored, counted) = storedAndCountedStandings();
    EXPECT_EQ(stored, (QStringList {"Visitors 1-0-0 1.000", "Home Team 0-1-0 0.000"}));
    EXPECT_EQ(counted, (QStringList {"Visitors 1-0-0", "Home Team 0-1-0"}));
    // The league's Calc then finds nothing more to count.
    roster::recalcStandings(1);
    EXPECT_EQ(storedAndCountedStandings().first, stored);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

} // namespace

namespace {

// How the receiving installation holds the scorekeeper's game of 5/4/2024 at 7:00 PM (0 to 0, the
// Visitors at the Home Team) before another scorer's file of it comes in.
enum class HeldAs
{
    Scored, // from the scorekeeper's file, with its plays
    Download, // the service's played game of the roster download: no plays
    Purged, // from the scorekeeper's file, its plays then removed by New Season's purge
    FinalScore, // its final score typed in the game window here: no plays
};

// The file's game: another scorer's, scored pitch by pitch or entered as a final score, and what
// differs from the held game.
enum class Copied
{
    Scored,
    FinalScore,
};

enum class Differs
{
    FivePast, // at 7:05 PM
    NextDay, // on 5/5/2024
    Runs, // the visitors given a run in the game window
    Sides, // scored and exported, then its home and visitors corrected in the game window
    SidesFivePast, // home and visitors the other way round, at 7:05 PM
    SidesNextDay, // home and visitors the other way round, on 5/5/2024
};

struct HeldWithoutPlaysCase
{
    HeldAs held;
    Copied copied;
    Differs differs;
};

std::string heldWithoutPlaysName(const ::testing::TestParamInfo<HeldWithoutPlaysCase>& row)
{
    static const char* const held[] = {"heldScored", "heldDownload", "heldPurged", "heldFinalScore"};
    static const char* const copied[] = {"_scored_", "_finalScore_"};
    static const char* const differs[] = {"fivePast", "nextDay", "runs", "sides", "sidesFivePast", "sidesNextDay"};
    return std::string(held[int(row.param.held)]) + copied[int(row.param.copied)] + differs[int(row.param.differs)];
}

void PrintTo(const HeldWithoutPlaysCase& c, std::ostream* os)
{
    *os << int(c.held) << '/' << int(c.copied) << '/' << int(c.differs);
}

class HeldWithoutPlays : public Installations, public ::testing::WithParamInterface<HeldWithoutPlaysCase>
{
};

// The game window's correction of a game whose home and visitors were entered the wrong way round.
void swapSides(games::GameEdit& g)
{
    std::swap(g.visitorId, g.homeId);
    std::swap(g.ar, g.hr);
    std::swap(g.ah, g.hh);
    std::swap(g.ae, g.he);
}

// The receiver holds the scorekeeper's 5/4/2024 game as held says (held.mdb is its file).
void holdGame(HeldAs held, const QDir& dir)
{
    switch (held) {
    case HeldAs::Scored:
    case HeldAs::Purged:
        ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
        if (held == HeldAs::Purged) {
            ASSERT_EQ(maintenance::purgeSeason({.plays = true}), maintenance::PurgeOutcome::Purged);
        }
        break;
    case HeldAs::Download:
        ASSERT_TRUE(downloadRecords(QString::fromLatin1(DOWNLOADED_GAME)));
        break;
    case HeldAs::FinalScore: {
        ASSERT_EQ(typedGame(QStringLiteral("7:00 PM")), 1);
        ASSERT_TRUE(games::prepareHandStats(1));
        break;
    }
    }
}

// Catches another scorer's copy of a game held without plays (the service's result, a game whose
// plays New Season removed, a final score typed here) imported as a second game without a word
// because its time or day differs a little, or because a side without plays never has equal plays;
// and a copy with its home and visitors corrected imported beside the held game, counting it twice,
// also at another time or on the next day. No keeps one game, its statistics lines and standings; the question names
// the file's game.
TEST_P(HeldWithoutPlays, IsAskedAboutNamingTheFilesGame)
{
    const HeldWithoutPlaysCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "held.mdb"));
        if (c.differs == Differs::Sides) {
            correct(x.game().gameId(), swapSides);
            exportAsOlderFile(x, x.game().gameId(), file(dir, "copy.mdb"));
        } else {
            const bool nextDay = c.differs == Differs::NextDay || c.differs == Differs::SidesNextDay;
            const bool fivePast = c.differs == Differs::FivePast || c.differs == Differs::SidesFivePast;
            const char* const day = nextDay ? "5/5/2024" : "5/4/2024";
            const char* const time = fivePast ? "7:05 PM" : "7:00 PM";
            qint32 copy = 0;
            if (c.copied == Copied::Scored) {
                copy = x.newGame(QString::fromLatin1(day), QString::fromLatin1(time));
                x.score(copy, u"B");
            } else {
                copy = finalScore(x, day, time);
            }
            if (c.differs == Differs::Runs) {
                correct(copy, [](games::GameEdit& g) { g.ar = 1; });
            }
            if (c.differs == Differs::SidesFivePast || c.differs == Differs::SidesNextDay) {
                correct(copy, swapSides);
            }
            x.exportTo(copy, file(dir, "copy.mdb"));
        }
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    holdGame(c.held, dir);
    const QStringList asked = expectOutcome(file(dir, "copy.mdb"), Outcome::Asked);
    QString fileGame;
    switch (c.differs) {
    case Differs::FivePast:
        fileGame = QStringLiteral("Visitors 0 at Home Team 0 on 5/4/2024 at 7:05 PM");
        break;
    case Differs::NextDay:
        fileGame = QStringLiteral("Visitors 0 at Home Team 0 on 5/5/2024 at 7:00 PM");
        break;
    case Differs::Runs:
        fileGame = QStringLiteral("Visitors 1 at Home Team 0 on 5/4/2024 at 7:00 PM");
        break;
    case Differs::Sides:
        fileGame = QStringLiteral("Home Team 0 at Visitors 0 on 5/4/2024 at 7:00 PM, Field 1");
        break;
    case Differs::SidesFivePast:
        fileGame = QStringLiteral("Home Team 0 at Visitors 0 on 5/4/2024 at 7:05 PM");
        break;
    case Differs::SidesNextDay:
        fileGame = QStringLiteral("Home Team 0 at Visitors 0 on 5/5/2024 at 7:00 PM");
        break;
    }
    for (const QString& question : asked) {
        EXPECT_TRUE(question.contains(QStringLiteral("\r\ngame ID 1, "))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("the file's game: ") + fileGame)) << question.toStdString();
    }
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

constexpr HeldWithoutPlaysCase heldWithoutPlays(HeldAs held, Copied copied, Differs differs)
{
    return {held, copied, differs};
}

INSTANTIATE_TEST_SUITE_P(Cases,
    HeldWithoutPlays,
    ::testing::Values(heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::FivePast),
        heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::NextDay),
        heldWithoutPlays(HeldAs::Download, Copied::FinalScore, Differs::FivePast),
        heldWithoutPlays(HeldAs::Download, Copied::FinalScore, Differs::NextDay),
        heldWithoutPlays(HeldAs::Purged, Copied::Scored, Differs::FivePast),
        heldWithoutPlays(HeldAs::Purged, Copied::Scored, Differs::NextDay),
        heldWithoutPlays(HeldAs::Purged, Copied::FinalScore, Differs::FivePast),
        heldWithoutPlays(HeldAs::Purged, Copied::FinalScore, Differs::NextDay),
        heldWithoutPlays(HeldAs::FinalScore, Copied::Scored, Differs::FivePast),
        heldWithoutPlays(HeldAs::FinalScore, Copied::Scored, Differs::NextDay),
        heldWithoutPlays(HeldAs::FinalScore, Copied::FinalScore, Differs::FivePast),
        heldWithoutPlays(HeldAs::FinalScore, Copied::FinalScore, Differs::NextDay),
        // The file's runs and sides, beside a held game of any kind.
        heldWithoutPlays(HeldAs::Scored, Copied::Scored, Differs::Runs),
        heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::Runs),
        heldWithoutPlays(HeldAs::FinalScore, Copied::FinalScore, Differs::Runs),
        heldWithoutPlays(HeldAs::Scored, Copied::Scored, Differs::Sides),
        heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::Sides),
        heldWithoutPlays(HeldAs::Purged, Copied::Scored, Differs::Sides),
        heldWithoutPlays(HeldAs::FinalScore, Copied::Scored, Differs::Sides),
        // Home and visitors the other way round as well, a side without plays.
        heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::Download, Copied::Scored, Differs::SidesNextDay),
        heldWithoutPlays(HeldAs::Download, Copied::FinalScore, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::Download, Copied::FinalScore, Differs::SidesNextDay),
        heldWithoutPlays(HeldAs::Purged, Copied::Scored, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::Purged, Copied::Scored, Differs::SidesNextDay),
        heldWithoutPlays(HeldAs::Purged, Copied::FinalScore, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::Purged, Copied::FinalScore, Differs::SidesNextDay),
        heldWithoutPlays(HeldAs::FinalScore, Copied::Scored, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::FinalScore, Copied::Scored, Differs::SidesNextDay),
        heldWithoutPlays(HeldAs::FinalScore, Copied::FinalScore, Differs::SidesFivePast),
        heldWithoutPlays(HeldAs::FinalScore, Copied::FinalScore, Differs::SidesNextDay)),
    heldWithoutPlaysName);

// Two games of the fixture's teams written at the scorekeeper's as held.mdb and copy.mdb, each with
// its own identity.
struct TwoGamesCase
{
    const char* name;
    std::function<void(Scorekeeper&, const QDir&)> games;
};

void PrintTo(const TwoGamesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoGames : public Installations, public ::testing::WithParamInterface<TwoGamesCase>
{
};

// Catches two real games asked about as one by the rules for games without plays or with their
// sides corrected: a doubleheader at 1:00 PM and 7:00 PM whose games keep different plays (also with
// the home and visitors of the second the other way round), forfeits entered as final scores a week
// apart.
TEST_P(TwoGames, AreImportedWithoutAQuestion)
{
    {
        Scorekeeper x(*boxes);
        GetParam().games(x, dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    expectOutcome(file(dir, "copy.mdb"), Outcome::Imported);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

// The scripted game at 1:00 PM (Abel's ball and single) and a game at 7:00 PM (his strike and
// single), its sides then corrected when swapped.
std::function<void(Scorekeeper&, const QDir&)> doubleheaderOneAndSeven(bool swapped)
{
    return [swapped](Scorekeeper& x, const QDir& dir) {
        correct(x.game().gameId(), [](games::GameEdit& g) { g.time = QStringLiteral("1:00 PM"); });
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "held.mdb"));
        const qint32 second = x.newGame(QStringLiteral("5/4/2024"), QStringLiteral("7:00 PM"));
        x.score(second, u"S");
        if (swapped) {
            correct(second, swapSides);
        }
        x.exportTo(second, file(dir, "copy.mdb"));
    };
}

INSTANTIATE_TEST_SUITE_P(Cases,
    TwoGames,
    ::testing::Values(TwoGamesCase {"doubleheader", doubleheaderOneAndSeven(false)},
        TwoGamesCase {"doubleheaderSidesSwapped", doubleheaderOneAndSeven(true)},
        // The next day, home and visitors the other way round: the same runs in each place, but the
        // other team won.
        TwoGamesCase {"finalScoresNextDaySwappedOtherWinner",
            [](Scorekeeper& x, const QDir& dir) {
                const qint32 held = finalScore(x, "5/4/2024", "7:00 PM");
                correct(held, [](games::GameEdit& g) { g.ar = 1; });
                x.exportTo(held, file(dir, "held.mdb"));
                const qint32 copy = finalScore(x, "5/5/2024", "7:00 PM");
                correct(copy, [](games::GameEdit& g) { g.hr = 1; });
                correct(copy, swapSides);
                x.exportTo(copy, file(dir, "copy.mdb"));
            }},
        TwoGamesCase {"forfeitsAWeekApart",
            [](Scorekeeper& x, const QDir& dir) {
                for (const bool held : {true, false}) {
                    const qint32 game = finalScore(x, held ? "5/4/2024" : "5/11/2024", "7:00 PM");
                    correct(game, [](games::GameEdit& g) { g.ar = 9; });
                    x.exportTo(game, file(dir, held ? "held.mdb" : "copy.mdb"));
                }
            }}),
    [](const ::testing::TestParamInfo<TwoGamesCase>& row) { return std::string(row.param.name); });

struct OwnCorrectionCase
{
    const char* name;
    std::function<void(games::GameEdit&)> correction;
    const char* says; // what the refusal says of the copy
};

void PrintTo(const OwnCorrectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class OwnCorrection : public Installations, public ::testing::WithParamInterface<OwnCorrectionCase>
{
};

// Catches the refusal of a game's own file, written after it was corrected in the game window, that
// calls the corrected game another game whose identity it took (its day or its home and visitors
// corrected), or that names nothing where the file adds umpires or comments.
TEST_P(OwnCorrection, IsRefusedNamingTheCorrection)
{
    const OwnCorrectionCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "held.mdb"));
        correct(x.game().gameId(), c.correction);
        x.exportTo(x.game().gameId(), file(dir, "copy.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_EQ(importAsPreselected(file(dir, "held.mdb")).gameId, 1);
    const ImportSeen seen = importPreselectedAnswering(file(dir, "copy.mdb"), true);
    EXPECT_EQ(seen.refusalNumber, exchange::ERR_ALREADY_IMPORTED) << seen.refusalText;
    EXPECT_TRUE(seen.refusal.startsWith(QStringLiteral("This game is already in the database: game ID 1, ")))
        << seen.refusalText;
    EXPECT_TRUE(seen.refusal.contains(QString::fromUtf8(c.says))) << seen.refusalText;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), 1);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    OwnCorrection,
    ::testing::Values(
        OwnCorrectionCase {"dayCorrected",
            [](games::GameEdit& g) { g.date = QStringLiteral("5/5/2024"); },
            "The file's copy is that game with its day corrected (the file's game: Visitors 0 at Home Team 0 on "
            "5/5/2024 at 7:00 PM, Field 1). It is not imported again; to take the correction, correct that game in "
            "the game window"},
        OwnCorrectionCase {"sidesCorrected",
            swapSides,
            "The file's copy is that game with its home and visitors corrected (the file's game: Home Team 0 at "
            "Visitors 0 on 5/4/2024 at 7:00 PM, Field 1). It is not imported again; to take the correction, correct "
            "that game in the game window"},
        OwnCorrectionCase {"umpireAdded",
            [](games::GameEdit& g) { g.umpires = QStringLiteral("Ann Lee"); },
            " The file's copy differs in its umpires. "},
        OwnCorrectionCase {"commentsAdded",
            [](games::GameEdit& g) { g.comments = QStringLiteral("Rain delay"); },
            " The file's copy differs in its comments. "}),
    [](const ::testing::TestParamInfo<OwnCorrectionCase>& row) { return std::string(row.param.name); });

// The service's schedule of 5/4/2024 for the Visitors at the Home Team, not played yet: its game 7 at
// 7:00 PM, and with otherHalf its game 8 at 1:00 PM.
QString scheduled(bool otherHalf)
{
    QString records = QStringLiteral(
        "4,\"7\",\"0\",\"0\",\"5/4/2024\",\"7:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"0\",\"Field 1\"\r\n");
    if (otherHalf) {
        records
            += QStringLiteral("4,\"8\",\"0\",\"0\",\"5/4/2024\",\"1:00 PM\",\"1001\",\"501\",\"1001\",\"502\",\"0\","
                              "\"Field 1\"\r\n");
    }
    return records;
}

// How the receiving installation holds the schedule before the scorekeeper's game 7 comes in.
enum class Schedule
{
    Downloaded, // the service's games 7 (7:00 PM, the file's service id) and 8 (1:00 PM, the other half)
    Typed, // 7:00 PM, typed in the game window: no service id
    TypedLateStart, // as Typed, the file's game at 7:05 PM
    OtherHalfOnly, // the service's game 8 at 1:00 PM alone
    TypedOnTheBoard, // as Typed, the game on the scoring board: a game under way, asked about as another
};

struct ScheduledCase
{
    Schedule schedule;
    bool finalScore; // the file's game entered as a final score; else scored pitch by pitch
    std::optional<bool> answer; // to the question of a late start; none: no question is asked
};

std::string scheduledName(const ::testing::TestParamInfo<ScheduledCase>& row)
{
    static const char* const schedules[]
        = {"downloaded", "typed", "typedLateStart", "otherHalfOnly", "typedOnTheBoard"};
    const ScheduledCase& c = row.param;
    std::string name = std::string(schedules[int(c.schedule)]) + (c.finalScore ? "_finalScore" : "_scored");
    if (c.answer) {
        name += *c.answer ? "_yes" : "_no";
    }
    return name;
}

void PrintTo(const ScheduledCase& c, std::ostream* os)
{
    *os << int(c.schedule) << '/' << c.finalScore;
}

class ScheduledGame : public Installations, public ::testing::WithParamInterface<ScheduledCase>
{
};

// Catches the scorekeeper's game refused as the scheduled game of its service id that is not played
// yet, asked about as another game beside the scheduled game of its time (Yes then counting the slot
// and the game, No importing nothing), and the other half of a doubleheader, scheduled under
// another service id, asked about. The slot is filled without a question: it keeps its ID and
// service id (taking the file's where it has none), holds the file's game and the season counts
// it once, its events still naming it. A slot at another time (a late start) is asked about: Yes
// fills it, No adds the game beside it, no answer imports nothing. The other half stays as it was,
// and so does the game on the scoring board, which may be under way: it is asked about as another
// game.
TEST_P(ScheduledGame, IsFilledByTheScorersGame)
{
    const ScheduledCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        ASSERT_TRUE(downloadRecords(scheduled(false)));
        const qint32 game = x.game().gameId();
        if (c.finalScore) {
            ASSERT_TRUE(games::prepareHandStats(game));
        } else {
            x.score(game, u"B");
        }
        correct(game, [&c](games::GameEdit& g) {
            g.ar = 1;
            if (c.schedule == Schedule::TypedLateStart) {
                g.time = QStringLiteral("7:05 PM");
            }
        });
        ASSERT_EQ(
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT RuvataID FROM Game WHERE ID = ?"), {game}).toString(),
            QStringLiteral("7"));
        x.exportTo(game, file(dir, "game.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    switch (c.schedule) {
    case Schedule::Downloaded:
        ASSERT_TRUE(downloadRecords(scheduled(true)));
        break;
    case Schedule::OtherHalfOnly:
        ASSERT_TRUE(downloadRecords(scheduled(true).section(QStringLiteral("\r\n"), 1)));
        break;
    case Schedule::Typed:
    case Schedule::TypedLateStart:
    case Schedule::TypedOnTheBoard: {
        ASSERT_EQ(typedGame(QStringLiteral("7:00 PM")), 1);
        break;
    }
    }
    const QString otherHalf = QStringLiteral("SELECT group_concat(ID || '|' || Status || '|' || AR || '|' || HR || "
                                             "'|' || RuvataID || '|' || WhenPlayedTime, ', ') FROM Game WHERE "
                                             "RuvataID = '8'");
    const QString otherHalfBefore = APPGLOB::gDatabase.queryValue(otherHalf).toString();
    const qint64 slotsBefore = count(QStringLiteral("SELECT count(*) FROM Game"));
    // An event of the schedule names game 1.
    games::saveEvent(0, QStringLiteral("Spring Cup"), {}, std::vector<qint32> {1});

    QStringList asked;
    QStringList askedOfSlots;
    const auto ask = [&asked](const QString& q) {
        asked << q;
        return true;
    };
    if (c.answer) {
        // Without an answer nothing is imported.
        const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
        const ImportSeen none = seenImporting(
            [this](const exchange::AnotherGameQuestion& a) { importAsPreselected(file(dir, "game.mdb"), a); }, true);
        EXPECT_EQ(none.refusalNumber, exchange::ERR_NOT_ANOTHER_GAME) << none.refusalText;
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    if (c.schedule == Schedule::TypedOnTheBoard) {
        frame::setCurrentGameSource([] { return frame::CurrentGameView {1, QStringLiteral("Sched")}; });
    }
    exchange::ImportOutcome out;
    try {
        out = importAsPreselected(file(dir, "game.mdb"), ask, [&askedOfSlots, &c](const QString& q) {
            askedOfSlots << q;
            return c.answer;
        });
    } catch (const dao::Error& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    frame::setCurrentGameSource(nullptr);
    EXPECT_EQ(asked.size(), c.schedule == Schedule::TypedOnTheBoard ? 1 : 0);
    ASSERT_EQ(askedOfSlots.size(), c.answer ? 1 : 0);
    if (c.answer) {
        EXPECT_EQ(askedOfSlots.constFirst(),
            QStringLiteral("The file's game is known as none of the games in the database. These games of its teams "
                           "are scheduled and not played yet, but not at the file's time (the file's game: Visitors 1 "
                           "at Home Team 0 on 5/4/2024 at 7:05 PM, Field 1):\r\ngame ID 1, Visitors at Home Team on "
                           "5/4/2024 at 7:00 PM\r\nIs the file's game game ID 1, started late or moved? Yes puts the "
                           "file's game in its place; No imports it as another game beside it."));
    }
    // The slot it fills: downloaded or typed first, so game 1.
    const bool fills = c.schedule == Schedule::Downloaded || c.schedule == Schedule::Typed || c.answer.value_or(false);
    EXPECT_EQ(out.filledSlot, fills);
    EXPECT_EQ(out.gameId, fills ? 1 : slotsBefore + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Game")), slotsBefore + (fills ? 0 : 1));
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT Status || '|' || AR || '|' || HR || '|' || "
                                             "RuvataID || '|' || (SELECT count(*) FROM Stats WHERE "
                                             "GameID = ?1) FROM Game WHERE ID = ?1"),
                      {out.gameId})
                  .toString(),
        QStringLiteral("Final|1|0|7|%1").arg(statisticsLinesOf(file(dir, "game.mdb"))));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {out.gameId}) > 0, !c.finalScore);
    // A slot left beside it is still the schedule's, not played.
    if (!fills && c.schedule != Schedule::OtherHalfOnly) {
        EXPECT_EQ(APPGLOB::gDatabase
                      .queryValue(QStringLiteral("SELECT Status || '|' || AR || '|' || HR || '|' || "
                                                 "RuvataID || '|' || WhenPlayedTime FROM Game WHERE ID = "
                                                 "1"))
                      .toString(),
            QStringLiteral("Sched|0|0|0|7:00 PM"));
    }
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(otherHalf).toString(), otherHalfBefore);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM EventGame e JOIN Game g ON g.ID = e.GameID WHERE g.ID = 1")), 1);
    const auto [stored, counted] = standingsAndCountedGames();
    EXPECT_EQ(stored, (QStringList {"Home Team 0-1-0", "Visitors 1-0-0"}));
    EXPECT_EQ(counted, stored);
    recalcEveryLeague();
    EXPECT_EQ(standingsAndCountedGames().first, stored);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    ScheduledGame,
    ::testing::Values(ScheduledCase {Schedule::Downloaded, false, std::nullopt},
        ScheduledCase {Schedule::Downloaded, true, std::nullopt},
        ScheduledCase {Schedule::Typed, false, std::nullopt},
        ScheduledCase {Schedule::Typed, true, std::nullopt},
        ScheduledCase {Schedule::TypedLateStart, false, true},
        ScheduledCase {Schedule::TypedLateStart, false, false},
        ScheduledCase {Schedule::TypedLateStart, true, true},
        ScheduledCase {Schedule::TypedLateStart, true, false},
        ScheduledCase {Schedule::OtherHalfOnly, false, std::nullopt},
        ScheduledCase {Schedule::OtherHalfOnly, true, std::nullopt},
        ScheduledCase {Schedule::TypedOnTheBoard, false, std::nullopt}),
    scheduledName);

// Catches the late start asked as the first scheduled game of its day where the service lists a
// doubleheader's other half first: Yes filled the 1:00 PM game with the 7:05 PM game, whose own
// 7:00 PM slot stayed to be counted again when the service's result comes. The slot asked about is
// the one nearest the file's time.
TEST_F(Installations, ALateStartIsAskedAsTheSlotNearestItsTime)
{
    {
        Scorekeeper x(*boxes);
        const qint32 game = x.game().gameId();
        x.score(game, u"B");
        correct(game, [](games::GameEdit& g) { g.time = QStringLiteral("7:05 PM"); });
        x.exportTo(game, file(dir, "game.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_TRUE(downloadRecords(scheduled(true).section(QStringLiteral("\r\n"), 1) + scheduled(false)));
    ASSERT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = '7'")).toInt(), 2);
    QStringList askedOfSlots;
    const exchange::ImportOutcome out
        = importAsPreselected(file(dir, "game.mdb"), {}, [&askedOfSlots](const QString& q) {
              askedOfSlots << q;
              return std::optional<bool>(true);
          });
    ASSERT_EQ(askedOfSlots.size(), 1);
    EXPECT_TRUE(askedOfSlots.constFirst().endsWith(
        QStringLiteral("\r\nIs the file's game game ID 2, started late or moved? Yes puts the file's game in its "
                       "place; No imports it as another game beside it.")))
        << askedOfSlots.constFirst().toStdString();
    EXPECT_EQ(out.gameId, 2);
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT group_concat(ID || '|' || RuvataID || '|' || Status || '|' || "
                                             "WhenPlayedTime, ', ') FROM (SELECT * FROM Game ORDER BY ID)"))
                  .toString(),
        QStringLiteral("1|8|Sched|1:00 PM, 2|7|Final|7:05 PM"));
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

} // namespace

namespace {

// Catches the event file's game that takes the place of a game of the service's schedule coming in
// without the service's id, so that its result never reaches the service's game.
TEST_F(Installations, AnEventGameInPlaceOfAServiceGameKeepsItsServiceId)
{
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        exportAsEventFile(x, x.game().gameId(), dir);
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    ASSERT_TRUE(downloadRecords(scheduled(false)));
    ASSERT_NO_FATAL_FAILURE(runEventFile(dir, {1}));
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT group_concat(Status || '|' || RuvataID, ', ') FROM "
                                             "Game"))
                  .toString(),
        QStringLiteral("Final|7"));
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

struct JerseyCase
{
    const char* name;
    // The receiver's player of the Visitors, as the download gives him: last name and jersey; nullptr:
    // the import makes the teams.
    const char* held;
    QStringList shared; // the jerseys the import names as shared
};

void PrintTo(const JerseyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedJersey : public Installations, public ::testing::WithParamInterface<JerseyCase>
{
};

// Catches the game import adding a second wearer of a team's jersey without a word (the file
// spells the player here otherwise, so he is added), which the line-up editor then refuses; a
// player of another jersey, or a team the import makes, shares none.
TEST_P(SharedJersey, IsNamedByTheImport)
{
    const JerseyCase& c = GetParam();
    {
        Scorekeeper x(*boxes);
        x.score(x.game().gameId(), u"B");
        x.exportTo(x.game().gameId(), file(dir, "game.mdb"));
    }
    testsupport::TestDb receiver;
    openAsWorking(receiver.path());
    if (c.held) {
        const QStringList held = QString::fromLatin1(c.held).split(u' ');
        ASSERT_TRUE(
            downloadRecords(QStringLiteral("3,\"601\",\"%1\",\"Pat\",\"%2\",\"501\",\"8\",\"1\",\"R\",\"R\",\"M\"\r\n")
                                .arg(held.at(0), held.at(1))));
    }
    const exchange::ImportOutcome out = importAsPreselected(file(dir, "game.mdb"));
    EXPECT_EQ(out.sharedJerseys, c.shared);
    EXPECT_EQ(boxes->pending(), 0);
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
}

INSTANTIATE_TEST_SUITE_P(Cases,
    SharedJersey,
    ::testing::Values(
        JerseyCase {"spelledOtherwise", "Abell 07", {QStringLiteral("#07 (Visitors): Abel, Pat; Pat Abell")}},
        JerseyCase {"teamsMadeByTheImport", nullptr, {}},
        JerseyCase {"anotherJersey", "Abell 08", {}}),
    [](const ::testing::TestParamInfo<JerseyCase>& row) { return std::string(row.param.name); });

} // namespace
