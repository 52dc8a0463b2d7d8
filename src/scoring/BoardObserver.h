#pragma once

#include <QtGlobal>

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

    // A player is about to move from fromSpot to toSpot; the runner labels still show him at
    // fromSpot. halfLeg 0 runs the whole way, 1 stops in the middle of the last base path (a move
    // left pending), 2 starts from the middle of the first (a pending runner). The board window runs
    // its figure along the base paths here; headless there is nothing to show.
    virtual void fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg)
    {
        Q_UNUSED(fromSpot);
        Q_UNUSED(toSpot);
        Q_UNUSED(halfLeg);
    }
};

} // namespace scoring
