#include <memory>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/AppStartup.h"
#include "app/GameWindowsForBoard.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/QueryValue.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "games/ui/frmEvents.h"
#include "games/ui/frmGame.h"
#include "ingame/ui/frmGameOver.h"
#include "ingame/ui/frmInning.h"
#include "ingame/ui/frmPnlPlay.h"
#include "maintenance/ui/frmAboutS.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmPurge.h"
#include "maintenance/ui/frmQuickRef.h"
#include "maintenance/ui/frmSetup.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/MsgBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/QtMsgBoxHandler.h"
#include "reports/ui/frmGameSheet.h"
#include "reports/ui/frmNewRpt.h"
#include "reports/ui/frmPrtRep.h"
#include "reports/ui/frmReports.h"
#include "roster/PlayerRecords.h"
#include "roster/ui/frmLeague.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "roster/ui/frmTeam.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"
#include "statistics/ui/FormulaTextBox.h"
#include "statistics/ui/frmFormula.h"
#include "statistics/ui/frmNewStat.h"
#include "statistics/ui/frmSelForm.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

// The board as the program starts it (its own engine, the real play panel), scored with the keyboard
// alone, closed and started again.
class tst_frmMainProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyboardAloneScoresAndTheGameGoesOnAfterARestart();
    void playerClicksOpenHisSeasonStatsInTheViewer();
    void playerClicksTellATradedPlayersTeamsApart();
    void teamLineUpAndPlayerWindowsOpenFromTheBoard();
    void leagueWindowKnowsTheBoardsGame();
    void setupAndHelpWindowsOpenFromTheBoard();
    void newSeasonClearsTheBoardsGame();
    void gameWindowMakesAGameCurrentOnTheBoardAndReleasesIt();
    void gameWindowOpensTheBoxScoreOfAFinalGame();
    void gameWindowPrintsThePlayLogOfTheShownGame();
    void eventsWindowOpensFromTheLeagueMenu();
    void leagueWindowPrintsItsStandingsAndStatistics();
    void gameSheetAndLineUpReportsPrintFromTheirWindows();
    void reportDesignerOpensFromTheFileMenu();
    void keyboardComesBackAfterModalWindows_data();
    void keyboardComesBackAfterModalWindows();

private:
    // Starts the program on the fixture game, stored as the current game; returns its id.
    qint32 startOnFixtureGame();
    // Runs click, then describes the window of type W it opens (and closes it), or "" when none opened.
    template <typename W>
    QString openedBy(const std::function<void()>& click, const std::function<QString(W*)>& describe);
    // The statistics viewer opened by click: its caption line, the StatsID shown and the number of
    // players listed.
    QString viewerOpenedBy(const std::function<void()>& click);
    // The entries of the statistics viewer opened by click.
    QStringList viewerEntriesOpenedBy(const std::function<void()>& click);
    void choose(const char* menuName, const char* itemName);
    // Presses Enter in the play panel as soon as it is open, with its list focused on the first entry.
    void enterInPanel();
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Game, Start with the keyboard: the fixture game's first half-inning begins.
    void startGame();

    // Triggers the board's menu item and hands the modal window of type W it opens to answer, which
    // must close it; answers whether such a window opened.
    template <typename W> bool answerWindow(const char* item, const std::function<void(W*)>& answer)
    {
        auto* action = m_board->findChild<QAction*>(QString::fromLatin1(item));
        return testsupport::answerModal<W>(
            [action] {
                if (action && action->isEnabled()) {
                    action->trigger();
                }
            },
            answer);
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<frmMain> m_board;
    QString m_previousDir;
    QStringList m_panels; // what each panel showed: its title and first entry, focused and selected
};

void tst_frmMainProgram::init()
{
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_scratch->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_panels.clear();
}

void tst_frmMainProgram::cleanup()
{
    if (m_board) {
        m_board->close();
        m_board.reset();
    }
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    QDir::setCurrent(m_previousDir);
    m_msg.reset();
    m_work.reset();
    m_scratch.reset();
}

void tst_frmMainProgram::key(int k, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != m_board.get()) {
        target = m_board.get();
    }
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

qint32 tst_frmMainProgram::startOnFixtureGame()
{
    qint32 gameId = 0;
    {
        testsupport::ScriptedGame fixture;
        gameId = fixture.gameId();
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID, CurrentGameID) VALUES (1, ?)"), {gameId});
        APPGLOB::gDatabase.copyTo(QDir(m_work->path()).filePath(QStringLiteral("tally.mdb")));
    }
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    m_board = app::runStartup(m_work->path());
    return gameId;
}

template <typename W>
QString tst_frmMainProgram::openedBy(const std::function<void()>& click, const std::function<QString(W*)>& describe)
{
    QString seen;
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [&seen, &describe, poll] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) {
                poll->stop();
                seen = describe(window);
                window->reject();
            }
        }
    });
    poll->start();
    click();
    // A line-up click opens its window after the click; the caller compares what was seen.
    static_cast<void>(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 2000));
    poll->stop();
    poll->deleteLater();
    return seen;
}

