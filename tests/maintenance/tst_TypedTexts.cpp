#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "QueryBoxWindow.h"
#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "maintenance/BoardGameReload.h"
#include "maintenance/TypedStatements.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmQueryRun.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "roster/TeamRecords.h"
#include "support/MsgBoxScript.h"
#include "support/ProcessMemory.h"
#include "support/ScriptedGame.h"
#include "support/TimeBound.h"
#include "support/UiTest.h"

using testsupport::PanelChoice;

// A text typed into a query box (the database browser's, the support editor's) beside a game under
// way on the board: whatever of it was stored is said in the message and shown on the board, also when
// a later statement fails, is refused or is stopped; a statement whose value the box cannot give never
// runs; and a text that would run forever can be stopped.
class tst_TypedTexts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void whatATextStoredIsToldAndShown_data();
    void whatATextStoredIsToldAndShown();
    void anEndlessTextCanBeStopped_data();
    void anEndlessTextCanBeStopped();
    void aReloadDueWhileATextRunsWaitsForIt();

private:
    using Box = testsupport::QueryBoxWindow::Box;

    // Opens the box's window over the game; the browser shows the Team table.
    bool open(Box box);
    // The prefix of the box's failure message.
    QString failurePrefix() const;
    QString coach(); // the visitors' Coach as stored, "(null)" for none
    qint64 filePlays();
    int boardPlays();

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    testsupport::QueryBoxWindow m_window;
};

void tst_TypedTexts::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + m));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(); // in a file, which the box's connection opens
    // The board's game, as the board tells it to the program.
    frame::setCurrentGameSource([this] {
        const scoring::CurrentGame& g = m_game->current();
        return frame::CurrentGameView {g.glCurrentGameID, g.gsGameStatus()};
    });
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    m_game->pitches(u"BS");
    QVERIFY(m_game->move(2, 3, PanelChoice {.play = QStringLiteral("Single")}));
    m_game->batterUp();
    m_game->pitches(u"B");
    QVERIFY(filePlays() > 4);
    QCOMPARE(boardPlays(), filePlays());
}

void tst_TypedTexts::cleanup()
{
    m_window.close();
    frame::setCurrentGameSource(nullptr);
    m_game.reset();
    const int pending = (*m_msg)->pending();
    m_msg.reset(); // before a failure below, so that the next test's script is the one installed
    m_work.reset();
    QCOMPARE(pending, 0);
}

bool tst_TypedTexts::open(Box box)
{
    return m_window.open(
        box, [this](qint32 gameId) { m_game->engine().fmLoadGame(gameId); }, m_game->gameId(), QStringLiteral("Team"));
}

QString tst_TypedTexts::failurePrefix() const
{
    return m_window.box == Box::Browser ? QStringLiteral("Error #") : QStringLiteral("Error executing query\r\n");
}

QString tst_TypedTexts::coach()
{
    return APPGLOB::gDatabase
        .queryValue(
            QStringLiteral("SELECT coalesce(Coach, '(null)') FROM Team WHERE ID = ?"), {m_game->visitorTeamId()})
        .toString();
}

qint64 tst_TypedTexts::filePlays()
{
    return APPGLOB::gDatabase
        .queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {m_game->gameId()})
        .toLongLong();
}

int tst_TypedTexts::boardPlays()
{
    return m_game->current().grsPlays ? m_game->current().grsPlays->recordCount() : -1;
}

namespace {

const QString STORED_BEFORE = QStringLiteral("The statements before it were run and stored; none after it was run.");

} // namespace

