#pragma once

#include <functional>

#include <QString>

#include "scoring/GameStatus.h"

namespace scoring {
class ScoringEngine;
}

namespace ingame {

class GameOverPort;

// The Game menu's enabled states and captions, kept as model state; the window copies them onto
// its menu items when the menu opens.
struct GameMenuState
{
    bool mnuGameStart = false;
    bool mnuTeamAwayRoster = false;
    bool mnuTeamHomeRoster = false;
    QString mnuTeamAwayRosterCaption = QStringLiteral("Away");
    QString mnuTeamHomeRosterCaption = QStringLiteral("Home");

    friend bool operator==(const GameMenuState&, const GameMenuState&) = default;
};

// The Game menu's commands on the current game: Start (after the line-up check), Finalize (the
// end-of-game decisions asked through the port, then the count into the season) and Unfinalize.
// They work on the engine's board model and its current game, tell the user everything
// in message boxes and never throw.
//
// Finalizing is one unit of work: the left-on-base marks, the decisions written into the Game row,
// the count, the season totals, the standings and the status "Final" are stored together or not at
// all; unfinalizing likewise takes the game out, reopens it "In Prog" and clears the last
// half-inning's marks. After a failure the board is put back to what the file holds.
class GameCommands
{
public:
    GameCommands(scoring::ScoringEngine& engine, GameOverPort& gameOver);

    // The game loader the commands reload the game with after Start and Unfinalize (the window
    // passes the board's loader); without one the game is not reloaded.
    void setGameLoader(std::function<void(qint32 gameId)> loader);
    // Told true before the statistics are computed and false afterwards (the hourglass pointer).
    void setBusyIndicator(std::function<void(bool busy)> busy);

    const GameMenuState& menu() const;

    // The Game menu opens: Start is enabled for a scheduled current game; the line-up items are
    // enabled while the game is scheduled and name both teams, or read "Away" and "Home" without one.
    void mnuGame_Click();
    // Starts a scheduled game whose line-ups pass the check: roster rebuilt, status "In Prog", reload.
    void mnuGameStart_Click();
    void mnuFinalize_Click();
    void mnuUnfinalize_Click();
    void fmFinalizeGame(bool finalize);

private:
    void restoreBoard(scoring::GameStatus status, qint16 visitorLeftOnBase, qint16 homeLeftOnBase);
    void showStoredLineScore(qint32 gameId);
    void busy(bool on);

    scoring::ScoringEngine& m_engine;
    GameOverPort& m_gameOver;
    std::function<void(qint32)> m_loader;
    std::function<void(bool)> m_busy;
    GameMenuState m_menu;
};

} // namespace ingame
