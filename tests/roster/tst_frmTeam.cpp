/*
 * Qt Test suite that drives the team window (frmTeam) with clicks, keys and menu items against the
 * scratch database owned by RosterWindows, then reads the saved rows back with SQL. init builds a
 * fresh RosterWindows before every test, and cleanup closes and destroys the window before
 * checking that every scripted message box and dialog was used. Boxes and colour dialogs are
 * scripted through boxes() and dialogs() before the click that raises them, so each expect call
 * must come first. RecordedReports stands in for the report entries and logs each call, so the
 * report menu items can be checked without printing.
 */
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
#include <QtTest>

#include "RosterWindows.h"
#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "platform/Twips.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Grid.h"
#include "roster/ui/TeamWindows.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "roster/ui/frmTeam.h"
#include "statistics/ui/frmGauge.h"
#include "support/UiTest.h"

using rostertest::RosterWindows;

namespace {

// Report entries that record their calls; the statistics report is not offered.
class RecordedReports : public roster::ui::TeamWindows
{
public:
    // Each call of the returned entry appends "team <id> <name>", so the test can check which id
    // and which name reached the report.
    Opener<void(qint32, const QString&)> printTeam() override
    {
        return [this](qint32 teamId, const QString& name) {
            calls << QStringLiteral("team %1 %2").arg(teamId).arg(name);
        };
    }

    // Logs "schedule <id>" in the same list, keeping the order in which the two entries ran.
    Opener<void(qint32)> printSchedule() override
    {
        return [this](qint32 teamId) {
            calls << QStringLiteral("schedule %1").arg(teamId);
        };
    }

    // The empty Opener marks this report as not offered; reportItemsFollowTheirEntries expects
    // mnuStatPrint to stay disabled because of it.
    Opener<void(qint32, const QString&)> printStatistics() override
    {
        return {};
    }

    // Filled only by the two entries above, in call order; it stays empty when a menu item is
    // refused.
    QStringList calls;
};

} // namespace

class tst_frmTeam : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void teamIsCreatedWithLeagueColoursAndRecord();
    void capitalNamesAreWarnedAndSaved();
    void namedModeFindsNamesWithQuotesAndCommas();
    void teamWithoutColoursOrLeagueShowsDefaults();
    void closingSavesTheTeamOnDisplay();
    void deletionFollowsTheGames_data();
    void deletionFollowsTheGames();
    void itemsNeedATeam_data();
    void itemsNeedATeam();
    void itemsOpenTheirWindows();
    void deleteStatsAsksFirst();
    void reportItemsFollowTheirEntries();

private:
    // Assigning to m_window destroys any window opened earlier in the same test. An empty name
    // lists every team, while a given name lists only that team. With no reports object, the
    // report items start disabled.
    frmTeam& open(const QString& name = {}, roster::ui::TeamWindows* reports = nullptr)
    {
        m_window = std::make_unique<frmTeam>(name, nullptr, reports);
        rostertest::showActive(m_window.get());
        return *m_window;
    }

    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void select(const QString& name)
    {
        // The compare checks that the click loaded the team into the form and did not only move
        // the list selection.
        rostertest::clickEntry(m_window->lstTeams, name);
        QCOMPARE(m_window->txtName->text(), name);
    }

    // Picks a league in the box with the keyboard, as a user does.
    void chooseLeague()
    {
        // The box needs focus for the key to reach it; from an empty box, Down is expected to land
        // on the entry named League.
        m_window->cboLeague->setFocus();
        QTest::keyClick(m_window->cboLeague, Qt::Key_Down);
        QCOMPARE(m_window->cboLeague->currentText(), QStringLiteral("League"));
    }

    void choose(const char* menu, const char* item)
    {
        // Menu and action are found by object name, so the strings passed must match the
        // objectName values set in frmTeam.
        testsupport::chooseMenuItem(m_window->findChild<QMenuBar*>(),
            m_window->findChild<QMenu*>(QLatin1String(menu)),
            m_window->findChild<QAction*>(QLatin1String(item)));
    }

    QString team(const QString& columns, const QString& name)
    {
        // The columns are pasted into the SQL text so that callers can pass expressions, while the
        // name is bound, which keeps quotes in it harmless. Only the first column of the first row
        // comes back, as a string.
        return m_scratch
            ->value(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Team WHERE Name = ?"), {name})
            .toString();
    }

    // Owns the scratch database and the recorders for boxes and dialogs; rebuilt for each test, so
    // no rows carry over.
    std::unique_ptr<RosterWindows> m_scratch;
    std::unique_ptr<frmTeam> m_window;
};