void tst_TypedTexts::whatATextStoredIsToldAndShown_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text"); // %V the visitors' team id, %G the game's id
    QTest::addColumn<QStringList>("told"); // words of the message; empty when the text ran whole
    QTest::addColumn<QStringList>("untold"); // words the message must not hold
    QTest::addColumn<QString>("coach"); // the visitors' Coach afterwards; empty: as before
    QTest::addColumn<int>("playsCut"); // of the game's plays

    const QString update = QStringLiteral("UPDATE Team SET Coach = 'Zed' WHERE ID = %V; ");
    const QString cutLastPlay
        = QStringLiteral("DELETE FROM Play WHERE ID = (SELECT max(ID) FROM Play WHERE GameID = %G); ");
    const QString parameter = QStringLiteral("it holds a parameter");
    for (const Box box : {Box::Browser, Box::Support}) {
        const char* name = box == Box::Browser ? "browser" : "support editor";
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", name, what) << int(box);
        };
        row("an update, then a typo") << update + QStringLiteral("SELEC 1")
                                      << QStringList {QStringLiteral("\"SELEC 1\" failed: "), STORED_BEFORE}
                                      << QStringList {} << QStringLiteral("Zed") << 0;
        row("an update, then an unknown column")
            << update + QStringLiteral("UPDATE Team SET Losses = 1 WHERE Nme = 'x'")
            << QStringList {QStringLiteral(
                                "\"UPDATE Team SET Losses = 1 WHERE Nme = 'x'\" failed: no such column: Nme."),
                   STORED_BEFORE}
            << QStringList {} << QStringLiteral("Zed") << 0;
        row("an update, then BEGIN") << update + QStringLiteral("BEGIN")
                                     << QStringList {QStringLiteral("\"BEGIN\" was not run"), STORED_BEFORE}
                                     << QStringList {} << QStringLiteral("Zed") << 0;
        row("an update, then one cut short")
            << update + QStringLiteral("UPDATE Team SET")
            << QStringList {QStringLiteral("\"UPDATE Team SET\" failed: "), STORED_BEFORE} << QStringList {}
            << QStringLiteral("Zed") << 0;
        row("a ? alone") << QStringLiteral("UPDATE Team SET Coach = ? WHERE ID = %V")
                         << QStringList {QStringLiteral("\"UPDATE Team SET Coach = ? WHERE ID = "), parameter}
                         << QStringList {STORED_BEFORE} << QString() << 0;
        for (const char* p : {"?1", ":a", "@a", "$a"}) {
            QTest::addRow("%s: an update, then a parameter %s", name, p)
                << int(box) << update + QStringLiteral("UPDATE Team SET Coach = %1 WHERE ID = %V").arg(QLatin1String(p))
                << QStringList {parameter, STORED_BEFORE} << QStringList {} << QStringLiteral("Zed") << 0;
        }
        row("the game's last play cut, then a typo")
            << cutLastPlay + QStringLiteral("SELEC 1")
            << QStringList {QStringLiteral("\"SELEC 1\" failed: "), STORED_BEFORE} << QStringList {} << QString() << 1;
        row("the game's last play cut, then BEGIN")
            << cutLastPlay + QStringLiteral("BEGIN")
            << QStringList {QStringLiteral("\"BEGIN\" was not run"), STORED_BEFORE} << QStringList {} << QString() << 1;
        // Guards: a failure of a text's first statement is told as the database tells it; a text that
        // runs whole is done; a ? in a quoted text is no parameter.
        row("one unknown column alone") << QStringLiteral("UPDATE Team SET Losses = 1 WHERE Nme = 'x'")
                                        << QStringList {QStringLiteral("no such column: Nme")}
                                        << QStringList {STORED_BEFORE, QStringLiteral("failed")} << QString() << 0;
        row("an update and a cut, run whole")
            << update + cutLastPlay << QStringList {} << QStringList {} << QStringLiteral("Zed") << 1;
        row("a ? in quotes") << QStringLiteral("UPDATE Team SET Coach = 'Who? :a @a $a' WHERE ID = %V")
                             << QStringList {} << QStringList {} << QStringLiteral("Who? :a @a $a") << 0;
    }
    QTest::addRow("browser: a count, then a ?")
        << int(Box::Browser) << QStringLiteral("SELECT count(*) FROM Play; UPDATE Team SET Coach = ? WHERE ID = %V")
        << QStringList {parameter, STORED_BEFORE} << QStringList {} << QString() << 0;

    // The support editor shows no rows: a query is refused before any statement of the text runs,
    // however it begins; a PRAGMA runs.
    const auto support = [](const char* what) -> QTestData& {
        return QTest::addRow("support editor: %s", what) << int(Box::Support);
    };
    const QString refused = QStringLiteral("Cannot execute a select query.");
    const QString nothingRun = QStringLiteral("Nothing of the text was run.");
    support("a select") << QStringLiteral("select * from Play") << QStringList {refused, nothingRun} << QStringList {}
                        << QString() << 0;
    support("WITH, then a select") << QStringLiteral("WITH c AS (SELECT 1) SELECT * FROM c")
                                   << QStringList {refused, nothingRun} << QStringList {} << QString() << 0;
    support("VALUES") << QStringLiteral("VALUES (1), (2)") << QStringList {refused, nothingRun} << QStringList {}
                      << QString() << 0;
    support("a select after a comment") << QStringLiteral("/* how many */ SELECT count(*) FROM Play")
                                        << QStringList {refused, nothingRun} << QStringList {} << QString() << 0;
    support("a cut, then a select") << cutLastPlay + QStringLiteral("SELECT 1") << QStringList {refused, nothingRun}
                                    << QStringList {} << QString() << 0;
    // A query on a table the text makes cannot be looked at before the table is made: it is refused
    // once the statements before it have run, and the refusal says so.
    support("a table made, then a query of it")
        << QStringLiteral("CREATE TABLE Scratch (x); SELECT * FROM Scratch") << QStringList {refused, STORED_BEFORE}
        << QStringList {} << QString() << 0;
    support("PRAGMA quick_check") << QStringLiteral("PRAGMA quick_check") << QStringList {} << QStringList {}
                                  << QString() << 0;
}

