#include "ingame/AtBatRecap.h"

#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"

namespace ingame {

std::optional<QStringList> atBatRecapLines(dao::Recordset* plays, qint32 playerId)
{
    if (!plays) {
        return std::nullopt;
    }
    QStringList lines;
    // Each start row is half an inning: both halves of inning k read k.
    float inning = 0.5F;
    qint32 lastShown = 0;
    bool header = false;
    for (plays->moveFirst(); !plays->eof(); plays->moveNext()) {
        const QString codes = plays->field(QStringLiteral("Codes")).toString().trimmed();
        if (codes.contains(u'T')) {
            // A start row names the batting team, whose id may equal a player's: never listed.
            inning += 0.5F;
            continue;
        }
        const qint64 player
            = platform::roundHalfEven(platform::val(plays->field(QStringLiteral("PlayerID")).toString()));
        if (player != playerId || codes.contains(u'9') || codes.contains(u'P') || codes.contains(u'8')) {
            continue;
        }
        const qint32 n = qint32(inning);
        if (n != lastShown) {
            if (header) {
                lines << QStringLiteral(" ");
            }
            lines << QStringLiteral("Inning ") + QString::number(n);
            header = true;
            lastShown = n;
        }
        lines << plays->field(QStringLiteral("Desc")).toString();
    }
    return lines;
}

} // namespace ingame
