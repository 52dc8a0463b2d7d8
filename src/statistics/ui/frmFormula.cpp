/*
 * Modal dialog for creating or editing a formula statistic. The constructor builds the controls,
 * then Form_Load fills both lists and either starts a new named formula or loads an existing
 * record, translating its stored IDs to names. Double-clicking a statistic or an operator inserts
 * it into the formula box. Check runs fmVerify. Accept needs a caption, verifies, saves through
 * fmSaveRecord, then calls accept(). Close offers to save while mbUnsaved is set. The hidden lblID
 * carries the record's id as text; its emptiness tells fmSaveRecord whether to create a new
 * record.
 */
#include "statistics/ui/frmFormula.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "frame/ui/CharFilterValidator.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "statistics/FormulaCheck.h"
#include "statistics/FormulaRows.h"
#include "statistics/Formulas.h"
#include "statistics/ui/FormulaTextBox.h"
#include "statistics/ui/WindowControls.h"

namespace {

using statistics::ui::makeBox;
using statistics::ui::makeButton;
using statistics::ui::makeLabel;
using statistics::ui::makeList;

// Layout in pixels.
constexpr int CLIENT_WIDTH = 520;
constexpr int CLIENT_HEIGHT = 316;
// 40 pixels below the fixed client height, so lblID lies out of view while its text still carries
// the id.
constexpr int OUT_OF_SIGHT = CLIENT_HEIGHT + 40;

const QString TITLE = QStringLiteral("Formulas");
// The formula's name is appended to this title.
const QString NAMED_TITLE = QStringLiteral("Formulas - @");

// The operators List2 offers, and the piece each inserts.
struct OperatorEntry
{
    const char* entry;
    const char* piece;
};

// List2 row i is OPERATORS[i]; List2_DblClick relies on that order.
const OperatorEntry OPERATORS[] = {
    {" +     Add", " + "},
    {" -     Subtract", " - "},
    {" *     Multiply", " * "},
    {" /     Divide", " / "},
    {" ( )   Parentheses", " ( ) "},
};

void warn(const QString& text, const QString& title)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, title);
}

} // namespace

frmFormula::frmFormula(std::optional<qint64> statisticId, const QString& name, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFormula"));
    setWindowTitle(TITLE);
    setModal(true);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    buildControls();
    // Runs after buildControls because it fills the controls built there.
    Form_Load(statisticId, name);
}

void frmFormula::buildControls()
{
    makeLabel(this, {}, QRect(12, 10, 150, 18), QStringLiteral("Name"));
    txtName = makeBox(this, "txtName", QRect(12, 28, 150, 22));
    txtName->setMaxLength(20);
    makeLabel(this, {}, QRect(172, 10, 96, 18), QStringLiteral("Decimal Places"));
    txtDecPlaces = makeBox(this, "txtDecPlaces", QRect(172, 28, 40, 22));
    txtDecPlaces->setMaxLength(1);
    // One character from 0 to 3.
    txtDecPlaces->setValidator(
        new APPGLOB::CharFilterValidator([](QChar c) { return c >= u'0' && c <= u'3'; }, false, txtDecPlaces));
    makeLabel(this, {}, QRect(272, 10, 56, 18), QStringLiteral("Caption"));
    txtCaption = makeBox(this, "txtCaption", QRect(272, 28, 56, 22));
    txtCaption->setMaxLength(4);
    // Up to four characters, no '%'; a '/' is refused later in fmVerify.
    txtCaption->setValidator(new APPGLOB::CharFilterValidator([](QChar c) { return c != u'%'; }, false, txtCaption));

    makeLabel(this, {}, QRect(12, 60, 180, 18), QStringLiteral("Formula"));
    txtFormula = new FormulaTextBox(this);
    txtFormula->setObjectName(QStringLiteral("txtFormula"));
    txtFormula->setGeometry(12, 78, 316, 186);

    makeLabel(this, {}, QRect(344, 10, 164, 18), QStringLiteral("Statistics"));
    List1 = makeList(this, "List1", QRect(344, 28, 164, 176));
    makeLabel(this, {}, QRect(344, 210, 164, 18), QStringLiteral("Operators"));
    List2 = makeList(this, "List2", QRect(344, 228, 164, 78));

    cmdCheck = makeButton(this, "cmdCheck", QStringLiteral("Chec&k"), QRect(12, 278, 96, 28));
    cmdAccept = makeButton(this, "cmdAccept", QStringLiteral("&Accept"), QRect(122, 278, 96, 28));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"), QRect(232, 278, 96, 28));

    lblID = makeLabel(this, QStringLiteral("lblID"), QRect(12, OUT_OF_SIGHT, 60, 18));

    connect(cmdCheck, &QPushButton::clicked, this, &frmFormula::cmdCheck_Click);
    connect(cmdAccept, &QPushButton::clicked, this, &frmFormula::cmdAccept_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFormula::cmdClose_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmFormula::List1_DblClick);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmFormula::List2_DblClick);
}

