#pragma once

#include <memory>

#include <QString>

#include "platform/dao/Recordset.h"
#include "scoring/GameStatus.h"

namespace scoring {

// The game on the scoring board: its id, status, teams, the half-inning, the batting slots, the
// pitchers' counters and the game's open rows. The scoring engine owns the one instance (see
// ScoringEngine::game()); windows read it through the engine's const accessor, code below the
// engine gets the id as a parameter or through frame::currentGameId(). The members keep the names
// a reader of the old shared state searches for.
struct CurrentGame
{
    qint32 glCurrentGameID = 0; // 0 = no game; written only by the game loader
    GameStatus status = GameStatus::None; // gsGameStatus; None without a game
    qint16 giHalf = 0; // 1 top (visitor bats), 2 bottom (home bats)
    qint16 giInning = 0;
    qint32 glVisitorTeamID = 0; // Game.ATeamID
    qint32 glHomeTeamID = 0; // Game.HTeamID
    QString gsVisitorName;
    QString gsHomeName;
    qint16 giGameInnings = 0; // Game.Innings
    QString gsHomeSide = QStringLiteral("L"); // Game.HomeSide, "L" or "R"; "L" without a game
    // Team colours as 0x00BBGGRR longs; without a game white back and black fore.
    qint32 glVisitorBackColor = NO_GAME_BACK_COLOR;
    qint32 glVisitorForeColor = 0;
    qint32 glHomeBackColor = NO_GAME_BACK_COLOR;
    qint32 glHomeForeColor = 0;
    qint16 giBatterSeq = 0; // sequence number of the latest plate appearance (first field of a runner tag)
    // Slot of the batter brought up last (before the half-inning's first batter: the slot of the next
    // one); 0 = that team has not batted yet in the game.
    qint16 giVisitorBatterSlot = 0;
    qint16 giHomeBatterSlot = 0;
    qint16 giVisitorBatters = 0; // batters in the visitor's line-up
    qint16 giHomeBatters = 0;
    // Pitcher counters shown in the pitcher grids (columns "P", "B", "S").
    qint16 giVisitorPitcherNum = 0; // jersey number
    qint16 giVisitorPitcherPitches = 0;
    qint16 giVisitorPitcherBalls = 0;
    qint16 giVisitorPitcherStrikes = 0;
    qint16 giHomePitcherNum = 0;
    qint16 giHomePitcherPitches = 0;
    qint16 giHomePitcherBalls = 0;
    qint16 giHomePitcherStrikes = 0;

    // The game's rows while it is on the board, empty otherwise: the Game row (edited field by field
    // while scoring), the visiting and home teams' names, and the game's Play rows in play order.
    std::unique_ptr<dao::Recordset> grsGame;
    std::unique_ptr<dao::Recordset> grsVisitorTeam;
    std::unique_ptr<dao::Recordset> grsHomeTeam;
    std::unique_ptr<dao::Recordset> grsPlays;

    static constexpr qint32 NO_GAME_BACK_COLOR = 0xFFFFFF; // white

    // The status as stored in Game.Status ("" without a game).
    QString gsGameStatus() const
    {
        return gameStatusText(status);
    }
};

} // namespace scoring
