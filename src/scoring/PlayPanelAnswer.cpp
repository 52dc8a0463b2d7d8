#include "scoring/PlayPanelAnswer.h"

#include "frame/AppGlob.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"
#include "scoring/ScoringText.h"

namespace scoring {

PlayPanelEnabled playPanelEnabled(qint16 fromBase, qint16 toBase)
{
    PlayPanelEnabled e;
    e.doublePlay = e.triplePlay = toBase == 0;
    e.wellHit = e.clutch = fromBase == SPOT_AT_BAT;
    e.rbi = e.unearned = toBase == SPOT_SCORED;
    return e;
}

PlayAnswer playPanelAnswer(const ScoringEngine& engine, const PlayPanelBoxes& boxes)
{
    const bool knownRow = boxes.playIndex >= 1 && boxes.playIndex <= APPGLOB::giPlayCodeCount;
    const QString category = knownRow ? APPGLOB::gPlayCodes[size_t(boxes.playIndex)].Category : QString();

    PlayAnswer a;
    a.playIndex = boxes.playIndex;
    a.fromBase = boxes.fromBase;
    a.toBase = boxes.toBase;
    a.fielders = rightTrimmed(boxes.defense).isEmpty() ? QString() : u'[' + boxes.defense + u']';
    a.autoAdvance = category.contains(u'A');

    if (boxes.rbi) {
        a.flags += u'I';
    }
    if (boxes.wellHit) {
        a.flags += u'!';
    }
    if (boxes.doublePlay) {
        a.flags += u'6';
    }
    if (boxes.triplePlay) {
        a.flags += u'7';
    }
    if (boxes.clutch) {
        a.flags += u'@';
    }

    qint32 pitcherId = 0;
    if (boxes.fromBase == SPOT_AT_BAT && boxes.toBase != 0) {
        pitcherId = engine.pitcherChargedWithBatter(boxes.playIndex);
    } else if (boxes.fromBase >= SPOT_FIRST) {
        pitcherId = engine.tagInfo(boxes.fromBase).pitcherId;
    }
    if (pitcherId != 0) {
        a.pitcherTag = u'(' + QString::number(pitcherId) + u')';
    }
    if (category.contains(u'C')) {
        a.pitcherTag += u'{' + QString::number(engine.fielderPlayerId(2)) + u'}';
    }

    if (boxes.unearned) {
        a.flags += u'U';
        a.descSuffix += QStringLiteral(" (Unearned)");
    }
    if (boxes.rbi) {
        a.descSuffix += QStringLiteral(" (RBI)");
    }
    if (boxes.error) {
        a.flags += u'E';
        if (!rightTrimmed(boxes.errors).isEmpty()) {
            a.descSuffix += QStringLiteral(" <") + boxes.errors + u'>';
        }
    }
    a.comment = rightTrimmed(boxes.comment);
    return a;
}

} // namespace scoring
