#pragma once

#include <QPointer>
#include <QWidget>

#include "scoring/PlayStep.h"

class frmPnlPlay;

namespace scoring {
class ScoringEngine;
} // namespace scoring

// The engine's play step through the real play panel: shows frmPnlPlay modeless for the move and
// waits for it in a local event loop, so that the board stays live (its fielders can be clicked,
// its runner label blinks) while the rest of the engine's command waits.
class PlayPanelPort : public scoring::PlayStep
{
public:
    // engine: the engine whose board the panel reads and blinks. board: the scoring board window,
    // which places and owns the panel while it is open.
    explicit PlayPanelPort(scoring::ScoringEngine& engine, QWidget* board = nullptr);
    ~PlayPanelPort() override;
    PlayPanelPort(const PlayPanelPort&) = delete;
    PlayPanelPort& operator=(const PlayPanelPort&) = delete;

    std::optional<scoring::PlayAnswer> choosePlay(const scoring::PlayRequest& request) override;
    bool addFielder(qint16 position) override;
    void activatePanel() override;

    // The panel while the engine waits for it, else null.
    frmPnlPlay* openPanel() const;

private:
    scoring::ScoringEngine& m_engine;
    QPointer<QWidget> m_board;
    QPointer<frmPnlPlay> m_panel;
};
