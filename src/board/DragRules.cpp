/*
 * Turns a drop of a runner label into a DropDecision that the board window carries out, reading
 * only the BoardRulesState snapshot it is handed. runnerLabelDrop and boardDrop both end in
 * baseRule, boardDrop after nearestBase has picked the spot, while outRule stands alone for the
 * out targets. nearestFielder and hitLocationAfterMove measure the end of the hit-location drag
 * line against the fielder labels.
 */
#include "board/DragRules.h"

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"
#include "scoring/RunnerSpots.h"

namespace board {

namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_LAST;
using scoring::SPOT_PENDING_FIRST;
using scoring::SPOT_SCORED;

// A spot outside the due-up-to-last range has no label, so label() and baseRule reject it.
bool isSpot(qint16 spot)
{
    return spot >= SPOT_DUE_UP && spot <= SPOT_LAST;
}

const RunnerLabelState& label(const BoardRulesState& state, qint16 spot)
{
    // Any spot outside the range reads as an invisible label with sequence 0; the static object
    // lets a reference be returned.
    static const RunnerLabelState none;
    return isSpot(spot) ? state.lblOff[size_t(spot)] : none;
}

} // namespace

DropDecision DropDecision::nothing()
{
    return {};
}

DropDecision DropDecision::hint(const QString& text)
{
    return {DropOutcome::Hint, text, 0, 0};
}

DropDecision DropDecision::message(const QString& text)
{
    return {DropOutcome::Message, text, 0, 0};
}

DropDecision DropDecision::play(qint16 fromSpot, qint16 toSpot)
{
    return {DropOutcome::Play, QString(), fromSpot, toSpot};
}

NearestBase nearestBase(const std::array<POINTAPI, 10>& ptSpot, float x, float y)
{
    NearestBase best;
    for (qint16 spot = 2; spot <= 5; ++spot) {
        const float dx = float(ptSpot[size_t(spot)].x) - x;
        const float dy = float(ptSpot[size_t(spot)].y) - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < best.distance) {
            best.distance = distance;
            best.spot = spot;
        }
    }
    return best;
}

DropDecision baseRule(const BoardRulesState& state, qint16 target, qint16 source, float x, const PlateLabels& plate)
{
    // Without a real source label, or with a target off the bases, the drop is silent.
    if (target < SPOT_AT_BAT || target > SPOT_SCORED || !isSpot(source)) {
        return DropDecision::nothing();
    }
    // A pending runner counts from the base he left.
    const qint16 counted = source >= SPOT_PENDING_FIRST ? qint16(source - 4) : source;
    if (counted > target) {
        return DropDecision::hint(QStringLiteral("You can only move a runner forward!"));
    }
    // The plate is exempt so that the batter dropped back on his own spot reaches the
    // left-or-right-of-plate case below.
    if (counted == target && target != SPOT_AT_BAT) {
        return DropDecision::nothing(); // dropped where he stands
    }
    if (target == SPOT_AT_BAT && source != SPOT_DUE_UP && source != SPOT_AT_BAT) {
        return DropDecision::nothing();
    }
    // Past this point the move is a real forward one, so play entry or a finished game stops it
    // without a hint.
    if (state.iPlayEntryState == 2 || state.iPlayEntryState == 3) {
        return DropDecision::nothing();
    }
    const qint16 seq = label(state, source).seq;
    const RunnerLabelState& onTarget = label(state, target);
    // Sequence numbers order the plate appearances: a higher seq on the target means he came to
    // bat later.
    if (onTarget.visible && onTarget.seq > seq) {
        return DropDecision::nothing(); // never onto a player who came to bat after him
    }
    // Pending spots are checked from the last one down, so when several earlier runners wait, the
    // message names the one on the highest spot.
    for (qint16 pending = SPOT_LAST; pending >= SPOT_PENDING_FIRST; --pending) {
        const RunnerLabelState& p = label(state, pending);
        if (p.visible && p.seq < seq) {
            return DropDecision::message(QStringLiteral("Complete play for # ") + p.caption + QStringLiteral(" first"));
        }
    }
    if (source == SPOT_DUE_UP) {
        if (label(state, SPOT_AT_BAT).visible) {
            return DropDecision::message(QStringLiteral("Player already at bat"));
        }
        return {DropOutcome::BatterUp, QString(), SPOT_DUE_UP, SPOT_AT_BAT};
    }
    if (source == SPOT_AT_BAT && target == SPOT_AT_BAT) {
        // The batter counts as left when x is at most plateLeft + batterWidth: with plateLeft 100
        // and batterWidth 40, x 140 is left and x 140.5 is right.
        const bool left = x <= float(plate.plateLeft + plate.batterWidth);
        return {left ? DropOutcome::BatterLeftOfPlate : DropOutcome::BatterRightOfPlate, QString(), 0, 0};
    }
    // iPendingTarget is read only for pending sources, so its lower elements never matter here.
    if (source >= SPOT_PENDING_FIRST && target < state.iPendingTarget[size_t(source)]) {
        return DropDecision::hint(QStringLiteral("Drag to next base to complete this play"));
    }
    return DropDecision::play(source, target);
}

