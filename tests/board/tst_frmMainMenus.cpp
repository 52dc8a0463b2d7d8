#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "BoardWindowFixture.h"
#include "RecordingWindows.h"
#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmQuickStart.h"
#include "platform/dao/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ShellOpen.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

using boardtest::RecordingWindows;

// The board's menus: what the items open and what the board does afterwards, the Window panels kept
// in the Setup row, the help items.
class tst_frmMainMenus : public boardtest::BoardWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowMenuHidesAndShowsAPanelAndTheSetupRowKeepsIt();
    void eachWindowItemCallsItsOwnEntry_data();
    void eachWindowItemCallsItsOwnEntry();
    void backupAndRepairMakeTheSameGameCurrentAgain();
    void restoreMakesTheRestoredFilesGameCurrent();
    void newSeasonThatPurgedGamesClearsTheBoard();
    void homeLineupAddsTheMissingHomePlayers();
    void commentsWithoutAGameSaysSo();
    void helpContentsAndTheWebsite();
    void quickStartGuideOpensOnceBesideTheBoard();
    void gameIdLabelNamesTheCurrentGame();

private:
    // Triggers a menu item the way a mouse does: the menu opened from the menu bar, the item clicked.
    void choose(const char* menu, const char* item);
    // Stands in for the backup window: closes the database as it does, then opens the file again
    // and answers that the work was done.
    RecordingWindows& databaseWindow(const std::function<void()>& whileClosed = {});
    QVariant setupValue(const char* column) const;

    QList<qint32> m_loaded;
    QString m_previousDir;
};

void tst_frmMainMenus::init()
{
    m_previousDir = QDir::currentPath();
    m_loaded.clear();
}

void tst_frmMainMenus::cleanup()
{
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const QStringList failures = boxes()->failures();
    const int pending = boxes()->pending();
    tearDown();
    QDir::setCurrent(m_previousDir);
    platform::setUrlOpener({});
    QCOMPARE(failures, QStringList());
    QCOMPARE(pending, 0);
}

void tst_frmMainMenus::choose(const char* menuName, const char* itemName)
{
    testsupport::chooseMenuItem(board().menuBar(),
        board().findChild<QMenu*>(QString::fromLatin1(menuName)),
        board().findChild<QAction*>(QString::fromLatin1(itemName)));
}

RecordingWindows& tst_frmMainMenus::databaseWindow(const std::function<void()>& whileClosed)
{
    return RecordingWindows::install(board(), [this, whileClosed](RecordingWindows& w) {
        w.backupWindow = [this, whileClosed](board::BackupMode) {
            const QString path = game().databasePath();
            APPGLOB::gmCloseDatabase();
            if (whileClosed) {
                whileClosed();
            }
            APPGLOB::gDatabase.open(path);
            return true;
        };
    });
}

QVariant tst_frmMainMenus::setupValue(const char* column) const
{
    return APPGLOB::gDatabase.queryValue(
        QStringLiteral("SELECT %1 FROM Setup WHERE ID = 1").arg(QString::fromLatin1(column)));
}

