/*
 * Asks which team a player should move to. The constructor builds the labels, combo and buttons,
 * then Form_Load fills the combo with every team, stores each team's id as item data and names the
 * current team from the same list. m_chosen starts empty and is set only by OK, so after Cancel or
 * the close box chosenTeamId has no value.
 */
#include "roster/ui/frmTrade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "roster/TeamRecords.h"

frmTrade::frmTrade(const QString& playerName, qint32 currentTeamId, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrade"));
    setWindowTitle(QStringLiteral("Trade a Player"));

    lblPlayer = new QLabel(this);
    lblPlayer->setObjectName(QStringLiteral("lblPlayer"));
    lblCurTeam = new QLabel(this);
    lblCurTeam->setObjectName(QStringLiteral("lblCurTeam"));
    cboTeam = new QComboBox(this);
    cboTeam->setObjectName(QStringLiteral("cboTeam"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Player:"), this), 0, 0);
    grid->addWidget(lblPlayer, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Team:"), this), 1, 0);
    grid->addWidget(lblCurTeam, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Team:"), this), 2, 0);
    grid->addWidget(cboTeam, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(cmdOK, &QPushButton::clicked, this, &frmTrade::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTrade::cmdCancel_Click);
    Form_Load(playerName, currentTeamId);
}

void frmTrade::Form_Load(const QString& playerName, qint32 currentTeamId)
{
    lblPlayer->setText(playerName);
    try {
        // The current-team label stays blank if currentTeamId is not in the list. If loading
        // fails, the teams added before the error stay in the combo.
        for (const auto& t : roster::teams()) {
            cboTeam->addItem(t.name, t.id);
            if (t.id == currentTeamId) {
                lblCurTeam->setText(t.name);
            }
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error listing the teams\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Trade Player"));
    }
    // The first team is preselected, and it may be the player's current team.
    if (cboTeam->count() > 0) {
        cboTeam->setCurrentIndex(0);
    }
}

std::optional<qint32> frmTrade::chosenTeamId() const
{
    return m_chosen;
}

void frmTrade::cmdOK_Click()
{
    // With an empty combo, OK still accepts but leaves no team chosen.
    if (cboTeam->currentIndex() >= 0) {
        m_chosen = qint32(cboTeam->currentData().toLongLong());
    }
    accept();
}

void frmTrade::cmdCancel_Click()
{
    // Cleared again so a cancel never reports a team.
    m_chosen.reset();
    reject();
}
