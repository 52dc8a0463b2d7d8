#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "FormulaFixture.h"
#include "StatsWindowScratch.h"
#include "frame/AppGlob.h"
#include "statistics/ui/FormulaTextBox.h"
#include "statistics/ui/frmFormula.h"
#include "statistics/ui/frmSelForm.h"

class tst_frmSelForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensBesideTheDesignerWithFormulasInNameOrder();
    void typedKeysJudgeTheTextBeforeThem();
    void chosenEntryWinsOverATypedName();
    void typedNameOpensANewFormula();
    void tabIntoTheListKeepsATypedName();
    void deleteAsksWithNoTheDefault();
    void failedDeleteKeepsThePickerAndTheRow();

private:
    void open()
    {
        m_pick = std::make_unique<frmSelForm>(QPoint(100, 80));
        m_pick->show();
        m_pick->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pick.get()));
    }

    void choose(int row)
    {
        QListWidget* list = m_pick->lstFormulas;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    void type(const QString& text)
    {
        m_pick->txtFormula->setFocus();
        QTest::keyClicks(m_pick->txtFormula, text);
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < m_pick->lstFormulas->count(); ++i) {
            names << m_pick->lstFormulas->item(i)->text();
        }
        return names;
    }

    // Clicks OK and hands the formula editor it opens to act, which must close it.
    void openEditor(std::function<void(frmFormula*)> act)
    {
        bool seen = false;
        QTimer::singleShot(0, this, [&seen, act] {
            QTRY_VERIFY(qobject_cast<frmFormula*>(QApplication::activeModalWidget()) != nullptr);
            seen = true;
            act(qobject_cast<frmFormula*>(QApplication::activeModalWidget()));
        });
        QTest::mouseClick(m_pick->cmdOK, Qt::LeftButton);
        QVERIFY(seen);
    }

    // The picker after its editor has gone: nothing chosen, both buttons off, the list refilled.
    void verifyNothingChosen()
    {
        QVERIFY(m_pick->isVisible());
        QCOMPARE(m_pick->txtFormula->text(), QString());
        QCOMPARE(m_pick->lblID->text(), QString());
        QCOMPARE(m_pick->lstFormulas->currentRow(), -1);
        QVERIFY(!m_pick->cmdOK->isEnabled());
        QVERIFY(!m_pick->cmdDelete->isEnabled());
    }

    qint64 formulaCount()
    {
        return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Statistics WHERE OrderNo > 899"))
            .toLongLong();
    }

    statstest::StatsWindowScratch& scratch()
    {
        return *m_scratch;
    }

    std::unique_ptr<statstest::StatsWindowScratch> m_scratch;
    std::unique_ptr<frmSelForm> m_pick;
};

// The fixture's formulas Average and On Base, and beta, Alpha and gamma.
void tst_frmSelForm::init()
{
    m_scratch = std::make_unique<statstest::StatsWindowScratch>();
    statstest::addFormulaStatistics(APPGLOB::gDatabase);
    scratch().exec(QStringLiteral("INSERT INTO Statistics (UserCode, CompCode, OrderNo, Formula, StatType) VALUES "
                                  "('beta', '', 900, '[4]', 'Statistics'), ('Alpha', '', 900, '[1]', 'Statistics'), "
                                  "('gamma', '', 900, '[11]', 'Statistics')"));
}

void tst_frmSelForm::cleanup()
{
    m_pick.reset();
    QCOMPARE(scratch().boxes().pending(), 0);
    m_scratch.reset();
}

// Catches a list in case-sensitive order or with built-in statistics in it, buttons that start
// enabled, and a place that does not follow the designer's window.
void tst_frmSelForm::opensBesideTheDesignerWithFormulasInNameOrder()
{
    open();
    QCOMPARE(m_pick->windowTitle(), QStringLiteral("Edit Formula"));
    QCOMPARE(m_pick->pos(), QPoint(133, 113));
    QCOMPARE(listed(),
        (QStringList {QStringLiteral("Alpha"),
            QStringLiteral("Average"),
            QStringLiteral("beta"),
            QStringLiteral("gamma"),
            QStringLiteral("On Base")}));
    QVERIFY(!m_pick->cmdOK->isEnabled());
    QVERIFY(!m_pick->cmdDelete->isEnabled());
    QCOMPARE(m_pick->lblID->text(), QString());
}

// Catches OK enabled by the first key into an empty box (the key is judged before it lands), OK
// disabled by the Backspace that empties the box, and OK opening an editor on an empty name.
void tst_frmSelForm::typedKeysJudgeTheTextBeforeThem()
{
    open();
    type(QStringLiteral("R"));
    QVERIFY(!m_pick->cmdOK->isEnabled());
    type(QStringLiteral("a"));
    QVERIFY(m_pick->cmdOK->isEnabled());
    QTest::keyClick(m_pick->txtFormula, Qt::Key_Backspace);
    QTest::keyClick(m_pick->txtFormula, Qt::Key_Backspace);
    QCOMPARE(m_pick->txtFormula->text(), QString());
    QVERIFY(m_pick->cmdOK->isEnabled());
    QTest::mouseClick(m_pick->cmdOK, Qt::LeftButton); // nothing opens: an editor would hang the test
    QVERIFY(!m_pick->formulasChanged());
}