QString tst_frmMainProgram::viewerOpenedBy(const std::function<void()>& click)
{
    return openedBy<frmNewStat>(click, [](frmNewStat* viewer) -> QString {
        return viewer->lblcaption->text() + u'|' + viewer->lblID->text() + u'|'
            + QString::number(viewer->lstStats->count());
    });
}

QStringList tst_frmMainProgram::viewerEntriesOpenedBy(const std::function<void()>& click)
{
    return openedBy<frmNewStat>(click, [](frmNewStat* viewer) -> QString {
        QStringList entries;
        for (int i = 0; i < viewer->lstStats->count(); ++i) {
            entries << viewer->lstStats->item(i)->text();
        }
        return entries.join(u'|');
    }).split(u'|');
}

void tst_frmMainProgram::choose(const char* menuName, const char* itemName)
{
    testsupport::chooseMenuItem(m_board->menuBar(),
        m_board->findChild<QMenu*>(QString::fromLatin1(menuName)),
        m_board->findChild<QAction*>(QString::fromLatin1(itemName)));
}

void tst_frmMainProgram::enterInPanel()
{
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        frmPnlPlay* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<frmPnlPlay*>(w); p && p->isVisible()) {
                panel = p;
            }
        }
        if (!panel) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QTRY_VERIFY(QApplication::focusWidget() == panel->lstPlay);
        const QListWidgetItem* first = panel->lstPlay->item(0);
        m_panels << panel->windowTitle() + u':' + (first && first->isSelected() ? first->text() : QString());
        QTest::keyClick(panel->lstPlay, Qt::Key_Return);
    });
    poll->start();
}

// Catches a program whose board cannot be scored without the mouse: no play panel for its own engine,
// a panel that does not take the keyboard, or a game that does not go on after a restart.
void tst_frmMainProgram::keyboardAloneScoresAndTheGameGoesOnAfterARestart()
{
    // The fixture game in the program's own working folder, stored as the current game.
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    QCOMPARE(m_board->engine().game().glCurrentGameID, gameId); // the stored game is resumed
    m_board->setRunnerAnimation(false);
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    const scoring::BoardModel& b = m_board->engine().board();

    // Game, Start: the scheduled game passes its line-up check and its first half-inning begins.
    key(Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    QTRY_COMPARE(b.lblStatus, QStringLiteral("In Prog"));
    QVERIFY(b.lblOff[1].visible);
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));

    key(Qt::Key_0, Qt::AltModifier); // "07" comes up
    QVERIFY(b.lblOff[2].visible);
    enterInPanel();
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_B, Qt::AltModifier);
    }
    QCOMPARE(m_panels, QStringList {QStringLiteral("Play Selection:Walk")});
    QVERIFY(b.lblOff[3].visible);
    key(Qt::Key_0, Qt::AltModifier); // "00" comes up
    enterInPanel();
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_S, Qt::AltModifier);
    }
    QCOMPARE(m_panels.size(), 2);
    QCOMPARE(m_panels.last(), QStringLiteral("Play Selection:Strike Out-S"));
    QCOMPARE(b.iOuts, qint16(1));

    m_board->close();
    m_board.reset();
    APPGLOB::resetState();
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    const scoring::BoardModel& again = m_board->engine().board();
    QCOMPARE(m_board->engine().game().glCurrentGameID, gameId);
    QCOMPARE(again.iOuts, qint16(1));
    QVERIFY(again.lblOff[3].visible);
    QCOMPARE(again.lblOff[3].caption, QStringLiteral("07"));
    QCOMPARE(again.lblOff[1].caption, QStringLiteral("0"));
    QCOMPARE(m_board->findChild<QLabel*>(QStringLiteral("lblgameid"))->text(), QString::number(gameId));
}

// Catches a statistics entry the program leaves unwired, or a viewer opened on another player's rows,
// from a fielder label and from a line-up row.
void tst_frmMainProgram::playerClicksOpenHisSeasonStatsInTheViewer()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    m_board->setRunnerAnimation(false);
    APPGLOB::giDisplayStats = 1;
    const scoring::BoardModel& b = m_board->engine().board();
    const auto seasonRow = [](qint32 playerId) {
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits) "
                                                  "SELECT TeamID, ID, 'Player', 'YTD', 3 FROM Player WHERE ID = ?"),
            {playerId});
        return QString::number(APPGLOB::gDatabase.lastInsertId());
    };

    const qint32 pitcher = b.lblDef[1].tag.section(u'(', 0, 0).toInt();
    QVERIFY(pitcher > 0);
    const QString pitcherRow = seasonRow(pitcher);
    auto* fielder = m_board->findChild<QLabel*>(QStringLiteral("lblDef(1)"));
    QVERIFY(fielder);
    QCOMPARE(viewerOpenedBy([&] { QTest::mouseClick(fielder, Qt::LeftButton); }),
        QStringLiteral(" Player/Season Stats |") + pitcherRow + QStringLiteral("|1"));

    auto* batting = m_board->findChild<platform::Grid*>(QStringLiteral("ssBattingOrder"));
    const qint32 leadOff = batting->textMatrix(1, scoring::LINEUP_ID).section(u'(', 0, 0).toInt();
    QVERIFY(leadOff > 0);
    const QString leadOffRow = seasonRow(leadOff);
    const QPoint cell = batting->visualRect(batting->model()->index(1, 3)).center();
    const QString seen = viewerOpenedBy([&] { QTest::mouseClick(batting->viewport(), Qt::LeftButton, {}, cell); });
    QCOMPARE(seen,
        QStringLiteral(" Player/Season Stats - ") + batting->textMatrix(1, scoring::LINEUP_NAME) + u'|' + leadOffRow
            + QStringLiteral("|1"));
}

