#pragma once

#include <optional>

#include <QString>
#include <QVariant>

#include "statistics/GameOverDecisions.h"

namespace ingame {

// Writes the end-of-game decisions into the game's Game row: the line score, WhenPlayed, the
// complete-game flags, the three pitcher ids, WinningTeamID and Comments. The finalize calls it
// inside the unit of work that also counts the game, so a later failure leaves the row as it was.
// Throws dao::Error when the row does not exist or a value does not fit its column.
void saveGameOver(qint32 gameId, const statistics::GameOverDecisions& decisions);

// The WhenPlayed to store: the stored date kept as it is, followed by the time of day when
// timeText reads as one ("7:05 PM", "19:05", "7 pm", "19:05:30"), else the date alone. No value
// when the stored WhenPlayed holds no date (the column is then left untouched).
std::optional<QString> whenPlayedWithTime(const QVariant& whenPlayed, const QString& timeText);

} // namespace ingame
