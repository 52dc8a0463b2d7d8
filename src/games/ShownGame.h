#pragma once

#include <QString>

namespace games {

// The game in the game window's editor as it is displayed: its id, the teams chosen in its lists
// and the texts of its boxes. The play log prints these displayed texts, not the stored row.
struct ShownGame
{
    qint32 id = 0; // 0 when no game is shown
    qint32 visitorId = 0; // 0 when no visiting team is chosen
    qint32 homeId = 0; // 0 when no home team is chosen
    QString visitorName;
    QString homeName;
    QString visitorRuns;
    QString visitorHits;
    QString visitorErrors;
    QString homeRuns;
    QString homeHits;
    QString homeErrors;
    QString date;
    QString location;
};

} // namespace games
