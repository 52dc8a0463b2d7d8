#include <memory>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "RecordingWindows.h"
#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "platform/Twips.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Grid.h"
#include "scoring/BoardModel.h"
#include "scoring/GameRecord.h"
#include "scoring/ScoringEngine.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

namespace {

QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

QPoint centre(const QWidget* w)
{
    return w->geometry().center();
}

// The stored colour a pixel of an image shows.
qint32 pixel(const QImage& img, board::POINTAPI p)
{
    const QColor c = img.pixelColor(p.x, p.y);
    return platform::oleRgb(c.red(), c.green(), c.blue());
}

// Every control the play-entry states switch, by objectName.
const QStringList SWITCHED = {QStringLiteral("cmdBall"),
    QStringLiteral("cmdStrike"),
    QStringLiteral("cmdFoul"),
    QStringLiteral("cmdOut"),
    QStringLiteral("cmdSubstitute"),
    QStringLiteral("mnuGame"),
    QStringLiteral("mnuTeam"),
    QStringLiteral("mnuLeague"),
    QStringLiteral("mnuPlay"),
    QStringLiteral("mnuEvents"),
    QStringLiteral("mnuWindow"),
    QStringLiteral("mnuMaint"),
    QStringLiteral("mnuFile"),
    QStringLiteral("mnuReports"),
    QStringLiteral("mnuUndo")};

// A team of batters numbered from the jersey `first` on; the first nine also field (pitcher first).
testsupport::FixtureTeam lineUpOf(const QString& name, int batters, int first)
{
    testsupport::FixtureTeam team;
    team.name = name;
    for (int i = 1; i <= batters; ++i) {
        const QString jersey = QString::number(first + i - 1);
        testsupport::FixturePlayer p;
        p.num = jersey;
        p.name = name + jersey;
        p.ord = qint16(i);
        p.pos = qint16(i <= 9 ? i : 0);
        team.players << p;
    }
    return team;
}

} // namespace

class tst_frmMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsJerseysOnTheirSpots();
    void showsCountScoreboardAndPlayLog();
    void followsTheModelAfterItIsShown();
    void ballClickWritesThePitchAndTheCountChanges();
    void controlsFollowThePlayEntryState_data();
    void controlsFollowThePlayEntryState();
    void pitchButtonsStayOffForAFinalGame();
    void itemsWithoutTheirWindowStayDisabled();
    void hintLineStylesAndClearing();
    void windowKeepsItsMinimumAndSpreadsWhenLarger();
    void fieldKeepsClearOfTheGrids_data();
    void fieldKeepsClearOfTheGrids();
    void emptyBoardWithoutAGame();
    void scoringControlsOffWithoutAGame();
    void bottomHalfMirrorsTheBoard();
    void fieldAndDugoutsArePainted();
    void scoreboardColumnWidths();
    void emptyLineupKeepsItsHeaderRowUnfixed();
    void leftHandedBatterStandsRightOfThePlate();
    void doubleClickOnBallsOutlinesTheFieldLabels();
    void screenshotOfAGameInProgress();
    void battersRowStaysInSight_data();
    void battersRowStaysInSight();
    void battersRowStaysInSightAfterSubstitutions_data();
    void battersRowStaysInSightAfterSubstitutions();
    void numbersReadOnEveryUniform_data();
    void numbersReadOnEveryUniform();
    void lineUpGridsReadOnTheirBackground_data();
    void lineUpGridsReadOnTheirBackground();
    void fieldersNumbersReadOnTheField_data();
    void fieldersNumbersReadOnTheField();

private:
    // The fixture game: first half-inning begun, lead-off batter "07" up, count 1-1, two visitor runs
    // and three hits in the first, one home error.
    void scoreFixtureGame();
    frmMain& showBoard();
    template <typename T> T* child(const QString& name) const;
    bool enabled(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<frmMain> m_board;
};

void tst_frmMain::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_dir->path());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + text));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>();
}

void tst_frmMain::cleanup()
{
    m_board.reset();
    m_game.reset();
    QCOMPARE((*m_boxes)->failures(), QStringList());
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    m_dir.reset();
}

void tst_frmMain::scoreFixtureGame()
{
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    m_game->pitches(u"BS");
    scoring::ScoringEngine& e = m_game->engine();
    e.fmAddRuns(1, 1, 1);
    e.fmAddRuns(1, 1, 1);
    e.fmAddHits(1, 3);
    e.fmAddErrors(2, 1);
}

frmMain& tst_frmMain::showBoard()
{
    m_board = std::make_unique<frmMain>(m_game->engine());
    m_board->show();
    if (!QTest::qWaitForWindowExposed(m_board.get())) {
        qWarning("board not exposed");
    }
    return *m_board;
}

template <typename T> T* tst_frmMain::child(const QString& name) const
{
    T* found = m_board->findChild<T*>(name);
    if (!found) {
        qWarning("no control %s", qPrintable(name));
    }
    return found;
}

bool tst_frmMain::enabled(const QString& name) const
{
    if (auto* b = m_board->findChild<QPushButton*>(name)) {
        return b->isEnabled();
    }
    auto* a = m_board->findChild<QAction*>(name);
    return a && a->isEnabled();
}

// Catches players drawn on the wrong spot: batter, due-up batter and every fielder by position.
void tst_frmMain::showsJerseysOnTheirSpots()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    const board::FieldGeometry& g = w.field();

    auto* batter = child<QLabel>(indexed("lblOff", 2));
    auto* plate = child<QLabel>(indexed("lblBase", 2));
    QVERIFY(batter->isVisible());
    QCOMPARE(batter->text(), QStringLiteral("07"));
    // A right-handed batter stands left of the plate.
    QCOMPARE(batter->x(), plate->x() - batter->width());
    QCOMPARE(batter->y(), plate->y());

    auto* dueUp = child<QLabel>(indexed("lblOff", 1));
    QVERIFY(dueUp->isVisible());
    QCOMPARE(dueUp->text(), QStringLiteral("00"));
    // Top half, home team on the third-base side: the visitors bat from the right.
    QCOMPARE(dueUp->x(), child<QLabel>(indexed("lblOff", 6))->x() + g.iDueUpOffset);
    QVERIFY(dueUp->x() > g.ptSpot[2].x);

    for (int spot = 3; spot <= 9; ++spot) {
        QVERIFY(!child<QLabel>(indexed("lblOff", spot))->isVisible());
        QCOMPARE(child<QLabel>(indexed("lblOff", spot))->pos(), child<QLabel>(indexed("lblBase", spot))->pos());
    }
    for (int spot = 3; spot <= 6; ++spot) {
        const QLabel* base = child<QLabel>(indexed("lblBase", spot));
        QVERIFY(base->isVisible());
        QVERIFY(qAbs(centre(base).x() - g.ptSpot[size_t(spot)].x) <= 1);
        QVERIFY(qAbs(centre(base).y() - g.ptSpot[size_t(spot)].y) <= 1);
    }

    // The home team fields: the jersey of each position's player on that position's label.
    const QRect pitcherPanel = child<QWidget>(QStringLiteral("picPitcher"))->geometry();
    const QStringList jerseyAt = {"", "0", "5", "12", "15", "24", "8", "33", "3", "9"};
    for (int pos = 1; pos <= 9; ++pos) {
        const QLabel* l = child<QLabel>(indexed("lblDef", pos));
        QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
        QCOMPARE(l->text(), jerseyAt.at(pos));
        QVERIFY2(!l->geometry().intersects(pitcherPanel), qPrintable(l->objectName()));
        QVERIFY(qAbs(centre(l).x() - g.ptFielder[size_t(pos)].x) <= 1);
        QVERIFY(qAbs(centre(l).y() - g.ptFielder[size_t(pos)].y) <= 1);
    }
    QVERIFY(!child<QLabel>(indexed("lblDef", 10))->isVisible());
}

