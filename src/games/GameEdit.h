#pragma once

#include <optional>

#include <QString>

namespace games {

// One Game row as the game editor shows and writes it.
struct GameEdit
{
    qint32 id = 0; // 0: a new game
    QString date; // as typed; saved through APPGLOB::gmFixDateYear
    QString time;
    QString status; // kept for an existing game; a new game is "Sched"
    QString location;
    QString umpires;
    QString comments;
    qint32 visitorId = 0;
    qint32 homeId = 0;
    QString homeSide; // "L" or "R"
    qint32 ar = 0, ah = 0, ae = 0;
    qint32 hr = 0, hh = 0, he = 0;
    QString ruvataId;
};

// saveGame's refusal of a game that another window changed since the editor read it (dao::Error number).
inline constexpr int ERR_CHANGED_ELSEWHERE = 20201;

// The stored game, its date shown M/D/YYYY; no value when the row is gone. Throws dao::Error.
std::optional<GameEdit> loadGame(qint32 gameId);

// Writes the game: a new row (status "Sched") when game.id is 0, otherwise that row again with the
// status given. The date is stored completed (four-digit year) with its day serial JulDate, and each
// side's league is its team's league now. Answers the game's key. Throws dao::Error when the date
// is no date, the row to rewrite is gone, or the write fails; nothing is written then.
// asLoaded, for an existing game, is the row as loadGame read it when the editor showed it: when a
// column the editor left as read differs in the stored row now (another window unfinalized the game,
// or a typed statement changed it), nothing is written and the error is ERR_CHANGED_ELSEWHERE, whose
// description names those columns.
qint32 saveGame(const GameEdit& game, const GameEdit* asLoaded = nullptr);

} // namespace games
