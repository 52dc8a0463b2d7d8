// The windows on the file a league keeps for years (ten seasons, 4,000 Final games, about 1.6
// million Play rows; see TenSeasons.h): start-up to the board shown with its current game (and the
// start-up's whole-file check alone), the game window listing every game, the database browser on
// the Play table (first rows shown, memory grown, scrolled to the end) and the support editor's
// Go To, Next and Prev. The first run builds the file into the cache folder (a minute or two).

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "TenSeasons.h"
#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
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

// A copy of the ten-season file as "tally.mdb" in a scratch working folder; open() opens it as the
// program's working database.
class WorkingCopy
{
public:
    WorkingCopy()
    {
        QFile::copy(bench::tenSeasonFile(), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QDir::setCurrent(m_dir.path());
    }

    ~WorkingCopy()
    {
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        QDir::setCurrent(QDir::tempPath());
    }

    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    void open()
    {
        APPGLOB::gDatabase.open(path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
        APPGLOB::giSetupInnings = 9;
        APPGLOB::giSportType = 1;
        APPGLOB::gmInitPlayCodes();
    }

    QString path() const
    {
        return m_dir.filePath(QStringLiteral("tally.mdb"));
    }

    QString folder() const
    {
        return m_dir.path();
    }

private:
    QTemporaryDir m_dir;
};

std::shared_ptr<NoBoxes> g_boxes;

void reportBoxes(benchmark::State& state)
{
    if (!g_boxes->shown.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("a message box: ") + g_boxes->shown.first()));
        g_boxes->shown.clear();
    }
}

// ---- Start-up ----------------------------------------------------------------------------------------

void startupToBoard(benchmark::State& state)
{
    WorkingCopy file;
    for (auto _ : state) {
        std::unique_ptr<frmMain> board = app::runStartup(file.folder());
        QApplication::processEvents();
        state.PauseTiming();
        if (!board) {
            state.SkipWithError("start-up ended");
            break;
        }
        board->close();
        board.reset();
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        state.ResumeTiming();
    }
    reportBoxes(state);
}

// The start-up's whole-file check alone (its share of the start-up above).
void startupQuickCheck(benchmark::State& state)
{
    WorkingCopy file;
    file.open();
    for (auto _ : state) {
        if (!APPGLOB::gDatabase.quickCheck()) {
            state.SkipWithError("the file is damaged");
        }
    }
}

// ---- The game window -----------------------------------------------------------------------------------

void gameWindow(benchmark::State& state)
{
    WorkingCopy file;
    file.open();
    games::NoGameWindows board;
    for (auto _ : state) {
        frmGame window(board);
        window.show();
        QApplication::processEvents();
        state.counters["games"] = double(window.gameIds().size() - 1);
    }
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

void browserFirstRows(benchmark::State& state)
{
    WorkingCopy file;
    file.open();
    qint64 growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* browser = new frmBrowser;
        browser->show();
        QApplication::processEvents();
        const qint64 before = testsupport::processMemoryKb();
        state.ResumeTiming();
        chooseTable(*browser, QStringLiteral("Play"));
        state.PauseTiming();
        growth = std::max(growth, testsupport::processMemoryKb() - before);
        state.counters["rows"] = double(browser->DBGrid1->model()->rowCount());
        delete browser;
        state.ResumeTiming();
    }
    state.counters["grown MB"] = double(growth) / 1024.0;
    state.counters["peak MB"] = double(testsupport::processMemoryKb("VmHWM")) / 1024.0;
    reportBoxes(state);
}

void browserScrollToEnd(benchmark::State& state)
{
    WorkingCopy file;
    file.open();
    qint64 growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* browser = new frmBrowser;
        browser->show();
        QApplication::processEvents();
        const qint64 before = testsupport::processMemoryKb();
        chooseTable(*browser, QStringLiteral("Play"));
        QTableView* grid = browser->DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        state.ResumeTiming();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        grid->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        growth = std::max(growth, testsupport::processMemoryKb() - before);
        if (grid->currentIndex().row() != grid->model()->rowCount() - 1) {
            state.SkipWithError("the grid did not reach the last row");
        }
        state.counters["rows read"] = double(qobject_cast<BrowserModel*>(grid->model())->rowsRead());
        delete browser;
        state.ResumeTiming();
    }
    state.counters["grown MB"] = double(growth) / 1024.0;
    reportBoxes(state);
}

// ---- The support editor ------------------------------------------------------------------------------

void techSupport(benchmark::State& state, const char* button)
{
    WorkingCopy file;
    file.open();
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

BENCHMARK(startupToBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(startupQuickCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(gameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(browserFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(browserScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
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
