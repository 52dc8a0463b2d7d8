#pragma once

#include <Qt>

#include "board/BoardRulesState.h"

namespace board {

// The commands the letter keys call (the menu handlers of the same names).
enum class BoardCommand
{
    None,
    Undo, // U: Play, Undo Play
    Comments, // C: Game, Comments
    SkipBatter, // S: Play, Skip Batter
    Offense, // O: Window, Offense
    Defense, // D: Window, Defense
    PlayLog, // L: Window, Play Log
    PitcherStats, // P: Window, Pitcher Stats
    ScoreBoard, // B: Window, ScoreBoard
};

enum class KeyOutcome
{
    Nothing,
    Drop, // a simulated drop of runner label `source` on spot `target` (the runner-label drop rule)
    Out, // a simulated drop of runner label `source` on a dugout (the out rule)
    Command,
};

struct KeyAction
{
    KeyOutcome outcome = KeyOutcome::Nothing;
    qint16 source = 0;
    qint16 target = 0;
    BoardCommand command = BoardCommand::None;
    bool parkFocus = false; // the focus goes to the hidden focus box afterwards

    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// The board's key table, for a key pressed anywhere on the board (every key is swallowed there):
// - nothing at all while the play writer is busy;
// - with Alt: Alt+0 brings the due-up batter to the plate; Alt+1..Alt+4 move the batter, or else the
//   runner who batted last, to first, second, third or home; every other Alt key goes on to the letters;
// - with Ctrl (and no Alt): Ctrl+2..Ctrl+4 move the lead runner (a pending one first, never the batter
//   now running) to second, third or home; Ctrl+5..Ctrl+7 put the runner of first, second or third
//   out (his pending label first); Ctrl+O the lead runner; every other Ctrl key does nothing;
// - letters with no modifier: U undo and S skip batter while the game is "In Prog" and no play panel
//   is open, C comments, O, D, L, P, B the Window panels. After the letters the focus is parked,
//   whether a letter matched or not.
// Digits count only from the main keyboard: a keypad digit (Qt::KeypadModifier) is no digit here.
// Shift, Ctrl, Alt and Meta count as modifiers for the letters.
KeyAction formKeyDown(const BoardRulesState& state, int key, Qt::KeyboardModifiers modifiers);

} // namespace board
