// Scores 10,000 pitches through the engine, as the pitch buttons do, into an in-memory database
// (the engine's own cost) and into a database file with the program's durability settings (every
// pitch committed, synchronous EXTRA, before the click returns). Batters come up in turn; every
// seventh click is ball four: the last pitch letter, the walk row and the forced runners' rows are
// written, a runner forced home completes his run, and the next batter comes to the plate.

#include <benchmark/benchmark.h>

#include "support/ScriptedGame.h"

namespace {

constexpr int PITCHES = 10000;
const QString CLICKS = QStringLiteral("BSFFBBB"); // the last ball is ball four

void scorePitches(benchmark::State& state, testsupport::ScriptedGame::Storage storage)
{
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::ScriptedGame game(storage);
        game.makeCurrent();
        game.startFirstHalfInning();
        game.batterUp();
        game.onPlay = [&game](scoring::ScoringEngine&, const testsupport::ScriptedGame::PlayRequest& request) {
            const QString play
                = request.fromBase == scoring::SPOT_AT_BAT ? QStringLiteral("Walk") : QStringLiteral("Run");
            return game.answerFor(request, testsupport::PanelChoice {play});
        };
        scoring::BoardModel& board = game.board();
        state.ResumeTiming();
        for (int i = 0; i < PITCHES; ++i) {
            game.pitches(QStringView(CLICKS).mid(i % CLICKS.size(), 1));
            if (board.lblOff[scoring::SPOT_LAST].visible) {
                game.engine().fmDoPlay(scoring::SPOT_LAST, scoring::SPOT_SCORED);
            }
            if (!board.lblOff[scoring::SPOT_AT_BAT].visible) {
                game.batterUp();
            }
        }
        state.PauseTiming();
        int walks = 0;
        for (const auto& request : game.playRequests()) {
            walks += request.fromBase == scoring::SPOT_AT_BAT ? 1 : 0;
        }
        if (walks != PITCHES / CLICKS.size()) {
            state.SkipWithError("the at-bats did not end as scripted");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PITCHES);
    state.counters["pitches/s"] = benchmark::Counter(double(state.iterations() * PITCHES), benchmark::Counter::kIsRate);
}

void pitchesInMemory(benchmark::State& state)
{
    scorePitches(state, testsupport::ScriptedGame::Storage::Memory);
}

void pitchesIntoFile(benchmark::State& state)
{
    scorePitches(state, testsupport::ScriptedGame::Storage::TempFile);
}

BENCHMARK(pitchesInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(pitchesIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
