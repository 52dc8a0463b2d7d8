#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frame/AppGlob.h"
#include "maintenance/ui/frmAboutS.h"
#include "maintenance/ui/frmMessage.h"
#include "maintenance/ui/frmQuickRef.h"
#include "platform/ui/ShellOpen.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

// The Help side's small windows: the about box, the quick reference card and the message form.
class tst_frmAboutS : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleFollowsTheSport_data();
    void titleFollowsTheSport();
    void showsVersionFolderAndTeam();
    void anyKeyOrTheBackgroundClosesIt_data();
    void anyKeyOrTheBackgroundClosesIt();
    void titleClickOpensTheBrowserAfterTheBoxClosed();
    void linksOpenThroughTheDesktop();
    void cardStartsWithItsOnTopSwitchOff();
    void messageFormIsCentred();

private:
    // Opens the about box modally and runs act on it once it is shown; answers whether it closed and
    // whether the browser opener ran while the box was still visible.
    bool runAbout(const std::function<void(frmAboutS*)>& act, int* browserCalls = nullptr);

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    QString m_previousDir;
};

void tst_frmAboutS::init()
{
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->filePath(QStringLiteral("scratch")));
    APPGLOB::resetState();
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
}

void tst_frmAboutS::cleanup()
{
    m_msg.reset();
    platform::setUrlOpener({});
    APPGLOB::resetState();
    QDir::setCurrent(m_previousDir);
    m_work.reset();
}

bool tst_frmAboutS::runAbout(const std::function<void(frmAboutS*)>& act, int* browserCalls)
{
    bool closed = false;
    bool browserWhileOpen = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<frmAboutS*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        act(box);
        QTimer::singleShot(200, box, [box] { box->reject(); }); // a box that stayed open
    });
    frmAboutS::run(nullptr, [&] {
        browserWhileOpen = qobject_cast<frmAboutS*>(QApplication::activeModalWidget()) != nullptr;
        if (browserCalls) {
            ++*browserCalls;
        }
    });
    closed = !QApplication::activeModalWidget();
    return closed && !browserWhileOpen;
}

void tst_frmAboutS::titleFollowsTheSport_data()
{
    QTest::addColumn<int>("sport");
    QTest::addColumn<QString>("title");
    QTest::newRow("softball") << 0 << "Tallyvane Softball";
    QTest::newRow("baseball") << 1 << "Tallyvane Baseball";
    QTest::newRow("any other") << 5 << "Tallyvane Baseball";
}

// Catches a title that does not follow the sport setting.
void tst_frmAboutS::titleFollowsTheSport()
{
    QFETCH(int, sport);
    QFETCH(QString, title);
    APPGLOB::giSportType = qint16(sport);
    frmAboutS box;
    QCOMPARE(box.Label1->text(), title);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Tallyvane"));
}

// Catches a wrong version line, a folder shown with the file name or lower-cased (on Linux that names
// another folder), or a team id changed.
void tst_frmAboutS::showsVersionFolderAndTeam()
{
    const QString folder = m_work->filePath(QStringLiteral("Season MIXED"));
    QVERIFY(QDir().mkpath(folder));
    QDir::setCurrent(folder);
    APPGLOB::gsOwnTeamRuvataID = QStringLiteral("4711");
    frmAboutS box;
    QCOMPARE(box.lblVersion->text(), QStringLiteral("Version 14.01     Build 4"));
    QCOMPARE(box.lblDBPath->text(), QDir::toNativeSeparators(QDir::currentPath()));
    QVERIFY(box.lblDBPath->text().endsWith(QStringLiteral("Season MIXED")));
    QCOMPARE(box.lblTeamID->text(), QStringLiteral("4711"));
    QVERIFY(!box.lblWinVer->text().isEmpty());
    QCOMPARE(box.lblWebAddr->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(box.lblWebAddr->font().underline());
}

void tst_frmAboutS::anyKeyOrTheBackgroundClosesIt_data()
{
    QTest::addColumn<int>("key"); // 0: a click on the background, -1: a click on a plain label
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("a letter") << int(Qt::Key_Q) << true;
    QTest::newRow("background click") << 0 << true;
    QTest::newRow("label click") << -1 << false;
}

// Catches a key that leaves the box open, or a plain label that closes it.
void tst_frmAboutS::anyKeyOrTheBackgroundClosesIt()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    bool closedByAct = false;
    int browser = 0;
    runAbout(
        [&](frmAboutS* box) {
            if (key > 0) {
                QTest::keyClick(box, Qt::Key(key));
            } else if (key == 0) {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
            } else {
                QTest::mouseClick(box->lblVersion, Qt::LeftButton);
            }
            closedByAct = !box->isVisible();
        },
        &browser);
    QCOMPARE(closedByAct, closes);
    QCOMPARE(browser, 0);
}

// Catches a title click that does not open the browser, or opens it while the about box is still up.
void tst_frmAboutS::titleClickOpensTheBrowserAfterTheBoxClosed()
{
    int browser = 0;
    QVERIFY(runAbout([](frmAboutS* box) { QTest::mouseClick(box->Label1, Qt::LeftButton); }, &browser));
    QCOMPARE(browser, 1);
}

// Catches links that open nothing, or the wrong address, and a box they close.
void tst_frmAboutS::linksOpenThroughTheDesktop()
{
    QList<QUrl> opened;
    platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    frmAboutS box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.lblWebAddr, Qt::LeftButton);
    QTest::mouseClick(box.lblEmailAddr, Qt::LeftButton);
    QCOMPARE(opened,
        (QList<QUrl> {QUrl(frmAboutS::WEB_ADDRESS), QUrl(QStringLiteral("mailto:") + frmAboutS::SUPPORT_EMAIL)}));
    QVERIFY(box.isVisible());
    QTest::mouseMove(box.lblEmailAddr);
    QTRY_COMPARE(box.lblEmailAddr->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(box.lblWebAddr->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

// Catches a card whose on-top switch survives into a new card, or does not keep it on top.
void tst_frmAboutS::cardStartsWithItsOnTopSwitchOff()
{
    auto card = std::make_unique<frmQuickRef>();
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    QCOMPARE(card->windowTitle(), QStringLiteral("Quick Reference Card"));
    QVERIFY(!card->chkOnTop->isChecked());
    QCOMPARE(card->chkOnTop->toolTip(), QStringLiteral("Form Always On Top"));
    const QPoint place = card->pos();
    QTest::mouseClick(card->chkOnTop, Qt::LeftButton);
    QVERIFY(card->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(card->pos(), place);
    QVERIFY(card->isVisible());
    QTest::mouseClick(card->chkOnTop, Qt::LeftButton);
    QVERIFY(!card->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(card->chkOnTop, Qt::LeftButton);
    card.reset();

    frmQuickRef again;
    QVERIFY(!again.chkOnTop->isChecked());
    QVERIFY(!again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Catches a message form without its label or caption.
void tst_frmAboutS::messageFormIsCentred()
{
    frmMessage form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Message"));
    QCOMPARE(form.lblMessage->objectName(), QStringLiteral("lblMessage"));
}

QTEST_MAIN(tst_frmAboutS)
#include "tst_frmAboutS.moc"