// Catches a count, scoreboard or play log that shows something other than the model holds.
void tst_frmMain::showsCountScoreboardAndPlayLog()
{
    scoreFixtureGame();
    showBoard();
    const scoring::BoardModel& b = m_game->board();
    QCOMPARE(child<QLabel>("lblBalls")->text(), QStringLiteral(" 1"));
    QCOMPARE(child<QLabel>("lblStrikes")->text(), QStringLiteral(" 1"));
    QCOMPARE(child<QLabel>("lblOuts")->text(), QStringLiteral(" 0"));
    QCOMPARE(child<QLabel>("lblStatus")->text(), QStringLiteral("In Prog"));

    auto* rhe = child<platform::Grid>("GrdRHE");
    QCOMPARE(rhe->textMatrix(1, 0), QStringLiteral("Visitors"));
    QCOMPARE(rhe->textMatrix(2, 0), QStringLiteral("Home Team"));
    QCOMPARE(rhe->textMatrix(0, 1), QStringLiteral("1"));
    QCOMPARE(rhe->textMatrix(0, scoring::RHE_LOB), QStringLiteral("lob"));
    QCOMPARE(rhe->textMatrix(1, 1), QStringLiteral("2"));
    QCOMPARE(rhe->textMatrix(1, scoring::RHE_RUNS), QStringLiteral("2"));
    QCOMPARE(rhe->textMatrix(1, scoring::RHE_HITS), QStringLiteral("3"));
    QCOMPARE(rhe->textMatrix(2, scoring::RHE_ERRORS), QStringLiteral("1"));
    QCOMPARE(rhe->textMatrix(2, 1), QString());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 25; ++c) {
            QCOMPARE(rhe->textMatrix(r, c), b.GrdRHE.textMatrix(r, c));
        }
    }

    auto* log = child<QListWidget>("lstPlayLog");
    QCOMPARE(log->count(), b.lstPlayLog.count());
    for (int i = 0; i < log->count(); ++i) {
        QCOMPARE(log->item(i)->text(), b.lstPlayLog.item(i).text);
    }
    QVERIFY(log->item(log->count() - 1)->text().contains(QStringLiteral("07 at bat: BS")));

    auto* away = child<platform::Grid>("grdAwayPitch");
    auto* home = child<platform::Grid>("grdHomePitch");
    QCOMPARE(home->textMatrix(0, 0), QStringLiteral("Name"));
    QCOMPARE(home->textMatrix(1, scoring::PITCH_PITCHES), b.grdHomePitch.textMatrix(1, scoring::PITCH_PITCHES));
    QCOMPARE(away->rows(), b.grdAwayPitch.rows());
    QCOMPARE(child<QLabel>("lblHomePitch")->text(), QStringLiteral("Home Team"));

    auto* batting = child<platform::Grid>("ssBattingOrder");
    QCOMPARE(batting->rows(), b.ssBattingOrder.rows());
    QCOMPARE(batting->textMatrix(1, scoring::LINEUP_NUM), QStringLiteral("07"));
    QCOMPARE(batting->textMatrix(0, 0), QStringLiteral("Bat"));
}

// Catches a board that draws only once: changes the engine makes after the window opened must show.
void tst_frmMain::followsTheModelAfterItIsShown()
{
    m_game->makeCurrent();
    showBoard();
    QVERIFY(!child<QLabel>(indexed("lblOff", 2))->isVisible());
    m_game->startFirstHalfInning();
    m_game->batterUp();
    m_game->pitches(u"BBS");
    m_game->engine().fmAddRuns(1, 1, 1);
    QVERIFY(child<QLabel>(indexed("lblOff", 2))->isVisible());
    QCOMPARE(child<QLabel>("lblBalls")->text(), QStringLiteral(" 2"));
    QCOMPARE(child<platform::Grid>("GrdRHE")->textMatrix(1, 1), QStringLiteral("1"));
    auto* log = child<QListWidget>("lstPlayLog");
    QVERIFY(log->item(log->count() - 1)->text().contains(QStringLiteral("at bat: BBS")));
}

// Catches a Ball button that is not wired to the engine or a count label that does not follow.
void tst_frmMain::ballClickWritesThePitchAndTheCountChanges()
{
    scoreFixtureGame();
    showBoard();
    QLabel* balls = child<QLabel>("lblBalls");
    QCOMPARE(balls->text(), QStringLiteral(" 1"));
    QTest::mouseClick(child<QPushButton>("cmdBall"), Qt::LeftButton);
    QCOMPARE(balls->text(), QStringLiteral(" 2"));
    const auto rows = m_game->playRows();
    QVERIFY(rows.last().desc.endsWith(QStringLiteral("07 at bat: BSB")));
}

void tst_frmMain::controlsFollowThePlayEntryState_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<int>>("states"); // the fmEnableControls calls, in order
    QTest::addColumn<QStringList>("on"); // the switched controls expected enabled; the others off
    const QStringList menusOn = {"mnuGame", "mnuTeam", "mnuLeague", "mnuEvents", "mnuWindow", "mnuMaint", "mnuReports"};
    QTest::newRow("Sched, state 0: Play as the status left it (off)")
        << "Sched" << QList<int> {0} << (menusOn + QStringList {"mnuFile", "mnuUndo"});
    QTest::newRow("In Prog, state 0: no pitch buttons")
        << "In Prog" << QList<int> {0} << (menusOn + QStringList {"mnuFile", "mnuUndo", "mnuPlay"});
    QTest::newRow("In Prog, state 1: pitch buttons on")
        << "In Prog" << QList<int> {1}
        << (menusOn + QStringList {"mnuFile", "mnuUndo", "mnuPlay", "cmdBall", "cmdStrike", "cmdFoul", "cmdOut"});
    QTest::newRow("In Prog, state 2: everything listed off") << "In Prog" << QList<int> {2} << QStringList();
    QTest::newRow("In Prog, state 2 then 3: File and Play stay off") << "In Prog" << QList<int> {2, 3} << menusOn;
    QTest::newRow("In Prog, state 1 then 3: File and Play stay on")
        << "In Prog" << QList<int> {1, 3} << (menusOn + QStringList {"mnuFile", "mnuPlay"});
    QTest::newRow("Final: closed, the Play menu off with the status")
        << "Final" << QList<int> {} << (menusOn + QStringList {"mnuFile"});
    QTest::newRow("In Prog, state 5 switches nothing")
        << "In Prog" << QList<int> {1, 5}
        << (menusOn + QStringList {"mnuFile", "mnuUndo", "mnuPlay", "cmdBall", "cmdStrike", "cmdFoul", "cmdOut"});
}

