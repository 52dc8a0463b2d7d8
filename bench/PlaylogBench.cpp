// The play log of a long game: 15 innings (three groups, six pages and more), every half with nine
// batters, an at-bat row, a play row and a comment each, and one half of 120 lines that runs over two
// added pages. Each run reads the game's plays, lays the groups out and writes the whole report file.

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "reports/PlaylogReport.h"

namespace {

constexpr int INNINGS = 15;
constexpr int BATTERS_PER_HALF = 9;
// buildGame writes three Play rows per batter, so the long half gets 120 / 3 = 40 batters.
constexpr int LONG_HALF_LINES = 120;
constexpr qint32 GAME = 1;

// Writes the league, two teams, 30 players, one final game and its plays and innings inside one
// transaction that is committed only once everything has been written.
void buildGame(dao::Database& db)
{
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Visitors'), (2, 1, 'Home')"));
    for (int p = 1; p <= 30; ++p) {
        // Players 1 to 15 go to team 1, the visitors, and 16 to 30 go to team 2.
        db.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (?, ?, ?)"),
            {p, p <= 15 ? 1 : 2, QStringLiteral("Player%1").arg(p)});
    }
    db.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, Status) VALUES (?, 1, 2, 'Final')"), {GAME});
    dao::Statement play(db, QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (?, ?, ?, ?)"));
    dao::Statement inning(db,
        QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs, Hits, Errors, LeftOnBase) "
                       "VALUES (?, ?, ?, ?, 1, 2, 0, 1)"));
    for (int n = 1; n <= INNINGS; ++n) {
        for (int half = 1; half <= 2; ++half) {
            // Each half opens with a Play row of code T and an Inning row, and the half number
            // doubles as the team id: 1 for the top, 2 for the bottom.
            play.execute({GAME, QStringLiteral("T"), QString(), QString()});
            inning.execute({GAME, half, n, half});
            const int firstPlayer = half == 1 ? 1 : 16;
            // Only the top of the third inning gets 40 batters; every other half gets nine.
            const int lines = n == 3 && half == 1 ? LONG_HALF_LINES / 3 : BATTERS_PER_HALF;
            for (int b = 0; b < lines; ++b) {
                // Batters cycle through the side's nine players: batter 10 of the long half is 1 +
                // 9 % 9 = player 1 again.
                const QString player = QString::number(firstPlayer + b % 9);
                play.execute({GAME, QStringLiteral("AB"), QStringLiteral("BSFX"), player});
                play.execute(
                    {GAME, QStringLiteral("1."), QStringLiteral("Single to left field, runner to second"), player});
                play.execute({GAME, QStringLiteral("+"), QStringLiteral("Comment on the at-bat"), QString()});
            }
        }
    }
    // One last Play row, with no code and a blank description, follows all the halves.
    play.execute({GAME, QString(), QStringLiteral(" "), QString()});
    unit.commit();
}

void playlogOfALongGame(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("TEMP", dir.path().toLocal8Bit());
    // The print launcher is set to one that does nothing and returns true, and it is cleared after
    // the runs.
    APPGLOB::setPrintLauncher([](const QString&, const QStringList&) { return true; });
    auto& db = APPGLOB::gDatabase;
    bench::createDb(db, dir.filePath(QStringLiteral("tally.mdb")));
    try {
        buildGame(db);
    } catch (const dao::Error& e) {
        state.SkipWithError(e.what());
        return;
    }
    games::ShownGame game;
    game.id = GAME;
    game.visitorId = 1;
    game.homeId = 2;
    game.visitorName = QStringLiteral("Visitors");
    game.homeName = QStringLiteral("Home");

    QByteArray text;
    for (auto _ : state) {
        if (reports::printPlaylog(db, game) != reports::PlaylogOutcome::Printed) {
            state.SkipWithError("the play log was not printed");
            break;
        }
        // Reading and deleting the written file is left out of the timing; the deletion means
        // every run writes a new file.
        state.PauseTiming();
        QFile written(APPGLOB::gsPrtFileName);
        written.open(QIODevice::ReadOnly);
        text = written.readAll();
        written.remove();
        state.ResumeTiming();
    }
    state.counters["plays"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toLongLong());
    // The pages are counted from the {PAGE} tags of the last file written.
    state.counters["pages"] = double(text.count("{PAGE}"));
    APPGLOB::setPrintLauncher({});
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(playlogOfALongGame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