void tst_frmTeam::init()
{
    m_scratch = std::make_unique<RosterWindows>();
    // The flag is global and outlives each window; teamIsCreatedWithLeagueColoursAndRecord expects
    // it to become true, so it starts false every time.
    APPGLOB::gbTeamColorsChanged = false;
}

void tst_frmTeam::cleanup()
{
    if (m_window) {
        // Closing runs while the scratch database still exists, because closing the window can
        // save the team on display.
        m_window->close();
    }
    m_window.reset();
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const int boxes = m_scratch->boxes().pending();
    const int dialogs = m_scratch->dialogs().pending();
    m_scratch.reset();
    // A non-zero count means a scripted box was never shown.
    QCOMPARE(boxes, 0);
    QCOMPARE(dialogs, 0);
}

// Catches a team saved without a league, with the wrong colours or winning percentage, or a chosen
// colour the board is not told about.
void tst_frmTeam::teamIsCreatedWithLeagueColoursAndRecord()
{
    frmTeam& w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Team Information"));
    QCOMPARE(w.txtWin->text(), QStringLiteral("0"));
    click(w.cmdSave); // no name: nothing at all
    QTest::keyClicks(w.txtName, QStringLiteral("Red Sox"));
    // Scripted before the click, because the save raises this box at once.
    m_scratch->boxes().expect(QStringLiteral("A League must be chosen!"));
    click(w.cmdSave);
    // After the warning, focus is expected in the league box so the user can pick one.
    QCOMPARE(QApplication::focusWidget(), w.cboLeague);
    chooseLeague();
    // The uniform dialog answers with a red colour; the number dialog is cancelled with nullopt,
    // so the number colour stays as it was.
    m_scratch->dialogs().expectColor(platform::oleRgb(200, 0, 0), QStringLiteral("Select Uniform Color"));
    m_scratch->dialogs().expectColor(std::nullopt, QStringLiteral("Select Number Color"));
    click(w.lblColorUniform);
    click(w.lblColorNumber);
    // Requests are listed in order: 0 for the uniform, then the red just picked, offered when the
    // number dialog opens.
    QCOMPARE(m_scratch->dialogs().colorRequests(), (QList<qint32> {0, platform::oleRgb(200, 0, 0)}));
    QCOMPARE(w.lblColorUniform->palette().color(QPalette::Window), platform::colorFromOle(platform::oleRgb(200, 0, 0)));
    QVERIFY(w.colorsChanged());
    QVERIFY(APPGLOB::gbTeamColorsChanged);
    w.txtWin->clear();
    // Wins is typed as "2a"; the saved value checked below is 2, so the stray letter does not
    // reach the row.
    QTest::keyClicks(w.txtWin, QStringLiteral("2a"));
    w.txtLoss->clear();
    QTest::keyClicks(w.txtLoss, QStringLiteral("1"));
    w.txtTie->clear();
    QTest::keyClicks(w.txtTie, QStringLiteral("1"));
    QTest::keyClicks(w.txtCoach, QStringLiteral("Coach Carter"));
    // Return in the coach field is expected to save; cmdSave is not clicked again.
    QTest::keyClick(w.txtCoach, Qt::Key_Return);
    // Wins, Losses and Ties are joined with no separator, so 2, 1, 1 read "211". WinPct is 2 / (2
    // + 1 + 1) = 0.5. BackColor is oleRgb(200, 0, 0) stored as 200, and ForeColor stays 0 because
    // the number dialog was cancelled.
    QCOMPARE(team(QStringLiteral("LeagueID || '/' || BackColor || '/' || ForeColor || '/' || Wins || Losses || Ties || "
                                 "'/' || WinPct || '/' || Coach"),
                 QStringLiteral("Red Sox")),
        QStringLiteral("1/200/0/211/0.5/Coach Carter"));
    // After a save the form is cleared for a new team, and the list grows from the scratch's two
    // teams to three.
    QVERIFY(w.lblID->text().isEmpty());
    QVERIFY(w.txtName->text().isEmpty());
    QCOMPARE(w.lstTeams->count(), 3);
}

