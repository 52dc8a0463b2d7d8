#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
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

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/Numbers.h"
#include "platform/dao/Database.h"
#include "reports/ui/frmNewRpt.h"
#include "reports/ui/frmReports.h"
#include "statistics/ui/FormulaTextBox.h"
#include "statistics/ui/frmFormula.h"
#include "statistics/ui/frmSelForm.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

using platform::MsgAnswer;

class tst_frmReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void designsSavesReopensAndDeletesALayout();
    void sizeAndLinesPerPageOutOfRangeAreRefused();
    void columnsPastThePaperAreRefused();
    void unreadableLayoutsAreRefused();
    void shippedLayoutsSaveUnchanged();
    void closingAfterARefusedSaveKeepsTheWindow();
    void teamLayoutKeepsSixColumns();
    void aFormulaAddedInThePickerIsOffered();
    void chooserSurvivesAFailedDelete();
    void aStoredFontThatIsNotInstalledIsKept();

private:
    template <typename W> void whenModal(std::function<void(W*)> script)
    {
        testsupport::whenModal<W>(this, std::move(script));
    }

    void openDesigner();
    // The designer active again once a window it opened has gone.
    void reactivate();
    void choose(QMenu* menu, QAction* item);
    // New through the chooser, choosing the type by its row.
    void newLayout(int typeRow);
    // The chooser in its open mode: clicks the entry named name and then button.
    void inChooser(const QString& name, QPushButton* frmNewRpt::*button);
    void click(QPushButton* button);
    void retype(QWidget* box, const QString& text);
    void pickColumn(int position);
    void pickStatistic(const QString& name);
    void save();
    QStringList columnLabels() const;
    qint64 count(const QString& sql, const QVariantList& params = {});

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<frmReports> m_designer;
};

void tst_frmReports::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_scratch->path());
    m_db = std::make_unique<testsupport::TestDb>();
    APPGLOB::gDatabase.open(m_db->path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    };
}

void tst_frmReports::cleanup()
{
    if (m_designer) {
        (*m_boxes)->clearPending();
        (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::No); // when anything is left
        m_designer->close();
        (*m_boxes)->clearPending();
        m_designer.reset();
    }
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    APPGLOB::gDatabase.close();
    APPGLOB::resetState();
    m_db.reset();
    m_scratch.reset();
}

void tst_frmReports::openDesigner()
{
    m_designer = std::make_unique<frmReports>(APPGLOB::gDatabase);
    m_designer->show();
    m_designer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
}

void tst_frmReports::reactivate()
{
    m_designer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
}

void tst_frmReports::choose(QMenu* menu, QAction* item)
{
    testsupport::chooseMenuItem(m_designer->findChild<QMenuBar*>(), menu, item);
}

void tst_frmReports::click(QPushButton* button)
{
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_frmReports::newLayout(int typeRow)
{
    bool seen = false;
    whenModal<frmNewRpt>([&seen, typeRow](frmNewRpt* chooser) {
        seen = true;
        QCOMPARE(chooser->windowTitle(), QStringLiteral("New Report"));
        QCOMPARE(chooser->Label1->text(), QStringLiteral("Select Report Type"));
        QVERIFY(!chooser->cmdDelete->isVisible());
        QCOMPARE(chooser->List1->currentRow(), 0); // "Statistics" chosen from the start
        QListWidget* list = chooser->List1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(typeRow)).center());
        QTest::mouseClick(chooser->cmdSelect, Qt::LeftButton);
    });
    choose(m_designer->mnuReports, m_designer->mnuNew);
    QVERIFY(seen);
    reactivate();
}

void tst_frmReports::inChooser(const QString& name, QPushButton* frmNewRpt::*button)
{
    bool seen = false;
    whenModal<frmNewRpt>([&seen, name, button](frmNewRpt* chooser) {
        seen = true;
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Open Report"));
        QListWidget* list = chooser->List1;
        const auto found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QTest::mouseClick(chooser->*button, Qt::LeftButton);
        if (chooser->isVisible()) {
            QVERIFY(list->findItems(name, Qt::MatchExactly).isEmpty()); // deleted and the list refilled
            QTest::mouseClick(chooser->cmdClose, Qt::LeftButton);
        }
    });
    choose(m_designer->mnuReports, m_designer->mnuOpen);
    QVERIFY(seen);
    reactivate();
}

