#include <memory>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "RosterWindows.h"
#include "frame/AppGlob.h"
#include "platform/ui/Grid.h"
#include "roster/ui/RosterWindows.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "support/UiTest.h"

using rostertest::RosterWindows;

class tst_frmRoster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridLeavesEmptyRowsAfterThePlayers();
    void lineUpIsTypedAndSavedWithEnter();
    void keysMoveTheBox_data();
    void keysMoveTheBox();
    void createDefaultFillsAnEmptyTeam();
    void valuesOutsideTheLimitsAreNeverSaved();
    void failedSaveKeepsTheWindowAndItsEdits();
    void closingAsksAboutChanges();
    void incompleteLineUpCanStayOpen();
    void ownMessageLeavesTheBoxInItsCell();
    void enterAfterAFaultStoresNothing();
    void jerseyWornTwiceIsRefused_data();
    void jerseyWornTwiceIsRefused();
    void resetClearsPlacesUntilSaved();
    void playerWindowRefillsTheGrid();
    void lineUpReportPrintsWhatIsStored();

private:
    frmRoster& open(qint32 teamId = RosterWindows::REDS, const roster::ui::RosterWindows* windows = nullptr)
    {
        m_window = std::make_unique<frmRoster>(teamId, nullptr, windows);
        testsupport::showWithFocusIn(*m_window, m_window->txtInput);
        return *m_window;
    }

    // Keys into the box: text typed, "\t" a Tab.
    void type(const QString& keys)
    {
        testsupport::typeKeys(m_window->txtInput, keys);
    }

    void key(Qt::Key k)
    {
        QTest::keyClick(m_window->txtInput, k);
    }

    void choose(const char* menu, const char* item)
    {
        testsupport::chooseMenuItem(m_window->findChild<QMenuBar*>(),
            m_window->findChild<QMenu*>(QLatin1String(menu)),
            m_window->findChild<QAction*>(QLatin1String(item)));
    }

    QString cell(int row, int col) const
    {
        return m_window->grdRoster->textMatrix(row, col);
    }

    QString players()
    {
        QStringList rows;
        for (const auto& r : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT Num, Pos, Ord, WholeName FROM Player WHERE TeamID = 1 ORDER BY ID"))) {
            rows << QStringList {r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()}.join(
                u'|');
        }
        return rows.join(u',');
    }

    std::unique_ptr<RosterWindows> m_scratch;
    std::unique_ptr<frmRoster> m_window;
};

void tst_frmRoster::init()
{
    m_scratch = std::make_unique<RosterWindows>();
    APPGLOB::giSetupFielders = 0;
    APPGLOB::giSetupBatters = 0;
}

