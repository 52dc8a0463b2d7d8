/*
 * Drives the scoring board window in UI tests on a scripted game kept in a temporary folder, with
 * message boxes scripted so that any unexpected one fails the test. setUp builds the folder, the
 * box script and the game. showBoard then builds and wires the board and waits for it to be
 * exposed and active. tearDown takes everything down again. Mouse helpers send events to the
 * board's window at points mapped into board coordinates. onPanel polls every 5 ms for a visible
 * play panel, runs the test body on it once, and cancels the panel if the body left it open.
 */
#include "BoardWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "ingame/ui/frmPnlPlay.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

namespace boardtest {

// Compares each field as text and collects one entry per mismatch, joined by "; ". For example,
// num 3 against 4 gives Num: "3" instead of "4". The result is empty when every field matches.
QString rowDiff(const testsupport::ScriptedGame::PlayRow& a, const Row& e)
{
    QStringList d;
    const auto check = [&d](const char* what, const QString& actual, const QString& expected) {
        if (actual != expected) {
            d << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(QLatin1String(what), actual, expected);
        }
    };
    check("Codes", a.codes, e.codes);
    check("Desc", a.desc, e.desc);
    check("Num", QString::number(a.num), QString::number(e.num));
    check("BaseFrom", QString::number(a.baseFrom), QString::number(e.baseFrom));
    check("BaseTo", QString::number(a.baseTo), QString::number(e.baseTo));
    check("Pos", QString::number(a.pos), QString::number(e.pos));
    check("PlayerID", a.playerId, e.playerId);
    check("BattingOrder", QString::number(a.battingOrder), QString::number(e.battingOrder));
    return d.join(QStringLiteral("; "));
}

BoardWindowFixture::BoardWindowFixture() = default;

BoardWindowFixture::~BoardWindowFixture()
{
    tearDown();
}

void BoardWindowFixture::setUp(testsupport::ScriptedGame::Storage storage)
{
    tearDown(); // whatever an earlier test left behind goes first
    m_dir = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_dir->path());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + text));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(storage);
    // Reset here so panelsSeen counts only the panels of the current test.
    m_panelsSeen = 0;
}

frmMain& BoardWindowFixture::showBoard()
{
    m_board = std::make_unique<frmMain>(m_game->engine());
    m_board->setRunnerAnimation(false);
    app::wireBoard(*m_board);
    m_board->show();
    // A failed wait only warns, so the test goes on and fails later on what it checks.
    if (!QTest::qWaitForWindowExposed(m_board.get())) {
        qWarning("board not exposed");
    }
    m_board->activateWindow();
    if (!QTest::qWaitForWindowActive(m_board.get())) {
        qWarning("board not active");
    }
    return *m_board;
}

void BoardWindowFixture::tearDown()
{
    // The poll is stopped first so that no pending timeout runs a test body while the board and
    // game are torn down.
    if (m_panelPoll) {
        m_panelPoll->stop();
        m_panelPoll->deleteLater();
        m_panelPoll = nullptr;
    }
    // The board takes its play panel off the engine when it goes; the script answers again after.
    m_board.reset();
    // The check is needed because tearDown also runs from setUp and from the destructor, before
    // any game exists.
    if (m_game) {
        m_game->engine().setPlayStep(m_game.get());
    }
    // The game, the box script and then the folder are released in the reverse of setUp's order,
    // so the folder is removed only after what was built in it.
    m_game.reset();
    m_boxes.reset();
    m_dir.reset();
}

testsupport::ScriptedGame& BoardWindowFixture::game()
{
    return *m_game;
}

scoring::BoardModel& BoardWindowFixture::model()
{
    return m_game->board();
}

frmMain& BoardWindowFixture::board()
{
    return *m_board;
}

testsupport::ScopedMsgBoxScript& BoardWindowFixture::boxes()
{
    return *m_boxes;
}

QString BoardWindowFixture::workDir() const
{
    return m_dir->path();
}

QWidget* BoardWindowFixture::widget(const QString& name) const
{
    QWidget* w = m_board->findChild<QWidget*>(name);
    if (!w) {
        qWarning("no control %s", qPrintable(name));
    }
    return w;
}

QWidget* BoardWindowFixture::element(const char* name, int index) const
{
    return widget(QString::fromLatin1(name) + u'(' + QString::number(index) + u')');
}

QPoint BoardWindowFixture::at(const QWidget* w) const
{
    // The centre of the widget's own rect is mapped up through its parents to board coordinates.
    return w->mapTo(m_board.get(), w->rect().center());
}