void tst_frmReports::retype(QWidget* box, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        box = combo->lineEdit();
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void tst_frmReports::pickColumn(int position)
{
    QComboBox* list = m_designer->cboColumn;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 1; i < position; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    QCOMPARE(list->currentIndex(), position - 1);
}

void tst_frmReports::pickStatistic(const QString& name)
{
    QComboBox* list = m_designer->cboStatistics;
    const int index = list->findText(name);
    QVERIFY2(index > 0, qPrintable(name));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    while (list->currentIndex() < index) {
        QTest::keyClick(list, Qt::Key_Down);
    }
}

void tst_frmReports::save()
{
    choose(m_designer->mnuReports, m_designer->mnuSave);
}

QStringList tst_frmReports::columnLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_designer->cboColumn->count(); ++i) {
        labels << m_designer->cboColumn->itemText(i);
    }
    return labels;
}

qint64 tst_frmReports::count(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params).toLongLong();
}

// Catches the design controls usable before New, a new layout without its starting values, the
// validation letting a nameless or zero-width layout through, moves past the ends, insert/delete
// and the orientation switch losing the spare, a save that does not write the columns by position,
// an open that does not give them back, and a delete through the chooser that leaves anything.
void tst_frmReports::designsSavesReopensAndDeletesALayout()
{
    openDesigner();
    QVERIFY(!m_designer->txtName->isEnabled());
    QVERIFY(!m_designer->cmdInsCol->isEnabled());
    QVERIFY(m_designer->mnuImport->isEnabled());
    newLayout(0);
    QCOMPARE(m_designer->lblType->text(), QStringLiteral("Statistics"));
    QCOMPARE(m_designer->lblID->text(), QString());
    QCOMPARE(m_designer->cboColumn->count(), 20);
    QCOMPARE(m_designer->cboFontSize->currentText(), QStringLiteral("12"));
    QCOMPARE(m_designer->cboLPP->currentText(), QStringLiteral("55"));
    QCOMPARE(m_designer->txtColWidth->text(), QStringLiteral(".25"));
    QCOMPARE(m_designer->cboStatistics->itemText(0), QStringLiteral(" "));
    QCOMPARE(m_designer->focusWidget(), m_designer->txtName);
    QVERIFY(!m_designer->changed());

    (*m_boxes)->expect(QStringLiteral("Report Name Required"));
    save();
    QCOMPARE(m_designer->focusWidget(), m_designer->txtName);
    QTest::keyClicks(m_designer->txtName, QStringLiteral("My Batting"));
    QVERIFY(m_designer->changed());
    retype(m_designer->txtColWidth, QStringLiteral("0"));
    (*m_boxes)->expect(QStringLiteral("Column width must be greater than 0"));
    save();
    QCOMPARE(m_designer->focusWidget(), m_designer->txtColWidth);
    retype(m_designer->txtColWidth, QStringLiteral("0.25"));

    // Column 1 At Bats, column 2 Hits with one decimal place; "%" refused in a caption.
    pickColumn(1);
    pickStatistic(QStringLiteral("At Bats"));
    QCOMPARE(m_designer->txtColCaption->text(), QStringLiteral("AB"));
    QVERIFY(m_designer->cmdApply->isEnabled());
    click(m_designer->cmdApply);
    QCOMPARE(m_designer->focusWidget(), m_designer->cboColumn);
    pickColumn(2);
    QCOMPARE(m_designer->txtColCaption->text(), QString());
    pickStatistic(QStringLiteral("Hits"));
    retype(m_designer->txtColCaption, QStringLiteral("H%t"));
    QCOMPARE(m_designer->txtColCaption->text(), QStringLiteral("Ht"));
    retype(m_designer->txtDecPlaces, QStringLiteral("9"));
    QCOMPARE(m_designer->txtDecPlaces->text(), QString());
    QTest::keyClicks(m_designer->txtDecPlaces, QStringLiteral("1"));
    click(m_designer->cmdApply);
    QCOMPARE(columnLabels().mid(0, 3),
        (QStringList {
            QStringLiteral("Column1  (At Bats)"), QStringLiteral("Column2  (Hits)"), QStringLiteral("Column3")}));

    // The ends, then moves, insert and delete.
    pickColumn(1);
    (*m_boxes)->expect(QStringLiteral("Already at top!"));
    click(m_designer->cmdMoveColUp);
    pickColumn(20);
    (*m_boxes)->expect(QStringLiteral("Already at Bottom!"));
    click(m_designer->cmdMoveColDn);
    QCOMPARE((*m_boxes)->titles().constLast(), QStringLiteral("Tallyvane32"));
    pickColumn(2);
    click(m_designer->cmdMoveColUp);
    QCOMPARE(m_designer->cboColumn->currentIndex(), 0);
    QCOMPARE(m_designer->txtColCaption->text(), QStringLiteral("Ht"));
    QCOMPARE(m_designer->txtDecPlaces->text(), QStringLiteral("1"));
    QCOMPARE(columnLabels().mid(0, 2),
        (QStringList {QStringLiteral("Column1 (Hits)"), QStringLiteral("Column2 (At Bats)")}));
    click(m_designer->cmdInsCol);
    QCOMPARE(columnLabels().mid(0, 3),
        (QStringList {
            QStringLiteral("Column1"), QStringLiteral("Column2 (Hits)"), QStringLiteral("Column3 (At Bats)")}));
    click(m_designer->cmdDelCol);
    QCOMPARE(columnLabels().mid(0, 2),
        (QStringList {QStringLiteral("Column1 (Hits)"), QStringLiteral("Column2 (At Bats)")}));
    QCOMPARE(m_designer->txtColCaption->text(), QStringLiteral("Ht")); // the column now at 1 is shown

    // Column 20 Runs; landscape gives 30 columns and 35 lines, an insert pushes Runs to 21, and back
    // in portrait column 21 is the spare that a delete brings back as column 20.
    pickColumn(20);
    pickStatistic(QStringLiteral("Runs"));
    click(m_designer->cmdApply);
    m_designer->cboOrientation->setFocus();
    QTest::keyClick(m_designer->cboOrientation, Qt::Key_Down);
    QCOMPARE(m_designer->cboColumn->count(), 30);
    QCOMPARE(m_designer->cboLPP->currentText(), QStringLiteral("35"));
    pickColumn(1);
    click(m_designer->cmdInsCol);
    QCOMPARE(m_designer->cboColumn->itemText(20), QStringLiteral("Column21 (Runs)"));
    m_designer->cboOrientation->setFocus();
    QTest::keyClick(m_designer->cboOrientation, Qt::Key_Up);
    QCOMPARE(m_designer->cboColumn->count(), 20);
    QCOMPARE(m_designer->cboLPP->currentText(), QStringLiteral("55"));
    QCOMPARE(m_designer->cboColumn->itemText(19), QStringLiteral("Column20"));
    pickColumn(1);
    click(m_designer->cmdDelCol);
    QCOMPARE(m_designer->cboColumn->itemText(19), QStringLiteral("Column20 (Runs)"));

    retype(m_designer->cboFontSize, QStringLiteral("10"));
    retype(m_designer->cboLPP, QStringLiteral("50"));
    QTest::keyClicks(m_designer->txtCaption, QStringLiteral("Batting"));
    save();
    QVERIFY(!m_designer->changed());
    const qint32 id = m_designer->lblID->text().toInt();
    QVERIFY(id > 0);
    const auto row = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Name, Type, FontSize, LPP, Orientation, ColumnWidth, Header1 FROM CustomReports "
                       "WHERE ReportID = ?"),
        {id});
    QCOMPARE(row.size(), 1);
    QCOMPARE(
        row.first().mid(0, 5), (QVariantList {QStringLiteral("My Batting"), QStringLiteral("Statistics"), 10, 50, 1}));
    QCOMPARE(row.first().at(5).toFloat(), 0.25F);
    QCOMPARE(row.first().at(6).toString(), QStringLiteral("Batting"));
    QCOMPARE(APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT \"Column\", Col_StatisticID, Caption, DecPositions "
                                                         "FROM Columns WHERE ReportID = ? ORDER BY \"Column\""),
                 {id}),
        (QList<QVariantList> {
            {1, 4, QStringLiteral("Ht"), 1}, {2, 1, QStringLiteral("AB"), 0}, {20, 3, QStringLiteral("R"), 0}}));

    // A new layout, then the stored one opened again, then deleted through the chooser.
    newLayout(1);
    QCOMPARE(m_designer->txtName->text(), QString());
    QCOMPARE(m_designer->lblType->text(), QStringLiteral("Boxscore"));
    inChooser(QStringLiteral("My Batting"), &frmNewRpt::cmdSelect);
    QCOMPARE(m_designer->lblID->text(), QString::number(id));
    QCOMPARE(m_designer->txtName->text(), QStringLiteral("My Batting"));
    QCOMPARE(m_designer->cboFontSize->currentText(), QStringLiteral("10"));
    QCOMPARE(m_designer->cboLPP->currentText(), QStringLiteral("50"));
    QCOMPARE(columnLabels().mid(0, 3),
        (QStringList {
            QStringLiteral("Column1 (Hits)"), QStringLiteral("Column2 (At Bats)"), QStringLiteral("Column3")}));
    QCOMPARE(m_designer->txtColCaption->text(), QStringLiteral("Ht"));
    QVERIFY(!m_designer->changed());

    (*m_boxes)->expect(QStringLiteral("Delete This Report?\r\nMy Batting"), MsgAnswer::Yes);
    inChooser(QStringLiteral("My Batting"), &frmNewRpt::cmdDelete);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE ReportID = ?"), {id}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Columns WHERE ReportID = ?"), {id}), 0);
}

