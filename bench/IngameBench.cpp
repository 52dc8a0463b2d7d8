// The in-game dialogs' reads of a long game (about 300 Play rows, nine innings, a defensive change
// every few innings): the at-bat recap of one batter (a walk of every row), the error fielders of the
// last play (the line-up rebuilt from the starting positions and every substitution row before it)
// and the half-inning summary (a walk back to the last start row). Each answers a click, so it must
// take no visible time.

#include <benchmark/benchmark.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "ingame/AtBatRecap.h"
#include "ingame/InningRecap.h"
#include "ingame/LoggedPlayEdit.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "scoring/BoardGrid.h"

namespace {

constexpr qint32 GAME = 1;
constexpr qint32 VISITORS = 1;
constexpr qint32 HOME = 2;

// Players 101..109 bat for the visitors, 201..209 field for the home team (position = id - 200);
// 210 comes in at shortstop after every third inning.
qint64 buildGame()
{
    auto& db = APPGLOB::gDatabase;
    db.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);
    dao::Transaction unit(db);
    for (int p = 1; p <= 10; ++p) {
        db.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, StartPos) VALUES (?, ?, ?, ?)"),
            {GAME, HOME, 200 + p, p <= 9 ? p : 0});
    }
    const auto play = [&db](const char* codes, const QString& desc, const QString& playerId) {
        db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, Desc, PlayerID) VALUES (?, ?, ?, ?)"),
            {GAME, QLatin1String(codes), desc, playerId});
    };
    int batter = 0;
    for (int inning = 1; inning <= 9; ++inning) {
        for (int half = 1; half <= 2; ++half) {
            play("T", QStringLiteral("Inning"), QString::number(half == 1 ? VISITORS : HOME));
            play("P", QStringLiteral("Pitching"), QStringLiteral("201"));
            if (half == 1 && inning % 3 == 0) {
                play("D", QStringLiteral("Def Sub 10(0->0,0->6)"), QStringLiteral("210"));
                play("D", QStringLiteral("Def Sub 6(6->6,6->0)"), QStringLiteral("206"));
            }
            for (int pa = 0; pa < 6; ++pa) {
                const QString id = QString::number(101 + batter++ % 9);
                play("AB", QStringLiteral("at bat: BSP"), id);
                play(pa % 2 ? "O." : "1.", QStringLiteral("    7 Single->1 [6] "), id + QStringLiteral("[206](201)"));
                if (pa % 2 == 0) {
                    play("F", QStringLiteral("    7 Advance->2 "), id);
                }
            }
        }
    }
    play(" ", QStringLiteral(" "), QString());
    unit.commit();
    return db.queryValue(QStringLiteral("SELECT max(ID) FROM Play")).toLongLong();
}

void BM_AtBatRecap(benchmark::State& state)
{
    buildGame();
    dao::Recordset plays(APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Play WHERE GameID = 1 ORDER BY ID"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ingame::atBatRecapLines(&plays, 105));
    }
    state.counters["rows"] = plays.recordCount();
    APPGLOB::resetState();
}

BENCHMARK(BM_AtBatRecap)->Unit(benchmark::kMillisecond);

void BM_ErrorFielders(benchmark::State& state)
{
    const qint64 last = buildGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ingame::errorFielderIds(GAME, HOME, last, QStringLiteral("6-4")));
    }
    APPGLOB::resetState();
}

BENCHMARK(BM_ErrorFielders)->Unit(benchmark::kMillisecond);

void BM_InningRecap(benchmark::State& state)
{
    buildGame();
    dao::Recordset plays(APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Play WHERE GameID = 1 ORDER BY ID"));
    scoring::BoardGrid rhe(3, 25);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ingame::countInningRecap({1, 10, &plays, &rhe}));
    }
    APPGLOB::resetState();
}

BENCHMARK(BM_InningRecap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
