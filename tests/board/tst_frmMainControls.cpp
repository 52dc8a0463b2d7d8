#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "BoardWindowFixture.h"
#include "RecordingWindows.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "ingame/ui/frmPnlPlay.h"
#include "platform/ui/ShellOpen.h"
#include "scoring/BoardObserver.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using boardtest::RecordingWindows;

// Every control the board offers in a play-entry state does something when used: no button or menu
// item is enabled with nothing behind it.
class tst_frmMainControls : public boardtest::BoardWindowFixture, public scoring::BoardObserver
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyEnabledControlAnswers_data();
    void everyEnabledControlAnswers();

private:
    // A fresh board on the fixture game in the named state ("no game", "0", "1", "3").
    void reach(const QString& state);
    bool inState(const QString& state);
    // The enabled buttons and menu items (reachable through enabled menus), by object name; the
    // Exit item last, since it closes the board.
    QStringList enabledControls();
    // Clicks the control; false when a menu item turned out disabled once its menu was open.
    bool use(const QString& name);

    void boardChanged(scoring::BoardPart) override;

    RecordingWindows* m_windows = nullptr;
    int m_modelChanges = 0;
    QStringList m_opened; // modal windows seen (and closed) while a control ran
    QList<QUrl> m_urls;
};

void tst_frmMainControls::cleanup()
{
    platform::setUrlOpener({});
    tearDown();
}

void tst_frmMainControls::boardChanged(scoring::BoardPart)
{
    ++m_modelChanges;
}

void tst_frmMainControls::reach(const QString& state)
{
    setUp();
    if (state != QLatin1String("no game")) {
        game().makeCurrent();
        game().startFirstHalfInning();
        game().batterUp();
        if (state == QLatin1String("0")) {
            // Ball four: the batter walks and the board waits for the next one.
            game().answer({.play = QStringLiteral("Walk")});
            game().pitches(u"BBBB");
        }
        if (state == QLatin1String("3")) {
            game().engine().fmSetStatus(QStringLiteral("Final"));
        }
    }
    showBoard();
    m_windows = &RecordingWindows::install(board(), [](RecordingWindows& w) { w.buildAll(); });
    model().addObserver(this);
}

bool tst_frmMainControls::inState(const QString& state)
{
    if (!board().isVisible()) {
        return false;
    }
    if (state == QLatin1String("no game")) {
        return game().current().glCurrentGameID == 0;
    }
    return game().current().glCurrentGameID == game().gameId() && model().iPlayEntryState == state.toShort();
}

QStringList tst_frmMainControls::enabledControls()
{
    QStringList names;
    for (const char* button : {"cmdBall", "cmdStrike", "cmdFoul", "cmdOut", "cmdSubstitute"}) {
        if (child<QPushButton>(QString::fromLatin1(button))->isEnabled()) {
            names << QString::fromLatin1(button);
        }
    }
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) {
                continue;
            }
            if (a->menu()) {
                walk(a->menu()->actions());
            } else {
                names << a->objectName();
            }
        }
    };
    walk(board().menuBar()->actions());
    if (names.removeAll(QStringLiteral("mnuFileExit")) > 0) {
        names << QStringLiteral("mnuFileExit");
    }
    return names;
}

bool tst_frmMainControls::use(const QString& name)
{
    if (auto* button = board().findChild<QPushButton*>(name)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    auto* item = board().findChild<QAction*>(name);
    if (!item) {
        qWarning("no item %s", qPrintable(name));
        return false;
    }
    // The way down from the menu bar, as a mouse goes; a menu brings its items up to date as it opens.
    QList<QMenu*> path;
    for (QMenu* m : board().findChildren<QMenu*>()) {
        if (m->actions().contains(item)) {
            path << m;
        }
    }
    while (!path.isEmpty()) {
        auto* parentMenu = qobject_cast<QMenu*>(path.first()->parentWidget());
        if (!parentMenu) {
            break;
        }
        path.prepend(parentMenu);
    }
    if (path.isEmpty()) {
        return false;
    }
    QMenuBar* bar = board().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.first()->menuAction()).center());
    if (!QTest::qWaitFor([&path] { return path.first()->isVisible(); }, 2000)) {
        qWarning("menu of %s not open", qPrintable(name));
    }
    for (int i = 1; i < path.size(); ++i) {
        QTest::mouseClick(
            path.at(i - 1), Qt::LeftButton, {}, path.at(i - 1)->actionGeometry(path.at(i)->menuAction()).center());
    }
    const bool offered = item->isEnabled();
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        path.at(i)->hide();
    }
    if (!offered) {
        return false; // switched off as its menu opened: not offered after all
    }
    testsupport::chooseMenuItem(bar, path.last(), item);
    return true;
}

void tst_frmMainControls::everyEnabledControlAnswers_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("mustBeOn"); // a few controls the state is known to offer
    QTest::newRow("no game") << QStringLiteral("no game") << QStringList {"mnuGameNew", "mnuLeagueInfo"};
    QTest::newRow("0, between batters") << QStringLiteral("0") << QStringList {"mnuUndo", "mnuFinalize"};
    QTest::newRow("1, batter up") << QStringLiteral("1") << QStringList {"cmdBall", "cmdOut", "mnuFinalize"};
    QTest::newRow("3, final") << QStringLiteral("3") << QStringList {"mnuUnfinalize", "mnuReports"};
}

// Catches a button or menu item left enabled in a state where it does nothing: each one must open a
// window, show a message, open a page or change the board's model. Message boxes are answered No or
// Cancel, windows are closed unused, so nothing a control asks about is done.
void tst_frmMainControls::everyEnabledControlAnswers()
{
    QFETCH(QString, state);
    QFETCH(QStringList, mustBeOn);
    reach(state);
    QVERIFY(inState(state));
    const QStringList controls = enabledControls();
    for (const QString& name : mustBeOn) {
        QVERIFY2(controls.contains(name), qPrintable(name + u' ' + controls.join(u' ')));
    }
    platform::setUrlOpener([this](const QUrl& url) {
        m_urls << url;
        return true;
    });
    // Modal windows are closed as soon as they show; the control that opened them then returns.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            m_opened << modal->objectName();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        }
    });
    closer.start();

    QStringList dead;
    for (const QString& name : controls) {
        if (!inState(state)) {
            model().removeObserver(this);
            reach(state);
        }
        testsupport::ScopedMsgBoxScript answers; // every box answered No or Cancel
        answers->onFailure = [](const QString&) {
        };
        onPanel([](frmPnlPlay&) {});
        const int panels = panelsSeen();
        m_windows->calls.clear();
        m_modelChanges = 0;
        m_opened.clear();
        m_urls.clear();
        const int shownBefore = int(QApplication::topLevelWidgets().size());
        const auto* item = board().findChild<QAction*>(name);
        const bool checkedBefore = item && item->isChecked();
        if (!use(name)) {
            continue;
        }
        QTest::qWait(30); // a panel or window opened after the click returned
        const bool toggled = item && item->isCheckable() && item->isChecked() != checkedBefore;
        const bool answered = toggled || !m_windows->calls.isEmpty() || !answers->shown().isEmpty()
            || m_modelChanges > 0 || !m_opened.isEmpty() || !m_urls.isEmpty() || panelsSeen() > panels
            || !board().isVisible() || int(QApplication::topLevelWidgets().size()) > shownBefore;
        if (!answered) {
            dead << name;
        }
    }
    model().removeObserver(this);
    QVERIFY2(dead.isEmpty(), qPrintable(dead.join(u' ')));
}

QTEST_MAIN(tst_frmMainControls)
#include "tst_frmMainControls.moc"
