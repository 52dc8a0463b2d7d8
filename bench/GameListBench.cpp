// Opening the game window (teams, list query, grid fill) on a season of 5,000 games of 20 teams.

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "GameWindowRun.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace {

constexpr int GAMES = 5000;
constexpr int TEAMS = 20;

// One league, 20 teams and 5,000 games, the games inserted by a single statement.
void fillSeason(dao::Database& db)
{
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('League', 9)"));
    for (int t = 1; t <= TEAMS; ++t) {
        db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, ?)"),
            {t, QStringLiteral("Team %1").arg(t)});
    }
    // i runs 0..4999; i / 4 puts four games on each day from 2020-01-01, teams 1 + i % 20 and 1 +
    // (i + 7) % 20 always differ, and Status cycles Final, Sched, In Prog.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                              "INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, ATeamID, HTeamID, Status) "
                              "SELECT date('2020-01-01', '+' || (n.i / 4) || ' days'), 43831 + n.i / 4, "
                              "(1 + n.i % 12) || ':00', 1 + n.i % 20, 1 + (n.i + 7) % 20, "
                              "CASE n.i % 3 WHEN 0 THEN 'Final' WHEN 1 THEN 'Sched' ELSE 'In Prog' END FROM n"),
        {GAMES});
    unit.commit();
}

void openGameWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& db = APPGLOB::gDatabase;
    db.open(dir.filePath(QStringLiteral("tally.mdb")), dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);
    fillSeason(db);
    // Schema and season are built untimed; only opening the window is timed.
    bench::timeGameWindow(state);
    db.close();
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(openGameWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before QApplication is created so widgets can be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize takes the benchmark library's own command-line flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
