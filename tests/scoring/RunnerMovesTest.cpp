#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "frame/AppGlob.h"

namespace scoringtest {
namespace {

class RunnerMoves : public PlayTest
{
protected:
    // "07" on third, "00" on second, "0" on first, "12" at bat: three walks in a row.
    void loadTheBases()
    {
        walkAndNextBatter();
        walkAndNextBatter();
        walkAndNextBatter();
        ASSERT_EQ(board().lblOff[scoring::SPOT_THIRD].caption, "07");
        ASSERT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "00");
        ASSERT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "0");
        ASSERT_EQ(board().lblOff[scoring::SPOT_AT_BAT].caption, "12");
    }

    // The player text of a runner charged to the home pitcher.
    QString charged(const char* jersey) const
    {
        return v(jersey) + u'(' + h("0") + u')';
    }

    void expectPending(qint16 spot, const char* jersey, qint16 target, bool forced)
    {
        SCOPED_TRACE(spot);
        EXPECT_TRUE(board().lblOff[size_t(spot)].visible);
        EXPECT_EQ(board().lblOff[size_t(spot)].caption, QString::fromLatin1(jersey));
        EXPECT_EQ(board().iPendingTarget[size_t(spot)], target);
        EXPECT_EQ(board().bPendingForced[size_t(spot)], forced);
    }

    qint64 runs() const
    {
        return gameField("AR");
    }
};

// Catches forced runners moved without their own rows, rows in the wrong order (the lead runner
// must go first so that each finds the base ahead free), or a walk that moves unforced runners.
TEST_F(RunnerMoves, WalkWithRunnersOnFirstAndSecondForcesBoth)
{
    walkAndNextBatter(); // 07 to first
    walkAndNextBatter(); // 00 to first, 07 forced to second
    const int before = game.playRows().size();
    animations.clear();
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BBBB");

    const auto rows = rowsFrom(before - 1); // from the batter's at-bat row
    ASSERT_EQ(rows.size(), 5);
    expectRow(rows.at(0), {"AB", "0 at bat: BBBB", 0, 1, 2, 3, v("0"), 3});
    expectRow(rows.at(1), {"W.", "     0 Walk->1 ", 0, 2, 3, 3, charged("0"), 3});
    expectRow(rows.at(2), {"F", "    07 Advance->3 ", 7, 4, 5, 1, charged("07"), 1});
    expectRow(rows.at(3), {"F", "    00 Advance->2 ", 0, 3, 4, 2, charged("00"), 2});
    EXPECT_EQ(rows.at(4).desc, "");

    EXPECT_EQ(board().lblOff[scoring::SPOT_THIRD].caption, "07");
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "00");
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "0");
    EXPECT_EQ(animations, (std::vector<Animation> {{4, 5, 0}, {3, 4, 0}, {2, 3, 0}}));
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(board().iPitcherTotals[0][1], 3);
}

// Catches a walk that forces the runner on third although second is empty.
TEST_F(RunnerMoves, WalkMovesOnlyTheForcedRunners)
{
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_THIRD, {.play = QStringLiteral("Triple")});
    game.batterUp();
    walkAndNextBatter(); // 00 on first, 07 on third
    walkAndNextBatter(); // 0 walks: 00 forced to second, 07 stays
    EXPECT_EQ(board().lblOff[scoring::SPOT_THIRD].caption, "07");
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "00");
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "0");
    int forced = 0;
    for (const auto& r : game.playRows()) {
        forced += r.codes == u"F" ? 1 : 0;
    }
    EXPECT_EQ(forced, 1);
}

