// Builds the statistics rows of an event of 500 games with 30 players each (15,000 game rows, every
// counting column filled; ten teams of 15 players) in one durable transaction.

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "games/Events.h"
#include "platform/dao/Database.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"

namespace {

// 500 games × 2 teams × 15 players gives the 15,000 Stats rows.
constexpr int GAMES = 500;
constexpr int TEAMS = 10;
constexpr int PLAYERS_PER_TEAM = 15;

// Fills league, teams, event, games and game rows in one transaction and returns the new event's
// id.
qint32 fillEvent(dao::Database& db)
{
    const QStringList& columns = frame::statsCountingColumns();
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    for (int t = 1; t <= TEAMS; ++t) {
        db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, ?)"),
            {t, QStringLiteral("Team %1").arg(t)});
    }
    db.execute(QStringLiteral("INSERT INTO Event (Name) VALUES ('Season Cup')"));
    // The id comes from the Event insert just above; any insert placed between would change it.
    const auto event = qint32(db.lastInsertId());
    dao::Statement& insert = bench::gameRowInsert(db);
    for (int g = 1; g <= GAMES; ++g) {
        // visitor and home differ by one modulo TEAMS, so they never match: g = 9 gives 10 and 1;
        // each team is visitor in 50 games and home in 50.
        const int visitor = g % TEAMS + 1;
        const int home = (g + 1) % TEAMS + 1;
        db.execute(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, ATeamID, HTeamID, Status) "
                                  "VALUES (?, '2024-05-01', ?, ?, 'Final')"),
            {g, visitor, home});
        db.execute(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (?, ?)"), {event, g});
        for (const int team : {visitor, home}) {
            for (int p = 1; p <= PLAYERS_PER_TEAM; ++p) {
                // Player ids are team * 100 + p, e.g. team 3, p 15 gives 315; counting values
                // follow in the column order gameRowInsert uses.
                QVariantList values {g, team, team * 100 + p};
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    values << (g + p + int(i)) % 3; // at most 2 a game: 100 games a team stay within the columns
                }
                insert.execute(values);
            }
        }
    }
    unit.commit();
    return event;
}

void calcEvent(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& db = APPGLOB::gDatabase;
    bench::createDb(db, dir.filePath(QStringLiteral("tally.mdb")));
    const qint32 event = fillEvent(db);
    // Counted from the table, so it shows the rows actually written.
    state.counters["game rows"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Stats")).toLongLong());

    for (auto _ : state) {
        // Each iteration recomputes the same event over the same rows.
        games::calcEventStats(event);
    }
    state.counters["event rows"] = double(
        db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE EventID = ?"), {event}).toLongLong());
    // Runs only after the counters have been read from the shared global database.
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(calcEvent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