void frmFormula::Form_Load(std::optional<qint64> statisticId, const QString& name)
{
    APPGLOB::gmCenterForm(this);
    try {
        fmLoadLists();
        // A new formula: no id goes into lblID, and mbUnsaved makes Close ask about saving.
        if (!statisticId) {
            setWindowTitle(NAMED_TITLE + name);
            txtName->setText(name);
            mbUnsaved = true;
            return;
        }
        lblID->setText(QString::number(*statisticId));
        // When no row comes back, the fields stay empty, but lblID keeps the id.
        if (const auto row = statistics::readFormula(*statisticId)) {
            // A whitespace-only formula is translated as an empty one.
            const QString formula = row->formula.trimmed().isEmpty() ? QString() : row->formula;
            txtFormula->setPlainText(STATCALC::fmFormulaIdsToNames(formula));
            txtName->setText(row->userCode);
            txtDecPlaces->setText(QString::number(row->decimals));
            txtCaption->setText(row->caption);
            setWindowTitle(NAMED_TITLE + row->userCode);
        }
    } catch (const dao::Error&) {
        // The dialog stays open with whatever was loaded before the error.
        warn(QStringLiteral("Error Loading Formula"), QStringLiteral("Edit Formulas"));
    }
}

void frmFormula::fmLoadLists()
{
    List1->clear();
    for (const auto& s : statistics::operandStatistics()) {
        auto* item = new QListWidgetItem(s.userCode, List1);
        // The id rides in UserRole; double-clicking uses only the item's text.
        item->setData(Qt::UserRole, s.id);
    }
    List2->clear();
    for (const auto& o : OPERATORS) {
        List2->addItem(QLatin1String(o.entry));
    }
}

bool frmFormula::unsaved() const
{
    return mbUnsaved;
}

std::optional<qint64> frmFormula::savedStatisticId() const
{
    return m_savedId;
}

void frmFormula::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore, so only the
    // dialog's own showing moves focus and caret.
    if (!event->spontaneous()) {
        txtFormula->setFocus();
        txtFormula->setCaretToEnd();
    }
}

// Inserts atEnd when the caret is at the end of the text and inside otherwise, then moves the
// caret to the end either way. Example: statistic "AVG" at the end inserts " [AVG]"; in the middle
// it inserts "[AVG]". Clearing the selection means selected text is kept rather than replaced.
void frmFormula::insertAtCaret(const QString& atEnd, const QString& inside)
{
    QTextCursor c = txtFormula->textCursor();
    c.clearSelection();
    if (c.position() == txtFormula->toPlainText().size()) {
        c.insertText(atEnd);
    } else {
        c.insertText(inside);
    }
    txtFormula->setFocus();
    txtFormula->setCaretToEnd();
}

void frmFormula::List1_DblClick()
{
    if (const QListWidgetItem* item = List1->currentItem()) {
        const QString reference = u'[' + item->text() + u']';
        insertAtCaret(u' ' + reference, reference);
    }
}