void tst_frmRoster::cleanup()
{
    if (m_window && m_window->isVisible()) {
        m_scratch->boxes().onFailure = {}; // leftover edits may ask on the way out
        m_window->close();
    }
    m_window.reset();
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches a grid without room to type new players, or a fill that loses players beyond the first rows.
void tst_frmRoster::gridLeavesEmptyRowsAfterThePlayers()
{
    frmRoster& w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Line Up - Reds"));
    QCOMPARE(w.grdRoster->rows(), 26);
    QCOMPARE(cell(0, 3), QStringLiteral("Last Name"));
    w.close();
    for (int i = 1; i <= 30; ++i) {
        m_scratch->addPlayer(
            RosterWindows::REDS, QString::number(i), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    frmRoster& full = open();
    QCOMPARE(full.grdRoster->rows(), 46);
    QCOMPARE(cell(30, 3), QStringLiteral("P30"));
    QVERIFY(full.rowPlayerId(30) != 0);
    QCOMPARE(full.rowPlayerId(31), 0);
}

// Catches typed cells lost on the way to the database, a jersey stored as a number, or Enter not saving and closing.
void tst_frmRoster::lineUpIsTypedAndSavedWithEnter()
{
    APPGLOB::giSetupFielders = 2;
    APPGLOB::giSetupBatters = 2;
    const qint64 able = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    frmRoster& w = open();
    type(QStringLiteral("\t1\t2"));
    key(Qt::Key_Down);
    key(Qt::Key_Home);
    type(QStringLiteral("07\t2\t1\tSmith\tAnn\tcatcher"));
    QVERIFY(w.lineUpChanged());
    key(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(players(), QStringLiteral("5|1|2|Able,07|2|1|Smith, Ann"));
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD"), QStringLiteral("PlayerID <> ?"), {able}), 1);
}

void tst_frmRoster::keysMoveTheBox_data()
{
    QTest::addColumn<int>("startCol");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("tab") << 2 << 1 << int(Qt::Key_Tab) << 3 << 1;
    QTest::newRow("tab from the last column") << 5 << 3 << int(Qt::Key_Tab) << 0 << 4;
    QTest::newRow("shift+tab acts as tab") << 0 << 1 << int(Qt::Key_Backtab) << 1 << 1;
    QTest::newRow("tab from the last cell") << 5 << 25 << int(Qt::Key_Tab) << 0 << 1;
    QTest::newRow("end") << 1 << 2 << int(Qt::Key_End) << 5 << 2;
    QTest::newRow("home") << 4 << 2 << int(Qt::Key_Home) << 0 << 2;
    QTest::newRow("left at column 0 stays") << 0 << 2 << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("right") << 0 << 2 << int(Qt::Key_Right) << 1 << 2;
    QTest::newRow("up at row 1 stays") << 3 << 1 << int(Qt::Key_Up) << 3 << 1;
    QTest::newRow("down") << 3 << 1 << int(Qt::Key_Down) << 3 << 2;
    QTest::newRow("page up to row 1") << 2 << 5 << int(Qt::Key_PageUp) << 2 << 1;
}

// Catches a key that moves the box to the wrong cell, wraps where it must stop, or leaves the box
// away from its cell.
void tst_frmRoster::keysMoveTheBox()
{
    QFETCH(int, startCol);
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, col);
    QFETCH(int, row);
    frmRoster& w = open();
    w.grdRoster->setTopRow(std::max(1, startRow - 5));
    QTest::mouseClick(w.grdRoster->viewport(),
        Qt::LeftButton,
        {},
        w.grdRoster->visualRect(w.grdRoster->model()->index(startRow, startCol)).center());
    QCOMPARE(w.editCol(), startCol);
    QCOMPARE(w.editRow(), startRow);
    QCOMPARE(QApplication::focusWidget(), w.txtInput);
    QTest::keyClick(w.txtInput, Qt::Key(key));
    QCOMPARE(w.editCol(), col);
    QCOMPARE(w.editRow(), row);
    const QRect cellRect = w.grdRoster->visualRect(w.grdRoster->model()->index(row, col));
    QTRY_COMPARE(
        w.txtInput->geometry(), QRect(w.grdRoster->viewport()->mapTo(&w, cellRect.topLeft()), cellRect.size()));
}

// Catches placeholders named, numbered or placed wrongly, or a default line-up saved before the user
// has seen it.
void tst_frmRoster::createDefaultFillsAnEmptyTeam()
{
    frmRoster& w = open();
    choose("mnuLineUp", "mnuDefault");
    QVERIFY(w.lineUpChanged());
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), 0);
    for (int p = 1; p <= 9; ++p) {
        QCOMPARE(QStringList({cell(p, 0), cell(p, 1), cell(p, 2), cell(p, 3)}).join(u'|'),
            QStringLiteral("%1|%2|%2|Player %2").arg(p + 80).arg(p));
    }
    QCOMPARE(cell(10, 3), QStringLiteral(" "));
    key(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_scratch->count(QStringLiteral("Player"), QStringLiteral("Num BETWEEN '81' AND '89' AND Pos = Ord")), 9);
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD")), 9);
}

// Catches a position or slot below 0 (or above the limit) stored by Save & Close or by the save
// before a sort, where it was once reported and saved anyway.
void tst_frmRoster::valuesOutsideTheLimitsAreNeverSaved()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    type(QStringLiteral("\t-1"));
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    m_scratch->boxes().expect(QStringLiteral("Fielding position lower than expected"));
    choose("mnuSort", "mnuPos");
    QCOMPARE(cell(1, 1), QStringLiteral("-1"));
    QVERIFY(w.lineUpChanged());
    m_scratch->boxes().expect(QStringLiteral("Fielding position lower than expected"));
    QTest::keyClick(w.txtInput, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(m_scratch->boxes().titles().last(), QStringLiteral("Validate Roster"));
    QCOMPARE(players(), QStringLiteral("5|1|1|Able"));
}

// Catches a failed save that closes the window and refills the grid from the database, losing the edits.
void tst_frmRoster::failedSaveKeepsTheWindowAndItsEdits()
{
    APPGLOB::giSetupFielders = 1;
    APPGLOB::giSetupBatters = 1;
    m_scratch->exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON StatsYTD BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    frmRoster& w = open();
    type(QStringLiteral("4\t1\t1\tSmith"));
    m_scratch->boxes().expectPrefix(QStringLiteral("Error saving roster\r\n"));
    key(Qt::Key_Return);
    QVERIFY(w.isVisible());
    QVERIFY(w.lineUpChanged());
    QCOMPARE(QStringList({cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 3)}).join(u'|'), QStringLiteral("4|1|1|Smith"));
    QCOMPARE(w.rowPlayerId(1), 0);
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), 0);
    m_scratch->exec(QStringLiteral("DROP TRIGGER refuse"));
    key(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(players(), QStringLiteral("4|1|1|Smith"));
}

