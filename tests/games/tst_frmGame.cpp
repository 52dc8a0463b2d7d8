#include <algorithm>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "frame/AppGlob.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "games/ui/frmGameIncl.h"
#include "platform/ui/Grid.h"
#include "roster/RosterWindows.h"
#include "roster/ui/frmRoster.h"
#include "statistics/StatCalc.h"
#include "statistics/ui/frmNewStat.h"
#include "support/UiTest.h"

using platform::MsgAnswer;
using rostertest::RosterWindows;

namespace {

// The board as the game window sees it: the game-id label's writes, the current game following them.
class BoardStandIn : public games::NoGameWindows
{
public:
    qint32 currentGameId() override
    {
        return current;
    }

    games::Opener<void(const QString&)> setGameIdLabel() override
    {
        return [this](const QString& text) {
            written << text;
            current = text.toInt();
        };
    }

    qint32 current = 0;
    QStringList written;
};

} // namespace

class tst_frmGame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gameIsCreatedWithDateTimeTeamsAndSide();
    void failedSaveKeepsWhatWasTyped();
    void listSortsAndFiltersThroughIncludeGames();
    void currentGameIsMadeReleasedAndNeverDeleted();
    void finalGameDeletedLeavesSeasonAsIfNeverCounted();
    void handStatsMakeAScheduledGameFinal();
    void handStatsRefuseOtherStatusesAndNo();
    void includeGamesRefusesAnInvalidDate();
    void teamLabelsOpenTheLineUps();
    void keyboardAloneSavesUmpiresAndCommentWithoutTabs();
    void tabOrderComesRoundToTheDate();
    void altLetterTypesNothingInDateOrTime_data();
    void altLetterTypesNothingInDateOrTime();

private:
    frmGame& open()
    {
        m_window = std::make_unique<frmGame>(m_board);
        m_window->show();
        m_window->activateWindow();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }();
        return *m_window;
    }

    qint32 addGame(const QString& isoDate, const QString& time, const QString& status, qint32 visitor, qint32 home)
    {
        m_scratch->exec(
            QStringLiteral("INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, Status, ATeamID, HTeamID, "
                           "AR, HR) VALUES (?, julianday(?) - julianday('1899-12-30'), ?, ?, ?, ?, 4, 2)"),
            {isoDate, isoDate, time, status, visitor, home});
        return m_scratch->value(QStringLiteral("SELECT max(ID) FROM Game")).toInt();
    }

    // Every grid row below the heading as "date time visitor@home status".
    QStringList gridRows()
    {
        QStringList rows;
        platform::Grid* g = m_window->grdGames;
        for (int r = 1; r < g->rows(); ++r) {
            rows << g->textMatrix(r, 1) + u' ' + g->textMatrix(r, 2) + u' ' + g->textMatrix(r, 3) + u'@'
                    + g->textMatrix(r, 4) + u' ' + g->textMatrix(r, 5);
        }
        return rows;
    }

    void clickRow(int row)
    {
        platform::Grid* g = m_window->grdGames;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 2)).center());
    }

    void choose(const char* menu, const char* item)
    {
        testsupport::chooseMenuItem(m_window->findChild<QMenuBar*>(),
            m_window->findChild<QMenu*>(QLatin1String(menu)),
            m_window->findChild<QAction*>(QLatin1String(item)));
    }

    void pick(QComboBox* list, const QString& team)
    {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < list->count() && list->currentText() != team; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(list->currentText(), team);
    }

    void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    testsupport::MsgBoxScript& boxes()
    {
        return m_scratch->boxes();
    }

    std::unique_ptr<RosterWindows> m_scratch;
    BoardStandIn m_board;
    std::unique_ptr<frmGame> m_window;
};

void tst_frmGame::init()
{
    m_scratch = std::make_unique<RosterWindows>();
    m_scratch->exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (3, 1, 'Greens')"));
    m_board = BoardStandIn();
}

