// The import of a report definition file of 1,000 layouts (the most a file may hold) with 20 columns
// each, one of them naming a statistic this installation lacks, which is dropped. Each run checks
// the whole file and adds every layout with its columns to the working database in one transaction.

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "reports/ReportImport.h"

namespace {

constexpr int LAYOUTS = 1000;
constexpr int COLUMNS = 20;

void writeFile(const QString& path)
{
    dao::Database file;
    file.open(path, dao::Database::Mode::Create);
    file.execute(QStringLiteral("CREATE TABLE CustomReports (ReportID INTEGER PRIMARY KEY, Name, Type, FontName, "
                                "FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)"));
    file.execute(QStringLiteral("CREATE TABLE Columns (ReportID, \"Column\", Col_StatisticID, Caption, DecPositions)"));
    dao::Transaction unit(file);
    dao::Statement layout(file,
        QStringLiteral("INSERT INTO CustomReports VALUES (?, ?, 'Statistics', 'Arial', 10, 0.4, 1, 55, 'Season', '')"));
    dao::Statement column(file, QStringLiteral("INSERT INTO Columns VALUES (?, ?, ?, 'C', 0)"));
    for (int id = 1; id <= LAYOUTS; ++id) {
        layout.execute({id, QStringLiteral("Layout %1").arg(id)});
        for (int c = 1; c <= COLUMNS; ++c) {
            column.execute({id, c, c == COLUMNS ? 900 : c});
        }
    }
    unit.commit();
}

void importThousandLayouts(benchmark::State& state)
{
    QTemporaryDir dir;
    dao::Database db;
    db.open(dir.filePath(QStringLiteral("tally.mdb")), dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);
    QFile statistics(QStringLiteral(TV_DATA_DIR "/statistics.sql"));
    if (!statistics.open(QIODevice::ReadOnly)) {
        state.SkipWithError("statistics.sql cannot be read");
        return;
    }
    const QString path = dir.filePath(QStringLiteral("Report.New"));
    try {
        db.execute(QString::fromUtf8(statistics.readAll()));
        writeFile(path);
    } catch (const dao::Error& e) {
        state.SkipWithError(e.what());
        return;
    }
    reports::ReportImportResult result;
    for (auto _ : state) {
        result = reports::importReportFile(db, path);
    }
    if (!result.refused.isEmpty()) {
        state.SkipWithError(result.refused.toStdString().c_str());
        return;
    }
    state.counters["layouts"] = double(result.layouts);
    state.counters["columns"] = double(result.columns);
    state.counters["dropped"] = double(result.dropped.size());
}

} // namespace

BENCHMARK(importThousandLayouts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