// Catches a viewer of one player, opened from a fielder or a line-up row, that lists a traded player's
// season rows of two teams under one name, or names the team of a player who has played for one.
void tst_frmMainProgram::playerClicksTellATradedPlayersTeamsApart()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    m_board->setRunnerAnimation(false);
    APPGLOB::giDisplayStats = 1;
    const scoring::BoardModel& b = m_board->engine().board();
    choose("mnuGame", "mnuGameStart");
    QTRY_COMPARE(b.lblStatus, QStringLiteral("In Prog"));

    // The home pitcher, on the board for the game in progress, plays a game for the Home Team, is
    // traded to the Visitors and plays a game for them; both games' statistics are entered by hand.
    const qint32 pitcher = b.lblDef[1].tag.section(u'(', 0, 0).toInt();
    QVERIFY(pitcher > 0);
    const qint32 visitors = m_board->engine().game().glVisitorTeamID;
    const qint32 home = m_board->engine().game().glHomeTeamID;
    const auto playedByHand = [visitors, home] {
        games::GameEdit game;
        game.date = QStringLiteral("5/4/2024");
        game.visitorId = visitors;
        game.homeId = home;
        game.homeSide = QStringLiteral("L");
        games::prepareHandStats(games::saveGame(game));
    };
    playedByHand();
    roster::tradePlayer(pitcher, visitors);
    playedByHand();
    const auto value = [](const char* sql, qint32 id) {
        return APPGLOB::gDatabase.queryValue(QString::fromLatin1(sql), {id}).toString();
    };
    const QString name = value("SELECT WholeName FROM Player WHERE ID = ?", pitcher);
    const QString dash = QStringLiteral(" \u2013 ");
    auto* fielder = m_board->findChild<QLabel*>(QStringLiteral("lblDef(1)"));
    QVERIFY(fielder);
    QCOMPARE(viewerEntriesOpenedBy([&] { QTest::mouseClick(fielder, Qt::LeftButton); }),
        QStringList({name + dash + value("SELECT Name FROM Team WHERE ID = ?", home),
            name + dash + value("SELECT Name FROM Team WHERE ID = ?", visitors)}));

    auto* batting = m_board->findChild<platform::Grid*>(QStringLiteral("ssBattingOrder"));
    const qint32 leadOff = batting->textMatrix(1, scoring::LINEUP_ID).section(u'(', 0, 0).toInt();
    QVERIFY(leadOff > 0);
    const QPoint cell = batting->visualRect(batting->model()->index(1, 3)).center();
    QCOMPARE(viewerEntriesOpenedBy([&] { QTest::mouseClick(batting->viewport(), Qt::LeftButton, {}, cell); }),
        QStringList {value("SELECT WholeName FROM Player WHERE ID = ?", leadOff)});
}

// Catches a team, line-up or player entry the program leaves unwired (its item disabled, its click
// lost), and a home line-up edit that does not bring the team's new players into the game.
void tst_frmMainProgram::teamLineUpAndPlayerWindowsOpenFromTheBoard()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    m_board->setRunnerAnimation(false);
    APPGLOB::giDisplayStats = 0;
    const auto title = [](QDialog* w) -> QString {
        return w->windowTitle();
    };

    auto* fielder = m_board->findChild<QLabel*>(QStringLiteral("lblDef(1)"));
    QVERIFY(openedBy<frmPlayer>([&] { QTest::mouseClick(fielder, Qt::LeftButton); }, title).endsWith(" - VIEW ONLY"));

    QCOMPARE(openedBy<frmTeam>([&] { choose("mnuLeague", "mnuTeamNew"); }, title), QStringLiteral("Team Information"));

    // A player the home team signed after the game's roster was built joins it with no slot or position.
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Player (TeamID, FirstName, Name, WholeName, Num, Active) "
                                              "VALUES (?, 'Late', 'Signing', 'Signing, Late', '55', -1)"),
        {m_board->engine().game().glHomeTeamID});
    const qint64 late = APPGLOB::gDatabase.lastInsertId();
    QVERIFY(!openedBy<frmRoster>([&] { choose("mnuTeam", "mnuTeamHomeRoster"); }, title).isEmpty());
    QCOMPARE(APPGLOB::gmQueryString(QStringLiteral("SELECT CurOrd || '/' || CurPos FROM Roster "
                                                   "WHERE GameID = ? AND PlayerID = ?"),
                 {gameId, late}),
        QStringLiteral("0/0"));
}

