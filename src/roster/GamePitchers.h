#pragma once

#include <QList>
#include <QString>

namespace APPGLOB {

// One entry of a pitcher list: the name shown and the player id kept as its item data (0 = "None").
struct GamePitcher
{
    QString name;
    qint32 id = 0;
};

// The pitchers a team used in a game, for the end-of-game dialog's lists: every player who played
// for the team in that game (by his Roster row of the game; without one, by his Player row) with a
// pitcher row ("P", "PV" or "PD") in the game, once, the latest pitcher row first; with
// addNone a "None" entry (id 0) comes first. The window shows them and selects the first entry.
// Throws dao::Error when the query fails.
QList<GamePitcher> gmLoadGamePitchers(qint32 teamId, bool addNone, qint32 gameId);

} // namespace APPGLOB