// Catches the warning skipped for capitals or digits, or the name not saved after it.
void tst_frmTeam::capitalNamesAreWarnedAndSaved()
{
    frmTeam& w = open();
    // One all-capital name and one all-digit name; each must raise the warning and still be saved.
    // The loop relies on the form being cleared after each save, so the second name is typed into
    // an empty field.
    for (const QString& name : {QStringLiteral("RED SOX"), QStringLiteral("1999")}) {
        QTest::keyClicks(w.txtName, name);
        chooseLeague();
        m_scratch->boxes().expect(QStringLiteral("It is recommended that the team name NOT be all capital letters"));
        click(w.cmdSave);
        QCOMPARE(team(QStringLiteral("count(*)"), name), QStringLiteral("1"));
    }
}

// Catches a name with a quote or comma that breaks the look-up, and a named list that holds other teams.
void tst_frmTeam::namedModeFindsNamesWithQuotesAndCommas()
{
    // An apostrophe, a comma and double quotes in one name; the insert binds it so the row holds
    // it exactly.
    const QString name = QStringLiteral("O'Brien's, \"Nine\"");
    m_scratch->exec(QStringLiteral("INSERT INTO Team (LeagueID, Name, Coach) VALUES (1, ?, 'Pat')"), {name});
    // Opening by name lists only this team, so the count is 1 and the form is already filled.
    frmTeam& w = open(name);
    QCOMPARE(w.lstTeams->count(), 1);
    QCOMPARE(w.txtName->text(), name);
    QCOMPARE(w.txtCoach->text(), QStringLiteral("Pat"));
    // The row's LeagueID 1 must show as the league entry named League.
    QCOMPARE(w.cboLeague->currentText(), QStringLiteral("League"));
    w.txtCoach->clear();
    QTest::keyClicks(w.txtCoach, QStringLiteral("Lee"));
    click(w.cmdSave);
    QCOMPARE(team(QStringLiteral("Coach"), name), QStringLiteral("Lee"));
    // After the save the list holds every team and shows the first.
    QCOMPARE(w.lstTeams->count(), 3);
    QCOMPARE(w.txtName->text(), QStringLiteral("Blues"));
}

// Catches a team without colours shown with leftover colours, and a missing league replaced by the
// one shown before (which closing would then save onto this team).
void tst_frmTeam::teamWithoutColoursOrLeagueShowsDefaults()
{
    // League 99 matches no league and both colours are NULL; the RuvataID has a space on each
    // side.
    m_scratch->exec(QStringLiteral("INSERT INTO Team (LeagueID, Name, BackColor, ForeColor, RuvataID) "
                                   "VALUES (99, 'Lost', NULL, NULL, ' 77 ')"));
    frmTeam& w = open();
    // Blues is shown first, so leftover colours or league from it would show up on Lost.
    select(QStringLiteral("Blues"));
    QVERIFY(!w.lblRuvataID->isVisible());
    select(QStringLiteral("Lost"));
    // No entry selected, since no league in the box matches 99.
    QCOMPARE(w.cboLeague->currentIndex(), -1);
    // Defaults for NULL colours: white uniform and a number colour of 0.
    QCOMPARE(w.uniformColor(), platform::oleRgb(255, 255, 255));
    QCOMPARE(w.numberColor(), 0);
    QVERIFY(w.lblRuvataID->isVisible());
    // The label keeps the leading space of ' 77 ' but not the trailing one.
    QCOMPARE(w.lblRuvataID->text(), QStringLiteral("RuvataID:  77"));
    // Closing saves the team on display; the league must stay 99 and BackColor NULL rather than
    // taking on Blues' values.
    w.close();
    QCOMPARE(team(QStringLiteral("LeagueID || '/' || ifnull(BackColor, 'null')"), QStringLiteral("Lost")),
        QStringLiteral("99/null"));
}

