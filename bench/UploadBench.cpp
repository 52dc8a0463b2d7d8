// Writing the results upload for a season of 1,000 Final games (10 leagues, 40 teams of 20 players,
// 24 Stats rows and 18 Inning rows a game).

#include <vector>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "exchange/Upload.h"
#include "platform/dao/Transaction.h"

namespace {

// The game IDs 1 to GAMES are both inserted and uploaded, and each timed run must report exactly
// this many games written.
constexpr int GAMES = 1000;
constexpr int LEAGUES = 10;
constexpr int TEAMS = 40;
constexpr int PLAYERS_PER_TEAM = 20;
// Each game gives 12 of a team's 20 players a Stats row: 12 × 2 teams = 24 rows, and INNINGS 9 × 2
// = 18 Inning rows.
constexpr int PLAYED_PER_TEAM = 12;
constexpr int INNINGS = 9;

void fillSeason(dao::Database& db)
{
    // Every row of the season goes in under this one unit and is committed only at the end.
    dao::Transaction unit(db);
    for (int l = 1; l <= LEAGUES; ++l) {
        // Odd leagues get RuvataID "0" and even ones 700 + l, e.g. league 4 → "704"; the Comments
        // value and player names carry a comma into the data.
        db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings, Comments, RuvataID) VALUES (?, ?, 9, ?, ?)"),
            {l,
                QStringLiteral("League %1").arg(l),
                QStringLiteral("Notes, with a comma"),
                l % 2 ? QStringLiteral("0") : QString::number(700 + l)});
    }
    for (int t = 1; t <= TEAMS; ++t) {
        db.execute(
            QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Coach, City) VALUES (?, ?, ?, 'Coach', 'City')"),
            {t, 1 + (t - 1) / (TEAMS / LEAGUES), QStringLiteral("Team %1").arg(t)});
        for (int p = 0; p < PLAYERS_PER_TEAM; ++p) {
            db.execute(QStringLiteral(
                           "INSERT INTO Player (TeamID, Name, FirstName, Num, Pos, Ord) VALUES (?, ?, 'Pat', ?, ?, ?)"),
                {t, QStringLiteral("Player, %1").arg(p), QString::number(p), p % 10, p % 10});
        }
    }
    dao::Statement& stats = bench::gameRowInsert(db);
    // Three key columns followed by every counting column, all set to 1; only the keys change from
    // row to row.
    QVariantList row(3 + frame::statsCountingColumns().size(), 1);
    for (int g = 1; g <= GAMES; ++g) {
        // An offset of 7 keeps home and visitor apart: g = 1 → visitor 2, home 9.
        const int visitor = 1 + g % TEAMS;
        const int home = 1 + (g + 7) % TEAMS;
        const int league = 1 + (home - 1) / (TEAMS / LEAGUES);
        const int vLeague = 1 + (visitor - 1) / (TEAMS / LEAGUES);
        // (? / 4) puts four games on each day: g = 9 → 2 days after the start; the home team
        // always wins 5 to 3.
        db.execute(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                                  "HLeagueID, AR, HR, Status, WinningTeamID) VALUES (?, date('2024-04-01', '+' || "
                                  "(? / 4) || ' days'), '7:05pm', ?, ?, ?, ?, 3, 5, 'Final', ?)"),
            {g, g, visitor, vLeague, home, league, home});
        for (const int team : {home, visitor}) {
            for (int p = 0; p < PLAYED_PER_TEAM; ++p) {
                row[0] = g;
                row[1] = team;
                // Relies on Player IDs running from 1 in insertion order, 20 per team: team 3, p =
                // 0 → player 41.
                row[2] = (team - 1) * PLAYERS_PER_TEAM + 1 + p;
                stats.execute(row);
            }
            for (int i = 1; i <= INNINGS; ++i) {
                db.execute(
                    QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (?, ?, ?, ?, 1)"),
                    {g, team, i, team == home ? 2 : 1});
            }
        }
    }
    unit.commit();
}

void writeSeasonUpload(benchmark::State& state)
{
    QTemporaryDir dir;
    dao::Database db;
    // Building and filling the database stays outside the timed loop, so only writeUpload is
    // measured.
    bench::createDb(db, dir.filePath(QStringLiteral("tally.mdb")));
    fillSeason(db);
    std::vector<qint32> ids;
    for (int g = 1; g <= GAMES; ++g) {
        ids.push_back(g);
    }
    const QString path = dir.filePath(QStringLiteral("Ruvata.txt"));
    for (auto _ : state) {
        const exchange::UploadResult result = exchange::writeUpload(db, ids, path);
        // A short upload ends the benchmark with the upload's failure text instead of a timing.
        if (result.games != GAMES) {
            state.SkipWithError(qPrintable(result.failure));
        }
    }
}

} // namespace

BENCHMARK(writeSeasonUpload)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
