#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "RosterWindows.h"
#include "platform/ui/Grid.h"
#include "roster/ui/LeagueWindows.h"
#include "roster/ui/frmLeague.h"
#include "support/UiTest.h"

using rostertest::RosterWindows;

namespace {

// The league window's windows as a test sees them: each entry records its call, or (unset) is not
// built.
struct RecordingLeagueWindows : roster::ui::LeagueWindows
{
    bool built = false;
    QStringList calls;

    Opener<void(const QString&)> openTeam() override
    {
        return [this](const QString& team) {
            calls << QStringLiteral("team ") + team;
        };
    }

    Opener<void(qint32, const QString&)> viewStats() override
    {
        if (!built) {
            return {};
        }
        return [this](qint32 id, const QString& name) {
            calls << QStringLiteral("view %1 %2").arg(id).arg(name);
        };
    }

    Opener<void(qint32, const QString&)> printStats() override
    {
        if (!built) {
            return {};
        }
        return [this](qint32 id, const QString& name) {
            calls << QStringLiteral("print %1 %2").arg(id).arg(name);
        };
    }

    Opener<void(qint32)> printStandings() override
    {
        if (!built) {
            return {};
        }
        return [this](qint32 id) {
            calls << QStringLiteral("standings %1").arg(id);
        };
    }
};

} // namespace

class tst_frmLeague : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leaguesAreAddedEditedAndKeptByClosing();
    void calcCountsTheFinalGames();
    void deletionKeepsTheBoardsGameAndFinalGamesAgainstOthers();
    void teamsAndItemsOpenTheirWindows();
    void altSRunsTheCommandThatCanRun();

private:
    frmLeague& open(qint32 currentGameId = 0)
    {
        if (m_window) {
            m_window->close();
        }
        m_window = std::make_unique<frmLeague>(m_windows, currentGameId);
        rostertest::showActive(m_window.get());
        return *m_window;
    }

    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void select(const QString& name)
    {
        rostertest::clickEntry(m_window->lstLeagues, name);
        QCOMPARE(m_window->txtName->text(), name);
    }

    void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    void choose(const char* menu, const char* item)
    {
        testsupport::chooseMenuItem(m_window->findChild<QMenuBar*>(),
            m_window->findChild<QMenu*>(QLatin1String(menu)),
            m_window->findChild<QAction*>(QLatin1String(item)));
    }

    void doubleClickCell(int row)
    {
        platform::Grid* grid = m_window->grdTeams;
        const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
        // The first click of the pair, then the second that the system reports as the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // The standings as shown: one "name w l t pct" line per grid row below the header, trimmed.
    QStringList standings()
    {
        QStringList rows;
        platform::Grid* grid = m_window->grdTeams;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->cols(); ++c) {
                cells << grid->textMatrix(r, c).trimmed();
            }
            rows << cells.join(u' ').trimmed();
        }
        return rows;
    }

    QString league(const QString& columns, const QString& name)
    {
        return m_scratch
            ->value(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM League WHERE Name = ?"), {name})
            .toString();
    }

    std::unique_ptr<RosterWindows> m_scratch;
    RecordingLeagueWindows m_windows;
    std::unique_ptr<frmLeague> m_window;
};

void tst_frmLeague::init()
{
    m_scratch = std::make_unique<RosterWindows>();
    m_windows = {};
}

