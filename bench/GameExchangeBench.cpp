// Exporting a finished game (2 sides of 20 players, 400 plays with fielder and pitcher ids) to a game
// export file, and importing that file into another database: the whole check, the transfer with
// its new teams, league and players, and the game's addition to the season, in one transaction.

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "exchange/GameImport.h"
#include "frame/AppGlob.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Transaction.h"

namespace {

// Two sides of 20: players 1..20 for team 1, 21..40 for team 2, each with a Stats and a Roster row
// for game 1.
constexpr int PLAYERS_PER_SIDE = 20;
constexpr int PLAYS = 400;

void fillGame(dao::Database& db)
{
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Visitors'), (2, 1, 'Home')"));
    for (int p = 1; p <= 2 * PLAYERS_PER_SIDE; ++p) {
        const int team = p <= PLAYERS_PER_SIDE ? 1 : 2;
        db.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName) VALUES (?, ?, 'P', ?)"),
            {p, team, QStringLiteral("Player %1").arg(p)});
        db.execute(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatAtBats, "
                                  "StatHits) VALUES (1, ?, ?, 'Player', 'Game', 4, 1)"),
            {team, p});
        db.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID) VALUES (1, ?, ?)"), {team, p});
    }
    db.execute(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, ATeamID, ALeagueID, HTeamID, HLeagueID, AR, HR, "
                              "Status) VALUES (1, '2026-05-02', 1, 1, 2, 1, 3, 4, 'Final')"));
    // The recursive CTE yields i = 1..400, one Play row each; i = 1 gives PlayerID 2[22-23](21),
    // the first id from 1..20 and the bracketed ones from 21..40.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) SELECT 1, '1.', 'Single', "
                              "(1 + n.i % 20) || '[' || (21 + n.i % 20) || '-' || (22 + n.i % 19) || '](21)' FROM n"),
        {PLAYS});
    // i = 0..9 crossed with both teams gives 20 Inning rows, with Half set to the team id.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
                              "INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) SELECT 1, t.ID, n.i, t.ID, 0 "
                              "FROM n, (SELECT ID FROM Team) AS t"));
    unit.commit();
}

void exportAndImportGame(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    const QString file = dir.filePath(QStringLiteral("game.mdb"));
    auto& db = APPGLOB::gDatabase;
    bench::createDb(db, source);
    // The source is filled once and closed; iterations only reopen it.
    fillGame(db);
    db.close();
    for (auto _ : state) {
        state.PauseTiming();
        // The target is rebuilt from nothing each iteration, with its Setup row, while timing is
        // paused.
        QFile::remove(target);
        bench::createDb(db, target);
        db.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (1)"));
        db.close();
        // exportGame and importGameExport are handed no database, so the loop opens the global one
        // on source before exporting and on target before importing.
        db.open(source);
        db.setSchema(frame::catalogue());
        state.ResumeTiming();

        if (!maintenance::exportGame(1, file)) {
            state.SkipWithError("export failed");
            break;
        }
        db.close();
        db.open(target);
        db.setSchema(frame::catalogue());
        const exchange::ImportOutcome out
            = exchange::importGameExport(exchange::readGameExport(file), exchange::ImportTargets {});
        benchmark::DoNotOptimize(out.gameId);

        // Closing the target is kept out of the timing.
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
}

BENCHMARK(exportAndImportGame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
