#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "scoring/GameStatus.h"

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_FIRST;

class LoadGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << "unexpected box: " << m.toStdString();
        };
    }

    scoring::ScoringEngine& engine()
    {
        return game.engine();
    }

    const scoring::BoardModel& board()
    {
        return game.board();
    }

    void setGameField(const char* column, const QVariant& value)
    {
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE Game SET %1 = ? WHERE ID = ?").arg(QLatin1String(column)), {value, game.gameId()});
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
};

// Catches a loader that writes a second blank row on the next load, shows the stored date in its
// stored form, or leaves the game-id label, the play log or the line-ups unfilled.
TEST_F(LoadGame, ScheduledGameShowsItsCaptionLineupsAndOneOpenRow)
{
    game.makeCurrent();
    ASSERT_EQ(board().lstPlayLog.count(), 1);
    EXPECT_EQ(board().lstPlayLog.item(0).text, " ");
    EXPECT_TRUE(board().lstPlayLog.item(0).hasItemData); // the open row, listed as the row it is
    game.makeCurrent(); // loaded again: the open row is there already, and listed as a row
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).codes, " ");
    EXPECT_EQ(rows.at(0).desc, " ");
    EXPECT_EQ(board().Caption, "Tallyvane Baseball  --  5/4/2024  7:00 PM @ Field 1");
    EXPECT_EQ(board().lblgameid, QString::number(game.gameId()));
    EXPECT_EQ(game.current().glCurrentGameID, game.gameId());
    EXPECT_EQ(board().lblStatus, "Sched");
    ASSERT_EQ(board().lstPlayLog.count(), 1);
    EXPECT_EQ(board().lstPlayLog.item(0).itemData, rows.at(0).id);
    EXPECT_EQ(board().ssBattingOrder.textMatrix(1, scoring::LINEUP_NUM), "07");
    EXPECT_EQ(board().lblDef[1].caption, "0");
    EXPECT_FALSE(board().lblOff[SPOT_DUE_UP].visible); // a scheduled game is started by Start
    EXPECT_EQ(board().GrdRHE.textMatrix(1, 0), "Visitors");
}

// Catches writes of the game-id label that do not load, that load again when the id is the current
// one, or an empty label that leaves the old game on the board.
TEST_F(LoadGame, GameIdLabelLoadsAndClears)
{
    const QString id = QString::number(game.gameId());
    engine().setGameIdLabel(id);
    EXPECT_EQ(game.current().glCurrentGameID, game.gameId());
    engine().fmSetStatus(scoring::GameStatus::InProg);
    game.makeCurrent();
    game.batterUp();
    ASSERT_TRUE(board().lblOff[SPOT_AT_BAT].visible);

    engine().setGameIdLabel(id); // the current game: nothing happens
    EXPECT_TRUE(board().lblOff[SPOT_AT_BAT].visible);

    APPGLOB::giSportType = 0;
    engine().setGameIdLabel(QString());
    EXPECT_EQ(game.current().glCurrentGameID, 0);
    EXPECT_EQ(board().Caption, "Tallyvane Softball");
    EXPECT_EQ(game.current().gsGameStatus(), "");
    EXPECT_FALSE(game.current().grsPlays);
    // Without a game the board's sides and colours are those a fresh engine starts with.
    const scoring::ScoringEngine fresh;
    for (const scoring::CurrentGame* g : {static_cast<const scoring::CurrentGame*>(&game.current()), &fresh.game()}) {
        EXPECT_EQ(g->gsHomeSide, "L");
        EXPECT_EQ(g->glVisitorBackColor, 0xFFFFFF);
        EXPECT_EQ(g->glHomeBackColor, 0xFFFFFF);
        EXPECT_EQ(g->glHomeForeColor, 0);
        EXPECT_FALSE(g->grsGame);
    }
    EXPECT_FALSE(board().rsBattingOrder);
    for (int spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
        EXPECT_FALSE(board().lblOff[size_t(spot)].visible) << spot;
    }
    EXPECT_EQ(board().lstPlayLog.count(), 0);
    EXPECT_EQ(board().ssBattingOrder.textMatrix(0, scoring::LINEUP_NAME), "Name");
    EXPECT_EQ(board().lblAwayPitch, "Visitor");
    EXPECT_EQ(board().iHomePitcherRows, 0);

    engine().setGameIdLabel(QStringLiteral("0")); // no game loaded: nothing to do
    EXPECT_EQ(game.current().glCurrentGameID, 0);
    engine().setGameIdLabel(id);
    EXPECT_EQ(board().lblOff[SPOT_AT_BAT].caption, "07");
    EXPECT_EQ(board().lblgameid, id);
}

// Catches a missing game that stays current or leaves the previous game on the board.
TEST_F(LoadGame, MissingGameIsReportedAndNoneIsCurrent)
{
    game.makeCurrent();
    boxes->expect(QStringLiteral("Error! Game ID 9999 is missing!"));
    engine().fmLoadGame(9999);
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(game.current().glCurrentGameID, 0);
    EXPECT_EQ(board().lblgameid, "");
    EXPECT_EQ(board().Caption, "Tallyvane Baseball");
    EXPECT_FALSE(game.current().grsGame);
}

// Catches a database failure while loading that escapes the loader or leaves a half-loaded game.
TEST_F(LoadGame, DatabaseFailureIsReportedAndLeavesNoGame)
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON Play BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    boxes->expectPrefix(QStringLiteral("Error loading game %1\n").arg(game.gameId()));
    engine().fmLoadGame(game.gameId());
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(boxes->titles().constLast(), "Load Game");
    EXPECT_EQ(game.current().glCurrentGameID, 0);
    EXPECT_EQ(board().lblgameid, "");
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
}

