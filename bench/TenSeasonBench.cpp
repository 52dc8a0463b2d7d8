// The program's work on the file a league keeps for years (ten seasons, 4,000 Final games, about
// 1.6 million Play rows; see TenSeasons.h), each beside what it costs on a small file where the goal
// is a ratio: loading the current game, Finalize, the standings and event Calc, a league's season
// statistics report, a season's results upload, backup and restore, repair of a damaged page, and
// the new-season purge. The first run builds the file into the cache folder (a minute or two).

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "StatisticsReportRun.h"
#include "TenSeasons.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "games/Events.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/SeasonPurge.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "reports/LeagueReport.h"
#include "roster/LeagueRecords.h"
#include "scoring/PlayCodes.h"
#include "scoring/ScoringEngine.h"
#include "statistics/StatCalc.h"
#include "support/TestDb.h"

#include <unistd.h>

namespace {

// Every question answered Yes (the restore's and the repair's), every message taken as read, while
// it lives; the last message tells why a command failed.
class AnswerYes : public platform::MsgBoxHandler
{
public:
    platform::MsgAnswer show(const QString& text, platform::MsgButtons, platform::MsgIcon, const QString&) override
    {
        last = text;
        return platform::MsgAnswer::Yes;
    }

    QString last;
};

class ScopedAnswerYes
{
public:
    ScopedAnswerYes()
        : m_answers(std::make_shared<AnswerYes>())
        , m_previous(platform::setMsgBoxHandler(m_answers))
    {
    }

    ~ScopedAnswerYes()
    {
        platform::setMsgBoxHandler(m_previous);
    }

    ScopedAnswerYes(const ScopedAnswerYes&) = delete;
    ScopedAnswerYes& operator=(const ScopedAnswerYes&) = delete;

