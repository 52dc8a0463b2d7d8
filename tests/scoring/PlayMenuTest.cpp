#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "frame/AppGlob.h"

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_SECOND;

class PlayMenu : public StartedGameTest
{
protected:
    int rowCount() const
    {
        return int(game.playRows().size());
    }

    // Six batters fly out: the top and the bottom of the first; the next batter is due up.
    void playTwoHalfInnings()
    {
        for (int out = 0; out < 6; ++out) {
            flyOut();
            if (out != 5) {
                game.batterUp();
            }
        }
    }
};

// Catches a batter skipped while another one is at the plate.
TEST_F(PlayMenu, SkipIsRefusedWhileABatterIsAtThePlate)
{
    const int before = rowCount();
    boxes->expect(QStringLiteral("You cannot skip a future batter while someone is at bat"));
    engine().mnuPlaySkip_Click();
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].caption, "00");
}

// Catches a skip recorded without asking, on a No, with the wrong row, or without bringing up the
// next batter (whose sequence must follow the last batter who came to the plate).
TEST_F(PlayMenu, SkipRecordsItsRowAndBringsUpTheNextBatter)
{
    flyOut(); // "00" is due up, nobody at the plate
    const int before = rowCount();
    boxes->expect(QStringLiteral("Skip batter # 00?"), platform::MsgAnswer::No);
    engine().fmSkipBatter();
    EXPECT_EQ(rowCount(), before);

    boxes->expect(QStringLiteral("Skip batter # 00?"), platform::MsgAnswer::Yes);
    engine().fmSkipBatter();
    EXPECT_EQ(boxes->pending(), 0);
    const auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 2);
    expectRow(rows.at(0), {"5", "    00 Skip Batter ", 0, 1, 0, 2, v("00"), 2});
    EXPECT_EQ(rows.at(1).desc, "");
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].caption, "0");
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].tag, QStringLiteral("2(%1)3{-1}").arg(v("0")));
    EXPECT_EQ(game.current().giBatterSeq, 1);
    EXPECT_EQ(board().iBattersUp, 3);
}

struct SwitchCase
{
    const char* name;
    int outsBefore;
    QStringList codes;
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwitchInnings : public PlayMenu, public ::testing::WithParamInterface<SwitchCase>
{
};

// Catches missing or extra switch-innings outs, outs not charged to the due-up spot, a half-inning
// that does not end, or a summary shown before the outs are recorded or more than once.
TEST_P(SwitchInnings, RecordsTheMissingOutsAndEndsTheHalfInning)
{
    const SwitchCase& c = GetParam();
    APPGLOB::giInningRecap = 1;
    for (int i = 0; i < c.outsBefore; ++i) {
        flyOut();
        game.batterUp();
    }
    ASSERT_EQ(board().iOuts, c.outsBefore);
    const int before = rowCount();
    boxes->expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::Yes);
    engine().mnuSwitchInnings_Click();
    EXPECT_EQ(boxes->pending(), 0);

    const auto rows = rowsFrom(before);
    ASSERT_EQ(rows.size(), c.codes.size() + 3); // the outs, "T", "P" and the open row
    for (qsizetype i = 0; i < c.codes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.at(i).codes, c.codes.at(i));
        EXPECT_EQ(rows.at(i).desc.trimmed(), "Out-Switch Innings");
        EXPECT_EQ(rows.at(i).baseFrom, SPOT_DUE_UP);
        EXPECT_EQ(rows.at(i).baseTo, 0);
    }
    EXPECT_EQ(rows.at(c.codes.size()).codes, "T");
    EXPECT_EQ(game.current().giHalf, 2);
    EXPECT_EQ(board().iOuts, 0);
    EXPECT_EQ(game.recapLoads(), 1);
    EXPECT_EQ(game.recapShows(), 1);
    // The batter who was at the plate leads off next time.
    EXPECT_EQ(game.current().giVisitorBatterSlot, qint16(c.outsBefore + 1));
}