void tst_frmGame::cleanup()
{
    if (m_window) {
        m_window->close();
    }
    m_window.reset();
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches a game saved against itself, a side other than L or R, no side stored as other than "R",
// a two-digit year not completed, or a new game missing from the list.
void tst_frmGame::gameIsCreatedWithDateTimeTeamsAndSide()
{
    frmGame& w = open();
    QCOMPARE(w.gameIds(), std::vector<qint32>(2, 0)); // the heading and one blank row
    QTest::mouseClick(w.cmdSave, Qt::LeftButton); // an untouched new record: nothing, no message
    QCOMPARE(m_scratch->count(QStringLiteral("Game")), 0);

    type(w.txtDate, QStringLiteral("5/4/24x"));
    QCOMPARE(w.txtDate->text(), QStringLiteral("5/4/24"));
    type(w.txtTime, QStringLiteral("7:05pm"));
    pick(w.cboVisitor, QStringLiteral("Reds"));
    pick(w.cboHome, QStringLiteral("Reds"));
    boxes().expect(QStringLiteral("You Can't Play Yourself!"));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.cboVisitor);
    pick(w.cboHome, QStringLiteral("Blues"));
    boxes().expect(QStringLiteral("Must enter L or R"));
    type(w.txtSide, QStringLiteral("x"));
    QCOMPARE(w.txtSide->text(), QString());
    QTest::keyClicks(w.txtSide, QStringLiteral("l"));
    QCOMPARE(w.txtSide->text(), QStringLiteral("L"));
    QTest::keyClick(w.txtSide, Qt::Key_Backspace);
    QTest::keyClick(w.txtDate, Qt::Key_Return); // Save is the default button after an edit

    QCOMPARE(m_scratch
                 ->value(QStringLiteral("SELECT WhenPlayed || '|' || WhenPlayedTime || '|' || ATeamID || HTeamID || "
                                        "'|' || HomeSide || '|' || Status FROM Game"))
                 .toString(),
        QStringLiteral("2024-05-04|7:05pm|12|R|Sched"));
    QCOMPARE(gridRows(), QStringList {QStringLiteral("5/4/2024 7:05pm Reds@Blues Sched")});
    QVERIFY(w.txtDate->text().isEmpty()); // the editor is emptied for the next game
}

// Catches a save that fails (the game was deleted meanwhile) and still empties the editor.
void tst_frmGame::failedSaveKeepsWhatWasTyped()
{
    const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 1, 2);
    frmGame& w = open();
    clickRow(1);
    QCOMPARE(w.lblID->text(), QString::number(id));
    type(w.txtLocation, QStringLiteral("North Field"));
    m_scratch->exec(QStringLiteral("DELETE FROM Game"));
    boxes().expectPrefix(QStringLiteral("Error saving this game\r\n"));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QCOMPARE(w.txtLocation->text(), QStringLiteral("North Field"));
    QCOMPARE(w.lblID->text(), QString::number(id));
    QCOMPARE(m_scratch->count(QStringLiteral("Game")), 0);
}