DropDecision runnerLabelDrop(
    const BoardRulesState& state, qint16 index, qint16 source, float x, const PlateLabels& plate)
{
    // A click on the due-up batter (his label dropped on itself) brings him to the plate.
    const qint16 target
        = (!state.bPlayWriterBusy && index == SPOT_DUE_UP && source == SPOT_DUE_UP) ? SPOT_AT_BAT : index;
    return baseRule(state, target, source, x, plate);
}

DropDecision boardDrop(const BoardRulesState& state,
    const std::array<POINTAPI, 10>& ptSpot,
    qint16 source,
    float x,
    float y,
    const PlateLabels& plate)
{
    const NearestBase nearest = nearestBase(ptSpot, x, y);
    // A drop exactly BASE_REACH pixels from a base still counts; beyond that, no spot rule runs.
    if (nearest.distance <= BASE_REACH) {
        return baseRule(state, nearest.spot, source, x, plate);
    }
    return DropDecision::hint(QStringLiteral("Drag a player to a base to advance, or to the dugout to take him out"));
}

DropDecision outRule(const BoardRulesState& state, qint16 source)
{
    // A hidden source label leaves nothing to take out, and a source off the spots reads as hidden
    // through label().
    if (state.iPlayEntryState == 2 || source == SPOT_DUE_UP || !label(state, source).visible) {
        return DropDecision::nothing();
    }
    return DropDecision::play(source, 0);
}

NearestFielder nearestFielder(const std::array<QRect, 11>& lblDef, int fielderCount, POINTAPI lineEnd)
{
    NearestFielder best;
    // A fielderCount of 0 or less runs no loop and returns position 0 at distance 99999; counts
    // above 10 stop at 10.
    const auto last = qint16(std::clamp(fielderCount, 0, 10));
    for (qint16 position = 1; position <= last; ++position) {
        const QRect& r = lblDef[size_t(position)];
        // Centres are rounded half to even before measuring: left 10 and width 5 give 12.5, which
        // becomes 12.
        const qint64 cx = platform::roundHalfEven(r.left() + r.width() / 2.0);
        const qint64 cy = platform::roundHalfEven(r.top() + r.height() / 2.0);
        const qint64 dx = lineEnd.x - cx;
        const qint64 dy = lineEnd.y - cy;
        // The distance is also rounded to whole pixels, so two labels can tie, and the lower
        // position then wins.
        const auto distance = qint32(platform::roundHalfEven(std::sqrt(double(dx * dx + dy * dy))));
        if (distance < best.distance) {
            best.distance = distance;
            best.position = position;
        }
    }
    return best;
}

qint16 hitLocationAfterMove(qint16 current, const NearestFielder& nearest, int fielderLabelWidth)
{
    // Reach is strict: with a label width of 30, a distance of 89 takes the fielder, while 90
    // keeps the current location.
    return 3 * fielderLabelWidth > nearest.distance ? nearest.position : current;
}

} // namespace board