// Catches a closing that loses a chosen colour, or saves a team without a league.
void tst_frmTeam::closingSavesTheTeamOnDisplay()
{
    frmTeam& w = open();
    select(QStringLiteral("Reds"));
    // Only the number colour changes; the close button below must save it.
    m_scratch->dialogs().expectColor(platform::oleRgb(0, 0, 9), QStringLiteral("Select Number Color"));
    click(w.lblColorNumber);
    click(w.cmdClose);
    QVERIFY(!w.isVisible());
    // The colour is stored as its OLE integer, so it is compared with QString::number.
    QCOMPARE(team(QStringLiteral("ForeColor"), QStringLiteral("Reds")), QString::number(platform::oleRgb(0, 0, 9)));

    // Replaces and destroys the first window.
    frmTeam& again = open();
    QTest::keyClicks(again.txtName, QStringLiteral("Nowhere"));
    // The new name has no league, so closing must not save it; no box is scripted, so none may
    // appear either.
    again.close();
    QCOMPARE(team(QStringLiteral("count(*)"), QStringLiteral("Nowhere")), QStringLiteral("0"));
}

// Each row gives the Reds one game, or none, and states what a delete of the Reds must leave
// behind.
void tst_frmTeam::deletionFollowsTheGames_data()
{
    QTest::addColumn<QString>("status"); // of the team's one game; empty for none
    QTest::addColumn<bool>("current"); // the game is on the scoring board
    QTest::addColumn<QString>("message"); // empty for none
    QTest::addColumn<bool>("teamGone");
    QTest::addColumn<bool>("gameGone");
    QTest::newRow("no games") << QString() << false << QString() << true << false;
    QTest::newRow("scheduled game") << QStringLiteral("Sched") << false << QString() << true << true;
    QTest::newRow("final game") << QStringLiteral("Final") << false
                                << QStringLiteral("Unable to delete this team due to games with teams in other leagues")
                                << false << false;
    QTest::newRow("current game") << QStringLiteral("In Prog") << true
                                  << QStringLiteral("The Current Game Can Not Be Deleted!") << false << false;
}

// Catches a team deleted with a Final game, the board's game deleted, or a deletion that keeps the
// team's players, game rows or season rows (which would name players who are gone), or takes the
// rows of a team it keeps.
void tst_frmTeam::deletionFollowsTheGames()
{
    QFETCH(QString, status);
    QFETCH(bool, current);
    QFETCH(QString, message);
    QFETCH(bool, teamGone);
    QFETCH(bool, gameGone);
    // Reds (team 1) gets a player with one Stats row and one StatsYTD row, all expected to go with
    // the team.
    const qint64 able = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, ?)"), {able});
    m_scratch->exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID) VALUES (0, 1, ?)"), {able});
    if (!status.isEmpty()) {
        // Game 1 is played by team 2 away and team 1 at home; its one Play row shows whether the
        // game was deleted.
        m_scratch->exec(
            QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, Status) VALUES (1, 2, 1, ?)"), {status});
        m_scratch->exec(QStringLiteral("INSERT INTO Play (GameID) VALUES (1)"));
    }
    // The board reports game 1 as current only in the current row, and 0 otherwise.
    frame::setCurrentGameSource([current] { return frame::CurrentGameView {current ? 1 : 0, QString()}; });
    frmTeam& w = open();
    select(QStringLiteral("Reds"));
    // The first box is answered Yes; the refusal message, if any, is scripted to follow it.
    m_scratch->boxes().expect(QStringLiteral("Delete This Team?"), platform::MsgAnswer::Yes);
    if (!message.isEmpty()) {
        m_scratch->boxes().expect(message);
    }
    click(w.cmdDelTeam);
    QCOMPARE(m_scratch->count(QStringLiteral("Team"), QStringLiteral("ID = 1")), teamGone ? 0 : 1);
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), teamGone ? 0 : 1);
    QCOMPARE(m_scratch->count(QStringLiteral("Stats")), teamGone ? 0 : 1);
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD")), teamGone ? 0 : 1);
    // With no game inserted there is no Play row at all, so 0 is expected either way.
    QCOMPARE(m_scratch->count(QStringLiteral("Play")), gameGone || status.isEmpty() ? 0 : 1);
    // Two teams before, one left after a delete.
    QCOMPARE(w.lstTeams->count(), teamGone ? 1 : 2);
    // Clears the source so later tests do not see this row's current game.
    frame::setCurrentGameSource(nullptr);
}

