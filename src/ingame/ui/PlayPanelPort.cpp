#include "ingame/ui/PlayPanelPort.h"

#include <QEventLoop>
#include <QLineEdit>

#include "frame/AppGlob.h"
#include "ingame/ui/frmPnlPlay.h"

PlayPanelPort::PlayPanelPort(QWidget* board)
    : m_board(board)
{
}

PlayPanelPort::~PlayPanelPort()
{
    delete m_panel.data();
}

std::optional<scoring::PlayAnswer> PlayPanelPort::choosePlay(
    scoring::ScoringEngine& engine, qint16 fromBase, qint16 toBase, qint16 hitLocation)
{
    auto* panel = new frmPnlPlay(engine, fromBase, toBase, m_board.data());
    m_panel = panel;
    if (hitLocation > 0) {
        panel->txtDefense->setText(QString::number(hitLocation));
    }
    QEventLoop wait;
    QObject::connect(panel, &frmPnlPlay::unloaded, &wait, &QEventLoop::quit);
    panel->show();
    panel->raise();
    panel->activateWindow();
    if (APPGLOB::gbPlayPanelOpen) {
        wait.exec();
    }

    std::optional<scoring::PlayAnswer> answer;
    if (APPGLOB::gbPnlAccepted) {
        answer = scoring::PlayAnswer {APPGLOB::giPnlPlayIndex,
            APPGLOB::gsPnlFielders,
            APPGLOB::giPnlFromBase,
            APPGLOB::giPnlToBase,
            APPGLOB::gbPnlAutoAdvance,
            APPGLOB::gsPnlFlags,
            APPGLOB::gsPnlDescSuffix,
            APPGLOB::gsPnlPitcherTag,
            APPGLOB::gsPnlComment};
    }
    // The loop has returned to this frame, so none of the panel's handlers is still running.
    delete m_panel.data();
    m_panel = nullptr;
    if (m_board) {
        m_board->activateWindow(); // the keyboard goes back to the board for the next pitch
    }
    return answer;
}

frmPnlPlay* PlayPanelPort::openPanel() const
{
    return m_panel.data();
}
