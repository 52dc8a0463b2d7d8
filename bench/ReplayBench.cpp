// Loads a stored nine-inning game of about 400 Play rows onto the board: the game loader with its
// replay of every row (scoreboard, sides and slots, left on base, pitcher grids, then the runners,
// the count and the outs of the last half-inning), from an in-memory database (the engine's own
// cost) and from a database file with the program's durability settings (the loader's writes are
// committed before it returns). The board must come up with no visible wait.

#include <benchmark/benchmark.h>

#include "frame/AppGlob.h"
#include "scoring/GameStatus.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::PanelChoice;
using testsupport::ScriptedGame;

// What each batter does in turn: his pitches (the last click opens the panel when it is ball four,
// strike three or Out), or a drag to the base for a hit.
struct AtBat
{
    const char* clicks;
    const char* play;
    qint16 toBase; // 0: the last click opens the panel
};

const AtBat AT_BATS[] = {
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
void completePendingMoves(ScriptedGame& game)
{
    scoring::BoardModel& board = game.board();
    for (qint16 spot = scoring::SPOT_LAST; spot >= scoring::SPOT_PENDING_FIRST; --spot) {
        if (!board.lblOff[size_t(spot)].visible) {
            continue;
        }
        const qint16 target = board.iPendingTarget[size_t(spot)];
        const QString play = target == scoring::SPOT_SCORED ? QStringLiteral("Run") : QStringLiteral("Advance");
        game.move(spot, target, PanelChoice {play});
    }
}

// Scores nine innings and returns the number of Play rows.
int scoreNineInnings(ScriptedGame& game)
{
    game.makeCurrent();
    game.engine().fmSetStatus(scoring::GameStatus::InProg);
    game.makeCurrent(); // as Start does: the first half-inning begins
    size_t next = 0;
    while (game.engine().game().giInning <= 9) {
        game.batterUp();
        const AtBat& a = AT_BATS[next++ % std::size(AT_BATS)];
        const QString clicks = QString::fromLatin1(a.clicks);
        if (a.toBase == 0) {
            game.answer(PanelChoice {QString::fromLatin1(a.play)});
            game.pitches(clicks);
        } else {
            game.pitches(clicks);
            game.move(scoring::SPOT_AT_BAT, a.toBase, PanelChoice {QString::fromLatin1(a.play)});
        }
        completePendingMoves(game);
    }
    return int(game.playRows().size());
}

void replay(benchmark::State& state, ScriptedGame::Storage storage)
{
    ScriptedGame game(storage);
    const int rows = scoreNineInnings(game);
    scoring::ScoringEngine& engine = game.engine();
    for (auto _ : state) {
        state.PauseTiming();
        engine.fmLoadGame(0);
        state.ResumeTiming();
        engine.fmLoadGame(game.gameId());
    }
    if (engine.game().giInning != 10 || engine.board().lstPlayLog.count() != rows) {
        state.SkipWithError("the game did not come back where it stood");
    }
    state.counters["rows"] = rows;
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * rows, benchmark::Counter::kIsRate);
}

void replayInMemory(benchmark::State& state)
{
    replay(state, ScriptedGame::Storage::Memory);
}

void replayFromFile(benchmark::State& state)
{
    replay(state, ScriptedGame::Storage::TempFile);
}

BENCHMARK(replayInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(replayFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