// Catches a typed name that replaces the chosen formula, an editor opened on the wrong row, and a
// picker that keeps the choice after the editor has gone.
void tst_frmSelForm::chosenEntryWinsOverATypedName()
{
    open();
    choose(1);
    QCOMPARE(m_pick->txtFormula->text(), QStringLiteral("Average"));
    QCOMPARE(m_pick->lblID->text(), QStringLiteral("200"));
    QVERIFY(m_pick->cmdOK->isEnabled());
    QVERIFY(m_pick->cmdDelete->isEnabled());
    QVERIFY(m_pick->cmdOK->isDefault());
    m_pick->txtFormula->selectAll();
    type(QStringLiteral("Zeta"));
    QCOMPARE(m_pick->lblID->text(), QStringLiteral("200"));
    openEditor([](frmFormula* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Formulas - @Average"));
        QCOMPARE(editor->lblID->text(), QStringLiteral("200"));
        QVERIFY(!editor->unsaved());
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
    });
    verifyNothingChosen();
    QVERIFY(!m_pick->formulasChanged());
}

// Catches a typed name that opens the existing formula of that name, and a new formula that does
// not show in the list, at its place, once saved.
void tst_frmSelForm::typedNameOpensANewFormula()
{
    open();
    type(QStringLiteral("beta  "));
    openEditor([this](frmFormula* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Formulas - @beta"));
        QVERIFY(editor->unsaved());
        QCOMPARE(editor->lblID->text(), QString());
        scratch().boxes().expect(QStringLiteral("Save current changes?"), platform::MsgAnswer::No);
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
    });
    verifyNothingChosen();
    QCOMPARE(formulaCount(), 5);

    type(QStringLiteral("Bunts"));
    openEditor([](frmFormula* editor) {
        QTest::keyClicks(editor->txtFormula, QStringLiteral("[Walks] - [Hits]"));
        QTest::keyClicks(editor->txtCaption, QStringLiteral("BU"));
        QTest::mouseClick(editor->cmdAccept, Qt::LeftButton);
    });
    verifyNothingChosen();
    QVERIFY(m_pick->formulasChanged());
    QCOMPARE(listed().mid(2, 2), (QStringList {QStringLiteral("beta"), QStringLiteral("Bunts")}));
}

// Catches a list that chooses its first formula when Tab brings the keyboard into it, writing that
// name over the one typed: OK must still open the typed name as a new formula.
void tst_frmSelForm::tabIntoTheListKeepsATypedName()
{
    open();
    type(QStringLiteral("Bunts"));
    QTest::keyClick(m_pick->txtFormula, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_pick->lstFormulas);
    QCOMPARE(m_pick->txtFormula->text(), QStringLiteral("Bunts"));
    QCOMPARE(m_pick->lblID->text(), QString());
    QVERIFY(m_pick->cmdOK->isEnabled());
    openEditor([this](frmFormula* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Formulas - @Bunts"));
        QCOMPARE(editor->lblID->text(), QString());
        scratch().boxes().expect(QStringLiteral("Save current changes?"), platform::MsgAnswer::No);
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
    });
    verifyNothingChosen();
}

// Catches a delete without asking, a question that defaults to Yes or names another formula, No
// deleting, and a picker that keeps the deleted choice.
void tst_frmSelForm::deleteAsksWithNoTheDefault()
{
    open();
    choose(2);
    m_pick->txtFormula->selectAll();
    type(QStringLiteral("Typed"));
    scratch().boxes().expect(QStringLiteral("Delete formula - beta ?"), platform::MsgAnswer::No);
    QTest::mouseClick(m_pick->cmdDelete, Qt::LeftButton);
    QCOMPARE(scratch().boxes().buttons().last(), platform::MsgButtons::YesNoDefaultNo);
    QCOMPARE(scratch().boxes().titles().last(), QStringLiteral("Delete Formula"));
    QCOMPARE(formulaCount(), 5);

    scratch().boxes().expect(QStringLiteral("Delete formula - beta ?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(m_pick->cmdDelete, Qt::LeftButton);
    QCOMPARE(formulaCount(), 4);
    QVERIFY(!listed().contains(QStringLiteral("beta")));
    verifyNothingChosen();
    QVERIFY(m_pick->formulasChanged());
}

// Catches a failed delete that closes the picker, loses the choice or is told as nothing.
void tst_frmSelForm::failedDeleteKeepsThePickerAndTheRow()
{
    scratch().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Statistics BEGIN SELECT RAISE(ABORT, "
                                  "'locked'); END"));
    open();
    choose(0);
    scratch().boxes().expect(QStringLiteral("Delete formula - Alpha ?"), platform::MsgAnswer::Yes);
    scratch().boxes().expectPrefix(QStringLiteral("Error deleting the formula\r\n"));
    QTest::mouseClick(m_pick->cmdDelete, Qt::LeftButton);
    QVERIFY(m_pick->isVisible());
    QCOMPARE(m_pick->lblID->text(), m_pick->lstFormulas->item(0)->data(Qt::UserRole).toString());
    QCOMPARE(formulaCount(), 5);
    QVERIFY(!m_pick->formulasChanged());
}

QTEST_MAIN(tst_frmSelForm)
#include "tst_frmSelForm.moc"
