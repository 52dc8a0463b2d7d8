/*
 * Helpers that drive Qt widgets in tests as a user would: they set up the environment and font,
 * open menus with mouse clicks, wait for the keyboard focus, type keys, play drags and drops, and
 * answer a real message box. Each QVERIFY or QTRY check returns from the helper when it fails and
 * marks the running test as failed; the caller carries on unless it checks for that.
 * dragSelectedText picks between a real drag and a played drop by the platform's name.
 * answerRealMessageBox swaps the message box handler in for one call and then puts the previous
 * handler back.
 */
#include "support/UiTest.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtTest>

#include "platform/MsgBox.h"
#include "platform/ui/QtMsgBoxHandler.h"

namespace testsupport {

void useTestScreens()
{
    // Only the offscreen platform is given the screens file; the option is added to the platform's
    // name, so a real display keeps its own screens.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        // The platform's options are split at ':', so the file's path must hold none.
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TV_TEST_SCREENS);
    }
}

void prepareUiTest(const QString& scratchDir)
{
    // Test mode sends QStandardPaths to test locations. The two variables send config and
    // temporary files into the scratch folder.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_HOME", QDir(scratchDir).filePath(QStringLiteral("config")).toUtf8());
    qputenv("TEMP", scratchDir.toUtf8());
    // The font is added once per process; later calls in the same program keep the font set the
    // first time. When the file cannot be loaded (id below 0), Qt's default font stays.
    static bool fontDone = false;
    if (!fontDone) {
        fontDone = true;
        const int id
            = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                QApplication::setFont(QFont(families.first(), 9));
            }
        }
    }
}

