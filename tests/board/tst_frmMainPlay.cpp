#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "BoardWindowFixture.h"
#include "RecordingWindows.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "ingame/ui/frmPnlPlay.h"
#include "ingame/ui/frmSubsNew.h"
#include "platform/ui/Grid.h"
#include "scoring/BoardModel.h"
#include "support/FullDisk.h"
#include "support/MsgBoxScript.h"

using boardtest::Row;

namespace {

// Counts the moves of a widget (the running figure's steps).
class MoveCounter : public QObject
{
public:
    int moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            ++moves;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The scoring board on the scripted fixture game (visitors "07", "00", "0", "12", "A1" ... bat first;
// the home team fields with "0" pitching, "5" catching, "33" in left), driven by real mouse and key
// events, with the real play panel.
class tst_frmMainPlay : public boardtest::BoardWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Dragging and dropping.
    void dragTheDueUpBatterToThePlate();
    void clickOnTheDueUpBatterBringsHimUp();
    void refusedDropsTellWhy();
    void dragTheBatterToFirstAndChooseSingle();
    void runnerDroppedOnTheDugoutOrGridIsOut();
    void hitLocationPrefillsOnePanelOnly();
    void boardWithARunnerBetweenBasesStaysOpen();
    void substituteFromTheBoard();

    // Keys.
    void altZeroThenAltOneDoesTheSameByKeyboard();
    void ctrlOPutsTheLeadRunnerOut();
    void ctrlONothingForAForcedPendingRunner();
    void fourAltBsOpenThePanelForTheWalk();
    void threeAltSsAndThePanelRecordTheStrikeout();
    void altFIsFoulAndF10OpensTheFileMenu();
    void altFOpensTheFileMenuWhileFoulIsDisabled();
    void altOAndAltUPressOutAndSubst();
    void keypadDigitsAndUnknownKeysOnlyMoveTheFocus();
    void undoAndSkipKeysWaitForThePanel();
    void undoKeyTakesBackThePlay();

    // A full disk.
    void pitchOnAFullDiskNamesItAndRecordsNothing();

    // Hints, pop-ups and clicks.
    void hoverHintsNameThePlayer();
    void pitcherClickShowsWalksAndStrikeouts();
    void fielderClicksFeedTheOpenPanel();
    void movedRunnerBlinksUntilThePanelCloses();
    void fielderClickOpensThePlayerOrHisSeasonStats();
    void lineupGridClicksOpenTheirWindowAfterTheClick();

    // The running figure.
    void figureRunsWhileTheBoardTakesNoInput();

    // A half-inning from the first batter to the third out.
    void halfInningScoredThroughTheWindow();

private:
    void batterUp();
    QLabel* off(int spot) const;
    QLabel* base(int spot) const;
    QLabel* def(int position) const;
    QString lastHint() const;
    bool same(int index, const Row& expected);
    // Runs click and hands the substitutions window it opens to answer, which must close it; answers
    // whether the window opened.
    bool onSubstitutions(const std::function<void(frmSubsNew&)>& answer, const std::function<void()>& click);
    QList<testsupport::ScriptedGame::PlayRow> m_rows;
};

void tst_frmMainPlay::init()
{
    setUp();
    game().makeCurrent();
    game().startFirstHalfInning();
}

void tst_frmMainPlay::cleanup()
{
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const QStringList failures = boxes()->failures();
    const int pending = boxes()->pending();
    tearDown();
    QCOMPARE(failures, QStringList());
    QCOMPARE(pending, 0);
}

bool tst_frmMainPlay::onSubstitutions(
    const std::function<void(frmSubsNew&)>& answer, const std::function<void()>& click)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* w = qobject_cast<frmSubsNew*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll.stop();
            seen = true;
            answer(*w);
            if (w->isVisible()) {
                w->close();
            }
        }
    });
    poll.start();
    click();
    poll.stop();
    return seen;
}

void tst_frmMainPlay::batterUp()
{
    click(off(1));
    QVERIFY(model().lblOff[2].visible);
}

QLabel* tst_frmMainPlay::off(int spot) const
{
    return qobject_cast<QLabel*>(element("lblOff", spot));
}

QLabel* tst_frmMainPlay::base(int spot) const
{
    return qobject_cast<QLabel*>(element("lblBase", spot));
}

QLabel* tst_frmMainPlay::def(int position) const
{
    return qobject_cast<QLabel*>(element("lblDef", position));
}

QString tst_frmMainPlay::lastHint() const
{
    return child<QLabel>(QStringLiteral("lblExplain"))->text();
}

// Compares stored row `index` (negative: from the end) with the expected one.
bool tst_frmMainPlay::same(int index, const Row& expected)
{
    m_rows = game().playRows();
    const int i = index < 0 ? int(m_rows.size()) + index : index;
    if (i < 0 || i >= m_rows.size()) {
        qWarning("no row %d", index);
        return false;
    }
    const QString diff = boardtest::rowDiff(m_rows.at(i), expected);
    if (!diff.isEmpty()) {
        qWarning("row %d: %s", i, qPrintable(diff));
    }
    return diff.isEmpty();
}

// ---- Dragging and dropping -------------------------------------------------------------------------------

