/*
 * Gathers every letter the play writers use into one string that holds each letter once, with the
 * fixed marks first and the dictionary codes after.
 */
#include "scoring/PlayRowCodes.h"

#include "scoring/PlayCodeData.h"

namespace scoring {

QString playWriterLetters()
{
    using namespace code;
    QString letters = QString::fromUtf16(AT_BAT);
    for (const char16_t c : {PITCH,
             COMMENT,
             HALF_INNING,
             PITCHER,
             OFFENSIVE_SUB,
             DEFENSIVE_SUB,
             NO_LETTER,
             LEFT_ON_BASE,
             GRAND_SLAM,
             FORCED,
             BATTER_DONE,
             RBI,
             WELL_HIT,
             DOUBLE_PLAY,
             TRIPLE_PLAY,
             CLUTCH,
             UNEARNED,
             ERROR_ON_PLAY}) {
        letters += QChar(c);
    }
    for (const PlayCodeDef& def : playCodeDefs()) {
        letters += QLatin1String(def.code);
    }
    // Keeps the first occurrence of each letter, so the order follows the list above. For example,
    // the B of AT_BAT stays near the front and the later PITCH B is dropped.
    QString distinct;
    for (const QChar c : letters) {
        if (!distinct.contains(c)) {
            distinct += c;
        }
    }
    return distinct;
}

} // namespace scoring