// Catches a size or lines per page stored although the box score could not print with it, whose
// lines cannot fit the page, or whose type is too small to read (4 points).
void tst_frmReports::sizeAndLinesPerPageOutOfRangeAreRefused()
{
    openDesigner();
    newLayout(0);
    QTest::keyClicks(m_designer->txtName, QStringLiteral("Sizes"));
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM CustomReports"));
    for (const char* size : {"4", "73", ""}) {
        retype(m_designer->cboFontSize, QString::fromLatin1(size));
        (*m_boxes)->expect(QStringLiteral("The font size must be a number from 5 to 72"));
        save();
        QVERIFY(m_designer->focusWidget() == m_designer->cboFontSize
            || m_designer->focusWidget() == m_designer->cboFontSize->lineEdit());
    }
    retype(m_designer->cboFontSize, QStringLiteral("5"));
    for (const char* lines : {"9", "101"}) {
        retype(m_designer->cboLPP, QString::fromLatin1(lines));
        (*m_boxes)->expect(QStringLiteral("The lines per page must be a number from 10 to 100"));
        save();
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports")), before);
    retype(m_designer->cboLPP, QStringLiteral("100"));
    save();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE Name = 'Sizes' AND FontSize = 5 AND "
                                  "LPP = 100")),
        1);

    // A size and line count whose lines would print over one another: the message names the most
    // lines that fit, or asks for a smaller size when not even the fewest do.
    struct Case
    {
        const char* size;
        const char* lines;
        int orientation;
        const char* message; // nullptr: saved
    };

    const Case cases[] = {
        {"12", "100", 0, "At size 12 no more than 57 lines fit on a portrait page"},
        {"12", "58", 0, "At size 12 no more than 57 lines fit on a portrait page"},
        {"12", "41", 1, "At size 12 no more than 40 lines fit on a landscape page"},
        {"72", "10", 0, "At size 72 fewer than 10 lines fit on a portrait page: choose a smaller size"},
        {"12", "40", 1, nullptr},
        {"12", "57", 0, nullptr},
    };
    for (const Case& c : cases) {
        m_designer->cboOrientation->setCurrentIndex(c.orientation);
        retype(m_designer->cboFontSize, QString::fromLatin1(c.size));
        retype(m_designer->cboLPP, QString::fromLatin1(c.lines));
        if (c.message) {
            (*m_boxes)->expect(QString::fromLatin1(c.message));
        }
        save();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE Name = 'Sizes' AND FontSize = %1 AND "
                                      "LPP = %2")
                           .arg(QString::fromLatin1(c.size), QString::fromLatin1(c.lines))),
            c.message ? 0 : 1);
    }
}