INSTANTIATE_TEST_SUITE_P(Outs,
    SwitchInnings,
    ::testing::Values(SwitchCase {"NoneOut", 0, {"O9", "O9F", "O9F"}}, SwitchCase {"TwoOut", 2, {"O9"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a switch that records outs after No.
TEST_F(PlayMenu, SwitchInningsAsksFirst)
{
    const int before = rowCount();
    boxes->expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::No);
    engine().mnuSwitchInnings_Click();
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(game.current().giHalf, 1);
}

// Catches a tie-break runner who is not the batter before the lead-off, is not charged to the
// pitcher on the mound, or is not on second, a lead-off who does not come up again, or a count of
// batters that forbids the rule for the lead-off or allows it once the next batter has come up.
TEST_F(PlayMenu, TieBreakPutsTheBatterBeforeTheLeadOffOnSecond)
{
    playTwoHalfInnings(); // the top of the second: "12" (slot 4) leads off
    ASSERT_EQ(game.current().giInning, 2);
    ASSERT_EQ(board().lblOff[SPOT_DUE_UP].caption, "12");
    const int before = rowCount();
    boxes->expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::No);
    engine().mnuTieBreak_Click();
    EXPECT_EQ(rowCount(), before);

    boxes->expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::Yes);
    engine().mnuTieBreak_Click();
    EXPECT_EQ(boxes->pending(), 0);
    const auto rows = rowsFrom(before - 1);
    ASSERT_EQ(rows.size(), 2);
    expectRow(rows.at(0), {"8", "    0 Tie Break Rule->2 ", 0, 1, 4, 7, v("0") + u'(' + h("0") + u')', 3});
    EXPECT_EQ(board().lblOff[SPOT_SECOND].caption, "0");
    EXPECT_EQ(board().lblOff[SPOT_SECOND].tag, QStringLiteral("7(%1)3{%2}").arg(v("0"), h("0")));
    EXPECT_EQ(board().lblOff[SPOT_DUE_UP].caption, "12");
    EXPECT_EQ(board().iBattersUp, 1);

    game.batterUp();
    boxes->expect(QStringLiteral("International Tie Break Rule:\r   cannot be executed now."));
    engine().mnuTieBreak_Click();
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(board().lblOff[SPOT_SECOND].caption, "0");
}

// Catches a second tie break in one half-inning, which put the same batter on second and in a
// pending spot: it is refused as the tie break after the lead-off, nothing written.
TEST_F(PlayMenu, SecondTieBreakInAHalfInningIsRefused)
{
    playTwoHalfInnings();
    boxes->expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::Yes);
    engine().mnuTieBreak_Click();
    const int before = rowCount();
    boxes->expect(QStringLiteral("International Tie Break Rule:\r   cannot be executed now."));
    engine().mnuTieBreak_Click();
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(board().lblOff[SPOT_SECOND].caption, "0");
    EXPECT_FALSE(board().lblOff[8].visible);
}

// Catches rows written for a move from an empty spot or a pitch with nobody at the plate, which
// the board never asks for but a direct call did: refused, nothing written, no box.
TEST_F(PlayMenu, MovesFromAnEmptySpotAndPitchesWithNobodyAtBatAreRefused)
{
    const int before = rowCount();
    EXPECT_FALSE(game.move(scoring::SPOT_FIRST, SPOT_SECOND, {.play = QStringLiteral("Stolen base")}));
    EXPECT_EQ(rowCount(), before);
    EXPECT_TRUE(game.playRequests().isEmpty());

    flyOut(); // nobody at the plate now
    const int afterOut = rowCount();
    const auto pitcher = board().grdHomePitch.textMatrix(1, scoring::PITCH_PITCHES);
    game.pitches(u"BSFO");
    EXPECT_EQ(rowCount(), afterOut);
    EXPECT_EQ(board().grdHomePitch.textMatrix(1, scoring::PITCH_PITCHES), pitcher);
    EXPECT_EQ(board().iBalls, 0);
    EXPECT_EQ(board().iStrikes, 0);
    EXPECT_EQ(boxes->pending(), 0);
}

} // namespace
} // namespace scoringtest