// Catches a panel toggle that hides only the grid (not its colour frame), stores True as 1 instead of
// the Yes/No -1, or a choice the next start does not take up.
void tst_frmMainMenus::windowMenuHidesAndShowsAPanelAndTheSetupRowKeepsIt()
{
    setUp();
    // The program's own working folder with its database, as start-up opens it.
    QTemporaryDir work;
    QVERIFY(QFile::copy(testsupport::shippedDbPath(), QDir(work.path()).filePath(QStringLiteral("tally.mdb"))));
    QFile::setPermissions(
        QDir(work.path()).filePath(QStringLiteral("tally.mdb")), QFile::ReadOwner | QFile::WriteOwner);
    APPGLOB::gmCloseDatabase();
    const auto start = [&work] {
        auto board = std::make_unique<frmMain>();
        app::wireBoard(*board);
        const frame::StartupResult started = frame::startDatabase(work.path());
        if (!started.ok) {
            qWarning("start-up failed: %s", qPrintable(started.message));
        }
        board->fmApplyPanelFlags(started.panels);
        board->show();
        return board;
    };

    auto first = start();
    auto* offense = first->findChild<QAction*>(QStringLiteral("mnuBattingOrder"));
    auto* grid = first->findChild<platform::Grid*>(QStringLiteral("ssBattingOrder"));
    auto* frame = first->findChild<QWidget*>(QStringLiteral("shpBattingColor"));
    QVERIFY(offense->isChecked());
    QVERIFY(grid->isVisible() && frame->isVisible());
    auto* window = first->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    QTest::mouseClick(
        first->menuBar(), Qt::LeftButton, {}, first->menuBar()->actionGeometry(window->menuAction()).center());
    QTRY_VERIFY(window->isVisible());
    QTest::mouseClick(window, Qt::LeftButton, {}, window->actionGeometry(offense).center());
    QVERIFY(!offense->isChecked());
    QVERIFY(!grid->isVisible());
    QVERIFY(!frame->isVisible());
    QCOMPARE(setupValue("BattingOrderVisible").toInt(), 0);
    // The scoreboard by its key: the count labels move up to the top.
    QTest::keyClick(first.get(), Qt::Key_B);
    QVERIFY(!first->findChild<QWidget*>(QStringLiteral("GrdRHE"))->isVisible());
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("lblStatus"))->y(), 3);
    QCOMPARE(setupValue("ScoreboardWinVisible").toInt(), 0);
    first->close();
    first.reset();
    QVERIFY(!APPGLOB::gDatabase.isOpen());

    auto second = start();
    QVERIFY(!second->findChild<QAction*>(QStringLiteral("mnuBattingOrder"))->isChecked());
    QVERIFY(!second->findChild<QWidget*>(QStringLiteral("ssBattingOrder"))->isVisible());
    QVERIFY(!second->findChild<QWidget*>(QStringLiteral("shpBattingColor"))->isVisible());
    QVERIFY(!second->findChild<QAction*>(QStringLiteral("mnuScoreBoard"))->isChecked());
    QVERIFY(!second->findChild<QWidget*>(QStringLiteral("GrdRHE"))->isVisible());
    QVERIFY(second->findChild<QWidget*>(QStringLiteral("ssDefense"))->isVisible());
    // Shown again: Yes is stored as -1.
    QTest::keyClick(second.get(), Qt::Key_O);
    QVERIFY(second->findChild<QWidget*>(QStringLiteral("ssBattingOrder"))->isVisible());
    QCOMPARE(setupValue("BattingOrderVisible").toInt(), -1);
    second->close();
}

void tst_frmMainMenus::eachWindowItemCallsItsOwnEntry_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("call"); // {home}, {away}: the teams' ids
    const auto row = [](const char* menu, const char* item, const char* call) {
        QTest::newRow(item) << QByteArray(menu) << QByteArray(item) << QString::fromLatin1(call);
    };
    row("mnuContact", "mnuFetch", "openImportRoster");
    row("mnuContact", "mnuSendGames", "sendGameResults");
    row("mnuFile", "mnuReports", "openReports");
    row("mnuFile", "mnuMaint", "openSetup");
    row("mnuUtil", "mnuBackup", "backup Backup");
    row("mnuUtil", "mnuRestore", "backup Restore");
    row("mnuUtil", "mnuRepair", "backup Repair");
    row("mnuFile", "mnuMaintSeason", "openNewSeason");
    row("mnuLeague", "mnuLeagueInfo", "openLeague");
    row("mnuLeague", "mnuTeamNew", "openTeams");
    row("mnuLeague", "mnuEvents", "openEvents");
    row("mnuGame", "mnuGameNew", "openGames");
    row("mnuGame", "mnuComments", "openComments");
    row("mnuTeam", "mnuTeamHomeRoster", "openLineUp {home}");
    row("mnuTeam", "mnuTeamAwayRoster", "openLineUp {away}");
    row("mnuHelp", "mnuQuick", "openQuickReference");
    row("mnuHelp", "mnuQuickStart", "openQuickStart");
    row("mnuHelp", "mnuHelpAbout", "openAbout");
}

// Catches a menu item wired to another window's entry, with the wrong parameters, or calling it
// more than once.
void tst_frmMainMenus::eachWindowItemCallsItsOwnEntry()
{
    QFETCH(QByteArray, menu);
    QFETCH(QByteArray, item);
    QFETCH(QString, call);
    setUp();
    game().makeCurrent();
    showBoard();
    const RecordingWindows& windows = RecordingWindows::install(board(), [](RecordingWindows& w) { w.buildAll(); });
    choose(menu.constData(), item.constData());
    call.replace(QStringLiteral("{home}"), QString::number(game().homeTeamId()))
        .replace(QStringLiteral("{away}"), QString::number(game().visitorTeamId()));
    QCOMPARE(windows.calls, QStringList {call});
}

