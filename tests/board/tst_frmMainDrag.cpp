#include <cmath>
#include <functional>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "BoardWindowFixture.h"
#include "board/ui/frmMain.h"
#include "ingame/ui/frmPnlPlay.h"
#include "platform/MsgBox.h"
#include "platform/ui/QtMsgBoxHandler.h"
#include "scoring/BoardModel.h"
#include "support/MsgBoxScript.h"

using testsupport::ScriptedGame;

namespace {

bool onX()
{
    return QGuiApplication::platformName() == u"xcb";
}

// Gives xdotool a command on the test's X server; false when it could not be given. One xdotool
// runs for the whole test and reads its commands as they come (a failed command ends it, and the
// wait for what the command does then fails): the start of a program, once for every press, move
// and release, took most of the test's time, and more the busier the machine was.
bool xdotool(const QStringList& arguments)
{
    static QProcess* running = nullptr;
    if (!running || running->state() != QProcess::Running) {
        delete running;
        running = new QProcess(qApp);
        running->setProcessChannelMode(QProcess::ForwardedChannels);
        running->start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        if (!running->waitForStarted()) {
            return false;
        }
    }
    running->write(arguments.join(u' ').toUtf8() + '\n');
    running->waitForBytesWritten();
    return running->state() == QProcess::Running;
}

// Lets events run until done() holds, looking again as each event arrives (and every few
// milliseconds, for what comes by no event of this process, such as the pointer's place), so that a
// wait lasts as long as the X server and the window manager take and no longer; false when 10 s
// pass first.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (clock.hasExpired(10000)) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The text of the box a timer opens while a runner is dragged.
constexpr char TIMER_BOX[] = "The board was told something while you dragged";

// Counts the mouse buttons' presses and releases the board's window receives.
class ButtonCounter : public QObject
{
public:
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            ++presses;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            ++releases;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Runner drags on the scoring board with the mouse as a user works it: on a real display through the
// X server (xdotool), elsewhere into the board's window, hit-testing and the mouse grab included.
// The fixture game: visitors "07", "00", "0" ... bat first.
class tst_frmMainDrag : public boardtest::BoardWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runnerOnThirdScoresFromEveryRowOfThePlate_data();
    void runnerOnThirdScoresFromEveryRowOfThePlate();
    void dragCutShortByAWindowLeavesNothingBehind_data();
    void dragCutShortByAWindowLeavesNothingBehind();
    void pressAlwaysStartsANewDrag();

private:
    QLabel* off(int spot) const;
    QLabel* base(int spot) const;
    QWidget* outline() const;
    // The mouse at a point of the board window (its own coordinates; fractions reach the pixels of a
    // screen with a scale factor).
    void press(QPointF at);
    void moveTo(QPointF at);
    // A release the board's window takes; blocked: one made while a window blocks the board, which
    // never reaches it.
    void release(QPointF at, bool blocked = false);
    // A whole drag from the middle of a label to a point, with a move on the way.
    void dragTo(const QWidget* from, QPointF to);
    QPoint devicePixel(QPointF at);

    ButtonCounter m_buttons;
};

void tst_frmMainDrag::init()
{
    setUp();
    game().makeCurrent();
    game().startFirstHalfInning();
    m_buttons.presses = 0;
    m_buttons.releases = 0;
}

void tst_frmMainDrag::cleanup()
{
    const QStringList failures = boxes()->failures();
    const int pending = boxes()->pending();
    tearDown();
    QCOMPARE(failures, QStringList());
    QCOMPARE(pending, 0);
}

QLabel* tst_frmMainDrag::off(int spot) const
{
    return qobject_cast<QLabel*>(element("lblOff", spot));
}

QLabel* tst_frmMainDrag::base(int spot) const
{
    return qobject_cast<QLabel*>(element("lblBase", spot));
}

QWidget* tst_frmMainDrag::outline() const
{
    return widget(QStringLiteral("dragOutline"));
}

QPoint tst_frmMainDrag::devicePixel(QPointF at)
{
    const QPointF device = board().mapToGlobal(at) * board().devicePixelRatioF();
    return QPoint(int(std::floor(device.x() + 1e-6)), int(std::floor(device.y() + 1e-6)));
}

void tst_frmMainDrag::press(QPointF at)
{
    board().windowHandle()->installEventFilter(&m_buttons);
    const int before = m_buttons.presses;
    if (onX()) {
        const QPoint p = devicePixel(at);
        QVERIFY(xdotool({QStringLiteral("mousemove"),
            QString::number(p.x()),
            QString::number(p.y()),
            QStringLiteral("mousedown"),
            QStringLiteral("1")}));
    } else {
        QTest::mousePress(board().windowHandle(), Qt::LeftButton, {}, at.toPoint());
    }
    QVERIFY(waitFor([&] { return m_buttons.presses > before; }));
}

void tst_frmMainDrag::moveTo(QPointF at)
{
    if (onX()) {
        const QPoint p = devicePixel(at);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}));
        const QPoint target = (QPointF(p) / board().devicePixelRatioF()).toPoint();
        QVERIFY2(waitFor([&] { return (QCursor::pos() - target).manhattanLength() <= 1; }),
            qPrintable(QStringLiteral("pointer at %1,%2 for %3,%4")
                           .arg(QCursor::pos().x())
                           .arg(QCursor::pos().y())
                           .arg(target.x())
                           .arg(target.y())));
    } else {
        QTest::mouseMove(board().windowHandle(), at.toPoint());
    }
}