// Catches the league window left unwired in the program, or opened without the game on the board,
// whose league it would then delete.
void tst_frmMainProgram::leagueWindowKnowsTheBoardsGame()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    const QString name = APPGLOB::gmQueryString(
        QStringLiteral("SELECT Name FROM League WHERE ID = (SELECT LeagueID FROM Team WHERE ID = ?)"),
        {m_board->engine().game().glHomeTeamID});
    QVERIFY(!name.isEmpty());
    (*m_msg)->expect(QStringLiteral("Delete This League?"), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("The Current Game Can Not Be Deleted!"));
    const QString seen = openedBy<frmLeague>([&] { choose("mnuLeague", "mnuLeagueInfo"); },
        [&name](frmLeague* w) -> QString {
            if (QGuiApplication::overrideCursor()) {
                return QStringLiteral("still the wait pointer");
            }
            const auto found = w->lstLeagues->findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) {
                return QStringLiteral("no league ") + name;
            }
            QTest::mouseClick(
                w->lstLeagues->viewport(), Qt::LeftButton, {}, w->lstLeagues->visualItemRect(found.first()).center());
            QTest::mouseClick(w->cmdDel, Qt::LeftButton);
            return w->windowTitle();
        });
    QCOMPARE(seen, QStringLiteral("League Information"));
    QCOMPARE((*m_msg)->pending(), 0);
    QCOMPARE(APPGLOB::gmQueryString(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ?"), {gameId}),
        QStringLiteral("1"));
}

// Catches Setup, the about box (and the browser behind its title) or the quick reference card left
// unwired in the program, or a second card opened beside the first.
void tst_frmMainProgram::setupAndHelpWindowsOpenFromTheBoard()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    QVERIFY(answerWindow<frmSetup>("mnuMaint", [](frmSetup* setup) {
        setup->txtInnings->setFocus();
        setup->txtInnings->selectAll();
        QTest::keyClicks(setup->txtInnings, QStringLiteral("7"));
        QTest::mouseClick(setup->cmdSave, Qt::LeftButton);
    }));
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1")).toInt(), 7);
    QCOMPARE(APPGLOB::giSetupInnings, qint16(7));

    QVERIFY(answerWindow<frmAboutS>("mnuHelpAbout", [](frmAboutS* about) { QTest::keyClick(about, Qt::Key_Space); }));
    QVERIFY(answerWindow<frmAboutS>(
        "mnuHelpAbout", [](frmAboutS* about) { QTest::mouseClick(about->Label1, Qt::LeftButton); }));
    auto* browser = m_board->findChild<frmBrowser*>();
    QVERIFY(browser && browser->isVisible()); // beside the board, the about box gone
    QVERIFY(!m_board->findChild<frmAboutS*>());
    browser->close();

    m_board->findChild<QAction*>(QStringLiteral("mnuQuick"))->trigger();
    auto* card = m_board->findChild<frmQuickRef*>();
    QVERIFY(card && card->isVisible());
    QTest::mouseClick(card->chkOnTop, Qt::LeftButton);
    m_board->findChild<QAction*>(QStringLiteral("mnuQuick"))->trigger();
    QCOMPARE(m_board->findChildren<frmQuickRef*>().size(), 1);
    QVERIFY(card->chkOnTop->isChecked()); // the same card, brought to the front
    card->close();
    QTRY_COMPARE(m_board->findChildren<frmQuickRef*>().size(), 0);
    m_board->findChild<QAction*>(QStringLiteral("mnuQuick"))->trigger();
    QVERIFY(!m_board->findChild<frmQuickRef*>()->chkOnTop->isChecked()); // a new card starts off
}

// Catches a purge of the plays that leaves its game on the board (its plays are gone), or a purge
// the program does not reach.
void tst_frmMainProgram::newSeasonClearsTheBoardsGame()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    QCOMPARE(m_board->engine().game().glCurrentGameID, gameId);
    QVERIFY(answerWindow<frmPurge>("mnuMaintSeason", [](frmPurge* purge) {
        QTest::mouseClick(purge->chkPurge[5], Qt::LeftButton, {}, QPoint(8, purge->chkPurge[5]->height() / 2));
        QTest::mouseClick(purge->cmdOK, Qt::LeftButton);
    }));
    QCOMPARE(m_board->engine().game().glCurrentGameID, 0);
    QCOMPARE(m_board->findChild<QLabel*>(QStringLiteral("lblgameid"))->text(), QString());
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toInt(), 0);
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 1);
}