// Catches a drop on the plate that does not bring the due-up batter up, or one that leaves him due up.
void tst_frmMainPlay::dragTheDueUpBatterToThePlate()
{
    showBoard();
    QVERIFY(off(1)->isVisible());
    QCOMPARE(off(1)->text(), QStringLiteral("07"));
    drag(off(1), at(base(6)));
    QVERIFY(off(2)->isVisible());
    QCOMPARE(off(2)->text(), QStringLiteral("07"));
    QCOMPARE(off(1)->text(), QStringLiteral("00")); // the next batter on deck
    QVERIFY(same(-1, {"AB", "07 at bat: ", 7, 1, 2, 1, v("07"), 1}));
    QCOMPARE(model().lblStatus, QStringLiteral("In Prog"));
    QVERIFY(child<QPushButton>(QStringLiteral("cmdBall"))->isEnabled());
    // He stands left of the plate (he bats right-handed).
    QCOMPARE(off(2)->x(), base(2)->x() - off(2)->width());
}

// Catches a click on the due-up label that is not taken as his drop on the plate.
void tst_frmMainPlay::clickOnTheDueUpBatterBringsHimUp()
{
    showBoard();
    click(off(1));
    QCOMPARE(off(2)->text(), QStringLiteral("07"));
    QVERIFY(off(2)->isVisible());
    QCOMPARE(game().playRows().last().codes, QStringLiteral("AB"));
}

// Catches a refused drop that records something, or shows the wrong hint or message.
void tst_frmMainPlay::refusedDropsTellWhy()
{
    showBoard();
    batterUp();
    const int rows = int(game().playRows().size());
    const QString bats = model().sBatterBats;

    boxes()->expect(QStringLiteral("Player already at bat"));
    drag(off(1), at(base(6)));
    QCOMPARE(boxes()->pending(), 0);

    // Far from every base, on the bare grass.
    drag(off(2), bareGrass());
    QCOMPARE(lastHint(), QStringLiteral("Drag a player to a base to advance, or to the dugout to take him out"));

    // The batter dropped back just right of the plate stands there; nothing is recorded.
    drag(off(2), QPoint(base(2)->x() + base(2)->width() + 12, at(base(2)).y() + 1));
    QCOMPARE(off(2)->x(), base(2)->x() + base(2)->width());
    QCOMPARE(model().sBatterBats, bats); // his recorded side is kept
    QCOMPARE(int(game().playRows().size()), rows);
    QCOMPARE(game().engine().playPanelOpen(), false);
    QCOMPARE(panelsSeen(), 0);
}

// Catches a drag to first that opens no panel, or a chosen play written differently from the engine's
// own play (codes, text with the typed fielder, the fielder's and pitcher's ids, spots, sequence).
void tst_frmMainPlay::dragTheBatterToFirstAndChooseSingle()
{
    showBoard();
    batterUp();
    QString title;
    QStringList firstEntries;
    onPanel([&](frmPnlPlay& p) {
        title = p.windowTitle();
        firstEntries << p.lstPlay->item(0)->text() << p.lstPlay->item(3)->text();
        choose(p, QStringLiteral("Single"), QStringLiteral("7"));
    });
    drag(off(2), at(base(3)));
    QCOMPARE(panelsSeen(), 1);
    QCOMPARE(title, QStringLiteral("Play Selection"));
    QCOMPARE(firstEntries, (QStringList {"Single", "Walk"}));
    QVERIFY(same(-2, {"1.", "     07 Single->1 [7]", 7, 2, 3, 1, v("07") + '[' + h("33") + "](" + h("0") + ')', 1}));
    QVERIFY(off(3)->isVisible());
    QCOMPARE(off(3)->text(), QStringLiteral("07"));
    QVERIFY(!off(2)->isVisible());
    QCOMPARE(child<platform::Grid>(QStringLiteral("GrdRHE"))->textMatrix(1, scoring::RHE_HITS), QStringLiteral("1"));
    QVERIFY(!child<QPushButton>(QStringLiteral("cmdBall"))->isEnabled()); // nobody at the plate
}

// Catches the out rule missing on a drop target, or a due-up batter put out.
void tst_frmMainPlay::runnerDroppedOnTheDugoutOrGridIsOut()
{
    showBoard();
    batterUp();
    QStringList moves;
    const auto record = [&moves](frmPnlPlay& p) {
        moves << p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed();
    };
    for (const char* target : {"lblDugout(1)", "lblDugout(3)", "ssBattingOrder", "ssDefense"}) {
        onPanel(record);
        drag(off(2), at(widget(QString::fromLatin1(target))));
    }
    QCOMPARE(moves, (QStringList {"2>0", "2>0", "2>0", "2>0"}));
    // The due-up batter cannot be put out: no panel.
    const int seen = panelsSeen();
    drag(off(1), at(widget(QStringLiteral("lblDugout(1)"))));
    QCOMPARE(panelsSeen(), seen);
    QVERIFY(model().lblOff[2].visible);
}

