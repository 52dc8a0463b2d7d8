#pragma once

#include <QStringView>

namespace scoring {

// The value written into the 16-bit column Play.Num for a jersey as typed. Jerseys are text ("0",
// "00", "07", "A1"); the board shows and writes into Desc the text itself, and readers identify the
// player by the leading id of Play.PlayerID. Num keeps the number for readers that only count:
// a jersey of digits alone (blanks around it ignored) whose value is 1 to 32767 gives that value
// ("07" gives 7); any other jersey ("0", "00", "A1", "12B", "", 40000) gives 0, which the play
// writer leaves unwritten.
qint16 jerseyPlayNum(QStringView jersey);

} // namespace scoring
