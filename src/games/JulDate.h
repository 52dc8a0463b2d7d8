#pragma once

#include <QDate>

namespace games {

// The day serial kept in Game.JulDate: whole days since 30 December 1899 of the game's date, 0 for
// an earlier date or none. The game list sorts and filters by it.
qint32 julDate(const QDate& date);

} // namespace games