// Catches a wrong sort, an earliest date that drops the games of its own day, a filter date that
// loses its century on the way back into the dialog, or a Cancel that changes the list.
void tst_frmGame::listSortsAndFiltersThroughIncludeGames()
{
    addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Final"), 1, 2);
    addGame(QStringLiteral("2024-05-04"), QStringLiteral("10:00"), QStringLiteral("Sched"), 3, 1);
    addGame(QStringLiteral("1998-06-01"), QStringLiteral("6:00"), QStringLiteral("Final"), 2, 3);
    addGame(QStringLiteral("2024-06-01"), QStringLiteral("6:00"), QStringLiteral("In Prog"), 2, 1);
    open();
    QCOMPARE(gridRows(),
        (QStringList {QStringLiteral("6/1/2024 6:00 Blues@Reds In Prog"),
            QStringLiteral("5/4/2024 10:00 Greens@Reds Sched"),
            QStringLiteral("5/4/2024 9:00 Reds@Blues Final"),
            QStringLiteral("6/1/1998 6:00 Blues@Greens Final")}));
    choose("mnuSort", "mnuLocation");
    QCOMPARE(gridRows().first(), QStringLiteral("5/4/2024 9:00 Reds@Blues Final"));
    QCOMPARE(gridRows().last(), QStringLiteral("5/4/2024 10:00 Greens@Reds Sched"));

    rostertest::whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<frmGameIncl*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->cboStatus->currentText(), QStringLiteral("All"));
        QTest::keyClicks(dialog->txtDate, QStringLiteral("5/4/2024"));
        dialog->cboStatus->setFocus();
        QTest::keyClicks(dialog->cboStatus, QStringLiteral("F"));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    choose("mnuSort", "mnuIncludeSome");
    QCOMPARE(gridRows(), QStringList {QStringLiteral("5/4/2024 9:00 Reds@Blues Final")});
    QVERIFY(m_window->mnuIncludeSome->isChecked() && !m_window->mnuIncludeAll->isChecked());

    QString shown;
    rostertest::whenModalOpens([&shown](QWidget* modal) {
        auto* dialog = qobject_cast<frmGameIncl*>(modal);
        shown = dialog->txtDate->text() + u'|' + dialog->cboStatus->currentText();
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    });
    choose("mnuSort", "mnuIncludeSome");
    QCOMPARE(shown, QStringLiteral("5/4/2024|Final"));
    QCOMPARE(gridRows(), QStringList {QStringLiteral("5/4/2024 9:00 Reds@Blues Final")});

    choose("mnuSort", "mnuIncludeAll");
    QCOMPARE(gridRows().size(), 4);
}

// Catches a game not handed to the board, a menu item that does not release it, or the board's game
// deleted.
void tst_frmGame::currentGameIsMadeReleasedAndNeverDeleted()
{
    const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 1, 2);
    frmGame& w = open();
    boxes().expect(QStringLiteral("Select a game before trying to select it as the current game."));
    QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
    clickRow(1);
    QTest::keyClick(w.txtDate, Qt::Key_Return); // Make Current is the default button right after a load
    QCOMPARE(m_board.written, QStringList {QString::number(id)});
    QVERIFY(w.lblCurrent->isVisible() && w.mnuCurrent->isChecked());

    boxes().expect(QStringLiteral("The Current Game Can Not Be Deleted!"));
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    QCOMPARE(m_scratch->count(QStringLiteral("Game")), 1);

    choose("mnuEdit", "mnuCurrent");
    QCOMPARE(m_board.written.last(), QString());
    QVERIFY(!w.lblCurrent->isVisible() && !w.mnuCurrent->isChecked());
    boxes().expect(QStringLiteral("Delete This Game?"), MsgAnswer::Yes);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    QCOMPARE(m_scratch->count(QStringLiteral("Game")), 0);
}

// Catches a Final game deleted while it stays counted in the season and standings, and a failure
// part-way that leaves anything changed.
void tst_frmGame::finalGameDeletedLeavesSeasonAsIfNeverCounted()
{
    const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 1, 2);
    addGame(QStringLiteral("2023-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 2, 1);
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits) "
                                   "VALUES (?, 1, 7, 'Player', 'Game', 2)"),
        {id});
    const auto season = [this] {
        return m_scratch
            ->value(QStringLiteral("SELECT (SELECT group_concat(Wins || Losses || Ties, ',') FROM Team) || '|' || "
                                   "(SELECT ifnull(sum(StatHits), 0) FROM StatsYTD)"))
            .toString();
    };
    const QString before = season();
    QVERIFY(STATCALC::fmAccumulateStats(id, true, false));
    QVERIFY(season() != before);
    frmGame& w = open();
    clickRow(1); // newest first
    QCOMPARE(w.lblID->text(), QString::number(id));

    m_scratch->exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Game BEGIN SELECT RAISE(ABORT, "
                                   "'disk trouble'); END"));
    const QString counted = season();
    boxes().expect(QStringLiteral("Delete This Game?"), MsgAnswer::Yes);
    boxes().expectPrefix(QStringLiteral("Error #"));
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    QCOMPARE(season(), counted);
    QCOMPARE(m_scratch->count(QStringLiteral("Game")), 2);
    QVERIFY(w.isEnabled());

    m_scratch->exec(QStringLiteral("DROP TRIGGER refuse"));
    boxes().expect(QStringLiteral("Delete This Game?"), MsgAnswer::Yes);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    QCOMPARE(season().section(u'|', 0, 0), before.section(u'|', 0, 0));
    QCOMPARE(season().section(u'|', 1), QStringLiteral("0"));
    QCOMPARE(gridRows(), QStringList {QStringLiteral("5/4/2023 9:00 Blues@Reds Sched")});
    QVERIFY(w.lblID->text().isEmpty());
}

