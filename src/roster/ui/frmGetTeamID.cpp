/*
 * A dialog that asks for the own team's Ruvata ID, checks it and stores it. cmdOK_Click parses the
 * text with roster::ownTeamIdFromText and stores a valid id through tryChange. Only then does it
 * set m_result and accept; a bad id or a failed store keeps the dialog open so the text can be
 * corrected. Cancel clears m_result and rejects.
 */
#include "roster/ui/frmGetTeamID.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "roster/OwnTeamId.h"
#include "roster/ui/RosterUi.h"

frmGetTeamID::frmGetTeamID(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetTeamID"));
    setWindowTitle(QStringLiteral("Enter Your Team's Ruvata ID"));
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);

    auto* prompt = new QLabel(QStringLiteral("Enter your team's Ruvata ID here:"), this);
    txtTeamID = new QLineEdit(this);
    txtTeamID->setObjectName(QStringLiteral("txtTeamID"));
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, Ok is pressed by Enter typed in txtTeamID.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt, 0, 0, 1, 2);
    grid->addWidget(txtTeamID, 1, 0, 1, 2);
    grid->addWidget(cmdOK, 2, 0);
    grid->addWidget(cmdCancel, 2, 1);

    connect(cmdOK, &QPushButton::clicked, this, &frmGetTeamID::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetTeamID::cmdCancel_Click);
    APPGLOB::gmCenterForm(this);
}

bool frmGetTeamID::vResult() const
{
    return m_result;
}

void frmGetTeamID::cmdOK_Click()
{
    const auto id = roster::ownTeamIdFromText(txtTeamID->text());
    // An id the parser refuses leaves the text as typed so it can be corrected.
    if (!id) {
        platform::msgBox(QStringLiteral("That is Not a valid Ruvata Team ID!"));
        return;
    }
    if (!roster::ui::tryChange([&id] { roster::storeOwnTeamId(*id); },
            QStringLiteral("Error saving your team's Ruvata ID"),
            QStringLiteral("Ruvata Team ID"))) {
        // tryChange has already shown the database error; the dialog stays open and m_result keeps
        // its value.
        return;
    }
    // m_result is set before accept(), so vResult answers true as soon as exec() returns.
    m_result = true;
    accept();
}

void frmGetTeamID::cmdCancel_Click()
{
    m_result = false;
    reject();
}
