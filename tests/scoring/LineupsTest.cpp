#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "scoring/GameRecord.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

class Lineups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.makeCurrent();
    }

    scoring::ScoringEngine& engine()
    {
        return game.engine();
    }

    // Brings up the next batter after the due-up one has been taken off the label.
    QString nextDueUp(qint16 back = 1)
    {
        game.board().lblOff[1].clear();
        engine().fmNextOnDeck(back);
        return game.board().lblOff[1].caption;
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
};

// Catches batters counted from the club's player rows (the soft-deleted "99" with slot 10 would
// make the visitors' order wrap after a tenth batter who is not in the game).
TEST_F(Lineups, BattersAreTheGameRosterWithASlot)
{
    EXPECT_EQ(game.current().giVisitorBatters, 9);
    EXPECT_EQ(game.current().giHomeBatters, 9);
    // A roster row with a negative slot is listed after the batters but does not bat.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Roster SET CurOrd = -1 WHERE PlayerID = ? AND GameID = ?"),
        {game.visitor("17"), game.gameId()});
    engine().fmFillRosterGrids();
    EXPECT_EQ(game.current().giVisitorBatters, 8);
    const auto& grid = game.board().ssBattingOrder;
    ASSERT_EQ(grid.rows(), 10);
    EXPECT_EQ(grid.textMatrix(9, scoring::LINEUP_ORD), "-1");
    EXPECT_EQ(grid.textMatrix(9, scoring::LINEUP_NUM), "17");
    EXPECT_EQ(grid.textMatrix(0, scoring::LINEUP_NAME), "Visitors");
    EXPECT_EQ(grid.textMatrix(1, scoring::LINEUP_NAME), "Abel, Pat");
    EXPECT_EQ(grid.textMatrix(1, scoring::LINEUP_ID), QString::number(game.visitor("07")));
}

// Catches a batter wearing "00", "0" or a letter never shown due up, and an order that wraps at the
// grid's rows instead of the batters.
TEST_F(Lineups, EveryJerseyComesUpAndTheOrderWraps)
{
    game.startFirstHalfInning();
    EXPECT_EQ(game.board().lblOff[1].caption, "07");
    EXPECT_EQ(nextDueUp(), "00");
    EXPECT_EQ(nextDueUp(), "0");
    EXPECT_EQ(nextDueUp(), "12");
    EXPECT_EQ(nextDueUp(), "A1");
    EXPECT_EQ(game.board().lblOff[1].tag, QStringLiteral("1(%1)5{-1}").arg(game.visitor("A1")));
    for (int i = 0; i < 4; ++i) {
        nextDueUp();
    }
    EXPECT_EQ(game.current().giVisitorBatterSlot, 9);
    EXPECT_EQ(nextDueUp(), "07"); // after slot 9 comes slot 1
    EXPECT_EQ(nextDueUp(-1), "17"); // and back from slot 1 to the last batter
    EXPECT_EQ(game.current().giVisitorBatterSlot, 9);
    EXPECT_EQ(game.board().iBattersUp, 11);
    EXPECT_EQ(boxes->failures(), QStringList());
}

// Catches the order wrapping at a count other than the batting grid's batters.
TEST_F(Lineups, OrderWrapsBeforeANegativeSlot)
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Roster SET CurOrd = -1 WHERE PlayerID = ? AND GameID = ?"),
        {game.visitor("17"), game.gameId()});
    game.startFirstHalfInning();
    game.current().giVisitorBatterSlot = 8;
    EXPECT_EQ(nextDueUp(), "07");
}

// Catches a fielder label that shows the defence grid's row instead of the player at that position.
TEST_F(Lineups, FielderLabelsFollowPositions)
{
    const auto& b = game.board();
    EXPECT_TRUE(b.bBattingOnRight); // top half, home dugout on the left: the visitors bat from the right
    EXPECT_EQ(b.lblDef[1].caption, "0");
    EXPECT_EQ(b.lblDef[1].tag, QString::number(game.home("0")));
    EXPECT_EQ(b.lblDef[2].caption, "5");
    EXPECT_FALSE(b.lblDef[10].visible);

    // The catcher leaves the field: his label empties, the others keep their players.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Roster SET CurPos = 0 WHERE PlayerID = ? AND GameID = ?"),
        {game.home("5"), game.gameId()});
    engine().fmFillRosterGrids();
    engine().fmArrangeGrids();
    EXPECT_FALSE(b.lblDef[2].visible);
    EXPECT_EQ(b.lblDef[3].caption, "12");
    EXPECT_EQ(b.lblDef[3].tag, QString::number(game.home("12")));
    EXPECT_EQ(b.lblDef[9].caption, "9");
}

