/*
 * Drives the event manager window through real clicks, key presses and menu choices, then checks
 * both its widgets and the database rows behind them. Each test starts in init with a fresh
 * RosterWindows scratch plus a third team, Greens. It ends in cleanup, which closes the window and
 * fails if the message-box script still has entries pending. Modal dialogs, such as the game
 * picker and the stats viewer, are driven from callbacks registered with whenModalOpens before the
 * click that opens them. Helpers open the window, select an event, click grid rows and read grids
 * back as text, so results compare as plain string lists.
 */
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

#include "EventRows.h"
#include "games/ui/EventWindows.h"
#include "games/ui/frmEventGm.h"
#include "games/ui/frmEvents.h"
#include "platform/ui/Grid.h"
#include "roster/RosterWindows.h"
#include "statistics/ui/frmNewStat.h"
#include "support/UiTest.h"

using namespace eventtest;

namespace {

// Records what the events window hands to the statistics report.
class RecordingEventWindows : public games::EventWindows
{
public:
    // Each call of the returned function appends one line "eventId|title|clubs", with team names
    // joined by commas in the report's order; for event 7 titled "Event Statistics - Cup" with
    // Blues and Reds it records "7|Event Statistics - Cup|Blues,Reds". The lambda captures this,
    // so it must not outlive this object.
    std::function<void(const games::EventStatsReport&)> printStats() const override
    {
        return [this](const games::EventStatsReport& report) {
            QStringList clubs;
            for (const auto& t : report.teams) {
                clubs << t.name;
            }
            printed << QStringLiteral("%1|%2|%3").arg(report.eventId).arg(report.title, clubs.join(u','));
        };
    }

    // Mutable because printStats is const, yet its lambda writes here through a const this.
    mutable QStringList printed;
};

} // namespace

class tst_frmEvents : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savingListsTheEventByNameAndEmptiesTheEditor();
    void allInThePickerReportsAddedAndAlreadyThere();
    void newEventIsSavedBeforeThePickerOpens();
    void eventWhoseGameLostItsTeamKeepsItsGames();
    void removeAndDeleteChangeOnlyTheEvent();
    void calcBuildsTheEventRowsAndViewShowsThem();
    void failedCalcLeavesTheDatabaseUnchanged();
    void printHandsTheEventToTheReport();

private:
    // Replaces any earlier window, since assigning the unique_ptr deletes it; an empty windows
    // pointer is passed through as given.
    frmEvents& open(std::shared_ptr<const games::EventWindows> windows = {})
    {
        m_window = std::make_unique<frmEvents>(std::move(windows));
        m_window->show();
        m_window->activateWindow();
        // QVERIFY returns from the enclosing function on failure, and that bare return cannot
        // compile in a function returning a reference, so it runs inside a void lambda; the
        // failure is still recorded, but open goes on to return the window.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }();
        return *m_window;
    }

    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void selectEvent(const QString& name)
    {
        // Clicks the item's on-screen centre rather than setting the current row, so the window's
        // own click handling loads the event; the name box matching afterwards proves the load
        // happened.
        QListWidget* list = m_window->lstEvents;
        const auto found = list->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QCOMPARE(m_window->txtName->text(), name);
    }

    static void clickRow(platform::Grid* grid, int row, bool twice = false)
    {
        // Clicks the centre of column 2 of the given row; with twice set, a double click follows
        // the single click, and the grid's own row must then equal the requested one.
        const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(grid->row(), row);
    }

    void choose(const char* item)
    {
        // Menu items are looked up by object name among the window's children, always under the
        // Stats menu.
        testsupport::chooseMenuItem(
            m_window->findChild<QMenuBar*>(), m_window->mnuStats, m_window->findChild<QAction*>(QLatin1String(item)));
    }

    // The games grid's rows below the header up to the first blank one: "date time teams".
    static QStringList shownGames(platform::Grid* grid)
    {
        QStringList shown;
        // Stops at the first row whose column 0 is blank, so the filler rows of an empty grid are
        // not counted; with games in rows 1 and 2 of a 12-row grid, two strings come back.
        for (int r = 1; r < grid->rows() && !grid->textMatrix(r, 0).isEmpty(); ++r) {
            shown << grid->textMatrix(r, 0) + u' ' + grid->textMatrix(r, 1) + u' ' + grid->textMatrix(r, 2);
        }
        return shown;
    }

    QStringList buttonStates() const
    {
        QStringList on;
        // Names of the enabled buttons in this fixed order; an empty list means all four are
        // disabled.
        for (QPushButton* b : {m_window->cmdOK, m_window->cmdDelete, m_window->cmdAddGames, m_window->cmdRemGame}) {
            if (b->isEnabled()) {
                on << b->objectName();
            }
        }
        return on;
    }

    // Created in init before each test and destroyed in cleanup only after the window, which still
    // uses its database.
    std::unique_ptr<rostertest::RosterWindows> m_scratch;
    std::unique_ptr<frmEvents> m_window;
};

