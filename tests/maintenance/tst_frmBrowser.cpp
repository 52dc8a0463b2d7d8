#include <memory>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "WorkingDbFixture.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/CurrentGameId.h"
#include "frame/Startup.h"
#include "maintenance/ui/BrowserModel.h"
#include "maintenance/ui/frmBrowser.h"
#include "support/MsgBoxScript.h"
#include "support/ProcessMemory.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

namespace {

QString cell(QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace

class tst_frmBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsUserTablesFirst();
    void showsATableWithItsCount();
    void aTableThatCannotBeReadIsRefused();
    void statementsReportTheirCounts();
    void aFailingStatementShowsItsMessage();
    void gridEditsAreStored();
    void changesReloadTheBoardsGame();
    void aBigTableIsReadAsTheGridScrolls();

private:
    frmBrowser* open();
    void choose(const QString& table);
    void issue(const QString& statement);

    testsupport::WorkingDbFixture m_db;
    QPointer<frmBrowser> m_browser;
    QList<qint32> m_loaded;
};

void tst_frmBrowser::init()
{
    m_loaded.clear();
    QVERIFY(m_db.start());
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('North', 9), ('South', 7)"));
}

void tst_frmBrowser::cleanup()
{
    delete m_browser;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

frmBrowser* tst_frmBrowser::open()
{
    m_browser = new frmBrowser([this](qint32 id) { m_loaded << id; });
    m_browser->show();
    m_browser->activateWindow();
    if (!QTest::qWaitForWindowActive(m_browser)) {
        return nullptr;
    }
    return m_browser;
}

void tst_frmBrowser::choose(const QString& table)
{
    QComboBox* list = m_browser->cboTables;
    list->setFocus();
    const int index = list->findText(table);
    QVERIFY(index >= 0);
    // Down from the top of the list to the table, as the keyboard would choose it.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = list->currentIndex(); i < index; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    QCOMPARE(list->currentText(), table);
}

void tst_frmBrowser::issue(const QString& statement)
{
    m_browser->txtQuery->clear();
    QTest::keyClicks(m_browser->txtQuery, statement);
    QTest::mouseClick(m_browser->cmdQuery, Qt::LeftButton);
}

// Catches SQLite's own tables listed among (or before) the user's.
void tst_frmBrowser::listsUserTablesFirst()
{
    QVERIFY(open());
    QStringList names;
    for (int i = 0; i < m_browser->cboTables->count(); ++i) {
        names << m_browser->cboTables->itemText(i);
    }
    QVERIFY(names.contains(QStringLiteral("Setup")));
    QVERIFY(names.contains(QStringLiteral("sqlite_sequence")));
    const auto own = [](const QString& n) {
        return n.startsWith(QStringLiteral("sqlite_"));
    };
    const auto firstOwn = std::find_if(names.cbegin(), names.cend(), own);
    QVERIFY(firstOwn != names.cend());
    QVERIFY(std::all_of(firstOwn, names.cend(), own));
    QCOMPARE(m_browser->lblCaption->text(), QString());
    QCOMPARE(m_browser->DBGrid1->model()->rowCount(), 0);
}

// Catches a table shown without its rows or with a wrong count.
void tst_frmBrowser::showsATableWithItsCount()
{
    QVERIFY(open());
    choose(QStringLiteral("League"));
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral("League : 2 Records "));
    QCOMPARE(m_browser->DBGrid1->model()->rowCount(), 2);
    QCOMPARE(m_browser->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(cell(m_browser->DBGrid1, 1, 1), QStringLiteral("South"));
}

// Catches a table the grid cannot read by row id shown as empty rows instead of refused.
void tst_frmBrowser::aTableThatCannotBeReadIsRefused()
{
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TABLE Keyed (K TEXT PRIMARY KEY, V TEXT) WITHOUT ROWID"));
    QVERIFY(open());
    m_db.msg().expectPrefix(QStringLiteral("Error #1 Opening Table\r\n"));
    choose(QStringLiteral("Keyed")); // the tables above it in the list are shown on the way
    const QString caption = m_browser->lblCaption->text();
    QVERIFY(!caption.startsWith(QStringLiteral("Keyed")));
    QVERIFY(caption.endsWith(QStringLiteral(" : %1 Records ").arg(m_browser->DBGrid1->model()->rowCount())));
}

// Catches a query run as an action (or the reverse), and captions that miscount.
void tst_frmBrowser::statementsReportTheirCounts()
{
    QVERIFY(open());
    issue(QStringLiteral("UPDATE League SET Innings = 8")); // before any table is shown
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral(" : 0 Records : 2 records affected."));
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT sum(Innings) FROM League")).toInt(), 16);

    const QString query = QStringLiteral("  select Name from League where Name = 'North'");
    issue(query);
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral("1 Records ") + query);
    QCOMPARE(cell(m_browser->DBGrid1, 0, 0), QStringLiteral("North"));

