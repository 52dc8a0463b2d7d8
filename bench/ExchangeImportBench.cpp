// The two imports of outside files: a season's roster and schedule download (10 leagues, 40 teams,
// 800 players, 1,000 games, half of them played) into an empty database, and an event file of 200
// Final games with their rosters, plays and statistics into a database that holds none of its rows
// (every game then added to the season). Each iteration starts from a fresh database.

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "exchange/EventImport.h"
#include "exchange/RosterImport.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace {

// Builds the download in memory: a header line, then lines of kinds 1 to 4 for leagues, teams,
// players and games, each ending in CRLF.
QByteArray seasonDownload()
{
    QByteArray file("*1 League ID,Name,Innings,Comments\r\n");
    for (int l = 1; l <= 10; ++l) {
        file += QStringLiteral("1,\"%1\",\"League+%1\",\"7\",\"Spring%2C 2026\"\r\n").arg(l).toLatin1();
    }
    for (int t = 1; t <= 40; ++t) {
        // Team ids run 101..140 with four teams to a league: t = 5 gives id 105, league 2 and name
        // Team 105, since both %1 take the same value.
        file += QStringLiteral("2,\"%1\",\"%2\",\"Team %1\",\"Coach\",\"City\",\"Keeper\",\"\"\r\n")
                    .arg(100 + t)
                    .arg(1 + (t - 1) / 4)
                    .toLatin1();
    }
    for (int p = 1; p <= 800; ++p) {
        // Player 1000 + p joins team 101 + (p - 1) / 20, twenty to a team: p = 21 gives id 1021 on
        // team 102.
        file += QStringLiteral("3,\"%1\",\"Last%1\",\"First%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"R\",\"R\",\"M\"\r\n")
                    .arg(1000 + p)
                    .arg(p % 99)
                    .arg(100 + 1 + (p - 1) / 20)
                    .arg(1 + p % 9)
                    .arg(1 + p % 20)
                    .toLatin1();
    }
    for (int g = 1; g <= 1000; ++g) {
        // The offset of 7 modulo 40 keeps visitor and home apart: g = 1 gives teams 2 and 9.
        const int visitor = 1 + g % 40;
        const int home = 1 + (g + 7) % 40;
        const int league = [](int team) {
            return 1 + (team - 1) / 4;
        }(visitor);
        const int homeLeague = 1 + (home - 1) / 4;
        // Chained arg calls fill the lowest remaining placeholder, and Qt reads %10 as one
        // placeholder, so the ten values land in order; odd games get scores 3 and 5 and a team id
        // in the last field, even ones zeros; months run 4 to 8, days 1 to 28.
        file += QStringLiteral("4,\"%1\",\"%2\",\"%3\",\"%4/%5/2026\",\"7:00 PM\",\"%6\",\"%7\",\"%8\",\"%9\",\"%10\","
                               "\"Park\"\r\n")
                    .arg(5000 + g)
                    .arg(g % 2 ? 3 : 0)
                    .arg(g % 2 ? 5 : 0)
                    .arg(4 + g % 5)
                    .arg(1 + g % 28)
                    .arg(league)
                    .arg(100 + visitor)
                    .arg(homeLeague)
                    .arg(100 + home)
                    .arg(g % 2 ? 100 + home : 0)
                    .toLatin1();
    }
    return file;
}

void importSeasonDownload(benchmark::State& state)
{
    // Built once; every iteration imports the same bytes.
    const QByteArray file = seasonDownload();
    int run = 0;
    for (auto _ : state) {
        // A new directory and database each iteration, outside the timing, so every import starts
        // empty.
        state.PauseTiming();
        QTemporaryDir dir;
        dao::Database db;
        bench::createDb(db, dir.filePath(QStringLiteral("tally%1.mdb").arg(++run)));
        state.ResumeTiming();
        const auto result = exchange::importRosterFile(db, file, {9, 0});
        // A failed import is reported with its message through SkipWithError.
        if (!result.ok) {
            state.SkipWithError(result.message.toLocal8Bit().constData());
        }
        state.counters["records"] = result.records;
    }
}

// 200 games of 2 teams of 12 give 4,800 Roster and Stats rows and 24,000 Play rows.
constexpr int EVENT_GAMES = 200;
constexpr int EVENT_TEAMS = 8;
constexpr int PLAYERS_PER_TEAM = 12;
constexpr int PLAYS_PER_GAME = 120;

