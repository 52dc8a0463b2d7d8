#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "ReportDialogScript.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "reports/ui/frmPrtRep.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

class tst_frmPrtRep : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boxScoreLauncherPrintsWithTheShippedLayouts();
    void boxScoreLauncherRefusesAGameNotFinal();
    void pitchingChooserStartsOnAPitchingLayout_data();
    void pitchingChooserStartsOnAPitchingLayout();
    void statisticsDialogSortKeysTeamsAndPreview();
    void aTypeWithoutLayoutsCannotPreview();

private:
    // Runs script on the report dialog once it is up; a dialog still open afterwards is closed.
    void whenDialogOpens(std::function<void(frmPrtRep*)> script);
    void click(QPushButton* button);

    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    bool m_scriptRan = false;
};

void tst_frmPrtRep::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    testsupport::prepareUiTest(m_fixture->tempDir());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    };
    m_scriptRan = false;
}

void tst_frmPrtRep::cleanup()
{
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    m_fixture.reset();
}

void tst_frmPrtRep::whenDialogOpens(std::function<void(frmPrtRep*)> script)
{
    reportstest::whenReportDialogOpens(this, std::move(script), m_scriptRan);
}

void tst_frmPrtRep::click(QPushButton* button)
{
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Catches the box score opened without the game's box-score order copied into its players, without
// the shipped layouts in both choosers, the pitching chooser left on the batting layout (the pitchers
// printed with AB, R and H), with the sort and team controls showing, and a Preview that does not
// write the report, start the print program on it with "/d" or close the dialog.
void tst_frmPrtRep::boxScoreLauncherPrintsWithTheShippedLayouts()
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, BoxOrd) VALUES (1, 1, 2, 0.5), (1, 1, 1, 3)"));
    bool closedItself = false;
    whenDialogOpens([&](frmPrtRep* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Reports"));
        QCOMPARE(dialog->lblInfo->text(), QStringLiteral("Boxscore - Cubs vs. Bears vs. {Owls}"));
        QCOMPARE(dialog->cboReports->currentText(), QStringLiteral("Boxscore Batting"));
        QCOMPARE(dialog->cboPitching->count(), dialog->cboReports->count());
        QCOMPARE(dialog->txtCaption->text(), QStringLiteral("Boxscore"));
        QVERIFY(dialog->cboPitching->isVisible());
        QVERIFY(!dialog->List1->isVisible());
        QVERIFY(!dialog->cboTeams->isVisible());
        QCOMPARE(dialog->cboPitching->currentText(), QStringLiteral("Boxscore Pitching"));
        QPointer<frmPrtRep> guard(dialog);
        click(dialog->cmdPrint);
        closedItself = guard.isNull() || !guard->isVisible();
    });
    reports::openBoxScoreReport(APPGLOB::gDatabase, ReportFixture::GAME, nullptr);

    QVERIFY(m_scriptRan);
    QVERIFY(closedItself);
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT BoxOrd FROM Player WHERE ID = 2")).toDouble(), 0.5);
    QCOMPARE(m_fixture->launches().size(), 1);
    QCOMPARE(
        m_fixture->launches().constFirst().mid(1, 2), (QStringList {APPGLOB::gsPrtFileName, QStringLiteral("/d")}));
    const QStringList lines = ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    QVERIFY(lines.value(0).startsWith(QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in "
                                                     "FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}")));
    // Cubs bat in their new box-score order: Baker (0.5) before Abbott (3).
    const qsizetype baker = lines.indexOf(QRegularExpression(QStringLiteral("^Bo Baker\\{ALIGN=CENTER\\}.*")));
    const qsizetype abbott = lines.indexOf(QRegularExpression(QStringLiteral("^Al Abbott\\{ALIGN=CENTER\\}.*")));
    QVERIFY(baker > 0);
    QVERIFY(abbott > baker);
    QVERIFY(lines.contains(QStringLiteral("Win:  Ed Evans")));
    QVERIFY(lines.filter(QStringLiteral("{U}{ALIGN=CENTER}{GOTO LEFT=1.67in}IP")).size() == 2);
}

void tst_frmPrtRep::pitchingChooserStartsOnAPitchingLayout_data()
{
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("batting");
    QTest::addColumn<QString>("pitching");
    QTest::newRow("shipped") << QString() << QStringLiteral("Boxscore Batting") << QStringLiteral("Boxscore Pitching");
    QTest::newRow("any case") << QStringLiteral(
        "UPDATE CustomReports SET Name = CASE ReportID WHEN 2 THEN 'Boxscore Arms' "
        "WHEN 101 THEN 'Test PITCH' ELSE Name END")
                              << QStringLiteral("Boxscore Arms") << QStringLiteral("Test PITCH");
    QTest::newRow("none") << QStringLiteral("UPDATE CustomReports SET Name = replace(Name, 'Pitching', 'Arms')")
                          << QStringLiteral("Boxscore Arms") << QStringLiteral("Boxscore Arms");
}

// Catches the pitching chooser not starting on the first layout whose name holds "pitch" in any
// case (or on the first layout when none does), the batting chooser moved off its first entry, or a
// pitching choice the user can no longer change.
void tst_frmPrtRep::pitchingChooserStartsOnAPitchingLayout()
{
    QFETCH(QString, rename);
    QFETCH(QString, batting);
    QFETCH(QString, pitching);
    if (!rename.isEmpty()) {
        APPGLOB::gDatabase.execute(rename);
    }
    whenDialogOpens([&](frmPrtRep* dialog) {
        QCOMPARE(dialog->cboReports->currentText(), batting);
        QCOMPARE(dialog->cboPitching->currentText(), pitching);
        dialog->cboPitching->setFocus();
        QTest::keyClick(dialog->cboPitching, Qt::Key_End);
        QCOMPARE(dialog->cboPitching->currentIndex(), dialog->cboPitching->count() - 1);
        click(dialog->cmdClose);
    });
    reports::openBoxScoreReport(APPGLOB::gDatabase, ReportFixture::GAME, nullptr);
    QVERIFY(m_scriptRan);
}

