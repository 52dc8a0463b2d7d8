#pragma once

#include <QString>

namespace testsupport {

// Writes an event file "tallyexp.mdb" at path: the working tables plus the event's dates, sport
// Type sport, the event "Spring Cup" (EventID 3), leagues North (5) and Visitors (6), teams Hawks
// (10, North), Owls (11) and Jays (12), players Smith Al (20) and Jones Bo (21) of the Hawks, Brown
// Cy (30) of the Owls and Gray Di (31) of the Jays; game 40 of the Hawks at the Owls on 2026-05-17,
// Final 3 to 5 with Brown winning and Smith losing, with three roster rows, a half-inning play
// ("T", the Hawks' id), two plays naming batter and pitcher and three statistics rows; game 41 of
// the Jays at the Hawks on 2026-05-18, scheduled. extraSql, when given, runs on the file last.
bool writeEventFile(const QString& path, int sport, const QString& extraSql);

} // namespace testsupport
