/*
 * Tests the game sheet dialog against a report fixture. init builds the fixture, prepares the UI
 * test in its temporary folder, installs a scripted message-box handler that fails the test on any
 * unexpected message, and stores two headings in Setup row 1. Each test shows the dialog with
 * focus in the caption box, clicks Preview, then checks the window state, the launches the fixture
 * records, the written print file and the stored settings. cleanup fails the test if any expected
 * message was never shown.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "reports/ui/frmGameSheet.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

class tst_frmGameSheet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewPrintsTheTypedHeadingsAndCloses();
    void vanishedGameKeepsTheWindowOpen();

private:
    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
};

void tst_frmGameSheet::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    testsupport::prepareUiTest(m_fixture->tempDir());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    // INSERT OR IGNORE ensures row 1 exists whether or not the fixture already made it, so the
    // UPDATE below always has a row to change.
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT OR IGNORE INTO Setup (ID) VALUES (1)"));
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Setup SET Heading1 = 'Spring Season', Heading2 = 'Division A' WHERE ID = 1"));
}

void tst_frmGameSheet::cleanup()
{
    // The count is taken before the reset because the script is gone afterwards; comparing last
    // lets the fixture be freed even when messages are left over.
    const int pending = (*m_boxes)->pending();
    m_boxes.reset();
    m_fixture.reset();
    QCOMPARE(pending, 0);
}

// Catches headings not taken from the settings, a typed caption not printed (or the stored heading
// printed instead), the settings changed by the typing, and a window left open after Preview.
void tst_frmGameSheet::previewPrintsTheTypedHeadingsAndCloses()
{
    frmGameSheet sheet(APPGLOB::gDatabase, ReportFixture::GAME, QStringLiteral("Cubs vs Bears"));
    testsupport::showWithFocusIn(sheet, sheet.txtCaption);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Preview Game Sheet"));
    QCOMPARE(sheet.lblInfo->text(), QStringLiteral("Cubs vs Bears"));
    QCOMPARE(sheet.txtCaption->text(), QStringLiteral("Spring Season"));
    QCOMPARE(sheet.txtSubCaption->text(), QStringLiteral("Division A"));

    // QTRY waits for the selection to appear; once the whole stored heading is selected, the typed
    // text replaces it, so the caption becomes just "Playoff".
    QTRY_COMPARE(sheet.txtCaption->selectedText(), QStringLiteral("Spring Season"));
    QTest::keyClicks(sheet.txtCaption, QStringLiteral("Playoff"));
    QTest::mouseClick(sheet.cmdPrint, Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(m_fixture->launches().size(), 1);
    const QStringList lines = ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    // Requiring more than three lines keeps the at(1) and at(2) reads below in range.
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.at(1), QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Playoff{/FONT}"));
    QCOMPARE(lines.at(2), QStringLiteral("Division A"));
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Heading1 FROM Setup WHERE ID = 1")).toString(),
        QStringLiteral("Spring Season"));
}

// Catches a sheet written for a game deleted meanwhile, or a window that closes (or stays disabled)
// after saying so.
void tst_frmGameSheet::vanishedGameKeepsTheWindowOpen()
{
    // No game 77 exists in the fixture, so Preview must show the expected message and launch
    // nothing.
    frmGameSheet sheet(APPGLOB::gDatabase, 77, QStringLiteral("Gone vs Away"));
    testsupport::showWithFocusIn(sheet, sheet.txtCaption);
    (*m_boxes)->expect(QStringLiteral("Unable to locate game 77"));
    QTest::mouseClick(sheet.cmdPrint, Qt::LeftButton);
    QVERIFY(sheet.isVisible());
    QVERIFY(sheet.cmdPrint->isEnabled());
    QVERIFY(sheet.cmdClose->isEnabled());
    QVERIFY(m_fixture->launches().isEmpty());
    QTest::mouseClick(sheet.cmdClose, Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
}

QTEST_MAIN(tst_frmGameSheet)
#include "tst_frmGameSheet.moc"
