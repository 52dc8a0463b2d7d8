#pragma once

namespace scoring {

// The parts of the board model a change may touch; an observer redraws what it shows of them.
enum class BoardPart
{
    Runners, // lblOff, pending moves
    Fielders, // lblDef
    Count, // lblBalls, lblStrikes, lblOuts, lblStatus
    Lineups, // ssBattingOrder, ssDefense, the batting side's arrangement
    Scoreboard, // GrdRHE
    PlayLog, // lstPlayLog
    Pitchers, // grdAwayPitch, grdHomePitch, their captions
    Controls, // enabled buttons and menus
    Colors, // team colours on labels, grids and frames; dugouts
    Game, // lblgameid, the current game itself
};

// Told after the engine changed part of the board model. Called on the engine's thread, while the
// engine is between steps: an observer reads the model and must not call back into the engine.
class BoardObserver
{
public:
    virtual ~BoardObserver() = default;
    virtual void boardChanged(BoardPart part) = 0;
};

} // namespace scoring
