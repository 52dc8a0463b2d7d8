/*
 * Turns the play panel's state into the strings the play applier reads, and checks typed fielder
 * text. playPanelEnabled decides which boxes can be ticked for a move. playPanelAnswer reads the
 * chosen dictionary row's category and the engine's runner tags to build the flags, description
 * suffix and pitcher tag. For a batter who reaches base it asks pitcherChargedWithBatter, which
 * reads the Play rows of the current half-inning when the play is a walk.
 */
#include "scoring/PlayPanelAnswer.h"

#include "frame/AppGlob.h"
#include "frame/PlateAppearance.h"
#include "platform/Numbers.h"
#include "scoring/BoardModel.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringEngine.h"
#include "scoring/ScoringText.h"

namespace scoring {

PlayPanelEnabled playPanelEnabled(qint16 fromBase, qint16 toBase)
{
    PlayPanelEnabled e;
    // Spot 0 is out, so only outs can be double or triple plays; only moves to spot 6 score.
    e.doublePlay = e.triplePlay = toBase == 0;
    e.wellHit = e.clutch = fromBase == SPOT_AT_BAT;
    e.rbi = e.unearned = toBase == SPOT_SCORED;
    return e;
}

qint16 gameFielderCount()
{
    // Any setup number outside 1 to FIELDER_COUNT - 1, such as 0, falls back to FIELDER_COUNT.
    return APPGLOB::giSetupFielders >= 1 && APPGLOB::giSetupFielders < FIELDER_COUNT ? APPGLOB::giSetupFielders
                                                                                     : qint16(FIELDER_COUNT);
}

bool isFielderText(const QString& text, qint16 fielders)
{
    if (text.trimmed().isEmpty()) {
        return true;
    }
    for (const QString& part : text.split(u'-')) {
        bool number = false;
        const int position = part.toInt(&number);
        // Digits only, with no sign, blank or leading zero: the number as the F keys write it.
        if (!number || QString::number(position) != part || position < 1 || position > fielders) {
            return false;
        }
    }
    return true;
}

QString fielderTextMessage(qint16 fielders)
{
    return QStringLiteral("Type the fielders by position, 1 to %1, joined by \"-\" (for example 6-3).").arg(fielders);
}

PlayAnswer playPanelAnswer(const ScoringEngine& engine, const PlayPanelBoxes& boxes)
{
    // An unknown row gives an empty category, so it neither auto-advances nor adds the catcher.
    const bool knownRow = boxes.playIndex >= 1 && boxes.playIndex <= APPGLOB::giPlayCodeCount;
    const QString category = knownRow ? APPGLOB::gPlayCodes[size_t(boxes.playIndex)].Category : QString();

    PlayAnswer a;
    a.playIndex = boxes.playIndex;
    a.fromBase = boxes.fromBase;
    a.toBase = boxes.toBase;
    // Only the emptiness test trims; the box goes between the brackets exactly as typed.
    a.fielders = rightTrimmed(boxes.defense).isEmpty() ? QString() : u'[' + boxes.defense + u']';
    a.autoAdvance = category.contains(u'A');

    if (boxes.rbi) {
        a.flags += code::RBI;
    }
    if (boxes.wellHit) {
        a.flags += code::WELL_HIT;
    }
    if (boxes.doublePlay) {
        a.flags += code::DOUBLE_PLAY;
    }
    if (boxes.triplePlay) {
        a.flags += code::TRIPLE_PLAY;
    }
    if (boxes.clutch) {
        a.flags += code::CLUTCH;
    }

    qint32 pitcherId = 0;
    // A batter put out (to spot 0) gets no pitcher, a batter who reaches base or scores goes
    // through the walk rule, and a runner carries his pitcher in his tag.
    if (boxes.fromBase == SPOT_AT_BAT && boxes.toBase != 0) {
        pitcherId = pitcherChargedWithBatter(engine, boxes.playIndex);
    } else if (boxes.fromBase >= SPOT_FIRST) {
        pitcherId = engine.tagInfo(boxes.fromBase).pitcherId;
    }
    if (pitcherId != 0) {
        a.pitcherTag = u'(' + QString::number(pitcherId) + u')';
    }
    // This is appended even when no pitcher tag was set, which gives just "{id}".
    if (category.contains(u'C')) {
        a.pitcherTag += u'{' + QString::number(engine.fielderPlayerId(2)) + u'}';
    }

    if (boxes.unearned) {
        a.flags += code::UNEARNED;
        a.descSuffix += QStringLiteral(" (Unearned)");
    }
    if (boxes.rbi) {
        a.descSuffix += QStringLiteral(" (RBI)");
    }
    // The E flag goes in whenever Error is ticked; the suffix is added only when the error box has
    // text.
    if (boxes.error) {
        a.flags += code::ERROR_ON_PLAY;
        if (!rightTrimmed(boxes.errors).isEmpty()) {
            a.descSuffix += QStringLiteral(" <") + boxes.errors + u'>';
        }
    }
    a.comment = rightTrimmed(boxes.comment);
    return a;
}

qint32 pitcherChargedWithBatter(const ScoringEngine& engine, qint16 playIndex)
{
    const qint32 onTheMound = qint32(platform::val(engine.board().lblDef[1].tag));
    // A walk here is any row whose code letters hold W or Q.
    const bool walk = playIndex >= 1 && playIndex <= APPGLOB::giPlayCodeCount
        && (APPGLOB::gPlayCodes[size_t(playIndex)].Code.contains(u'W')
            || APPGLOB::gPlayCodes[size_t(playIndex)].Code.contains(u'Q'));
    if (!walk) {
        return onTheMound;
    }
    const qint32 gameId = engine.game().glCurrentGameID;
    // Reads the game's rows from the latest half-inning row (Codes holding T) onward. When there
    // is none, coalesce gives 0 and every row of the game is read. gameId fills both placeholders.
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Codes, \"Desc\", PlayerID, BaseFrom FROM Play WHERE GameID = ? AND ID >= "
                       "(SELECT coalesce(max(ID), 0) FROM Play WHERE GameID = ? AND instr(Codes, 'T') > 0) "
                       "ORDER BY ID"),
        {gameId, gameId});
    frame::PlateAppearance plateAppearance;
    for (const QVariantList& r : rows) {
        plateAppearance.row(r.value(0).toString().trimmed(),
            r.value(1).toString(),
            qint32(platform::val(r.value(2).toString())),
            qint32(platform::val(r.value(3).toString())));
    }
    const qint32 leftAhead = plateAppearance.walkPitcher();
    // A result of 0 falls back to the pitcher now on the mound.
    return leftAhead != 0 ? leftAhead : onTheMound;
}

} // namespace scoring
