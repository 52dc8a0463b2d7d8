/*
 * Asks which season data to purge through six cascading check boxes and runs
 * maintenance::purgeSeason when OK is pressed. Ticking a box ticks and greys every box below it,
 * and OK requires the last box, Plays, so plays are always purged. Progress text from the purge
 * reaches lblMessage through fmShowStatus. The outcome is kept in m_result and returned by run
 * after exec, while a dao::Error leaves the dialog open and m_result unchanged.
 */
#include "maintenance/ui/frmPurge.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"

frmPurge::frmPurge(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPurge"));
    setWindowTitle(QStringLiteral("New Season"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("New Season"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    Label2 = new QLabel(QStringLiteral("All old data will be destroyed.  Click 'Cancel' to retain data.  Select purge "
                                       "options and click 'OK' to continue."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    const char* const captions[]
        = {"Purge All Data", "Purge Leagues", "Purge Teams", "Purge Rosters", "Purge Games", "Purge Plays"};
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    // Indexes 0 to 5 run from All Data down to Plays; chkPurge_Click and cmdOK_Click depend on
    // that order.
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(captions[i]), this);
        box->setObjectName(QStringLiteral("chkPurge(") + QString::number(i) + u')');
        layout->addWidget(box);
        chkPurge[size_t(i)] = box;
        // toggled also fires on setChecked from code, which lets one click cascade through
        // chkPurge_Click.
        connect(box, &QCheckBox::toggled, this, [this, i] { chkPurge_Click(i); });
    }
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(lblMessage);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancel is the default button, so Enter keeps the data.
    cmdCancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPurge::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
    APPGLOB::gmCenterForm(this);
}

maintenance::PurgeOutcome frmPurge::run(QWidget* parent)
{
    frmPurge window(parent);
    window.exec();
    // This returns the purge outcome held in m_result, not QDialog's accept or reject code; after
    // Cancel it is whatever m_result already held.
    return window.result();
}

maintenance::PurgeOutcome frmPurge::result() const
{
    return m_result;
}

void frmPurge::fmShowStatus(const QString& text)
{
    // A status of "OFF" is ignored, leaving the label's last text.
    if (text == QStringLiteral("OFF")) {
        return;
    }
    lblMessage->setText(text);
    // repaint paints at once instead of waiting for the event loop, which the purge call holds
    // until it returns.
    lblMessage->repaint();
}

// A box's state runs down to every box below it; a ticked box greys the next one. Each change
// raises the next box's own toggle in turn, down to the last.
void frmPurge::chkPurge_Click(int index)
{
    // Plays, index 5, has nothing below it and ends the cascade. Example: ticking Leagues ticks
    // and greys Teams, whose toggle ticks Rosters, then Games, then Plays; unticking Leagues runs
    // the same chain, unticking and enabling each box below.
    if (index >= 5) {
        return;
    }
    const bool ticked = chkPurge[size_t(index)]->isChecked();
    QCheckBox* next = chkPurge[size_t(index) + 1];
    next->setChecked(ticked);
    next->setEnabled(!ticked);
}

void frmPurge::cmdOK_Click()
{
    // Since every tick cascades down, Plays is ticked whenever any box is.
    if (!chkPurge[5]->isChecked()) {
        platform::msgBox(QStringLiteral("You must specify which data to purge"));
        return;
    }
    maintenance::PurgeOptions options;
    // All Data, index 0, is not read itself; its cascade has already ticked every box below it.
    options.leagues = chkPurge[1]->isChecked();
    options.teams = chkPurge[2]->isChecked();
    options.rosters = chkPurge[3]->isChecked();
    options.games = chkPurge[4]->isChecked();
    options.plays = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_result = maintenance::purgeSeason(options, [this](const QString& text) { fmShowStatus(text); });
    } catch (const dao::Error& e) {
        // The cursor is restored on both the error path and the success path, before any message
        // or close.
        QApplication::restoreOverrideCursor();
        fmShowStatus(QStringLiteral("Nothing was purged."));
        platform::msgBox(QStringLiteral("Error purging data\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            windowTitle());
        return;
    }
    QApplication::restoreOverrideCursor();
    accept();
}
