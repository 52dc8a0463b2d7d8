#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include "QueryBoxWindow.h"
#include "WorkingDbFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/dao/Error.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/FullDisk.h"
#include "support/MsgBoxScript.h"

// The two query boxes of the support windows, the database browser's and the support editor's, run
// whatever text the user types. Whatever that text holds, the program's own connection must come
// back as it was (in no transaction the text opened, with no temporary table or setting of the text
// left on it): what a box reports as done is stored, and the program's own saves keep working, stored,
// journalled and synced.
class tst_QueryBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noTextLeavesATransactionOpen_data();
    void noTextLeavesATransactionOpen();
    void noTextTakesTheProgramsSaves_data();
    void noTextTakesTheProgramsSaves();
    void savesAfterATextStayJournalledAndSynced_data();
    void savesAfterATextStayJournalledAndSynced();

private:
    using Box = testsupport::QueryBoxWindow::Box;

    // Opens the window of the box; the browser shows the Team table.
    bool open(Box box);
    // Issues text into the box and checks its answer: done when refusal is empty, else a refusal whose
    // words hold refusal.
    void issueChecked(const QString& text, const QString& refusal, bool pasted = false);
    // The team window's save of V and the player window's save of VP1.
    void saveTeamAndPlayer();
    roster::TeamRecord team(const QString& name);
    roster::PlayerRecord player();

    testsupport::WorkingDbFixture m_db;
    testsupport::QueryBoxWindow m_window;
    qint64 m_player = 0;
};

namespace {

// V's comments before the team window empties them.
const QString OLD_COMMENTS
    = QStringLiteral("Comments of V that the team window empties; no copy may stay in the file!");

} // namespace

void tst_QueryBoxes::initTestCase()
{
    // Under every connection of the test, so that the syncs of a save can be traced.
    testsupport::installDiskLayer();
}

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
        if (name == QStringLiteral("V")) {
            record.comments = OLD_COMMENTS;
        }
        QVERIFY(roster::saveTeam(record) != 0);
    }
    roster::PlayerRecord vp1;
    vp1.lastName = QStringLiteral("VP1");
    m_player = roster::savePlayer(team(QStringLiteral("V")).id, vp1);
    QVERIFY(m_player != 0);
}

