#pragma once

// A nine-inning game scored through the scripted game as a scorekeeper would: each batter's
// pitches, the play chosen in the panel, the runners moved on. What the benchmarks of the replay and
// the ten-season file share.

#include <iterator>

#include "support/ScriptedGame.h"

namespace bench {

// What each batter does in turn: his pitches (the last click opens the panel when it is ball four,
// strike three or Out), or a drag to the base for a hit.
struct AtBat
{
    const char* clicks;
    const char* play;
    qint16 toBase; // 0: the last click opens the panel
};

inline constexpr AtBat AT_BATS[] = {
    {"BSF", "Single", 3},
    {"BBBB", "Walk", 0},
    {"SBO", "Fly out", 0},
    {"BS", "Double", 4},
    {"SFS", "Strike Out-S", 0},
    {"B", "Single", 3},
    {"BBSO", "Ground out", 0},
    {"S", "Home Run", 6},
    {"BSBBB", "Walk", 0},
    {"FBO", "Fly out", 0},
    {"SS", "Single", 3},
    {"B", "Hit by Pitch", 3},
    {"BFFfO", "Foul out", 0},
    {"BS", "Triple", 5},
};

// Runners left between bases complete their moves, lead runner first.
inline void completePendingMoves(testsupport::ScriptedGame& game)
{
    scoring::BoardModel& board = game.board();
    for (qint16 spot = scoring::SPOT_LAST; spot >= scoring::SPOT_PENDING_FIRST; --spot) {
        if (!board.lblOff[size_t(spot)].visible) {
            continue;
        }
        const qint16 target = board.iPendingTarget[size_t(spot)];
        const QString play = target == scoring::SPOT_SCORED ? QStringLiteral("Run") : QStringLiteral("Advance");
        game.move(spot, target, testsupport::PanelChoice {play});
    }
}

// Scores nine innings, the batters doing what AT_BATS lists from entry firstAtBat on, and returns
// the number of Play rows.
inline int scoreNineInnings(testsupport::ScriptedGame& game, size_t firstAtBat = 0)
{
    game.makeCurrent();
    game.engine().fmSetStatus(scoring::GameStatus::InProg);
    game.makeCurrent(); // as Start does: the first half-inning begins
    size_t next = firstAtBat;
    while (game.engine().game().giInning <= 9) {
        game.batterUp();
        const AtBat& a = AT_BATS[next++ % std::size(AT_BATS)];
        const QString clicks = QString::fromLatin1(a.clicks);
        const testsupport::PanelChoice choice {QString::fromLatin1(a.play)};
        if (a.toBase == 0) {
            game.answer(choice);
            game.pitches(clicks);
        } else {
            game.pitches(clicks);
            game.move(scoring::SPOT_AT_BAT, a.toBase, choice);
        }
        completePendingMoves(game);
    }
    return int(game.playRows().size());
}

} // namespace bench