void tst_frmLeague::cleanup()
{
    if (m_window) {
        m_window->close();
    }
    m_window.reset();
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches a league saved without a usable innings count (or a refused one ending the program), a
// save button that does not follow the fields, Enter in the comments saving, or closing that loses
// the league typed.
void tst_frmLeague::leaguesAreAddedEditedAndKeptByClosing()
{
    m_scratch->exec(QStringLiteral("UPDATE League SET RuvataID = ' 17 ' WHERE ID = 1"));
    frmLeague& w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("League Information"));
    QCOMPARE(w.lstLeagues->count(), 1);
    QVERIFY(!w.cmdOK->isEnabled());
    QCOMPARE(standings(), QStringList(5, QString()));

    QTest::keyClicks(w.txtName, QStringLiteral("Central"));
    QVERIFY(w.cmdOK->isEnabled());
    QTest::keyClicks(w.txtInnings, QStringLiteral("x"));
    m_scratch->boxes().expect(QStringLiteral("Need valid number of innings!"));
    click(w.cmdOK);
    QCOMPARE(QApplication::focusWidget(), w.txtInnings);
    retype(w.txtInnings, QStringLiteral("15"));
    m_scratch->boxes().expect(QStringLiteral("Innings/Game must be a number from 3 to 12!"));
    click(w.cmdOK);
    retype(w.txtInnings, QStringLiteral("6"));
    QTest::keyClicks(w.txtComments, QStringLiteral("North"));
    QTest::keyClick(w.txtComments, Qt::Key_Return); // a new line, not a save
    QTest::keyClicks(w.txtComments, QStringLiteral("side"));
    QCOMPARE(league(QStringLiteral("count(*)"), QStringLiteral("Central")), QStringLiteral("0"));
    QTest::keyClick(w.txtInnings, Qt::Key_Return);
    QCOMPARE(league(QStringLiteral("Innings || '/' || Comments"), QStringLiteral("Central")),
        QStringLiteral("6/North\nside"));
    QVERIFY(w.txtName->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.txtName);
    QCOMPARE(w.lstLeagues->count(), 2);
    QCOMPARE(w.lstLeagues->currentRow(), -1);

    select(QStringLiteral("League"));
    QCOMPARE(w.txtInnings->text(), QStringLiteral("7"));
    QVERIFY(w.lblRuvataID->isVisible());
    QCOMPARE(w.lblRuvataID->text(), QStringLiteral("RuvataID:  17"));
    QVERIFY(!w.cmdOK->isEnabled());
    select(QStringLiteral("Central"));
    QVERIFY(!w.lblRuvataID->isVisible());
    retype(w.txtInnings, QStringLiteral("2"));
    // Closing with a count the table refuses says so and stays open with what was typed.
    m_scratch->boxes().expect(QStringLiteral("Innings/Game must be a number from 3 to 12!"));
    click(w.cmdClose);
    QVERIFY(w.isVisible());
    retype(w.txtInnings, QStringLiteral("9"));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(league(QStringLiteral("Innings"), QStringLiteral("Central")), QStringLiteral("9"));

    frmLeague& again = open();
    click(again.cmdNew);
    QTest::keyClicks(again.txtName, QStringLiteral("West"));
    QTest::keyClicks(again.txtInnings, QStringLiteral("5"));
    click(again.cmdClose);
    QCOMPARE(league(QStringLiteral("Innings"), QStringLiteral("West")), QStringLiteral("5"));
    frmLeague& third = open();
    QCOMPARE(third.lstLeagues->count(), 3);
}

// Catches standings counted from games that are not Final, a draw counted as a decision, the wrong
// order or percentage shown, a grid that does not grow, or a failed count left half written.
void tst_frmLeague::calcCountsTheFinalGames()
{
    m_scratch->exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Wins) VALUES "
                                   "(3, 1, 'Tigers', 0), (4, 1, 'Bears', 7), (5, 1, 'Cubs', 0)"));
    m_scratch->exec(QStringLiteral("INSERT INTO Game (ATeamID, AR, HTeamID, HR, Status) VALUES "
                                   "(1, 5, 2, 3, 'Final'), (2, 2, 1, 4, 'Final'), (1, 5, 2, 5, 'Final'), "
                                   "(1, 1, 3, 2, 'Final'), (4, 0, 1, 8, 'Final'), (4, 9, 1, 0, 'In Prog'), "
                                   "(1, 0, 5, 9, 'Sched')"));
    frmLeague& w = open();
    m_scratch->boxes().expect(QStringLiteral("Select a league before trying to recalculate."));
    choose("mnuStats", "mnuCalc");
    QCOMPARE(m_scratch->boxes().titles().last(), QStringLiteral("No League Selected"));

    select(QStringLiteral("League"));
    QCOMPARE(standings().first(), QStringLiteral("Bears 7 0 0 0.000"));
    choose("mnuStats", "mnuCalc");
    QCOMPARE(standings(),
        (QStringList {QStringLiteral("Tigers 1 0 0 1.000"),
            QStringLiteral("Reds 3 1 1 0.600"),
            QStringLiteral("Cubs 0 0 0 0.000"),
            QStringLiteral("Blues 0 2 1 0.000"),
            QStringLiteral("Bears 0 1 0 0.000"),
            QString()}));
    QCOMPARE(w.txtName->text(), QStringLiteral("League")); // still on display

    m_scratch->exec(QStringLiteral("UPDATE Game SET Status = 'Final' WHERE Status = 'In Prog'"));
    m_scratch->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Team WHEN NEW.ID = 4 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const QStringList before = rostertest::snapshotRows();
    m_scratch->boxes().expectPrefix(QStringLiteral("Error trying to calculate team win/loss records\n\r"));
    choose("mnuStats", "mnuCalc");
    QCOMPARE(m_scratch->boxes().titles().last(), QStringLiteral("Calculate League Records"));
    QCOMPARE(rostertest::snapshotRows(), before);
    QCOMPARE(standings().at(1), QStringLiteral("Reds 3 1 1 0.600"));
}