// Catches a hit location that is not picked from the fielder passed, that is not offered to the next
// panel, or that is offered again after that panel was answered.
void tst_frmMainPlay::hitLocationPrefillsOnePanelOnly()
{
    showBoard();
    batterUp();
    QWindow* win = board().windowHandle();
    const QPoint plate = at(base(6));
    const QPoint shortstop = at(def(6));
    QTest::mousePress(win, Qt::LeftButton, {}, plate);
    QTest::mouseMove(win, shortstop + QPoint(2, 2));
    QTest::mouseMove(win, QPoint(shortstop.x() - 5, 5)); // on into the outfield, far from everyone
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(shortstop.x() - 5, 5));
    QCOMPARE(model().iHitLocation, qint16(6));
    QVERIFY(widget(QStringLiteral("lneBallHitTo"))->isVisible());
    QCOMPARE(lastHint(), QStringLiteral("Drag to where the batter hit the ball"));

    QString prefilled;
    onPanel([&](frmPnlPlay& p) {
        prefilled = p.txtDefense->text();
        p.cmdCancel_Click();
    });
    drag(off(2), at(base(3)));
    QCOMPARE(prefilled, QStringLiteral("6"));
    // Answered (here cancelled): the location is used up and the line goes.
    QCOMPARE(model().iHitLocation, qint16(0));
    QVERIFY(!widget(QStringLiteral("lneBallHitTo"))->isVisible());
    onPanel([&](frmPnlPlay& p) { prefilled = p.txtDefense->text(); });
    drag(off(2), at(base(3)));
    QCOMPARE(prefilled, QString());

    // A click on a base label is only told how to bring a batter up.
    click(base(4));
    QCOMPARE(lastHint(), QStringLiteral("Click the \"On Deck\" batter to make him \"At Bat\""));
}

