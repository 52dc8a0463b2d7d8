#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "BoardWindowFixture.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "ingame/ui/frmPnlPlay.h"
#include "maintenance/ui/frmBrowser.h"
#include "platform/dao/Database.h"
#include "support/MsgBoxScript.h"

namespace {

bool onX()
{
    return QGuiApplication::platformName() == u"xcb";
}

// The visitors' Coach as stored.
QString coach()
{
    return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT ifnull(Coach, '') FROM Team ORDER BY ID LIMIT 1"))
        .toString();
}

// Counts the presses the program receives, and those that came while the board's runner ran. Put
// in front of every other filter of the application, it sees each press before the board can
// refuse it.
class PressWatch : public QObject
{
public:
    explicit PressWatch(const frmMain& board)
        : m_board(board)
    {
        qApp->installEventFilter(this);
    }

    ~PressWatch() override
    {
        qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Through the window system a press comes to the window first, then to the widget under it.
        const bool delivered = onX() ? watched->isWindowType() : watched->isWidgetType();
        if (event->type() == QEvent::MouseButtonPress && delivered) {
            ++presses;
            running += m_board.isAnimating() ? 1 : 0;
        }
        return false;
    }

    int presses = 0;
    int running = 0;

private:
    const frmMain& m_board;
};

} // namespace

// The database browser beside the scoring board while the board records a play: the browser acts
// on nothing until the play is stored. On a real display the clicks go through the X server
// (xdotool), elsewhere into the windows as the window system delivers them.
class tst_frmMainBesideBrowser : public boardtest::BoardWindowFixture
{
    Q_OBJECT

private slots:
    void cleanup();

    void browserActsOnNothingWhileARunnerRuns_data();
    void browserActsOnNothingWhileARunnerRuns();

private:
    QLabel* off(int spot) const
    {
        return qobject_cast<QLabel*>(element("lblOff", spot));
    }

    // The fixture game's first half-inning with the browser open beside the board: the lead-off
    // batter singles (his figure running, act done to the browser as it runs), three fly outs end
    // the half-inning. Answers the game's Play, Inning and Stats rows as stored.
    QStringList halfInning(const QString& act);
    // A click through the window system at a point of the control.
    void clickAt(QWidget* w, QPoint at);
};

void tst_frmMainBesideBrowser::cleanup()
{
    const QStringList failures = boxes()->failures();
    const int pending = boxes()->pending();
    tearDown();
    QCOMPARE(failures, QStringList());
    QCOMPARE(pending, 0);
}

void tst_frmMainBesideBrowser::clickAt(QWidget* w, QPoint at)
{
    if (onX()) {
        const QPointF device = QPointF(w->mapToGlobal(at)) * w->devicePixelRatioF();
        QProcess::startDetached(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"),
                QString::number(int(device.x())),
                QString::number(int(device.y())),
                QStringLiteral("click"),
                QStringLiteral("1")});
    } else {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
}