void tst_QueryBoxes::cleanup()
{
    m_window.close();
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

bool tst_QueryBoxes::open(Box box)
{
    return m_window.open(
        box, [](qint32) {}, 0, QStringLiteral("Team"));
}

void tst_QueryBoxes::issueChecked(const QString& text, const QString& refusal, bool pasted)
{
    if (!refusal.isEmpty()) {
        if (m_window.box == Box::Browser) {
            m_db.msg().expectPrefix(QStringLiteral("Error #23 Executing Query\r\n"));
        } else {
            m_db.msg().expectPrefix(QStringLiteral("Error executing query\r\n23:  "));
        }
    } else if (m_window.box == Box::Support) {
        m_db.msg().expect(QStringLiteral("Query executed normally"));
    }
    m_window.issue(text, pasted);
    QCOMPARE(m_db.msg().pending(), 0);
    if (!refusal.isEmpty()) {
        QVERIFY2(m_db.msg().shown().last().contains(refusal), qPrintable(m_db.msg().shown().last()));
    }
}

void tst_QueryBoxes::saveTeamAndPlayer()
{
    try {
        roster::TeamRecord v = team(QStringLiteral("V"));
        QVERIFY(v.id != 0);
        v.city = QStringLiteral("Town1");
        v.comments.clear();
        QCOMPARE(roster::saveTeam(v), v.id);
        roster::PlayerRecord vp1 = player();
        QCOMPARE(vp1.id, m_player);
        vp1.comments = QStringLiteral("Town1");
        QCOMPARE(roster::savePlayer(vp1.teamId, vp1), m_player);
    } catch (const dao::Error& e) {
        QFAIL(qPrintable(QStringLiteral("A save failed: ") + e.text()));
    }
}

roster::TeamRecord tst_QueryBoxes::team(const QString& name)
{
    const auto found = roster::teams(name);
    return found.empty() ? roster::TeamRecord {} : found.front();
}

roster::PlayerRecord tst_QueryBoxes::player()
{
    const auto found = roster::onePlayer(m_player);
    return found.empty() ? roster::PlayerRecord {} : found.front();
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
    QVERIFY(m_window.open(Box(box), [](qint32) {}));

    // The statement that would open, end or name a transaction is refused in words.
    const QString refusal = QStringLiteral("may not begin, end or name a transaction or savepoint");
    if (m_window.box == Box::Browser) {
        m_db.msg().expectPrefix(QStringLiteral("Error #23 Executing Query\r\n"));
    } else {
        m_db.msg().expectPrefix(QStringLiteral("Error executing query\r\n23:  "));
    }
    m_window.issue(text);
    QCOMPARE(m_db.msg().pending(), 0);
    QVERIFY2(m_db.msg().shown().last().contains(refusal), qPrintable(m_db.msg().shown().last()));

    if (m_window.box == Box::Support) {
        m_db.msg().expect(QStringLiteral("Query executed normally"));
    }
    m_window.issue(QStringLiteral("UPDATE Team SET Coach = 'Zed' WHERE Name = 'V'"));
    if (m_window.box == Box::Browser) {
        QCOMPARE(m_window.browser->lblCaption->text(), QStringLiteral(" : 0 Records : 1 records affected."));
    }

    // An ordinary save of a team through the program's own function.
    roster::TeamRecord home = team(QStringLiteral("H"));
    home.coach = QStringLiteral("Ray");
    try {
        QCOMPARE(roster::saveTeam(home), home.id);
    } catch (const dao::Error& e) {
        QFAIL(qPrintable(QStringLiteral("The team's save failed: ") + e.text()));
    }

    m_window.close();
    APPGLOB::gmCloseDatabase();
    QVERIFY(frame::openWorkingDatabase(APPGLOB::gDatabase, m_db.filePath(QStringLiteral("tally.mdb"))).ok);
    QCOMPARE(team(QStringLiteral("V")).coach, QStringLiteral("Zed"));
    QCOMPARE(team(QStringLiteral("V")).city, city);
    QCOMPARE(team(QStringLiteral("H")).coach, QStringLiteral("Ray"));
}

void tst_QueryBoxes::noTextTakesTheProgramsSaves_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("refusal"); // words of the refusal; empty when the box reports it done
    QTest::addColumn<QString>("coach"); // V's coach after the close, as the text left it

    const QString journalMode = QStringLiteral("may not set the journal mode");
    const QString nul = QStringLiteral("holds a NUL character");
    for (const Box box : {Box::Browser, Box::Support}) {
        const char* name = box == Box::Browser ? "browser" : "support editor";
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", name, what) << int(box);
        };
        row("a temporary table named Team")
            << QStringLiteral("CREATE TEMP TABLE Team AS SELECT * FROM main.Team") << false << QString() << QString();
        row("a temporary table named Player") << QStringLiteral("CREATE TEMP TABLE Player AS SELECT * FROM main.Player")
                                              << false << QString() << QString();
        row("a temporary view named Team") << QStringLiteral("CREATE TEMP VIEW Team AS SELECT * FROM main.Team WHERE 0")
                                           << false << QString() << QString();
        row("synchronous off") << QStringLiteral("PRAGMA synchronous=0") << false << QString() << QString();
        row("journal off") << QStringLiteral("PRAGMA journal_mode=OFF") << false << journalMode << QString();
        row("journal in a log") << QStringLiteral("PRAGMA journal_mode=WAL") << false << journalMode << QString();
        row("the journal mode read") << QStringLiteral("PRAGMA journal_mode") << false << QString() << QString();
        row("secure delete off") << QStringLiteral("PRAGMA secure_delete=0") << false << QString() << QString();
        row("exclusive locking") << QStringLiteral("PRAGMA locking_mode=EXCLUSIVE") << false << QString() << QString();
        row("query only") << QStringLiteral("PRAGMA query_only=1") << false << QString() << QString();
        row("an update, a NUL and a select") << QStringLiteral("UPDATE Team SET Coach = 'Nul' WHERE Name = 'V';")
                + QChar(0) + QStringLiteral(" SELECT 2")
                                             << true << nul << QString();
        row("a NUL alone") << QString(QChar(0)) << true << nul << QString();
        row("vacuum") << QStringLiteral("VACUUM") << false << QStringLiteral("does not compact the file") << QString();
    }
    QTest::addRow("browser: a select and an update")
        << int(Box::Browser) << QStringLiteral("SELECT Name FROM Team; UPDATE Team SET Coach = 'Sel' WHERE Name = 'V'")
        << false << QString() << QStringLiteral("Sel");
}

