/*
 * Builds the modal half-inning recap from an InningRecapFigures value: seven labelled text boxes
 * in a form inside a group box, with an OK button below. The OK button and reject(), which the
 * title-bar close and Esc both call, go through cmdOK_Click. So every way out clears the pending
 * flag and ends with accept().
 */
#include "ingame/ui/frmInning.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"

frmInning::frmInning(const ingame::InningRecapFigures& figures, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInning"));
    setWindowTitle(QStringLiteral("Inning Recap"));
    setModal(true);
    setSizeGripEnabled(true);

    auto* frame = new QGroupBox(QStringLiteral("Inning Summary"), this);
    auto* form = new QFormLayout(frame);
    // Each box is owned by the group box and added as one labelled row of the form. The pointer is
    // returned so the constructor can keep it in the public member.
    const auto box = [frame, form](const char* name, const char* label, const QString& text) {
        auto* b = new QLineEdit(text, frame);
        b->setObjectName(QLatin1String(name));
        form->addRow(QLatin1String(label), b);
        return b;
    };
    txtInning = box("txtInning", "Inning:", QString::number(figures.inning));
    txtTeam = box("txtTeam", "Team:", figures.team);
    txtBatters = box("txtBatters", "Batters:", QString::number(figures.batters));
    txtRuns = box("txtRuns", "Runs:", QString::number(figures.runs));
    txtHits = box("txtHits", "Hits:", QString::number(figures.hits));
    txtErrors = box("txtErrors", "Errors:", QString::number(figures.errors));
    txtLOB = box("txtLOB", "LOB:", QString::number(figures.leftOnBase));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmInning::cmdOK_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(buttons);
    // Sizes the dialog to its layout before gmCenterForm runs, so the size is settled first.
    adjustSize();
    APPGLOB::gmCenterForm(this);
}

void frmInning::cmdOK_Click()
{
    APPGLOB::gbInningRecapPending = false;
    accept();
}

void frmInning::reject()
{
    // Routing Esc and the title-bar close through OK means the dialog also ends Accepted rather
    // than Rejected.
    cmdOK_Click();
}