// Catches a substitute put on the wrong runner, or a new pitcher not registered on his own team.
TEST_F(Lineups, SwapPutsTheSubstituteOnTheBoard)
{
    game.startFirstHalfInning();
    game.batterUp();
    const qint32 benched = game.visitor("88");
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name) VALUES (?, ?, ?, "
                       "'88', 'Bench')"),
        {game.gameId(), game.visitorTeamId(), benched});
    // A pinch hitter for the batter at the plate (slot 1).
    engine().fmSwapPlayers(benched, 1, 0, 0, true, true);
    const auto& b = game.board();
    EXPECT_EQ(b.lblOff[2].caption, "88");
    EXPECT_EQ(b.lblOff[2].tag, QStringLiteral("1(%1)1{-1}").arg(benched));
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT CurOrd FROM Roster WHERE PlayerID = ?"), {benched}), 1);

    // The visitors bring him in to pitch while they bat: their own grid gets him.
    engine().fmSwapPlayers(benched, -1, 1, 0, true, false);
    EXPECT_EQ(b.grdAwayPitch.textMatrix(1, 0), "Bench");
    EXPECT_EQ(b.grdAwayPitch.textMatrix(1, 4), "88");
    EXPECT_EQ(game.current().giHalf, 1);

    // A player with no roster row is an error for the caller.
    EXPECT_THROW(engine().fmSwapPlayers(999, 1, 0, 0, true, false), dao::Error);
}

// Catches the pitcher looked up by jersey (a pitcher off the roster must read "Unknown"), counts added
// without a pitcher, or walks and strikeouts lost when the table grows.
TEST_F(Lineups, PitcherGridsKeepEveryPitcher)
{
    game.startFirstHalfInning();
    auto& b = game.board();
    engine().fmUpdatePitcher(5000, QStringLiteral("41"), 0, 0, 0, 0, 0);
    EXPECT_EQ(b.grdHomePitch.textMatrix(2, 0), "Unknown");
    EXPECT_EQ(b.iHomePitcherRows, 2);
    engine().fmUpdatePitcher(scoring::ScoringEngine::CURRENT_PITCHER, QString(), 0, 0, 0, 1, 0);
    for (qint32 id = 6001; id <= 6012; ++id) {
        engine().fmUpdatePitcher(id, QString(), 0, 0, 0, 0, 0);
        engine().fmUpdatePitcher(scoring::ScoringEngine::CURRENT_PITCHER, QString(), 0, 0, 0, 0, 1);
    }
    EXPECT_EQ(b.iHomePitcherRows, 14);
    EXPECT_GE(b.grdHomePitch.rows(), 15);
    ASSERT_GE(b.iPitcherTotals[0].size(), 15u);
    EXPECT_EQ(b.iPitcherTotals[1][2], 1); // strikeout of the "Unknown" pitcher kept
    EXPECT_EQ(b.iPitcherTotals[0][14], 1);
    EXPECT_EQ(b.iPitcherTotals[0][3], 1);

    // The visitors have no pitcher registered yet: counting for them is refused with a message.
    game.current().giHalf = 2;
    boxes->expect(QStringLiteral("Error trying to update pitcher data\nDesc: Invalid Pitcher Number\nContact Technical "
                                 "Support if problem persists"));
    engine().fmUpdatePitcher(scoring::ScoringEngine::CURRENT_PITCHER, QString(), 1, 0, 1, 0, 0);
    EXPECT_EQ(boxes->titles().constLast(), "Update Pitcher Data");
    EXPECT_EQ(boxes->failures(), QStringList());

    engine().fmUpdatePitcher(0, QString(), 0, 0, 0, 0, 0, true);
    EXPECT_EQ(b.iHomePitcherRows, 0);
    EXPECT_EQ(b.homePitcherId, 0);
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 0), "");
    EXPECT_EQ(b.iPitcherTotals[0].size(), 11u);
}