// Catches a backup or repair after which the board has forgotten its game, so that the next exit
// stores none.
void tst_frmMainMenus::backupAndRepairMakeTheSameGameCurrentAgain()
{
    setUp(testsupport::ScriptedGame::Storage::TempFile);
    game().makeCurrent();
    game().startFirstHalfInning();
    showBoard();
    // The board's own loader, watched.
    board().setGameLoader([this](qint32 id) {
        m_loaded << id;
        board().fmLoadGame(id);
    });
    RecordingWindows* windows = &databaseWindow();
    const QString id = QString::number(game().gameId());
    for (const char* item : {"mnuBackup", "mnuRepair"}) {
        m_loaded.clear();
        choose("mnuUtil", item);
        QCOMPARE(m_loaded, QList<qint32> {game().gameId()});
        QCOMPARE(game().current().glCurrentGameID, game().gameId());
        QCOMPARE(child<QLabel>(QStringLiteral("lblgameid"))->text(), id);
        QVERIFY(model().rsBattingOrder); // the line-ups are back on the board
        QCOMPARE(child<platform::Grid>(QStringLiteral("ssBattingOrder"))->textMatrix(1, 2), QStringLiteral("07"));
    }
    QCOMPARE(windows->calls, (QStringList {"backup Backup", "backup Repair"}));
    // A window closed without touching the file changes nothing.
    windows = &RecordingWindows::install(board(), [](RecordingWindows& w) {
        w.backupWindow = [](board::BackupMode) {
            return false;
        };
    });
    m_loaded.clear();
    choose("mnuUtil", "mnuBackup");
    QCOMPARE(m_loaded, QList<qint32>());
    QCOMPARE(windows->calls, QStringList {"backup Backup"});
}

// Catches a restore after which the board shows the game of the file that was replaced.
void tst_frmMainMenus::restoreMakesTheRestoredFilesGameCurrent()
{
    setUp(testsupport::ScriptedGame::Storage::TempFile);
    game().makeCurrent();
    showBoard();
    board().setGameLoader([this](qint32 id) { m_loaded << id; });
    const QString path = game().databasePath();
    const RecordingWindows& windows = databaseWindow([path] {
        // The restored file names another game as its current one.
        dao::Database restored;
        restored.open(path);
        restored.execute(QStringLiteral("INSERT INTO Setup (ID, CurrentGameID) VALUES (1, 4321)"));
    });
    choose("mnuUtil", "mnuRestore");
    QCOMPARE(m_loaded, QList<qint32> {4321});
    QCOMPARE(windows.calls, QStringList {"backup Restore"});
}

// Catches a purge (of the plays alone or of the games) that leaves the purged game on the board, or
// one that purged nothing and still clears it.
void tst_frmMainMenus::newSeasonThatPurgedGamesClearsTheBoard()
{
    setUp();
    game().makeCurrent();
    showBoard();
    board().setGameLoader([this](qint32 id) {
        m_loaded << id;
        game().engine().fmLoadGame(id);
    });
    board::NewSeasonResult result = board::NewSeasonResult::None;
    RecordingWindows::install(board(), [&result](RecordingWindows& w) {
        w.newSeason = [&result] {
            return result;
        };
    });
    choose("mnuFile", "mnuMaintSeason"); // nothing purged
    QCOMPARE(m_loaded, QList<qint32>());
    QCOMPARE(child<QLabel>(QStringLiteral("lblgameid"))->text(), QString::number(game().gameId()));
    result = board::NewSeasonResult::Purged;
    choose("mnuFile", "mnuMaintSeason");
    QCOMPARE(m_loaded, QList<qint32> {0});
    QCOMPARE(child<QLabel>(QStringLiteral("lblgameid"))->text(), QString());
    game().engine().fmLoadGame(game().gameId());
    m_loaded.clear();
    result = board::NewSeasonResult::GamesPurged;
    choose("mnuFile", "mnuMaintSeason");
    QCOMPARE(m_loaded, QList<qint32> {0});
    QCOMPARE(child<QLabel>(QStringLiteral("lblgameid"))->text(), QString());
}