void tst_frmEvents::init()
{
    m_scratch = std::make_unique<rostertest::RosterWindows>();
    // Adds a third team so games can be made against Greens, and so Greens can later be deleted or
    // renamed away.
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, 'Greens')"), {GREENS});
}

void tst_frmEvents::cleanup()
{
    // The window is closed and freed before the scratch, because closing may still save through
    // its database.
    if (m_window) {
        m_window->close();
    }
    m_window.reset();
    // The pending count must be read before m_scratch is reset, since the script belongs to it;
    // the comparison comes last so teardown finishes even when it fails.
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches buttons enabled with nothing to work on, a blank name saved, trailing blanks cut, and a
// saved event left in the editor or listed out of name order.
void tst_frmEvents::savingListsTheEventByNameAndEmptiesTheEditor()
{
    addEvent(QStringLiteral("Summer"));
    frmEvents& w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Event Manager"));
    QCOMPARE(buttonStates(), QStringList());
    QCOMPARE(w.lstEvents->currentRow(), -1);
    // An empty editor still shows 12 grid rows.
    QCOMPARE(w.grdEvents->rows(), 12);
    // A name of three blanks must not be saved: the Event table keeps only Summer.
    QTest::keyClicks(w.txtName, QStringLiteral("   "));
    click(w.cmdOK);
    QCOMPARE(rows(QStringLiteral("Event")).size(), 1);
    w.txtName->clear();
    QTest::keyClicks(w.txtName, QStringLiteral("Spring Cup  "));
    w.txtComments->setFocus();
    QTest::keyClicks(w.txtComments, QStringLiteral("two days"));
    QTest::keyClick(w.txtComments, Qt::Key_Return); // a new line in the comments, not a save
    QCOMPARE(rows(QStringLiteral("Event")).size(), 1);
    w.txtName->setFocus();
    // Return in the name box saves, unlike Return in the comments box just before.
    QTest::keyClick(w.txtName, Qt::Key_Return);
    // The stored name keeps its two trailing blanks, and the comments end with the newline that
    // Return typed; EventID is left out of the compared columns.
    QCOMPARE(rows(QStringLiteral("Event"), QStringLiteral("Name LIKE 'Spring%'"), {QStringLiteral("EventID")}),
        QStringList {QStringLiteral("Spring Cup  |two days\n")});
    QCOMPARE(w.txtName->text(), QString());
    QCOMPARE(w.lblID->text(), QString());
    QCOMPARE(w.lstEvents->count(), 2);
    // The list is in name order: "Spring Cup  " comes before "Summer" because p sorts before u.
    QCOMPARE(w.lstEvents->item(0)->text(), QStringLiteral("Spring Cup  "));
    QCOMPARE(w.lstEvents->currentRow(), -1);
}

// Catches an "&All" that writes a second row for a game already in the event, miscounts, or leaves
// the events window's grid without the added games.
void tst_frmEvents::allInThePickerReportsAddedAndAlreadyThere()
{
    QList<qint32> five;
    for (int d = 1; d <= 5; ++d) {
        five << addGame(QStringLiteral("2024-05-0%1").arg(d), QStringLiteral("1:00 PM"), REDS, BLUES);
    }
    // A sixth game with status Sched, which the picker must not offer.
    addGame(QStringLiteral("2024-05-06"), QStringLiteral("1:00 PM"), REDS, BLUES, QStringLiteral("Sched"));
    // Cup already holds the second and fourth games, May 2 and May 4.
    const qint32 event = addEvent(QStringLiteral("Cup"), {five[1], five[3]});
    frmEvents& w = open();
    selectEvent(QStringLiteral("Cup"));
    QCOMPARE(shownGames(w.grdEvents).size(), 2);
    QCOMPARE(buttonStates(),
        (QStringList {QStringLiteral("cmdDelete"), QStringLiteral("cmdAddGames"), QStringLiteral("cmdRemGame")}));
    rostertest::whenModalOpens([this](QWidget* modal) {
        auto* picker = qobject_cast<frmEventGm*>(modal);
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Add Games to Events"));
        click(picker->cmdFind);
        QCOMPARE(shownGames(picker->grdGames).size(), 5); // Final games only
        // The picker finds 5 games, 2 already in Cup, so Select All must report 3 added; the
        // expectation is set before the click that shows it.
        m_scratch->boxes().expect(QStringLiteral("3 Games Added to This Event!\r\n(2 already were there )"));
        click(picker->cmdSelAll);
        click(picker->cmdClose);
    });
    click(w.cmdAddGames);
    QCOMPARE(m_scratch->boxes().titles().value(0), QStringLiteral("Games Added"));
    QCOMPARE(shownGames(w.grdEvents).size(), 5);
    // Comparing the total with the distinct count exposes a game written twice: 5/5 rather than
    // 7/5.
    QCOMPARE(value(QStringLiteral("SELECT count(*) || '/' || count(DISTINCT GameID) FROM EventGame WHERE EventID = ?"),
                 {event})
                 .toString(),
        QStringLiteral("5/5"));
}

// Catches "Add Games..." that opens the picker for event 0 or without saving the typed event, a
// repeated "&Select" that writes the game twice, and a two-digit year or From-only range misread.
void tst_frmEvents::newEventIsSavedBeforeThePickerOpens()
{
    addGame(QStringLiteral("2024-04-30"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 may = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), GREENS, REDS);
    frmEvents& w = open();
    m_scratch->boxes().expect(QStringLiteral("You must select an event before trying to add or remove games from it!"));
    // Typing and erasing a letter leaves the name empty, so Add Games must refuse with the message
    // and write no Event row.
    QTest::keyClicks(w.txtName, QStringLiteral("a"));
    QTest::keyClick(w.txtName, Qt::Key_Backspace);
    click(w.cmdAddGames);
    QCOMPARE(rows(QStringLiteral("Event")), QStringList());

    // The name is typed but not saved; the Add Games click further down must save it first, and
    // pickerEvent records which id the picker was given.
    QTest::keyClicks(w.txtName, QStringLiteral("May"));
    QString pickerEvent;
    rostertest::whenModalOpens([&](QWidget* modal) {
        auto* picker = qobject_cast<frmEventGm*>(modal);
        QVERIFY(picker);
        pickerEvent = picker->lblID->text();
        // A two-digit year with only From filled: it must read as 5/1/2024, leaving out the April
        // 30 game.
        QTest::keyClicks(picker->txtFrom, QStringLiteral("5/1/24"));
        click(picker->cmdFind);
        QCOMPARE(picker->txtFrom->text(), QStringLiteral("5/1/2024"));
        QCOMPARE(shownGames(picker->grdGames), QStringList {QStringLiteral("5/2/2024 1:00 PM Greens vs Reds")});
        clickRow(picker->grdGames, 1, true); // a double click adds the game
        // Select on the row the double click already added must warn instead of writing it again.
        m_scratch->boxes().expect(QStringLiteral("This game is already included in the event"));
        click(picker->cmdSelect);
        // Row 2 is blank, so Select there does nothing and shows no box.
        clickRow(picker->grdGames, 2);
        click(picker->cmdSelect); // a blank row: nothing
        // Month 13 and day 45 make Find show the message and empty the grid.
        picker->txtTo->setText(QStringLiteral("13/45/2024"));
        m_scratch->boxes().expect(QStringLiteral("Invalid Date"));
        click(picker->cmdFind);
        QCOMPARE(shownGames(picker->grdGames), QStringList());
        click(picker->cmdClose);
    });
    click(w.cmdAddGames);
    const QString id = value(QStringLiteral("SELECT EventID FROM Event WHERE Name = 'May'")).toString();
    QCOMPARE(pickerEvent, id);
    QCOMPARE(w.lblID->text(), id);
    // Exactly one EventGame row, even though the May game was chosen twice.
    QCOMPARE(rows(QStringLiteral("EventGame")), QStringList {id + u'|' + QString::number(may)});
    QCOMPARE(shownGames(w.grdEvents), QStringList {QStringLiteral("5/2/2024 1:00 PM Greens vs Reds")});
}

// Catches a game whose team is gone dropped from the grid, and so from the event by the save on
// closing; and a save that rewrites the event's games from a grid whose fill failed.
void tst_frmEvents::eventWhoseGameLostItsTeamKeepsItsGames()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), GREENS, REDS);
    const qint32 g3 = addGame(QStringLiteral("2024-05-03"), QStringLiteral("1:00 PM"), BLUES, REDS);
    addEvent(QStringLiteral("Cup"), {g1, g2, g3});
    // The second game now refers to a team that no longer exists.
    exec(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {GREENS});
    frmEvents& w = open();
    selectEvent(QStringLiteral("Cup"));
    // The missing team shows as an empty name, hence the double blank before "vs Reds".
    QCOMPARE(shownGames(w.grdEvents),
        (QStringList {QStringLiteral("5/1/2024 1:00 PM Reds vs Blues"),
            QStringLiteral("5/2/2024 1:00 PM  vs Reds"),
            QStringLiteral("5/3/2024 1:00 PM Blues vs Reds")}));
    // Closing saves the event from the grid; all three games must remain.
    click(w.cmdClose);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM EventGame")).toInt(), 3);

    // A grid that could not be filled is not the event's list: closing keeps the games as stored.
    exec(QStringLiteral("ALTER TABLE Team RENAME TO TeamAway"));
    frmEvents& again = open();
    m_scratch->boxes().expectPrefix(QStringLiteral("Error Filling Games Grid\r\n"));
    selectEvent(QStringLiteral("Cup"));
    QCOMPARE(shownGames(again.grdEvents), QStringList());
    // An edit for the closing save to write: "!/3" shows that the comment was saved while the
    // three games were kept.
    QTest::keyClicks(again.txtComments, QStringLiteral("!"));
    click(again.cmdClose);
    QCOMPARE(value(QStringLiteral("SELECT Comments || '/' || (SELECT count(*) FROM EventGame) FROM Event")).toString(),
        QStringLiteral("!/3"));
    exec(QStringLiteral("ALTER TABLE TeamAway RENAME TO Team"));
}