// Catches a game window the program leaves unwired (or its Tech Support item), a game made current
// there that the board does not load, a release that leaves it on the board, or the board's game
// deleted from the list.
void tst_frmMainProgram::gameWindowMakesAGameCurrentOnTheBoardAndReleasesIt()
{
    const qint32 first = startOnFixtureGame();
    QVERIFY(m_board);
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, ATeamID, HTeamID, "
                       "Status) SELECT '2030-01-02', 47120, '1:00', ATeamID, HTeamID, 'Sched' "
                       "FROM Game WHERE ID = ?"),
        {first});
    const qint32 second = qint32(APPGLOB::gDatabase.lastInsertId());
    const auto clickRow = [](frmGame* games, int row) {
        platform::Grid* g = games->grdGames;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 2)).center());
    };

    QVERIFY(answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
        clickRow(games, 1); // the newest game
        QCOMPARE(games->lblID->text(), QString::number(second));
        QTest::mouseClick(games->cmdSelect, Qt::LeftButton);
        QCOMPARE(m_board->engine().game().glCurrentGameID, second);
        (*m_msg)->expect(QStringLiteral("The Current Game Can Not Be Deleted!"));
        QTest::mouseClick(games->cmdDelete, Qt::LeftButton);
        games->reject();
    }));
    QCOMPARE(m_board->findChild<QLabel*>(QStringLiteral("lblgameid"))->text(), QString::number(second));
    QCOMPARE(APPGLOB::gmQueryString(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ?"), {second}),
        QStringLiteral("1"));

    QVERIFY(answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
        clickRow(games, 1);
        QVERIFY(games->mnuCurrent->isChecked());
        // Tech Support opens the support editor on the shown game.
        QCOMPARE(openedBy<frmTechSupp>([&] { games->mnuTech->trigger(); },
                     [](frmTechSupp* tech) -> QString { return tech->txtTopGameID->text(); }),
            QString::number(second));
        games->mnuCurrent->trigger();
        games->reject();
    }));
    QCOMPARE(m_board->engine().game().glCurrentGameID, 0);
    QCOMPARE(m_board->findChild<QLabel*>(QStringLiteral("lblgameid"))->text(), QString());
}

// Catches the game window's report items left unwired in the program (disabled), or a box score that
// opens the report dialog on another game.
void tst_frmMainProgram::gameWindowOpensTheBoxScoreOfAFinalGame()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = 'Final' WHERE ID = ?"), {gameId});
    const QString teams = APPGLOB::gmQueryString(
        QStringLiteral("SELECT a.Name || ' vs. ' || h.Name FROM Game g JOIN Team a ON a.ID = g.ATeamID "
                       "JOIN Team h ON h.ID = g.HTeamID WHERE g.ID = ?"),
        {gameId});
    QVERIFY(answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
        platform::Grid* g = games->grdGames;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
        QCOMPARE(games->lblID->text(), QString::number(gameId));
        QVERIFY(games->mnuBoxscore->isEnabled());
        QVERIFY(games->mnuStatsRep->isEnabled());
        const QString info = openedBy<frmPrtRep>([&] { games->mnuBoxscore->trigger(); },
            [](frmPrtRep* dialog) -> QString {
                return dialog->windowTitle() + QLatin1Char('|') + dialog->lblInfo->text();
            });
        QVERIFY2(info.startsWith(QStringLiteral("Print Reports|")), qPrintable(info));
        QVERIFY2(info.contains(teams), qPrintable(info));
        games->reject();
    }));
}

// Catches the play log left unwired in the program (item disabled), a report of another game or
// without the teams the window shows, a report not handed to the print program, a game window left
// disabled afterwards, and a report started with no game shown.
void tst_frmMainProgram::gameWindowPrintsThePlayLogOfTheShownGame()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    testsupport::PrintCapture print;
    const QList<QVariantList> batter = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT p.ID, p.Name, t.Name FROM Game g JOIN Team t ON t.ID = g.ATeamID "
                       "JOIN Player p ON p.TeamID = t.ID WHERE g.ID = ? ORDER BY p.ID LIMIT 1"),
        {gameId});
    QCOMPARE(batter.size(), 1);
    for (const auto& [codes, desc, player] : std::initializer_list<std::tuple<const char*, const char*, qint64>> {
             {"T", "Top of the 1st", 0}, {"AB", "BBX", batter.at(0).at(0).toLongLong()}, {"T", "", 0}}) {
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (?, ?, ?, ?)"),
            {gameId, QString::fromLatin1(codes), QString::fromLatin1(desc), QString::number(player)});
    }

    QVERIFY(answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
        auto* bar = games->findChild<QMenuBar*>(QStringLiteral("menuBar"));
        QVERIFY(games->mnuPlaylog->isEnabled());
        (*m_msg)->expect(QStringLiteral("Select a game before trying to produce a report."));
        testsupport::chooseMenuItem(bar, games->mnuReports, games->mnuPlaylog);
        QCOMPARE((*m_msg)->pending(), 0);
        QVERIFY(print.launches().isEmpty());

        platform::Grid* g = games->grdGames;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
        QCOMPARE(games->lblID->text(), QString::number(gameId));
        testsupport::chooseMenuItem(bar, games->mnuReports, games->mnuPlaylog);
        QVERIFY(games->isEnabled());
        games->reject();
    }));
    QCOMPARE(print.launches().size(), 1);
    const QString file = print.launches().constFirst().at(1);
    QFile report(file);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(QStringLiteral("{B}") + batter.at(0).at(2).toString() + QStringLiteral("{/B}")),
        qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.contains(batter.at(0).at(1).toString() + QStringLiteral(" #BBX")), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.constFirst().contains(QStringLiteral("{Landscape}")));
    QVERIFY(lines.contains(QStringLiteral("{GOTO TOP=0}{Align=Right}Page 2{/Align}{/Font}")));
}

