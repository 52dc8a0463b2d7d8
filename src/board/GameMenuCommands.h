#pragma once

#include <QString>

namespace board {

// What the Game menu shows for the current game when it opens: Start's enabled state and the two
// line-up items' enabled states and captions.
struct GameMenuItems
{
    bool mnuGameStart = false;
    bool mnuTeamAwayRoster = false;
    bool mnuTeamHomeRoster = false;
    QString mnuTeamAwayRosterCaption = QStringLiteral("Away");
    QString mnuTeamHomeRosterCaption = QStringLiteral("Home");
};

// The Game menu's commands on the current game (Start, Finalize, Unfinalize) as the scoring board
// calls them. They belong to a later part of the program (the statistics count and the end-of-game
// dialog), so the program hands the board an implementation; a board without one keeps the three
// items disabled. The commands tell the user everything themselves and never throw.
class GameMenuCommands
{
public:
    virtual ~GameMenuCommands() = default;

    // The Game menu opens: the items' states for the current game.
    virtual GameMenuItems mnuGame_Click() = 0;
    virtual void mnuGameStart_Click() = 0;
    virtual void mnuFinalize_Click() = 0;
    virtual void mnuUnfinalize_Click() = 0;
};

} // namespace board
