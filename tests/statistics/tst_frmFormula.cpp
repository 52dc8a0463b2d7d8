#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "FormulaFixture.h"
#include "StatsWindowScratch.h"
#include "frame/AppGlob.h"
#include "platform/ui/Beep.h"
#include "statistics/ui/FormulaTextBox.h"
#include "statistics/ui/frmFormula.h"

class tst_frmFormula : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void check_data();
    void check();
    void keyFiltersHoldForTypedAndPastedText();
    void listsOfferOperandsAndInsertAtTheCaret();
    void acceptSavesANewFormula();
    void acceptRefusesATakenOrBlankName();
    void acceptRequiresACaption();
    void formulaSqliteCannotComputeIsRefused();
    void existingFormulaOpensAndSavesInPlace();
    void closeAsksOnlyForANewFormula();
    void failedTranslationStoresNothing();
    void failedWriteKeepsTheWindow();

private:
    void open(std::optional<qint64> id, const QString& name = {})
    {
        m_form = std::make_unique<frmFormula>(id, name);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void doubleClick(QListWidget* list, int row)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Fills the boxes of an open window by typing.
    void fill(const QString& formula, const QString& decimals, const QString& caption)
    {
        type(m_form->txtFormula, formula);
        type(m_form->txtDecPlaces, decimals);
        type(m_form->txtCaption, caption);
    }

    QList<QVariantList> formulaRows()
    {
        return APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, "
                           "StatType FROM Statistics WHERE OrderNo >= 900 ORDER BY StatisticID"));
    }

    statstest::StatsWindowScratch& scratch()
    {
        return *m_scratch;
    }

    std::unique_ptr<statstest::StatsWindowScratch> m_scratch;
    std::unique_ptr<frmFormula> m_form;
};

void tst_frmFormula::init()
{
    m_scratch = std::make_unique<statstest::StatsWindowScratch>();
    statstest::addFormulaStatistics(APPGLOB::gDatabase);
}

void tst_frmFormula::cleanup()
{
    m_form.reset();
    platform::setBeepHandler({});
    QCOMPARE(scratch().boxes().pending(), 0);
    m_scratch.reset();
}

void tst_frmFormula::check_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("caret"); // -1: the caret stays at the end of what was typed

    const QString k = QStringLiteral("K");
    QTest::newRow("empty") << QString() << k << QStringLiteral("Error at end of formula") << 0;
    QTest::newRow("operator after operator")
        << QStringLiteral("[Hits] + * 2") << k << QStringLiteral("Not Expecting an operator") << 9;
    QTest::newRow("two numbers") << QStringLiteral("12 34") << k << QStringLiteral("Expecting an operator") << 3;
    QTest::newRow("unknown statistic") << QStringLiteral("[Nope]") << k << QStringLiteral("Invalid Statistic") << 5;
    QTest::newRow("unknown setup name") << QStringLiteral("{Foo}") << k << QStringLiteral("Invalid Setup Code") << 4;
    QTest::newRow("open parenthesis") << QStringLiteral("([Hits]") << k
                                      << QStringLiteral("Formula needs a right parentheses") << 7;
    QTest::newRow("caption with a slash")
        << QStringLiteral("[Hits]") << QStringLiteral("H/G") << QStringLiteral("Invalid character in caption") << -1;
    QTest::newRow("open bracket") << QStringLiteral("[Hits") << k << QStringLiteral("Error at end of formula") << 5;
    QTest::newRow("trailing operator and blanks")
        << QStringLiteral("[Hits] +   ") << k << QStringLiteral("Error at end of formula") << 8;
    QTest::newRow("letters outside brackets")
        << QStringLiteral("(abs5)") << k << QStringLiteral("Invalid character in formula") << 1;
    QTest::newRow("another formula") << QStringLiteral("[Average] * 2") << k << QStringLiteral("Invalid Statistic")
                                     << 8;
    QTest::newRow("built-in formula") << QStringLiteral("[Strikeouts]") << k << QStringLiteral("Invalid Statistic")
                                      << 11;
    QTest::newRow("team column") << QStringLiteral("[Last Name]") << k << QStringLiteral("Invalid Statistic") << 10;
    QTest::newRow("league innings per game")
        << QStringLiteral("{LEAGUEINNINGSPERGAME}") << k << QStringLiteral("Invalid Setup Code") << 21;
    QTest::newRow("parenthesis after an operand")
        << QStringLiteral("5 ()") << k << QStringLiteral("Expected an operator") << 2;
    QTest::newRow("operator before a closing parenthesis")
        << QStringLiteral("(5 +) 3") << k << QStringLiteral("Invalid right parentheses") << 4;
    QTest::newRow("name with operators passes")
        << QStringLiteral("[Strikeouts-CS] / [At Bats]") << k << QStringLiteral("Formula is Correct") << -1;
    QTest::newRow("lower-case setup name passes")
        << QStringLiteral("({ ipg } + 2) * [Batting Average]") << k << QStringLiteral("Formula is Correct") << -1;
}

