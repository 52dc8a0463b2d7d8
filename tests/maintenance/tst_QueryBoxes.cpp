#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "WorkingDbFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/dao/Error.h"
#include "roster/TeamRecords.h"
#include "support/MsgBoxScript.h"

// The two query boxes of the support windows, the database browser's and the support editor's, run
// whatever text the user types on the program's own connection. Whatever that text holds, the
// connection must come back in no transaction the text opened: what a box reports as done is stored,
// and the program's own saves keep working.
class tst_QueryBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noTextLeavesATransactionOpen_data();
    void noTextLeavesATransactionOpen();

private:
    enum class Box
    {
        Browser,
        Support,
    };

    // Types text into the box of the open window and presses its query button.
    void issue(const QString& text);
    roster::TeamRecord team(const QString& name);

    testsupport::WorkingDbFixture m_db;
    Box m_box = Box::Browser;
    QPointer<frmBrowser> m_browser;
    QPointer<frmTechSupp> m_support;
};

void tst_QueryBoxes::init()
{
    QVERIFY(m_db.start());
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('North', 9)"));
    const qint32 league = qint32(APPGLOB::gDatabase.lastInsertId());
    for (const QString& name : {QStringLiteral("V"), QStringLiteral("H")}) {
        roster::TeamRecord record;
        record.name = name;
        record.leagueId = league;
        record.city = QStringLiteral("Home");
        QVERIFY(roster::saveTeam(record) != 0);
    }
}

void tst_QueryBoxes::cleanup()
{
    delete m_browser;
    delete m_support;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

void tst_QueryBoxes::issue(const QString& text)
{
    QTextEdit* box = m_box == Box::Browser ? m_browser->txtQuery : m_support->txtQuery;
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::mouseClick(m_box == Box::Browser ? m_browser->cmdQuery : m_support->cmdQuery, Qt::LeftButton);
}

roster::TeamRecord tst_QueryBoxes::team(const QString& name)
{
    const auto found = roster::teams(name);
    return found.empty() ? roster::TeamRecord {} : found.front();
}

void tst_QueryBoxes::noTextLeavesATransactionOpen_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("city"); // V's city after the text, stored or not

    const QString update = QStringLiteral("UPDATE Team SET City = 'Elm' WHERE Name = 'V'");
    for (const Box box : {Box::Browser, Box::Support}) {
        const char* name = box == Box::Browser ? "browser" : "support editor";
        QTest::addRow("%s: BEGIN", name) << int(box) << QStringLiteral("BEGIN") << QStringLiteral("Home");
        QTest::addRow("%s: SAVEPOINT s", name) << int(box) << QStringLiteral("SAVEPOINT s") << QStringLiteral("Home");
        QTest::addRow("%s: begin and an update in one text", name)
            << int(box) << QStringLiteral("begin; ") + update << QStringLiteral("Home");
        QTest::addRow("%s: an update and then a savepoint", name)
            << int(box) << update + QStringLiteral("; savepoint s") << QStringLiteral("Elm");
        QTest::addRow("%s: COMMIT with nothing begun", name)
            << int(box) << QStringLiteral("/* done */ COMMIT") << QStringLiteral("Home");
    }
}

// Catches a typed BEGIN or SAVEPOINT (alone, after a comment or in a text of several statements)
// that leaves the connection inside its transaction: every later save of the program then fails,
// and the change the box reported is rolled back unseen when the file closes.
void tst_QueryBoxes::noTextLeavesATransactionOpen()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, city);
    m_box = Box(box);
    QWidget* window = nullptr;
    if (m_box == Box::Browser) {
        m_browser = new frmBrowser([](qint32) {});
        window = m_browser;
    } else {
        m_support = new frmTechSupp(0, [](qint32) {});
        window = m_support;
    }
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // The statement that would open, end or name a transaction is refused in words.
    const QString refusal = QStringLiteral("may not begin, end or name a transaction or savepoint");
    if (m_box == Box::Browser) {
        m_db.msg().expectPrefix(QStringLiteral("Error #23 Executing Query\r\n"));
    } else {
        m_db.msg().expectPrefix(QStringLiteral("Error executing query\r\n23:  "));
    }
    issue(text);
    QCOMPARE(m_db.msg().pending(), 0);
    QVERIFY2(m_db.msg().shown().last().contains(refusal), qPrintable(m_db.msg().shown().last()));

    if (m_box == Box::Support) {
        m_db.msg().expect(QStringLiteral("Query executed normally"));
    }
    issue(QStringLiteral("UPDATE Team SET Coach = 'Zed' WHERE Name = 'V'"));
    if (m_box == Box::Browser) {
        QCOMPARE(m_browser->lblCaption->text(), QStringLiteral(" : 0 Records : 1 records affected."));
    }

    // An ordinary save of a team through the program's own function.
    roster::TeamRecord home = team(QStringLiteral("H"));
    home.coach = QStringLiteral("Ray");
    try {
        QCOMPARE(roster::saveTeam(home), home.id);
    } catch (const dao::Error& e) {
        QFAIL(qPrintable(QStringLiteral("The team's save failed: ") + e.text()));
    }

    delete m_browser;
    delete m_support;
    APPGLOB::gmCloseDatabase();
    QVERIFY(frame::openWorkingDatabase(APPGLOB::gDatabase, m_db.filePath(QStringLiteral("tally.mdb"))).ok);
    QCOMPARE(team(QStringLiteral("V")).coach, QStringLiteral("Zed"));
    QCOMPARE(team(QStringLiteral("V")).city, city);
    QCOMPARE(team(QStringLiteral("H")).coach, QStringLiteral("Ray"));
}

QTEST_MAIN(tst_QueryBoxes)
#include "tst_QueryBoxes.moc"
