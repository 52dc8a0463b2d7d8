/*
 * Seeds a scratch roster database with two Reds players, a Stats row, a scheduled game, a custom
 * report and formula statistics, and copies it to TALLY.BAK. It then walks through seven
 * destroying questions, and each one is scripted to be answered with its default button. After
 * each question it checks three things: no scripted box is left pending or failed, a fingerprint
 * of table counts and player positions matches the one taken before, and the folder holds nothing
 * but TALLY.BAK. init moves the current directory into a fresh temporary folder, and cleanup moves
 * it back.
 */
#include <functional>
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "frame/AppGlob.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/ui/Grid.h"
#include "reports/ui/ReportImportUi.h"
#include "reports/ui/frmNewRpt.h"
#include "roster/RosterWindows.h"
#include "roster/ui/frmRoster.h"
#include "roster/ui/frmTeam.h"
#include "statistics/FormulaFixture.h"
#include "statistics/ui/frmSelForm.h"
#include "support/UiTest.h"

using rostertest::RosterWindows;

// Every question that removes, replaces or stores the user's data unasked when Enter answers it
// Yes, answered as Enter answers it (its default button): nothing may be replaced, deleted or
// stored.
class tst_QuestionDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterOnEachDestroyingQuestionChangesNothing();

private:
    // The fixture that owns the database and the scripted message boxes; it is reset in cleanup
    // before the folder it works in.
    std::unique_ptr<RosterWindows> m_scratch;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldCurrent;
};

void tst_QuestionDefaults::init()
{
    m_scratch = std::make_unique<RosterWindows>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_oldCurrent = QDir::currentPath();
    // Making the temporary folder current sends the relative TALLY.BAK, and any file a question
    // might write, into the folder that the loop lists after each question.
    QVERIFY(QDir::setCurrent(m_folder->path()));
    APPGLOB::giSetupFielders = 0;
    APPGLOB::giSetupBatters = 0;
}

void tst_QuestionDefaults::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
    // The pending count is read while the fixture still exists and is compared only after both
    // resets, so a failing QCOMPARE, which returns at once, still leaves nothing behind.
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    m_folder.reset();
    QCOMPARE(boxes, 0);
}

namespace {

// Takes a reference and passes a pointer, so each question can hand over its stack-built window
// directly.
template <typename Window> void showActive(Window& window)
{
    rostertest::showActive(&window);
}

} // namespace