QPoint BoardWindowFixture::bareGrass() const
{
    QWidget* surface = m_board->centralWidget();
    const board::FieldGeometry& f = m_board->field();
    // Scans a 4-pixel grid row by row between the y of ptSpot[4] and ptSpot[2]. It returns the
    // first point that is far from ptSpot[2] to ptSpot[5] and has no child control under it. When
    // none is found, it warns and returns a null point.
    for (int y = f.ptSpot[4].y; y < f.ptSpot[2].y; y += 4) {
        for (int x = 0; x < surface->width(); x += 4) {
            bool far = true;
            for (int spot = 2; spot <= 5; ++spot) {
                const QPoint d = QPoint(x, y) - QPoint(f.ptSpot[size_t(spot)].x, f.ptSpot[size_t(spot)].y);
                // Compares squared distances against 3600. For example, an offset of (40,50) gives
                // 1600+2500=4100, so the point counts as far.
                far = far && d.x() * d.x() + d.y() * d.y() > 60 * 60;
            }
            if (far && !surface->childAt(x, y)) {
                return surface->mapTo(m_board.get(), QPoint(x, y));
            }
        }
    }
    qWarning("no bare grass");
    return {};
}

void BoardWindowFixture::drag(const QWidget* from, QPoint to)
{
    QWindow* win = m_board->windowHandle();
    const QPoint start = at(from);
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    // The midpoint move makes the drag pass an intermediate position. From (100,100) to (300,200),
    // it passes (200,150).
    QTest::mouseMove(win, (start + to) / 2);
    QTest::mouseMove(win, to);
    QTest::mouseRelease(win, Qt::LeftButton, {}, to);
}

void BoardWindowFixture::click(const QWidget* w, Qt::MouseButton button)
{
    QTest::mouseClick(m_board->windowHandle(), button, {}, at(w));
}

void BoardWindowFixture::hover(QPoint to)
{
    QTest::mouseMove(m_board->windowHandle(), to);
}

void BoardWindowFixture::key(int k, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    // When the focus is in another window, or nothing has it, the key goes to the board itself.
    if (!target || target->window() != m_board.get()) {
        target = m_board.get();
    }
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

void BoardWindowFixture::onPanel(const std::function<void(frmPnlPlay&)>& body)
{
    // The timer is created once and parented to the fixture, then reused by later calls.
    if (!m_panelPoll) {
        m_panelPoll = new QTimer(this);
        m_panelPoll->setInterval(5);
    }
    // Drops the previous body, so only the latest one runs.
    m_panelPoll->disconnect();
    connect(m_panelPoll, &QTimer::timeout, this, [this, body] {
        QPointer<frmPnlPlay> panel;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // When several panels are visible, the last one in the list is used.
            if (auto* p = qobject_cast<frmPnlPlay*>(w); p && p->isVisible()) {
                panel = p;
            }
        }
        if (!panel) {
            return;
        }
        // Stopped before body runs, so the body runs only once even if it spins the event loop.
        m_panelPoll->stop();
        ++m_panelsSeen;
        body(*panel);
        // The QPointer turns null if the body deleted the panel, so the cancel is skipped then.
        if (panel && panel->isVisible()) {
            panel->cmdCancel_Click();
        }
    });
    m_panelPoll->start();
}

int BoardWindowFixture::panelsSeen() const
{
    return m_panelsSeen;
}

void BoardWindowFixture::choose(frmPnlPlay& panel, const QString& play, const QString& defense)
{
    // Only exact text matches count. The first one is clicked at the centre of its rect in
    // viewport coordinates.
    const auto found = panel.lstPlay->findItems(play, Qt::MatchExactly);
    if (found.isEmpty()) {
        qWarning("play %s not offered", qPrintable(play));
        return;
    }
    QTest::mouseClick(
        panel.lstPlay->viewport(), Qt::LeftButton, {}, panel.lstPlay->visualItemRect(found.first()).center());
    // An empty defense leaves the fielders field as it is.
    if (!defense.isEmpty()) {
        panel.txtDefense->clear();
        QTest::keyClicks(panel.txtDefense, defense);
    }
    QTest::mouseClick(panel.cmdOK, Qt::LeftButton);
}

QString BoardWindowFixture::v(const char* jersey) const
{
    return QString::number(m_game->visitor(QLatin1String(jersey)));
}

QString BoardWindowFixture::h(const char* jersey) const
{
    return QString::number(m_game->home(QLatin1String(jersey)));
}

} // namespace boardtest
