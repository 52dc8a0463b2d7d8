/*
 * Lets the user pick, open or delete a user formula. The constructor builds the controls, places
 * the window beside the report designer and fills the list. Choosing an entry, by mouse or by
 * keyboard, copies its name into the name box and its id into the hidden lblID, and enables OK and
 * Delete. OK opens the formula editor modally; Delete asks first, then deletes. After either one,
 * forgetChoice empties the box and the id and reloads the list. m_changed records whether any
 * editor was accepted or any delete succeeded.
 */
#include "statistics/ui/frmSelForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/FocusChoosesNothing.h"
#include "statistics/FormulaRows.h"
#include "statistics/ui/WindowControls.h"
#include "statistics/ui/frmFormula.h"

namespace {

using statistics::ui::makeBox;
using statistics::ui::makeButton;
using statistics::ui::makeLabel;
using statistics::ui::makeList;
using statistics::ui::trimmedRight;

// Layout in pixels.
constexpr int CLIENT_WIDTH = 320;
constexpr int CLIENT_HEIGHT = 256;
// Places lblID below the fixed client area, so it holds the chosen id without being seen.
constexpr int OUT_OF_SIGHT = CLIENT_HEIGHT + 40;
// Converted to pixels when the window is built; with an offset of N pixels, the window opens at
// designerPosition plus (N, N).
constexpr int OFFSET_TWIPS = 500; // from the report designer's top-left corner

const QString TITLE = QStringLiteral("Edit Formula");

void warn(const QString& lead, const dao::Error& e, const QString& title)
{
    platform::msgBox(
        lead + QStringLiteral("\r\n") + e.text(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, title);
}

} // namespace

frmSelForm::frmSelForm(const QPoint& designerPosition, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelForm"));
    setWindowTitle(TITLE);
    setModal(true);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    buildControls();
    // Form_Load
    const int offset = platform::twipsToPixels(OFFSET_TWIPS);
    move(designerPosition + QPoint(offset, offset));
    fmLoadList();
}

void frmSelForm::buildControls()
{
    makeLabel(this, {}, QRect(12, 10, 200, 18), QStringLiteral("Formula Name:"));
    txtFormula = makeBox(this, "txtFormula", QRect(12, 28, 200, 22));
    txtFormula->setMaxLength(20);
    // Lets eventFilter see each key before the box applies it.
    txtFormula->installEventFilter(this);
    lstFormulas = makeList(this, "lstFormulas", QRect(12, 58, 200, 186));
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("OK"), QRect(226, 26, 82, 28));
    cmdDelete = makeButton(this, "cmdDelete", QStringLiteral("Delete"), QRect(226, 62, 82, 28));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Close"), QRect(226, 98, 82, 28));
    cmdOK->setEnabled(false);
    cmdDelete->setEnabled(false);
    lblID = makeLabel(this, QStringLiteral("lblID"), QRect(12, OUT_OF_SIGHT, 60, 18));

    platform::focusChoosesNothing(*lstFormulas);
    connect(lstFormulas, &QListWidget::itemClicked, this, &frmSelForm::lstFormulas_Click);
    // Also fires for arrow keys, which choose an entry without a click. Row -1 means nothing is
    // chosen and is skipped. A click fires both itemClicked and this signal, but the second run
    // only writes the same values again.
    connect(lstFormulas, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            lstFormulas_Click();
        }
    });
    connect(lstFormulas, &QListWidget::itemDoubleClicked, this, &frmSelForm::lstFormulas_DblClick);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelForm::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSelForm::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelForm::cmdCancel_Click);
}

bool frmSelForm::formulasChanged() const
{
    return m_changed;
}

void frmSelForm::fmLoadList()
{
    // Keeps clear() and the refill from firing currentRowChanged, so loading never chooses an
    // entry. If the query fails, the entries added before the failure stay in the list.
    const QSignalBlocker quiet(lstFormulas);
    lstFormulas->clear();
    try {
        for (const auto& f : statistics::userFormulas()) {
            auto* item = new QListWidgetItem(f.userCode, lstFormulas);
            item->setData(Qt::UserRole, f.id);
        }
    } catch (const dao::Error& e) {
        warn(QStringLiteral("Error loading the formulas"), e, TITLE);
    }
    lstFormulas->setCurrentRow(-1);
}

void frmSelForm::lstFormulas_Click()
{
    const QListWidgetItem* item = lstFormulas->currentItem();
    if (!item) {
        return;
    }
    m_chosenName = item->text();
    txtFormula->setText(m_chosenName);
    lblID->setText(QString::number(item->data(Qt::UserRole).toLongLong()));
    cmdOK->setEnabled(true);
    cmdDelete->setEnabled(true);
    // Makes Enter press OK.
    cmdOK->setDefault(true);
}

void frmSelForm::lstFormulas_DblClick()
{
    // Fills the box and lblID first, so OK has a name and an id to pass on.
    lstFormulas_Click();
    cmdOK_Click();
}

bool frmSelForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys that produce text count, so moving the caret leaves the buttons as they are.
    if (watched == txtFormula && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        txtFormula_KeyPress();
    }
    // Returns the base result, so the key still reaches the box.
    return QDialog::eventFilter(watched, event);
}

// Judges the text as it was before the key takes effect.
void frmSelForm::txtFormula_KeyPress()
{
    // For example, typing "A" into an empty box leaves OK disabled, because the text still reads
    // empty. The next key enables it.
    if (!txtFormula->text().trimmed().isEmpty()) {
        cmdOK->setEnabled(true);
    } else {
        cmdOK->setEnabled(false);
        cmdDelete->setEnabled(false);
    }
}

void frmSelForm::forgetChoice()
{
    txtFormula->clear();
    lblID->clear();
    m_chosenName.clear();
    cmdOK->setEnabled(false);
    cmdDelete->setEnabled(false);
    fmLoadList();
}

void frmSelForm::cmdOK_Click()
{
    if (txtFormula->text().trimmed().isEmpty()) {
        return;
    }
    // With no entry chosen, the editor gets no id and only the typed name.
    std::optional<qint64> id;
    if (!lblID->text().isEmpty()) {
        id = lblID->text().toLongLong();
    }
    {
        frmFormula editor(id, trimmedRight(txtFormula->text()), this);
        if (editor.exec() == QDialog::Accepted) {
            // A cancelled editor leaves m_changed as it was.
            m_changed = true;
        }
    }
    // Runs whatever the editor returned.
    forgetChoice();
}

void frmSelForm::cmdDelete_Click()
{
    // A typed name with no chosen entry cannot be deleted.
    if (lblID->text().isEmpty()) {
        return;
    }
    const auto answer = platform::msgBox(QStringLiteral("Delete formula - ") + m_chosenName + QStringLiteral(" ?"),
        platform::MsgButtons::YesNoDefaultNo,
        platform::MsgIcon::Question,
        QStringLiteral("Delete Formula"));
    if (answer != platform::MsgAnswer::Yes) {
        return;
    }
    try {
        statistics::deleteFormula(lblID->text().toLongLong());
    } catch (const dao::Error& e) {
        warn(QStringLiteral("Error deleting the formula"), e, QStringLiteral("Delete Formula"));
        // A failed delete keeps the choice and leaves m_changed unchanged.
        return;
    }
    m_changed = true;
    forgetChoice();
}

void frmSelForm::cmdCancel_Click()
{
    // m_changed stays readable after the window closes, through formulasChanged().
    reject();
}
