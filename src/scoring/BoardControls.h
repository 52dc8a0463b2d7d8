#pragma once

namespace scoring {

// Enabled state of the board's play buttons and menus that the engine switches (play-entry states,
// game status). The window copies them onto its real controls.
struct BoardControls
{
    bool cmdBall = true;
    bool cmdStrike = true;
    bool cmdFoul = true;
    bool cmdOut = true;
    bool cmdSubstitute = true;
    bool mnuFile = true;
    bool mnuReports = true;
    bool mnuMaint = true;
    bool mnuLeague = true;
    bool mnuEvents = true;
    bool mnuGame = true;
    bool mnuTeam = true;
    bool mnuPlay = true;
    bool mnuUndo = true;
    bool mnuWindow = true;
    bool mnuFinalize = true;
    bool mnuUnfinalize = false; // disabled when the window is created

    friend bool operator==(const BoardControls&, const BoardControls&) = default;
};

} // namespace scoring
