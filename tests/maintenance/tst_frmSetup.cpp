/*
 * Tests the setup dialog frmSetup against the working database provided by WorkingDbFixture. Each
 * test opens the dialog, types into its boxes with real key and mouse events, saves, and then
 * reads the Setup and Statistics tables and the APPGLOB copies of the settings. An expected
 * message box is announced to the fixture's script before the action that shows it, and cleanup
 * fails the test if any announced message never appeared. Data rows probe each count's range, the
 * order in which boxes are checked, and where focus lands. Other tests cover the any-number
 * options, reading settings back at the next start, recounting season averages after an innings
 * change, heading names, a failed save, and the hidden sport selector.
 */
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "WorkingDbFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmSetup.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

class tst_frmSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validationReportsTheFirstFailure_data();
    void validationReportsTheFirstFailure();
    void countOptionsSeedAndEmptyTheirBoxes();
    void saveIsReadBackByTheNextStart();
    void derivedStatisticsFollowAChangeOfInnings();
    void headingsShareOneNameAndRefuseAnotherStatistics();
    void aFailedSaveChangesNothing();
    void sportSelectorAppearsOnADoubleClickOnly();

private:
    // Returns null when the dialog does not become the active window, so QVERIFY(open()) stops the
    // test there.
    frmSetup* open();
    // Clears the box by selecting all and pressing Backspace, then types the new text key by key.
    // The box's validator and change handlers therefore see real edits. Empty text leaves the box
    // empty.
    void replaceText(QLineEdit* box, const QString& text);
    QVariant value(const QString& sql);

    testsupport::WorkingDbFixture m_db;
    // Turns null once the dialog is deleted, so the delete in cleanup is harmless after a test has
    // already deleted it.
    QPointer<frmSetup> m_setup;
    // The directory that was current before the fixture started. cleanup restores it.
    QString m_previousDir;
};

void tst_frmSetup::init()
{
    // Saved before the fixture starts, so cleanup can return to it.
    m_previousDir = QDir::currentPath();
    QVERIFY(m_db.start());
}

void tst_frmSetup::cleanup()
{
    // The dialog goes before the fixture closes the database it writes to.
    delete m_setup;
    const int pending = m_db.finish();
    // The directory is restored before the compare, because a failing QCOMPARE returns from
    // cleanup and would skip anything after it.
    QDir::setCurrent(m_previousDir);
    QCOMPARE(pending, 0); // every expected message was shown
}

frmSetup* tst_frmSetup::open()
{
    // Each call makes a new parentless dialog. Tests that open it again delete the previous one
    // first.
    m_setup = new frmSetup;
    m_setup->show();
    m_setup->activateWindow();
    if (!QTest::qWaitForWindowActive(m_setup)) {
        return nullptr;
    }
    return m_setup;
}

