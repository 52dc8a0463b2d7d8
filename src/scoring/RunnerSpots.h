#pragma once

namespace scoring {

// The spots of the runner labels lblOff, shared by the engine and the board's rules: 0 out, 1 due
// up, 2 at bat, 3-5 first to third, 6 scored, 7-9 between bases with the move not finished (left
// first, second, third: spot - 4 is the base left).
inline constexpr int SPOT_DUE_UP = 1;
inline constexpr int SPOT_AT_BAT = 2;
inline constexpr int SPOT_FIRST = 3;
inline constexpr int SPOT_SECOND = 4;
inline constexpr int SPOT_THIRD = 5;
inline constexpr int SPOT_SCORED = 6;
inline constexpr int SPOT_PENDING_FIRST = 7;
inline constexpr int SPOT_LAST = 9;

} // namespace scoring
