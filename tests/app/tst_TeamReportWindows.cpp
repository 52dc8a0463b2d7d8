/*
 * Tests the team window's Reports menu items on a real frmTeam wired to an app::TeamReportWindows.
 * A ReportFixture records launches of the print program, and a scripted message box fails the test
 * on any message it was not told to expect. Each test opens the window, picks or clears a team,
 * then chooses items through the menu bar. A test either scripts the report dialog as it appears,
 * or reads the print file and the launch count.
 */
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/TeamReportWindows.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "reports/ReportDialogScript.h"
#include "reports/ReportFixture.h"
#include "reports/ui/frmPrtRep.h"
#include "roster/ui/frmTeam.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

// The team window's Reports items as the program wires them: the report dialog over the team
// window for the team and statistics reports, the schedule straight to the print program.
class tst_TeamReportWindows : public QObject
{
    Q_OBJECT

private slots:
    // Builds a fresh fixture and message script for each test, and clears m_scriptRan so a dialog
    // from an earlier test is not counted.
    void init();
    // Closes the window before checking the message script, so messages raised on closing are
    // counted and any expected message never shown fails the test.
    void cleanup();

    void itemsPrintTheTeamOnDisplay();
    void itemsNeedATeam();

private:
    frmTeam& open();
    void choose(const char* item);
    // Runs script on the report dialog once it is up; a dialog still open afterwards is closed.
    void whenDialogOpens(std::function<void(frmPrtRep*)> script);

    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    // Handed to each frmTeam by pointer; declared before m_window so it is destroyed after the
    // window that uses it.
    app::TeamReportWindows m_reports;
    std::unique_ptr<frmTeam> m_window;
    // Set when a whenDialogOpens script runs; checked after choose to prove the dialog actually
    // opened.
    bool m_scriptRan = false;
};

void tst_TeamReportWindows::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    testsupport::prepareUiTest(m_fixture->tempDir());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    };
    m_scriptRan = false;
}

void tst_TeamReportWindows::cleanup()
{
    if (m_window) {
        m_window->close();
    }
    m_window.reset();
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    m_fixture.reset();
}

frmTeam& tst_TeamReportWindows::open()
{
    m_window = std::make_unique<frmTeam>(QString(), nullptr, &m_reports);
    m_window->show();
    m_window->activateWindow();
    // Only warns, so a slow window manager does not by itself fail the test.
    if (!QTest::qWaitForWindowActive(m_window.get())) {
        qWarning("the team window did not become active");
    }
    return *m_window;
}

void tst_TeamReportWindows::choose(const char* item)
{
    // Looks the action up by object name and chooses it through the menu bar and Reports menu as a
    // user would.
    testsupport::chooseMenuItem(
        m_window->findChild<QMenuBar*>(), m_window->mnuReports, m_window->findChild<QAction*>(QLatin1String(item)));
}

void tst_TeamReportWindows::whenDialogOpens(std::function<void(frmPrtRep*)> script)
{
    reportstest::whenReportDialogOpens(this, std::move(script), m_scriptRan);
}

// Catches an item that prints another team, loses a name typed but not saved, opens the wrong
// report type, or a schedule not handed to the print program.
void tst_TeamReportWindows::itemsPrintTheTeamOnDisplay()
{
    frmTeam& w = open();
    QVERIFY(w.mnuTeam->isEnabled());
    QVERIFY(w.mnuGame->isEnabled());
    QVERIFY(w.mnuStatPrint->isEnabled());
    const auto cubs = w.lstTeams->findItems(QStringLiteral("Cubs"), Qt::MatchExactly);
    QVERIFY(!cubs.isEmpty());
    // Clicking the Cubs row loads that team into the fields, as the txtName check confirms.
    QTest::mouseClick(w.lstTeams->viewport(), Qt::LeftButton, {}, w.lstTeams->visualItemRect(cubs.first()).center());
    QCOMPARE(w.txtName->text(), QStringLiteral("Cubs"));
    w.txtName->setFocus();
    QTest::keyClick(w.txtName, Qt::Key_End);
    // The typed " Nine" is never saved: the dialog caption must show the text on display, while
    // the printed Team line still reads the stored "Cubs".
    testsupport::typeKeys(w.txtName, QStringLiteral(" Nine"));

    whenDialogOpens([this](frmPrtRep* dialog) {
        QCOMPARE(dialog->lblInfo->text(), QStringLiteral("Team/Player Information - Cubs Nine"));
        QCOMPARE(dialog->cboReports->currentText(), QStringLiteral("Team Roster"));
        QVERIFY(!dialog->List1->findItems(QStringLiteral("Number"), Qt::MatchExactly).isEmpty());
        QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
        QCOMPARE(m_fixture->launches().size(), 1);
        const QStringList lines = ReportFixture::fileLines(APPGLOB::gsPrtFileName);
        QVERIFY(lines.contains(QStringLiteral("{GOTO LEFT=0.3in}Team:{GOTO LEFT=1.5in}Cubs")));
        QCOMPARE(lines.filter(QStringLiteral("{GOTO LEFT=0.5in}")).size(), 3);
        QVERIFY(!lines.filter(QStringLiteral("{GOTO LEFT=0.5in}Dee Dent")).size());
    });
    choose("mnuTeam");
    QVERIFY(m_scriptRan);

    // Clears earlier launches so the count below is the schedule's alone.
    m_fixture->clearLaunches();
    choose("mnuGame");
    QCOMPARE(m_fixture->launches().size(), 1);
    QVERIFY(ReportFixture::fileLines(APPGLOB::gsPrtFileName)
                .contains(QStringLiteral("5/2/2026{GOTO LEFT=1in}Final{GOTO LEFT=2in}")));

    // Reset so the check after the statistics item proves a second dialog opened.
    m_scriptRan = false;
    whenDialogOpens([](frmPrtRep* dialog) {
        QCOMPARE(dialog->lblInfo->text(), QStringLiteral("Team/Season Statistics - Cubs Nine"));
        // One team in the list and no by-team choice: the statistics report is held to the team on
        // display.
        QCOMPARE(dialog->cboTeams->count(), 1);
        QVERIFY(!dialog->chkByTeam->isEnabled());
    });
    choose("mnuStatPrint");
    QVERIFY(m_scriptRan);
}

// Catches a report printed, or its dialog opened, with no team on display.
void tst_TeamReportWindows::itemsNeedATeam()
{
    frmTeam& w = open();
    // A new team leaves lblID empty, so no team is on display for the loop below.
    QTest::mouseClick(w.cmdNewTeam, Qt::LeftButton);
    QVERIFY(w.lblID->text().isEmpty());
    for (const char* item : {"mnuTeam", "mnuGame", "mnuStatPrint"}) {
        (*m_boxes)->expect(QStringLiteral("Selet a team before trying to generate a report."));
        choose(item);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QVERIFY(m_fixture->launches().isEmpty());
}

QTEST_MAIN(tst_TeamReportWindows)
#include "tst_TeamReportWindows.moc"