// Catches a deletion that takes the game on the scoring board, a failure that leaves part of the
// deletion behind, or a team with a Final game against another league (and with it the league)
// deleted without a word.
void tst_frmLeague::deletionKeepsTheBoardsGameAndFinalGamesAgainstOthers()
{
    m_scratch->exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Other', 9)"));
    m_scratch->exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (3, 2, 'Greens')"));
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    m_scratch->addPlayer(RosterWindows::BLUES, QStringLiteral("6"), QStringLiteral("Baker"));
    m_scratch->exec(QStringLiteral("INSERT INTO Game (ID, ATeamID, ALeagueID, HTeamID, HLeagueID, Status) VALUES "
                                   "(1, 1, 1, 3, 2, 'Final'), (2, 2, 1, 1, 1, 'In Prog')"));
    m_scratch->exec(QStringLiteral("INSERT INTO Play (GameID) VALUES (1), (2)"));
    QStringList before = rostertest::snapshotRows();

    frmLeague& onBoard = open(2);
    click(onBoard.cmdDel); // nothing on display: no question
    select(QStringLiteral("League"));
    m_scratch->boxes().expect(QStringLiteral("Delete This League?"), platform::MsgAnswer::No);
    click(onBoard.cmdDel);
    m_scratch->boxes().expect(QStringLiteral("Delete This League?"), platform::MsgAnswer::Yes);
    m_scratch->boxes().expect(QStringLiteral("The Current Game Can Not Be Deleted!"));
    click(onBoard.cmdDel);
    QCOMPARE(rostertest::snapshotRows(), before);
    QCOMPARE(onBoard.txtName->text(), QStringLiteral("League"));

    frmLeague& w = open();
    before = rostertest::snapshotRows(); // closing the first window saved the league on display
    select(QStringLiteral("League"));
    m_scratch->exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Team BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    m_scratch->boxes().expect(QStringLiteral("Delete This League?"), platform::MsgAnswer::Yes);
    m_scratch->boxes().expectPrefix(
        QStringLiteral("Error while deleting league!\r\nContact Technical Support if error persists\r\n"));
    click(w.cmdDel);
    QCOMPARE(m_scratch->boxes().titles().last(), QStringLiteral("Delete League"));
    QCOMPARE(rostertest::snapshotRows(), before);
    QCOMPARE(w.txtName->text(), QStringLiteral("League"));

    m_scratch->exec(QStringLiteral("DROP TRIGGER refuse"));
    m_scratch->boxes().expect(QStringLiteral("Delete This League?"), platform::MsgAnswer::Yes);
    m_scratch->boxes().expect(
        QStringLiteral("Unable to delete all teams in this league due to games with teams in other leagues"));
    click(w.cmdDel);
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT group_concat(Name) FROM (SELECT Name FROM Team ORDER BY Name)"))
                 .toString(),
        QStringLiteral("Greens,Reds"));
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT group_concat(ID) FROM Game")).toString(), QStringLiteral("1"));
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), 1);
    QCOMPARE(w.lstLeagues->count(), 2);
    QVERIFY(w.txtName->text().isEmpty());
    QCOMPARE(standings(), QStringList(5, QString()));
}

// Catches a double click on the header or an empty row opening a team, the team window opened for
// another team, or items offered before their windows exist.
void tst_frmLeague::teamsAndItemsOpenTheirWindows()
{
    frmLeague& plain = open();
    for (QAction* item : {plain.mnuStatView, plain.mnuStatPrint, plain.mnuReport}) {
        QVERIFY(!item->isEnabled());
    }
    QVERIFY(plain.mnuCalc->isEnabled());

    m_windows.built = true;
    frmLeague& w = open();
    m_scratch->boxes().expect(QStringLiteral("Select a league before trying to view statistics."));
    choose("mnuStats", "mnuStatView");
    m_scratch->boxes().expect(QStringLiteral("Select a league before trying to produce a report."));
    choose("mnuReportMenu", "mnuReport");
    select(QStringLiteral("League"));
    doubleClickCell(0); // the header
    doubleClickCell(1); // Reds, above Blues
    doubleClickCell(3); // empty
    choose("mnuStats", "mnuStatView");
    choose("mnuStats", "mnuStatPrint");
    choose("mnuReportMenu", "mnuReport");
    QCOMPARE(m_windows.calls,
        (QStringList {QStringLiteral("team Reds"),
            QStringLiteral("view 1 League"),
            QStringLiteral("print 1 League"),
            QStringLiteral("standings 1")}));
    QVERIFY(w.isVisible());
}

// Catches Alt+S lost between the Save button and the Stats menu that share its letter: with Save
// disabled the menu must open, with Save enabled the league must be saved; an Alt key, even one that
// runs nothing, must never be typed into the comments.
void tst_frmLeague::altSRunsTheCommandThatCanRun()
{
    frmLeague& w = open();
    select(QStringLiteral("League"));
    QVERIFY(!w.cmdOK->isEnabled());
    w.txtComments->setFocus();
    QTest::keyClick(w.txtComments, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.findChild<QMenu*>("mnuStats")));
    QApplication::activePopupWidget()->close();
    w.txtComments->setFocus();
    QTest::keyClick(w.txtComments, Qt::Key_Q, Qt::AltModifier); // runs nothing
    QCOMPARE(w.txtComments->toPlainText(), QString());

    w.txtComments->setFocus();
    QTest::keyClicks(w.txtComments, QStringLiteral("North"));
    QVERIFY(w.cmdOK->isEnabled());
    QTest::keyClick(w.txtComments, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(league(QStringLiteral("Comments"), QStringLiteral("League")), QStringLiteral("North"));
}

QTEST_MAIN(tst_frmLeague)
#include "tst_frmLeague.moc"
