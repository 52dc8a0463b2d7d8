#include "ingame/ui/PlayPanelPort.h"

#include <QEventLoop>

#include "ingame/ui/frmPnlPlay.h"

PlayPanelPort::PlayPanelPort(scoring::ScoringEngine& engine, QWidget* board)
    : m_engine(engine)
    , m_board(board)
{
}

PlayPanelPort::~PlayPanelPort()
{
    delete m_panel.data();
}

std::optional<scoring::PlayAnswer> PlayPanelPort::choosePlay(const scoring::PlayRequest& request)
{
    auto* panel = new frmPnlPlay(m_engine, request, m_board.data());
    m_panel = panel;
    QEventLoop wait;
    bool unloaded = false;
    QObject::connect(panel, &frmPnlPlay::unloaded, &wait, [&unloaded, &wait] {
        unloaded = true;
        wait.quit();
    });
    panel->show();
    panel->raise();
    panel->activateWindow();
    if (!unloaded) {
        wait.exec();
    }

    // The loop has returned to this frame, so none of the panel's handlers is still running.
    std::optional<scoring::PlayAnswer> answer = m_panel ? m_panel->answer() : std::nullopt;
    delete m_panel.data();
    m_panel = nullptr;
    if (m_board) {
        m_board->activateWindow(); // the keyboard goes back to the board for the next pitch
    }
    return answer;
}

bool PlayPanelPort::addFielder(qint16 position)
{
    if (!m_panel || !m_panel->isVisible()) {
        return false;
    }
    m_panel->fmAddFielder(position);
    return true;
}

void PlayPanelPort::activatePanel()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->activateWindow();
    }
}

frmPnlPlay* PlayPanelPort::openPanel() const
{
    return m_panel.data();
}