void tst_frmTeam::itemsNeedATeam_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("message");
    QTest::newRow("line up") << QStringLiteral("mnuEdit") << QStringLiteral("mnuLineUp")
                             << QStringLiteral("Select a team before trying to edit its line up.");
    QTest::newRow("players") << QStringLiteral("mnuEdit") << QStringLiteral("mnuPlayers")
                             << QStringLiteral("Selet a team before trying to edit its players.");
    QTest::newRow("view stats") << QStringLiteral("mnuStats") << QStringLiteral("mnuDisplay")
                                << QStringLiteral("Selet a team before trying to view player stats.");
    QTest::newRow("recalculate") << QStringLiteral("mnuStats") << QStringLiteral("mnuCalc")
                                 << QStringLiteral("Selet a team before trying to recalculate its statistics.");
    QTest::newRow("delete stats") << QStringLiteral("mnuStats") << QStringLiteral("mnuDelete")
                                  << QStringLiteral("Selet a team before trying to delete its statistics.");
}

// Catches an item that opens its window, or deletes, with no team on display.
void tst_frmTeam::itemsNeedATeam()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, message);
    open();
    m_scratch->boxes().expect(message);
    // qPrintable's pointer lives only until the end of this full expression, which is long enough
    // for choose to look the names up.
    choose(qPrintable(menu), qPrintable(item));
    // Exactly one box, with this title, must be shown.
    QCOMPARE(m_scratch->boxes().titles(), QStringList {QStringLiteral("No Team Selected")});
    // No window may be left open after the refusal.
    QVERIFY(!QApplication::activeModalWidget());
}

// Catches an item that opens its window for another team, and the reports offered before they exist.
void tst_frmTeam::itemsOpenTheirWindows()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    frmTeam& w = open();
    // With no reports object, all three report items stay disabled.
    for (QAction* report : {w.mnuTeam, w.mnuGame, w.mnuStatPrint}) {
        QVERIFY(!report->isEnabled());
    }
    select(QStringLiteral("Reds"));
    QString seen;
    // The hook records what the modal window shows, then closes it so its modal run returns and
    // the test can go on.
    rostertest::whenModalOpens([&seen](QWidget* modal) {
        if (auto* lineUp = qobject_cast<frmRoster*>(modal)) {
            // Row 1, column 3 of the roster grid must name the Reds player added above.
            seen = lineUp->windowTitle() + QStringLiteral("|") + lineUp->grdRoster->textMatrix(1, 3);
        }
        modal->close();
    });
    choose("mnuEdit", "mnuLineUp");
    QCOMPARE(seen, QStringLiteral("Line Up - Reds|Able"));
    rostertest::whenModalOpens([&seen](QWidget* modal) {
        if (auto* players = qobject_cast<frmPlayer*>(modal)) {
            seen = QString::number(players->lstPlayers->count());
        }
        modal->close();
    });
    choose("mnuEdit", "mnuPlayers");
    QCOMPARE(seen, QStringLiteral("1"));
    // One Stats row with 3 hits; recalculating must carry it into StatsYTD for player 1.
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, StatHits) VALUES (1, 1, 1, 3)"));
    choose("mnuStats", "mnuCalc");
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT StatHits FROM StatsYTD WHERE PlayerID = 1")).toInt(), 3);
    // The window must be enabled again once the recalculation ends.
    QVERIFY(w.isEnabled());
    m_scratch->boxes().expect(QStringLiteral("No Stats Available"));
    // With every player's DeleteCode set to -1, viewing stats is expected to find nothing and show
    // the scripted box.
    m_scratch->exec(QStringLiteral("UPDATE Player SET DeleteCode = -1"));
    choose("mnuStats", "mnuDisplay");
}

