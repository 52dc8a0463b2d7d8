#include "support/UiTest.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QtTest>

#include "platform/MsgBox.h"
#include "platform/ui/QtMsgBoxHandler.h"

namespace testsupport {

void useTestScreens()
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        // The platform's options are split at ':', so the file's path must hold none.
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TV_TEST_SCREENS);
    }
}

void prepareUiTest(const QString& scratchDir)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_HOME", QDir(scratchDir).filePath(QStringLiteral("config")).toUtf8());
    qputenv("TEMP", scratchDir.toUtf8());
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
    while (auto* parentMenu = qobject_cast<QMenu*>(path.first()->parentWidget())) {
        path.prepend(parentMenu);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.first()->menuAction()).center());
    QTRY_VERIFY(path.first()->isVisible());
    for (int i = 1; i < path.size(); ++i) {
        QMenu* parentMenu = path.at(i - 1);
        QTest::mouseClick(
            parentMenu, Qt::LeftButton, {}, parentMenu->actionGeometry(path.at(i)->menuAction()).center());
        QTRY_VERIFY(path.at(i)->isVisible());
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!path.first()->isVisible());
}

void showWithFocusIn(QWidget& window, QWidget* focus)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

void waitForKeyboardIn(QWidget* window)
{
    QTRY_COMPARE(QGuiApplication::focusWindow(), window->window()->windowHandle());
}

void typeKeys(QWidget* box, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == u'\t') {
            QTest::keyClick(box, Qt::Key_Tab);
        } else {
            QTest::keyClicks(box, QString(c));
        }
    }
}

void dropText(QWidget* target, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

QString answerRealMessageBox(const std::function<void()>& act)
{
    const auto previous = platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());
    QString shown;
    QObject owner;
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
