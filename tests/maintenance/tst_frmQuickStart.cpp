/*
 * Tests the quick-start guide window. Each test builds a small board widget over a copy of the
 * shipped database, opens frmQuickStart as the board's child, and checks the step tree, the tick
 * states, the explanation text, and where the guide and the board stand on the screen. init opens
 * the copied database as the working database before any guide exists, so the guide's ticks read
 * that copy. cleanup removes the guide before the board, and closes the database before the
 * temporary folder goes. Scripted message boxes turn a script failure into a test failure.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/CurrentGameId.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmQuickStart.h"
#include "platform/Twips.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

class tst_frmQuickStart : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before the application object exists, so the test screens are in
    // place when Qt starts. The menu-bar test looks up one of these screens by name.
    static void initMain()
    {
        testsupport::useTestScreens();
    }

private slots:
    void init();
    void cleanup();

    void buildsTheStepsAndStandsBesideTheBoard();
    void ticksFollowTheDataAtEveryActivation();
    void ticksAreSetWhenShownWithoutActivation();
    void everyStepReadsWholeAtTheStartSize();
    void clickingAStepExplainsIt();
    void closingCentresTheBoard();
    void leavesTheBoardsMenuBarUncovered();

private:
    // This is the primary screen's available area, which leaves out space the desktop reserves.
    // closingCentresTheBoard centres against it.
    QRect screenArea() const
    {
        return QGuiApplication::primaryScreen()->availableGeometry();
    }

    // The temporary folder holds both the scratch folder and the database copy. cleanup resets it
    // last, after the database is closed.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QWidget> m_board;
    // The QPointer turns null when the guide is deleted, including when the guide deletes itself
    // after closing. So the delete in cleanup also works on a guide that is already gone.
    QPointer<frmQuickStart> m_guide;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
};

void tst_frmQuickStart::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    // Points the UI-test setup at a scratch folder inside this test's temporary folder, so nothing
    // leaks between tests.
    testsupport::prepareUiTest(m_work->filePath(QStringLiteral("scratch")));
    // Clears the global settings and copies left by the previous test before a database is opened.
    APPGLOB::resetState();
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        // A failure reported by the message-box script becomes a failure of the running test,
        // carrying the script's text.
        QFAIL(qPrintable(m));
    };
    const QString db = QDir(m_work->path()).filePath(QStringLiteral("tally.mdb"));
    QVERIFY(QFile::copy(testsupport::shippedDbPath(), db));
    // The copy can keep the shipped file's permissions. Making it owner-readable and
    // owner-writable lets the working database be written.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(frame::openWorkingDatabase(APPGLOB::gDatabase, db).ok);
    // A board small enough for both windows to stand side by side on the test screen.
    m_board = std::make_unique<QWidget>();
    m_board->resize(60, 200);
    // The 10-pixel offset from the screen's corner keeps the board's frame fully on the screen.
    m_board->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(10, 10));
    m_board->show();
}

void tst_frmQuickStart::cleanup()
{
    // The guide goes first while its parent board still exists. Deleting a null pointer does
    // nothing.
    delete m_guide;
    m_board.reset();
    m_msg.reset();
    // The database is closed and the globals reset before the folder holding the database file is
    // removed.
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    m_work.reset();
}

// The guide lists its sixteen steps, expands all but the alternative, and stands flush right of
// the board with the board's height.
void tst_frmQuickStart::buildsTheStepsAndStandsBesideTheBoard()
{
    m_guide = new frmQuickStart(m_board.get());
    m_guide->show();

    QCOMPARE(m_guide->windowTitle(), QStringLiteral("Quick Start"));
    // There are six top-level steps, while the iterator walks every descendant. So the 16 count
    // includes the children.
    QCOMPARE(m_guide->treSteps->topLevelItemCount(), 6);
    int nodes = 0;
    for (QTreeWidgetItemIterator it(m_guide->treSteps); *it; ++it) {
        ++nodes;
    }
    QCOMPARE(nodes, 16);
    QVERIFY(m_guide->node(QStringLiteral("SG"))->isExpanded());
    // "EG" is the alternative branch, so it stays collapsed while "SG" opens.
    QVERIFY(!m_guide->node(QStringLiteral("EG"))->isExpanded());
    QCOMPARE(m_guide->node(QStringLiteral("CG"))->text(0), QStringLiteral("Select a Current Games"));
    // A child's key is its parent's key followed by a dash and a name.
    QCOMPARE(m_guide->node(QStringLiteral("TM-Opp"))->parent(), m_guide->node(QStringLiteral("TM")));
    // The guide's frame starts at the first pixel past the board's frame. For example, a board
    // frame at x 10 that is 62 wide puts the guide at x 72.
    QCOMPARE(m_guide->frameGeometry().left(), m_board->frameGeometry().left() + m_board->frameGeometry().width());
    // The two windows are compared by client height, not frame height.
    QCOMPARE(m_guide->height(), m_board->height());
    QVERIFY(m_guide->txtExplain->toPlainText().startsWith(QStringLiteral("These are the steps required")));
}

// Ticks are set from the data when the guide becomes active, and a hand-set tick does not last.
void tst_frmQuickStart::ticksFollowTheDataAtEveryActivation()
{
    m_guide = new frmQuickStart(m_board.get());
    m_guide->show();
    m_guide->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_guide));
    QCOMPARE(m_guide->node(QStringLiteral("LG"))->checkState(0), Qt::Unchecked);
    // This tick is set by hand and is not backed by data. The next activation must clear it.
    m_guide->node(QStringLiteral("GM"))->setCheckState(0, Qt::Checked);

    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Metro', 9)"));
    // The current game becomes game 3 with status "Final". Together with the new league, this is
    // what the re-read ticks should reflect.
    frame::setCurrentGameSource([] { return frame::CurrentGameView {3, QStringLiteral("Final")}; });
    // Moving activation to the board and back makes the guide activate again, which is the moment
    // it re-reads the data.
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    m_guide->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_guide));

    QCOMPARE(m_guide->node(QStringLiteral("LG"))->checkState(0), Qt::Checked);
    QCOMPARE(m_guide->node(QStringLiteral("LG-HowTo"))->checkState(0), Qt::Checked);
    QCOMPARE(m_guide->node(QStringLiteral("CG"))->checkState(0), Qt::Checked);
    QCOMPARE(m_guide->node(QStringLiteral("EG-Stats"))->checkState(0), Qt::Checked);
    // The hand-set tick is gone, because ticks come only from the data.
    QCOMPARE(m_guide->node(QStringLiteral("GM"))->checkState(0), Qt::Unchecked);
    QCOMPARE(m_guide->node(QStringLiteral("SG-Plays"))->checkState(0), Qt::Unchecked);
}

// A window manager that does not activate the guide must still find it ticked from the data.
void tst_frmQuickStart::ticksAreSetWhenShownWithoutActivation()
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Metro', 9)"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Team (Name) VALUES ('Hawks')"));
    m_guide = new frmQuickStart(m_board.get());

    // Shown only, with no wait for activation. The ticks must already be right at this point.
    m_guide->show();

    QCOMPARE(m_guide->node(QStringLiteral("LG"))->checkState(0), Qt::Checked);
    QCOMPARE(m_guide->node(QStringLiteral("TM-HowTo"))->checkState(0), Qt::Checked);
    // With a single team inserted, the opponent step stays unticked.
    QCOMPARE(m_guide->node(QStringLiteral("TM-Opp"))->checkState(0), Qt::Unchecked);
}

// At its start size the guide shows every open step's text whole (no sideways scrolling, also
// beside a board as short as the test's) and the explanation reads more than a word or two a line.
void tst_frmQuickStart::everyStepReadsWholeAtTheStartSize()
{
    // The short board from init and a larger one. The guide must read whole beside both.
    for (const QSize boardSize : {QSize(60, 200), QSize(644, 483)}) {
        m_board->resize(boardSize);
        // A new guide is made for each size and deleted at the end of the pass.
        m_guide = new frmQuickStart(m_board.get());
        m_guide->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_guide));
        // QTRY waits for the layout to settle after exposure. A maximum of 0 means there is no
        // sideways scroll range.
        QTRY_COMPARE(m_guide->treSteps->horizontalScrollBar()->maximum(), 0);
        QVERIFY(m_guide->treSteps->columnWidth(0) <= m_guide->treSteps->viewport()->width());
        const QFontMetrics fm(m_guide->txtExplain->font());
        QVERIFY(
            m_guide->txtExplain->viewport()->width() >= fm.horizontalAdvance(QStringLiteral("Click on a step in the")));
        delete m_guide;
    }
}

// A click on a step shows its explanation; a step with none of its own shows its text.
void tst_frmQuickStart::clickingAStepExplainsIt()
{
    m_guide = new frmQuickStart(m_board.get());
    m_guide->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_guide));
    // Clicks inside the step's row, 20 pixels right of the centre of the row's rectangle in
    // viewport coordinates.
    const auto click = [&](const char* key) {
        QTreeWidgetItem* item = m_guide->node(QString::fromLatin1(key));
        const QRect r = m_guide->treSteps->visualItemRect(item);
        QTest::mouseClick(m_guide->treSteps->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
    };

    click("TM");
    // "TM" has its own explanation, which opens with the step's title followed by a blank line.
    QVERIFY(m_guide->txtExplain->toPlainText().startsWith(
        QStringLiteral("Create Teams\n\nIn Tallyvane, you must have at least two teams to score a game. ")));
    // "SG-Start" has no explanation of its own, so the box shows the step's text as it stands.
    click("SG-Start");
    QCOMPARE(m_guide->txtExplain->toPlainText(),
        QStringLiteral("Selct \"Start\" on the \"Game\" menu to start scoring this game"));
}

// Closing the guide centres the board again.
void tst_frmQuickStart::closingCentresTheBoard()
{
    m_guide = new frmQuickStart(m_board.get());
    m_guide->show();
    QVERIFY(m_guide->close());
    // close() only starts the teardown. QTRY waits until the guide is deleted and the QPointer
    // reads null.
    QTRY_VERIFY(!m_guide);

    const QRect area = screenArea();
    const QRect board = m_board->frameGeometry();
    // The board is centred in the available area to within one pixel, allowing for integer
    // halving. For example, an area 1024 wide from x 0 and a board 300 wide give a left edge of
    // 362.
    QVERIFY(qAbs(board.left() - (area.left() + (area.width() - board.width()) / 2)) <= 1);
    QVERIFY(qAbs(board.top() - (area.top() + (area.height() - board.height()) / 2)) <= 1);
}

// Catches a guide that covers the board's menu bar when the two do not fit side by side: the board
// at its minimum size, centred, on 2560x1440 at a scale factor of 2.
void tst_frmQuickStart::leavesTheBoardsMenuBarUncovered()
{
    QScreen* dense = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QStringLiteral("x2-2560x1440")) {
            dense = s;
        }
    }
    if (!dense) {
        // The named screen exists only where the test screens were installed. Elsewhere the test
        // is skipped rather than failed.
        QSKIP("needs the test screens of the offscreen platform");
    }
    // The scale factor of 2 is the condition this test is about.
    QCOMPARE(dense->devicePixelRatio(), 2.0);
    QMainWindow board;
    board.setScreen(dense);
    board.menuBar()->addMenu(QStringLiteral("&File"));
    board.menuBar()->addMenu(QStringLiteral("&League"));
    board.setCentralWidget(new QWidget(&board));
    // The board's size is given in twips and converted to pixels for this screen.
    board.resize(platform::twipsToPixels(9660), platform::twipsToPixels(7245));
    const QRect area = dense->availableGeometry();
    // Centres the board by its frame size within the dense screen's available area.
    board.move(area.x() + (area.width() - board.frameGeometry().width()) / 2,
        area.y() + (area.height() - board.frameGeometry().height()) / 2);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QRect boardBefore = board.frameGeometry();

    m_guide = new frmQuickStart(&board);
    m_guide->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_guide));
    // This checks the test's own premise: the board plus the guide are wider than the area, so
    // they cannot stand side by side.
    QVERIFY2(boardBefore.width() + m_guide->frameGeometry().width() > area.width(), "the two fit side by side");
    QCOMPARE(board.frameGeometry(), boardBefore); // neither moved sideways
    // The menu bar's rectangle in global coordinates, so it can be compared with the guide's
    // frame.
    const QRect bar(board.menuBar()->mapToGlobal(QPoint(0, 0)), board.menuBar()->size());
    const QString where
        = QDebug::toString(m_guide->frameGeometry()) + QStringLiteral(" and the menu bar ") + QDebug::toString(bar);
    QVERIFY2(!m_guide->frameGeometry().intersects(bar), qPrintable(where));
    // The guide must avoid the menu bar while still lying wholly inside the available area.
    QVERIFY2(area.contains(m_guide->frameGeometry()), qPrintable(where));
    delete m_guide;
}

// Creates the application, calls initMain first, and runs every private slot as a test.
QTEST_MAIN(tst_frmQuickStart)
#include "tst_frmQuickStart.moc"