void frmFormula::List2_DblClick()
{
    const int row = List2->currentRow();
    // Guards against no current row (-1) before indexing OPERATORS.
    if (row >= 0 && row < int(std::size(OPERATORS))) {
        const QString piece = QLatin1String(OPERATORS[row].piece);
        insertAtCaret(piece, piece);
    }
}

bool frmFormula::fmVerify()
{
    const QString title = QStringLiteral("Verify Formula");
    if (txtCaption->text().contains(u'/')) {
        warn(QStringLiteral("Invalid character in caption"), title);
        return false;
    }
    statistics::FormulaVerdict verdict;
    try {
        // A dao::Error from verification is reported and counts as a failure.
        verdict = statistics::fmVerifyFormula(txtFormula->toPlainText());
    } catch (const dao::Error&) {
        warn(QStringLiteral("Error Validating Formula"), QStringLiteral("Validate Formula"));
        return false;
    }
    if (!verdict.passed) {
        warn(verdict.message, title);
        // Moves the caret to the spot the verdict points at, clamped by setCaret.
        txtFormula->setCaret(verdict.caret);
        return false;
    }
    return true;
}

void frmFormula::cmdCheck_Click()
{
    txtFormula->setFocus();
    if (fmVerify()) {
        platform::msgBox(QStringLiteral("Formula is Correct"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Information,
            QStringLiteral("Verify Formula"));
    }
}

void frmFormula::cmdAccept_Click()
{
    // The wait cursor lasts until this handler returns, on every path.
    APPGLOB::BusyPointer busy;
    // A caption of only blanks counts as missing.
    if (txtCaption->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Caption Required"), QStringLiteral("Accept Formula"));
        return;
    }
    txtFormula->setFocus();
    // Saving happens only after verification passes.
    if (fmVerify() && fmSaveRecord()) {
        accept();
    }
}

bool frmFormula::fmSaveRecord()
{
    const QString title = QStringLiteral("Save Formula");
    // A failed translation has told the user; the editor form must never be stored as the stored one.
    const auto stored = STATCALC::fmFormulaNamesToIds(txtFormula->toPlainText());
    if (!stored) {
        return false;
    }
    std::optional<qint64> id;
    // Empty lblID means a new record, so saveFormula receives no id.
    if (!lblID->text().isEmpty()) {
        id = lblID->text().toLongLong();
    }
    const statistics::FormulaRecord record {
        txtName->text(), *stored, qint16(txtDecPlaces->text().toInt()), txtCaption->text()};
    try {
        const auto outcome = statistics::saveFormula(id, record);
        switch (outcome.status) {
        case statistics::FormulaSave::NameRequired:
            warn(QStringLiteral("Name Required"), title);
            return false;
        case statistics::FormulaSave::NameTaken:
            warn(QStringLiteral("Another statistic is named ") + record.userCode
                    + QStringLiteral(" already. Give the formula a name of its own."),
                title);
            return false;
        case statistics::FormulaSave::Saved:
            // The id the save reports is kept for savedStatisticId.
            m_savedId = outcome.id;
            return true;
        }
    } catch (const dao::Error& e) {
        warn(QStringLiteral("Error saving formula to disk\n\r") + QString::number(e.number()) + QStringLiteral(": ")
                + e.description(),
            title);
    }
    // Reached after an error has been reported.
    return false;
}

void frmFormula::cmdClose_Click()
{
    if (mbUnsaved) {
        const auto answer = platform::msgBox(QStringLiteral("Save current changes?"),
            platform::MsgButtons::YesNo,
            platform::MsgIcon::Question,
            QStringLiteral("Save Formula"));
        if (answer == platform::MsgAnswer::Yes) {
            // Yes routes through Accept, so the dialog closes only when verification and saving
            // succeed; No closes it without saving.
            cmdAccept_Click();
            return;
        }
    }
    reject();
}