void writeEventFile(const QString& path)
{
    dao::Database f;
    bench::createDb(f, path);
    dao::Transaction unit(f);
    // The file's Event table gets two columns beyond the created schema.
    f.execute(QStringLiteral("ALTER TABLE Event ADD COLUMN StartDate TEXT; ALTER TABLE Event ADD COLUMN EndDate TEXT"));
    f.execute(QStringLiteral("INSERT INTO Setup (Type) VALUES (1); INSERT INTO Event (EventID, Name) VALUES (1, 'Cup');"
                             "INSERT INTO League (ID, Name, Innings) VALUES (1, 'Cup League', 7)"));
    for (int t = 1; t <= EVENT_TEAMS; ++t) {
        f.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, ?)"),
            {t, QStringLiteral("Team %1").arg(t)});
        for (int p = 1; p <= PLAYERS_PER_TEAM; ++p) {
            f.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, FirstName, Num) VALUES (?, ?, ?, 'X', ?)"),
                {t * 100 + p, t, QStringLiteral("Player %1-%2").arg(t).arg(p), QString::number(p)});
        }
    }
    dao::Statement& stats = bench::gameRowInsert(f);
    for (int g = 1; g <= EVENT_GAMES; ++g) {
        const int visitor = 1 + g % EVENT_TEAMS;
        // Offset 3 modulo 8 keeps the sides apart: g = 1 gives visitor 2, home 5.
        const int home = 1 + (g + 3) % EVENT_TEAMS;
        f.execute(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, ATeamID, ALeagueID, HTeamID, HLeagueID, AR, HR, "
                                 "Status) VALUES (?, ?, ?, 1, ?, 1, ?, ?, 'Final')"),
            {g, QStringLiteral("2026-06-%1").arg(1 + g % 28, 2, 10, QLatin1Char('0')), visitor, home, g % 7, g % 5});
        for (const int team : {visitor, home}) {
            for (int p = 1; p <= PLAYERS_PER_TEAM; ++p) {
                const int player = team * 100 + p;
                f.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num) VALUES (?, ?, ?, ?)"),
                    {g, team, player, QString::number(p)});
                QVariantList values {g, team, player};
                for (qsizetype i = 0; i < frame::statsCountingColumns().size(); ++i) {
                    values << int(i + p) % 2;
                }
                stats.execute(values);
            }
        }
        for (int n = 0; n < PLAYS_PER_GAME; ++n) {
            // Rows n = 0, 20, ..., 100 are T rows carrying the visitor's id, six a game; the rest
            // are S1 rows, e.g. (302){601} for visitor 3, home 6 at n = 1.
            const bool half = n % 20 == 0;
            const int batter = (n % 2 ? visitor : home) * 100 + 1 + n % PLAYERS_PER_TEAM;
            const int pitcher = (n % 2 ? home : visitor) * 100 + 1;
            f.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, PlayerID) VALUES (?, ?, ?)"),
                {g,
                    half ? QStringLiteral("T") : QStringLiteral("S1"),
                    half ? QString::number(visitor) : QStringLiteral("(%1){%2}").arg(batter).arg(pitcher)});
        }
    }
    unit.commit();
}

void importEventFile(benchmark::State& state)
{
    QTemporaryDir dir;
    // Written once under the name exchange::EVENT_FILE_NAME and reused by every iteration.
    const QString file = dir.filePath(exchange::EVENT_FILE_NAME);
    writeEventFile(file);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed: resets the global state and gives each iteration a new database file with one
        // Setup row of Type 1.
        APPGLOB::resetState();
        bench::createDb(APPGLOB::gDatabase, dir.filePath(QStringLiteral("tally%1.mdb").arg(++run)));
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (Type) VALUES (1)"));
        state.ResumeTiming();
        {
            // The scope ends the import object before the Play rows are counted.
            exchange::EventImport import(file);
            // A reported problem skips the benchmark and leaves the loop.
            if (!import.problem().isEmpty()) {
                state.SkipWithError(import.problem().toLocal8Bit().constData());
                break;
            }
            import.run();
            state.counters["games"] = double(import.importedGames().size());
        }
        state.counters["plays"]
            = double(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toLongLong());
    }
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(importSeasonDownload)->Unit(benchmark::kMillisecond);
BENCHMARK(importEventFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