    choose(QStringLiteral("League"));
    issue(QStringLiteral("DELETE FROM League WHERE Name = 'South'"));
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral("League : 2 Records : 1 records affected."));
    QCOMPARE(m_browser->DBGrid1->model()->rowCount(), 2); // the grid keeps the rows it showed
}

// Catches a failing statement that passes silently, or changes the caption.
void tst_frmBrowser::aFailingStatementShowsItsMessage()
{
    QVERIFY(open());
    choose(QStringLiteral("League"));
    m_db.msg().expectPrefix(QStringLiteral("Error #1 Executing Query\r\n"));
    issue(QStringLiteral("UPDATE NoSuchTable SET x = 1"));
    m_db.msg().expectPrefix(QStringLiteral("Error #"));
    issue(QString());
    QCOMPARE(m_db.msg().titles().last(), QStringLiteral("Error Executing Query"));
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral("League : 2 Records "));
}

// Catches a grid edit that is not written back, or written to another row.
void tst_frmBrowser::gridEditsAreStored()
{
    QVERIFY(open());
    choose(QStringLiteral("League"));
    QTableView* grid = m_browser->DBGrid1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Metro"));
    QTest::keyClick(editor, Qt::Key_Return); // the grid takes the value after the key
    QTRY_COMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE Innings = 7")).toString(),
        QStringLiteral("Metro"));
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM League WHERE Innings = 9")).toString(),
        QStringLiteral("North"));
}

// Catches a change that leaves the board on stale rows, or reloads a game that is gone.
void tst_frmBrowser::changesReloadTheBoardsGame()
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (Status) VALUES ('In Prog')"));
    const qint32 current = qint32(APPGLOB::gDatabase.lastInsertId());
    frame::setCurrentGameSource([current] { return frame::CurrentGameView {current, QStringLiteral("In Prog")}; });
    QVERIFY(open());
    issue(QStringLiteral("SELECT * FROM Game"));
    QCOMPARE(m_loaded, QList<qint32>());
    issue(QStringLiteral("UPDATE Game SET AR = 3"));
    QCOMPARE(m_loaded, QList<qint32> {current});
    issue(QStringLiteral("DELETE FROM Game"));
    QCOMPARE(m_loaded.last(), 0);
}

// Catches a table read whole into the grid (seconds of work and hundreds of megabytes for a file of
// many seasons), a grid that cannot reach the last row, and an edit there that writes another row.
void tst_frmBrowser::aBigTableIsReadAsTheGridScrolls()
{
    constexpr int ROWS = 200000;
    APPGLOB::gDatabase.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) "
                       "SELECT 1 + i / 400, 'B', 'Ball ' || i, '12' FROM n"),
        {ROWS});
    QVERIFY(open());
    const qint64 before = testsupport::processMemoryKb();
    choose(QStringLiteral("Play"));
    QCOMPARE(m_browser->lblCaption->text(), QStringLiteral("Play : 200000 Records "));
    QTableView* grid = m_browser->DBGrid1;
    QCOMPARE(grid->model()->rowCount(), ROWS);
    QCOMPARE(cell(grid, 0, 3), QStringLiteral("Ball 1"));
    QVERIFY(testsupport::processMemoryKb() - before < 50 * 1024);

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), ROWS - 1);
    QCOMPARE(cell(grid, ROWS - 1, 3), QStringLiteral("Ball 200000"));
    const auto* rows = qobject_cast<BrowserModel*>(grid->model());
    QVERIFY(rows->rowsRead() < 10000); // the rows shown and their neighbours, not the table

    grid->setCurrentIndex(grid->model()->index(ROWS - 1, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("K"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT group_concat(\"Desc\") FROM Play WHERE Codes = 'K'"))
            .toString(),
        QStringLiteral("Ball 200000"));
    QCOMPARE(cell(grid, ROWS - 1, 2), QStringLiteral("K"));
    QVERIFY(testsupport::processMemoryKb() - before < 50 * 1024);
}

QTEST_MAIN(tst_frmBrowser)
#include "tst_frmBrowser.moc"
