#include "board/KeyTable.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "board/DragRules.h"

using board::BoardCommand;
using board::DropDecision;
using board::DropOutcome;
using board::KeyAction;
using board::KeyOutcome;
using boardtest::boardWith;
using boardtest::withPending;

namespace {

const board::PlateLabels PLATE {313, 17, 21};

KeyAction drop(qint16 source, qint16 target)
{
    return {KeyOutcome::Drop, source, target, BoardCommand::None, false};
}

KeyAction out(qint16 source)
{
    return {KeyOutcome::Out, source, 0, BoardCommand::None, false};
}

KeyAction command(BoardCommand c)
{
    return {KeyOutcome::Command, 0, 0, c, true};
}

// Only the focus moves.
const KeyAction FOCUS {KeyOutcome::Nothing, 0, 0, BoardCommand::None, true};
// Nothing at all, not even the focus.
const KeyAction NOTHING {};

constexpr Qt::KeyboardModifiers ALT = Qt::AltModifier;
constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers NONE = Qt::NoModifier;

// What the simulated drop of a key action comes to through the drop rules, as the board carries it
// out (the drop point does not matter for these moves).
DropDecision through(const board::BoardRulesState& state, const KeyAction& action)
{
    switch (action.outcome) {
    case KeyOutcome::Drop:
        return board::runnerLabelDrop(state, action.target, action.source, 0, PLATE);
    case KeyOutcome::Out:
        return board::outRule(state, action.source);
    default:
        return DropDecision::nothing();
    }
}

struct KeyCase
{
    const char* name;
    board::BoardRulesState state;
    int key;
    Qt::KeyboardModifiers modifiers;
    KeyAction expected;
    DropDecision result; // what the simulated drop comes to
};

// "07" (seq 4) at the plate, "00" (seq 5) due up.
board::BoardRulesState batterUp(const char* status = "In Prog")
{
    return boardWith({{1, 5, "00"}, {2, 4, "07"}}, 1, 4, status);
}

const DropDecision NONE_DROPPED = DropDecision::nothing();

const KeyCase KEYS[] = {
    // Alt+0: the due-up batter to the plate; a second time with a batter up, the rule's message.
    {"Alt0DueUp", boardWith({{1, 4, "07"}}, 0, 3), Qt::Key_0, ALT, drop(1, 2), {DropOutcome::BatterUp, {}, 1, 2}},
    {"Alt0WithBatterAtPlate",
        batterUp(),
        Qt::Key_0,
        ALT,
        drop(1, 2),
        DropDecision::message(QStringLiteral("Player already at bat"))},
    {"Alt0NobodyDueUp", boardWith({{2, 4, "07"}}, 1, 4), Qt::Key_0, ALT, FOCUS, NONE_DROPPED},
    // Alt+1..4: the batter; else the runner who batted last.
    {"Alt1BatterToFirst", batterUp(), Qt::Key_1, ALT, drop(2, 3), DropDecision::play(2, 3)},
    {"Alt1WithEarlierPendingRunner",
        withPending(boardWith({{1, 5, "00"}, {2, 4, "07"}, {7, 3, "12"}}, 1, 4), 7, 4),
        Qt::Key_1,
        ALT,
        drop(2, 3),
        DropDecision::message(QStringLiteral("Complete play for # 12 first"))},
    {"Alt2BatterNowOnFirst",
        boardWith({{1, 5, "00"}, {3, 4, "07"}}, 0, 4),
        Qt::Key_2,
        ALT,
        drop(3, 4),
        DropDecision::play(3, 4)},
    {"Alt1NobodyBelowFirst", boardWith({{1, 5, "00"}, {3, 4, "07"}}, 0, 4), Qt::Key_1, ALT, FOCUS, NONE_DROPPED},
    {"Alt4LeavesEarlierRunnerAlone", boardWith({{1, 5, "00"}, {5, 2, "8"}}, 0, 4), Qt::Key_4, ALT, FOCUS, NONE_DROPPED},
    {"AltKeypad1", batterUp(), Qt::Key_1, ALT | Qt::KeypadModifier, FOCUS, NONE_DROPPED},
    {"AltLetterOnlyParksFocus", batterUp(), Qt::Key_B, ALT, FOCUS, NONE_DROPPED},
    // Ctrl+2..4 move the lead runner, never the batter now running.
    {"Ctrl4RunnerOnThirdHome",
        boardWith({{1, 5, "00"}, {3, 4, "07"}, {5, 2, "8"}}, 0, 4),
        Qt::Key_4,
        CTRL,
        drop(5, 6),
        DropDecision::play(5, 6)},
    {"Ctrl3OnlyTheLastBatter",
        boardWith({{1, 5, "00"}, {3, 4, "07"}, {5, 2, "8"}}, 0, 4),
        Qt::Key_3,
        CTRL,
        NOTHING,
        NONE_DROPPED},
    {"Ctrl3PendingRunnerFirst",
        withPending(boardWith({{1, 5, "00"}, {4, 4, "07"}, {7, 3, "12"}}, 0, 4), 7, 5),
        Qt::Key_3,
        CTRL,
        drop(7, 5),
        DropDecision::play(7, 5)},
    // Ctrl+5..7 and Ctrl+O: outs, pending labels first.
    {"Ctrl6RunnerOnSecondOut",
        boardWith({{1, 5, "00"}, {2, 4, "07"}, {4, 2, "8"}}, 1, 4),
        Qt::Key_6,
        CTRL,
        out(4),
        DropDecision::play(4, 0)},
    // The rule asks for the out; the engine refuses it for a forced runner without a panel.
    {"Ctrl6ForcedPendingFromSecond",
        withPending(boardWith({{1, 5, "00"}, {8, 2, "8"}}, 0, 4), 8, 6),
        Qt::Key_6,
        CTRL,
        out(8),
        DropDecision::play(8, 0)},
    {"Ctrl5NobodyOnFirst", batterUp(), Qt::Key_5, CTRL, NOTHING, NONE_DROPPED},
    {"CtrlOPendingRunnerNotTheBatter",
        withPending(boardWith({{1, 5, "00"}, {3, 4, "07"}, {7, 3, "12"}}, 0, 4), 7, 4),
        Qt::Key_O,
        CTRL,
        out(7),
        DropDecision::play(7, 0)},
    {"CtrlOLeadRunner",
        boardWith({{1, 5, "00"}, {3, 4, "07"}, {5, 2, "8"}}, 0, 4),
        Qt::Key_O,
        CTRL,
        out(5),
        DropDecision::play(5, 0)},
    {"CtrlONobodyOnBase", batterUp(), Qt::Key_O, CTRL, NOTHING, NONE_DROPPED},
    {"Ctrl1DoesNothing", batterUp(), Qt::Key_1, CTRL, NOTHING, NONE_DROPPED},
    {"Ctrl8DoesNothing", batterUp(), Qt::Key_8, CTRL, NOTHING, NONE_DROPPED},
    {"CtrlUDoesNothing", batterUp(), Qt::Key_U, CTRL, NOTHING, NONE_DROPPED},
    {"CtrlKeypad4DoesNothing",
        boardWith({{5, 2, "8"}}, 0, 4),
        Qt::Key_4,
        CTRL | Qt::KeypadModifier,
        NOTHING,
        NONE_DROPPED},
    // Letters.
    {"UndoInProgress", batterUp(), Qt::Key_U, NONE, command(BoardCommand::Undo), NONE_DROPPED},
    {"UndoScheduled", batterUp("Sched"), Qt::Key_U, NONE, FOCUS, NONE_DROPPED},
    {"UndoFinal", batterUp("Final"), Qt::Key_U, NONE, FOCUS, NONE_DROPPED},
    {"ShiftU", batterUp(), Qt::Key_U, Qt::ShiftModifier, FOCUS, NONE_DROPPED},
    {"UndoWhilePanelOpen",
        [] {
            auto s = boardWith({{2, 4, "07"}}, 2, 4);
            s.gbPlayPanelOpen = true;
            return s;
        }(),
        Qt::Key_U,
        NONE,
        FOCUS,
        NONE_DROPPED},
    {"SkipInProgress", batterUp(), Qt::Key_S, NONE, command(BoardCommand::SkipBatter), NONE_DROPPED},
    {"SkipWhilePanelOpen",
        [] {
            auto s = boardWith({{2, 4, "07"}}, 2, 4);
            s.gbPlayPanelOpen = true;
            return s;
        }(),
        Qt::Key_S,
        NONE,
        FOCUS,
        NONE_DROPPED},
    {"UndoWithPendingRunner",
        withPending(boardWith({{3, 4, "07"}, {7, 3, "12"}}, 0, 4), 7, 4),
        Qt::Key_U,
        NONE,
        command(BoardCommand::Undo),
        NONE_DROPPED},
    {"Comments", batterUp("Sched"), Qt::Key_C, NONE, command(BoardCommand::Comments), NONE_DROPPED},
    {"Offense", batterUp(), Qt::Key_O, NONE, command(BoardCommand::Offense), NONE_DROPPED},
    {"Defense", batterUp(), Qt::Key_D, NONE, command(BoardCommand::Defense), NONE_DROPPED},
    {"PlayLog", batterUp(), Qt::Key_L, NONE, command(BoardCommand::PlayLog), NONE_DROPPED},
    {"PitcherStats", batterUp(), Qt::Key_P, NONE, command(BoardCommand::PitcherStats), NONE_DROPPED},
    {"ScoreBoard", batterUp(), Qt::Key_B, NONE, command(BoardCommand::ScoreBoard), NONE_DROPPED},
    {"OtherLetter", batterUp(), Qt::Key_X, NONE, FOCUS, NONE_DROPPED},
    {"MainDigitAlone", batterUp(), Qt::Key_1, NONE, FOCUS, NONE_DROPPED},
    {"KeypadDigit", batterUp(), Qt::Key_1, Qt::KeypadModifier, FOCUS, NONE_DROPPED},
    // Everything is swallowed while the play writer runs, letters included.
    {"BusyLetter",
        [] {
            auto s = batterUp();
            s.bPlayWriterBusy = true;
            return s;
        }(),
        Qt::Key_U,
        NONE,
        NOTHING,
        NONE_DROPPED},
    {"BusyAlt0",
        [] {
            auto s = boardWith({{1, 4, "07"}}, 0, 3);
            s.bPlayWriterBusy = true;
            return s;
        }(),
        Qt::Key_0,
        ALT,
        NOTHING,
        NONE_DROPPED},
};

class KeyTable : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

// Catches a key mapped to the wrong runner, target or command, a focus moved where it must not be,
// or a simulated drop that does not end in the drop rule's message or play panel.
TEST_P(KeyTable, GivesTheSpecifiedActionAndOutcome)
{
    const KeyCase& c = GetParam();
    const KeyAction action = board::formKeyDown(c.state, c.key, c.modifiers);
    EXPECT_EQ(action, c.expected);
    EXPECT_EQ(through(c.state, action), c.result);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(KEYS), [](const ::testing::TestParamInfo<KeyCase>& row) {
    return std::string(row.param.name);
});