// Catches buttons or menu actions out of step with the play-entry table, the status comparisons or
// the kept entries.
void tst_frmMain::controlsFollowThePlayEntryState()
{
    QFETCH(QString, status);
    QFETCH(QList<int>, states);
    QFETCH(QStringList, on);
    m_game->makeCurrent();
    showBoard();
    // The items that open a window follow the states once their windows exist.
    boardtest::RecordingWindows::install(*m_board, [](boardtest::RecordingWindows& w) {
        w.events = [] {
        };
        w.setup = [] {
        };
        w.reports = [] {
        };
    });
    scoring::ScoringEngine& e = m_game->engine();
    if (status != QLatin1String("Sched")) {
        m_game->startFirstHalfInning();
        m_game->batterUp();
        QCOMPARE(m_game->current().gsGameStatus(), QStringLiteral("In Prog"));
    }
    if (status == QLatin1String("Final")) {
        e.fmSetStatus(status);
        QCOMPARE(e.board().iPlayEntryState, qint16(3));
    }
    for (int s : states) {
        e.fmEnableControls(qint16(s));
    }
    if (!states.isEmpty()) {
        QCOMPARE(e.board().iPlayEntryState, qint16(states.last()));
    }
    for (const QString& name : SWITCHED) {
        QVERIFY2(enabled(name) == on.contains(name), qPrintable(name));
    }
    QVERIFY(enabled(QStringLiteral("mnuHelp")));
}

// Catches a menu item enabled although nothing stands behind it yet (no window, no Game menu
// commands), or one that stays disabled once its window is there.
void tst_frmMain::itemsWithoutTheirWindowStayDisabled()
{
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    showBoard();
    // Unwired, nothing stands behind the backup window, the guide or the Game menu's commands.
    for (const char* name : {"mnuBackup", "mnuQuickStart", "mnuGameStart", "mnuFinalize"}) {
        QVERIFY2(!enabled(QString::fromLatin1(name)), name);
    }
    app::wireBoard(*m_board); // the windows the program hands the board, and nothing more
    QVERIFY(enabled(QStringLiteral("mnuGameStart")));
    QVERIFY(enabled(QStringLiteral("mnuFinalize"))); // a game in progress can be finalized
    m_game->engine().fmEnableControls(0);
    // The windows the program wires in, the engine's commands and the help items.
    for (const char* name : {"mnuReports",
             "mnuBackup",
             "mnuSendGames",
             "mnuFetch",
             "mnuRestore",
             "mnuRepair",
             "mnuMaint",
             "mnuMaintSeason",
             "mnuTeamNew",
             "mnuGameNew",
             "mnuLeagueInfo",
             "mnuEvents",
             "mnuComments",
             "mnuQuickStart",
             "mnuQuick",
             "mnuHelpAbout",
             "mnuHelpContents",
             "mnuGotoWebsite",
             "mnuFileExit",
             "mnuBattingOrder",
             "mnuScoreBoard",
             "mnuUndo",
             "mnuPlaySkip",
             "mnuTieBreak",
             "mnuSwitchInnings"}) {
        QVERIFY2(enabled(QString::fromLatin1(name)), name);
    }
    // Nothing shows the two rules items.
    for (const char* name : {"mnuHelpRuleCont", "mnuHelpRuleSearch"}) {
        auto* a = m_board->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(a && !a->isVisible() && !a->isEnabled());
    }
    boardtest::RecordingWindows::install(*m_board, [](boardtest::RecordingWindows& w) {
        w.league = [] {
        };
        w.events = [] {
        };
    });
    QVERIFY(enabled(QStringLiteral("mnuLeagueInfo")));
    QVERIFY(enabled(QStringLiteral("mnuEvents")));
    m_game->engine().fmEnableControls(2);
    QVERIFY(!enabled(QStringLiteral("mnuEvents"))); // and still follows the play-entry state
}

// Catches pitch buttons that a Final game lets back on, or a focus left on a button.
void tst_frmMain::pitchButtonsStayOffForAFinalGame()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    w.activateWindow();
    m_game->engine().fmSetStatus(QStringLiteral("Final"));
    bool enable = true;
    w.fmEnablePitchButtons(enable);
    QVERIFY(!enable);
    for (const char* name : {"cmdBall", "cmdStrike", "cmdFoul", "cmdOut"}) {
        QVERIFY(!enabled(QString::fromLatin1(name)));
    }
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("txtSomewhereToGetFocus"));
}

// Catches a hint line whose styles look wrong, that clears too soon, or that never clears.
void tst_frmMain::hintLineStylesAndClearing()
{
    frmMain& w = showBoard();
    qint64 now = 100000;
    w.setHintClock([&now] { return now; });
    QLabel* hint = child<QLabel>("lblExplain");
    const int surfaceWidth = w.centralWidget()->width();

    w.fmExplain(QStringLiteral("Drag to next base to complete this play"), QStringLiteral("BOLD"));
    QCOMPARE(hint->text(), QStringLiteral("Drag to next base to complete this play"));
    QCOMPARE(hint->frameShape(), QFrame::Box);
    QCOMPARE(hint->font().pointSize(), 8);
    QVERIFY(hint->font().bold());
    QVERIFY(hint->autoFillBackground());
    QVERIFY(qAbs(hint->x() - (surfaceWidth - hint->width()) / 2) <= 1);

    w.setHintKey(QStringLiteral("O12"));
    now += 999;
    w.fmExplain(QString(), QStringLiteral("CLEAR"));
    QCOMPARE(hint->text(), QStringLiteral("Drag to next base to complete this play"));
    QCOMPARE(w.sHintKey(), QStringLiteral("O12"));
    now += 1;
    w.fmExplain(QString(), QStringLiteral("clear"));
    QCOMPARE(hint->text(), QString());
    QCOMPARE(hint->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.sHintKey(), QString());

    // A CLEAR long after (another minute) clears too: the time is measured, not the clock's seconds.
    w.fmExplain(QStringLiteral("12: Moss"), QStringLiteral("subtle"));
    QCOMPARE(hint->font().pointSize(), 12);
    QVERIFY(!hint->autoFillBackground());
    now += 65000;
    w.fmExplain(QString(), QStringLiteral("CLEAR"));
    QCOMPARE(hint->text(), QString());

    // Another style only re-centres the line.
    w.fmExplain(QStringLiteral("Welcome"), QStringLiteral("SUBTLE"));
    w.fmExplain(QStringLiteral("ignored"), QStringLiteral("LOUD"));
    QCOMPARE(hint->text(), QStringLiteral("Welcome"));
}