// Catches a layout stored with columns that would print past the paper (its last column's cells
// past the right margin), a message that does not name the most columns that fit at that width and
// orientation, and a refusal of columns that do fit.
void tst_frmReports::columnsPastThePaperAreRefused()
{
    struct Case
    {
        int typeRow; // in the chooser: 0 "Statistics", 1 "Boxscore"
        const char* width;
        int orientation;
        int column; // the one column holding a statistic
        const char* message; // nullptr: saved
    };

    const Case cases[] = {
        {0, "0.4", 0, 14, "At a column width of 0.4 inches no more than 13 columns fit on a portrait page"},
        {0, "0.4", 0, 13, nullptr},
        {0, "0.4", 1, 20, "At a column width of 0.4 inches no more than 19 columns fit on a landscape page"},
        {0, "0.4", 1, 19, nullptr},
        {1, "0.4", 0, 15, nullptr},
        {1, "0.4", 0, 16, "At a column width of 0.4 inches no more than 15 columns fit on a portrait page"},
        {1, "0.4", 1, 21, nullptr},
        {1, "0.4", 1, 22, "At a column width of 0.4 inches no more than 21 columns fit on a landscape page"},
    };
    openDesigner();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Wide %1").arg(++n);
        newLayout(c.typeRow);
        QTest::keyClicks(m_designer->txtName, name);
        m_designer->cboOrientation->setCurrentIndex(c.orientation);
        retype(m_designer->cboLPP, c.orientation == 1 ? QStringLiteral("35") : QStringLiteral("55"));
        retype(m_designer->txtColWidth, QString::fromLatin1(c.width));
        pickColumn(c.column);
        pickStatistic(QStringLiteral("At Bats"));
        click(m_designer->cmdApply);
        if (c.message) {
            (*m_boxes)->expect(QString::fromLatin1(c.message));
        }
        save();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE Name = ?"), {name}), c.message ? 0 : 1);
        if (c.message) {
            QCOMPARE(m_designer->focusWidget(), m_designer->txtColWidth);
            (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::No);
        }
    }
}

