#include "scoring/GameStatus.h"

#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

class HalfInnings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.makeCurrent();
    }

    QString storedStatus() const
    {
        return APPGLOB::gmQueryString(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {game.gameId()});
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
};

// Catches start rows with the wrong team, inning, pitcher or ids, or a first "T" row that loses the
// open row's leading blank.
TEST_F(HalfInnings, StartRowsNameTheBattingTeamAndThePitcher)
{
    game.startFirstHalfInning();
    auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).codes, "T");
    EXPECT_EQ(rows.at(0).desc, " Visitors 1");
    EXPECT_EQ(rows.at(0).playerId, QString::number(game.visitorTeamId()));
    EXPECT_EQ(rows.at(0).num, 0);
    EXPECT_EQ(rows.at(1).codes, "P");
    EXPECT_EQ(rows.at(1).desc, "0 Pitching");
    EXPECT_EQ(rows.at(1).playerId, QString::number(game.home("0")));
    EXPECT_EQ(rows.at(2).desc, ""); // the open row
    EXPECT_EQ(game.current().giInning, 1);
    EXPECT_EQ(game.current().giHalf, 1);
    EXPECT_EQ(game.board().lblOff[1].caption, "07");
    EXPECT_EQ(game.board().iPlayEntryState, 0);

    // The bottom of the third: the home team bats, the visitors' "17" pitches.
    game.current().giHalf = 2;
    game.current().giInning = 3;
    game.engine().fmFillRosterGrids();
    game.engine().fmArrangeGrids();
    game.engine().fmStartHalfInning();
    rows = game.playRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(2).desc, "Home Team 3");
    EXPECT_EQ(rows.at(2).playerId, QString::number(game.homeTeamId()));
    EXPECT_EQ(rows.at(3).desc, "17 Pitching");
    EXPECT_EQ(rows.at(3).num, 17);
    EXPECT_EQ(game.board().grdAwayPitch.textMatrix(1, 0), "Irwin");
    EXPECT_EQ(game.board().grdAwayPitch.textMatrix(1, 4), "17");
    EXPECT_EQ(boxes->failures(), QStringList());
}

// Catches "Final" that leaves runners on the board, keeps play entry open, or is not stored.
TEST_F(HalfInnings, FinalEmptiesTheRunnersAndLocksEntry)
{
    game.startFirstHalfInning();
    game.batterUp();
    game.engine().fmSetStatus(scoring::GameStatus::Final);
    const auto& b = game.board();
    for (int spot = 1; spot <= 9; ++spot) {
        EXPECT_FALSE(b.lblOff[size_t(spot)].visible) << spot;
        EXPECT_TRUE(b.lblOff[size_t(spot)].tag.isEmpty()) << spot;
    }
    EXPECT_EQ(b.iPlayEntryState, 3);
    EXPECT_FALSE(b.controls.cmdBall);
    EXPECT_FALSE(b.controls.cmdSubstitute);
    EXPECT_FALSE(b.controls.mnuUndo);
    EXPECT_FALSE(b.controls.mnuFinalize);
    EXPECT_TRUE(b.controls.mnuUnfinalize);
    EXPECT_EQ(b.lblStatus, "Final");
    EXPECT_EQ(storedStatus(), "Final");
    EXPECT_EQ(game.current().gsGameStatus(), "Final");
}

// Catches pitches accepted for a closed game, or a status change with nothing to store written anyway.
TEST_F(HalfInnings, ClosedGameTakesNoBatter)
{
    game.engine().fmSetStatus(scoring::GameStatus::Complete);
    game.startFirstHalfInning();
    EXPECT_FALSE(game.board().lblOff[1].visible);
    bool enable = true;
    game.engine().fmEnablePitchButtons(enable);
    EXPECT_FALSE(enable);
    EXPECT_FALSE(game.board().controls.cmdBall);

    // Clearing the board (no game) stores nothing and switches play entry off.
    game.engine().fmSetStatus(QString());
    EXPECT_EQ(storedStatus(), "Complete");
    EXPECT_FALSE(game.board().controls.cmdStrike);
    EXPECT_FALSE(game.board().controls.mnuPlay);
}

struct EntryCase
{
    const char* name;
    qint16 before;
    qint16 state;
    bool pitch;
    bool file;
    bool undo;
};

class EntryStates : public HalfInnings, public ::testing::WithParamInterface<EntryCase>
{
};

// Catches a state that switches the wrong controls, or state 3 re-enabling menus a play left off.
TEST_P(EntryStates, SwitchTheirControls)
{
    const EntryCase& c = GetParam();
    game.startFirstHalfInning();
    game.batterUp(); // "In Prog"
    game.engine().fmEnableControls(c.before);
    game.engine().fmEnableControls(c.state);
    const auto& ctl = game.board().controls;
    EXPECT_EQ(ctl.cmdBall, c.pitch);
    EXPECT_EQ(ctl.cmdOut, c.pitch);
    EXPECT_EQ(ctl.mnuFile, c.file);
    EXPECT_EQ(ctl.mnuUndo, c.undo);
    EXPECT_EQ(game.board().iPlayEntryState, c.state);
}