// Catches the runner forced from third scored at once (or not at all), a forced runner who can be
// put out, the other forced runners without their "F" rows, or the run not counted when he is moved
// home.
TEST_F(RunnerMoves, BasesLoadedWalkSendsTheRunnerFromThirdHomeWhenCompleted)
{
    loadTheBases();
    const int before = game.playRows().size();
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BBBB");

    auto rows = rowsFrom(before);
    ASSERT_EQ(rows.size(), 4);
    expectRow(rows.at(0), {"W.", "     12 Walk->1 ", 12, 2, 3, 4, charged("12"), 4});
    expectRow(rows.at(1), {"F", "    00 Advance->3 ", 0, 4, 5, 2, charged("00"), 2});
    expectRow(rows.at(2), {"F", "    0 Advance->2 ", 0, 3, 4, 3, charged("0"), 3});
    expectPending(9, "07", scoring::SPOT_SCORED, true);
    EXPECT_EQ(board().lblOff[scoring::SPOT_THIRD].caption, "00");
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "12");
    EXPECT_EQ(runs(), 0);

    // Forced: he cannot be put out, and the panel does not even open.
    const auto requests = game.playRequests().size();
    EXPECT_FALSE(game.move(9, 0, {.play = QStringLiteral("Force out")}));
    EXPECT_EQ(game.playRequests().size(), requests);
    EXPECT_TRUE(board().lblOff[9].visible);

    EXPECT_TRUE(game.move(9, scoring::SPOT_SCORED, {.play = QStringLiteral("Run")}));
    rows = rowsFrom(before + 3);
    ASSERT_EQ(rows.size(), 2);
    expectRow(rows.at(0), {"RF", "    07 Run ", 7, 5, 6, 1, charged("07"), 1});
    EXPECT_FALSE(board().lblOff[9].visible);
    EXPECT_FALSE(board().lblOff[scoring::SPOT_SCORED].visible);
    EXPECT_EQ(board().iPendingTarget[9], 0);
    EXPECT_FALSE(board().bPendingForced[9]);
    EXPECT_EQ(rhe(1, 1), "1");
    EXPECT_EQ(rhe(1, scoring::RHE_RUNS), "1");
    EXPECT_EQ(runs(), 1);
}

// Catches a grand slam without "G" or its period, a text without " (RBI)", runners scored before
// their own plays, runners not forced, a lead runner animated after the ones behind him, or a wrong
// run count.
TEST_F(RunnerMoves, GrandSlamSendsEveryRunnerPendingHome)
{
    loadTheBases();
    const int before = game.playRows().size();
    animations.clear();
    EXPECT_TRUE(game.move(scoring::SPOT_AT_BAT, scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")}));

    auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 3);
    expectRow(rows.at(0), {"AB", "12 at bat: P", 12, 1, 2, 4, v("12"), 4});
    expectRow(rows.at(1), {"4RIG.", "     12 Home Run (RBI)", 12, 2, 6, 4, charged("12"), 4});
    EXPECT_TRUE(rows.at(1).desc.endsWith(QStringLiteral(" Home Run (RBI)")));
    EXPECT_EQ(animations, (std::vector<Animation> {{5, 6, 1}, {4, 5, 1}, {3, 4, 1}, {2, 6, 0}}));
    expectPending(9, "07", scoring::SPOT_SCORED, true);
    expectPending(8, "00", scoring::SPOT_SCORED, true);
    expectPending(7, "0", scoring::SPOT_SCORED, true);
    EXPECT_FALSE(board().lblOff[scoring::SPOT_AT_BAT].visible);
    EXPECT_FALSE(board().lblOff[scoring::SPOT_SCORED].visible);
    EXPECT_EQ(runs(), 1); // the batter's own
    EXPECT_EQ(gameField("AH"), 1);

    const char* runners[] = {"07", "00", "0"};
    for (qint16 spot = 9; spot >= 7; --spot) {
        EXPECT_TRUE(game.move(spot, scoring::SPOT_SCORED, {.play = QStringLiteral("Run")}));
        const auto run = game.playRows().at(game.playRows().size() - 2);
        EXPECT_EQ(run.codes, "RF");
        EXPECT_EQ(run.desc, QStringLiteral("    %1 Run ").arg(QLatin1String(runners[9 - spot])));
        EXPECT_EQ(run.baseFrom, spot - 4);
        EXPECT_EQ(run.playerId, charged(runners[9 - spot]));
    }
    EXPECT_EQ(runs(), 4);
    EXPECT_EQ(rhe(1, 1), "4");
    EXPECT_EQ(rhe(1, scoring::RHE_RUNS), "4");
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "1");
    for (int spot = 3; spot <= 9; ++spot) {
        EXPECT_FALSE(board().lblOff[size_t(spot)].visible) << spot;
    }
}