// Catches a scheduled game given statistics by hand without becoming Final in the editor and the
// list, the viewer opened on other rows, or its teams left open to a change once it is Final.
void tst_frmGame::handStatsMakeAScheduledGameFinal()
{
    m_scratch->addPlayer(1, QStringLiteral("7"), QStringLiteral("Ann"), 1, 1);
    m_scratch->addPlayer(2, QStringLiteral("8"), QStringLiteral("Bea"), 1, 1);
    const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 1, 2);
    frmGame& w = open();
    clickRow(1);
    QVERIFY(w.cboVisitor->isEnabled() && w.cboHome->isEnabled());
    m_board.current = id;
    boxes().expectPrefix(QStringLiteral("A game's stats cannot be updated while it is selected"), MsgAnswer::Yes);
    boxes().expect(QStringLiteral("Change game status to 'Final' and manually enter all player stats for this game?"),
        MsgAnswer::Yes);
    int listed = -1;
    rostertest::whenModalOpens([&listed](QWidget* modal) {
        auto* viewer = qobject_cast<frmNewStat*>(modal);
        QVERIFY(viewer);
        listed = viewer->lstStats->count();
        viewer->reject();
    });
    choose("mnuEdit", "mnuStats");
    QCOMPARE(m_board.written, QStringList {QStringLiteral("0")});
    QCOMPARE(listed, 2);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Final"));
    QVERIFY(!w.cboVisitor->isEnabled());
    QVERIFY(!w.cboHome->isEnabled());
    QCOMPARE(gridRows(), QStringList {QStringLiteral("5/4/2024 9:00 Reds@Blues Final")});
}

// Catches a game of an unknown status given statistics by hand, or one changed after the user
// answered No.
void tst_frmGame::handStatsRefuseOtherStatusesAndNo()
{
    addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Complete"), 1, 2);
    addGame(QStringLiteral("2024-05-05"), QStringLiteral("9:00"), QStringLiteral("In Prog"), 1, 2);
    frmGame& w = open();
    clickRow(2);
    boxes().expect(QStringLiteral("You cannot edit game stats for a game of status 'Complete'"));
    choose("mnuEdit", "mnuStats");
    clickRow(1);
    boxes().expect(QStringLiteral("Change game status to 'Final' and manually enter all player stats for this game?"),
        MsgAnswer::No);
    choose("mnuEdit", "mnuStats");
    QCOMPARE(w.lblStatus->text(), QStringLiteral("In Prog"));
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT count(*) FROM Stats")).toInt(), 0);
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT group_concat(Status) FROM Game")).toString(),
        QStringLiteral("Complete,In Prog"));
}

// Catches an invalid earliest date that closes the dialog, or a close by the title bar that is not
// the "no date, the status given" answer the list is rebuilt from.
void tst_frmGame::includeGamesRefusesAnInvalidDate()
{
    frmGameIncl dialog(QString(), QStringLiteral("Sched"), true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.cboStatus->currentText(), QStringLiteral("Sched"));
    QTest::keyClicks(dialog.txtDate, QStringLiteral("2/30/2024"));
    boxes().expect(QStringLiteral("Invalid Date Entered"));
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.txtDate->selectedText(), QStringLiteral("2/30/2024"));
    dialog.close();
    QCOMPARE(dialog.date() + u'|' + dialog.status(), QStringLiteral("|Sched"));
}

// Catches a "Home:" link that opens a line-up with no team chosen, or the other team's.
void tst_frmGame::teamLabelsOpenTheLineUps()
{
    frmGame& w = open();
    QTest::mouseClick(w.Label28, Qt::LeftButton); // no home team yet: nothing opens
    pick(w.cboHome, QStringLiteral("Greens"));
    QString opened;
    rostertest::whenModalOpens([&opened](QWidget* modal) {
        auto* lineUp = qobject_cast<frmRoster*>(modal);
        QVERIFY(lineUp);
        opened = lineUp->windowTitle();
        lineUp->reject();
    });
    QTest::mouseClick(w.Label28, Qt::LeftButton);
    QVERIFY(opened.contains(QStringLiteral("Greens")));
}

