/*
 * Stores the end-of-game decisions into the game's Game row through an editable recordset. Before
 * the edit starts, saveGameOver calls whenPlayedWithTime to merge the row's stored date with its
 * separately kept time of day into one WhenPlayed value. The edit then sets each decision field
 * and writes them all with a single update.
 */
#include "ingame/GameOverSave.h"

#include <QDate>
#include <QTime>

#include "frame/AppGlob.h"
#include "frame/TextUtil.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"

namespace ingame {

std::optional<QString> whenPlayedWithTime(const QVariant& whenPlayed, const QString& timeText)
{
    if (whenPlayed.isNull()) {
        return std::nullopt;
    }
    const QString stored = whenPlayed.toString().trimmed();
    // Only the first ten characters are parsed as an ISO date, so a stored value that already
    // carries a time after its date keeps just the date and then takes the new time.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    if (!date.isValid()) {
        return std::nullopt;
    }
    const QString day = date.toString(Qt::ISODate);
    // timeOfDay gives no value for text that does not read as a time, and the date then stands
    // alone.
    if (const auto time = APPGLOB::timeOfDay(timeText)) {
        return day + u' ' + time->toString(QStringLiteral("HH:mm:ss"));
    }
    return day;
}

void saveGameOver(qint32 gameId, const statistics::GameOverDecisions& d)
{
    dao::Recordset game(APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Game WHERE ID = ?"), {gameId});
    if (game.eof()) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The game (ID %1) is no longer in the database.").arg(gameId));
    }
    // Read before edit(); when there is no value, WhenPlayed is not set below and the stored
    // column stays as it was.
    const auto when = whenPlayedWithTime(
        game.field(QStringLiteral("WhenPlayed")), game.field(QStringLiteral("WhenPlayedTime")).toString());
    game.edit();
    game.setField(QStringLiteral("AR"), d.AR);
    game.setField(QStringLiteral("HR"), d.HR);
    game.setField(QStringLiteral("AH"), d.AH);
    game.setField(QStringLiteral("HH"), d.HH);
    game.setField(QStringLiteral("AE"), d.AE);
    game.setField(QStringLiteral("HE"), d.HE);
    if (when) {
        game.setField(QStringLiteral("WhenPlayed"), *when);
    }
    // The complete-game decisions arrive as numbers and are stored as booleans: any non-zero value
    // is true.
    game.setField(QStringLiteral("LossCompleteGame"), d.LossCompleteGame != 0);
    game.setField(QStringLiteral("WinCompleteGame"), d.WinCompleteGame != 0);
    game.setField(QStringLiteral("SavePitcherID"), d.SavePitcherID);
    game.setField(QStringLiteral("LosingPitcherID"), d.LosingPitcherID);
    game.setField(QStringLiteral("WinningPitcherID"), d.WinningPitcherID);
    game.setField(QStringLiteral("WinningTeamID"), d.WinningTeamID);
    game.setField(QStringLiteral("Comments"), d.Comments);
    game.update();
}

} // namespace ingame