// Catches a board that can be made smaller than its minimum, or that does not spread to a larger size
// (buttons, grids and the hint line placed for the new size).
void tst_frmMain::windowKeepsItsMinimumAndSpreadsWhenLarger()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    const QSize minimum(platform::twipsToPixels(9660), platform::twipsToPixels(7245));
    w.resize(300, 200);
    QCOMPARE(w.size(), minimum);
    // A window manager may ignore the minimum size (a tiling one gives the board the tile it has):
    // the board keeps the size it is given, without a tug of war, and still asks for its minimum.
    w.windowHandle()->resize(300, 200);
    QTRY_COMPARE(w.size(), QSize(300, 200));
    QTest::qWait(50);
    QCOMPARE(w.size(), QSize(300, 200));
    QCOMPARE(w.minimumSize(), minimum);
    QCOMPARE(w.centralWidget()->width(), 300);
    QCOMPARE(child<QWidget>("ssDefense")->x(), 3);
    w.resize(minimum.width() + 40, 200);
    QTRY_COMPARE(w.size(), QSize(minimum.width() + 40, minimum.height()));
    // A hint shown before the board takes its size (the welcome hint at start-up) must end up centred.
    w.fmExplain(QStringLiteral("Welcome to Tallyvane..."), QStringLiteral("SUBTLE"));
    w.resize(1000, 700);
    QTRY_COMPARE(w.centralWidget()->width(), 1000);
    const QWidget* s = w.centralWidget();
    auto* batting = child<QWidget>("ssBattingOrder");
    auto* defense = child<QWidget>("ssDefense");
    // Top half, home side "L": the visitors bat from the right edge.
    QCOMPARE(batting->x() + batting->width(), s->width() - 3);
    QCOMPARE(defense->x(), 3);
    QCOMPARE(batting->y() + batting->height(), s->height() - 3);
    auto* foul = child<QWidget>("cmdFoul");
    QVERIFY(qAbs(foul->x() + foul->width() / 2 - s->width() / 2) <= 1);
    auto* hint = child<QWidget>("lblExplain");
    QVERIFY(qAbs(hint->x() + hint->width() / 2 - s->width() / 2) <= 1);
    auto* ball = child<QWidget>("cmdBall");
    auto* strike = child<QWidget>("cmdStrike");
    auto* subst = child<QWidget>("cmdSubstitute");
    auto* out = child<QWidget>("cmdOut");
    QCOMPARE(strike->x(), ball->x() + ball->width() + 2);
    QCOMPARE(foul->x(), strike->x() + strike->width() + 2);
    QCOMPARE(subst->x(), foul->x() + foul->width() + 2);
    QCOMPARE(out->x(), subst->x() + subst->width() + 2);
    auto* pitcher = child<QWidget>("picPitcher");
    QCOMPARE(pitcher->x() + pitcher->width(), s->width());
    auto* log = child<QWidget>("lstPlayLog");
    QCOMPARE(log->y() + log->height(), child<QWidget>("shpDefenseColor")->y() - 5);
    // The field follows: the diamond is centred between the line-up grids.
    QCOMPARE(w.field().ptSpot[1].x, batting->width() + (s->width() - 2 * batting->width()) / 2);
}

void tst_frmMain::fieldKeepsClearOfTheGrids_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits"); // the field's labels can all stand clear of the grids
    const QSize minimum(platform::twipsToPixels(9660), platform::twipsToPixels(7245));
    QTest::newRow("narrow-tall") << QSize(700, 1000) << true;
    QTest::newRow("a half of 1920x1080") << QSize(956, 1040) << true;
    QTest::newRow("wide-short") << QSize(1366, 400) << true;
    QTest::newRow("its minimum") << minimum << true;
    QTest::newRow("636 wide, below it") << QSize(636, minimum.height()) << true;
    QTest::newRow("too small for any field") << QSize(420, 300) << false;
}

// Catches field labels (fielders, the batter, the due-up batter, the bases) drawn on the play log,
// the line-up grids, the pitcher panel or the scoreboard, at sizes a tiling window manager gives the
// board, its minimum included and below it; where no field fits, the grids must cut it off.
void tst_frmMain::fieldKeepsClearOfTheGrids()
{
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    scoreFixtureGame();
    frmMain& w = showBoard();
    // As a window manager imposes it, the board's minimum size notwithstanding.
    w.windowHandle()->resize(size);
    QTRY_COMPARE(w.size(), size);
    const QWidget* surface = w.centralWidget();
    QList<QWidget*> grids;
    for (const char* name : {"GrdRHE", "lstPlayLog", "picPitcher", "ssBattingOrder", "ssDefense"}) {
        grids << child<QWidget>(QString::fromLatin1(name));
    }
    QList<QLabel*> labels;
    for (int i = 1; i <= 10; ++i) {
        labels << child<QLabel>(indexed("lblDef", i));
    }
    for (int i = 1; i <= 9; ++i) {
        labels << child<QLabel>(indexed("lblOff", i)) << (i >= 2 ? child<QLabel>(indexed("lblBase", i)) : nullptr);
    }
    labels.removeAll(nullptr);
    int fielders = 0;
    for (QLabel* label : std::as_const(labels)) {
        if (!label->isVisible()) {
            continue;
        }
        fielders += label->objectName().startsWith(QStringLiteral("lblDef")) ? 1 : 0;
        for (QWidget* grid : std::as_const(grids)) {
            if (!grid->isVisible() || !label->geometry().intersects(grid->geometry())) {
                continue;
            }
            const QString what = label->objectName() + QStringLiteral(" stands on ") + grid->objectName();
            QVERIFY2(!fits, qPrintable(what));
            // Cut off: the grid stands in front of the label.
            QVERIFY2(surface->children().indexOf(grid) > surface->children().indexOf(label), qPrintable(what));
        }
    }
    QCOMPARE(fielders, 9);
    if (fits) {
        // Still centred between the line-up grids.
        const QWidget* batting = child<QWidget>("ssBattingOrder");
        QCOMPARE(w.field().ptSpot[1].x, batting->width() + (surface->width() - 2 * batting->width()) / 2);
    }
}

