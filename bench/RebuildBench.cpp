// Rebuilds the season rows of a team of 20 players from 1,000 games (20,000 game rows, every
// counting column filled) in one durable transaction.

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "statistics/TeamRebuild.h"

namespace {

constexpr int GAMES = 1000;
constexpr int PLAYERS = 20;
constexpr qint32 TEAM = 1;

// Writes one team and a game row for each of the 20 players in each of 1,000 games, 20,000 rows,
// inside one transaction.
void fillGameRows(dao::Database& db)
{
    const QStringList& columns = frame::statsCountingColumns();
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (?, 'Team')"), {TEAM});
    dao::Statement& insert = bench::gameRowInsert(db);
    for (int g = 1; g <= GAMES; ++g) {
        for (int p = 1; p <= PLAYERS; ++p) {
            QVariantList values {g, TEAM, p};
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // For game 1, player 1, the first column gets (1 + 1 + 0) % 3 = 2.
                values << (g + p + int(i)) % 3; // at most 2 a game: 1,000 games stay within the columns
            }
            insert.execute(values);
        }
    }
    unit.commit();
}

// The database is filled once; every iteration rebuilds the same team's season rows from the same
// game rows, and a false result stops the benchmark.
void rebuildTeamSeason(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& db = APPGLOB::gDatabase;
    bench::createDb(db, dir.filePath(QStringLiteral("tally.mdb")));
    fillGameRows(db);
    state.counters["game rows"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Stats")).toLongLong());

    for (auto _ : state) {
        if (!statistics::gmStatsReaccumTeam(TEAM)) {
            state.SkipWithError("the rebuild failed");
            break;
        }
    }
    // The season rows are counted after the last rebuild.
    state.counters["season rows"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD")).toLongLong());
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(rebuildTeamSeason)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
