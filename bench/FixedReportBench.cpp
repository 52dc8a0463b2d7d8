// The reports of fixed layout on the largest inputs a user meets: the standings of a league of 40
// teams and the line-up report of a squad of 60 players. Each run writes the whole report file and
// "hands" it to a print program that only removes it.

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "reports/LeagueReport.h"
#include "reports/LineUpReport.h"

namespace {

constexpr int TEAMS = 40;
constexpr int SQUAD = 60;

// A database with one league of TEAMS teams, the first of which has SQUAD players: a batting order
// of 9, fielders without a slot and substitutes.
class FixedReportDb
{
public:
    FixedReportDb()
    {
        qputenv("TEMP", m_dir.path().toLocal8Bit());
        // The "print program" removes the file, so that each run's new file name is found at once.
        APPGLOB::setPrintLauncher(
            [](const QString&, const QStringList& arguments) { return QFile::remove(arguments.value(0)); });
        bench::createDb(APPGLOB::gDatabase, m_dir.filePath(QStringLiteral("tally.mdb")));
        dao::Transaction unit(APPGLOB::gDatabase);
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID, Heading1, Heading2) VALUES (1, 'Season', "
                                                  "'Standings')"));
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
        for (int t = 1; t <= TEAMS; ++t) {
            APPGLOB::gDatabase.execute(
                QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Coach, Wins, Losses, Ties, WinPct) VALUES "
                               "(?, 1, ?, 'Coach', ?, ?, 0, ?)"),
                {t, QStringLiteral("Team %1").arg(t), t % 20, 20 - t % 20, double(t % 20) / 20.0});
        }
        for (int p = 1; p <= SQUAD; ++p) {
            const int ord = p <= 9 ? p : 0;
            const int pos = p <= 9 || p % 2 == 0 ? p % 10 : 0;
            APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Player (TeamID, Num, WholeName, Ord, Pos) VALUES "
                                                      "(1, ?, ?, ?, ?)"),
                {QString::number(p), QStringLiteral("Player %1").arg(p), ord, pos});
        }
        unit.commit();
    }

    ~FixedReportDb()
    {
        APPGLOB::gDatabase.close();
        APPGLOB::setPrintLauncher({});
    }

private:
    QTemporaryDir m_dir;
};

void BM_Standings(benchmark::State& state)
{
    FixedReportDb db;
    for (auto _ : state) {
        reports::printStandings(APPGLOB::gDatabase, 1);
    }
}

BENCHMARK(BM_Standings)->Unit(benchmark::kMillisecond);

void BM_LineUpReport(benchmark::State& state)
{
    FixedReportDb db;
    for (auto _ : state) {
        reports::printLineUp(APPGLOB::gDatabase, 1);
    }
}

BENCHMARK(BM_LineUpReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