// Catches a board without a game that shows fielders or puts the batting grid on the wrong side.
void tst_frmMain::emptyBoardWithoutAGame()
{
    m_game->current().gsHomeSide = QStringLiteral("L");
    frmMain& w = showBoard();
    for (int pos = 1; pos <= 10; ++pos) {
        QVERIFY(!child<QLabel>(indexed("lblDef", pos))->isVisible());
    }
    QCOMPARE(child<QWidget>("ssBattingOrder")->x(), 3);
    QVERIFY(child<QWidget>("ssDefense")->x() > w.width() / 2);
    // No game: both dugouts white.
    const QImage& img = w.fieldImage();
    const board::FieldGeometry& g = w.field();
    const qint32 white = platform::oleRgb(255, 255, 255);
    QCOMPARE(pixel(img, g.at(g.ptDugoutLeft, -12.4, -23)), white);
    QCOMPARE(pixel(img, g.at(g.ptDugoutRight, 12.4, -23)), white);
}

// Catches pitch buttons, the Play and Undo menus or Finalize left on with no game loaded, where they
// can only answer with a database error, and a Subst button on that does nothing.
void tst_frmMain::scoringControlsOffWithoutAGame()
{
    showBoard();
    app::wireBoard(*m_board);
    QCOMPARE(m_game->current().glCurrentGameID, 0);
    const QStringList scoring = {"cmdBall", "cmdStrike", "cmdFoul", "cmdOut", "mnuPlay", "mnuUndo", "mnuFinalize"};
    for (const QString& name : scoring + QStringList {"cmdSubstitute", "mnuUnfinalize"}) {
        QVERIFY2(!enabled(name), qPrintable(name));
    }
    // What needs no game stays on.
    for (const char* name : {"mnuGame", "mnuTeam", "mnuFile"}) {
        QVERIFY2(enabled(QString::fromLatin1(name)), name);
    }
    // With a game in progress and a batter up they come on, Subst with them.
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    for (const QString& name : scoring) {
        QVERIFY2(enabled(name), qPrintable(name));
    }
    QVERIFY(enabled(QStringLiteral("cmdSubstitute")));
}

// Catches a bottom half drawn like the top half: grids, due-up label and team colours must swap.
void tst_frmMain::bottomHalfMirrorsTheBoard()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    m_game->current().giHalf = 2;
    w.fmArrangeGrids();
    m_game->engine().gmSetGameColors();
    QCOMPARE(child<QWidget>("ssBattingOrder")->x(), 3);
    auto* dueUp = child<QLabel>(indexed("lblOff", 1));
    QCOMPARE(dueUp->x(), child<QLabel>(indexed("lblOff", 6))->x() - w.field().iDueUpOffset);
    // Home team (blue back, black numbers) now bats: runner labels in its colours.
    const QPalette pal = child<QLabel>(indexed("lblOff", 2))->palette();
    QCOMPARE(pal.color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(pal.color(QPalette::WindowText), QColor(0, 0, 0));
}

// Catches a field image without the diamond or with the dugouts in the wrong teams' colours.
void tst_frmMain::fieldAndDugoutsArePainted()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    const QImage& img = w.fieldImage();
    const board::FieldGeometry& g = w.field();
    QCOMPARE(pixel(img, g.ptSpot[1]), w.lDirtColor()); // the mound
    QCOMPARE(pixel(img, g.at(g.ptSpot[1], 20, 20)), w.lGrassColor()); // infield grass
    QCOMPARE(pixel(img, {2, img.height() - 2}), w.lGrassColor()); // the background
    // Home side "L": the home team's blue on the third-base dugout, the visitors' red on the other.
    QCOMPARE(pixel(img, g.at(g.ptDugoutLeft, -12.4, -23)), platform::oleRgb(0, 0, 255));
    QCOMPARE(pixel(img, g.at(g.ptDugoutRight, 12.4, -23)), platform::oleRgb(255, 0, 0));
    const QRect third = child<QLabel>(indexed("lblDugout", 1))->geometry();
    const QRect first = child<QLabel>(indexed("lblDugout", 3))->geometry();
    QCOMPARE(third.size(), first.size());
    QVERIFY(qAbs(third.left() + first.right() + 1 - 2 * g.ptSpot[6].x) <= 1);
}

// Catches scoreboard columns that do not share the window's width as the board always did.
void tst_frmMain::scoreboardColumnWidths()
{
    frmMain& w = showBoard();
    auto* rhe = child<platform::Grid>("GrdRHE");
    const int width = platform::pixelsToTwips(w.width());
    const int onePixel = 15;
    QVERIFY(qAbs(rhe->colWidth(0) - width * 0.31) <= onePixel);
    for (int c = 2; c < scoring::RHE_LOB; ++c) {
        QCOMPARE(rhe->colWidth(c), rhe->colWidth(1));
    }
    QVERIFY(qAbs(rhe->colWidth(scoring::RHE_LOB) - rhe->colWidth(1) * 1.3) <= onePixel);
    // Three rows high, the count labels just below it.
    QCOMPARE(child<QLabel>("lblBallsLabel")->y(), rhe->height() + 3);
    w.fmShowScoreboard(false);
    QVERIFY(!rhe->isVisible());
    QCOMPARE(child<QLabel>("lblStatus")->y(), 3);
}

// Catches a line-up grid that keeps a fixed row (or old rows) when its query has no player.
void tst_frmMain::emptyLineupKeepsItsHeaderRowUnfixed()
{
    m_game->makeCurrent();
    showBoard();
    scoring::BoardModel& b = m_game->board();
    b.ssDefense.setRows(1);
    b.ssDefense.setFixedRows(0);
    b.changed(scoring::BoardPart::Lineups);
    auto* defense = child<platform::Grid>("ssDefense");
    QCOMPARE(defense->rows(), 1);
    QCOMPARE(defense->fixedRows(), 0);
    QCOMPARE(defense->textMatrix(0, scoring::LINEUP_POS), QStringLiteral("Pos"));
}

// Catches a left-handed batter drawn on the right-handed side of the plate.
void tst_frmMain::leftHandedBatterStandsRightOfThePlate()
{
    scoreFixtureGame();
    showBoard();
    scoring::BoardModel& b = m_game->board();
    b.sBatterBats = QStringLiteral("L");
    b.changed(scoring::BoardPart::Runners);
    auto* batter = child<QLabel>(indexed("lblOff", 2));
    auto* plate = child<QLabel>(indexed("lblBase", 2));
    QCOMPARE(batter->x(), plate->x() + batter->width());
}