// Catches a layout stored although it cannot print readably, and a refusal that blames the wrong
// setting: columns too narrow for a count's figures at 5 points a blank apart (the width), columns
// that a smaller size would leave room for beside twelve letters of the names (the size), more
// columns than fit at any size (the columns); and a refusal of layouts that do read (two columns
// 2.5 inches wide, 30 landscape columns at 0.262 inches).
void tst_frmReports::unreadableLayoutsAreRefused()
{
    struct Case
    {
        int typeRow; // in the chooser: 0 "Statistics", 1 "Boxscore", 2 "Team"
        const char* size;
        const char* lines;
        int orientation;
        const char* width;
        int column; // the last of the columns holding a statistic, from 1
        const char* message; // nullptr: saved
        const char* focus; // the box the refusal puts the focus in
    };

    const Case cases[] = {
        {0,
            "12",
            "55",
            0,
            "0.05",
            1,
            "Columns narrower than 0.25 inches cannot hold their figures a blank apart",
            "txtColWidth"},
        {1,
            "12",
            "55",
            0,
            "0.24",
            9,
            "Columns narrower than 0.25 inches cannot hold their figures a blank apart",
            "txtColWidth"},
        {2,
            "12",
            "55",
            0,
            "0.2",
            4,
            "Columns narrower than 0.25 inches cannot hold their figures a blank apart",
            "txtColWidth"},
        {1,
            "40",
            "10",
            0,
            "0.45",
            9,
            "At size 40 no more than 6 columns of 0.45 inches fit beside the players' names on a portrait page: choose "
            "a smaller size",
            "cboFontSize"},
        {0,
            "40",
            "10",
            0,
            "0.4",
            13,
            "At size 40 no more than 3 columns of 0.4 inches fit beside the players' names on a portrait page: choose "
            "a smaller size",
            "cboFontSize"},
        {0,
            "30",
            "10",
            1,
            "0.4",
            19,
            "At size 30 no more than 13 columns of 0.4 inches fit beside the players' names on a landscape page: "
            "choose a smaller size",
            "cboFontSize"},
        {1,
            "12",
            "55",
            0,
            "2.5",
            3,
            "At a column width of 2.5 inches no more than 2 columns fit on a portrait page",
            "txtColWidth"},
        {1,
            "30",
            "10",
            1,
            "1",
            9,
            "At size 30 and a column width of 1 inches no more than 6 columns fit on a landscape page",
            "txtColWidth"},
        {1, "12", "55", 0, "2.5", 2, nullptr, ""},
        {0, "12", "35", 1, "0.262", 30, nullptr, ""},
        {1, "40", "10", 0, "0.45", 6, nullptr, ""},
        {0, "12", "55", 0, "0.25", 13, nullptr, ""},
    };
    openDesigner();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Readable %1").arg(++n);
        newLayout(c.typeRow);
        QTest::keyClicks(m_designer->txtName, name);
        m_designer->cboOrientation->setCurrentIndex(c.orientation);
        retype(m_designer->cboFontSize, QString::fromLatin1(c.size));
        retype(m_designer->cboLPP, QString::fromLatin1(c.lines));
        retype(m_designer->txtColWidth, QString::fromLatin1(c.width));
        pickColumn(c.column);
        pickStatistic(c.typeRow == 2 ? QStringLiteral("Bats") : QStringLiteral("At Bats"));
        click(m_designer->cmdApply);
        if (c.message) {
            (*m_boxes)->expect(QString::fromLatin1(c.message));
        } else if (platform::val(QString::fromLatin1(c.width)) < 0.25) {
            (*m_boxes)->expect(QStringLiteral("It is recommended that the column width\r\nbe at least .25 inches"));
        }
        save();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE Name = ?"), {name}), c.message ? 0 : 1);
        if (c.message) {
            QWidget* focus = m_designer->findChild<QWidget*>(QString::fromLatin1(c.focus));
            QVERIFY(focus);
            QVERIFY(m_designer->focusWidget() == focus || m_designer->focusWidget()->parentWidget() == focus);
            (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::No);
        }
    }
}