void tst_frmRoster::jerseyWornTwiceIsRefused_data()
{
    QTest::addColumn<QStringList>("rows"); // typed from "#" of rows 1, 2, ...
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("stored");
    const QString before = QStringLiteral("07|1|1|Abel,5|2|2|Baker,8|0|0|Gone");
    QTest::newRow("a teammate's number") << QStringList {QString(), QStringLiteral("07")}
                                         << "Number already in use!\n#07 would be worn by:\nAbel\nBaker" << before;
    QTest::newRow("a new player with a teammate's number")
        << QStringList {QString(), QString(), QStringLiteral("5\t0\t0\tSmith")}
        << "Number already in use!\n#5 would be worn by:\nBaker\nSmith" << before;
    QTest::newRow("two players swap") << QStringList {QStringLiteral("5"), QStringLiteral("07")} << QString()
                                      << QStringLiteral("5|1|1|Abel,07|2|2|Baker,8|0|0|Gone");
    QTest::newRow("a deleted player's number") << QStringList {QString(), QStringLiteral("8")} << QString()
                                               << QStringLiteral("07|1|1|Abel,8|2|2|Baker,8|0|0|Gone");
}

// Catches a line-up that gives one jersey to two players of the team, which the player window
// refuses: Save & Close stores nothing and names the jersey and both players. A swap of two jerseys
// and the jersey of a deleted player are no clash.
void tst_frmRoster::jerseyWornTwiceIsRefused()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    APPGLOB::giSetupFielders = 2;
    APPGLOB::giSetupBatters = 2;
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("07"), QStringLiteral("Abel"), 1, 1);
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Baker"), 2, 2);
    const qint64 gone = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("8"), QStringLiteral("Gone"));
    m_scratch->exec(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE ID = ?"), {gone});
    frmRoster& w = open();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            key(Qt::Key_Down);
            key(Qt::Key_Home);
        }
        type(rows.at(i));
    }
    if (!message.isEmpty()) {
        m_scratch->boxes().expect(message);
    }
    key(Qt::Key_Return);
    QCOMPARE(w.isVisible(), !message.isEmpty());
    QCOMPARE(players(), stored);
    if (!message.isEmpty()) {
        QCOMPARE(m_scratch->boxes().titles().last(), QStringLiteral("Tallyvane32"));
        QVERIFY(w.lineUpChanged());
    }
}

// Catches a close that saves without asking, or asks when nothing changed.
void tst_frmRoster::closingAsksAboutChanges()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    w.close();
    QVERIFY(!w.isVisible());

    frmRoster& again = open();
    type(QStringLiteral("9"));
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::No);
    again.close();
    QVERIFY(!again.isVisible());
    QCOMPARE(players(), QStringLiteral("5|1|1|Able"));
}

// Catches a close that loses the edits of an incomplete line-up the user wants to keep working on,
// or asks again after he declined.
void tst_frmRoster::incompleteLineUpCanStayOpen()
{
    APPGLOB::giSetupFielders = 9;
    APPGLOB::giSetupBatters = 9;
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    type(QStringLiteral("8"));
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    m_scratch->boxes().expect(QStringLiteral("Fielding Position 2 not found"));
    m_scratch->boxes().expect(QStringLiteral("Roster not complete...\r\nContinue anyway?"), platform::MsgAnswer::No);
    w.close();
    QVERIFY(w.isVisible());
    QCOMPARE(cell(1, 0), QStringLiteral("8"));
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(players(), QStringLiteral("5|1|1|Able"));

    frmRoster& again = open();
    type(QStringLiteral("8"));
    m_scratch->boxes().expect(QStringLiteral("Fielding Position 2 not found"));
    m_scratch->boxes().expect(QStringLiteral("Roster not complete...\r\nContinue anyway?"), platform::MsgAnswer::Yes);
    choose("mnuLineUp", "mnuSave");
    QVERIFY(!again.isVisible());
    QCOMPARE(players(), QStringLiteral("8|1|1|Able"));
}

