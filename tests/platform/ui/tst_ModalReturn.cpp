#include <map>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/ui/ModalReturn.h"

namespace {

// How long a window manager may take to hand the keyboard over on a machine busy with other work.
constexpr int BUSY_MACHINE_MS = 20000;

} // namespace

// The keyboard after modal windows close, each opened by the one shown before it, in the order the
// program's windows take: a dialog, the progress window of the work it starts, a message box of that
// work.
class tst_ModalReturn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyboardGoesBackAlongTheOpeners_data();
    void keyboardGoesBackAlongTheOpeners();
};

void tst_ModalReturn::initTestCase()
{
    platform::returnKeyboardAfterModalWindows();
}

void tst_ModalReturn::keyboardGoesBackAlongTheOpeners_data()
{
    QTest::addColumn<QStringList>("opened"); // each modal window opened by the one before, the first by "main"
    // The order they close in; windows named together close one after the other at once, as in one
    // call of the program.
    QTest::addColumn<QStringList>("closed");
    QTest::addColumn<QStringList>("holders"); // the window with the keyboard after each close

    QTest::newRow("box over a dialog") << QStringList {"dialog", "box"} << QStringList {"box", "dialog"}
                                       << QStringList {"dialog", "main"};
    QTest::newRow("progress window closes before its dialog")
        << QStringList {"dialog", "progress", "box"} << QStringList {"box", "progress", "dialog"}
        << QStringList {"progress", "dialog", "main"};
    // The work's guard outlives the dialog's accept(): the dialog goes right after the work's last box,
    // while its progress window is up.
    QTest::newRow("dialog closes before its progress window")
        << QStringList {"dialog", "progress", "box"} << QStringList {"box", "dialog", "progress"}
        << QStringList {"progress", "progress", "main"};
    QTest::newRow("dialog closes with the box, before its progress window")
        << QStringList {"dialog", "progress", "box"} << QStringList {"box dialog", "progress"}
        << QStringList {"progress", "main"};
}

// Catches a window that closes while a modal window it opened is still shown sending the keyboard to
// its own opener, which that modal window blocks (no window has it afterwards), or leaving it
// nowhere when the modal window closes in its turn.
void tst_ModalReturn::keyboardGoesBackAlongTheOpeners()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, closed);
    QFETCH(QStringList, holders);

    std::map<QString, QWidget*> windows;
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    main.setWindowTitle(QStringLiteral("main"));
    auto* mainLayout = new QVBoxLayout(&main);
    mainLayout->addWidget(new QLineEdit(&main));
    main.setGeometry(100, 100, 400, 300);
    windows[QStringLiteral("main")] = &main;
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The pointer rests on no window: no window manager whose focus follows it hands the keyboard on.
    QCursor::setPos(main.screen()->geometry().bottomRight() - QPoint(2, 2));

    QWidget* opener = &main; // each window belongs to its opener, all to main
    for (const QString& name : opened) {
        QDialog* window = nullptr;
        if (name == u"box") {
            auto* box = new QMessageBox(opener);
            box->setText(name);
            box->setStandardButtons(QMessageBox::Ok);
            window = box;
        } else {
            window = new QDialog(opener);
            auto* layout = new QVBoxLayout(window);
            layout->addWidget(new QLineEdit(window));
        }
        window->setObjectName(name);
        window->setWindowTitle(name);
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        // Shown as a user sees it, with the keyboard: QTest::qWaitForWindowActive would answer true at
        // once, while its opener has the keyboard, and the window would close before the window
        // manager had shown it.
        QTRY_VERIFY2_WITH_TIMEOUT(
            QGuiApplication::focusWindow() == window->windowHandle(), qPrintable(name), BUSY_MACHINE_MS);
        windows[name] = window;
        opener = window;
    }

    for (qsizetype i = 0; i < closed.size(); ++i) {
        for (const QString& name : closed.at(i).split(u' ')) {
            windows.at(name)->hide();
        }
        QWidget* holder = windows.at(holders.at(i));
        QTRY_VERIFY2_WITH_TIMEOUT(QGuiApplication::focusWindow() == holder->windowHandle(),
            qPrintable(QStringLiteral("after %1 closed: %2, not %3")
                           .arg(closed.at(i),
                               QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                              : QStringLiteral("none"),
                               holders.at(i))),
            BUSY_MACHINE_MS);
    }
}

QTEST_MAIN(tst_ModalReturn)
#include "tst_ModalReturn.moc"