// Catches a wrong message or caret for each rule of the check, and a formula outside the grammar
// (letters, another formula, an empty group) that passes, all typed with real keys.
void tst_frmFormula::check()
{
    QFETCH(QString, formula);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(int, caret);
    open(std::nullopt, QStringLiteral("Test"));
    fill(formula, {}, caption);
    QCOMPARE(m_form->txtFormula->toPlainText(), formula);
    scratch().boxes().expect(message);
    click(m_form->cmdCheck);
    QCOMPARE(scratch().boxes().titles().value(0), QStringLiteral("Verify Formula"));
    QCOMPARE(m_form->txtFormula->caret(), caret < 0 ? int(formula.size()) : caret);
    QVERIFY(m_form->isVisible());
}

// Catches characters outside formula text reaching the box by a key or by pasting, and the
// decimals and caption filters letting through what they refuse (or beeping where they must not).
void tst_frmFormula::keyFiltersHoldForTypedAndPastedText()
{
    int beeps = 0;
    platform::setBeepHandler([&beeps] { ++beeps; });
    open(std::nullopt, QStringLiteral("Test"));
    type(m_form->txtFormula, QStringLiteral("[Hits];'\"%.="));
    QTest::keyClick(m_form->txtFormula, Qt::Key_Return);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[Hits]"));
    QCOMPARE(beeps, 7);

    QApplication::clipboard()->setText(QStringLiteral(" / [At Bats]; DROP TABLE\n'x'"));
    QTest::keyClick(m_form->txtFormula, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[Hits] / [At Bats] DROP TABLEx"));
    QCOMPARE(beeps, 8);

    beeps = 0;
    type(m_form->txtDecPlaces, QStringLiteral("5a2"));
    QCOMPARE(m_form->txtDecPlaces->text(), QStringLiteral("2"));
    type(m_form->txtCaption, QStringLiteral("%K%"));
    QCOMPARE(m_form->txtCaption->text(), QStringLiteral("K"));
    QApplication::clipboard()->setText(QStringLiteral("%S%"));
    QTest::keyClick(m_form->txtCaption, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->txtCaption->text(), QStringLiteral("KS"));
    QCOMPARE(beeps, 0);
}

// Catches another formula, a team column or a built-in formula offered as an operand, the operand
// list out of its order, and an insertion that ignores the caret or leaves it inside the text.
void tst_frmFormula::listsOfferOperandsAndInsertAtTheCaret()
{
    open(std::nullopt, QStringLiteral("Test"));
    QStringList offered;
    for (int i = 0; i < m_form->List1->count(); ++i) {
        offered << m_form->List1->item(i)->text();
    }
    QCOMPARE(offered,
        (QStringList {QStringLiteral("At Bats"),
            QStringLiteral("Hits"),
            QStringLiteral("Walks"),
            QStringLiteral("Strikeouts-S"),
            QStringLiteral("Strikeouts-L"),
            QStringLiteral("Batting Average"),
            QStringLiteral("Strikeouts-CS"),
            QStringLiteral("Strikeouts-CL")}));
    QCOMPARE(m_form->List2->count(), 5);
    QCOMPARE(m_form->List2->item(4)->text(), QStringLiteral(" ( )   Parentheses"));

    doubleClick(m_form->List1, 1);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral(" [Hits]"));
    QCOMPARE(QApplication::focusWidget(), m_form->txtFormula);
    QTest::keyClick(m_form->txtFormula, Qt::Key_Home);
    doubleClick(m_form->List1, 0);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[At Bats] [Hits]"));
    QCOMPARE(m_form->txtFormula->caret(), 16);
    QTest::keyClick(m_form->txtFormula, Qt::Key_Home);
    QTest::keyClick(m_form->txtFormula, Qt::Key_Right);
    doubleClick(m_form->List2, 3);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[ / At Bats] [Hits]"));
    doubleClick(m_form->List2, 4);
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[ / At Bats] [Hits] ( ) "));
    QCOMPARE(m_form->txtFormula->caret(), 24);
}

