#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "reports/ReportRequest.h"
#include "reports/ReportState.h"
#include "support/PrintCapture.h"
#include "support/TestDb.h"

namespace reportstest {

// A copy of the shipped database as APPGLOB::gDatabase holding one finalized game, Cubs (visitors,
// team 1) at "Bears vs. {Owls}" (home, team 2), with its Inning and Stats rows, a season of StatsYTD
// rows, and test layouts: a box score batting layout (AB, R, H, the built-in formula K, the user
// formula "[4] / [1]" captioned "H/AB" and a BB column without caption) and pitching layout (IP, H, ER,
// SO), and a statistics layout (AB, H, the same user formula captioned "O'B" and HR). A fresh TEMP
// folder, a fixed clock (Dec 13, 2026) and footer texts, and the print program's start recorded.
class ReportFixture
{
public:
    static constexpr qint32 GAME = 1;
    static constexpr qint32 CUBS = 1;
    static constexpr qint32 BEARS = 2;
    static constexpr qint32 BATTING_LAYOUT = 100;
    static constexpr qint32 PITCHING_LAYOUT = 101;
    static constexpr qint32 STATS_LAYOUT = 102;

    ReportFixture();
    ~ReportFixture();
    ReportFixture(const ReportFixture&) = delete;
    ReportFixture& operator=(const ReportFixture&) = delete;

    QString tempDir() const;
    // The program and arguments of every start of the print program.
    const QList<QStringList>& launches() const;
    void clearLaunches();
    // The lines of a report file, split at CR LF ("<unreadable>" when it cannot be read).
    static QStringList fileLines(const QString& path);

private:
    testsupport::PrintCapture m_print;
    testsupport::TestDb m_db;
};

// The report dialog's state for a request and a layout, as loading the dialog and choosing the
// layout make it; comments are measured a tenth of an inch a character, so that no font decides
// where they wrap.
reports::ReportState stateFor(const reports::ReportRequest& request, qint32 reportId);

// Copies the shipped statistics, report layouts and their columns into APPGLOB::gDatabase (a
// scripted game's database, which has none).
void copyShippedLayouts();

} // namespace reportstest