// Catches outlines that miss a label (or reach fielder 10), or that the next arrangement keeps on bases.
void tst_frmMain::doubleClickOnBallsOutlinesTheFieldLabels()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    const auto framed = [this](const char* name, int i) {
        return child<QLabel>(indexed(name, i))->frameShape() == QFrame::Box;
    };
    for (int i = 3; i <= 9; ++i) {
        QVERIFY(!framed("lblBase", i));
        QCOMPARE(child<QLabel>(indexed("lblBase", i))->isVisible(), i <= 6);
    }
    QVERIFY(!framed("lblDef", 1));
    QTest::mouseDClick(child<QLabel>("lblBallsLabel"), Qt::LeftButton);
    for (int i = 2; i <= 9; ++i) {
        QVERIFY(framed("lblBase", i));
        QVERIFY(framed("lblOff", i));
        QVERIFY(framed("lblDef", i));
    }
    QVERIFY(framed("lblOff", 1));
    QVERIFY(framed("lblDef", 1));
    QVERIFY(framed("lblDugout", 1));
    QVERIFY(framed("lblDugout", 3));
    QVERIFY(!framed("lblDef", 10));
    w.fmArrangeField();
    for (int i = 3; i <= 9; ++i) {
        QVERIFY(!framed("lblBase", i));
    }
    QVERIFY(framed("lblBase", 2));
    QVERIFY(framed("lblDef", 1));
}

// Writes what the scorekeeper sees into the build folder for a look; catches a board that cannot grab.
void tst_frmMain::screenshotOfAGameInProgress()
{
    scoreFixtureGame();
    frmMain& w = showBoard();
    w.fmExplain(QStringLiteral("Welcome to Tallyvane..."), QStringLiteral("SUBTLE"));
    const QString file = QDir(QStringLiteral(TV_BOARD_SHOT_DIR)).filePath(QStringLiteral("board-in-progress.png"));
    QVERIFY(w.grab().save(file));
    QVERIFY(QFileInfo::exists(file));
}

void tst_frmMain::battersRowStaysInSight_data()
{
    QTest::addColumn<int>("batters");
    QTest::addColumn<QSize>("size"); // the board's size; empty: as it opens
    for (const int batters : {9, 11, 15}) {
        QTest::addRow("%d batters, as the board opens", batters) << batters << QSize();
        QTest::addRow("%d batters, on a laptop screen", batters) << batters << QSize(1366, 705);
    }
}

// Catches a batting grid that keeps showing its first rows while the tenth or a later batter is due
// up (his row cut off or out of sight, another row current), after strikeouts that change sides and
// wrap the order, an undo and the game loaded again. The grid keeps its size and scrolls.
void tst_frmMain::battersRowStaysInSight()
{
    QFETCH(int, batters);
    QFETCH(QSize, size);
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(
        lineUpOf(QStringLiteral("Vis"), batters, 1), lineUpOf(QStringLiteral("Hom"), batters, 51));
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    frmMain& w = showBoard();
    if (size.isValid()) {
        w.resize(size);
    }
    auto* grid = child<platform::Grid>("ssBattingOrder");
    const QSize gridSize = grid->size();
    const QLabel* dueUp = child<QLabel>(indexed("lblOff", 1));
    // What keeps the due-up batter's row from being the grid's current row wholly in view; "" when nothing.
    const auto outOfSight = [&]() -> QString {
        if (!dueUp->isVisible()) {
            return QStringLiteral("no batter due up");
        }
        int row = -1;
        for (int r = 1; r < grid->rows() && row < 0; ++r) {
            row = grid->textMatrix(r, scoring::LINEUP_NUM) == dueUp->text() ? r : -1;
        }
        if (row < 0) {
            return QStringLiteral("no row for ") + dueUp->text();
        }
        QStringList faults;
        if (grid->currentRow() != row) {
            faults << QStringLiteral("row %1 current").arg(grid->currentRow());
        }
        const QRect header = grid->visualRect(grid->model()->index(0, scoring::LINEUP_ORD));
        const QRect cell = grid->visualRect(grid->model()->index(row, scoring::LINEUP_ORD));
        if (cell.top() <= header.bottom() || !grid->viewport()->rect().contains(cell)) {
            faults << QStringLiteral("row %1 at y %2..%3, the cells in view at y %4..%5")
                          .arg(row)
                          .arg(cell.top())
                          .arg(cell.bottom())
                          .arg(header.bottom() + 1)
                          .arg(grid->viewport()->rect().bottom());
        }
        if (grid->size() != gridSize) {
            faults << QStringLiteral("grid resized");
        }
        return faults.join(QStringLiteral("; "));
    };
    const auto inSight = [&outOfSight, dueUp](const char* when) {
        const QString fault = outOfSight();
        return fault.isEmpty()
            ? QString()
            : QString::fromLatin1(when) + QStringLiteral(", due up ") + dueUp->text() + QStringLiteral(": ") + fault;
    };
    QCOMPARE(inSight("lead-off"), QString());
    // Enough strikeouts for both teams to bat through their order and start it again.
    const int outs = 2 * 3 * ((batters + 2) / 3 + 1);
    for (int i = 0; i < outs; ++i) {
        m_game->answer({.play = QStringLiteral("Strike Out-S")});
        m_game->batterUp();
        QCOMPARE(inSight("at bat"), QString());
        m_game->pitches(u"SSS");
        QCOMPARE(inSight("after a strikeout"), QString());
    }
    (*m_boxes)->expectPrefix(QStringLiteral("Undo"), platform::MsgAnswer::Yes);
    m_game->engine().mnuUndo_Click();
    QCOMPARE(inSight("after an undo"), QString());
    m_game->makeCurrent();
    QCOMPARE(inSight("loaded again"), QString());
}

void tst_frmMain::battersRowStaysInSightAfterSubstitutions_data()
{
    QTest::addColumn<int>("batters");
    QTest::addColumn<QString>("change");
    for (const int batters : {15, 20}) {
        for (const char* change : {"pinch hitter, due up", "pinch hitter, lead-off", "fielder", "pitcher"}) {
            QTest::addRow("%d batters, %s", batters, change) << batters << QString::fromLatin1(change);
        }
    }
}