// Catches the events window or its statistics report left unwired in the program (items disabled), or one whose close
// does not save the typed event.
void tst_frmMainProgram::eventsWindowOpensFromTheLeagueMenu()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    QVERIFY(answerWindow<frmEvents>("mnuEvents", [](frmEvents* events) {
        QCOMPARE(events->windowTitle(), QStringLiteral("Event Manager"));
        QVERIFY(events->mnuStatPrint->isEnabled()); // the program wires the statistics report
        QTest::keyClicks(events->txtName, QStringLiteral("Spring Cup"));
        QTest::mouseClick(events->cmdClose, Qt::LeftButton);
    }));
    QCOMPARE(
        APPGLOB::gmQueryString(QStringLiteral("SELECT group_concat(Name) FROM Event")), QStringLiteral("Spring Cup"));
}

// Catches the league window's standings, statistics report or statistics view left unwired in the
// program (items disabled), or opened on another league than the one shown.
void tst_frmMainProgram::leagueWindowPrintsItsStandingsAndStatistics()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    testsupport::PrintCapture capture;
    const QString name = APPGLOB::gmQueryString(
        QStringLiteral("SELECT Name FROM League WHERE ID = (SELECT LeagueID FROM Team WHERE ID = ?)"),
        {m_board->engine().game().glHomeTeamID});
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits) "
                                              "SELECT TeamID, ID, 'Player', 'YTD', 2 FROM Player WHERE TeamID = ?"),
        {m_board->engine().game().glHomeTeamID});
    const QString players = APPGLOB::gmQueryString(
        QStringLiteral("SELECT count(*) FROM Player WHERE TeamID = ?"), {m_board->engine().game().glHomeTeamID});
    QVERIFY(answerWindow<frmLeague>("mnuLeagueInfo", [&](frmLeague* w) {
        const auto found = w->lstLeagues->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(
            w->lstLeagues->viewport(), Qt::LeftButton, {}, w->lstLeagues->visualItemRect(found.first()).center());
        testsupport::chooseMenuItem(w->findChild<QMenuBar*>(), w->mnuReportMenu, w->mnuReport);
        QCOMPARE(capture.launches().size(), 1);
        const QString file = capture.launches().constFirst().value(1);
        QFile report(file);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(report.readAll()).contains(QStringLiteral("League:  {B}") + name));

        const QString info = openedBy<frmPrtRep>(
            [&] { w->mnuStatPrint->trigger(); }, [](frmPrtRep* dialog) -> QString { return dialog->lblInfo->text(); });
        QCOMPARE(info, QStringLiteral("League/Season Statistics - ") + name);
        const QString seen = viewerOpenedBy([&] { w->mnuStatView->trigger(); });
        QVERIFY2(seen.startsWith(QStringLiteral(" League/YTD Stats - ") + name + u'|'), qPrintable(seen));
        QVERIFY2(seen.endsWith(u'|' + players), qPrintable(seen));
        w->reject();
    }));
}

