#pragma once

#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace scoring {
class ScoringEngine;
}

// The play panel "Play Selection" for one runner move: the plays offered for the move, the
// fielders and error fielders (typed, added with F1..F10 or by clicking the board's fielders), the
// flag boxes and a comment. OK leaves the answer in APPGLOB's answer variables (giPnlPlayIndex ..
// gsPnlComment) and sets gbPnlAccepted; Cancel (Esc) leaves it false. Either unloads the panel,
// which clears gbPlayPanelOpen and emits unloaded(): the end of the engine's wait.
//
// Modeless and always on top, so that the board's fielders can still be clicked. Constructing the
// panel loads it for the move from fromSpot to toSpot; the moved runner's label blinks on the board
// until the panel unloads. The panel writes nothing to the
// database.
class frmPnlPlay : public QDialog
{
    Q_OBJECT

public:
    // The engine whose board the panel reads (runner and fielder labels, defence grid) and blinks;
    // board places the panel at its right edge, below its scoreboard.
    frmPnlPlay(scoring::ScoringEngine& engine, qint16 fromSpot, qint16 toSpot, QWidget* board = nullptr);
    ~frmPnlPlay() override;

    // A fielder clicked on the board: his position goes to the error box while gbPnlErrorFocus is
    // set, else to the Defense box ("6", then "6-4"); the panel takes the focus. Invokable: the
    // board, which does not link the in-game dialogs, calls it by name.
    Q_INVOKABLE void fmAddFielder(int position);
    // gbPnlErrorFocus := Error is ticked and the error focus is wanted.
    void fmSetErrorFocus(bool wanted);

    QListWidget* lstPlay = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtDefense = nullptr;
    QCheckBox* chkError = nullptr;
    QLineEdit* txtError = nullptr;
    QCheckBox* chkRBI = nullptr;
    QCheckBox* chkUnearned = nullptr;
    QCheckBox* chkWellHit = nullptr;
    QCheckBox* chkDoublePlay = nullptr;
    QCheckBox* chkClutch = nullptr;
    QCheckBox* chkTriplePlay = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtComment = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer2 = nullptr;
    // Not shown: the moved player's jersey and the two spots, read back by OK.
    QLabel* lblPlayerNo = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;

signals:
    void unloaded();

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void lstPlay_DblClick();
    void chkError_Click();
    void Timer2_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void Form_Load(qint16 from, qint16 to);
    void Form_Unload();
    // F1..F10 and Delete, seen before the focused control; true when the key was used.
    bool Form_KeyDown(QKeyEvent* event);
    QLineEdit* fielderKeyBox() const;
    static void appendPosition(QLineEdit* box, int position);
    void restoreRunnerColours();
    qint16 fromSpot() const;
    qint16 toSpot() const;

    scoring::ScoringEngine& m_engine;
    QWidget* m_board = nullptr;
    bool m_unloaded = false;
};