// Catches the refill after a substitution making the batting grid's first row current and scrolling
// the due-up batter in slot 10 or later out of sight, until the next batter comes up.
void tst_frmMain::battersRowStaysInSightAfterSubstitutions()
{
    QFETCH(int, batters);
    QFETCH(QString, change);
    testsupport::FixtureTeam visitors = lineUpOf(QStringLiteral("Vis"), batters, 1);
    testsupport::FixtureTeam home = lineUpOf(QStringLiteral("Hom"), batters, 51);
    for (testsupport::FixtureTeam* team : {&visitors, &home}) {
        testsupport::FixturePlayer bench;
        bench.num = team == &visitors ? QStringLiteral("40") : QStringLiteral("90");
        bench.name = team->name + bench.num;
        team->players << bench;
    }
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(visitors, home);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    showBoard();
    auto* grid = child<platform::Grid>("ssBattingOrder");
    const QSize gridSize = grid->size();
    const QLabel* dueUp = child<QLabel>(indexed("lblOff", 1));
    // Strikeouts until a batter in slot 10 or later is due up (visitors wear 1.., the home team 51..).
    const auto battingOffset = [this] {
        return m_game->current().giHalf == 2 ? 50 : 0;
    };
    for (int i = 0; i < 200 && dueUp->text().toInt() - battingOffset() < 10; ++i) {
        m_game->answer({.play = QStringLiteral("Strike Out-S")});
        m_game->batterUp();
        m_game->pitches(u"SSS");
    }
    const int slot = dueUp->text().toInt() - battingOffset();
    QVERIFY2(slot >= 10, qPrintable(dueUp->text()));
    const bool homeBats = m_game->current().giHalf == 2;
    const auto batting = [&](int jersey) {
        return homeBats ? m_game->home(QString::number(jersey + 50)) : m_game->visitor(QString::number(jersey));
    };
    const auto fielding = [&](int jersey) {
        return homeBats ? m_game->visitor(QString::number(jersey)) : m_game->home(QString::number(jersey + 50));
    };
    const qint32 battingBench = homeBats ? m_game->home(QStringLiteral("90")) : m_game->visitor(QStringLiteral("40"));
    const qint32 fieldingBench = homeBats ? m_game->visitor(QStringLiteral("40")) : m_game->home(QStringLiteral("90"));
    if (change == u"pinch hitter, due up") {
        m_game->substitute({{batting(slot), 0, 0}, {battingBench, qint16(slot), 0}});
    } else if (change == u"pinch hitter, lead-off") {
        m_game->substitute({{batting(1), 0, 0}, {battingBench, 1, 0}});
    } else if (change == u"fielder") {
        m_game->substitute({{fielding(8), 0, 0}, {fieldingBench, 8, 8}});
    } else {
        m_game->substitute({{fielding(1), 0, 0}, {fieldingBench, 1, 1}});
    }
    QCoreApplication::processEvents();
    QVERIFY(dueUp->isVisible());
    int row = -1;
    for (int r = 1; r < grid->rows() && row < 0; ++r) {
        row = grid->textMatrix(r, scoring::LINEUP_NUM) == dueUp->text() ? r : -1;
    }
    QVERIFY2(row >= 10, qPrintable(QStringLiteral("due up %1 in row %2").arg(dueUp->text()).arg(row)));
    QVERIFY(grid->size() == gridSize);
    QCOMPARE(grid->currentRow(), row);
    const QRect header = grid->visualRect(grid->model()->index(0, scoring::LINEUP_ORD));
    const QRect cell = grid->visualRect(grid->model()->index(row, scoring::LINEUP_ORD));
    QVERIFY2(cell.top() > header.bottom() && grid->viewport()->rect().contains(cell),
        qPrintable(QStringLiteral("row %1 at y %2..%3, the viewport %4 high")
                       .arg(row)
                       .arg(cell.top())
                       .arg(cell.bottom())
                       .arg(grid->viewport()->height())));
}

