#pragma once

#include <array>

#include <QRect>
#include <QString>

#include "board/BoardRulesState.h"
#include "board/PointApi.h"

namespace board {

// What a drop of a runner label comes to. The board window carries it out: a hint on the hint line
// in "BOLD", an OK-only message box without a title of its own, the due-up batter brought to the
// plate, the batter put back beside the plate (nothing recorded), or the play panel for a move.
enum class DropOutcome
{
    Nothing, // a silent stop: nothing happens and nothing is recorded
    Hint,
    Message,
    BatterUp, // the due-up batter comes to the plate
    BatterLeftOfPlate, // the batter dropped back on the plate, left of it
    BatterRightOfPlate,
    Play, // fmDoPlay(fromSpot, toSpot); toSpot 0 is an out
};

struct DropDecision
{
    DropOutcome outcome = DropOutcome::Nothing;
    QString text; // the hint or message
    qint16 fromSpot = 0;
    qint16 toSpot = 0;

    static DropDecision nothing();
    static DropDecision hint(const QString& text);
    static DropDecision message(const QString& text);
    static DropDecision play(qint16 fromSpot, qint16 toSpot);

    friend bool operator==(const DropDecision&, const DropDecision&) = default;
};

// The plate as the batter rule measures it, in board pixels: the batter's own base label
// lblBase(2) (left and width) and the width of the batter's label lblOff(2).
struct PlateLabels
{
    int plateLeft = 0;
    int plateWidth = 0;
    int batterWidth = 0;
};

// A drop on the bare board counts for the nearest of spots 2 to 5 within this many pixels.
inline constexpr float BASE_REACH = 50.0F;

struct NearestBase
{
    qint16 spot = 0; // 2..5, 0 when none
    float distance = 999999.0F;
};

// The nearest of home plate (spot 2), first, second and third to a point, in single precision as the
// old board measured; a tie keeps the lower spot. Spot 6 is not a candidate: a drop near home plate
// counts as a drop on the batter's spot.
NearestBase nearestBase(const std::array<POINTAPI, 10>& ptSpot, float x, float y);

// The base rule: runner label `source` (spot F) dropped on spot `target` at board x. Its tests run in
// this order: target outside 2..6; backwards ("You can only move a runner forward!"); onto his own
// spot; onto the plate by anyone but the due-up batter or the batter; during play entry (state 2) or
// after the game (3); onto a later batter; a pending runner who batted earlier must be completed
// first ("Complete play for # <jersey> first"); then by source: the due-up batter comes up ("Player
// already at bat" while one stands there), the batter is put back beside the plate, a pending runner
// short of his least spot is told "Drag to next base to complete this play", everything else opens
// the play panel for the move.
DropDecision baseRule(const BoardRulesState& state, qint16 target, qint16 source, float x, const PlateLabels& plate);

// A drop on runner label `index`: the due-up label dropped on itself counts as the plate (unless the
// play writer is busy), then the base rule.
DropDecision runnerLabelDrop(
    const BoardRulesState& state, qint16 index, qint16 source, float x, const PlateLabels& plate);

// A drop on the bare board at (x, y): the base rule for the nearest base within BASE_REACH, else the
// hint "Drag a player to a base to advance, or to the dugout to take him out".
DropDecision boardDrop(const BoardRulesState& state,
    const std::array<POINTAPI, 10>& ptSpot,
    qint16 source,
    float x,
    float y,
    const PlateLabels& plate);

// The out rule (dugouts, line-up grids): the play panel for the runner's out, except during play entry
// and for the due-up batter. It works after the game too and asks for no pending runner first.
DropDecision outRule(const BoardRulesState& state, qint16 source);

// ---- Hit location ---------------------------------------------------------------------------------

struct NearestFielder
{
    qint16 position = 0; // 1..10, 0 when none
    qint32 distance = 99999;
};

// The fielder label among positions 1..fielderCount (the fielders on the field; a hidden tenth fielder
// never takes part) whose centre is nearest to the end of the hit line, in whole pixels; a tie keeps
// the lower position.
NearestFielder nearestFielder(const std::array<QRect, 11>& lblDef, int fielderCount, POINTAPI lineEnd);

// The hit location after a move of the hit-location drag: the nearest fielder when he is within three
// widths of fielder label 1, else the location stays what it was (the last fielder within reach
// during this drag, or 0).
qint16 hitLocationAfterMove(qint16 current, const NearestFielder& nearest, int fielderLabelWidth);

} // namespace board