QStringList tst_frmMainBesideBrowser::halfInning(const QString& act)
{
    setUp(testsupport::ScriptedGame::Storage::TempFile);
    game().makeCurrent();
    game().startFirstHalfInning();
    frmMain& b = showBoard();
    auto* browser = new frmBrowser([&b](qint32 gameId) { b.loadGame(gameId); }, &b);
    browser->show();
    const QPointer<frmBrowser> alive(browser);
    QTableView* grid = browser->DBGrid1;
    if (act == u"query") {
        QTest::keyClicks(browser->txtQuery, QStringLiteral("PRAGMA quick_check"));
    } else if (act == u"update") {
        QTest::keyClicks(browser->txtQuery, QStringLiteral("UPDATE Team SET Coach = 'Lou' WHERE ID = 1"));
    } else if (act == u"grid") {
        // A Team row's Coach typed into the grid, its editor left open.
        browser->activateWindow();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(browser));
        }();
        browser->cboTables->setFocus();
        while (browser->cboTables->currentText() != u"Team"
            && browser->cboTables->currentIndex() < browser->cboTables->count() - 1) {
            QTest::keyClick(browser->cboTables, Qt::Key_Down);
        }
        int column = 0;
        while (grid->model()->headerData(column, Qt::Horizontal).toString() != u"Coach") {
            ++column;
        }
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lou"));
    }
    // The click of the act (Issue Query, or the grid's next row, which commits the edit), seen to
    // reach the program within waitMs.
    PressWatch presses(b);
    const auto actClick = [&](int waitMs) {
        QWidget* target = act == u"grid" ? grid->viewport() : browser->cmdQuery;
        const QPoint point = act == u"grid" ? grid->visualRect(grid->model()->index(1, 0)).center()
                                            : browser->cmdQuery->rect().center();
        browser->raise(); // over the board and the panel where they overlap it
        const int before = presses.presses;
        clickAt(target, point);
        QTRY_VERIFY_WITH_TIMEOUT(presses.presses > before, waitMs);
    };

    b.setRunnerAnimation(true);
    click(off(1)); // the lead-off batter comes up
    QTimer poll;
    poll.setInterval(2);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!b.isAnimating()) {
            return;
        }
        poll.stop();
        actClick(600); // while the runner still runs
    });
    onPanel([&](frmPnlPlay& p) {
        if (act == u"update") {
            // The panel is open: the statement waits until the play is stored.
            actClick(2000);
            QCOMPARE(coach(), QString());
        } else if (!act.isEmpty()) {
            poll.start();
        }
        choose(p, QStringLiteral("Single"), QStringLiteral("7"));
    });
    drag(off(2), at(element("lblBase", 3)));
    [&] {
        QTRY_VERIFY(!b.isAnimating());
    }();
    poll.stop();
    if (act == u"query" || act == u"grid") {
        [&] {
            QCOMPARE(presses.running, 1);
        }();
    }
    b.setRunnerAnimation(false);
    QTest::qWait(250); // a reload that waited for the play runs now
    if (act == u"update") {
        actClick(2000); // the play is stored: the statement runs
    }

    for (int out = 0; out < 3; ++out) {
        click(off(1));
        onPanel([](frmPnlPlay& p) { choose(p, QStringLiteral("Fly out"), QStringLiteral("8")); });
        drag(off(2), at(widget(QStringLiteral("lblDugout(3)"))));
    }
    QStringList rows;
    const QString tables[] = {
        QStringLiteral("SELECT Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, PlayerID, BattingOrder FROM Play WHERE "
                       "GameID = ? ORDER BY ID"),
        QStringLiteral("SELECT * FROM Inning WHERE GameID = ? ORDER BY 1"),
        QStringLiteral("SELECT * FROM Stats WHERE GameID = ? ORDER BY 1"),
    };
    for (const QString& sql : tables) {
        for (const QVariantList& r : APPGLOB::gDatabase.queryRows(sql, {game().gameId()})) {
            QStringList cells;
            for (const QVariant& v : r) {
                cells << v.toString();
            }
            rows << cells.join(u'|');
        }
    }
    if (alive) {
        alive->close();
    }
    return rows;
}

void tst_frmMainBesideBrowser::browserActsOnNothingWhileARunnerRuns_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("Issue Query while the runner runs, PRAGMA quick_check") << "query";
    QTest::newRow("Team grid edit committed by a click while the runner runs") << "grid";
    QTest::newRow("Issue Query while the panel is open, UPDATE Team, again once stored") << "update";
}

// Catches a window beside the board that acts in the middle of a play: a query issued or a grid edit
// committed while the runner runs, or a statement's reload of the board while the panel is open,
// loaded the game again under the half-recorded play ("fmSetTagInfo error"), and the single was
// stored without the left-on-base mark of its runner.
void tst_frmMainBesideBrowser::browserActsOnNothingWhileARunnerRuns()
{
    QFETCH(QString, act);

    const QStringList undisturbed = halfInning(QString());
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(undisturbed.size() > 10);
    QCOMPARE(undisturbed.filter(QStringLiteral("Single")).value(0).section(u'|', 0, 0), QStringLiteral("1.*"));
    tearDown();

    const QStringList rows = halfInning(act);
    QCOMPARE(rows, undisturbed);
    if (act == u"update") {
        // Issued again once the play was stored, the statement ran.
        QCOMPARE(coach(), QStringLiteral("Lou"));
    }
}

QTEST_MAIN(tst_frmMainBesideBrowser)
#include "tst_frmMainBesideBrowser.moc"