// Catches statistics deleted without asking, on the default answer, or of another team.
void tst_frmTeam::deleteStatsAsksFirst()
{
    // Stats and StatsYTD rows for teams 1 and 2; team 1 has YTD and Event periods, and all of them
    // must go together.
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, 1), (1, 2, 2)"));
    m_scratch->exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, Period) VALUES (0, 1, 1, 'YTD'), "
                                   "(0, 1, 1, 'Event'), (0, 2, 2, 'YTD')"));
    open();
    select(QStringLiteral("Reds"));
    const QString question
        = QStringLiteral("Caution: ALL stats will be \r              deleted for this team!\r\rContinue?");
    // Answering No must leave all three StatsYTD rows.
    m_scratch->boxes().expect(question, platform::MsgAnswer::No);
    choose("mnuStats", "mnuDelete");
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD")), 3);
    QCOMPARE(m_scratch->boxes().buttons().last(), platform::MsgButtons::YesNoDefaultNo); // Enter keeps them
    m_scratch->boxes().expect(question, platform::MsgAnswer::Yes);
    // Yes removes team 1's rows in both tables and both periods, leaving team 2's single row in
    // each.
    choose("mnuStats", "mnuDelete");
    QCOMPARE(m_scratch->count(QStringLiteral("Stats")), 1);
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD")), 1);
    QCOMPARE(m_scratch->count(QStringLiteral("Stats"), QStringLiteral("TeamID = 2")), 1);
}

// Catches a report item offered without its entry, or printing with the saved name instead of the
// one typed, another team's id, or with no team on display.
void tst_frmTeam::reportItemsFollowTheirEntries()
{
    RecordedReports reports;
    // Team and schedule entries are given, so their items are enabled; the statistics entry is
    // empty, so its item is not.
    frmTeam& w = open({}, &reports);
    QVERIFY(w.mnuTeam->isEnabled());
    QVERIFY(w.mnuGame->isEnabled());
    QVERIFY(!w.mnuStatPrint->isEnabled());
    // With no team on display the item must refuse with this box, and no entry may be called.
    m_scratch->boxes().expect(QStringLiteral("Selet a team before trying to generate a report."));
    choose("mnuReports", "mnuTeam");
    QVERIFY(reports.calls.isEmpty());
    select(QStringLiteral("Blues"));
    // End moves the cursor past "Blues", so the typed y makes the unsaved name "Bluesy", which
    // must be the name the report receives.
    w.txtName->setFocus();
    QTest::keyClick(w.txtName, Qt::Key_End);
    testsupport::typeKeys(w.txtName, QStringLiteral("y"));
    choose("mnuReports", "mnuTeam");
    choose("mnuReports", "mnuGame");
    QCOMPARE(reports.calls,
        (QStringList {QStringLiteral("team %1 Bluesy").arg(RosterWindows::BLUES),
            QStringLiteral("schedule %1").arg(RosterWindows::BLUES)}));
}

// QTEST_MAIN builds the QApplication and runs each private slot, with init and cleanup around it;
// the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_frmTeam)
#include "tst_frmTeam.moc"