// Catches a save that writes the editor form, misses a column, keeps the window or leaves no row.
void tst_frmFormula::acceptSavesANewFormula()
{
    open(std::nullopt, QStringLiteral("Slugging"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Formulas - @Slugging"));
    QCOMPARE(m_form->txtName->text(), QStringLiteral("Slugging"));
    QVERIFY(m_form->unsaved());
    fill(QStringLiteral("([Hits] + [Walks]) / [At Bats]"), QStringLiteral("3"), QStringLiteral("SLG"));
    click(m_form->cmdAccept);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    const auto rows = formulaRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.last().mid(1),
        (QVariantList {QStringLiteral("Slugging"),
            QString(),
            900,
            QStringLiteral("([4] + [11]) / [1]"),
            3,
            QStringLiteral("SLG"),
            QStringLiteral("Statistics")}));
    QVERIFY(m_form->savedStatisticId() == rows.last().first().toLongLong());
}

// Catches a new formula that takes the name of a built-in statistic or another formula (in any
// case), or no name at all, and a refusal that closes the window or writes a row.
void tst_frmFormula::acceptRefusesATakenOrBlankName()
{
    const auto before = formulaRows();
    for (const QString& name : {QStringLiteral("Hits"), QStringLiteral("average"), QStringLiteral("  ")}) {
        open(std::nullopt, name);
        fill(QStringLiteral("[Hits] * 2"), {}, QStringLiteral("H2"));
        if (name.trimmed().isEmpty()) {
            scratch().boxes().expect(QStringLiteral("Name Required"));
        } else {
            scratch().boxes().expectPrefix(QStringLiteral("Another statistic is named ") + name);
        }
        click(m_form->cmdAccept);
        QVERIFY(m_form->isVisible());
        QCOMPARE(scratch().boxes().titles().last(), QStringLiteral("Save Formula"));
        QCOMPARE(formulaRows(), before);
    }
}

// Catches Accept saving without a caption, and Check demanding one.
void tst_frmFormula::acceptRequiresACaption()
{
    open(std::nullopt, QStringLiteral("Doubled"));
    fill(QStringLiteral("[Hits] * 2"), QStringLiteral("1"), QStringLiteral("  "));
    scratch().boxes().expect(QStringLiteral("Formula is Correct"));
    click(m_form->cmdCheck);
    scratch().boxes().expect(QStringLiteral("Caption Required"));
    click(m_form->cmdAccept);
    QCOMPARE(scratch().boxes().titles().last(), QStringLiteral("Accept Formula"));
    QVERIFY(m_form->isVisible());
    QCOMPARE(formulaRows().size(), 2);
}

// Catches a formula within the grammar that SQLite cannot compute (thousands of nested parentheses
// or of terms) passing the check and being stored, to fail only when a report runs.
void tst_frmFormula::formulaSqliteCannotComputeIsRefused()
{
    const QString deep = QString(3000, u'(') + QStringLiteral("[Hits]") + QString(3000, u')');
    QString terms = QStringLiteral("[Hits]");
    for (int i = 1; i < 20001; ++i) {
        terms += QStringLiteral(" + 1");
    }
    const auto before = formulaRows();
    for (const QString& formula : {deep, terms}) {
        open(std::nullopt, QStringLiteral("Huge"));
        m_form->txtFormula->setPlainText(formula);
        type(m_form->txtCaption, QStringLiteral("H"));
        scratch().boxes().expectPrefix(QStringLiteral("Formula too long or too deeply nested for a report ("));
        click(m_form->cmdCheck);
        scratch().boxes().expectPrefix(QStringLiteral("Formula too long or too deeply nested for a report ("));
        click(m_form->cmdAccept);
        QVERIFY(m_form->isVisible());
        QCOMPARE(formulaRows(), before);
    }
}

// Catches an existing formula opened in its stored form or under another title, and a save that
// adds a row instead of changing its own, or refuses the name the formula already carries.
void tst_frmFormula::existingFormulaOpensAndSavesInPlace()
{
    open(statstest::AVERAGE);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Formulas - @Average"));
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[Hits] / [At Bats]"));
    QCOMPARE(m_form->txtDecPlaces->text(), QStringLiteral("3"));
    QCOMPARE(m_form->txtCaption->text(), QStringLiteral("AVG2"));
    QCOMPARE(m_form->lblID->text(), QStringLiteral("200"));
    QVERIFY(!m_form->unsaved());
    QCOMPARE(QApplication::focusWidget(), m_form->txtFormula);
    QCOMPARE(m_form->txtFormula->caret(), 18);
    type(m_form->txtFormula, QStringLiteral(" * 1000"));
    click(m_form->cmdAccept);
    QVERIFY(!m_form->isVisible());
    const auto rows = formulaRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().at(4).toString(), QStringLiteral("[4] / [1] * 1000"));
    QVERIFY(m_form->savedStatisticId() == statstest::AVERAGE);
}