void chooseMenuItem(QMenuBar* bar, QMenu* menu, QAction* item)
{
    QVERIFY(bar && menu && item);
    // The way down from the menu bar: the menu's parent menus first.
    QList<QMenu*> path {menu};
    // Walks up from the target menu to the menu on the bar. For example, an item in File > Export
    // gives the path [File, Export].
    while (auto* parentMenu = qobject_cast<QMenu*>(path.first()->parentWidget())) {
        path.prepend(parentMenu);
    }
    // Each click lands on the middle of the menu's own action in its parent, first on the bar and
    // then in each submenu that was just opened.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.first()->menuAction()).center());
    QTRY_VERIFY(path.first()->isVisible());
    for (int i = 1; i < path.size(); ++i) {
        QMenu* parentMenu = path.at(i - 1);
        QTest::mouseClick(
            parentMenu, Qt::LeftButton, {}, parentMenu->actionGeometry(path.at(i)->menuAction()).center());
        QTRY_VERIFY(path.at(i)->isVisible());
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // The menus close once the item is triggered, so the closing of the top menu shows that the
    // choice went through.
    QTRY_VERIFY(!path.first()->isVisible());
}

void showWithFocusIn(QWidget& window, QWidget* focus)
{
    window.show();
    // Showing the window does not always make it active, so it is activated and then waited for
    // before focus is checked.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

void waitForKeyboardIn(QWidget* window)
{
    // The widget's top-level window must be the one whose native handle is the application's focus
    // window; a dialog that is only active in Qt terms does not pass.
    QTRY_COMPARE(QGuiApplication::focusWindow(), window->window()->windowHandle());
}

void typeKeys(QWidget* box, const QString& keys)
{
    for (const QChar c : keys) {
        // A tab is sent as the Tab key so that focus moves as it does for a user; every other
        // character is typed as text, one at a time.
        if (c == u'\t') {
            QTest::keyClick(box, Qt::Key_Tab);
        } else {
            QTest::keyClicks(box, QString(c));
        }
    }
}

namespace {

// A drag event whose proposed action is the one given: without a drag of this process under way the
// event would propose a copy whatever the source offers.
template <typename E> class Proposing : public E
{
public:
    using E::E;

    void propose(Qt::DropAction action)
    {
        // These protected members of QDropEvent hold what the drop proposes; setting both makes
        // the target see the given action in place of the default copy.
        this->m_defaultAction = action;
        this->m_dropAction = action;
    }
};

} // namespace

Qt::DropAction dropText(QWidget* target, const QString& text, Qt::DropAction proposed)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    // The offer always includes a copy, so a target that accepts only copies can still take the
    // drop.
    const Qt::DropActions offered = Qt::CopyAction | proposed;
    // Enter, move and drop are sent in that order because a widget takes a drop only after it has
    // accepted the enter and move events.
    Proposing<QDragEnterEvent> enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.propose(proposed);
    QApplication::sendEvent(target, &enter);
    Proposing<QDragMoveEvent> move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    move.propose(proposed);
    QApplication::sendEvent(target, &move);
    Proposing<QDropEvent> dropped(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    dropped.propose(proposed);
    QApplication::sendEvent(target, &dropped);
    // The action counts only if the target accepted the drop; otherwise the source would see no
    // action at all.
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

bool dragSelectedText(QWidget* source, QWidget* target)
{
    auto* line = qobject_cast<QLineEdit*>(source);
    QTextCursor selection;
    QWidget* surface = source;
    QPoint grab;
    if (line) {
        // A point over the selection's second character.
        const int second = line->selectionStart() + 1;
        for (int x = 0; x < line->width() && grab.isNull(); ++x) {
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == second) {
                grab = QPoint(x, line->height() / 2);
            }
        }
    } else {
        auto* plain = qobject_cast<QPlainTextEdit*>(source);
        auto* rich = qobject_cast<QTextEdit*>(source);
        // Any source that is not a line edit is taken to be a QPlainTextEdit or a QTextEdit; its
        // text is drawn on the viewport, so the press goes there.
        selection = plain ? plain->textCursor() : rich->textCursor();
        QTextCursor second = selection;
        second.setPosition(selection.selectionStart() + 1);
        grab = (plain ? plain->cursorRect(second) : rich->cursorRect(second)).center();
        surface = plain ? plain->viewport() : rich->viewport();
    }
    // Whether the text left the source is told by comparing the source's whole text before and
    // after the drag.
    const QString before = line ? line->text() : selection.document()->toPlainText();
    if (QGuiApplication::platformName() == u"offscreen") {
        // On the offscreen platform the drop is played, and the source's side is done here: if the
        // target took a move, the selected text is removed.
        const QString text = line ? line->selectedText() : selection.selection().toPlainText();
        if (dropText(target, text, Qt::MoveAction) == Qt::MoveAction) {
            if (line) {
                line->del();
            } else {
                selection.removeSelectedText();
            }
        }
    } else {
        // The source's drag runs an event loop of its own until the button comes up over the target.
        const QPoint over = target->rect().center();
        // The timer must be set before the press, because the source's drag runs its own event
        // loop that blocks until the button is released. The timer fires inside that loop, moves
        // the mouse over the target twice (one pixel apart, so the target gets a move) and
        // releases the button there.
        QTimer::singleShot(200, target, [target, over] {
            QTest::mouseMove(target, over);
            QTest::qWait(50);
            QTest::mouseMove(target, over + QPoint(1, 0));
            QTest::qWait(50);
            QTest::mouseRelease(target, Qt::LeftButton, {}, over + QPoint(1, 0));
        });
        QTest::mousePress(surface, Qt::LeftButton, {}, grab);
        // Moving twice the start distance, in two steps, makes the source begin its drag.
        const int far = QApplication::startDragDistance() * 2;
        QTest::mouseMove(surface, grab + QPoint(far, 0));
        QTest::mouseMove(surface, grab + QPoint(far, far));
        QTest::qWait(50);
    }
    const QString after = line ? line->text() : selection.document()->toPlainText();
    return after != before;
}

QString answerRealMessageBox(const std::function<void()>& act)
{
    // setMsgBoxHandler hands back the handler it replaces, which is put back once act has
    // returned.
    const auto previous = platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());
    QString shown;
    QObject owner;
    // The poll belongs to the local owner, so it is deleted when the function returns, even if no
    // box ever came; shown then stays empty.
    whenModal<QMessageBox>(&owner, [&shown](QMessageBox* box) {
        shown = box->text();
        waitForKeyboardIn(box);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    });
    act();
    platform::setMsgBoxHandler(previous);
    return shown;
}

} // namespace testsupport
