// The windows on the file a league keeps for years (ten seasons, 4,000 Final games, about 1.6
// million Play rows; see TenSeasons.h): start-up to the board shown with its current game (and the
// start-up's whole-file check's share), the game window listing every game, the database browser on
// the Play table (first rows shown, memory grown, scrolled to the end) and the support editor's
// Go To, Next and Prev. The first run builds the file into the cache folder (a minute or two).

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "GameWindowRun.h"
#include "TenSeasons.h"
#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/BrowserModel.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "scoring/PlayCodes.h"
#include "support/ProcessMemory.h"
#include "support/UiTest.h"

namespace {

// Every box taken as read; a benchmark that shows one has gone wrong.
class NoBoxes : public platform::MsgBoxHandler
{
public:
    platform::MsgAnswer show(
        const QString& text, platform::MsgButtons buttons, platform::MsgIcon, const QString&) override
    {
        shown << text;
        return platform::safeAnswer(buttons);
    }

    QStringList shown;
};

using bench::WorkingCopy;

std::shared_ptr<NoBoxes> g_boxes;

void reportBoxes(benchmark::State& state)
{
    if (!g_boxes->shown.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("a message box: ") + g_boxes->shown.first()));
        g_boxes->shown.clear();
    }
}

// ---- Start-up ----------------------------------------------------------------------------------------

// The start-up's whole-file check (PRAGMA quick_check) is timed alone before each start-up, on a
// connection of its own as the start-up opens the file, and its share reported: its cost grows with
// the file.
void startupToBoard(benchmark::State& state)
{
    const WorkingCopy file(bench::tenSeasonFile(), false);
    double startupMs = 0;
    double checkMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        {
            dao::Database alone;
            alone.open(file.path());
            clock.start();
            alone.quickCheck();
            checkMs += double(clock.nsecsElapsed()) / 1e6;
        }
        state.ResumeTiming();
        clock.restart();
        std::unique_ptr<frmMain> board = app::runStartup(file.folder());
        QApplication::processEvents();
        startupMs += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!board) {
            state.SkipWithError("start-up ended");
            break;
        }
        board->close();
        board.reset();
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        frame::releaseDatabaseLock();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["check ms"] = checkMs / runs;
    state.counters["besides check ms"] = (startupMs - checkMs) / runs;
    state.counters["check share"] = checkMs / startupMs;
    reportBoxes(state);
}

// ---- The game window -----------------------------------------------------------------------------------

void gameWindow(benchmark::State& state)
{
    const WorkingCopy file(bench::tenSeasonFile());
    bench::timeGameWindow(state);
    reportBoxes(state);
}

// ---- The database browser on the Play table --------------------------------------------------------------

void chooseTable(frmBrowser& browser, const QString& table)
{
    browser.cboTables->setCurrentIndex(browser.cboTables->findText(table));
    emit browser.cboTables->activated(browser.cboTables->currentIndex());
    browser.DBGrid1->repaint();
    QApplication::processEvents();
}

// Choosing the Play table until its first rows are shown, then Ctrl+End until the last row is; the
// memory the program grew by, from before the table was chosen. The first repetition, which finds
// fewer of the file's pages in the caches, is reported on its own beside the mean.
void browserOnPlay(benchmark::State& state)
{
    const WorkingCopy file(bench::tenSeasonFile());
    qint64 growth = 0;
    double firstMs = 0;
    double endMs = 0;
    double coldFirstMs = -1;
    double coldEndMs = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto* browser = new frmBrowser;
        browser->show();
        QApplication::processEvents();
        const qint64 before = testsupport::processMemoryKb();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        chooseTable(*browser, QStringLiteral("Play"));
        const double shownMs = double(clock.nsecsElapsed()) / 1e6;
        firstMs += shownMs;
        QTableView* grid = browser->DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        clock.restart();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        grid->repaint();
        QApplication::processEvents();
        const double reachedMs = double(clock.nsecsElapsed()) / 1e6;
        endMs += reachedMs;
        state.PauseTiming();
        if (coldFirstMs < 0) {
            coldFirstMs = shownMs;
            coldEndMs = reachedMs;
        }
        growth = std::max(growth, testsupport::processMemoryKb() - before);
        if (grid->currentIndex().row() != grid->model()->rowCount() - 1) {
            state.SkipWithError("the grid did not reach the last row");
        }
        state.counters["rows"] = double(grid->model()->rowCount());
        state.counters["rows read"] = double(qobject_cast<BrowserModel*>(grid->model())->rowsRead());
        delete browser;
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["first rows ms"] = firstMs / runs;
    state.counters["to the end ms"] = endMs / runs;
    state.counters["cold first rows ms"] = coldFirstMs;
    state.counters["cold to the end ms"] = coldEndMs;
    state.counters["grown MB"] = double(growth) / 1024.0;
    state.counters["peak MB"] = double(testsupport::processMemoryKb("VmHWM")) / 1024.0;
    reportBoxes(state);
}

// ---- The support editor ------------------------------------------------------------------------------

void techSupport(benchmark::State& state, const char* button)
{
    const WorkingCopy file(bench::tenSeasonFile());
    const qint32 gameId
        = qint32(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(ID) FROM Game")).toLongLong() / 2);
    frmTechSupp editor(gameId);
    editor.show();
    QApplication::processEvents();
    QTest::mouseClick(editor.cmdGoTo, Qt::LeftButton);
    QPushButton* click = editor.findChild<QPushButton*>(QString::fromLatin1(button));
    for (auto _ : state) {
        QTest::mouseClick(click, Qt::LeftButton);
    }
    state.counters["shown ID"] = editor.txtID->text().toDouble();
    reportBoxes(state);
}

} // namespace

BENCHMARK(startupToBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(gameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(browserOnPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(techSupport, goTo, "cmdGoTo")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(techSupport, next, "cmdNext")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(techSupport, prev, "cmdPrev")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    testsupport::prepareUiTest(scratch.path());
    g_boxes = std::make_shared<NoBoxes>();
    platform::setMsgBoxHandler(g_boxes);
    bench::tenSeasonFile(); // built before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