void tst_frmSetup::replaceText(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

QVariant tst_frmSetup::value(const QString& sql)
{
    return APPGLOB::gDatabase.queryValue(sql);
}

void tst_frmSetup::validationReportsTheFirstFailure_data()
{
    QTest::addColumn<QString>("batters");
    QTest::addColumn<QString>("fielders");
    QTest::addColumn<QString>("innings");
    // A non-empty message is the one refusal expected. "focused" is the objectName of the box that
    // must hold focus afterwards.
    QTest::addColumn<QString>("message"); // empty: the save goes through
    QTest::addColumn<QString>("focused");
    const QString batters = QStringLiteral("Invalid number of batters");
    const QString fielders = QStringLiteral("Invalid number of fielders");
    const QString innings = QStringLiteral("Invalid number of innings.  3 - 12 allowed.");
    // The rows sit on and just past each edge. Batters are accepted from 7 to 30, fielders from 7
    // to 10, and innings from 3 to 12.
    QTest::newRow("batters 6") << "6"
                               << "9"
                               << "9" << batters << "txtBatters";
    QTest::newRow("batters 7") << "7"
                               << "9"
                               << "9" << QString() << QString();
    QTest::newRow("batters 30") << "30"
                                << "9"
                                << "9" << QString() << QString();
    QTest::newRow("batters 31") << "31"
                                << "9"
                                << "9" << batters << "txtBatters";
    // An emptied batters box is not an error; it saves as "any number".
    QTest::newRow("batters emptied") << ""
                                     << "9"
                                     << "9" << QString() << QString();
    QTest::newRow("fielders 6") << "9"
                                << "6"
                                << "9" << fielders << "txtFielders";
    QTest::newRow("fielders 7") << "9"
                                << "7"
                                << "9" << QString() << QString();
    QTest::newRow("fielders 10") << "9"
                                 << "10"
                                 << "9" << QString() << QString();
    QTest::newRow("fielders 11") << "9"
                                 << "11"
                                 << "9" << fielders << "txtFielders";
    QTest::newRow("innings 2") << "9"
                               << "9"
                               << "2" << innings << "txtInnings";
    QTest::newRow("innings 3") << "9"
                               << "9"
                               << "3" << QString() << QString();
    QTest::newRow("innings 12") << "9"
                                << "9"
                                << "12" << QString() << QString();
    QTest::newRow("innings 13") << "9"
                                << "9"
                                << "13" << innings << "txtInnings";
    // The innings box, unlike the count boxes, refuses empty or non-numeric text.
    QTest::newRow("innings not a number") << "9"
                                          << "9"
                                          << "ab" << innings << "txtInnings";
    QTest::newRow("innings empty") << "9"
                                   << "9"
                                   << "" << innings << "txtInnings";
    // With every box wrong, only the batters message is shown. Boxes are checked in the order
    // batters, fielders, innings.
    QTest::newRow("all wrong: batters first") << "31"
                                              << "11"
                                              << "13" << batters << "txtBatters";
    QTest::newRow("fielders before innings") << "9"
                                             << "11"
                                             << "13" << fielders << "txtFielders";
}

// Catches a count accepted out of its range (or refused inside it), more than one message, the
// focus left elsewhere, or Enter not saving.
void tst_frmSetup::validationReportsTheFirstFailure()
{
    QFETCH(QString, batters);
    QFETCH(QString, fielders);
    QFETCH(QString, innings);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QVERIFY(open());
    // Choosing the fixed options enables the batters and fielders boxes, so they can be typed
    // into.
    QTest::mouseClick(m_setup->optFixed, Qt::LeftButton);
    QTest::mouseClick(m_setup->optFixedF, Qt::LeftButton);
    replaceText(m_setup->txtBatters, batters);
    replaceText(m_setup->txtFielders, fielders);
    replaceText(m_setup->txtInnings, innings);
    if (!message.isEmpty()) {
        // Announced before the save, because the message appears during the Return key press.
        m_db.msg().expect(message);
    }
    // Return in the innings box must act as Save.
    QTest::keyClick(m_setup->txtInnings, Qt::Key_Return);

    if (message.isEmpty()) {
        QCOMPARE(m_setup->result(), int(QDialog::Accepted));
        QCOMPARE(value(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), batters.toInt());
        QCOMPARE(value(QStringLiteral("SELECT Fielders FROM Setup WHERE ID = 1")).toInt(), fielders.toInt());
        QCOMPARE(value(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1")).toInt(), innings.toInt());
    } else {
        QVERIFY(m_setup->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // After a refusal nothing is stored. Batters keeps the shipped 0 ("any number") and
        // innings keeps the shipped 9.
        QCOMPARE(value(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1")).toInt(), 9);
    }
}

// Catches an any-number count shown with a number or editable, a fixed count without its seed, and a
// box emptied by hand not read back as any number.
void tst_frmSetup::countOptionsSeedAndEmptyTheirBoxes()
{
    QVERIFY(open()); // the shipped row: any number of batters and fielders
    QVERIFY(m_setup->optVariable->isChecked());
    QVERIFY(m_setup->optVariableF->isChecked());
    // In the any-number state the box is empty and disabled.
    QCOMPARE(m_setup->txtBatters->text(), QString());
    QVERIFY(!m_setup->txtBatters->isEnabled());
    QVERIFY(!m_setup->txtFielders->isEnabled());

    QTest::mouseClick(m_setup->optFixed, Qt::LeftButton);
    QVERIFY(m_setup->txtBatters->isEnabled());
    // Switching to fixed seeds the box with 9.
    QCOMPARE(m_setup->txtBatters->text(), QStringLiteral("9"));
    replaceText(m_setup->txtBatters, QStringLiteral("12"));
    QTest::mouseClick(m_setup->optFixedF, Qt::LeftButton);
    QCOMPARE(m_setup->txtFielders->text(), QStringLiteral("9"));
    QTest::mouseClick(m_setup->optVariableF, Qt::LeftButton);
    // Switching back to any number empties and disables the box.
    QCOMPARE(m_setup->txtFielders->text(), QString());
    QVERIFY(!m_setup->txtFielders->isEnabled());
    // The batters box accepts digits only, so the letter never reaches it.
    QTest::keyClicks(m_setup->txtBatters, QStringLiteral("x")); // digits only: swallowed
    QCOMPARE(m_setup->txtBatters->text(), QStringLiteral("12"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(value(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), 12);
    // Fielders left as any number are stored as 0.
    QCOMPARE(value(QStringLiteral("SELECT Fielders FROM Setup WHERE ID = 1")).toInt(), 0);
    // Saving also updates the in-memory copy of the setting.
    QCOMPARE(APPGLOB::giSetupBatters, qint16(12));
    delete m_setup;

    // A fixed count emptied by hand is stored as any number and opens as such.
    QVERIFY(open());
    QVERIFY(m_setup->optFixed->isChecked());
    QCOMPARE(m_setup->txtBatters->text(), QStringLiteral("12"));
    // An emptied fixed count is stored as 0, the same value as any number.
    replaceText(m_setup->txtBatters, QString());
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(value(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), 0);
    delete m_setup;
    QVERIFY(open());
    // A stored 0 opens with the any-number option selected.
    QVERIFY(m_setup->optVariable->isChecked());
}

// Catches a setting stored in the wrong column or not at all, or a copy the next start does not read.
void tst_frmSetup::saveIsReadBackByTheNextStart()
{
    QVERIFY(open());
    QTest::mouseClick(m_setup->optFixed, Qt::LeftButton);
    replaceText(m_setup->txtBatters, QStringLiteral("10"));
    QTest::mouseClick(m_setup->optFixedF, Qt::LeftButton);
    replaceText(m_setup->txtFielders, QStringLiteral("8"));
    replaceText(m_setup->txtInnings, QStringLiteral("7"));
    replaceText(m_setup->Text1, QStringLiteral("Metro League"));
    replaceText(m_setup->Text2, QStringLiteral("Season Stats"));
    replaceText(m_setup->txtStatHead[0], QStringLiteral("Bunts"));
    QTest::mouseClick(m_setup->chkRecap, Qt::LeftButton);
    // The click toggles the shipped "on" state to off.
    QTest::mouseClick(m_setup->chkDisplayStats, Qt::LeftButton); // the shipped row shows stats: now off
    replaceText(m_setup->txtWebAddr, QStringLiteral("https://up.example/send"));
    replaceText(m_setup->txtWebAddrGet, QStringLiteral("https://up.example/get"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(m_setup->result(), int(QDialog::Accepted));
    delete m_setup;

    // Closes the database and clears the globals, then starts again from the fixture's folder. The
    // copies then come only from what was stored.
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    QVERIFY(frame::startDatabase(m_db.dir()).ok);
    QCOMPARE(APPGLOB::giSetupBatters, qint16(10));
    QCOMPARE(APPGLOB::giSetupFielders, qint16(8));
    QCOMPARE(APPGLOB::giSetupInnings, qint16(7));
    QCOMPARE(APPGLOB::giInningRecap, qint16(1));
    QCOMPARE(APPGLOB::giDisplayStats, qint16(0));
    // The sport was never touched, so the shipped value comes back.
    QCOMPARE(APPGLOB::giSportType, qint16(1));
    QCOMPARE(APPGLOB::gsWebAddr, QStringLiteral("https://up.example/send"));
    QCOMPARE(APPGLOB::gsWebAddrGet, QStringLiteral("https://up.example/get"));
    QVERIFY(open());
    QCOMPARE(m_setup->Text1->text(), QStringLiteral("Metro League"));
    QCOMPARE(m_setup->Text2->text(), QStringLiteral("Season Stats"));
    QCOMPARE(m_setup->txtStatHead[0]->text(), QStringLiteral("Bunts"));
    // A heading is also written as the user code of the matching row in Statistics.
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser1'")).toString(),
        QStringLiteral("Bunts"));
}

// Catches a season left with stale averages after the innings changed, a recount done more than once,
// or one done when the innings stayed.
void tst_frmSetup::derivedStatisticsFollowAChangeOfInnings()
{
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9)"));
    db.execute(QStringLiteral("INSERT INTO Team (ID, Name, LeagueID) VALUES (1, 'Hawks', 1)"));
    // One hit in four at bats, with a stored average of 0 standing in for a stale value. A recount
    // makes it 1 / 4 = 0.25.
    db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats, "
                              "StatBatAvg) VALUES (1, 11, 'Player', 'YTD', 1, 4, 0)"));
    db.execute(QStringLiteral("CREATE TEMP TABLE recounts (n INTEGER)"));
    // The trigger adds one row to "recounts" for each row update of StatBatAvg, so the count shows
    // how many times the season was recounted.
    db.execute(QStringLiteral("CREATE TEMP TRIGGER countRecounts AFTER UPDATE OF StatBatAvg ON StatsYTD "
                              "BEGIN INSERT INTO recounts VALUES (1); END"));

    QVERIFY(open());
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton); // innings unchanged
    // Saving with the innings unchanged must leave the averages alone.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM recounts")).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT StatBatAvg FROM StatsYTD")).toDouble(), 0.0);
    delete m_setup;

    QVERIFY(open());
    replaceText(m_setup->txtInnings, QStringLiteral("7"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    // Changing innings from 9 to 7 recounts exactly once.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM recounts")).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT StatBatAvg FROM StatsYTD")).toDouble(), 0.25);
}

// Catches a blank heading stored under two different names, or a heading that takes another
// statistic's user code (which is unique) stored or failing half-way.
void tst_frmSetup::headingsShareOneNameAndRefuseAnotherStatistics()
{
    QVERIFY(open());
    // A heading of only spaces counts as blank.
    replaceText(m_setup->txtStatHead[2], QStringLiteral("   "));
    replaceText(m_setup->txtStatHead[3], QStringLiteral("Dives"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(m_setup->result(), int(QDialog::Accepted));
    // A blank heading falls back to its default name, User3, in both Setup and Statistics.
    QCOMPARE(value(QStringLiteral("SELECT StatHead3 FROM Setup WHERE ID = 1")).toString(), QStringLiteral("User3"));
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser3'")).toString(),
        QStringLiteral("User3"));
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser4'")).toString(),
        QStringLiteral("Dives"));
    delete m_setup;

    QVERIFY(open());
    replaceText(m_setup->txtInnings, QStringLiteral("7"));
    // "runs" clashes with another statistic whatever its letter case.
    replaceText(m_setup->txtStatHead[0], QStringLiteral("runs")); // another statistic's name, in any case
    m_db.msg().expect(QStringLiteral(
        "\"runs\" is already the name of another statistic.  Choose another name for user statistic 1."));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QVERIFY(m_setup->isVisible());
    // "Dives" is heading 4's name from the first save.
    replaceText(m_setup->txtStatHead[0], QStringLiteral("Dives")); // the name of another heading
    m_db.msg().expect(QStringLiteral("The user statistics 1 and 4 cannot both be named \"Dives\"."));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QVERIFY(m_setup->isVisible());
    // The innings change made with the refused headings is not stored either.
    QCOMPARE(value(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1")).toInt(), 9);
    QCOMPARE(value(QStringLiteral("SELECT StatHead1 FROM Setup WHERE ID = 1")).toString(), QStringLiteral("User1"));
    // The in-memory copy still holds the value from the first save.
    QCOMPARE(APPGLOB::giSetupInnings, qint16(9)); // as the first save left it

    // Headings may trade names among themselves.
    replaceText(m_setup->txtStatHead[0], QStringLiteral("User4"));
    replaceText(m_setup->txtStatHead[3], QStringLiteral("User1"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(m_setup->result(), int(QDialog::Accepted));
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser1'")).toString(),
        QStringLiteral("User4"));
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser4'")).toString(),
        QStringLiteral("User1"));
}

// Catches a save that stores part of the settings, or changes the copies, when the database fails.
void tst_frmSetup::aFailedSaveChangesNothing()
{
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER failUserCode BEFORE UPDATE ON Statistics "
                                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // Known values for the copies, so the test can show the failed save left them as they were.
    APPGLOB::giSetupInnings = 9;
    APPGLOB::gsWebAddr = QStringLiteral("https://before.example");
    QVERIFY(open());
    QTest::mouseClick(m_setup->optFixed, Qt::LeftButton);
    replaceText(m_setup->txtInnings, QStringLiteral("7"));
    replaceText(m_setup->txtStatHead[1], QStringLiteral("Dives"));
    replaceText(m_setup->txtWebAddr, QStringLiteral("https://after.example"));
    // A prefix is matched because the database's error text follows the heading.
    m_db.msg().expectPrefix(QStringLiteral("Error saving setup properties\r\n"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QVERIFY(m_setup->isVisible());
    // Fixed was chosen and the box seeded with 9, yet the stored batters are still 0.
    QCOMPARE(value(QStringLiteral("SELECT Batters FROM Setup WHERE ID = 1")).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1")).toInt(), 9);
    QCOMPARE(value(QStringLiteral("SELECT StatHead2 FROM Setup WHERE ID = 1")).toString(), QStringLiteral("User2"));
    QCOMPARE(value(QStringLiteral("SELECT UserCode FROM Statistics WHERE CompCode = 'statuser2'")).toString(),
        QStringLiteral("User2"));
    QCOMPARE(APPGLOB::giSetupInnings, qint16(9));
    QCOMPARE(APPGLOB::giSetupBatters, qint16(0));
    QCOMPARE(APPGLOB::gsWebAddr, QStringLiteral("https://before.example"));
}

// Catches a sport selector reachable without the double click, a sport lost when it was never shown,
// or Escape closing the dialog.
void tst_frmSetup::sportSelectorAppearsOnADoubleClickOnly()
{
    // Type 0 shows as "Softball" in the selector.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET Type = 0 WHERE ID = 1"));
    QVERIFY(open());
    // The selector is hidden yet already holds the stored sport.
    QVERIFY(!m_setup->cboSport->isVisible());
    QCOMPARE(m_setup->cboSport->currentText(), QStringLiteral("Softball"));
    // Escape must not close the dialog.
    QTest::keyClick(m_setup->txtInnings, Qt::Key_Escape);
    QVERIFY(m_setup->isVisible());
    // The double click on this label is the only way shown to reveal the sport selector and its
    // label.
    QTest::mouseDClick(m_setup->lblShowSport, Qt::LeftButton);
    QVERIFY(m_setup->cboSport->isVisible());
    QVERIFY(m_setup->lblSport->isVisible());
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    // A save with the sport merely shown keeps the stored type.
    QCOMPARE(value(QStringLiteral("SELECT Type FROM Setup WHERE ID = 1")).toInt(), 0);
    QCOMPARE(APPGLOB::giSportType, qint16(0));
    delete m_setup;

    QVERIFY(open());
    QTest::mouseDClick(m_setup->lblShowSport, Qt::LeftButton);
    m_setup->cboSport->setFocus();
    // Up moves one entry, from Softball to Baseball, which is stored as 1.
    QTest::keyClick(m_setup->cboSport, Qt::Key_Up); // Softball -> Baseball
    QCOMPARE(m_setup->cboSport->currentText(), QStringLiteral("Baseball"));
    QTest::mouseClick(m_setup->cmdSave, Qt::LeftButton);
    QCOMPARE(value(QStringLiteral("SELECT Type FROM Setup WHERE ID = 1")).toInt(), 1);
    QCOMPARE(APPGLOB::giSportType, qint16(1));
}

// Creates the application and runs every private slot as a test, with init and cleanup around
// each.
QTEST_MAIN(tst_frmSetup)
#include "tst_frmSetup.moc"
