#pragma once

#include <optional>

#include <QString>

// The own team's id at the web statistics service (Setup.TeamID, a 16-bit column; 0 = none).
namespace roster {

// The id a typed text gives: the whole text must read as a number (blanks around it allowed), which
// is rounded half to even and must lie between 1 and 32767. None otherwise ("abc", "12abc", "0", "").
std::optional<qint16> ownTeamIdFromText(const QString& text);

// Stores the id in the Setup row and, once stored, sets APPGLOB::gsOwnTeamRuvataID to it. Throws
// dao::Error when the row cannot be written (nothing is changed then).
void storeOwnTeamId(qint16 id);

} // namespace roster
