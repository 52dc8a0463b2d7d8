#pragma once

#include <optional>

#include <QDialog>

#include "scoring/PlayStep.h"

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
} // namespace scoring

// The play panel "Play Selection" for one runner move: the plays offered for the move, the
// fielders and error fielders (typed, added with F1..F10 or by clicking the board's fielders), the
// flag boxes and a comment. OK keeps the answer (answer()); Cancel (Esc) leaves none. Either unloads
// the panel, which emits unloaded(): the end of the engine's wait.
//
// Modeless and always on top, so that the board's fielders can still be clicked. Constructing the
// panel loads it for the request; the moved runner's label blinks on the board (the engine swaps
// its colours every 500 ms) until the panel unloads. The panel writes nothing to the database.
class frmPnlPlay : public QDialog
{
    Q_OBJECT

public:
    // The engine whose board the panel reads (runner and fielder labels, defence grid) and whose
    // runner it blinks; board places the panel at its right edge, below its scoreboard.
    frmPnlPlay(scoring::ScoringEngine& engine, const scoring::PlayRequest& request, QWidget* board = nullptr);
    ~frmPnlPlay() override;

    // The answer of OK; nothing before it, or after Cancel.
    const std::optional<scoring::PlayAnswer>& answer() const;

    // A fielder clicked on the board: his position goes to the error box while the error box has
    // the fielder focus, else to the Defense box ("6", then "6-4"); the panel takes the focus.
    void fmAddFielder(int position);
    // The error box takes the fielder focus when Error is ticked and the focus is wanted.
    void fmSetErrorFocus(bool wanted);
    bool errorFocus() const;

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
    void Form_Load(const scoring::PlayRequest& request);
    void Form_Unload();
    // F1..F10 and Delete, seen before the focused control; true when the key was used.
    bool Form_KeyDown(QKeyEvent* event);
    QLineEdit* fielderKeyBox() const;
    static void appendPosition(QLineEdit* box, int position);
    qint16 fromSpot() const;
    qint16 toSpot() const;

    scoring::ScoringEngine& m_engine;
    QWidget* m_board = nullptr;
    bool m_unloaded = false;
    bool m_errorFocus = false; // fielder positions go to the error box
    std::optional<scoring::PlayAnswer> m_answer;
};
