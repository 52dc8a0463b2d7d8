// Loads a stored nine-inning game of about 400 Play rows onto the board: the game loader with its
// replay of every row (scoreboard, sides and slots, left on base, pitcher grids, then the runners,
// the count and the outs of the last half-inning), from an in-memory database (the engine's own
// cost) and from a database file with the program's durability settings (the loader's writes are
// committed before it returns). The board must come up with no visible wait.

#include <benchmark/benchmark.h>

#include "NineInnings.h"
#include "frame/AppGlob.h"
#include "scoring/GameStatus.h"
#include "support/ScriptedGame.h"

namespace {

using bench::scoreNineInnings;
using testsupport::ScriptedGame;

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
