/*
 * Tests the report designer's Import command against a Report.New database written into the
 * current folder. Each test gets a fresh fixture and makes its temporary folder current, so the
 * import finds the file there. A scripted message box answers the question and checks each
 * expected message, and any message not expected fails the test. Each test counts the
 * CustomReports rows before and after to see whether anything was added.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QtTest>

#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "reports/ui/ReportImportUi.h"
#include "reports/ui/frmReports.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

// Report > Import of the designer: the question, the file in the current folder, and what the user
// is told.
class tst_ReportImportUi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noLeavesTheDatabaseAlone();
    void importNamesTheDroppedColumns();
    void aMissingOrBadFileIsRefusedWithItsReason();

private:
    static int layouts();
    void writeFile(const QStringList& statements) const;

    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    QString m_oldCurrent;
};

const QString QUESTION
    = QStringLiteral("This option is used to import a report sent from Vantrel.\r\nDo you wish to continue?");

void tst_ReportImportUi::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    testsupport::prepareUiTest(m_fixture->tempDir());
    m_oldCurrent = QDir::currentPath();
    // The import looks for Report.New in the current folder, so the fixture's temporary folder is
    // made current.
    QVERIFY(QDir::setCurrent(m_fixture->tempDir()));
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    };
}

void tst_ReportImportUi::cleanup()
{
    // Every expected message must have been shown before the script is dropped.
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    // The old folder is made current again before the fixture, whose temporary folder was current,
    // is dropped.
    QDir::setCurrent(m_oldCurrent);
    m_fixture.reset();
}

int tst_ReportImportUi::layouts()
{
    return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM CustomReports")).toInt();
}

void tst_ReportImportUi::writeFile(const QStringList& statements) const
{
    // Report.New is a database built from the given SQL. The lowercase table and field names test
    // that the import matches names without regard to case.
    dao::Database file;
    file.open(QDir(m_fixture->tempDir()).filePath(QStringLiteral("Report.New")), dao::Database::Mode::Create);
    for (const QString& sql : statements) {
        file.execute(sql);
    }
}

// Two layouts: "Away Box" with columns 1 and 2, and "Away Roster" with column 1. Column 2 names
// statistic 200, which the import leaves out and reports.
const QStringList TWO_LAYOUTS {
    QStringLiteral("CREATE TABLE customreports (reportid INTEGER PRIMARY KEY, name, type, fontname, columnwidth, "
                   "orientation, header1, header2)"),
    QStringLiteral("CREATE TABLE COLUMNS (REPORTID, \"COLUMN\", COL_STATISTICID, CAPTION, DECPOSITIONS)"),
    QStringLiteral("INSERT INTO customreports VALUES (1, 'Away Box', 'Boxscore', 'Arial', 0.5, 1, 'Box', ''), "
                   "(2, 'Away Roster', 'Team', 'Arial', 0.75, 1, 'Roster', '')"),
    QStringLiteral("INSERT INTO COLUMNS VALUES (1, 1, 1, 'AB', 0), (1, 2, 200, 'HR', 3), (2, 1, 90, 'Bats', 0)"),
};

// Catches an import that runs, or a file that is read, before the user said Yes (No is the default).
void tst_ReportImportUi::noLeavesTheDatabaseAlone()
{
    writeFile(TWO_LAYOUTS);
    const int before = layouts();
    (*m_boxes)->expect(QUESTION, platform::MsgAnswer::No);
    reports::ui::importReportDefinitions(nullptr, APPGLOB::gDatabase);
    QCOMPARE(layouts(), before);
    // The question must offer Yes and No with No as the default.
    QCOMPARE((*m_boxes)->buttons().last(), platform::MsgButtons::YesNoDefaultNo);
}

// Catches the designer's Report > Import not reaching the import, field names matched with regard
// to case, the file looked for elsewhere than the current folder, and a user formula's column
// imported or left out silently.
void tst_ReportImportUi::importNamesTheDroppedColumns()
{
    writeFile(TWO_LAYOUTS);
    const int before = layouts();
    (*m_boxes)->expect(QUESTION, platform::MsgAnswer::Yes);
    (*m_boxes)->expect(QStringLiteral("2 report(s) added. These columns name a statistic that is not offered here for "
                                      "their report, and were left out:\r\n\"Away Box\" column 2 (statistic 200)"));
    // The import is reached through the designer's own menu, not by calling it directly.
    frmReports designer(APPGLOB::gDatabase);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    testsupport::chooseMenuItem(designer.findChild<QMenuBar*>(), designer.mnuReports, designer.mnuImport);
    QCOMPARE(layouts(), before + 2);
    QCOMPARE((*m_boxes)->titles().last(), QStringLiteral("Add Reports"));
    // The file gives no FontSize or LPP, so the stored "12/55" comes from the import itself.
    QCOMPARE(APPGLOB::gDatabase
                 .queryValue(QStringLiteral("SELECT FontSize || '/' || LPP FROM CustomReports WHERE Name = 'Away Box'"))
                 .toString(),
        QStringLiteral("12/55"));
}

// Catches a missing or broken file imported in part, or refused without its reason.
void tst_ReportImportUi::aMissingOrBadFileIsRefusedWithItsReason()
{
    // No Report.New has been written yet, so the first import finds no file.
    const int before = layouts();
    (*m_boxes)->expect(QUESTION, platform::MsgAnswer::Yes);
    (*m_boxes)->expectPrefix(QStringLiteral("Error creating new reports\r\nThere is no file "));
    reports::ui::importReportDefinitions(nullptr, APPGLOB::gDatabase);
    // Refusing a missing file must not leave an empty Report.New behind.
    QVERIFY(!QFile::exists(QDir(m_fixture->tempDir()).filePath(QStringLiteral("Report.New"))));

    QStringList broken = TWO_LAYOUTS;
    // Column 7 lies outside 1 to 6, so the whole file is refused. The count at the end shows that
    // neither of the two valid layouts was kept.
    broken << QStringLiteral("INSERT INTO COLUMNS VALUES (2, 7, 90, 'Bats', 0)");
    writeFile(broken);
    (*m_boxes)->expect(QUESTION, platform::MsgAnswer::Yes);
    (*m_boxes)->expectPrefix(QStringLiteral("Error creating new reports\r\nThe file "));
    reports::ui::importReportDefinitions(nullptr, APPGLOB::gDatabase);
    QVERIFY((*m_boxes)->shown().last().contains(QStringLiteral("Column 7 is outside 1 to 6")));
    QVERIFY((*m_boxes)->shown().last().endsWith(QStringLiteral("\r\nNo report was added.")));
    QCOMPARE(layouts(), before);
}

QTEST_MAIN(tst_ReportImportUi)
#include "tst_ReportImportUi.moc"
