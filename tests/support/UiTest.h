#pragma once

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTimer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace testsupport {

// Before the application is made (a test's initMain): under the offscreen platform, gives it the
// screens of tests/support/screens.json in place of its own: "laptop-1366x768" (the primary screen),
// "small-1024x768" and "x2-2560x1440" (at a scale factor of 2: 1280x720 for the program), side by
// side. (The platform keeps its screens in the order of their names, the first one primary.) Under a real display
// (QT_QPA_PLATFORM other than "offscreen") the display's own screens stay.
void useTestScreens();

// Prepares a window test: a known font for stable text metrics, and XDG_CONFIG_HOME / TEMP pointed
// at the given scratch folder so that no test touches the user's files.
void prepareUiTest(const QString& scratchDir);

// Chooses a menu item with the mouse as a user does: the menu's title on the bar, then each
// submenu on the way down, then the item; a failing step fails the running test.
void chooseMenuItem(QMenuBar* bar, QMenu* menu, QAction* item);

// Shows the window, makes it active and waits until focus is in the widget; a failing wait fails
// the running test.
void showWithFocusIn(QWidget& window, QWidget* focus);

// Waits until the window has the keyboard (it is the application's focus window), as a user sees it
// before answering it; a failing wait fails the running test. QTest::qWaitForWindowActive does not
// tell that: it answers true for a dialog as soon as the window it belongs to has the keyboard, before
// the window manager has even shown the dialog.
void waitForKeyboardIn(QWidget* window);

// Keys into a box as a user types them: the text, each "\t" a Tab.
void typeKeys(QWidget* box, const QString& keys);

// Drops text on the widget (a text box, or the viewport of one of several lines) as a drag from
// another program ends there, the drag offering a copy and the proposed action (a move, as a text
// box's own drag proposes). Answers the action the drop ended with, as the drag's source learns it:
// Qt::IgnoreAction when the target did not accept it.
Qt::DropAction dropText(QWidget* target, const QString& text, Qt::DropAction proposed = Qt::CopyAction);

// Drags the text selected in a text box (one line or several) onto the middle of target with the
// mouse and drops it there; answers whether the text left the source (the drop ended as a move). On a
// real display the drag is the source's own, as a user's is. The offscreen platform ends every drag at
// once, before any drop; there the drop is played as dropText plays it, proposing a move, and the
// source's end as Qt's text boxes end their drag: a drop taken as a move takes the selected text out.
bool dragSelectedText(QWidget* source, QWidget* target);

// Runs act with the program's real message box in place of a script, and answers the box it shows
// with Enter through the window that has the keyboard, as a user does. Answers the box's text ("" when
// none came).
QString answerRealMessageBox(const std::function<void()>& act);

// Runs script once a modal window of type W is the active one, polling while the caller blocks in
// the code that opens it; a window the script leaves open (a failed check) is closed, so that the
// test cannot hang. The poll belongs to owner.
template <typename W> void whenModal(QObject* owner, std::function<void(W*)> script)
{
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, script] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<W> guard(w);
        script(w);
        if (guard && guard->isVisible()) {
            guard->reject();
        }
    });
    poll->start();
}

// Runs open, which shows a modal window of type W (its exec() returns only when the window closes),
// and hands that window to answer as soon as it is shown. Answers whether such a window opened.
template <typename W> bool answerModal(const std::function<void()>& open, const std::function<void(W*)>& answer)
{
    bool seen = false;
    QObject owner;
    whenModal<W>(&owner, [&seen, &answer](W* w) {
        seen = true;
        answer(w);
    });
    open();
    return seen;
}

} // namespace testsupport