// Catches a text that stored part of itself and then failed, reported as a bare failure while the
// board keeps the game as it was before the text (a play the file no longer holds); a parameter run
// as NULL and reported as done; and a query the support editor runs, or runs after the statements
// before it were stored.
void tst_TypedTexts::whatATextStoredIsToldAndShown()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QStringList, told);
    QFETCH(QStringList, untold);
    QFETCH(QString, coach);
    QFETCH(int, playsCut);
    text.replace(QStringLiteral("%V"), QString::number(m_game->visitorTeamId()));
    text.replace(QStringLiteral("%G"), QString::number(m_game->gameId()));
    const QString coachBefore = this->coach();
    const qint64 playsBefore = filePlays();
    QVERIFY(open(Box(box)));

    if (!told.isEmpty()) {
        (*m_msg)->expectPrefix(failurePrefix());
    } else if (m_window.box == Box::Support) {
        (*m_msg)->expect(QStringLiteral("Query executed normally"));
    }
    m_window.issue(text);
    QCOMPARE((*m_msg)->pending(), 0);
    if (!told.isEmpty()) {
        const QString message = (*m_msg)->shown().last();
        for (const QString& words : told) {
            QVERIFY2(message.contains(words), qPrintable(message));
        }
        for (const QString& words : untold) {
            QVERIFY2(!message.contains(words), qPrintable(message));
        }
    }
    QCOMPARE(this->coach(), coach.isEmpty() ? coachBefore : coach);
    QCOMPARE(filePlays(), playsBefore - playsCut);
    QCOMPARE(boardPlays(), filePlays()); // the board shows what is stored
    if (m_window.box == Box::Browser && (playsCut > 0 || !coach.isEmpty())) {
        QVERIFY2(m_window.browser->lblCaption->text().endsWith(QStringLiteral(" : 1 records affected.")),
            qPrintable(m_window.browser->lblCaption->text()));
    }
}

void tst_TypedTexts::anEndlessTextCanBeStopped_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stop"); // after a second: "Cancel" clicked or "Escape" pressed; empty for none
    QTest::addColumn<QStringList>("told"); // words of the message; empty for none
    QTest::addColumn<QString>("coach"); // the visitors' Coach afterwards; empty: as before

    const QString endless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) ");
    const QString update = QStringLiteral("UPDATE Team SET Coach = 'Zed' WHERE ID = %V; ");
    const QString stopped = QStringLiteral("was stopped before it finished and stored nothing.");
    const QString endlessUpdate = update + QStringLiteral("UPDATE Team SET Wins = (") + endless
        + QStringLiteral("SELECT max(x) FROM c) WHERE ID = %V");
    for (const Box box : {Box::Browser, Box::Support}) {
        const char* name = box == Box::Browser ? "browser" : "support editor";
        QTest::addRow("%s: an update, then an endless one", name)
            << int(box) << endlessUpdate << QStringLiteral("Cancel") << QStringList {stopped, STORED_BEFORE}
            << QStringLiteral("Zed");
    }
    QTest::addRow("support editor: an update, then an endless one, stopped by Escape")
        << int(Box::Support) << endlessUpdate << QStringLiteral("Escape") << QStringList {stopped, STORED_BEFORE}
        << QStringLiteral("Zed");
    QTest::addRow("browser: an endless count")
        << int(Box::Browser) << QStringLiteral("SELECT count(*) FROM (") + endless + QStringLiteral("SELECT x FROM c)")
        << QStringLiteral("Cancel") << QStringList {stopped, QStringLiteral("Nothing of the text was stored.")}
        << QString();
    QTest::addRow("browser: endless rows")
        << int(Box::Browser) << QStringLiteral("SELECT x FROM (") + endless + QStringLiteral("SELECT x FROM c)")
        << QString() << QStringList {} << QString();
    QTest::addRow("support editor: endless rows")
        << int(Box::Support) << endless + QStringLiteral("SELECT x FROM c") << QString()
        << QStringList {QStringLiteral("Cannot execute a select query.")} << QString();
}

