/*
 * Qt Test suite for the frmPurge window and its six purge boxes, indexed 0 to 5, where ticking a
 * box also ticks and greys the boxes below it. It checks that cascade, OK with nothing ticked,
 * which tables a purge empties and the result it answers, cancel keys, and that a failing purge
 * leaves every table as it was. init starts the working database through WorkingDbFixture, puts
 * one row in each of six tables and makes game 1 current. cleanup deletes the window and requires
 * every scripted message to have been shown.
 */
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "WorkingDbFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmPurge.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

// Each private slot runs as one test between init and cleanup; the _data slots feed their rows to
// the test of the same name.
class tst_frmPurge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cascadeTicksAndGreysTheBoxesBelow_data();
    void cascadeTicksAndGreysTheBoxesBelow();
    void okWithNothingTickedAsksForAChoice();
    void purgesAndAnswersWhatWasPurged_data();
    void purgesAndAnswersWhatWasPurged();
    void cancelKeysPurgeNothing_data();
    void cancelKeysPurgeNothing();
    void aFailedPurgeChangesNothing();

private:
    // Returns null when the window never becomes active, so QVERIFY(open()) fails there.
    frmPurge* open();
    // Clicks a purge box on its tick mark (the rest of its row is no part of the box).
    void tick(int index);
    qint64 count(const char* table);

    // Supplies the database and the message box script that tests add expectations to.
    testsupport::WorkingDbFixture m_db;
    // QPointer reads as null once the window is destroyed, and deleting null is harmless when a
    // test never opened one.
    QPointer<frmPurge> m_purge;
};

void tst_frmPurge::init()
{
    QVERIFY(m_db.start());
    // One default row per table, so the counts later are 1 for a kept table and 0 for a purged one
    // (six in all).
    for (const char* table : {"Stats", "Play", "Game", "Player", "Team", "League"}) {
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral(" DEFAULT VALUES"));
    }
    // Game 1 is made current so a purge of games can be seen resetting it to 0.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = 1"));
}

void tst_frmPurge::cleanup()
{
    delete m_purge;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

frmPurge* tst_frmPurge::open()
{
    // Created without a parent; cleanup deletes it.
    m_purge = new frmPurge;
    m_purge->show();
    m_purge->activateWindow();
    if (!QTest::qWaitForWindowActive(m_purge)) {
        return nullptr;
    }
    return m_purge;
}

void tst_frmPurge::tick(int index)
{
    QCheckBox* box = m_purge->chkPurge[size_t(index)];
    // Clicks 8 pixels in at half height, on the tick mark.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

qint64 tst_frmPurge::count(const char* table)
{
    return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toLongLong();
}

void tst_frmPurge::cascadeTicksAndGreysTheBoxesBelow_data()
{
    // Box indexes clicked in order. For example {5, 3} ticks box 5 by hand; box 3 then ticks and
    // greys boxes 4 and 5.
    QTest::addColumn<QList<int>>("clicks"); // the boxes clicked, in order
    QTest::addColumn<QString>("ticked"); // per box: x ticked, - not
    QTest::addColumn<QString>("enabled"); // per box: e enabled, g greyed
    QTest::newRow("nothing") << QList<int>() << "------"
                             << "eeeeee";
    QTest::newRow("plays") << QList<int> {5} << "-----x"
                           << "eeeeee";
    QTest::newRow("games") << QList<int> {4} << "----xx"
                           << "eeeeeg";
    QTest::newRow("all") << QList<int> {0} << "xxxxxx"
                         << "eggggg";
    // A second click on the same box unticks it and leaves every box free again.
    QTest::newRow("leagues ticked and unticked") << QList<int> {1, 1} << "------"
                                                 << "eeeeee";
    // Unticking box 2 also unticks box 4, ticked by hand before it.
    QTest::newRow("games by hand, teams on and off") << QList<int> {4, 2, 2} << "------"
                                                     << "eeeeee";
    QTest::newRow("plays by hand, rosters on") << QList<int> {5, 3} << "---xxx"
                                               << "eeeegg";
}

// Catches a box below a ticked one left unticked or still free, or one kept ticked when the box
// above is unticked.
void tst_frmPurge::cascadeTicksAndGreysTheBoxesBelow()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, ticked);
    QFETCH(QString, enabled);
    QVERIFY(open());
    for (int i : clicks) {
        tick(i);
    }
    QString gotTicked;
    QString gotEnabled;
    // Builds one character per box in box order, to compare with the row's strings.
    for (QCheckBox* box : m_purge->chkPurge) {
        gotTicked += box->isChecked() ? u'x' : u'-';
        gotEnabled += box->isEnabled() ? u'e' : u'g';
    }
    QCOMPARE(gotTicked, ticked);
    QCOMPARE(gotEnabled, enabled);
}