// Catches a removal that asks, takes more than the row's game or leaves the grid stale, and a
// deletion that does not ask or leaves the event's games behind.
void tst_frmEvents::removeAndDeleteChangeOnlyTheEvent()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), BLUES, REDS);
    const qint32 cup = addEvent(QStringLiteral("Cup"), {g1, g2});
    // Other also holds g1, so removing g1 from Cup must leave exactly one EventGame row for it.
    addEvent(QStringLiteral("Other"), {g1});
    // A StatsYTD row for Cup that deleting the event must leave in place.
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, EventID, \"Type\", Period) VALUES (1, 1, ?, 'Player', "
                        "'Event')"),
        {cup});
    frmEvents& w = open();
    selectEvent(QStringLiteral("Cup"));
    // Row 3 is below the two games and blank, so Remove stays disabled.
    clickRow(w.grdEvents, 3);
    QVERIFY(!w.cmdRemGame->isEnabled());
    clickRow(w.grdEvents, 1);
    QVERIFY(w.cmdRemGame->isEnabled());
    click(w.cmdRemGame);
    QCOMPARE(shownGames(w.grdEvents), QStringList {QStringLiteral("5/2/2024 1:00 PM Blues vs Reds")});
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM EventGame WHERE GameID = ?"), {g1}).toInt(), 1);

    // Answering No must keep both events; the second click answers Yes.
    m_scratch->boxes().expect(QStringLiteral("Delete This Event?"), platform::MsgAnswer::No);
    click(w.cmdDelete);
    QCOMPARE(rows(QStringLiteral("Event")).size(), 2);
    m_scratch->boxes().expect(QStringLiteral("Delete This Event?"), platform::MsgAnswer::Yes);
    click(w.cmdDelete);
    QCOMPARE(value(QStringLiteral("SELECT group_concat(Name) FROM Event")).toString(), QStringLiteral("Other"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM EventGame WHERE EventID = ?"), {cup}).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM StatsYTD WHERE EventID = ?"), {cup}).toInt(), 1);
    QCOMPARE(w.txtName->text(), QString());
    QCOMPARE(buttonStates(), QStringList());
}

