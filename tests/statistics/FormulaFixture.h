#pragma once

#include <QtGlobal>

namespace dao {
class Database;
}

namespace statstest {

// Statistic ids of the formula fixture.
inline constexpr qint64 AT_BATS = 1;
inline constexpr qint64 HITS = 4;
inline constexpr qint64 STRIKEOUTS = 85; // a built-in formula: "[16] + [17] + [100] + [101]"
inline constexpr qint64 LAST_NAME = 89; // a team report column
inline constexpr qint64 TEAM_HITS = 98; // a team report row that names a Stats column
inline constexpr qint64 AVERAGE = 200; // a user formula: "[4] / [1]"
inline constexpr qint64 ON_BASE = 201; // a user formula: "([4] + [11]) / ([1] + [11])"

// A small Statistics table: the operand statistics At Bats (1), Hits (4), Walks (11), the four
// strikeout kinds (16, 17, 100, 101, as the upgrade names them) and Batting Average (27, a derived
// column); statistic 85 summing the strikeouts; the team rows Last Name (89) and Team Hits (98); the
// user formulas Average (200) and On Base (201).
void addFormulaStatistics(dao::Database& db);

} // namespace statstest
