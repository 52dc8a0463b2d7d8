#pragma once

#include <optional>

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Trade a Player": shows the player and his current team and lets the scorekeeper pick the new
// team among all teams by name (the first one chosen at the start). The chosen team's id is the
// answer after "&OK"; none after "&Cancel" or the close box. The trade itself is the opener's.
class frmTrade : public QDialog
{
    Q_OBJECT

public:
    frmTrade(const QString& playerName, qint32 currentTeamId, QWidget* parent = nullptr);

    std::optional<qint32> chosenTeamId() const;

    QLabel* lblPlayer = nullptr;
    QLabel* lblCurTeam = nullptr;
    QComboBox* cboTeam = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load(const QString& playerName, qint32 currentTeamId);

    std::optional<qint32> m_chosen;
};