// Catches a check that refuses the layouts the program ships with: each opened and saved again
// as it stands, without a message, leaves its rows as they were.
void tst_frmReports::shippedLayoutsSaveUnchanged()
{
    const QString layoutsSql = QStringLiteral(
        "SELECT ReportID, Name, \"Type\", FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2 FROM "
        "CustomReports ORDER BY ReportID");
    const QString columnsSql = QStringLiteral("SELECT ReportID, \"Column\", col_statisticid, Caption, decpositions "
                                              "FROM Columns ORDER BY ReportID, \"Column\"");
    const QList<QVariantList> layouts = APPGLOB::gDatabase.queryRows(layoutsSql);
    const QList<QVariantList> columns = APPGLOB::gDatabase.queryRows(columnsSql);
    QCOMPARE(layouts.size(), 6);
    openDesigner();
    for (const QVariantList& layout : layouts) {
        inChooser(layout.at(1).toString(), &frmNewRpt::cmdSelect);
        QCOMPARE(m_designer->lblID->text(), layout.at(0).toString());
        save();
        QCOMPARE((*m_boxes)->titles().size(), 0);
    }
    QCOMPARE(APPGLOB::gDatabase.queryRows(layoutsSql), layouts);
    QCOMPARE(APPGLOB::gDatabase.queryRows(columnsSql), columns);
}

// Catches a window that closes when Yes to the closing question ran a save that validation
// refused (the changes would be lost), Cancel closing it, and Exit asking twice after a No.
void tst_frmReports::closingAfterARefusedSaveKeepsTheWindow()
{
    openDesigner();
    newLayout(0);
    QTest::keyClicks(m_designer->txtCaption, QStringLiteral("Nameless"));
    QVERIFY(m_designer->changed());
    (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::Yes);
    (*m_boxes)->expect(QStringLiteral("Report Name Required"));
    m_designer->close();
    QVERIFY(m_designer->isVisible());
    QCOMPARE((*m_boxes)->buttons().at(0), platform::MsgButtons::YesNoCancel);
    (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::Cancel);
    QTest::keyClick(m_designer.get(), Qt::Key_Escape);
    QVERIFY(m_designer->isVisible());
    QVERIFY(m_designer->changed());

    (*m_boxes)->expect(QStringLiteral("Save current changes?"), MsgAnswer::No);
    choose(m_designer->mnuReports, m_designer->mnuExit);
    QTRY_VERIFY(!m_designer->isVisible());
    QCOMPARE((*m_boxes)->buttons().constLast(), platform::MsgButtons::YesNo);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE Header1 = 'Nameless'")), 0);
}

// Catches a Team layout given 20 columns or grown by landscape, an editable decimal box or the
// short caption limit, and the Team statistics not offered.
void tst_frmReports::teamLayoutKeepsSixColumns()
{
    openDesigner();
    newLayout(2);
    QCOMPARE(m_designer->lblType->text(), QStringLiteral("Team"));
    QCOMPARE(m_designer->cboColumn->count(), 6);
    QVERIFY(!m_designer->txtDecPlaces->isEnabled());
    QCOMPARE(m_designer->txtColCaption->maxLength(), 6);
    QVERIFY(m_designer->cboStatistics->findText(QStringLiteral("First Name")) > 0);
    QCOMPARE(m_designer->cboStatistics->findText(QStringLiteral("At Bats")), -1);
    m_designer->cboOrientation->setFocus();
    QTest::keyClick(m_designer->cboOrientation, Qt::Key_Down);
    QCOMPARE(m_designer->cboColumn->count(), 6);
    QTest::keyClicks(m_designer->txtName, QStringLiteral("Roster"));
    pickColumn(6);
    pickStatistic(QStringLiteral("First Name"));
    click(m_designer->cmdApply);
    save();
    QCOMPARE(
        count(QStringLiteral("SELECT \"Column\" FROM Columns WHERE ReportID = ?"), {m_designer->lblID->text().toInt()}),
        6);
}

