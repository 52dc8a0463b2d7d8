#pragma once

#include <functional>

#include <QString>

#include "games/ShownGame.h"

class QWidget;

namespace roster::ui {
class RosterWindows;
}

namespace games {

// How the game window reaches one window or command of another part of the program. An empty opener
// means that window is not built yet: the game window keeps its menu item disabled.
template <typename Signature> using Opener = std::function<Signature>;

// The board and the windows the game window opens, handed in by the program. The game windows open
// over parent, modally.
class GameWindows
{
public:
    virtual ~GameWindows() = default;

    // The game on the scoring board, 0 for none.
    virtual qint32 currentGameId() = 0;
    // Writes the board's game-id label: a game id loads that game on the board, "" or "0" clears it.
    virtual Opener<void(const QString& text)> setGameIdLabel() = 0;

    // Reports menu.
    // The box score of a Final game (report dialog).
    virtual Opener<void(qint32 gameId, QWidget* parent)> openBoxscore() = 0;
    // The game's player statistics report (report dialog).
    virtual Opener<void(qint32 gameId, QWidget* parent)> openStatsReport() = 0;
    // The game sheet (frmGameSheet).
    virtual Opener<void(qint32 gameId, QWidget* parent)> openGameSheet() = 0;
    // The play-log report of the game as the window shows it; its id is 0 when no game is shown,
    // which the report refuses itself.
    virtual Opener<void(const ShownGame& game, QWidget* parent)> openPlaylog() = 0;

    // Edit menu.
    // The single-game export of a Final game (frmBackup in its export mode).
    virtual Opener<void(qint32 gameId, QWidget* parent)> exportGame() = 0;
    // The game import (frmImport2).
    virtual Opener<void(QWidget* parent)> importGame() = 0;
    // The support editor (frmTechSupp) on the game's plays; 0 when no game is shown.
    virtual Opener<void(qint32 gameId, QWidget* parent)> openTechSupport() = 0;

    // What the line-up editors opened from the game window reach (their line-up report); none when
    // nullptr.
    virtual const roster::ui::RosterWindows* rosterWindows() = 0;
};

// No board and none of the other windows: no current game, every opener empty. What a caller that
// has only some of them derives from.
class NoGameWindows : public GameWindows
{
public:
    qint32 currentGameId() override;
    Opener<void(const QString& text)> setGameIdLabel() override;
    Opener<void(qint32 gameId, QWidget* parent)> openBoxscore() override;
    Opener<void(qint32 gameId, QWidget* parent)> openStatsReport() override;
    Opener<void(qint32 gameId, QWidget* parent)> openGameSheet() override;
    Opener<void(const ShownGame& game, QWidget* parent)> openPlaylog() override;
    Opener<void(qint32 gameId, QWidget* parent)> exportGame() override;
    Opener<void(QWidget* parent)> importGame() override;
    Opener<void(qint32 gameId, QWidget* parent)> openTechSupport() override;
    const roster::ui::RosterWindows* rosterWindows() override;
};

} // namespace games
