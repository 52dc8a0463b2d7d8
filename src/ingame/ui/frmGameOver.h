#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>

#include "statistics/GameOverDecisions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The end-of-game dialog "Game Final Stats". Writing a game id into txtGameID loads that game: its
// line score for a last correction, the winning team decided from the runs, and the winning,
// losing and save pitcher lists. Finalize leaves "OK" in txtReturn, Cancel "Cancel"; either hides
// the dialog, and decisions() then hands over what the scorekeeper chose. The dialog writes
// nothing itself: the finalize stores the decisions with the count in one transaction.
class frmGameOver : public QDialog
{
    Q_OBJECT

public:
    explicit frmGameOver(QWidget* parent = nullptr);

    // The choices, kept up to date by the lists' and boxes' handlers.
    qint16 LossCompleteGame = 0; // -1 ticked
    qint16 WinCompleteGame = 0;
    qint32 SavePitcherID = 0; // 0 for "None"
    qint32 LosingPitcherID = 0;
    qint32 WinningPitcherID = 0;
    qint32 WinningTeamID = 0; // 0 when the runs are equal

    // Everything the finalize stores: the line score and comments as typed (the leading number of
    // each box, 0 when none), the six values above and the entries of both pitcher lists.
    statistics::GameOverDecisions decisions() const;

    QLineEdit* txtGameID = nullptr; // not shown
    QLineEdit* txtReturn = nullptr; // not shown
    QLineEdit* txtID = nullptr; // not shown
    QLabel* lblNo = nullptr; // not shown
    QLineEdit* txtDateTime = nullptr;
    QLineEdit* txtAwayTeam = nullptr;
    QLineEdit* txtHomeTeam = nullptr;
    QLineEdit* txtAwayRuns = nullptr;
    QLineEdit* txtAH = nullptr;
    QLineEdit* txtAE = nullptr;
    QLineEdit* txtHomeRuns = nullptr;
    QLineEdit* txtHH = nullptr;
    QLineEdit* txtHE = nullptr;
    QComboBox* cboWinner = nullptr;
    QComboBox* cboLoser = nullptr;
    QComboBox* cboSave = nullptr;
    QCheckBox* chkCompleteWin = nullptr;
    QCheckBox* chkCompleteLoss = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void txtGameID_Change();
    void cboWinner_Click();
    void cboLoser_Click();
    void cboSave_Click();
    void chkCompleteWin_Click();
    void chkCompleteLoss_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

private:
    enum class Outcome
    {
        None, // not decided yet
        VisitorWins,
        HomeWins,
        Tie,
    };

    // The scorekeeper's choices as they stood for one outcome.
    struct Choices
    {
        QVariant winner;
        QVariant loser;
        QVariant save;
        bool completeWin = false;
        bool completeLoss = false;
    };

    void fmLoadGame(qint32 gameId);
    void fmDecideWinner();
    Choices currentChoices() const;
    void restoreChoices(const Choices& choices);
    void fmFillLists(Outcome outcome);
    void fmClose(const QString& answer);

    qint32 m_visitorId = 0;
    qint32 m_homeId = 0;
    qint32 m_gameId = 0;
    Outcome m_outcome = Outcome::None;
    // Choices made for each outcome shown so far: a correction that passes through another winner
    // (Backspace, then the new digit) gets them back when its winner is the same team again.
    QHash<int, Choices> m_choices;
};