// Catches Formulas > Add/Edit not reaching the formula picker, or a formula saved there missing
// from the statistic list afterwards.
void tst_frmReports::aFormulaAddedInThePickerIsOffered()
{
    openDesigner();
    newLayout(0);
    QCOMPARE(m_designer->cboStatistics->findText(QStringLiteral("Bunts")), -1);
    bool seen = false;
    whenModal<frmSelForm>([this, &seen](frmSelForm* picker) {
        seen = true;
        whenModal<frmFormula>([](frmFormula* editor) {
            QTest::keyClicks(editor->txtFormula, QStringLiteral("[Walks] - [Hits]"));
            QTest::keyClicks(editor->txtCaption, QStringLiteral("BU"));
            QTest::mouseClick(editor->cmdAccept, Qt::LeftButton);
        });
        QTest::keyClicks(picker->txtFormula, QStringLiteral("Bunts"));
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
    });
    choose(m_designer->mnuFormulas, m_designer->mnuEdit);
    QVERIFY(seen);
    QCOMPARE(m_designer->cboStatistics->itemText(m_designer->cboStatistics->count() - 1), QStringLiteral("Bunts"));
    QVERIFY(!m_designer->changed());
}

// Catches a chooser that a failed delete closes or empties, or a delete that takes the layout
// without its columns.
void tst_frmReports::chooserSurvivesAFailedDelete()
{
    openDesigner();
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER failDelete BEFORE DELETE ON Columns "
                                              "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const qint64 layouts = count(QStringLiteral("SELECT COUNT(*) FROM CustomReports"));
    QVERIFY(layouts > 0);
    bool seen = false;
    whenModal<frmNewRpt>([&seen](frmNewRpt* chooser) {
        seen = true;
        QListWidget* list = chooser->List1;
        QVERIFY(list->selectedItems().isEmpty());
        QTest::mouseClick(chooser->cmdSelect, Qt::LeftButton); // nothing chosen: nothing happens
        QVERIFY(chooser->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        const QString name = list->item(0)->text();
        QTest::mouseClick(chooser->cmdDelete, Qt::LeftButton);
        QVERIFY(chooser->isVisible());
        QVERIFY(chooser->isEnabled());
        QCOMPARE(list->findItems(name, Qt::MatchExactly).size(), 1);
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    (*m_boxes)->expectPrefix(QStringLiteral("Delete This Report?\r\n"), MsgAnswer::Yes);
    (*m_boxes)->expectPrefix(QStringLiteral("Error deleting the report\r\n"));
    choose(m_designer->mnuReports, m_designer->mnuOpen);
    QVERIFY(seen);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports")), layouts);
    QCOMPARE(m_designer->lblID->text(), QString()); // Escape answered nothing
    QVERIFY(!m_designer->txtName->isEnabled());
}

// Catches a stored font this system lacks replaced, without a word, by the first font of the list
// at the next save, and new layouts starting with that font instead of the reports' own.
void tst_frmReports::aStoredFontThatIsNotInstalledIsKept()
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, "
                       "LPP, Header1, Header2) VALUES (900, 'Far Font', 'Statistics', 'Nonesuch Sans', 12, 0.5, 1, 55, "
                       "'', '')"));
    openDesigner();
    newLayout(0);
    QCOMPARE(m_designer->cboFont->currentText(), QStringLiteral("Arial"));
    inChooser(QStringLiteral("Far Font"), &frmNewRpt::cmdSelect);
    QCOMPARE(m_designer->cboFont->currentText(), QStringLiteral("Nonesuch Sans"));
    QTest::keyClicks(m_designer->txtName, QStringLiteral(" 2"));
    save();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CustomReports WHERE ReportID = 900 AND Name = 'Far Font 2' "
                                  "AND FontName = 'Nonesuch Sans'")),
        1);
}

QTEST_MAIN(tst_frmReports)
#include "tst_frmReports.moc"