// Catches the box jumping to the first "#" cell when the window's own message closes: the
// correction typed next overwrote the first player's jersey. A real message box, answered and typed
// after through the window that has the keyboard.
void tst_frmRoster::ownMessageLeavesTheBoxInItsCell()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    type(QStringLiteral("\t11"));
    // Save & Close, refused for the position.
    const QString shown = testsupport::answerRealMessageBox([this] { key(Qt::Key_Return); });
    QCOMPARE(shown, QStringLiteral("Fielding position higher than expected"));
    QVERIFY(w.isVisible());
    QTRY_VERIFY(w.isActiveWindow());
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_3}) {
        QTest::keyClick(QGuiApplication::focusWindow(), k);
    }
    QCOMPARE(w.editRow(), 1);
    QCOMPARE(w.editCol(), 1);
    QCOMPARE(w.txtInput->text(), QStringLiteral("3"));
    QCOMPARE(cell(1, 0), QStringLiteral("5"));
}

// Catches a line-up stored by Enter pressed twice at Save & Close: the first closes the fault's box,
// the second answers "Continue anyway?", whose default must be No, or two players stand at position 1.
void tst_frmRoster::enterAfterAFaultStoresNothing()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("6"), QStringLiteral("Baker"), 2, 2);
    frmRoster& w = open();
    key(Qt::Key_Down);
    type(QStringLiteral("\t1"));
    m_scratch->boxes().expect(QStringLiteral("Multiple players assigned to position 1"));
    m_scratch->boxes().expectDefault(QStringLiteral("Roster not complete...\r\nContinue anyway?"));
    key(Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(cell(2, 1), QStringLiteral("1"));
    QCOMPARE(players(), QStringLiteral("5|1|1|Able,6|2|2|Baker"));
}

// Catches a reset that saves at once or keeps positions and slots.
void tst_frmRoster::resetClearsPlacesUntilSaved()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    choose("mnuLineUp", "mnuReset");
    QCOMPARE(cell(1, 1), QStringLiteral(" "));
    QCOMPARE(cell(1, 2), QStringLiteral(" "));
    QCOMPARE(cell(1, 3), QStringLiteral("Able"));
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::No);
    w.close();
    QCOMPARE(players(), QStringLiteral("5|1|1|Able"));
}

// Catches a grid that does not show what the player window changed.
void tst_frmRoster::playerWindowRefillsTheGrid()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    frmRoster& w = open();
    rostertest::whenModalOpens([](QWidget* modal) {
        auto* players = qobject_cast<frmPlayer*>(modal);
        QVERIFY(players);
        QTest::keyClicks(players->txtLName, QStringLiteral("Baker"));
        QTest::keyClicks(players->txtNo, QStringLiteral("6"));
        QTest::mouseClick(players->cmdOK, Qt::LeftButton);
        players->close();
    });
    choose("mnuPly", "mnuPlayers");
    QCOMPARE(cell(2, 3), QStringLiteral("Baker"));
    QVERIFY(w.playersSaved());
    QVERIFY(!w.lineUpChanged());
}

// The line-up report's link: what the team's players hold in the file when the report is asked for.
class PrintedLineUps : public roster::ui::RosterWindows
{
public:
    explicit PrintedLineUps(std::function<QString()> stored)
        : m_stored(std::move(stored))
    {
    }

    Opener<void(qint32)> printLineUp() const override
    {
        return [this](qint32 teamId) {
            m_printed << QString::number(teamId) + u':' + m_stored();
        };
    }

    QStringList printed() const
    {
        return m_printed;
    }

private:
    std::function<QString()> m_stored;
    mutable QStringList m_printed;
};

// Catches a line-up report item enabled with nothing to print, a report of edits the user declined
// to save, or one printed before the edits he chose to save were stored.
void tst_frmRoster::lineUpReportPrintsWhatIsStored()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    QVERIFY(!open().mnuPrintRoster->isEnabled());
    m_window->close();

    const PrintedLineUps reports([this] { return players(); });
    frmRoster& w = open(RosterWindows::REDS, &reports);
    QVERIFY(w.mnuPrintRoster->isEnabled());
    type(QStringLiteral("9"));
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::No);
    choose("mnuReport", "mnuPrintRoster");
    QCOMPARE(reports.printed(), QStringList {QStringLiteral("1:5|1|1|Able")});

    // Declined, the edit is still in the grid and still unsaved.
    m_scratch->boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    choose("mnuReport", "mnuPrintRoster");
    QCOMPARE(reports.printed().size(), 2);
    QCOMPARE(reports.printed().last(), QStringLiteral("1:9|1|1|Able"));
    QVERIFY(!w.lineUpChanged());
}

QTEST_MAIN(tst_frmRoster)
#include "tst_frmRoster.moc"
