/*
 * A modal list dialog that serves two modes chosen at construction. New mode lists the three fixed
 * layout types; open mode lists stored layouts, keeping each id in the item's UserRole data.
 * Select or a double-click records the type or id and accepts. Delete works only in open mode: it
 * removes the layout after a confirmation and reloads the list through fmLoadReports. Callers read
 * the answer from chosenType or chosenReportId after exec.
 */
#include "reports/ui/frmNewRpt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/NamedWidgets.h"
#include "reports/ReportLayout.h"

namespace {

constexpr int OFFSET_TWIPS = 500; // from the designer's top-left corner

} // namespace

frmNewRpt::frmNewRpt(dao::Database& db, Mode mode, const QPoint& designerPosition, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmNewRpt"));
    setWindowTitle(QStringLiteral("New Report"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Select Report Type"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdSelect = platform::namedButton(QStringLiteral("&Select"), "cmdSelect", this);
    cmdSelect->setDefault(true);
    cmdDelete = platform::namedButton(QStringLiteral("&Delete"), "cmdDelete", this);
    cmdClose = platform::namedButton(QStringLiteral("&Close"), "cmdClose", this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(List1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(body);
    resize(340, 240);

    connect(cmdSelect, &QPushButton::clicked, this, &frmNewRpt::cmdSelect_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmNewRpt::cmdSelect_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmNewRpt::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Form_Load
    const int offset = platform::twipsToPixels(OFFSET_TWIPS);
    move(designerPosition + QPoint(offset, offset));
    // New mode preselects the first type, so Select works at once; Delete has no meaning for types
    // and is hidden.
    if (mode == Mode::NewType) {
        bOpenMode = false;
        List1->addItems({QStringLiteral("Statistics"), QStringLiteral("Boxscore"), QStringLiteral("Team")});
        List1->setCurrentRow(0);
        cmdDelete->hide();
    } else {
        bOpenMode = true;
        fmLoadReports();
    }
}

QString frmNewRpt::chosenType() const
{
    return m_chosenType;
}

qint32 frmNewRpt::chosenReportId() const
{
    return m_chosenId;
}

// Rebuilds the list from scratch, so it also serves as the refresh after a delete; on a read error
// the rows read before the failure stay listed.
void frmNewRpt::fmLoadReports()
{
    setWindowTitle(QStringLiteral("Open Report"));
    Label1->setText(QStringLiteral("Select Report To Open"));
    List1->clear();
    try {
        for (const reports::StoredLayout& layout : reports::storedLayouts(m_db)) {
            auto* item = new QListWidgetItem(layout.name, List1);
            item->setData(Qt::UserRole, layout.id);
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error loading the reports\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Open Report"));
    }
    // Clears the current row so nothing is chosen until the user picks a layout; until then Select
    // does nothing.
    List1->setCurrentRow(-1);
}

void frmNewRpt::cmdSelect_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    // A null current item, or one the user has not selected, chooses nothing and leaves the dialog
    // open.
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    // Only the field for the active mode is set; the other keeps its empty or zero value.
    if (bOpenMode) {
        m_chosenId = item->data(Qt::UserRole).toInt();
    } else {
        m_chosenType = item->text();
    }
    accept();
}

void frmNewRpt::cmdDelete_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    // The mode check guards calls that bypass the hidden button, since this slot is public.
    if (!bOpenMode || item == nullptr || !item->isSelected()) {
        return;
    }
    if (platform::msgBox(QStringLiteral("Delete This Report?\r\n") + item->text(),
            platform::MsgButtons::YesNoDefaultNo,
            platform::MsgIcon::Question,
            QStringLiteral("Delete Report"))
        != platform::MsgAnswer::Yes) {
        return;
    }
    // The whole dialog is disabled during the delete and reload, so no second click lands
    // mid-operation.
    setEnabled(false);
    try {
        reports::deleteLayout(m_db, item->data(Qt::UserRole).toInt());
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error deleting the report\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Delete Report"));
    }
    // Reloads even after a failed delete, so the list always shows what is stored now.
    fmLoadReports();
    setEnabled(true);
}
