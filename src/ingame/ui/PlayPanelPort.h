#pragma once

#include <QPointer>
#include <QWidget>

#include "scoring/PlayStep.h"

class frmPnlPlay;

// The engine's play step through the real play panel: shows frmPnlPlay modeless for the move and
// waits for it in a local event loop, so that the board stays live (its fielders can be clicked,
// its runner label blinks) while the rest of the engine's command waits.
class PlayPanelPort : public scoring::PlayStep
{
public:
    // board: the scoring board window, which places and owns the panel while it is open.
    explicit PlayPanelPort(QWidget* board = nullptr);
    ~PlayPanelPort() override;
    PlayPanelPort(const PlayPanelPort&) = delete;
    PlayPanelPort& operator=(const PlayPanelPort&) = delete;

    std::optional<scoring::PlayAnswer> choosePlay(
        scoring::ScoringEngine& engine, qint16 fromBase, qint16 toBase, qint16 hitLocation) override;

    // The panel while the engine waits for it, else null: the board hands it the fielders clicked
    // (frmPnlPlay::fmAddFielder) and the focus.
    frmPnlPlay* openPanel() const;

private:
    QPointer<QWidget> m_board;
    QPointer<frmPnlPlay> m_panel;
};