// Catches a board that closes (and stores its game) while a runner's move is not finished.
void tst_frmMainPlay::boardWithARunnerBetweenBasesStaysOpen()
{
    showBoard();
    batterUp();
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Walk")); });
    drag(off(2), at(base(3)));
    click(off(1));
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Double")); });
    drag(off(2), at(base(4)));
    QVERIFY(model().lblOff[7].visible); // "07" pushed from first
    boxes()->expect(QStringLiteral("You must complete the play before exiting"));
    QVERIFY(!board().close());
    QVERIFY(board().isVisible());
    QVERIFY(APPGLOB::gDatabase.isOpen());
    // Nor does a substitution come between the move and its end.
    boxes()->expect(QStringLiteral("No substitutions allowed with players between bases"));
    QVERIFY(!onSubstitutions([](frmSubsNew& w) { w.close(); },
        [&] { QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSubstitute")), Qt::LeftButton); }));
}

// Catches a substitution saved in the window but not applied to the board, or its rows missing from
// the play log: a new home pitcher "41" for "0", who leaves the game.
void tst_frmMainPlay::substituteFromTheBoard()
{
    showBoard();
    batterUp();
    const bool seen = onSubstitutions(
        [this](frmSubsNew& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Substitutions - Home Team"));
            const auto type = [&w](const QString& text) {
                QTest::keyClicks(w.txtInput, text);
                QTest::keyClick(w.txtInput, Qt::Key_Tab);
            };
            QTest::keyClick(w.txtInput, Qt::Key_Tab); // Stone's Pos and Ord to 0
            type(QStringLiteral("0"));
            type(QStringLiteral("0"));
            auto* grid = w.grdRoster;
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(10, 0)).center());
            for (const char* text : {"41", "1", "9", "Jones"}) {
                type(QLatin1String(text));
            }
            boxes()->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
            QTest::keyClick(w.txtInput, Qt::Key_Return);
        },
        [&] { QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSubstitute")), Qt::LeftButton); });
    QVERIFY(seen);
    QTRY_COMPARE(def(1)->text(), QStringLiteral("41"));
    auto* log = child<QListWidget>(QStringLiteral("lstPlayLog"));
    QStringList texts;
    for (int i = 0; i < log->count(); ++i) {
        texts << log->item(i)->text().trimmed();
    }
    QVERIFY2(texts.contains(QStringLiteral("Def Sub 41(0->9,0->1)")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Def Sub 0(9->0,1->0)")), qPrintable(texts.join(u'|')));
}

// ---- Keys ------------------------------------------------------------------------------------------------

// Catches Alt+0 or Alt+1 not reaching the drop rules, or the keyboard drop writing another row than
// the mouse's.
void tst_frmMainPlay::altZeroThenAltOneDoesTheSameByKeyboard()
{
    showBoard();
    key(Qt::Key_0, Qt::AltModifier);
    QVERIFY(model().lblOff[2].visible);
    QCOMPARE(off(2)->text(), QStringLiteral("07"));
    // A second Alt+0 with a batter up: the rule's message.
    boxes()->expect(QStringLiteral("Player already at bat"));
    key(Qt::Key_0, Qt::AltModifier);

    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Single"), QStringLiteral("7")); });
    key(Qt::Key_1, Qt::AltModifier);
    QCOMPARE(panelsSeen(), 1);
    QVERIFY(same(-2, {"1.", "     07 Single->1 [7]", 7, 2, 3, 1, v("07") + '[' + h("33") + "](" + h("0") + ')', 1}));
    QVERIFY(model().lblOff[3].visible);
    // With "07" on first and nobody up, Alt+1 finds nobody to move; Alt+2 moves him on.
    key(Qt::Key_1, Qt::AltModifier);
    QCOMPARE(panelsSeen(), 1);
    QString move;
    onPanel([&move](frmPnlPlay& p) { move = p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed(); });
    key(Qt::Key_2, Qt::AltModifier);
    QCOMPARE(move, QStringLiteral("3>4"));
}

// Catches Ctrl+O putting out the batter instead of the lead runner, or the out not recorded.
void tst_frmMainPlay::ctrlOPutsTheLeadRunnerOut()
{
    showBoard();
    batterUp();
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Single")); });
    key(Qt::Key_1, Qt::AltModifier); // "07" on first
    key(Qt::Key_0, Qt::AltModifier); // "00" up
    QString move;
    onPanel([&move](frmPnlPlay& p) {
        move = p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed();
        choose(p, QStringLiteral("Tag out"), QStringLiteral("2-6"));
    });
    key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(move, QStringLiteral("3>0"));
    QCOMPARE(model().iOuts, qint16(1));
    QVERIFY(!model().lblOff[3].visible);
    QVERIFY(model().lblOff[2].visible); // the batter is still up
    // The runner's out names the pitcher he reached base against.
    QVERIFY(same(-2,
        {"O", "     07 Tag out [2-6]", 7, 3, 0, 1, v("07") + '[' + h("5") + '-' + h("8") + "](" + h("0") + ')', 1}));
}

// Catches an out offered for a runner forced on by a walk (he cannot be put out).
void tst_frmMainPlay::ctrlONothingForAForcedPendingRunner()
{
    showBoard();
    // Bases loaded, then a walk: the runner from third is forced toward home.
    for (int batter = 0; batter < 4; ++batter) {
        key(Qt::Key_0, Qt::AltModifier);
        onPanel([](frmPnlPlay& p) {
            p.lstPlay->setCurrentRow(0); // "Walk"
            p.cmdOK_Click();
        });
        for (int b = 0; b < 4; ++b) {
            key(Qt::Key_B, Qt::AltModifier);
        }
    }
    QVERIFY(model().lblOff[9].visible);
    QVERIFY(model().bPendingForced[9]);
    const int seen = panelsSeen();
    key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(panelsSeen(), seen);
    QVERIFY(model().lblOff[9].visible);
}

// Catches Alt+B not pressing Ball (or four quick presses merged), a panel opened without the keyboard
// on its list, or Enter not recording the walk.
void tst_frmMainPlay::fourAltBsOpenThePanelForTheWalk()
{
    showBoard();
    key(Qt::Key_0, Qt::AltModifier);
    QWidget* focused = nullptr;
    QString selected;
    onPanel([&](frmPnlPlay& p) {
        QTRY_VERIFY(QApplication::focusWidget() == p.lstPlay);
        focused = QApplication::focusWidget();
        selected = p.lstPlay->currentItem() && p.lstPlay->currentItem()->isSelected() && p.lstPlay->currentRow() == 0
            ? p.lstPlay->currentItem()->text()
            : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_B, Qt::AltModifier);
        QCOMPARE(model().iBalls, qint16(i + 1));
    }
    key(Qt::Key_B, Qt::AltModifier);
    QCOMPARE(panelsSeen(), 1);
    QCOMPARE(selected, QStringLiteral("Walk"));
    QVERIFY(focused != nullptr);
    QVERIFY(same(-3, {"AB", "07 at bat: BBBB", 7, 1, 2, 1, v("07"), 1}));
    QVERIFY(same(-2, {"W.", "     07 Walk->1 ", 7, 2, 3, 1, v("07") + '(' + h("0") + ')', 1}));
    QVERIFY(model().lblOff[3].visible);
    QCOMPARE(model().iBalls, qint16(0));
}

// Catches Alt+S not pressing Strike or the strikeout not credited to the catcher.
void tst_frmMainPlay::threeAltSsAndThePanelRecordTheStrikeout()
{
    showBoard();
    key(Qt::Key_0, Qt::AltModifier);
    QString offered;
    onPanel([&](frmPnlPlay& p) {
        offered = p.lstPlay->item(0)->text();
        QTRY_VERIFY(QApplication::focusWidget() == p.lstPlay);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_S, Qt::AltModifier);
    }
    QCOMPARE(offered, QStringLiteral("Strike Out-S"));
    QVERIFY(same(-2, {"KO.", "     07 Strike Out-S [2]", 7, 2, 0, 1, v("07") + '[' + h("5") + ']', 1}));
    QCOMPARE(model().iOuts, qint16(1));
    QCOMPARE(model().iPitcherTotals[1][1], qint16(1)); // the home pitcher's strikeout
}

// Catches Alt+F opening the File menu instead of pressing Foul, or F10 not opening the File menu.
void tst_frmMainPlay::altFIsFoulAndF10OpensTheFileMenu()
{
    showBoard();
    batterUp();
    key(Qt::Key_F, Qt::AltModifier);
    QCOMPARE(model().iStrikes, qint16(1));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(game().playRows().last().desc, QStringLiteral("07 at bat: F"));

    key(Qt::Key_F10);
    auto* fileMenu = board().findChild<QMenu*>(QStringLiteral("mnuFile"));
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(fileMenu));
    fileMenu->close();
    // The other menus keep their access keys.
    key(Qt::Key_W, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(),
        static_cast<QWidget*>(board().findChild<QMenu*>(QStringLiteral("mnuWindow"))));
    QApplication::activePopupWidget()->close();
    QCOMPARE(model().iStrikes, qint16(1));
}

// Catches Alt+F swallowed by the disabled Foul button that shares its letter: the File menu opens.
void tst_frmMainPlay::altFOpensTheFileMenuWhileFoulIsDisabled()
{
    showBoard();
    QVERIFY(!child<QPushButton>(QStringLiteral("cmdFoul"))->isEnabled());
    key(Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(
        QApplication::activePopupWidget(), static_cast<QWidget*>(board().findChild<QMenu*>(QStringLiteral("mnuFile"))));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QCOMPARE(model().iStrikes, qint16(0));
}

// Catches the Out and Subst buttons' access keys lost to the board's key table; the substitutions
// window closed without a change writes nothing.
void tst_frmMainPlay::altOAndAltUPressOutAndSubst()
{
    showBoard();
    batterUp();
    auto* substButton = child<QPushButton>(QStringLiteral("cmdSubstitute"));
    QVERIFY(substButton->isEnabled());
    const int rows = game().playRows().size();
    QSignalSpy subst(substButton, &QPushButton::clicked);
    QVERIFY(onSubstitutions([](frmSubsNew& w) { w.close(); }, [&] { key(Qt::Key_U, Qt::AltModifier); }));
    QCOMPARE(subst.count(), 1);
    QCOMPARE(game().playRows().size(), rows);
    QString move;
    onPanel([&move](frmPnlPlay& p) { move = p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed(); });
    key(Qt::Key_O, Qt::AltModifier);
    QCOMPARE(move, QStringLiteral("2>0"));
}

// Catches keypad digits taken as moves, or keys that reach the focused control.
void tst_frmMainPlay::keypadDigitsAndUnknownKeysOnlyMoveTheFocus()
{
    showBoard();
    auto* focusBox = child<QLineEdit>(QStringLiteral("txtSomewhereToGetFocus"));
    child<QListWidget>(QStringLiteral("lstPlayLog"))->setFocus();
    key(Qt::Key_0, Qt::AltModifier | Qt::KeypadModifier);
    QVERIFY(!model().lblOff[2].visible);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focusBox));
    key(Qt::Key_X);
    key(Qt::Key_7);
    QCOMPARE(focusBox->text(), QString()); // the box never saw a key
    QVERIFY(!model().lblOff[2].visible);
}

// Catches U or S deleting or writing rows while a play panel waits for its answer (the commands ask
// or refuse in a box, so any box while the panel is open fails the test).
void tst_frmMainPlay::undoAndSkipKeysWaitForThePanel()
{
    showBoard();
    batterUp();
    onPanel([this](frmPnlPlay& p) {
        // The board window has the keyboard for a moment while the panel is open.
        board().activateWindow();
        key(Qt::Key_U);
        key(Qt::Key_S);
        p.cmdCancel_Click();
    });
    drag(off(2), at(base(3)));
    QCOMPARE(panelsSeen(), 1);
    QCOMPARE(boxes()->shown(), QStringList());
    boxes()->expectPrefix(QStringLiteral("Undo '"), platform::MsgAnswer::No);
    key(Qt::Key_U);
    boxes()->expect(QStringLiteral("You cannot skip a future batter while someone is at bat"));
    key(Qt::Key_S);
    key(Qt::Key_U, Qt::ShiftModifier);
    QCOMPARE(boxes()->shown().size(), 2);
}

// Catches U not taking back the last play: its row, the runner and the batter back at the plate.
void tst_frmMainPlay::undoKeyTakesBackThePlay()
{
    showBoard();
    batterUp();
    const auto before = game().playRows();
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Single"), QStringLiteral("7")); });
    key(Qt::Key_1, Qt::AltModifier);
    QVERIFY(model().lblOff[3].visible);
    boxes()->expect(QStringLiteral("Undo '     07 Single->1 [7]'?"), platform::MsgAnswer::Yes);
    key(Qt::Key_U);
    QCOMPARE(boxes()->pending(), 0);
    const auto after = game().playRows();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after.at(i).codes, before.at(i).codes);
        QCOMPARE(after.at(i).desc, before.at(i).desc);
    }
    QVERIFY(!off(3)->isVisible());
    QVERIFY(off(2)->isVisible());
    QCOMPARE(off(2)->text(), QStringLiteral("07"));
    QCOMPARE(child<platform::Grid>(QStringLiteral("GrdRHE"))->textMatrix(1, scoring::RHE_HITS), QStringLiteral("0"));
}

// ---- A full disk ---------------------------------------------------------------------------------------

// Catches a refused pitch told in SQLite's bare words ("database or disk is full"): the user is told
// which disk is full and that nothing was recorded, the game's Play rows and the count stay as they
// were, and the pitch is taken once there is room.
void tst_frmMainPlay::pitchOnAFullDiskNamesItAndRecordsNothing()
{
    // The game on a file under the disk layer, which must be in place before the file is opened.
    tearDown();
    testsupport::installDiskLayer();
    setUp(testsupport::ScriptedGame::Storage::TempFile);
    game().makeCurrent();
    game().startFirstHalfInning();
    showBoard();
    drag(off(1), at(base(6)));
    QVERIFY(model().lblOff[2].visible);
    click(widget(QStringLiteral("cmdBall")));
    QCOMPARE(model().iBalls, qint16(1));
    const auto rows = [this] {
        QStringList out;
        for (const auto& r : game().playRows()) {
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.id)
                       .arg(r.codes, r.desc)
                       .arg(r.num)
                       .arg(r.baseFrom)
                       .arg(r.baseTo);
        }
        return out;
    };
    const QStringList before = rows();
    const QString folder = QFileInfo(APPGLOB::gDatabase.path()).absolutePath();
    boxes()->expect(QStringLiteral("The ball could not be recorded: the disk that holds %1 is full.\nNothing has "
                                   "been changed; make room on that disk, then enter it again.")
                        .arg(folder));
    {
        const testsupport::FullDisk full;
        click(widget(QStringLiteral("cmdBall")));
    }
    QCOMPARE(boxes()->pending(), 0);
    QCOMPARE(rows(), before);
    QCOMPARE(model().iBalls, qint16(1));
    click(widget(QStringLiteral("cmdBall")));
    QCOMPARE(model().iBalls, qint16(2));
    QVERIFY(rows() != before);
}