// Catches a text that never returns (every window frozen with it, only the end of the program stops
// it), rows read into memory without end, and a stopped text that keeps the file from the program's
// next save.
void tst_TypedTexts::anEndlessTextCanBeStopped()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, stop);
    const bool cancel = !stop.isEmpty();
    QFETCH(QStringList, told);
    QFETCH(QString, coach);
    text.replace(QStringLiteral("%V"), QString::number(m_game->visitorTeamId()));
    const QString coachBefore = this->coach();
    QVERIFY(open(Box(box)));

    bool seenRunning = false;
    if (cancel) {
        QTimer::singleShot(1000, this, [&] {
            // The running window answers, and it alone: the windows under it take no input meanwhile.
            auto* running = qobject_cast<frmQueryRun*>(QApplication::activeModalWidget());
            seenRunning = running && running->isVisible() && running->windowModality() == Qt::ApplicationModal;
            if (running && stop == QStringLiteral("Escape")) {
                QTest::keyClick(running, Qt::Key_Escape);
            } else if (running) {
                QTest::mouseClick(running->cmdCancel, Qt::LeftButton);
            }
        });
    }
    if (!told.isEmpty()) {
        (*m_msg)->expectPrefix(failurePrefix());
    } else if (m_window.box == Box::Support) {
        (*m_msg)->expect(QStringLiteral("Query executed normally"));
    }
    const qint64 memoryBefore = testsupport::processMemoryKb();
    QElapsedTimer clock;
    clock.start();
    {
        const testsupport::TimeBound bound(std::chrono::seconds(20), "a typed text that does not stop");
        m_window.issue(text);
    }
    QVERIFY2(clock.elapsed() < (cancel ? 5000 : 4000), qPrintable(QString::number(clock.elapsed())));
    QVERIFY(testsupport::processMemoryKb() - memoryBefore < 300 * 1024);
    QCOMPARE((*m_msg)->pending(), 0);
    if (cancel) {
        QVERIFY(seenRunning);
    }
    for (const QString& words : told) {
        QVERIFY2((*m_msg)->shown().last().contains(words), qPrintable((*m_msg)->shown().last()));
    }
    QCOMPARE(this->coach(), coach.isEmpty() ? coachBefore : coach);
    if (text.startsWith(QStringLiteral("SELECT x"))) {
        QCOMPARE(m_window.browser->DBGrid1->model()->rowCount(), maintenance::TYPED_ROWS_KEPT);
        QCOMPARE(m_window.browser->lblCaption->text(),
            QStringLiteral("%1 Records (the first %1; more were left unread) ").arg(maintenance::TYPED_ROWS_KEPT)
                + text);
    }

    // The program's next save is stored.
    roster::TeamRecord home;
    for (const roster::TeamRecord& t : roster::teams()) {
        if (t.id == m_game->homeTeamId()) {
            home = t;
        }
    }
    QCOMPARE(home.id, m_game->homeTeamId());
    home.coach = QStringLiteral("Ray");
    try {
        QCOMPARE(roster::saveTeam(home), home.id);
    } catch (const dao::Error& e) {
        QFAIL(qPrintable(QStringLiteral("The team's save failed: ") + e.text()));
    }
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Coach FROM Team WHERE ID = ?"), {home.id}).toString(),
        QStringLiteral("Ray"));
}

// Catches the board's reload, held back by a play and come due while a typed text runs (the running
// window answers timers), loading the game under the text's write lock: a wait on the lock, then a
// "database is locked" box, where it should wait for the text as it waits for the play.
void tst_TypedTexts::aReloadDueWhileATextRunsWaitsForIt()
{
    QVERIFY(open(Box::Browser));
    bool playUnderWay = true;
    QObject board;
    maintenance::waitForPlaysOf(&board, [&playUnderWay] { return playUnderWay; });
    bool textRunning = false;
    int loadsDuringText = 0;
    int loads = 0;
    maintenance::reloadBoardGame([&](qint32 gameId) {
        ++loads;
        loadsDuringText += textRunning ? 1 : 0;
        m_game->engine().fmLoadGame(gameId);
    });
    QTimer::singleShot(500, this, [&playUnderWay] { playUnderWay = false; }); // the play is stored
    QTimer::singleShot(1000, this, [] {
        if (auto* running = qobject_cast<frmQueryRun*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(running->cmdCancel, Qt::LeftButton);
        }
    });
    (*m_msg)->expectPrefix(failurePrefix());
    const QString endless = QStringLiteral("UPDATE Team SET Coach = 'Zed' WHERE ID = %1; UPDATE Team SET Wins = ("
                                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT "
                                           "max(x) FROM c) WHERE ID = %1")
                                .arg(m_game->visitorTeamId());
    textRunning = true;
    {
        const testsupport::TimeBound bound(std::chrono::seconds(20), "a typed text that does not stop");
        m_window.issue(endless);
    }
    textRunning = false;
    QCOMPARE(loadsDuringText, 0);
    QTRY_VERIFY(loads >= 1); // once the text is done, the reload held back comes
    maintenance::waitForPlaysOf(nullptr, {});
    QCOMPARE(boardPlays(), filePlays());
    QCOMPARE(this->coach(), QStringLiteral("Zed"));
}

QTEST_MAIN(tst_TypedTexts)
#include "tst_TypedTexts.moc"