// Catches a question whose Enter key answers Yes where it deletes or replaces: the restore, the
// line-up's Save & Close of an incomplete line-up (Enter twice after a fault stored two players at
// position 1), and the deletions of team statistics, a game, a formula and a report layout, and the
// import of report layouts.
void tst_QuestionDefaults::enterOnEachDestroyingQuestionChangesNothing()
{
    RosterWindows& s = *m_scratch;
    s.addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"), 1, 1);
    s.addPlayer(RosterWindows::REDS, QStringLiteral("6"), QStringLiteral("Baker"), 2, 2);
    s.exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, 1)"));
    s.exec(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, Status, ATeamID, ALeagueID, HTeamID, "
                          "HLeagueID) VALUES ('2024-05-04', '9:00', 'Sched', 1, 1, 2, 1)"));
    s.exec(QStringLiteral("INSERT INTO CustomReports (Name, \"Type\") VALUES ('Mine', 'Statistics')"));
    statstest::addFormulaStatistics(APPGLOB::gDatabase);
    // A real backup file gives the restore question something to act on. It is also the one file
    // the folder may hold after every question.
    QVERIFY(QFile::copy(APPGLOB::gDatabase.path(), QStringLiteral("TALLY.BAK")));
    // Builds a fingerprint: the seven row counts joined by commas, then '|', then each player's
    // Pos/Ord pair. A second player stored at position 1 alters the pairs even when no count
    // changes.
    const auto everything = [&s]() -> QString {
        QStringList counts;
        for (const char* table : {"League", "Team", "Player", "Stats", "Game", "Statistics", "CustomReports"}) {
            counts << QString::number(s.count(QLatin1String(table)));
        }
        return counts.join(u',') + u'|'
            + s.value(QStringLiteral("SELECT group_concat(Pos || '/' || Ord) FROM Player")).toString();
    };
    const QString before = everything();

    // Each entry has a name, used in failure messages, and an action that arms the expected box
    // and then triggers the question.
    const struct
    {
        const char* what;
        std::function<void()> ask;
    } questions[] = {
        {"restore",
            [&s] {
                s.boxes().expectDefault(QStringLiteral(
                    "You have chosen to restore a backup.\nThis process will replace all of your current information "
                    "( Leagues, Teams, Players, Games & Events)with what is in the backup.\n  Do you wish to "
                    "continue?"));
                // A false return is expected because the default answer declines the restore, and
                // the database must still be open afterwards.
                QVERIFY(!maintenance::restoreDatabase(QStringLiteral("TALLY.BAK"), maintenance::RestoreKind::Restore));
                QVERIFY(APPGLOB::gDatabase.isOpen());
            }},
        {"line-up Save & Close",
            [&s] {
                frmRoster w(RosterWindows::REDS);
                testsupport::showWithFocusIn(w, w.txtInput);
                // Moving down and typing a tab then 1 places a second player at position 1. Return
                // then reports the duplicate first and asks about the incomplete roster second.
                QTest::keyClick(w.txtInput, Qt::Key_Down);
                testsupport::typeKeys(w.txtInput, QStringLiteral("\t1"));
                s.boxes().expect(QStringLiteral("Multiple players assigned to position 1"));
                s.boxes().expectDefault(QStringLiteral("Roster not complete...\r\nContinue anyway?"));
                QTest::keyClick(w.txtInput, Qt::Key_Return);
                // The window still being visible shows that the default answer did not save and
                // close.
                QVERIFY(w.isVisible());
                // Closing the window asks about unsaved changes; answering No discards the edited
                // line-up.
                s.boxes().expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::No);
                w.close();
            }},
        {"team statistics",
            [&s] {
                frmTeam w;
                showActive(w);
                // Selects the team that owns the seeded Stats row, so the Delete menu item targets
                // it.
                rostertest::clickEntry(w.lstTeams, QStringLiteral("Reds"));
                s.boxes().expectDefault(
                    QStringLiteral("Caution: ALL stats will be \r              deleted for this team!\r\rContinue?"));
                testsupport::chooseMenuItem(w.findChild<QMenuBar*>(), w.mnuStats, w.mnuDelete);
            }},
        {"game",
            [&s] {
                games::NoGameWindows board;
                frmGame w(board);
                showActive(w);
                platform::Grid* g = w.grdGames;
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
                s.boxes().expectDefault(QStringLiteral("Delete This Game?"));
                QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
            }},
        {"formula",
            [&s] {
                frmSelForm w(QPoint(100, 80));
                showActive(w);
                QListWidget* list = w.lstFormulas;
                QVERIFY(list->count() > 0);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
                // Builds the expected text from the first item's own label, so it fits whatever
                // formula the seeding put first.
                s.boxes().expectDefault(
                    QStringLiteral("Delete formula - ") + list->item(0)->text() + QStringLiteral(" ?"));
                QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
            }},
        {"report layout",
            [&s] {
                frmNewRpt w(APPGLOB::gDatabase, frmNewRpt::Mode::Open, QPoint(100, 80));
                showActive(w);
                const auto mine = w.List1->findItems(QStringLiteral("Mine"), Qt::MatchExactly);
                QVERIFY(!mine.isEmpty());
                QTest::mouseClick(
                    w.List1->viewport(), Qt::LeftButton, {}, w.List1->visualItemRect(mine.first()).center());
                s.boxes().expectDefault(QStringLiteral("Delete This Report?\r\nMine"));
                QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
            }},
        {"report import",
            [&s] {
                s.boxes().expectDefault(QStringLiteral(
                    "This option is used to import a report sent from Vantrel.\r\nDo you wish to continue?"));
                // No parent widget is given; the question box is still scripted through the
                // fixture.
                reports::ui::importReportDefinitions(nullptr, APPGLOB::gDatabase);
            }},
    };

    // The questions run in order against one database, so each check also confirms that no earlier
    // question changed anything.
    for (const auto& q : questions) {
        q.ask();
        QVERIFY2(s.boxes().pending() == 0, q.what);
        QVERIFY2(s.boxes().failures().isEmpty(), q.what);
        QCOMPARE(everything(), before);
        // Any extra file, such as one written by an import or a restore, fails the check even when
        // the tables are unchanged.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {QStringLiteral("TALLY.BAK")});
    }
}

QTEST_MAIN(tst_QuestionDefaults)
#include "tst_QuestionDefaults.moc"