// Catches the home line-up item not adding the players the game's roster lacks (or adding them with a
// slot or position), or the away item adding any.
void tst_frmMainMenus::homeLineupAddsTheMissingHomePlayers()
{
    setUp();
    game().makeCurrent();
    showBoard();
    dao::Database& db = APPGLOB::gDatabase;
    const auto rosterCount = [&db, this](qint32 team) {
        return db
            .queryValue(QStringLiteral("SELECT Count(*) FROM Roster WHERE GameID = ? AND TeamID = ?"),
                {game().current().glCurrentGameID, team})
            .toInt();
    };
    for (qint32 team : {game().homeTeamId(), game().visitorTeamId()}) {
        db.execute(
            QStringLiteral("INSERT INTO Player (TeamID, Num, Name, Active) VALUES (?, '77', 'Late', -1)"), {team});
    }
    const int home = rosterCount(game().homeTeamId());
    const int away = rosterCount(game().visitorTeamId());
    QList<qint32> teams;
    RecordingWindows::install(board(), [&teams](RecordingWindows& w) {
        w.lineUp = [&teams](qint32 team) {
            teams << team;
        };
    });
    choose("mnuTeam", "mnuTeamHomeRoster");
    choose("mnuTeam", "mnuTeamAwayRoster");
    QCOMPARE(teams, (QList<qint32> {game().homeTeamId(), game().visitorTeamId()}));
    QCOMPARE(rosterCount(game().homeTeamId()), home + 1);
    QCOMPARE(rosterCount(game().visitorTeamId()), away);
    QCOMPARE(db.queryValue(QStringLiteral("SELECT CurOrd || '/' || CurPos FROM Roster WHERE Num = '77'")).toString(),
        QStringLiteral("0/0"));
}

// Catches the comments key opening a window (or nothing at all) without a current game.
void tst_frmMainMenus::commentsWithoutAGameSaysSo()
{
    setUp();
    showBoard();
    int opened = 0;
    RecordingWindows::install(board(), [&opened](RecordingWindows& w) {
        w.comments = [&opened] {
            ++opened;
        };
    });
    boxes()->expect(QStringLiteral("No current game"));
    key(Qt::Key_C);
    QCOMPARE(opened, 0);
    game().makeCurrent();
    key(Qt::Key_C);
    QCOMPARE(opened, 1);
}

// Catches a help item that hands a missing help file to the desktop, or a web page item opening
// anything but the program's page.
void tst_frmMainMenus::helpContentsAndTheWebsite()
{
    setUp();
    showBoard();
    QDir::setCurrent(workDir());
    QList<QUrl> opened;
    platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    boxes()->expectPrefix(QStringLiteral("The help file \"Tally.chm\" is not installed"));
    choose("mnuHelp", "mnuHelpContents");
    QCOMPARE(opened, QList<QUrl>());
    QFile chm(QDir(workDir()).filePath(QStringLiteral("Tally.chm")));
    QVERIFY(chm.open(QIODevice::WriteOnly));
    chm.write("ITSF");
    chm.close();
    choose("mnuHelp", "mnuHelpContents");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last().toLocalFile(), QFileInfo(chm).absoluteFilePath());
    choose("mnuHelp", "mnuGotoWebsite");
    QCOMPARE(opened.last(), QUrl(QStringLiteral("https://www.tallyvane.example/scoring.htm")));
}

// Catches a second guide opened beside the first.
void tst_frmMainMenus::quickStartGuideOpensOnceBesideTheBoard()
{
    setUp();
    game().makeCurrent();
    showBoard();
    choose("mnuHelp", "mnuQuickStart");
    choose("mnuHelp", "mnuQuickStart");
    const QList<frmQuickStart*> guides = board().findChildren<frmQuickStart*>();
    QCOMPARE(guides.size(), 1);
    QVERIFY(guides.first()->isVisible());
}

// Catches a game-id label left empty while a game is current (the line-up items test it), or one
// that keeps the id after the database closed.
void tst_frmMainMenus::gameIdLabelNamesTheCurrentGame()
{
    setUp();
    game().makeCurrent();
    showBoard();
    auto* label = child<QLabel>(QStringLiteral("lblgameid"));
    QCOMPARE(label->text(), QString::number(game().gameId()));
    model().lblgameid.clear(); // a loader that does not write the model's copy
    board().fmLoadGame(game().gameId());
    QCOMPARE(label->text(), QString::number(game().gameId()));
    APPGLOB::gmCloseDatabase();
    QCOMPARE(label->text(), QString());
}

QTEST_MAIN(tst_frmMainMenus)
#include "tst_frmMainMenus.moc"