void tst_frmMainDrag::release(QPointF at, bool blocked)
{
    const int before = m_buttons.releases;
    if (onX()) {
        // The X server hands the move on before the release: the drop is made where the pointer went.
        const QPoint p = devicePixel(at);
        QVERIFY(xdotool({QStringLiteral("mousemove"),
            QString::number(p.x()),
            QString::number(p.y()),
            QStringLiteral("mouseup"),
            QStringLiteral("1")}));
    } else {
        QTest::mouseRelease(board().windowHandle(), Qt::LeftButton, {}, at.toPoint());
    }
    if (blocked) {
        // The release goes to the window the button was pressed on, which drops it while it is blocked.
        QVERIFY(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
        QTest::qWait(50);
        QCOMPARE(m_buttons.releases, before);
    } else {
        QVERIFY(waitFor([&] { return m_buttons.releases > before; }));
    }
}

void tst_frmMainDrag::dragTo(const QWidget* from, QPointF to)
{
    const QPointF start = at(from);
    press(start);
    moveTo((start + to) / 2);
    release(to);
}

void tst_frmMainDrag::runnerOnThirdScoresFromEveryRowOfThePlate_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("as it opens") << QSize();
    QTest::newRow("960x720") << QSize(960, 720);
    QTest::newRow("1300x860") << QSize(1300, 860);
}

// Catches a part of home plate as the field draws it that takes no drop: the plate grows with the
// board, upwards from the home spot, while its drop target stays a small square centred on the spot,
// so the runner dropped on the plate's upper rows was told "You can only move a runner forward!".
void tst_frmMainDrag::runnerOnThirdScoresFromEveryRowOfThePlate()
{
    QFETCH(QSize, size);
    // "07" triples; "00" is at the plate.
    game().batterUp();
    QVERIFY(game().move(2, 5, {.play = QStringLiteral("Triple")}));
    game().batterUp();
    showBoard();
    if (size.isValid()) {
        board().resize(size);
        QTRY_COMPARE(board().size(), size);
        // A window manager may move the window it has grown: the mouse goes where it stands at last.
        QRect placed;
        for (int wait = 0; wait < 20 && board().geometry() != placed; ++wait) {
            placed = board().geometry();
            QTest::qWait(100);
        }
    }
    QVERIFY(off(5)->isVisible());
    QVERIFY(off(2)->isVisible());

    // The rows of the plate as drawn, in its middle column.
    const QImage& picture = board().fieldImage();
    const board::POINTAPI home = board().field().ptSpot[6];
    const QColor line = QColor::fromRgb(255, 255, 255);
    QList<int> rows;
    for (int y = home.y - board().field().ft(12); y <= home.y + 2; ++y) {
        if (picture.pixelColor(home.x, y) == line) {
            rows << y;
        }
    }
    QVERIFY(rows.size() >= 5);
    QCOMPARE(rows.last() - rows.first() + 1, rows.size()); // one plate, no gap

    const int before = int(game().playRows().size());
    const qreal dpr = board().devicePixelRatioF();
    QStringList refused;
    for (int y : rows) {
        // Every row of the screen's pixels that shows this row of the picture.
        for (int part = 0; part < int(std::lround(dpr)); ++part) {
            const QPointF to = board().centralWidget()->mapTo(&board(), QPointF(home.x, y + part / dpr));
            QString move;
            onPanel([&move](frmPnlPlay& p) {
                move = p.lblPlayerNo->text().trimmed() + u' ' + p.lblFrom->text().trimmed() + u'>'
                    + p.lblTo->text().trimmed();
            });
            const int panels = panelsSeen();
            dragTo(off(5), to);
            if (panelsSeen() == panels || move != u"07 5>6") {
                refused << QStringLiteral("row %1 (+%2): %3 %4")
                               .arg(y - home.y)
                               .arg(part)
                               .arg(move, child<QLabel>(QStringLiteral("lblExplain"))->text());
            }
            QVERIFY(!outline()->isVisible());
        }
    }
    QCOMPARE(refused.join(QStringLiteral("; ")), QString());
    QCOMPARE(int(game().playRows().size()), before); // every panel was cancelled
    QVERIFY(model().lblOff[5].visible);
}

