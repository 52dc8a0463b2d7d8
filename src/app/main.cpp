#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tallyvane Baseball"));
    w.resize(640, 480);
    w.show();
    return QApplication::exec();
}