// Catches Close that asks about an existing formula, leaves a row behind after No, or closes the
// window when the Accept its Yes runs fails.
void tst_frmFormula::closeAsksOnlyForANewFormula()
{
    open(statstest::AVERAGE);
    type(m_form->txtFormula, QStringLiteral(" * 2"));
    click(m_form->cmdClose);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(formulaRows().first().at(4).toString(), QStringLiteral("[4] / [1]"));

    open(std::nullopt, QStringLiteral("Doubled"));
    type(m_form->txtFormula, QStringLiteral("[Hits] * 2"));
    scratch().boxes().expect(QStringLiteral("Save current changes?"), platform::MsgAnswer::Yes);
    scratch().boxes().expect(QStringLiteral("Caption Required"));
    click(m_form->cmdClose);
    QVERIFY(m_form->isVisible());
    scratch().boxes().expect(QStringLiteral("Save current changes?"), platform::MsgAnswer::No);
    click(m_form->cmdClose);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QCOMPARE(formulaRows().size(), 2);
}

// Catches a save that stores the editor form when the translation fails, or closes as after success.
void tst_frmFormula::failedTranslationStoresNothing()
{
    open(std::nullopt, QStringLiteral("Broken"));
    fill(QStringLiteral("[Nope] * 2"), {}, QStringLiteral("B"));
    scratch().boxes().expect(QStringLiteral("Error converting formula0: "));
    QVERIFY(!m_form->fmSaveRecord());
    QVERIFY(m_form->isVisible());
    QCOMPARE(formulaRows().size(), 2);
}

// Catches a refused write reported as success, or without its message, number and description.
void tst_frmFormula::failedWriteKeepsTheWindow()
{
    scratch().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Statistics BEGIN SELECT RAISE(ABORT, "
                                  "'disk trouble'); END"));
    open(std::nullopt, QStringLiteral("Doubled"));
    fill(QStringLiteral("[Hits] * 2"), {}, QStringLiteral("H2"));
    scratch().boxes().expectPrefix(QStringLiteral("Error saving formula to disk\n\r"));
    click(m_form->cmdAccept);
    QVERIFY(scratch().boxes().shown().last().endsWith(QStringLiteral(": disk trouble")));
    QCOMPARE(scratch().boxes().titles().last(), QStringLiteral("Save Formula"));
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->txtFormula->toPlainText(), QStringLiteral("[Hits] * 2"));
    QCOMPARE(formulaRows().size(), 2);
}

QTEST_MAIN(tst_frmFormula)
#include "tst_frmFormula.moc"
