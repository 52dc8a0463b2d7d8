// Purging all data of a season of 1,000 games (about 400 Play rows each, 400,000 in all, with their
// rosters, innings, statistics and events) in one durable transaction.

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "maintenance/SeasonPurge.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace {

// 1,000 games × 400 plays gives 400,000 Play rows.
constexpr int SEASON_GAMES = 1000;
constexpr int PLAYS_PER_GAME = 400;
constexpr int TEAMS = 10;
constexpr int PLAYERS_PER_TEAM = 15;

// Writes one league, ten teams of 15 players each with a season row, and one event holding every
// game, then the per-game rows in bulk, all in one transaction committed at the end.
void fillSeason(dao::Database& db)
{
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('League', 9)"));
    for (int t = 1; t <= TEAMS; ++t) {
        db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, 'Team')"), {t});
        for (int p = 0; p < PLAYERS_PER_TEAM; ++p) {
            db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name) VALUES (?, 'Player')"), {t});
            // last_insert_rowid() ties this season row to the player that was just inserted.
            db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period) "
                                      "VALUES (?, last_insert_rowid(), 'Player', 'YTD')"),
                {t});
        }
    }
    db.execute(QStringLiteral("INSERT INTO Event (Name) VALUES ('Tournament')"));
    for (int g = 1; g <= SEASON_GAMES; ++g) {
        db.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, Status) VALUES (?, 1, 2, 'Final')"), {g});
        db.execute(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (1, ?)"), {g});
    }
    // The plays, rosters, innings and game statistics in bulk, from the games.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) "
                              "SELECT Game.ID, 'B', 'Ball', 1 + n.i % 30 FROM Game, n"),
        {PLAYS_PER_GAME});
    // n runs from 1 to 30, and 1 + i / 15 puts player 1 to 14 on team 1, 15 to 29 on team 2, and
    // 30 on team 3.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                              "INSERT INTO Roster (GameID, TeamID, PlayerID) SELECT Game.ID, 1 + n.i / 15, n.i "
                              "FROM Game, n"));
    // n runs from 0 to 9, giving ten Inning rows for each of teams 1 and 2: 20 per game.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
                              "INSERT INTO Inning (GameID, TeamID, Num) SELECT Game.ID, t.ID, n.i "
                              "FROM Game, n, (SELECT ID FROM Team WHERE ID <= 2) AS t"));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                              "INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period) "
                              "SELECT Game.ID, 1 + n.i / 15, n.i, 'Player', 'Game' FROM Game, n"));
    unit.commit();
}

void purgeSeason(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& db = APPGLOB::gDatabase;
    for (auto _ : state) {
        // The database is rebuilt from empty with the timer paused, so each iteration purges a
        // full season and only the purge call is timed.
        state.PauseTiming();
        db.close();
        QFile::remove(dir.filePath(QStringLiteral("tally.mdb")));
        db.open(dir.filePath(QStringLiteral("tally.mdb")), dao::Database::Mode::Create);
        db.setSchema(frame::catalogue());
        frame::createSchema(db);
        db.execute(QStringLiteral("INSERT INTO Setup (ID, CurrentGameID) VALUES (1, 5)"));
        fillSeason(db);
        state.counters["plays"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toLongLong());
        state.ResumeTiming();

        maintenance::purgeSeason({true, true, true, true, true});
    }
    db.close();
    APPGLOB::resetState();
}

} // namespace

// Only three iterations, because each one first rewrites the whole season untimed.
BENCHMARK(purgeSeason)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
