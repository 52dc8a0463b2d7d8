#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"

namespace scoringtest {
namespace {

class Outs : public PlayTest
{
protected:
    explicit Outs(ScriptedGame::Storage storage = ScriptedGame::Storage::TempFile)
        : PlayTest(storage)
    {
    }

    // The batter at the plate and the next two fly out: the side is retired.
    void retireTheSide()
    {
        flyOut();
        for (int i = 0; i < 2; ++i) {
            game.batterUp();
            flyOut();
        }
    }

    QString pickOffText(const char* jersey) const
    {
        return v(jersey) + u'[' + h("0") + u'-' + h("12") + QStringLiteral("](") + h("0") + u')';
    }
};

// Catches an out of a runner that resets the batter's count, leaves the runner on the board, or
// takes the plate away from the batter.
TEST_F(Outs, RunnerOutKeepsTheBattersCount)
{
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")});
    game.batterUp();
    game.pitches(u"BS");
    EXPECT_TRUE(
        game.move(scoring::SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")}));
    const auto out = game.playRows().at(game.playRows().size() - 2);
    EXPECT_EQ(out.codes, "O");
    EXPECT_EQ(out.desc, "     07 Pick Off [1-3]");
    EXPECT_EQ(out.playerId, pickOffText("07"));
    EXPECT_EQ(board().iOuts, 1);
    EXPECT_EQ(board().lblOuts, " 1");
    EXPECT_FALSE(board().lblOff[scoring::SPOT_FIRST].visible);
    EXPECT_EQ(board().iBalls, 1);
    EXPECT_EQ(board().iStrikes, 1);
    EXPECT_EQ(board().lblOff[scoring::SPOT_AT_BAT].caption, "00");
    EXPECT_EQ(board().iPlayEntryState, 1);
}

// Catches a third out by a runner that loses the batter at the plate (he must lead off his side's
// next half-inning), start rows missing or in the wrong order, a scoreless inning cell left blank,
// or the batter's at-bat row not marked left on base (and counted when it must not be).
TEST_F(Outs, ThirdOutByARunnerLetsTheBatterLeadOffNextTime)
{
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")});
    game.batterUp();
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp(); // "12", slot 4, at bat; "A1" due up
    game.pitches(u"B");
    const int before = game.playRows().size();

    EXPECT_TRUE(
        game.move(scoring::SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")}));

    const auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 5);
    expectRow(rows.at(0), {"AB*", "12 at bat: B", 12, 1, 2, 4, v("12"), 4});
    expectRow(rows.at(1), {"O", "     07 Pick Off [1-3]", 7, 3, 0, 1, pickOffText("07"), 1});
    expectRow(rows.at(2), {"T", "Home Team 1", 0, 0, 0, 0, QString::number(game.homeTeamId()), 0});
    expectRow(rows.at(3), {"P", "17 Pitching", 17, 0, 0, 0, v("17"), 0});
    EXPECT_EQ(rows.at(4).desc, "");

    EXPECT_EQ(game.current().giHalf, 2);
    EXPECT_EQ(game.current().giInning, 1);
    EXPECT_EQ(game.current().giVisitorBatterSlot, 4);
    EXPECT_EQ(rhe(1, 1), "0");
    EXPECT_EQ(rhe(1, scoring::RHE_LOB), "0");
    const scoring::BoardModel& b = board();
    EXPECT_EQ(b.iOuts, 0);
    EXPECT_EQ(b.iBalls, 0);
    EXPECT_EQ(b.lblOuts, " 0");
    EXPECT_FALSE(b.lblOff[scoring::SPOT_AT_BAT].visible);
    EXPECT_EQ(b.lblOff[scoring::SPOT_DUE_UP].caption, "3"); // the home lead-off
    EXPECT_EQ(b.lblDef[1].caption, "17"); // the visitors take the field
    EXPECT_EQ(b.ssBattingOrder.textMatrix(0, scoring::LINEUP_NAME), "Home Team");
    EXPECT_EQ(b.iPlayEntryState, 0);

    game.batterUp();
    retireTheSide();
    EXPECT_EQ(game.current().giInning, 2);
    EXPECT_EQ(board().lblOff[scoring::SPOT_DUE_UP].caption, "12");
    EXPECT_TRUE(board().lblOff[scoring::SPOT_DUE_UP].tag.contains(QStringLiteral("(%1)4{").arg(v("12"))));
}

// Catches the batter's third out counted twice or not switching sides, the due-up batter skipped
// next time, or an inning cell with runs overwritten by "0".
TEST_F(Outs, ThirdOutByTheBatterSwitchesSides)
{
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp(); // "0" at bat, "12" due up
    const int before = game.playRows().size();
    flyOut();

    const auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 5);
    expectRow(rows.at(0), {"AB", "0 at bat: P", 0, 1, 2, 3, v("0"), 3});
    expectRow(rows.at(1), {"O.", "     0 Fly out [8]", 0, 2, 0, 3, v("0") + u'[' + h("3") + u']', 3});
    EXPECT_EQ(rows.at(2).codes, "T");
    EXPECT_EQ(rows.at(3).codes, "P");
    EXPECT_EQ(game.current().giHalf, 2);
    EXPECT_EQ(rhe(1, 1), "0");
    EXPECT_EQ(game.current().giVisitorBatterSlot, 4);

    // The home half: a lead-off home run, then three outs.
    game.batterUp();
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")});
    game.batterUp();
    retireTheSide();
    EXPECT_EQ(rhe(2, 1), "1");
    EXPECT_EQ(rhe(2, scoring::RHE_RUNS), "1");
    EXPECT_EQ(gameField("HR"), 1);
    EXPECT_EQ(game.current().giInning, 2);
    EXPECT_EQ(game.current().giHalf, 1);
    const auto top = game.playRows();
    EXPECT_EQ(top.at(top.size() - 3).desc, "Visitors 2");
    EXPECT_EQ(top.at(top.size() - 2).desc, "0 Pitching");
    EXPECT_EQ(board().lblOff[scoring::SPOT_DUE_UP].caption, "12");
    EXPECT_EQ(rhe(1, 2), "");
}

// Catches a side change that fails in the file but leaves the board in the next half-inning: the
// outs, the batter, the batting side's line-up queries, fielders and colours must be as before.
TEST_F(Outs, FailedSideChangeLeavesTheHalfInningAsItWas)
{
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp(); // two out, "0" at bat
    const auto rowsBefore = game.playRows();
    const qint32 battingBack = board().lblOff[scoring::SPOT_AT_BAT].backColor;
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TRIGGER refuse_start BEFORE UPDATE ON Play WHEN NEW.Codes = "
                                              "'T' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    game.answer({.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});

    EXPECT_THROW(game.pitches(u"O"), dao::Error);

    EXPECT_EQ(game.playRows().size(), rowsBefore.size());
    EXPECT_EQ(game.playRows().constLast().desc, rowsBefore.constLast().desc);
    EXPECT_EQ(game.current().giHalf, 1);
    EXPECT_EQ(game.current().giInning, 1);
    EXPECT_EQ(game.current().giVisitorBatterSlot, 4);
    const scoring::BoardModel& b = board();
    EXPECT_EQ(b.iOuts, 2);
    EXPECT_EQ(b.lblOuts, " 2");
    EXPECT_EQ(b.lblOff[scoring::SPOT_AT_BAT].caption, "0");
    EXPECT_EQ(b.lblOff[scoring::SPOT_AT_BAT].backColor, battingBack);
    EXPECT_EQ(b.lblOff[scoring::SPOT_DUE_UP].caption, "12");
    EXPECT_EQ(b.lblDef[1].caption, "0");
    EXPECT_EQ(b.ssBattingOrder.textMatrix(0, scoring::LINEUP_NAME), "Visitors");
    ASSERT_TRUE(b.rsBattingOrder);
    b.rsBattingOrder->moveFirst();
    EXPECT_EQ(b.rsBattingOrder->field(QStringLiteral("Num")).toString(), "07");
    EXPECT_EQ(rhe(1, 1), "");
    EXPECT_EQ(gameField("AR"), 0);
    EXPECT_EQ(b.iPlayEntryState, 1);
    EXPECT_FALSE(engine().playPanelOpen());

    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER refuse_start"));
    flyOut();
    EXPECT_EQ(game.current().giHalf, 2);
    EXPECT_EQ(rhe(1, 1), "0");
}

// Catches a next-inning header missing once the game goes past its scheduled innings.
TEST_F(Outs, ExtraInningGetsItsHeader)
{
    game.current().giInning = 9;
    game.current().giHalf = 2;
    engine().fmNewHalfInning(true); // the bottom of the ninth, with its start rows
    engine().fmStartHalfInning();
    EXPECT_EQ(rhe(0, 10), "");
    game.batterUp();
    retireTheSide();
    EXPECT_EQ(game.current().giInning, 10);
    EXPECT_EQ(game.current().giHalf, 1);
    EXPECT_EQ(rhe(0, 10), "10");
    EXPECT_EQ(rhe(2, 9), "0");
    const auto rows = game.playRows();
    EXPECT_EQ(rows.at(rows.size() - 3).desc, "Visitors 10");
}

class HalfInningSummary : public Outs, public ::testing::WithParamInterface<bool>
{
};

// Catches the summary prepared before the third out, shown more than once, or shown when the
// scorekeeper switched it off.
TEST_P(HalfInningSummary, FollowsTheThirdOutOnce)
{
    const bool wanted = GetParam();
    APPGLOB::giInningRecap = wanted ? 1 : 0;
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp();
    EXPECT_EQ(game.recapLoads(), 0);
    flyOut();
    EXPECT_EQ(game.recapLoads(), wanted ? 1 : 0);
    EXPECT_EQ(game.recapShows(), wanted ? 1 : 0);
    EXPECT_FALSE(APPGLOB::gbInningRecapPending);
}

INSTANTIATE_TEST_SUITE_P(Setting, HalfInningSummary, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "Wanted" : "SwitchedOff");
});

class LongGame : public Outs
{
protected:
    LongGame()
        : Outs(ScriptedGame::Storage::Memory)
    {
    }
};

// Catches a batting order that runs past its last slot instead of starting again at 1.
TEST_F(LongGame, BattingOrderWrapsAfterTheLastSlot)
{
    for (int visitorHalf = 0; visitorHalf < 2; ++visitorHalf) {
        retireTheSide(); // visitors: slots 1-3, then 4-6
        game.batterUp();
        retireTheSide(); // home
        game.batterUp();
    }
    // Slots 7 and 8 are out; slot 9 comes to the plate with slot 1 due up.
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp();
    const scoring::BoardModel& b = board();
    EXPECT_EQ(b.lblOff[scoring::SPOT_AT_BAT].caption, "17");
    EXPECT_EQ(b.lblOff[scoring::SPOT_DUE_UP].caption, "07");
    EXPECT_EQ(engine().tagInfo(scoring::SPOT_DUE_UP).slot, 1);
    EXPECT_EQ(game.current().giVisitorBatterSlot, 1);
    EXPECT_EQ(game.current().giInning, 3);
}

} // namespace
} // namespace scoringtest
