#pragma once

#include <vector>

#include "board/PointApi.h"

namespace board {

// One leg of a runner's way: leg b (2..5) is the base path from spot b to spot b + 1 (2 home to
// first ... 5 third to home). part 0 runs it whole, 1 its first half, 2 its second half.
struct RunnerLeg
{
    qint16 base = 0;
    qint16 part = 0;

    friend bool operator==(const RunnerLeg&, const RunnerLeg&) = default;
};

// The legs of a move from fromSpot to toSpot, in running order. A runner in the middle of a path
// (spots 7..9) starts from the middle of leg fromSpot - 4, and halfLeg becomes 2 (also for the
// caller); otherwise the legs run from fromSpot to the larger of fromSpot and toSpot - 1, so at
// least one leg is run. halfLeg 1 stops in the middle of the last leg, 2 starts in the middle of the
// first. Legs outside 2..5 are left out (the figure has no path there).
std::vector<RunnerLeg> runnerLegs(qint16 fromSpot, qint16 toSpot, qint16& halfLeg);

// The run along one leg between the top-left positions of its two base labels: the whole leg in 10
// steps, or half of it in 5 (the middle rounded half to even). The figure faces left when the leg
// runs leftward.
class LegRun
{
public:
    static constexpr int STEP_MS = 70; // the figure moves every 70 milliseconds

    LegRun(POINTAPI start, POINTAPI end, qint16 part);

    POINTAPI from() const;
    POINTAPI to() const;
    int steps() const;
    bool facesLeft() const;
    // Where the figure stands after step i (1..steps()): each coordinate rounded down.
    POINTAPI position(int step) const;

private:
    POINTAPI m_from;
    POINTAPI m_to;
    int m_steps = 10;
};

} // namespace board
