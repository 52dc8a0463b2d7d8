#pragma once

#include <vector>

#include <QDialog>

#include "roster/PlayerRecords.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Player Information": the players of one team (teamId), listed by name and edited one at a time;
// new players, soft deletion, trades (frmTrade) and season statistics (frmNewStat). Opened with a
// player id instead (viewPlayerId not 0, as the scoring board does), the window shows that one
// player " - VIEW ONLY": "Save Changes" and Esc close it without writing. playerSaved() tells the
// opener that a save happened, so that the board refreshes its line-ups.
class frmPlayer : public QDialog
{
    Q_OBJECT

public:
    explicit frmPlayer(qint32 teamId, qint64 viewPlayerId = 0, QWidget* parent = nullptr);

    bool playerSaved() const;
    bool viewOnly() const;

    QListWidget* lstPlayers = nullptr;
    QLineEdit* txtLName = nullptr;
    QLineEdit* txtFName = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtNo = nullptr;
    QLineEdit* txtPosition = nullptr;
    QLineEdit* txtBats = nullptr;
    QLineEdit* txtThrows = nullptr;
    QLineEdit* txtGrade = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtGender = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdTrade = nullptr;
    QPushButton* cmdViewStats = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblID = nullptr; // the player on display; empty for a new one
    QLabel* lblTeamID = nullptr;
    QLabel* lblRuvataID = nullptr;

public slots:
    void lstPlayers_Click();
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdTrade_Click();
    void cmdViewStats_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fmFillPlayerList();
    void fmClearFields();
    bool fmValidatePlayer();
    bool fmSavePlayer();
    void reloadList(); // the team's players again, fields cleared, focus in the last name
    roster::PlayerRecord fields() const;
    qint64 shownId() const;

    qint32 m_teamId = 0;
    bool bViewOnly = false;
    bool bPlayerSaved = false;
    std::vector<roster::PlayerRecord> m_players; // the list's rows, entry i is row i
};
