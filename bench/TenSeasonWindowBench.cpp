// The windows on the file a league keeps for years (ten seasons, 4,000 Final games, about 1.6
// million Play rows; see TenSeasons.h): start-up to the board shown with its current game (after a
// clean close and after an unclean end, with the whole-file check's share, and against a one-game
// file's), the game window listing every game, the database browser on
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
#include "frame/StartupCheck.h"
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

// The file of a club that has scored one game: the shipped file with the ten-season file's teams and
// one Final game, the current one. Built once into a scratch folder.
QString oneGameFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one-game.mdb"));
    if (!QFile::exists(path)) {
        const QList<bench::ScoredGame> scored = bench::scoreGames(1);
        const WorkingCopy work {QString()};
        bench::addTeams();
        const qint32 gameId = bench::storeGame(scored.first(), 1, 2, QStringLiteral("2024-05-04"));
        bench::finalizeGame(gameId, bench::decisionsFor(scored.first(), gameId, 1, 2));
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = ? WHERE ID = 1"), {gameId});
        APPGLOB::gDatabase.close();
        QFile::copy(work.path(), path);
    }
    return path;
}

// One start-up to the board shown with its current game, timed; the whole-file check's part as the
// start-up itself timed it (0 when the check was left for after the board). Once the board is up,
// the check after it is awaited (untimed), and the board closed as the user closes it, so that the
// next start finds the file closed cleanly unless cleanClose is false.
bool timedStartup(const WorkingCopy& file, bool cleanClose, double& startupMs, double& checkMs)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<frmMain> board = app::runStartup(file.folder());
    QApplication::processEvents();
    startupMs += double(clock.nsecsElapsed()) / 1e6;
    checkMs += double(frame::startupCheckNsecs()) / 1e6;
    if (!board) {
        return false;
    }
    while (!frame::workingFileChecked() && clock.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (cleanClose) {
        board->close();
    }
    board.reset();
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    frame::releaseDatabaseLock();
    return true;
}

// Start-up of a file the last session closed cleanly (the whole-file check runs after the board is
// shown), and of one whose last session did not end cleanly (the check runs first; its share is
// reported as the start-up timed it).
void startupToBoard(benchmark::State& state, bool tenSeasons, bool cleanClose)
{
    const WorkingCopy file(tenSeasons ? bench::tenSeasonFile() : oneGameFile(), false);
    double startupMs = 0;
    double checkMs = 0;
    double untimed = 0;
    if (!timedStartup(file, cleanClose, untimed, untimed)) {
        state.SkipWithError("start-up ended");
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!timedStartup(file, cleanClose, startupMs, checkMs)) {
            state.SkipWithError("start-up ended");
            break;
        }
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["start-up ms"] = startupMs / runs;
    state.counters["check ms"] = checkMs / runs;
    state.counters["besides check ms"] = (startupMs - checkMs) / runs;
    reportBoxes(state);
}

// The ten-season start-up against the one-game file's, both closed cleanly before, alternating.
void startupRatio(benchmark::State& state)
{
    const WorkingCopy ten(bench::tenSeasonFile(), false);
    const WorkingCopy one(oneGameFile(), false);
    double tenMs = 0;
    double oneMs = 0;
    double checkMs = 0;
    double untimed = 0;
    if (!timedStartup(ten, true, untimed, untimed) || !timedStartup(one, true, untimed, untimed)) {
        state.SkipWithError("start-up ended");
    }
    for (auto _ : state) {
        if (!timedStartup(ten, true, tenMs, checkMs) || !timedStartup(one, true, oneMs, checkMs)) {
            state.SkipWithError("start-up ended");
            break;
        }
    }
    const double runs = double(state.iterations());
    state.counters["ten seasons ms"] = tenMs / runs;
    state.counters["one game ms"] = oneMs / runs;
    state.counters["ten seasons / one game"] = tenMs / oneMs;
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

BENCHMARK_CAPTURE(startupToBoard, tenSeasonsClosedCleanly, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(startupToBoard, tenSeasonsAfterUncleanEnd, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(startupToBoard, oneGameClosedCleanly, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(startupRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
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