void tst_frmMainDrag::dragCutShortByAWindowLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("keys"); // as xdotool names them
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("window"); // what opens: a box's text, or the window's class
    QTest::addColumn<QString>("answer"); // the box's button, or how the window is left
    QTest::newRow("U, answered No") << "u" << int(Qt::Key_U) << Qt::KeyboardModifiers() << "Undo '00 at bat: '?"
                                    << "No";
    QTest::newRow("U, answered Yes") << "u" << int(Qt::Key_U) << Qt::KeyboardModifiers() << "Undo '00 at bat: '?"
                                     << "Yes";
    QTest::newRow("C, the comments") << "c" << int(Qt::Key_C) << Qt::KeyboardModifiers() << "frmComments"
                                     << "close";
    QTest::newRow("S, a refusal") << "s" << int(Qt::Key_S) << Qt::KeyboardModifiers()
                                  << "You cannot skip a future batter while someone is at bat"
                                  << "OK";
    QTest::newRow("Alt+0, a refusal") << "alt+0" << int(Qt::Key_0) << Qt::KeyboardModifiers(Qt::AltModifier)
                                      << "Player already at bat"
                                      << "OK";
    QTest::newRow("Alt+1, the panel") << "alt+1" << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier)
                                      << "frmPnlPlay"
                                      << "close";
    QTest::newRow("Ctrl+O, the panel") << "ctrl+o" << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                       << "frmPnlPlay"
                                       << "close";
    QTest::newRow("Alt+U, the substitutions")
        << "alt+u" << int(Qt::Key_U) << Qt::KeyboardModifiers(Qt::AltModifier) << "frmSubsNew"
        << "close";
    // No key: a box that a timer opens takes the release, and only the board's being blocked tells it.
    QTest::newRow("a box from a timer") << "" << 0 << Qt::KeyboardModifiers() << QString(TIMER_BOX) << "OK";
}