// Catches a runner in the batter's way who is overrun instead of pushed into the pending spot, a
// pushed runner marked forced, or his completed move without its "F" or from the wrong base.
TEST_F(RunnerMoves, BatterPushesTheRunnerAheadIntoAPendingSpot)
{
    game.move(
        scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")});
    game.batterUp();
    animations.clear();
    game.move(
        scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("9")});
    expectPending(7, "07", scoring::SPOT_SECOND, false);
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "00");
    EXPECT_EQ(animations, (std::vector<Animation> {{3, 3, 1}, {2, 3, 0}}));

    // The panel offers the pending runner's moves; the move is completed with its own play.
    const int before = game.playRows().size();
    EXPECT_TRUE(game.move(7, scoring::SPOT_SECOND, {.play = QStringLiteral("Advance")}));
    EXPECT_EQ(game.playRequests().constLast().offered.size(), 2); // "Advance", "Other"
    const auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 2);
    expectRow(rows.at(0), {"F", "    07 Advance->2 ", 7, 3, 4, 1, charged("07"), 1});
    EXPECT_FALSE(board().lblOff[7].visible);
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "07");
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].tag, QStringLiteral("1(%1)1{%2}").arg(v("07"), h("0")));
    EXPECT_EQ(board().iPendingTarget[7], 0);
}

// Catches a pushed (not forced) runner who cannot be put out, or his out without its "F".
TEST_F(RunnerMoves, PushedRunnerCanBePutOut)
{
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")});
    game.batterUp();
    game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Fielders choice")});
    EXPECT_TRUE(game.move(7, 0, {.play = QStringLiteral("Force out"), .defense = QStringLiteral("6-4")}));
    const auto out = game.playRows().at(game.playRows().size() - 2);
    EXPECT_EQ(out.codes, "OF");
    EXPECT_EQ(out.desc, "    07 Force out [6-4]");
    EXPECT_EQ(out.baseFrom, 3);
    EXPECT_EQ(out.baseTo, 0);
    EXPECT_EQ(out.playerId, v("07") + u'[' + h("8") + u'-' + h("15") + u']' + u'(' + h("0") + u')');
    EXPECT_EQ(board().iOuts, 1);
    EXPECT_FALSE(board().lblOff[7].visible);
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "00");
}

// Catches an illegal pitch that moves the dragged runner with advances of his own, misses the "Z"
// or "F" of the runners it carries along, scores the runner from third at once, or touches the
// batter and his count.
TEST_F(RunnerMoves, IllegalPitchMovesEveryRunnerUpOneBase)
{
    loadTheBases();
    game.pitches(u"B");
    const int before = game.playRows().size();
    animations.clear();
    EXPECT_TRUE(game.move(scoring::SPOT_FIRST, scoring::SPOT_SECOND, {.play = QStringLiteral("Illegal Pitch")}));

    const auto rows = rowsFrom(before);
    ASSERT_EQ(rows.size(), 3);
    expectRow(rows.at(0), {"Z", "     0 Illegal Pitch->2 ", 0, 3, 4, 3, charged("0"), 3});
    expectRow(rows.at(1), {"ZF", "    00 Illegal Pitch->3 ", 0, 4, 5, 2, charged("00"), 2});
    EXPECT_EQ(rows.at(2).desc, "");
    EXPECT_EQ(animations, (std::vector<Animation> {{5, 6, 1}, {4, 5, 0}, {3, 4, 0}}));
    expectPending(9, "07", scoring::SPOT_SCORED, true);
    EXPECT_EQ(board().lblOff[scoring::SPOT_THIRD].caption, "00");
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "0");
    EXPECT_FALSE(board().lblOff[scoring::SPOT_FIRST].visible);
    EXPECT_EQ(board().lblOff[scoring::SPOT_AT_BAT].caption, "12");
    EXPECT_EQ(board().iBalls, 1);
    EXPECT_EQ(board().iPlayEntryState, 1);
    EXPECT_EQ(runs(), 0);
}

} // namespace
} // namespace scoringtest
