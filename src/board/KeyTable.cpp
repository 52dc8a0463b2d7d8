/*
 * Turns a key pressed on the board into a KeyAction: nothing, a simulated drop of a runner label
 * on a spot, a simulated out, or a letter command. formKeyDown gives nothing while the play writer
 * is busy, then sends Alt keys to altKey, Ctrl keys to ctrlKey and the rest to letters. altKey
 * falls back to letters when no drop applies; ctrlKey never does. Every choice reads only the
 * BoardRulesState: which runner labels show, their sequence numbers, giBatterSeq, the status text
 * and the play panel flags.
 */
#include "board/KeyTable.h"

#include "scoring/GameStatus.h"
#include "scoring/RunnerSpots.h"

namespace board {

namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_FIRST;
using scoring::SPOT_THIRD;

KeyAction drop(qint16 source, qint16 target)
{
    return {KeyOutcome::Drop, source, target, BoardCommand::None, false};
}

// The target stays 0 because an out goes to a dugout, not to a spot.
KeyAction out(qint16 source)
{
    return {KeyOutcome::Out, source, 0, BoardCommand::None, false};
}

bool visible(const BoardRulesState& state, qint16 spot)
{
    return state.lblOff[size_t(spot)].visible;
}

// A main-keyboard digit 0..9, or -1 for any other key (keypad digits included).
int mainDigit(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits never count here; Qt::Key_7 from the main keyboard gives 7.
    if (modifiers.testFlag(Qt::KeypadModifier) || key < Qt::Key_0 || key > Qt::Key_9) {
        return -1;
    }
    return key - Qt::Key_0;
}

KeyAction letters(const BoardRulesState& state, int key, Qt::KeyboardModifiers modifiers)
{
    KeyAction action;
    // This is set before any test, so every path through here parks the focus, including keys that
    // carry a modifier or match no letter.
    action.parkFocus = true;
    constexpr Qt::KeyboardModifiers any = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Alt keys that fall through from altKey still carry Alt, so they end here with no command but
    // a parked focus.
    if (modifiers & any) {
        return action;
    }
    // Undo and Skip Batter delete or write rows: never while a play panel waits for its answer.
    const bool playing = state.lblStatus == scoring::gameStatusText(scoring::GameStatus::InProg)
        && !state.gbPlayPanelOpen && state.iPlayEntryState != 2;
    BoardCommand command = BoardCommand::None;
    switch (key) {
    case Qt::Key_U:
        command = playing ? BoardCommand::Undo : BoardCommand::None;
        break;
    case Qt::Key_C:
        command = BoardCommand::Comments;
        break;
    case Qt::Key_S:
        command = playing ? BoardCommand::SkipBatter : BoardCommand::None;
        break;
    case Qt::Key_O:
        command = BoardCommand::Offense;
        break;
    case Qt::Key_D:
        command = BoardCommand::Defense;
        break;
    case Qt::Key_L:
        command = BoardCommand::PlayLog;
        break;
    case Qt::Key_P:
        command = BoardCommand::PitcherStats;
        break;
    case Qt::Key_B:
        command = BoardCommand::ScoreBoard;
        break;
    default:
        break;
    }
    if (command != BoardCommand::None) {
        action.outcome = KeyOutcome::Command;
        action.command = command;
    }
    return action;
}

KeyAction altKey(const BoardRulesState& state, int key, Qt::KeyboardModifiers modifiers)
{
    const int digit = mainDigit(key, modifiers);
    if (digit == 0 && visible(state, SPOT_DUE_UP)) {
        return drop(SPOT_DUE_UP, SPOT_AT_BAT);
    }
    if (digit >= 1 && digit <= 4) {
        // Alt+1 targets spot 3 and Alt+4 targets spot 6.
        const auto target = qint16(digit + 2);
        if (visible(state, SPOT_AT_BAT)) {
            return drop(SPOT_AT_BAT, target);
        }
        // The batter who is now running: his sequence is the latest plate appearance.
        for (auto spot = qint16(target - 1); spot >= SPOT_FIRST; --spot) {
            if (visible(state, spot) && state.lblOff[size_t(spot)].seq == state.giBatterSeq) {
                return drop(spot, target);
            }
        }
    }
    return letters(state, key, modifiers);
}

KeyAction ctrlKey(const BoardRulesState& state, int key, Qt::KeyboardModifiers modifiers)
{
    const int digit = mainDigit(key, modifiers);
    if (digit >= 2 && digit <= 4) {
        const auto target = qint16(digit + 2);
        // At each base, working down from the target, a label at base + 4 wins over the runner
        // standing on the base, and the batter now running is skipped. For Ctrl+4 (target 6) the
        // checks go 9, 5, 8, 4, 7, 3.
        for (auto base = qint16(target - 1); base >= SPOT_FIRST; --base) {
            if (visible(state, qint16(base + 4))) {
                return drop(qint16(base + 4), target);
            }
            if (visible(state, base) && state.lblOff[size_t(base)].seq != state.giBatterSeq) {
                return drop(base, target);
            }
        }
        // When no runner is found the result is nothing, and unlike the letters the focus is not
        // parked.
        return {};
    }
    const auto outOf = [&state](qint16 base) -> KeyAction {
        if (visible(state, qint16(base + 4))) {
            return out(qint16(base + 4));
        }
        if (visible(state, base)) {
            return out(base);
        }
        return {};
    };
    if (digit >= 5 && digit <= 7) {
        // Ctrl+5 means base 3 and Ctrl+7 means base 5.
        return outOf(qint16(digit - 2));
    }
    if (key == Qt::Key_O) {
        // Ctrl+O puts out the first occupied base, searching from third down.
        for (qint16 base = SPOT_THIRD; base >= SPOT_FIRST; --base) {
            const KeyAction action = outOf(base);
            if (action.outcome != KeyOutcome::Nothing) {
                return action;
            }
        }
    }
    return {};
}

} // namespace

KeyAction formKeyDown(const BoardRulesState& state, int key, Qt::KeyboardModifiers modifiers)
{
    if (state.bPlayWriterBusy) {
        return {};
    }
    // Alt is tested before Ctrl, so Ctrl+Alt goes to altKey.
    if (modifiers.testFlag(Qt::AltModifier)) {
        return altKey(state, key, modifiers);
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        return ctrlKey(state, key, modifiers);
    }
    return letters(state, key, modifiers);
}

} // namespace board