// Catches a drag that carries into the next one when a window a key opened took its release: the
// outline stayed, the next press started no drag of its own, and its release dropped the first
// runner (a play nobody dragged, or nothing at all once Undo had moved him).
void tst_frmMainDrag::dragCutShortByAWindowLeavesNothingBehind()
{
    QFETCH(QString, keys);
    QFETCH(int, keyCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, window);
    QFETCH(QString, answer);
    if (onX() && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("xdotool is not installed: the mouse cannot go through the X server");
    }
    // "07" singles; "00" is at the plate.
    game().batterUp();
    QVERIFY(game().move(2, 3, {.play = QStringLiteral("Single")}));
    game().batterUp();
    showBoard();
    const auto before = game().playRows();
    const auto previous = platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());

    // "00" pressed and moved a little; the key opens its window while the button is held, and the
    // button comes up while the window is open.
    const QPointF batter = at(off(2));
    press(batter);
    moveTo(batter + QPointF(12, -10));
    QVERIFY(outline()->isVisible());
    QString opened;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<frmPnlPlay*>(top) && top->isVisible()) {
                    w = top;
                }
            }
        }
        if (!w || !w->isVisible()) {
            return;
        }
        poll.stop();
        auto* box = qobject_cast<QMessageBox*>(w);
        opened = box ? box->text() : QString::fromLatin1(w->metaObject()->className());
        // A panel leaves the board open to the mouse; a modal window does not.
        release(batter + QPointF(40, -60), !qobject_cast<frmPnlPlay*>(w));
        if (!w) {
            return;
        }
        if (box) {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove(u'&') == answer) {
                    QTest::mouseClick(b, Qt::LeftButton);
                }
            }
        } else if (auto* panel = qobject_cast<frmPnlPlay*>(w)) {
            panel->cmdCancel_Click();
        } else {
            w->close();
        }
        if (w && w->isVisible()) {
            w->close();
        }
    });
    poll.start();
    if (keys.isEmpty()) {
        QTimer::singleShot(0, this, [] { platform::msgBox(QString::fromLatin1(TIMER_BOX)); });
    } else if (onX()) {
        QVERIFY(xdotool({QStringLiteral("key"), keys}));
    } else {
        key(keyCode, modifiers);
    }
    QVERIFY(waitFor([&] { return !opened.isEmpty(); }));
    poll.stop();
    platform::setMsgBoxHandler(previous);
    QCOMPARE(opened, window);
    QVERIFY(waitFor([] { return !QApplication::activeModalWidget(); }));
    QVERIFY(!outline()->isVisible());
    const auto afterWindow = game().playRows();
    if (answer == u"Yes") {
        // His at-bat taken back: he is due up again.
        for (const ScriptedGame::PlayRow& row : afterWindow) {
            QVERIFY(!row.desc.startsWith(QStringLiteral("00 at bat")));
        }
        QVERIFY(!model().lblOff[2].visible);
        QVERIFY(model().lblOff[1].visible);
        QCOMPARE(model().lblOff[1].caption, QStringLiteral("00"));
    } else {
        QCOMPARE(afterWindow.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(afterWindow.at(i).desc, before.at(i).desc);
        }
        QVERIFY(model().lblOff[2].visible);
    }

    // The runner on first dragged to second: his own play, and nothing else, is stored.
    QString move;
    onPanel([&move](frmPnlPlay& p) {
        move = p.lblPlayerNo->text().trimmed() + u' ' + p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed();
        choose(p, QStringLiteral("Stolen base"));
    });
    const int panels = panelsSeen();
    dragTo(off(3), at(base(4)));
    QCOMPARE(panelsSeen(), panels + 1);
    QCOMPARE(move, QStringLiteral("07 3>4"));
    QVERIFY(!outline()->isVisible());
    QVERIFY(model().lblOff[4].visible);
    QCOMPARE(model().lblOff[4].caption, QStringLiteral("07"));
    QStringList added;
    const auto after = game().playRows();
    for (const ScriptedGame::PlayRow& row : after) {
        bool kept = false;
        for (const ScriptedGame::PlayRow& old : afterWindow) {
            kept = kept
                || boardtest::rowDiff(row,
                    {old.codes, old.desc, old.num, old.baseFrom, old.baseTo, old.pos, old.playerId, old.battingOrder})
                       .isEmpty();
        }
        // While a batter is up, a runner's play is followed by an empty row that goes on with his at-bat.
        if (!kept && !row.desc.trimmed().isEmpty()) {
            added << row.desc.trimmed();
        }
    }
    QCOMPARE(added.join(QStringLiteral(" | ")), QStringLiteral("07 Stolen base->2"));
    QVERIFY(after.size() >= afterWindow.size());
}

// Catches a press that starts no drag because an earlier drag never saw its release: the runner
// pressed is the one dropped, never the earlier one.
void tst_frmMainDrag::pressAlwaysStartsANewDrag()
{
    if (onX()) {
        QSKIP("the X server gives the button no second press before its release");
    }
    game().batterUp();
    QVERIFY(game().move(2, 3, {.play = QStringLiteral("Single")}));
    game().batterUp();
    showBoard();
    // "00" pressed and moved; his release went elsewhere.
    press(at(off(2)));
    moveTo(at(off(2)) + QPointF(10, -10));
    QString move;
    onPanel([&move](frmPnlPlay& p) {
        move = p.lblPlayerNo->text().trimmed() + u' ' + p.lblFrom->text().trimmed() + u'>' + p.lblTo->text().trimmed();
    });
    dragTo(off(3), at(base(4)));
    QCOMPARE(move, QStringLiteral("07 3>4"));
    QVERIFY(!outline()->isVisible());
}

QTEST_MAIN(tst_frmMainDrag)
#include "tst_frmMainDrag.moc"
