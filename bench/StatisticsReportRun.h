#pragma once

// The timed print of a statistics report, which more than one benchmark runs.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "reports/ReportState.h"
#include "reports/StatisticsReport.h"

namespace bench {

// Times printing the report at size 10 into fileName; counts its pages and returns the file's text.
inline QByteArray timeStatisticsReport(
    benchmark::State& state, dao::Database& db, reports::ReportState& report, const QString& fileName)
{
    APPGLOB::PrintFileSetup setup;
    setup.fileName = fileName;
    setup.fontSize = 10;
    for (auto _ : state) {
        APPGLOB::gmBeginPrintFile(setup);
        reports::fmPrintStatistics(db, report);
        APPGLOB::gmEndPrintFile(9, false);
    }
    QFile written(fileName);
    written.open(QIODevice::ReadOnly);
    const QByteArray text = written.readAll();
    state.counters["pages"] = double(text.count("{PAGE}") + 1);
    return text;
}

} // namespace bench