// Catches a box score opened for a game that is not finalized, or for no game.
void tst_frmPrtRep::boxScoreLauncherRefusesAGameNotFinal()
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = 'In Prog' WHERE ID = 1"));
    (*m_boxes)->expect(QStringLiteral("A game must be Finalized before producing the boxscore report."));
    reports::openBoxScoreReport(APPGLOB::gDatabase, ReportFixture::GAME, nullptr);
    (*m_boxes)->expect(QStringLiteral("Select a game before trying to produce a report."));
    reports::openBoxScoreReport(APPGLOB::gDatabase, 0, nullptr);
    QVERIFY(m_fixture->launches().isEmpty());
}

// Catches a team whose name holds "," or "|" offered wrongly, sort keys that do not move between
// the lists, Break by Team not offered for a game, a team choice not narrowing the report, and a
// statistics Preview that closes the dialog.
void tst_frmPrtRep::statisticsDialogSortKeysTeamsAndPreview()
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Team SET Name = 'Cubs, North|East' WHERE ID = 1"));
    whenDialogOpens([&](frmPrtRep* dialog) {
        QCOMPARE(dialog->cboTeams->count(), 3);
        QCOMPARE(dialog->cboTeams->itemText(1), QStringLiteral("Cubs, North|East"));
        QCOMPARE(dialog->cboTeams->itemData(1).toInt(), ReportFixture::CUBS);
        QCOMPARE(dialog->cboTeams->currentText(), QStringLiteral("All"));
        QVERIFY(dialog->chkByTeam->isEnabled());
        QCOMPARE(dialog->cboReports->currentText(), QStringLiteral("Season Batting"));
        QCOMPARE(dialog->List1->item(0)->text(), QStringLiteral("At Bats"));
        QVERIFY(!dialog->List1->findItems(QStringLiteral("Player"), Qt::MatchExactly).isEmpty());

        click(dialog->cmdRight); // nothing chosen: nothing moves
        QCOMPARE(dialog->List2->count(), 0);
        for (const char* key : {"Hits", "Player"}) {
            QListWidgetItem* item = dialog->List1->findItems(QLatin1String(key), Qt::MatchExactly).value(0);
            QVERIFY(item != nullptr);
            const QRect at = dialog->List1->visualItemRect(item);
            QTest::mouseClick(dialog->List1->viewport(), Qt::LeftButton, {}, at.center());
            click(dialog->cmdRight);
        }
        QCOMPARE(dialog->List2->count(), 2);
        QCOMPARE(dialog->List2->item(0)->text(), QStringLiteral("Hits"));
        click(dialog->cmdAllLeft);
        QCOMPARE(dialog->List2->count(), 0);
        QListWidgetItem* hits = dialog->List1->findItems(QStringLiteral("Hits"), Qt::MatchExactly).value(0);
        const QPoint hitsAt = dialog->List1->visualItemRect(hits).center();
        QTest::mouseClick(dialog->List1->viewport(), Qt::LeftButton, {}, hitsAt);
        QTest::mouseDClick(dialog->List1->viewport(), Qt::LeftButton, {}, hitsAt);
        QCOMPARE(dialog->List2->count(), 1);

        dialog->cboTeams->setFocus();
        QTest::keyClick(dialog->cboTeams, Qt::Key_Down);
        QCOMPARE(dialog->cboTeams->currentText(), QStringLiteral("Cubs, North|East"));
        click(dialog->cmdPrint);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->cmdPrint->isEnabled());
        click(dialog->cmdClose);
    });
    reports::openGameStatsReport(APPGLOB::gDatabase, ReportFixture::GAME, nullptr);

    QVERIFY(m_scriptRan);
    QCOMPARE(m_fixture->launches().size(), 1);
    const QStringList lines = ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    QCOMPARE(lines.value(5),
        QStringLiteral("{FONT SIZE=14}Player/Game Stats - Cubs, North|East  vs  Bears vs. {{Owls}{/FONT}"));
    // The Cubs' rows only, most hits first.
    const QStringList players = lines.filter(QStringLiteral("{GOTO LEFT=1.445in}"));
    QCOMPARE(players.size(), 3);
    QVERIFY(players.value(0).startsWith(QStringLiteral("Al Abbott{")));
    QVERIFY(players.value(1).startsWith(QStringLiteral("Bo Baker{")));
}

// Catches a dialog whose Preview fails and closes when no layout of the type is stored.
void tst_frmPrtRep::aTypeWithoutLayoutsCannotPreview()
{
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM CustomReports WHERE Type = 'Statistics'"));
    whenDialogOpens([&](frmPrtRep* dialog) {
        QCOMPARE(dialog->cboReports->count(), 0);
        QVERIFY(!dialog->cmdPrint->isEnabled());
        QVERIFY(dialog->lblNoLayout->isVisible());
        QVERIFY(dialog->lblNoLayout->text().contains(QStringLiteral("No report layout")));
        click(dialog->cmdClose);
    });
    reports::openGameStatsReport(APPGLOB::gDatabase, ReportFixture::GAME, nullptr);
    QVERIFY(m_scriptRan);
    QVERIFY(m_fixture->launches().isEmpty());
}

QTEST_MAIN(tst_frmPrtRep)
#include "tst_frmPrtRep.moc"