// Catches the game sheet or the line-up report left unwired in the program (from the game window,
// from its line-up link and from the board's line-up item), or printed for another game or team.
void tst_frmMainProgram::gameSheetAndLineUpReportsPrintFromTheirWindows()
{
    const qint32 gameId = startOnFixtureGame();
    QVERIFY(m_board);
    testsupport::PrintCapture capture;
    const QString home = APPGLOB::gmQueryString(
        QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {m_board->engine().game().glHomeTeamID});
    const auto printLineUp = [](frmRoster* lineUp) -> QString {
        if (!lineUp->mnuPrintRoster->isEnabled()) {
            return QStringLiteral("disabled");
        }
        lineUp->mnuPrintRoster->trigger();
        return QStringLiteral("printed");
    };
    const auto lastReport = [&capture]() -> QString {
        QFile report(capture.launches().constLast().value(1));
        return report.open(QIODevice::ReadOnly) ? QString::fromUtf8(report.readAll()) : QString();
    };

    QVERIFY(answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
        platform::Grid* g = games->grdGames;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
        QCOMPARE(games->lblID->text(), QString::number(gameId));
        QVERIFY(games->mnuGame->isEnabled());
        const QString sheet = openedBy<frmGameSheet>([&] { games->mnuGame->trigger(); },
            [](frmGameSheet* w) -> QString {
                const QString info = w->lblInfo->text();
                QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
                return info;
            });
        QVERIFY2(sheet.endsWith(QStringLiteral(" vs ") + home), qPrintable(sheet));
        QCOMPARE(capture.launches().size(), 1);
        QVERIFY(lastReport().contains(QStringLiteral("Home Team:{/ALIGN}{GOTO LEFT=2.2in}") + home));

        QCOMPARE(openedBy<frmRoster>([&] { QTest::mouseClick(games->Label28, Qt::LeftButton); }, printLineUp),
            QStringLiteral("printed"));
        QCOMPARE(capture.launches().size(), 2);
        QVERIFY(lastReport().contains(QStringLiteral("Team:{GOTO LEFT=1.5in}") + home));
        games->reject();
    }));

    QCOMPARE(
        openedBy<frmRoster>([&] { choose("mnuTeam", "mnuTeamHomeRoster"); }, printLineUp), QStringLiteral("printed"));
    QCOMPARE(capture.launches().size(), 3);
    QVERIFY(lastReport().contains(QStringLiteral("Team:{GOTO LEFT=1.5in}") + home));

    QVERIFY(answerWindow<frmTeam>("mnuTeamNew", [&](frmTeam* teams) {
        const auto found = teams->lstTeams->findItems(home, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(
            teams->lstTeams->viewport(), Qt::LeftButton, {}, teams->lstTeams->visualItemRect(found.first()).center());
        QCOMPARE(openedBy<frmRoster>([&] { teams->mnuLineUp->trigger(); }, printLineUp), QStringLiteral("printed"));
        teams->reject();
    }));
    QCOMPARE(capture.launches().size(), 4);
}

// Catches "Design &Reports..." left without its window, a designer that does not work on the
// program's database, the wait pointer left on once it is up, and Formulas > "&Add/Edit" not
// reaching the formula picker or a formula saved there missing from the statistic list.
void tst_frmMainProgram::reportDesignerOpensFromTheFileMenu()
{
    startOnFixtureGame();
    QVERIFY(m_board);
    QString offered;
    QVERIFY(answerWindow<frmReports>("mnuReports", [this, &offered](frmReports* designer) {
        QCOMPARE(designer->windowTitle(), QStringLiteral("Modify Report Designs"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        testsupport::whenModal<frmNewRpt>(this, [](frmNewRpt* chooser) {
            QTest::mouseClick(chooser->cmdSelect, Qt::LeftButton); // "Statistics"
        });
        designer->mnuNew->trigger();
        testsupport::whenModal<frmSelForm>(this, [this](frmSelForm* picker) {
            testsupport::whenModal<frmFormula>(this, [](frmFormula* editor) {
                // The program's database here holds no statistics a formula could name.
                QTest::keyClicks(editor->txtFormula, QStringLiteral("2 * 3"));
                QTest::keyClicks(editor->txtCaption, QStringLiteral("EX"));
                QTest::mouseClick(editor->cmdAccept, Qt::LeftButton);
            });
            QTest::keyClicks(picker->txtFormula, QStringLiteral("Extra"));
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
            QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
        });
        designer->mnuEdit->trigger();
        offered = designer->cboStatistics->itemText(designer->cboStatistics->count() - 1);
        designer->close();
    }));
    QCOMPARE(offered, QStringLiteral("Extra"));
}

void tst_frmMainProgram::startGame()
{
    key(Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    QTRY_COMPARE(m_board->engine().board().lblStatus, QStringLiteral("In Prog"));
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
}

void tst_frmMainProgram::keyboardComesBackAfterModalWindows_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"line-up window",
             "half-inning summary",
             "game finalized",
             "backup's success box",
             "restore's success box",
             "repair's success box",
             "export game dialog"}) {
        QTest::newRow(window) << QString::fromLatin1(window);
    }
}