INSTANTIATE_TEST_SUITE_P(States,
    EntryStates,
    ::testing::Values(EntryCase {"NoBatter", 1, 0, false, true, true},
        EntryCase {"BatterUp", 0, 1, true, true, true},
        EntryCase {"PlayBeingEntered", 1, 2, false, false, false},
        EntryCase {"ClosedAfterPlay", 2, 3, false, false, false},
        EntryCase {"ClosedAfterBatter", 1, 3, false, true, false},
        EntryCase {"UnknownStateSwitchesNothing", 1, 5, true, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

// A top half with the lead-off batter on first (a row with BaseTo 3), the next batter on third,
// and a third batter at the plate.
class LeftOnBase : public HalfInnings
{
protected:
    void SetUp() override
    {
        HalfInnings::SetUp();
        game.startFirstHalfInning();
        putOn(3, 1, 12, QStringLiteral("07"));
        putOn(5, 2, 15, QStringLiteral("00"));
        game.batterUp(); // the due-up batter ("07" by the order) comes to the plate
    }

    // Writes the play row that put a runner with this id on spot, and shows him there.
    void putOn(qint16 spot, qint16 seq, qint32 id, const QString& jersey)
    {
        game.engine().fmAddPlay(QStringLiteral("1."),
            QStringLiteral("    ") + jersey + QStringLiteral(" Single "),
            true,
            true,
            jersey,
            2,
            spot,
            seq,
            QString::number(id) + QStringLiteral("(99)"),
            seq);
        game.board().lblOff[size_t(spot)].visible = true;
        game.board().lblOff[size_t(spot)].caption = jersey;
        game.engine().fmSetTagInfo(spot, seq, id, seq, 99);
    }

    QStringList codes() const
    {
        QStringList out;
        for (const auto& r : game.playRows()) {
            out << r.codes;
        }
        return out;
    }
};

// Catches stranded runners not marked, the batter counted as left on base, or the out runner's
// own row marked.
TEST_F(LeftOnBase, MarksStrandedRunnersAndCountsThem)
{
    game.engine().fmMarkLeftOnBase(4); // the third out was made at second
    EXPECT_EQ(codes(), (QStringList {"T", "P", "1.*", "1.*", "AB*"}));
    EXPECT_EQ(game.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), "2");
}

// Catches a search that takes a row whose player id merely starts with the runner's id.
TEST_F(LeftOnBase, PlayerIdMatchesExactly)
{
    // Player 123 reached first after player 12 did: his row must not take 12's mark.
    game.engine().fmAddPlay(QStringLiteral("$."),
        QStringLiteral("    99 FC "),
        true,
        true,
        QStringLiteral("99"),
        2,
        3,
        4,
        QStringLiteral("123[5]"),
        4);
    game.engine().fmMarkLeftOnBase(-1);
    const auto rows = game.playRows();
    EXPECT_EQ(rows.at(2).codes, "1.*"); // player 12 on first
    EXPECT_EQ(rows.at(3).codes, "1.*"); // player 15 on third
    EXPECT_EQ(rows.at(5).codes, "$."); // player 123's row untouched
}

// Catches cleared marks still counted, so that the next third out counts the runners twice.
TEST_F(LeftOnBase, ClearingRecountsFromTheMarksLeft)
{
    game.engine().fmMarkLeftOnBase(0);
    ASSERT_EQ(game.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), "2");
    game.engine().fmClearLeftOnBase();
    EXPECT_EQ(codes(), (QStringList {"T", "P", "1.", "1.", "AB"}));
    EXPECT_EQ(game.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), "0");
    game.engine().fmMarkLeftOnBase(0);
    EXPECT_EQ(game.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), "2");
}

// Catches a clear that walks past the half-inning's "T" row into earlier half-innings.
TEST_F(LeftOnBase, ClearingStopsAtTheHalfInningStart)
{
    game.engine().fmMarkLeftOnBase(0);
    game.current().giHalf = 2;
    game.engine().fmFillRosterGrids();
    game.engine().fmArrangeGrids();
    game.engine().fmStartHalfInning();
    putOn(4, 3, 21, QStringLiteral("8"));
    game.engine().fmMarkLeftOnBase(0);
    EXPECT_EQ(game.board().GrdRHE.textMatrix(2, scoring::RHE_LOB), "1");
    game.engine().fmClearLeftOnBase();
    EXPECT_EQ(game.board().GrdRHE.textMatrix(2, scoring::RHE_LOB), "0");
    EXPECT_EQ(game.board().GrdRHE.textMatrix(1, scoring::RHE_LOB), "2");
    const auto c = codes();
    EXPECT_EQ(c.mid(2, 3), (QStringList {"1.*", "1.*", "AB*"}));
    EXPECT_EQ(c.constLast(), QString()); // open row
    EXPECT_TRUE(c.contains(QStringLiteral("1.")));
}

} // namespace