    const char* last() const
    {
        m_text = m_answers->last.toUtf8();
        return m_text.constData();
    }

private:
    std::shared_ptr<AnswerYes> m_answers;
    std::shared_ptr<platform::MsgBoxHandler> m_previous;
    mutable QByteArray m_text;
};

using bench::WorkingCopy;

// The file for a comparison: the ten-season file, or a new one with the same leagues, teams and players
// and no games (tenSeasons false).
QString sourceFile(bool tenSeasons)
{
    return tenSeasons ? bench::tenSeasonFile() : QString();
}

void prepare(bool tenSeasons)
{
    if (!tenSeasons) {
        bench::addTeams();
    }
}

double fileMegabytes(const QString& path)
{
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// ---- Loading the current game ------------------------------------------------------------------------

void loadCurrentGame(benchmark::State& state, bool tenSeasons)
{
    const QList<bench::ScoredGame> scored = bench::scoreGames(1);
    WorkingCopy file(sourceFile(tenSeasons));
    prepare(tenSeasons);
    const qint32 gameId = bench::storeGame(scored.first(), 1, 2, QStringLiteral("2025-05-01"));
    scoring::ScoringEngine engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.fmLoadGame(0);
        state.ResumeTiming();
        engine.fmLoadGame(gameId);
    }
    state.counters["plays"] = double(engine.board().lstPlayLog.count());
    state.counters["file plays"]
        = double(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toLongLong());
}

// ---- Finalize ----------------------------------------------------------------------------------------

void finalize(benchmark::State& state, bool tenSeasons)
{
    const QList<bench::ScoredGame> scored = bench::scoreGames(1);
    WorkingCopy file(sourceFile(tenSeasons));
    prepare(tenSeasons);
    const qint32 gameId = bench::storeGame(scored.first(), 1, 2, QStringLiteral("2025-05-01"));
    const statistics::GameOverDecisions decisions = bench::decisionsFor(scored.first(), gameId, 1, 2);
    for (auto _ : state) {
        bench::finalizeGame(gameId, decisions);
        state.PauseTiming();
        STATCALC::fmAccumulateStats(gameId, false, false);
        state.ResumeTiming();
    }
    state.counters["season rows"]
        = double(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD")).toLongLong());
}

// ---- Standings and event Calc ---------------------------------------------------------------------

void standingsCalc(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    for (auto _ : state) {
        roster::recalcStandings(1);
    }
    state.counters["games"]
        = double(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Game")).toLongLong());
}

void eventCalc(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    const qint32 eventId
        = qint32(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(EventID) FROM Event")).toLongLong());
    for (auto _ : state) {
        games::calcEventStats(eventId);
    }
    state.counters["games"] = double(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM EventGame WHERE EventID = ?"), {eventId})
            .toLongLong());
}

// ---- A league's season statistics report -----------------------------------------------------------

void leagueStatisticsReport(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    dao::Database& db = APPGLOB::gDatabase;
    const reports::ReportRequest request = reports::leagueStatsRequest(1, QStringLiteral("League 1"));
    reports::ReportState report;
    report.msReportType = request.reportType;
    report.msFromClause = request.query.section(u':', 0, 0);
    report.msStatPrefix = request.query.section(u':', 1);
    report.msTitle = QStringLiteral("League Statistics");
    report.info = request.info;
    report.mlReportID
        = qint32(db.queryValue(QStringLiteral("SELECT min(ReportID) FROM CustomReports WHERE \"Type\" = 'Statistics'"))
                     .toLongLong());
    report.byTeam = true;
    report.sortKeys = QStringList {QStringLiteral("Player")};
    bench::timeStatisticsReport(state, db, report, file.scratch(QStringLiteral("report.TMP")));
    state.counters["players"]
        = double(db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD INNER JOIN Team ON "
                                              "Team.ID = StatsYTD.TeamID WHERE Team.LeagueID = 1"))
                     .toLongLong());
}

// ---- The results upload of one season ---------------------------------------------------------------

void seasonUpload(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    std::vector<qint32> ids;
    for (const QVariantList& r : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT ID FROM Game WHERE WhenPlayed >= '2024-01-01' ORDER BY ID"))) {
        ids.push_back(qint32(r.value(0).toLongLong()));
    }
    const QString target = file.scratch(QStringLiteral("Ruvata.txt"));
    for (auto _ : state) {
        const exchange::UploadResult result = exchange::writeUpload(APPGLOB::gDatabase, ids, target);
        if (result.games != int(ids.size())) {
            state.SkipWithError(qPrintable(result.failure));
        }
    }
    state.counters["games"] = double(ids.size());
}

// ---- Backup and restore, beside SQLite's own copy -----------------------------------------------------

// What "sqlite3 FILE '.backup TARGET'" does: the online backup API, all pages in one step.
void sqliteBackup(sqlite3* from, const QString& target)
{
    sqlite3* to = nullptr;
    sqlite3_open(target.toUtf8().constData(), &to);
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    if (copy) {
        sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
    }
    sqlite3_close(to);
}

void copyWithSqlite(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    const QString target = file.scratch(QStringLiteral("copy.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        sqliteBackup(APPGLOB::gDatabase.handle(), target);
    }
    state.counters["MB"] = fileMegabytes(target);
}

void backup(benchmark::State& state)
{
    const ScopedAnswerYes answers;
    WorkingCopy file(bench::tenSeasonFile());
    const QString target = file.scratch(QStringLiteral("TALLY.BAK"));
    for (auto _ : state) {
        if (!maintenance::backupDatabase(target)) {
            state.SkipWithError(answers.last());
        }
    }
    state.counters["MB"] = fileMegabytes(target);
}

void restore(benchmark::State& state)
{
    const ScopedAnswerYes answers;
    WorkingCopy file(bench::tenSeasonFile());
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("TALLY.BAK"));
    QFile::copy(file.path(), source);
    for (auto _ : state) {
        if (!maintenance::restoreDatabase(source, maintenance::RestoreKind::Restore)) {
            state.SkipWithError(answers.last());
        }
    }
    state.counters["MB"] = fileMegabytes(source);
}

// ---- Repair of one damaged page, beside a whole VACUUM INTO -----------------------------------------

void vacuumInto(benchmark::State& state)
{
    WorkingCopy file(bench::tenSeasonFile());
    const QString target = file.scratch(QStringLiteral("vacuumed.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        APPGLOB::gDatabase.execute(QStringLiteral("VACUUM INTO ?"), {target});
    }
}

// Overwrites one leaf page of Play rows with garbage, as a bad sector would: the middle one of the
// table's leaves, so rows of a game in the middle of the file's history, on a file of any size.
// Answers false when the file has no such page.
bool damageOnePlayPage(const QString& path)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        pageSize = db.queryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 leaves
            = db.queryValue(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = 'Play' AND pagetype = 'leaf'"))
                  .toLongLong();
        page = db.queryValue(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Play' AND pagetype = 'leaf' "
                                            "ORDER BY pageno LIMIT 1 OFFSET ?"),
                     {leaves / 2})
                   .toLongLong();
    }
    // Page 1 holds the file's header and schema: damage there is another story.
    if (page <= 1) {
        return false;
    }
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize)
        && f.write(QByteArray(int(pageSize), '\xA5')) == pageSize;
}