// ---- Hints, pop-ups and clicks -------------------------------------------------------------------------

// Catches a hover hint searched in the wrong grid (runner "12" Dunn against fielder "12" Moss), or one
// not shown again after the line was cleared.
void tst_frmMainPlay::hoverHintsNameThePlayer()
{
    showBoard();
    batterUp();
    qint64 now = 0;
    board().setHintClock([&now] { return now; });
    hover(at(off(2)));
    QCOMPARE(lastHint(), QStringLiteral("07: Abel, Pat"));
    hover(at(def(3)));
    QCOMPARE(lastHint(), QStringLiteral("12: Moss, Pat"));
    hover(at(widget(QStringLiteral("lblDugout(1)"))));
    QCOMPARE(lastHint(), QStringLiteral("Drop player here to mark player OUT"));
    // Over the bare board within a second the hint stands; later it is cleared.
    const QPoint grass = bareGrass();
    hover(grass);
    QCOMPARE(lastHint(), QStringLiteral("Drop player here to mark player OUT"));
    now += 1500;
    hover(grass + QPoint(1, 1));
    QCOMPARE(lastHint(), QString());
    hover(at(off(2)));
    QCOMPARE(lastHint(), QStringLiteral("07: Abel, Pat"));
}

// Catches a pop-up with the other side's totals, another row's, or a header click taken as a pitcher.
void tst_frmMainPlay::pitcherClickShowsWalksAndStrikeouts()
{
    showBoard();
    batterUp();
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Walk")); });
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_B, Qt::AltModifier);
    }
    auto* grid = child<platform::Grid>(QStringLiteral("grdHomePitch"));
    const QString name = grid->textMatrix(1, 0);
    QVERIFY(!name.trimmed().isEmpty());
    boxes()->expect(QStringLiteral("Stats for ") + name
        + QStringLiteral("\r\n         Walks: 1\r\n   Strikeouts: 0\r\n                   Hits: (Coming Soon!)\r\n"
                         "       Earned Runs: (Coming Soon!)\r\n   Unearned Runs: (Coming Soon!)"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    QCOMPARE(boxes()->pending(), 0);
    QCOMPARE(boxes()->titles().last(), QStringLiteral("Pitching Stats"));
    // An empty row and the header do nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(3, 0)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
}

// Catches fielder clicks lost while the panel is open, or sent to the fielder box while the error box
// has the focus.
void tst_frmMainPlay::fielderClicksFeedTheOpenPanel()
{
    showBoard();
    batterUp();
    QString fielders;
    QString errors;
    onPanel([&](frmPnlPlay& p) {
        for (int pos : {6, 4, 3}) {
            click(def(pos));
        }
        fielders = p.txtDefense->text();
        p.chkError->setChecked(true);
        p.fmSetErrorFocus(true);
        click(def(6));
        errors = p.txtError->text();
        p.cmdCancel_Click();
    });
    drag(off(2), at(base(3)));
    QCOMPARE(fielders, QStringLiteral("6-4-3"));
    QCOMPARE(errors, QStringLiteral("6"));
}

// Catches a runner label that keeps its colours while his play is chosen (the model blinking but
// the board not painting it), or one left in the swapped colours once the panel is gone.
void tst_frmMainPlay::movedRunnerBlinksUntilThePanelCloses()
{
    showBoard();
    batterUp();
    const auto colours = [this] {
        const QPalette p = off(2)->palette();
        return std::pair(p.color(QPalette::Window), p.color(QPalette::WindowText));
    };
    const auto normal = colours();
    QList<std::pair<QColor, QColor>> samples;
    int interval = 0;
    onPanel([&](frmPnlPlay& p) {
        // Sampled as each 500 ms tick has been handled, so a busy machine cannot make two samples
        // fall into the same phase.
        interval = p.Timer2->interval();
        connect(p.Timer2, &QTimer::timeout, &p, [&] { samples << colours(); });
        QTRY_VERIFY_WITH_TIMEOUT(samples.size() >= 3, 10000);
        p.cmdCancel_Click();
    });
    drag(off(2), at(base(3)));
    QCOMPARE(panelsSeen(), 1);
    QCOMPARE(interval, 500);
    QVERIFY(samples.size() >= 3);
    QVERIFY(samples.at(0) != normal);
    QVERIFY(samples.at(0) != samples.at(1));
    QVERIFY(samples.at(1) != samples.at(2));
    QCOMPARE(samples.at(2), samples.at(0));
    QCOMPARE(colours(), normal);
    QCOMPARE(model().lblOff[2].backColor, model().lblOff[1].backColor);
}

// Catches a fielder click that opens another player, the statistics viewer while the player window
// is asked for (or the other way round), or anything when the player window is not built.
void tst_frmMainPlay::fielderClickOpensThePlayerOrHisSeasonStats()
{
    showBoard();
    const boardtest::RecordingWindows& unbuilt
        = boardtest::RecordingWindows::install(board(), [](boardtest::RecordingWindows& w) {
              w.seasonStats = [](qint32, const QString&) {
              };
          });
    click(def(1));
    QCOMPARE(unbuilt.calls, QStringList());
    const boardtest::RecordingWindows& windows
        = boardtest::RecordingWindows::install(board(), [](boardtest::RecordingWindows& w) { w.buildAll(); });
    click(def(1));
    APPGLOB::giDisplayStats = 1;
    click(def(2));
    QCOMPARE(windows.calls,
        (QStringList {QStringLiteral("openPlayer ") + h("0"),
            QStringLiteral("openSeasonStats ") + h("5") + QStringLiteral("  Player/Season Stats ")}));
}

// Catches a grid click whose window opens inside the click (before the grid's event returned), with
// the wrong row or parameters, or for a header row.
void tst_frmMainPlay::lineupGridClicksOpenTheirWindowAfterTheClick()
{
    showBoard();
    auto* batting = child<platform::Grid>(QStringLiteral("ssBattingOrder"));
    auto* defense = child<platform::Grid>(QStringLiteral("ssDefense"));
    bool clickReturned = false;
    QStringList opened;
    boardtest::RecordingWindows::install(board(), [&](boardtest::RecordingWindows& w) {
        w.atBatRecap = [&](board::Lineup lineup, qint32 row) {
            opened << QStringLiteral("frmBat %1 %2 %3")
                          .arg(lineup == board::Lineup::Offense ? QLatin1String("Offense") : QLatin1String("Defense"))
                          .arg(row)
                          .arg(clickReturned ? QLatin1String("after") : QLatin1String("inside"));
        };
        w.player = [&](qint32 id) {
            opened << QStringLiteral("frmPlayer %1").arg(id);
        };
        w.seasonStats = [&](qint32, const QString& caption) {
            opened << QStringLiteral("frmNewStat ") + caption;
        };
    });
    const auto cell = [](platform::Grid* g, int row) {
        return g->visualRect(g->model()->index(row, 3)).center();
    };

    QTest::mouseClick(batting->viewport(), Qt::RightButton, {}, cell(batting, 2));
    clickReturned = true;
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.last(), QStringLiteral("frmBat Offense 2 after"));
    QTest::mouseClick(defense->viewport(), Qt::RightButton, {}, cell(defense, 0)); // the header row
    QTest::mouseClick(defense->viewport(), Qt::LeftButton, {}, cell(defense, 1));
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), QStringLiteral("frmPlayer ") + h("0")); // the pitcher heads the defence grid
    APPGLOB::giDisplayStats = 1;
    QTest::mouseClick(batting->viewport(), Qt::LeftButton, {}, cell(batting, 1));
    QTRY_COMPARE(opened.size(), 3);
    QCOMPARE(opened.last(), QStringLiteral("frmNewStat  Player/Season Stats - Abel, Pat"));
    QTest::qWait(30);
    QCOMPARE(opened.size(), 3);
}