// Catches a modal window or message box after which no window has the keyboard (without a window
// manager, or under one whose focus follows the pointer, nobody hands it back): every key went nowhere
// until the user clicked. The window that opened it takes the next key.
void tst_frmMainProgram::keyboardComesBackAfterModalWindows()
{
    QFETCH(QString, window);
    startOnFixtureGame();
    QVERIFY(m_board);
    m_board->setRunnerAnimation(false);
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    // The pointer rests on no window: neither a window manager whose focus follows it nor the X
    // server's own rule (keys to the window under the pointer) hands the keyboard back.
    QCursor::setPos(m_board->screen()->geometry().bottomRight() - QPoint(2, 2));
    const auto hasTheKeyboard = [](QWidget* opener) {
        QTRY_COMPARE(QGuiApplication::focusWindow(), opener->windowHandle());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == opener);
    };

    bool shown = false;
    QString message;
    if (window == u"line-up window") {
        testsupport::whenModal<frmRoster>(this, [&shown](frmRoster* lineUp) {
            shown = true;
            lineUp->close();
        });
        choose("mnuTeam", "mnuTeamHomeRoster");
    } else if (window == u"half-inning summary") {
        startGame();
        APPGLOB::giInningRecap = 1;
        testsupport::whenModal<QDialog>(this, [&shown](QDialog* modal) {
            auto* summary = qobject_cast<frmInning*>(modal);
            QVERIFY(summary);
            shown = true;
            QTest::mouseClick(summary->cmdOK, Qt::LeftButton);
        });
        for (int batter = 0; batter < 3 && !shown; ++batter) {
            key(Qt::Key_0, Qt::AltModifier);
            enterInPanel();
            for (int i = 0; i < 3; ++i) {
                key(Qt::Key_S, Qt::AltModifier);
            }
        }
    } else if (window == u"game finalized") {
        startGame();
        message = testsupport::answerRealMessageBox([&] {
            shown = answerWindow<frmGameOver>(
                "mnuFinalize", [](frmGameOver* gameOver) { QTest::mouseClick(gameOver->cmdSave, Qt::LeftButton); });
        });
        QCOMPARE(message, QStringLiteral("Game finalized"));
    } else if (window == u"backup's success box" || window == u"restore's success box") {
        // The file work's progress window is still shown when the window that started it closes.
        const QString target = QDir(m_scratch->path()).filePath(QStringLiteral("copy.mdb"));
        shown = answerWindow<frmBackup>("mnuBackup", [&](frmBackup* backup) {
            backup->txtName->setText(target);
            message = testsupport::answerRealMessageBox([backup] { QTest::mouseClick(backup->cmdOK, Qt::LeftButton); });
        });
        QCOMPARE(message, QStringLiteral("TALLY.MDB Database has been backed up to ") + target);
        if (window == u"restore's success box") {
            hasTheKeyboard(m_board.get());
            if (QTest::currentTestFailed()) {
                return;
            }
            // The question first (answered Yes with the mouse), then the success box with Enter.
            const auto previous = platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());
            shown = answerWindow<frmBackup>("mnuRestore", [&](frmBackup* restore) {
                restore->txtName->setText(target);
                testsupport::whenModal<QMessageBox>(this, [&](QMessageBox* question) {
                    testsupport::whenModal<QMessageBox>(this, [&message](QMessageBox* box) {
                        message = box->text();
                        testsupport::waitForKeyboardIn(box);
                        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
                    });
                    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
                });
                QTest::mouseClick(restore->cmdOK, Qt::LeftButton);
            });
            platform::setMsgBoxHandler(previous);
            QCOMPARE(message, QStringLiteral("Backup restored successfully"));
        }
    } else if (window == u"repair's success box") {
        shown = answerWindow<frmBackup>("mnuRepair", [&](frmBackup* repair) {
            message = testsupport::answerRealMessageBox([repair] { QTest::mouseClick(repair->cmdOK, Qt::LeftButton); });
        });
        QVERIFY2(message.startsWith(QStringLiteral("Database Repaired")), qPrintable(message));
    } else {
        // Cancelled over the game window, which stays open: the keyboard goes back to it. Each window
        // is answered once it has the keyboard, as a user sees it: one closed before the window manager
        // has shown it says nothing about where the keyboard goes.
        shown = answerWindow<frmGame>("mnuGameNew", [&](frmGame* games) {
            testsupport::waitForKeyboardIn(games);
            if (QTest::currentTestFailed()) {
                return;
            }
            bool exportShown = false;
            testsupport::whenModal<frmBackup>(games, [&exportShown](frmBackup* exportGame) {
                testsupport::waitForKeyboardIn(exportGame);
                exportShown = exportGame->windowTitle() == u"Export Game";
                QTest::mouseClick(exportGame->cmdCancel, Qt::LeftButton);
            });
            app::GameWindowsForBoard(*m_board).exportGame()(m_board->engine().game().glCurrentGameID, games);
            QVERIFY(exportShown);
            hasTheKeyboard(games);
            games->close();
            if (QTest::currentTestFailed()) {
                return;
            }
        });
    }
    QVERIFY(shown);
    hasTheKeyboard(m_board.get());
    if (QTest::currentTestFailed()) {
        return;
    }
    auto* playLog = m_board->findChild<QAction*>(QStringLiteral("mnuPlaylog"));
    const bool logShown = playLog->isChecked();
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_L);
    QCOMPARE(playLog->isChecked(), !logShown);
}

QTEST_MAIN(tst_frmMainProgram)
#include "tst_frmMainProgram.moc"