// Catches a Calc that is not reached from the menu, sums the wrong games, or keeps the event in the
// editor; and a View that does not show the event's rows.
void tst_frmEvents::calcBuildsTheEventRowsAndViewShowsThem()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), BLUES, REDS);
    const qint32 g3 = addGame(QStringLiteral("2024-05-03"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const auto player = [](qint32 team, const QString& name) {
        return qint32(rostertest::insertPlayer(team, QStringLiteral("1"), name));
    };
    // Ace has 1 hit in 4 at-bats in each of the three games, 3/12 = 0.25; Bat has 2 in 2 in g2
    // only, 2/2 = 1.0.
    const qint32 ace = player(REDS, QStringLiteral("Ace"));
    const qint32 bat = player(BLUES, QStringLiteral("Bat"));
    for (const qint32 g : {g1, g2, g3}) {
        addGameStats(g, REDS, ace, 1, 4, 0);
    }
    addGameStats(g2, BLUES, bat, 2, 2, 0);
    addEvent(QStringLiteral("Cup"), {g1, g2, g3});
    frmEvents& w = open();
    selectEvent(QStringLiteral("Cup"));
    choose("mnuCalc");
    QCOMPARE(value(QStringLiteral("SELECT group_concat(PlayerID || ':' || StatHits || '/' || StatAtBats || '=' || "
                                  "round(StatBatAvg, 2), ' ') FROM StatsYTD WHERE Period = 'Event'"))
                 .toString(),
        QStringLiteral("%1:3/12=0.25 %2:2/2=1.0").arg(ace).arg(bat));
    // Calc empties the editor but keeps the event listed.
    QCOMPARE(w.lblID->text(), QString());
    QCOMPARE(w.lstEvents->count(), 1);

    // Selected again because Calc left nothing loaded for View to use.
    selectEvent(QStringLiteral("Cup"));
    QString seen;
    rostertest::whenModalOpens([&seen](QWidget* modal) {
        auto* viewer = qobject_cast<frmNewStat*>(modal);
        QVERIFY(viewer);
        seen = viewer->lblcaption->text() + u'|' + QString::number(viewer->lstStats->count());
        viewer->reject();
    });
    choose("mnuStatView");
    // The caption begins with a blank, and the viewer lists the two players' rows.
    QCOMPARE(seen, QStringLiteral(" Event Stats - Cup|2"));
}

// Catches a Calc that leaves half-built event rows after a failure, and one that goes on without an
// event key when the save of a new event failed (key 0 holds the season rows).
void tst_frmEvents::failedCalcLeavesTheDatabaseUnchanged()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    addGameStats(g1, REDS, 10, 1, 4, 0);
    addGameStats(g1, BLUES, 20, 1, 4, 0);
    const qint32 cup = addEvent(QStringLiteral("Cup"), {g1});
    // A season row under key 0 and an earlier Event row with 5 hits, both of which must come
    // through the failed Calc unchanged.
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, EventID, \"Type\", Period, StatHits) "
                        "VALUES (1, 10, 0, 'Player', 'YTD', 9), (1, 10, ?, 'Player', 'Event', 5)"),
        {cup});
    const QStringList before = snapshot();
    // Aborts only player 20's insert, so the failure comes after player 10's row could already be
    // written; the equal snapshot shows nothing was kept.
    exec(QStringLiteral("CREATE TEMP TRIGGER failCalc BEFORE INSERT ON StatsYTD WHEN NEW.PlayerID = 20 "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    frmEvents& w = open();
    selectEvent(QStringLiteral("Cup"));
    m_scratch->boxes().expectPrefix(QStringLiteral("Error calculating event stats in fmAddGameStats\r\n"));
    choose("mnuCalc");
    QCOMPARE(m_scratch->boxes().titles().value(0), QStringLiteral("Add Game Stats to Events"));
    QCOMPARE(snapshot(), before);

    // Making every Event insert fail means the unsaved "New" event gets no key, and Calc must then
    // write nothing.
    exec(QStringLiteral("CREATE TEMP TRIGGER failSave BEFORE INSERT ON Event BEGIN SELECT RAISE(ABORT, 'full'); END"));
    QTest::keyClicks(w.txtName, QStringLiteral("New"));
    m_scratch->boxes().expectPrefix(QStringLiteral("Error saving event record\r\n"));
    choose("mnuCalc");
    QCOMPARE(snapshot(), before);
    QCOMPARE(w.txtName->text(), QStringLiteral("New")); // kept for another try
    exec(QStringLiteral("DROP TRIGGER failSave"));
}

// Catches a Print item enabled with no report to open, and a report handed the wrong event, title or
// clubs.
void tst_frmEvents::printHandsTheEventToTheReport()
{
    const qint32 g1 = addGame(QStringLiteral("2024-05-01"), QStringLiteral("1:00 PM"), REDS, BLUES);
    const qint32 g2 = addGame(QStringLiteral("2024-05-02"), QStringLiteral("1:00 PM"), BLUES, REDS);
    const qint32 cup = addEvent(QStringLiteral("Cup"), {g1, g2});
    // With no windows supplied, the Print item is disabled.
    QVERIFY(!open().mnuStatPrint->isEnabled());
    // The first window is freed before a second one opens with the recording windows.
    m_window.reset();
    auto windows = std::make_shared<RecordingEventWindows>();
    frmEvents& w = open(windows);
    QVERIFY(w.mnuStatPrint->isEnabled());
    selectEvent(QStringLiteral("Cup"));
    choose("mnuStatPrint");
    // The clubs come out as Blues,Reds, though g1 lists Reds first; the title is "Event Statistics
    // - Cup".
    QCOMPARE(windows->printed, QStringList {QStringLiteral("%1|Event Statistics - Cup|Blues,Reds").arg(cup)});
}

// Generates main, which builds the application and runs each private slot; the moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(tst_frmEvents)
#include "tst_frmEvents.moc"