// ---- The running figure -----------------------------------------------------------------------------------

// Catches a figure that does not run, faces the wrong way, or a board that takes clicks, keys or a
// close in the middle of the move.
void tst_frmMainPlay::figureRunsWhileTheBoardTakesNoInput()
{
    showBoard();
    batterUp();
    board().setRunnerAnimation(true);
    auto* right = widget(QStringLiteral("imgRunRight"));
    auto* left = widget(QStringLiteral("imgRunLeft"));
    bool figureSeen = false;
    bool closed = true;
    QTimer::singleShot(250, this, [&] {
        figureSeen = right->isVisible() && !left->isVisible();
        click(widget(QStringLiteral("cmdBall")));
        key(Qt::Key_B, Qt::AltModifier);
        closed = board().close();
    });
    QElapsedTimer clock;
    clock.start();
    board().fmAnimateRunner(2, 3, 0);
    QVERIFY(clock.elapsed() >= 650);
    QVERIFY(figureSeen);
    QVERIFY(!closed);
    QVERIFY(board().isVisible());
    QVERIFY(!right->isVisible());
    QCOMPARE(model().iBalls, qint16(0));
    QCOMPARE(right->pos(), base(3)->pos()); // it ended on first
    // A pending runner from first runs half a leg: from its middle, in five steps.
    MoveCounter steps;
    left->installEventFilter(&steps);
    clock.restart();
    board().fmAnimateRunner(7, 4, 0);
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(steps.moves, 1 + 5); // put at the middle, then five steps
    QCOMPARE(left->pos(), base(4)->pos()); // first to second runs leftward on this board
    left->removeEventFilter(&steps);
    board().fmAnimateRunner(4, 5, 0);
    QCOMPARE(left->pos(), base(5)->pos());
    click(widget(QStringLiteral("cmdBall")));
    QCOMPARE(model().iBalls, qint16(1)); // input is taken again
}