// Catches the loader's error box shown while its write transaction still holds the file: a
// refused Game-row total during the replay must roll the load back first, then say so once.
TEST_F(LoadGame, ReplayFailureIsReportedAfterTheRollback)
{
    game.makeCurrent();
    game.startFirstHalfInning();
    game.batterUp();
    game.pitches(u"BS");
    engine().fmLoadGame(0);
    const auto rowsBefore = game.playRows().size();
    // Totals the rows do not bear out, which the replay must write back.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET HR = 99 WHERE ID = ?"), {game.gameId()});
    APPGLOB::gDatabase.execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_totals BEFORE UPDATE ON Game BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    QList<int> depths;
    boxes->onShow = [&depths](const QString&) {
        depths << APPGLOB::gDatabase.transactionDepth();
    };
    boxes->expectPrefix(QStringLiteral("Error loading game %1\n").arg(game.gameId()));
    engine().fmLoadGame(game.gameId());
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(depths, QList<int> {0});
    EXPECT_EQ(game.current().glCurrentGameID, 0);
    EXPECT_EQ(game.playRows().size(), rowsBefore);
}

// Catches a game in progress without a half-inning that is not started on load, or started twice.
TEST_F(LoadGame, GameInProgressWithoutAHalfInningGetsItsFirst)
{
    setGameField("Status", QStringLiteral("In Prog"));
    game.makeCurrent();
    game.makeCurrent();
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).desc, " Visitors 1");
    EXPECT_EQ(rows.at(1).desc, "0 Pitching");
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].caption, "07");
    EXPECT_EQ(game.current().giInning, 1);
    EXPECT_EQ(board().iHomePitcherRows, 1);
    EXPECT_EQ(board().iBattersUp, 1);
}

// Catches a scoreboard heading that follows the setup's innings instead of the game's.
TEST_F(LoadGame, GameInningsSetTheScoreboardHeading)
{
    setGameField("Innings", 7);
    game.makeCurrent();
    EXPECT_EQ(board().GrdRHE.textMatrix(0, 7), "7");
    EXPECT_EQ(board().GrdRHE.textMatrix(0, 8), "");
    EXPECT_EQ(board().GrdRHE.textMatrix(0, 9), "");
    EXPECT_EQ(game.current().giGameInnings, 7);
}

// Catches a reload of the current game (after Start or Unfinalize) that lists rows or pitchers twice.
TEST_F(LoadGame, ReloadShowsEachRowAndPitcherOnce)
{
    game.makeCurrent();
    engine().fmSetStatus(scoring::GameStatus::InProg);
    game.makeCurrent();
    game.batterUp();
    game.pitches(u"BS");
    game.makeCurrent();
    EXPECT_EQ(board().lstPlayLog.count(), game.playRows().size());
    EXPECT_EQ(board().iHomePitcherRows, 1);
    EXPECT_EQ(board().grdHomePitch.textMatrix(1, scoring::PITCH_PITCHES), "2");
    EXPECT_EQ(board().grdHomePitch.textMatrix(2, scoring::PITCH_NAME), "");
    EXPECT_EQ(board().lblBalls, " 1");
    EXPECT_EQ(board().lblStrikes, " 1");
}

class Replay : public StartedGameTest
{
protected:
    void reload()
    {
        game.makeCurrent();
    }
};

// Catches runners charged after a reload to the pitcher on the mound at load time instead of the one
// who put them on base (inherited runners must stay with him).
TEST_F(Replay, RunnersKeepThePitcherTheyReachedOff)
{
    walkAndNextBatter(); // "07" on first off the home starter "0"
    game.substitute({{game.home(QStringLiteral("0")), 9, 0}, {game.home(QStringLiteral("3")), 1, 1}});
    ASSERT_EQ(board().lblDef[1].caption, "3");
    const QString tag = board().lblOff[SPOT_FIRST].tag;
    EXPECT_EQ(tag, QStringLiteral("1(%1)1{%2}").arg(v("07"), h("0")));
    reload();
    EXPECT_EQ(board().lblOff[SPOT_FIRST].tag, tag);
    EXPECT_EQ(board().iHomePitcherRows, 2);
}

// Catches a runner forced home by a bases-loaded walk who, after a reload, is no longer forced and
// can be recorded out.
TEST_F(Replay, RunnerForcedHomeStaysForced)
{
    walkAndNextBatter();
    walkAndNextBatter();
    walkAndNextBatter();
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BBBB");
    ASSERT_TRUE(board().bPendingForced[9]);
    reload();
    ASSERT_TRUE(board().lblOff[9].visible);
    EXPECT_TRUE(board().bPendingForced[9]);
    EXPECT_EQ(board().iPendingTarget[9], scoring::SPOT_SCORED);
    const auto requests = game.playRequests().size();
    EXPECT_FALSE(game.move(9, 0, {.play = QStringLiteral("Force out")}));
    EXPECT_EQ(game.playRequests().size(), requests);
}

// Catches a replay that stops at a second start row without a third out before it (it must say so
// and go on), or that goes on past a row whose player is on no label (it must say so and stop).
TEST_F(Replay, DamagedRowsAreReported)
{
    game.pitches(u"B");
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (?, 'T', 'Stray 1', ?)"),
        {game.gameId(), QString::number(game.visitorTeamId())});
    db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", BaseFrom, BaseTo, Pos, PlayerID) VALUES "
                              "(?, 'S', 'ghost', 4, 5, 9, '77')"),
        {game.gameId()});
    boxes->expect(QStringLiteral("Unexpected team record: Stray 1"));
    boxes->expect(QStringLiteral("fmPlayback: Invalid player sequence: ghost (seq 9)"));
    reload();
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(game.current().giHalf, 2); // the stray start row switched sides
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].caption, "3"); // the loader still brings up a batter
}

} // namespace
} // namespace scoringtest
