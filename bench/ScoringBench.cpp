// Scores 10,000 pitches through the engine, as the pitch buttons do, into an in-memory database
// (the engine's own cost) and into a database file with the program's durability settings (every
// pitch committed, synchronous FULL, before the click returns). Batters come up in turn; every
// seventh click is ball four, which writes the last pitch letter, a walk row and brings the next
// batter to the plate.

#include <benchmark/benchmark.h>

#include "support/ScriptedGame.h"

namespace {

constexpr int PITCHES = 10000;
const QString CLICKS = QStringLiteral("BSFFBBB"); // the last ball is ball four

bool walk(scoring::ScoringEngine& e, qint16 fromBase, qint16 toBase)
{
    scoring::BoardModel& b = e.board();
    const scoring::RunnerTag batter = e.tagInfo(fromBase);
    const QString jersey = b.lblOff[size_t(fromBase)].caption;
    const QString id = QString::number(batter.playerId);
    e.fmAddPlay(QStringLiteral("B"), QStringLiteral("B"), false, false, jersey, 0, 0, batter.sequence, id, batter.slot);
    e.fmAddPlay(QStringLiteral("W."),
        QStringLiteral("    ") + jersey + QStringLiteral(" Walk->1 "),
        true,
        true,
        jersey,
        fromBase,
        toBase,
        batter.sequence,
        id,
        batter.slot);
    b.lblOff[size_t(fromBase)].clear();
    b.iBalls = 0;
    b.iStrikes = 0;
    e.fmShowCount();
    e.fmMoveRunner(0, scoring::SPOT_DUE_UP, scoring::SPOT_AT_BAT, false);
    return true;
}

void scorePitches(benchmark::State& state, testsupport::ScriptedGame::Storage storage)
{
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::ScriptedGame game(storage);
        game.makeCurrent();
        game.startFirstHalfInning();
        game.batterUp();
        game.onPlay = walk;
        state.ResumeTiming();
        for (int i = 0; i < PITCHES; ++i) {
            game.pitches(QStringView(CLICKS).mid(i % CLICKS.size(), 1));
        }
        state.PauseTiming();
        if (game.playRequests().size() != PITCHES / CLICKS.size()) {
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