// ---- A half-inning -----------------------------------------------------------------------------------------

// Catches any step of a half-inning going wrong through the window: the batter brought up, a walk, a
// single that pushes the runner from first into the middle of the path, the pending runner completed,
// a strikeout credited to the catcher, two more outs, the third switching sides.
void tst_frmMainPlay::halfInningScoredThroughTheWindow()
{
    showBoard();
    const auto plain = [](frmPnlPlay& p) {
        p.cmdOK_Click();
    };

    // "07" walks.
    drag(off(1), at(base(6)));
    onPanel(plain);
    for (int i = 0; i < 4; ++i) {
        click(widget(QStringLiteral("cmdBall")));
    }
    // "00" singles to right; "07" is pushed between first and second.
    click(off(1));
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Single"), QStringLiteral("9")); });
    drag(off(2), at(base(3)));
    QVERIFY(model().lblOff[7].visible);
    QCOMPARE(off(7)->text(), QStringLiteral("07"));
    // "0" cannot come up while "07" is still pending: the board asks to finish him first.
    boxes()->expect(QStringLiteral("Complete play for # 07 first"));
    click(off(1));
    QVERIFY(!model().lblOff[2].visible);
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Advance")); });
    drag(off(7), at(base(4)));
    QVERIFY(!model().lblOff[7].visible);
    QVERIFY(model().lblOff[4].visible);
    click(off(1));
    // "0" strikes out swinging.
    onPanel(plain);
    for (int i = 0; i < 3; ++i) {
        click(widget(QStringLiteral("cmdStrike")));
    }
    // "12" flies out to centre (dropped on the dugout), "A1" grounds out 6-3 (dropped on the grid).
    click(off(1));
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Fly out"), QStringLiteral("8")); });
    drag(off(2), at(widget(QStringLiteral("lblDugout(3)"))));
    QCOMPARE(model().iOuts, qint16(2));
    click(off(1));
    onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Ground out"), QStringLiteral("6-3")); });
    drag(off(2), at(widget(QStringLiteral("ssDefense"))));
    QCOMPARE(panelsSeen(), 6);

    // Every row from the lead-off batter's at-bat on: the plays, the left-on-base marks ("*") on the
    // rows that put "00" and "07" where they were stranded, the home half's start rows, the open row.
    const QString pitcher = u'(' + h("0") + u')';
    const QList<Row> expected = {
        {"AB", "07 at bat: BBBB", 7, 1, 2, 1, v("07"), 1},
        {"W.", "     07 Walk->1 ", 7, 2, 3, 1, v("07") + pitcher, 1},
        {"AB", "00 at bat: P", 0, 1, 2, 2, v("00"), 2},
        {"1.*", "     00 Single->1 [9]", 0, 2, 3, 2, v("00") + '[' + h("9") + ']' + pitcher, 2},
        {"F*", "    07 Advance->2 ", 7, 3, 4, 1, v("07") + pitcher, 1},
        {"AB", "0 at bat: SSS", 0, 1, 2, 3, v("0"), 3},
        {"KO.", "     0 Strike Out-S [2]", 0, 2, 0, 3, v("0") + '[' + h("5") + ']', 3},
        {"AB", "12 at bat: P", 12, 1, 2, 4, v("12"), 4},
        {"O.", "     12 Fly out [8]", 12, 2, 0, 4, v("12") + '[' + h("3") + ']', 4},
        {"AB", "A1 at bat: P", 0, 1, 2, 5, v("A1"), 5},
        {"O.", "     A1 Ground out [6-3]", 0, 2, 0, 5, v("A1") + '[' + h("8") + '-' + h("12") + ']', 5},
        {"T", "Home Team 1", 0, 0, 0, 0, QString::number(game().homeTeamId()), 0},
        {"P", "17 Pitching", 17, 0, 0, 0, v("17"), 0},
        {"", "", 0, 0, 0, 0, "", 0},
    };
    m_rows = game().playRows();
    QCOMPARE(m_rows.size(), expected.size() + 2); // after the top half's "T" and "P" rows
    for (int i = 0; i < expected.size(); ++i) {
        const QString diff = boardtest::rowDiff(m_rows.at(i + 2), expected.at(i));
        QVERIFY2(diff.isEmpty(), qPrintable(QString::number(i + 2) + u' ' + diff));
    }

    // The scoreboard: no run, one hit, two left on base; the home team bats now.
    auto* rhe = child<platform::Grid>(QStringLiteral("GrdRHE"));
    QCOMPARE(rhe->textMatrix(1, 1), QStringLiteral("0"));
    QCOMPARE(rhe->textMatrix(1, scoring::RHE_RUNS), QStringLiteral("0"));
    QCOMPARE(rhe->textMatrix(1, scoring::RHE_HITS), QStringLiteral("1"));
    QCOMPARE(rhe->textMatrix(1, scoring::RHE_LOB), QStringLiteral("2"));
    QCOMPARE(game().current().giHalf, qint16(2));
    QCOMPARE(model().iOuts, qint16(0));
    QVERIFY(off(1)->isVisible());
    QCOMPARE(off(1)->text(), QStringLiteral("3"));
    for (int spot = 2; spot <= 9; ++spot) {
        QVERIFY2(!off(spot)->isVisible(), qPrintable(QString::number(spot)));
    }
    QVERIFY(!child<QPushButton>(QStringLiteral("cmdBall"))->isEnabled());
    QVERIFY(child<QPushButton>(QStringLiteral("cmdSubstitute"))->isEnabled()); // between batters
    QVERIFY(board().findChild<QAction*>(QStringLiteral("mnuPlay"))->isEnabled());
    QVERIFY(board().findChild<QAction*>(QStringLiteral("mnuFile"))->isEnabled());
    // The visitors take the field: their pitcher "17" on the mound.
    QCOMPARE(def(1)->text(), QStringLiteral("17"));
}

QTEST_MAIN(tst_frmMainPlay)
#include "tst_frmMainPlay.moc"