// Catches OK with nothing ticked deleting anything or closing the window.
void tst_frmPurge::okWithNothingTickedAsksForAChoice()
{
    QVERIFY(open());
    m_db.msg().expect(QStringLiteral("You must specify which data to purge"));
    QTest::mouseClick(m_purge->cmdOK, Qt::LeftButton);
    QVERIFY(m_purge->isVisible());
    // The Play row is still there, so nothing was deleted.
    QCOMPARE(count("Play"), 1);
    QCOMPARE(m_purge->result(), maintenance::PurgeOutcome::Nothing);
}

void tst_frmPurge::purgesAndAnswersWhatWasPurged_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("outcome");
    // One digit per table in the order listed, 1 kept and 0 purged. For example "00111" means Play
    // and Game emptied.
    QTest::addColumn<QString>("left"); // rows left in Play Game Player Team League
    QTest::addColumn<qint64>("currentGame");
    QTest::addColumn<QString>("status");
    // Purging only plays keeps game 1 current; purging games resets it to 0.
    QTest::newRow("plays") << 5 << int(maintenance::PurgeOutcome::Purged) << "01111" << qint64(1)
                           << "Purged all records in Play";
    QTest::newRow("games") << 4 << int(maintenance::PurgeOutcome::Games) << "00111" << qint64(0)
                           << "Purged all records in Inning";
    QTest::newRow("all") << 0 << int(maintenance::PurgeOutcome::Games) << "00000" << qint64(0)
                         << "Purged all records in League";
}

// Catches a purge that empties the wrong tables, keeps the current game after purging the games, or
// answers the wrong result.
void tst_frmPurge::purgesAndAnswersWhatWasPurged()
{
    QFETCH(int, box);
    QFETCH(int, outcome);
    QFETCH(QString, left);
    QFETCH(qint64, currentGame);
    QFETCH(QString, status);
    QVERIFY(open());
    tick(box);
    QTest::mouseClick(m_purge->cmdOK, Qt::LeftButton);
    QVERIFY(!m_purge->isVisible());
    QCOMPARE(int(m_purge->result()), outcome);
    QCOMPARE(m_purge->lblMessage->text(), status);
    QString got;
    for (const char* table : {"Play", "Game", "Player", "Team", "League"}) {
        got += QString::number(count(table));
    }
    QCOMPARE(got, left);
    // Stats is emptied by every row.
    QCOMPARE(count("Stats"), 0);
    QCOMPARE(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup")).toLongLong(), currentGame);
}

void tst_frmPurge::cancelKeysPurgeNothing_data()
{
    // Zero clicks Cancel; any other value is the key pressed on box 0.
    QTest::addColumn<int>("key"); // 0: the Cancel button
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter on a box") << int(Qt::Key_Return);
    QTest::newRow("Cancel") << 0;
}

// Catches Escape, Enter away from OK or Cancel running the purge.
void tst_frmPurge::cancelKeysPurgeNothing()
{
    QFETCH(int, key);
    QVERIFY(open());
    // Box 0 ticks every box, so a purge that ran would empty all tables.
    tick(0);
    if (key == 0) {
        QTest::mouseClick(m_purge->cmdCancel, Qt::LeftButton);
    } else {
        QTest::keyClick(m_purge->chkPurge[0], Qt::Key(key));
    }
    QVERIFY(!m_purge->isVisible());
    QCOMPARE(m_purge->result(), maintenance::PurgeOutcome::Nothing);
    // A sum of 2 shows the Play and League rows are both kept.
    QCOMPARE(count("Play") + count("League"), 2);
}

// Catches a purge that leaves some tables emptied when a later one fails, or says nothing.
void tst_frmPurge::aFailedPurgeChangesNothing()
{
    // The temporary trigger makes any delete from League abort with an error.
    APPGLOB::gDatabase.execute(QStringLiteral(
        "CREATE TEMP TRIGGER keepLeagues BEFORE DELETE ON League BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    QVERIFY(open());
    tick(0);
    m_db.msg().expectPrefix(QStringLiteral("Error purging data\r\n"));
    QTest::mouseClick(m_purge->cmdOK, Qt::LeftButton);
    QVERIFY(m_purge->isVisible());
    QCOMPARE(m_purge->result(), maintenance::PurgeOutcome::Nothing);
    // All six rows remain, so the deletes that ran before League failed were undone too.
    QCOMPARE(count("Stats") + count("Play") + count("Game") + count("Player") + count("Team") + count("League"), 6);
    // The current game stays 1 after the failure.
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup")).toLongLong(), 1);
}

QTEST_MAIN(tst_frmPurge)
#include "tst_frmPurge.moc"
