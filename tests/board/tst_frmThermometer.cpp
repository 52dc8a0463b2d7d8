#include <memory>
#include <stdexcept>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "board/ui/frmThermometer.h"
#include "support/UiTest.h"

class tst_frmThermometer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barFollowsProgressOverMaximum();
    void noMaximumKeepsTheBarEmpty();
    void messageLineKeepsItsTextWithoutANewOne();
    void doneFillsTheBarAndCloses();
    void refusesValuesThatAreNoSixteenBitNumbers();
    void otherWindowsTakeNoInputWhileItRuns();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmThermometer> m_window;
};

void tst_frmThermometer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_dir->path());
    m_window = std::make_unique<frmThermometer>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_frmThermometer::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

// Catches a bar drawn against the wrong scale or rounded off: half at 3 of 6, exactly full at 6.
void tst_frmThermometer::barFollowsProgressOverMaximum()
{
    frmThermometer& w = *m_window;
    QCOMPARE(w.Max, qint16(0));
    QCOMPARE(w.Prog, qint16(0));
    QCOMPARE(w.Fill->width(), 0);
    w.SetMax(6);
    w.SetProg(3, QStringLiteral("Writing teams"));
    QCOMPARE(w.fillWidth(), w.Gauge1->width() / 2.0);
    QCOMPARE(w.Label1->text(), QStringLiteral("Writing teams"));
    w.SetProg(6);
    QCOMPARE(w.fillWidth(), double(w.Gauge1->width()));
    QCOMPARE(w.Fill->width(), w.Gauge1->width());
    // Beyond the maximum the bar stays full; below 0 it stays empty.
    w.SetProg(9);
    QCOMPARE(w.Fill->width(), w.Gauge1->width());
    w.SetProg(-2);
    QCOMPARE(w.Fill->width(), 0);
}

// Catches a division by a maximum of 0 or a bar drawn without a maximum.
void tst_frmThermometer::noMaximumKeepsTheBarEmpty()
{
    frmThermometer& w = *m_window;
    w.SetMax(0);
    w.SetProg(5);
    QCOMPARE(w.fillWidth(), 0.0);
    QCOMPARE(w.Fill->width(), 0);
}

// Catches a progress step without a message blanking the message line.
void tst_frmThermometer::messageLineKeepsItsTextWithoutANewOne()
{
    frmThermometer& w = *m_window;
    QCOMPARE(w.Label1->text(), QString());
    w.SetMax(6);
    w.SetProg(1, QStringLiteral("Writing leagues"));
    w.SetProg(2);
    QCOMPARE(w.Label1->text(), QStringLiteral("Writing leagues"));
}

// Catches Done leaving the bar short, changing the message or the window open.
void tst_frmThermometer::doneFillsTheBarAndCloses()
{
    frmThermometer& w = *m_window;
    w.SetMax(6);
    w.SetProg(4, QStringLiteral("Writing innings"));
    w.Done();
    QCOMPARE(w.Prog, qint16(6));
    QCOMPARE(w.Fill->width(), w.Gauge1->width());
    QCOMPARE(w.Label1->text(), QStringLiteral("Writing innings"));
    QVERIFY(!w.isVisible());
}

// Catches a maximum that wraps past 32767 or a text taken as 0, and a refused value that still
// changes the window.
void tst_frmThermometer::refusesValuesThatAreNoSixteenBitNumbers()
{
    frmThermometer& w = *m_window;
    w.SetMax(6);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, w.SetMax(32768));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, w.SetMax(-40000));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, w.SetMax(QStringLiteral("six")));
    QCOMPARE(w.Max, qint16(6));
    w.SetMax(QStringLiteral("32767"));
    QCOMPARE(w.Max, qint16(32767));
    w.SetMax(2.5); // a half to the even neighbour
    QCOMPARE(w.Max, qint16(2));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, w.SetProg(70000, QStringLiteral("lost")));
    QCOMPARE(w.Prog, qint16(0));
    QCOMPARE(w.Label1->text(), QString());
}

// Catches a progress window that lets the board take clicks while the job runs.
void tst_frmThermometer::otherWindowsTakeNoInputWhileItRuns()
{
    QCOMPARE(QApplication::activeModalWidget(), m_window.get());
    QPushButton other(QStringLiteral("Backup"));
    int clicks = 0;
    connect(&other, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Through the window system, where modality is enforced.
    const QPoint middle = other.rect().center();
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(clicks, 0);
    m_window->Done();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(tst_frmThermometer)
#include "tst_frmThermometer.moc"