void repairDamagedPage(benchmark::State& state)
{
    const ScopedAnswerYes answers;
    WorkingCopy file(bench::tenSeasonFile());
    for (auto _ : state) {
        state.PauseTiming();
        APPGLOB::gmCloseDatabase();
        QFile::remove(file.path());
        QFile::copy(bench::tenSeasonFile(), file.path());
        QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::WriteOwner);
        if (!damageOnePlayPage(file.path())) {
            state.SkipWithError("the file has no leaf page of Play rows");
            break;
        }
        for (const QString& kept :
            QDir(QFileInfo(file.path()).absolutePath()).entryList({QStringLiteral("Tallydamaged*")})) {
            QFile::remove(file.scratch(kept));
        }
        state.ResumeTiming();
        if (!maintenance::repairDatabase(false)) {
            state.SkipWithError(answers.last());
        }
    }
    state.counters["plays kept"]
        = double(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toLongLong());
}

// ---- The new-season purge of all games ---------------------------------------------------------------

void purgeAllGames(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<WorkingCopy>(bench::tenSeasonFile());
        state.ResumeTiming();
        maintenance::purgeSeason({false, false, false, true, true});
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(loadCurrentGame, oneGameFile, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(loadCurrentGame, tenSeasonFile, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(finalize, emptySeason, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(finalize, tenSeasonFile, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(standingsCalc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(eventCalc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(leagueStatisticsReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(seasonUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(purgeAllGames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

namespace {

// The goals are ratios: backup and restore beside SQLite's backup API of the same file and beside a
// VACUUM INTO of it, the repair of one damaged page beside a VACUUM INTO of it. On a machine that is
// busy with other work a single run says little, so each ratio is taken in RATIO_RUNS runs, the two
// sides of a run measured one right after the other, and the median and the spread of the runs are
// reported.
constexpr int RATIO_RUNS = 5;

struct Ratio
{
    const char* what;
    const char* measured;
    const char* base;
};

const Ratio RATIOS[] = {
    {"backup / SQLite backup API", "backup", "copyWithSqlite"},
    {"restore / SQLite backup API", "restore", "copyWithSqlite"},
    {"backup / VACUUM INTO", "backup", "vacuumInto"},
    {"restore / VACUUM INTO", "restore", "vacuumInto"},
    {"repair of one damaged page / VACUUM INTO", "repairDamagedPage", "vacuumInto"},
};

// Each run of the compared commands, in the order they are measured: "<command>/run:<n>".
void registerRatioRuns()
{
    const std::pair<const char*, void (*)(benchmark::State&)> commands[] = {
        {"copyWithSqlite", copyWithSqlite},
        {"backup", backup},
        {"restore", restore},
        {"vacuumInto", vacuumInto},
        {"repairDamagedPage", repairDamagedPage},
    };
    for (int run = 1; run <= RATIO_RUNS; ++run) {
        for (const auto& [name, command] : commands) {
            const std::string runName = std::string(name) + "/run:" + std::to_string(run);
            const bool repair = command == repairDamagedPage;
            benchmark::RegisterBenchmark(runName.c_str(), command)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(repair ? 2 : 3);
        }
    }
}

// The console report, keeping each run's real time for the ratios printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // For each ratio, the median of the runs in which both sides were measured, and the lowest and
    // highest of them.
    void printRatios() const
    {
        std::printf("\n%-42s %8s   %s\n", "ratio", "median", "spread (lowest - highest)");
        for (const Ratio& r : RATIOS) {
            std::vector<double> ratios;
            for (int run = 1; run <= RATIO_RUNS; ++run) {
                const std::string suffix = "/run:" + std::to_string(run);
                const auto a = times.find(r.measured + suffix);
                const auto b = times.find(r.base + suffix);
                if (a != times.end() && b != times.end() && b->second > 0) {
                    ratios.push_back(a->second / b->second);
                }
            }
            if (ratios.empty()) {
                continue;
            }
            std::sort(ratios.begin(), ratios.end());
            const size_t n = ratios.size();
            const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            std::printf("%-42s %7.2fx   %.2fx - %.2fx (%zu runs)\n", r.what, median, ratios.front(), ratios.back(), n);
        }
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerRatioRuns();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