// Catches colours painted on the wrong side, or a grid left unreadable under white numbers.
TEST_F(Lineups, TeamColorsFollowTheBattingSide)
{
    const auto& b = game.board();
    EXPECT_EQ(b.lblOff[1].backColor, 0x0000FF); // the visitors bat
    EXPECT_EQ(b.lblDef[1].backColor, 0xFF0000);
    EXPECT_EQ(b.ssBattingOrder.backColor, 0xC0C0C0); // white numbers on a grey grid
    EXPECT_EQ(b.ssDefense.backColor, 0xFFFFFF);
    EXPECT_EQ(b.GrdRHE.textMatrix(1, 0), "Visitors");
    EXPECT_EQ(b.GrdRHE.textMatrix(2, 0), "Home Team");
    EXPECT_EQ(b.lblAwayPitch, "Visitors");
    game.current().giHalf = 2;
    game.engine().gmSetGameColors();
    EXPECT_EQ(b.lblOff[1].backColor, 0xFF0000);
    EXPECT_EQ(b.shpDefenseColor, 0x0000FF);

    // A team row that is gone is reported and that side keeps its colours.
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {game.visitorTeamId()});
    boxes->expect(QStringLiteral("Cannot locate proper team colors for visiting team"));
    game.engine().gmSetGameColors();
    EXPECT_EQ(game.current().glVisitorBackColor, 0x0000FF);
    EXPECT_EQ(boxes->titles().constLast(), "Set Game Colors");
}

class ScoreboardCells : public Lineups
{
protected:
    qint64 stored(const char* column) const
    {
        return APPGLOB::gmQueryLong(
            QStringLiteral("SELECT %1 FROM Game WHERE ID = ?").arg(QLatin1String(column)), {game.gameId()});
    }
};

// Catches runs not stored in the Game row, an undone run leaving "0" in its inning, or errors
// charged to the batting side.
TEST_F(ScoreboardCells, RunsHitsErrorsGoToTheBoardAndTheGameRow)
{
    const auto& rhe = game.board().GrdRHE;
    engine().fmAddRuns(3, 1, 1);
    engine().fmAddRuns(3, 1, 1);
    EXPECT_EQ(rhe.textMatrix(1, 3), "2");
    EXPECT_EQ(rhe.textMatrix(1, scoring::RHE_RUNS), "2");
    EXPECT_EQ(stored("AR"), 2);
    engine().fmAddRuns(4, 2, 1);
    engine().fmAddRuns(4, 2, -1);
    EXPECT_EQ(rhe.textMatrix(2, 4), "");
    EXPECT_EQ(stored("HR"), 0);
    engine().fmAddErrors(3 - 1, 1); // the fielding side while the visitors bat
    EXPECT_EQ(rhe.textMatrix(2, scoring::RHE_ERRORS), "1");
    EXPECT_EQ(stored("HE"), 1);
    engine().fmAddHits(1, 1);
    EXPECT_EQ(stored("AH"), 1);
    // An inning past the scoreboard still counts once in the total.
    engine().fmAddRuns(21, 1, 1);
    EXPECT_EQ(rhe.textMatrix(1, scoring::RHE_RUNS), "3");
    EXPECT_EQ(stored("AR"), 3);
    EXPECT_EQ(engine().fmGetLeftOnBase(2), 0); // an empty cell reads 0

    engine().fmClearScoreboard(true);
    EXPECT_EQ(rhe.textMatrix(1, 3), "");
    EXPECT_EQ(rhe.textMatrix(1, scoring::RHE_RUNS), "0");
    EXPECT_EQ(stored("AR"), 0);
    EXPECT_EQ(stored("HE"), 0);
}

// Catches a failing Game-row write retried without end, reported as success, or one that accepts
// a column the scoring never writes.
TEST_F(ScoreboardCells, GameFieldFailsOnceAndSaysSo)
{
    boxes->expectPrefix(QStringLiteral("Error saving AR of the current game\n"));
    EXPECT_FALSE(
        APPGLOB::gmSetGameField(game.current().grsGame.get(), QStringLiteral("AR"), 40000)); // beyond a 16-bit column
    EXPECT_EQ(stored("AR"), 0);
    EXPECT_EQ(boxes->titles(), QStringList {"Set Game Field"});

    boxes->expectPrefix(QStringLiteral("Error saving Comments of the current game\n"));
    EXPECT_FALSE(
        APPGLOB::gmSetGameField(game.current().grsGame.get(), QStringLiteral("Comments"), QStringLiteral("x")));

    EXPECT_TRUE(APPGLOB::gmSetGameField(game.current().grsGame.get(), QStringLiteral("HH"), 4));
    EXPECT_EQ(stored("HH"), 4);
    EXPECT_EQ(boxes->failures(), QStringList());
    EXPECT_EQ(boxes->pending(), 0);
}

} // namespace