// Catches a typed text whose temporary table or view, or whose setting, stays on the program's
// connection and takes or weakens its later saves (stored in a copy thrown away at the close, not
// journalled, not synced, old texts left readable, refused as read-only); a journal mode kept in the
// file; a pasted NUL that hangs the window; a VACUUM refused in SQLite's bare words; and the statements
// after a SELECT dropped unseen.
void tst_QueryBoxes::noTextTakesTheProgramsSaves()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, refusal);
    QFETCH(QString, coach);
    QVERIFY(open(Box(box)));
    issueChecked(text, refusal, pasted);
    if (text.startsWith(QStringLiteral("SELECT"))) {
        // The rows shown are the select's.
        QCOMPARE(m_window.browser->lblCaption->text(), QStringLiteral("2 Records ") + text);
        QCOMPARE(m_window.browser->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    }

    // The program's connection keeps its own settings.
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("PRAGMA synchronous")).toInt(), 3);
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("PRAGMA secure_delete")).toInt(), 1);
    QCOMPARE(roster::teams().size(), size_t(2)); // the team window lists the teams
    QCOMPARE(team(QStringLiteral("V")).coach, coach); // the program reads what the text stored

    saveTeamAndPlayer();
    QCOMPARE(team(QStringLiteral("V")).city, QStringLiteral("Town1"));

    m_window.close();
    APPGLOB::gmCloseDatabase();
    const QString path = m_db.filePath(QStringLiteral("tally.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count(OLD_COMMENTS.toUtf8()), qsizetype(0));
    file.close();
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(frame::openWorkingDatabase(APPGLOB::gDatabase, path).ok);
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    const roster::TeamRecord v = team(QStringLiteral("V"));
    QCOMPARE(v.city, QStringLiteral("Town1"));
    QCOMPARE(v.comments, QString());
    QCOMPARE(v.coach, coach);
    QCOMPARE(player().comments, QStringLiteral("Town1"));
}

void tst_QueryBoxes::savesAfterATextStayJournalledAndSynced_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text"); // empty: nothing typed
    QTest::addColumn<QString>("refusal");

    for (const Box box : {Box::Browser, Box::Support}) {
        const char* name = box == Box::Browser ? "browser" : "support editor";
        QTest::addRow("%s: nothing typed", name) << int(box) << QString() << QString();
        QTest::addRow("%s: synchronous off", name) << int(box) << QStringLiteral("PRAGMA synchronous=0") << QString();
        QTest::addRow("%s: journal off", name)
            << int(box) << QStringLiteral("PRAGMA journal_mode=OFF") << QStringLiteral("may not set the journal mode");
    }
}

// Catches a typed PRAGMA after which the program's saves make no journal or no sync of the journal,
// the file or the folder, so that a crash or a power cut during or after a save can tear or lose it.
void tst_QueryBoxes::savesAfterATextStayJournalledAndSynced()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QVERIFY(open(Box(box)));
    if (!text.isEmpty()) {
        issueChecked(text, refusal);
    }
    const testsupport::DiskUse trace;
    saveTeamAndPlayer();
    QVERIFY(trace.journal() > 0);
    QVERIFY(trace.journalSyncs() > 0);
    QVERIFY(trace.databaseSyncs() > 0);
    QVERIFY(trace.folderSyncs() > 0);
}

QTEST_MAIN(tst_QueryBoxes)
#include "tst_QueryBoxes.moc"