// Catches the umpires or comment box taking Tab as a character (saving "Ann", Tab, "Bob" stored
// "Ann<TAB>Bob" and the keyboard never reached Save), or Enter no longer starting a new line there.
void tst_frmGame::keyboardAloneSavesUmpiresAndCommentWithoutTabs()
{
    const qint32 id = addGame(QStringLiteral("2024-05-04"), QStringLiteral("9:00"), QStringLiteral("Sched"), 1, 2);
    frmGame& w = open();
    clickRow(1);
    QTest::mouseClick(w.cmdFrame2, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtUmpires);
    const auto keys = [](const QString& typed) {
        for (const QChar c : typed) {
            QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
        }
    };
    keys(QStringLiteral("Ann"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    keys(QStringLiteral("Bea"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.txtComment);
    keys(QStringLiteral("Bob"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdSave);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
    QCOMPARE(
        m_scratch->value(QStringLiteral("SELECT umpfirst || '|' || Comments FROM Game WHERE ID = ?"), {id}).toString(),
        QStringLiteral("Ann\nBea|Bob"));
}

// Catches a tab order that never comes back to the details page: Tab from the last control went on
// to Umpires (the details page hidden, its boxes passed over), and Shift+Tab from Date did not reach
// the "Comments && Umpires" page button.
void tst_frmGame::tabOrderComesRoundToTheDate()
{
    frmGame& w = open();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtDate);
    const QList<QWidget*> cycle = {w.txtDate,
        w.txtTime,
        w.cboVisitor,
        w.txtAR,
        w.txtAH,
        w.txtAE,
        w.cboHome,
        w.txtHR,
        w.txtHH,
        w.txtHE,
        w.txtLocation,
        w.txtSide,
        w.txtUmpires,
        w.txtComment,
        w.cmdSave,
        w.cmdSelect,
        w.cmdNew,
        w.cmdDelete,
        w.cmdCancel,
        w.grdGames,
        w.cmdFrame1,
        w.cmdFrame2};
    const auto name = [](const QWidget* widget) {
        return widget ? widget->objectName() : QStringLiteral("(none)");
    };
    QStringList expected;
    for (const QWidget* widget : cycle) {
        expected << name(widget);
    }
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QStringList reached;
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            QTest::keyClick(QGuiApplication::focusWindow(), key);
            reached << name(QApplication::focusWidget());
        }
        // From Date on, or back, ending at Date again.
        QStringList wanted = expected;
        if (key == Qt::Key_Tab) {
            wanted << wanted.takeFirst();
        } else {
            std::reverse(wanted.begin(), wanted.end());
        }
        QCOMPARE(reached, wanted);
        QCOMPARE(w.pages->currentWidget(), w.Frame1); // Date shows its page again
    }
}

void tst_frmGame::altLetterTypesNothingInDateOrTime_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+N in Date") << "txtDate"
                                   << "1/2/2024" << int(Qt::Key_N);
    QTest::newRow("Alt+A in Time") << "txtTime"
                                   << "7:05 " << int(Qt::Key_A);
    QTest::newRow("Alt+P in Time") << "txtTime"
                                   << "7:05 " << int(Qt::Key_P);
}

// Catches an Alt+letter that no access key takes typing its letter into the date or time box as if
// Alt were not held ("1/2/2024n").
void tst_frmGame::altLetterTypesNothingInDateOrTime()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, key);
    frmGame& w = open();
    auto* edit = w.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    type(edit, typed);
    QCOMPARE(edit->text(), typed);
    const QString letter = QString(QChar(u'a' + (key - Qt::Key_A)));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), letter, Qt::AltModifier);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(QApplication::focusWidget(), edit);
}

QTEST_MAIN(tst_frmGame)
#include "tst_frmGame.moc"
