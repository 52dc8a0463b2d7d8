/*
 * Breaks a runner's move between spots into base-path legs and animates one leg at a time.
 * runnerLegs picks the legs and marks which one is run only half. LegRun then steps the figure
 * between two label positions, cutting the leg at its rounded midpoint when its part is nonzero.
 */
#include "board/RunnerAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"
#include "scoring/RunnerSpots.h"

namespace board {

namespace {

constexpr qint16 FIRST_LEG = scoring::SPOT_AT_BAT;
constexpr qint16 LAST_LEG = scoring::SPOT_THIRD;

qint32 middle(qint32 a, qint32 b)
{
    // Rounding is half to even: 3 and 6 give 4.5, which rounds to 4.
    return qint32(platform::roundHalfEven((a + b) / 2.0));
}

} // namespace

std::vector<RunnerLeg> runnerLegs(qint16 fromSpot, qint16 toSpot, qint16& halfLeg)
{
    qint16 first = 0;
    qint16 last = 0;
    // halfLeg is both input and output. From spot 8 to spot 6 it becomes 2, and the legs are 4
    // (second half only) and 5 (whole).
    if (fromSpot >= 7 && fromSpot <= 9) {
        halfLeg = 2;
        first = qint16(fromSpot - 4);
        last = qint16(toSpot - 1);
    } else {
        first = fromSpot;
        // max keeps at least one leg even when toSpot is not past fromSpot.
        last = std::max(fromSpot, qint16(toSpot - 1));
    }
    const qint16 halfOf = halfLeg == 1 ? last : (halfLeg == 2 ? first : qint16(0));
    std::vector<RunnerLeg> legs;
    for (qint16 base = first; base <= last; ++base) {
        if (base >= FIRST_LEG && base <= LAST_LEG) {
            legs.push_back({base, base == halfOf ? halfLeg : qint16(0)});
        }
    }
    return legs;
}

LegRun::LegRun(POINTAPI start, POINTAPI end, qint16 part)
    : m_from(start)
    , m_to(end)
{
    const POINTAPI mid {middle(start.x, end.x), middle(start.y, end.y)};
    if (part == 1) {
        m_to = mid;
        m_steps = 5;
    } else if (part >= 2) {
        m_from = mid;
        m_steps = 5;
    }
}

POINTAPI LegRun::from() const
{
    return m_from;
}

POINTAPI LegRun::to() const
{
    return m_to;
}

int LegRun::steps() const
{
    return m_steps;
}

bool LegRun::facesLeft() const
{
    return m_from.x > m_to.x;
}

POINTAPI LegRun::position(int step) const
{
    // Going from x 0 to x 10 in 10 steps, step 3 gives x 3.
    const double x = double(m_to.x - m_from.x) / m_steps * step + m_from.x;
    const double y = double(m_to.y - m_from.y) / m_steps * step + m_from.y;
    return {qint32(std::floor(x)), qint32(std::floor(y))};
}

} // namespace board