namespace {

// The contrast ratio of two colours by their relative luminance, as the web's accessibility rules
// reckon it: 1 for equal colours, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void tst_frmMain::numbersReadOnEveryUniform_data()
{
    QTest::addColumn<qint32>("uniform"); // both teams', 0x00BBGGRR
    QTest::addColumn<qint32>("number");
    QTest::addColumn<bool>("asStored"); // the stored number colour reads on the uniform
    QTest::newRow("black on black") << qint32(0) << qint32(0) << false;
    QTest::newRow("white on white") << qint32(0xFFFFFF) << qint32(0xFFFFFF) << false;
    QTest::newRow("black on navy") << qint32(0x800000) << qint32(0) << false;
    QTest::newRow("white on yellow") << qint32(0x00FFFF) << qint32(0xFFFFFF) << false;
    QTest::newRow("near white on white") << qint32(0xFFFFFF) << qint32(0xF0F0F0) << false;
    QTest::newRow("white on red") << qint32(0x0000FF) << qint32(0xFFFFFF) << true;
    QTest::newRow("yellow on black") << qint32(0) << qint32(0x00FFFF) << true;
}

// Catches a team whose stored uniform and number colours are equal or too close (a downloaded team
// left black on black) drawn as solid squares on the board: the runner and due-up labels must draw
// the number in black or white, whichever reads on the uniform, the transparent fielder labels
// whichever reads on the field, while a pair that reads is drawn as stored, and no stored colour
// changes.
void tst_frmMain::numbersReadOnEveryUniform()
{
    QFETCH(qint32, uniform);
    QFETCH(qint32, number);
    QFETCH(bool, asStored);
    testsupport::FixtureTeam visitors = lineUpOf(QStringLiteral("Vis"), 9, 1);
    testsupport::FixtureTeam home = lineUpOf(QStringLiteral("Hom"), 9, 51);
    for (testsupport::FixtureTeam* team : {&visitors, &home}) {
        team->backColor = uniform;
        team->foreColor = number;
    }
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(visitors, home);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    showBoard();
    const QColor stored = QColor::fromRgb(qRgb(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF));
    const auto drawn = [](const QWidget* w) {
        return QStringLiteral("%1 on %2, contrast %3")
            .arg(w->palette().color(QPalette::WindowText).name(),
                w->palette().color(QPalette::Window).name(),
                QString::number(
                    contrast(w->palette().color(QPalette::WindowText), w->palette().color(QPalette::Window)), 'f', 2));
    };
    QStringList faults;
    for (const QString& name : {indexed("lblOff", 1), indexed("lblDef", 1), indexed("lblDef", 2)}) {
        const auto* label = child<QLabel>(name);
        QVERIFY(label && label->isVisible());
        const QColor text = label->palette().color(QPalette::WindowText);
        // A fielder's transparent label shows the field behind its number, not the uniform.
        QList<QColor> grounds = {label->palette().color(QPalette::Window)};
        if (!label->autoFillBackground()) {
            grounds = {platform::colorFromOle(m_board->lGrassColor()), platform::colorFromOle(m_board->lDirtColor())};
        }
        for (const QColor& ground : grounds) {
            if (contrast(text, ground) < 2.0 || (asStored && text != stored)) {
                faults << name + QStringLiteral(": ") + drawn(label) + QStringLiteral(" on the ground ")
                        + ground.name();
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    const auto colors = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT DISTINCT BackColor, ForeColor FROM Team"));
    QCOMPARE(colors.size(), 1);
    QCOMPARE(colors.at(0).at(0).toLongLong(), qint64(uniform));
    QCOMPARE(colors.at(0).at(1).toLongLong(), qint64(number));
}

void tst_frmMain::lineUpGridsReadOnTheirBackground_data()
{
    QTest::addColumn<qint32>("number"); // both teams' number colour, 0x00BBGGRR
    QTest::addColumn<bool>("grey"); // the grids' background is grey, else white
    QTest::addColumn<bool>("asStored"); // the stored number colour reads on that background
    QTest::newRow("near white") << qint32(0xFEFEFE) << false << false;
    QTest::newRow("light grey") << qint32(0xE0E0E0) << false << false;
    QTest::newRow("yellow") << qint32(0x00FFFF) << false << false;
    QTest::newRow("pale blue") << qint32(0xFFC0A0) << false << false;
    QTest::newRow("white") << qint32(0xFFFFFF) << true << false;
    QTest::newRow("black") << qint32(0) << false << true;
    QTest::newRow("red") << qint32(0x0000FF) << false << true;
    QTest::newRow("navy") << qint32(0x800000) << false << true;
}

// Catches a line-up grid whose text is drawn in a number colour that does not read on the grid's own
// background (a near-white number on the white grid left blank, a yellow one barely legible): the
// text must read at 2:1 at least, in the stored colour where that reads, only an exactly white number
// greys the grid, and no stored colour changes.
void tst_frmMain::lineUpGridsReadOnTheirBackground()
{
    QFETCH(qint32, number);
    QFETCH(bool, grey);
    QFETCH(bool, asStored);
    testsupport::FixtureTeam visitors = lineUpOf(QStringLiteral("Vis"), 9, 1);
    testsupport::FixtureTeam home = lineUpOf(QStringLiteral("Hom"), 9, 51);
    for (testsupport::FixtureTeam* team : {&visitors, &home}) {
        team->backColor = 0x800000;
        team->foreColor = number;
    }
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(visitors, home);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    showBoard();
    const QColor stored = QColor::fromRgb(qRgb(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF));
    const QColor background = grey ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
    QStringList faults;
    for (const char* name : {"ssBattingOrder", "ssDefense"}) {
        const auto* grid = child<platform::Grid>(name);
        QVERIFY(grid && grid->isVisible());
        QVERIFY(!grid->textMatrix(1, 3).isEmpty());
        const QColor text = grid->foreColor();
        const QColor ground = grid->backColor();
        if (ground != background || contrast(text, ground) < 2.0 || (asStored && text != stored)) {
            faults << QStringLiteral("%1: %2 on %3, contrast %4")
                          .arg(QLatin1String(name),
                              text.name(),
                              ground.name(),
                              QString::number(contrast(text, ground), 'f', 2));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    const auto colors = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT DISTINCT BackColor, ForeColor FROM Team"));
    QCOMPARE(colors.size(), 1);
    QCOMPARE(colors.at(0).at(0).toLongLong(), qint64(0x800000));
    QCOMPARE(colors.at(0).at(1).toLongLong(), qint64(number));
}

namespace {

// The board's field as drawn at a display scale (device pixels to a window pixel): with every label
// on it, as the user sees it, or the picture alone.
QImage drawnField(QWidget* surface, int scale, bool labels)
{
    QImage image(surface->size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    surface->render(&image, QPoint(), QRegion(), labels ? QWidget::DrawChildren : QWidget::RenderFlags());
    return image;
}

} // namespace

void tst_frmMain::fieldersNumbersReadOnTheField_data()
{
    QTest::addColumn<qint32>("uniform"); // the fielding team's, 0x00BBGGRR
    QTest::addColumn<qint32>("number");
    QTest::addColumn<bool>("asStored"); // the stored number colour reads on the field
    QTest::addColumn<int>("scale");
    for (const int scale : {1, 2}) {
        QTest::addRow("light grey on black, scale %d", scale) << qint32(0) << qint32(0xD3D3D3) << false << scale;
        QTest::addRow("pale blue on navy, scale %d", scale) << qint32(0x800000) << qint32(0xE6D8AD) << false << scale;
        QTest::addRow("black on black, scale %d", scale) << qint32(0) << qint32(0) << true << scale;
        QTest::addRow("white on red, scale %d", scale) << qint32(0x0000FF) << qint32(0xFFFFFF) << true << scale;
    }
}

// Catches a fielder's number drawn in a colour that does not read on the grass and dirt it stands on
// (light grey numbers of a black uniform at 1.6:1 on the field): the fielder labels are transparent,
// so the number must read at 2:1 on what lies behind it in the drawn board, in the stored colour
// where that reads there; the labels stay transparent and no stored colour changes.
void tst_frmMain::fieldersNumbersReadOnTheField()
{
    QFETCH(qint32, uniform);
    QFETCH(qint32, number);
    QFETCH(bool, asStored);
    QFETCH(int, scale);
    testsupport::FixtureTeam visitors = lineUpOf(QStringLiteral("Vis"), 9, 1);
    testsupport::FixtureTeam home = lineUpOf(QStringLiteral("Hom"), 9, 51);
    home.backColor = uniform;
    home.foreColor = number;
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(visitors, home);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    showBoard();
    auto* surface = child<QWidget>(QStringLiteral("picClient"));
    QVERIFY(surface);
    const QImage drawn = drawnField(surface, scale, true);
    const QImage field = drawnField(surface, scale, false);
    const QColor stored = QColor::fromRgb(qRgb(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF));
    QStringList faults;
    int fielders = 0;
    for (int i = 1; i <= 10; ++i) {
        const auto* label = child<QLabel>(indexed("lblDef", i));
        if (!label->isVisible()) {
            continue;
        }
        ++fielders;
        QVERIFY(!label->autoFillBackground());
        const QRect at(label->mapTo(surface, QPoint()) * scale, label->size() * scale);
        // The number is what the label adds to the field; its ink the pixel that stands out most
        // from the field beneath it, read against every colour of the field under the number.
        QColor ink;
        double inkContrast = 0;
        int numberPixels = 0;
        QSet<QRgb> grounds;
        for (int y = at.top(); y <= at.bottom(); ++y) {
            for (int x = at.left(); x <= at.right(); ++x) {
                const QColor over = drawn.pixelColor(x, y);
                const QColor under = field.pixelColor(x, y);
                if (over == under) {
                    continue;
                }
                ++numberPixels;
                grounds.insert(under.rgb());
                if (contrast(over, under) > inkContrast) {
                    inkContrast = contrast(over, under);
                    ink = over;
                }
            }
        }
        QVERIFY2(numberPixels > 0 && numberPixels < at.width() * at.height() / 2,
            qPrintable(QStringLiteral("%1: %2 of %3 pixels drawn over the field")
                           .arg(label->objectName())
                           .arg(numberPixels)
                           .arg(at.width() * at.height())));
        double least = 21;
        QColor worst;
        for (const QRgb ground : grounds) {
            if (contrast(ink, QColor(ground)) < least) {
                least = contrast(ink, QColor(ground));
                worst = QColor(ground);
            }
        }
        if (least < 2.0 || (asStored && ink != stored)) {
            faults << QStringLiteral("%1: %2 on %3, contrast %4")
                          .arg(label->objectName(), ink.name(), worst.name(), QString::number(least, 'f', 2));
        }
    }
    QCOMPARE(fielders, 9);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    const auto colors = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT BackColor, ForeColor FROM Team WHERE ID = ?"), {m_game->homeTeamId()});
    QCOMPARE(colors.size(), 1);
    QCOMPARE(colors.at(0).at(0).toLongLong(), qint64(uniform));
    QCOMPARE(colors.at(0).at(1).toLongLong(), qint64(number));
}

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
