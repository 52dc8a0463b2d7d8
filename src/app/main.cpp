#include <QApplication>
#include <QDir>
#include <QLockFile>

#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/ui/QtMsgBoxHandler.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    // The board decides when the program ends (its close can be refused while a play is pending);
    // the quick start guide or another modeless window left open must not keep it running.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setMsgBoxHandler(std::make_shared<platform::QtMsgBoxHandler>());

    const auto lock = app::takeInstanceLock();
    if (!lock) {
        return 1;
    }
    // The program works in the folder it is started in: "tally.mdb" is found there.
    const auto board = app::runStartup(QDir::currentPath());
    if (!board) {
        return 1;
    }
    QObject::connect(board.get(), &frmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
