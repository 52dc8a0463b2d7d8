/*
 * Builds the global play-code dictionary and runner-move table from the fixed definitions, and
 * answers which plays a drag offers. gmInitPlayCodes walks the dictionary rows in order. It
 * appends each row, then the move rows that follow it in the move table, and stores the row number
 * of each named row in that row's engine variable. offeredPlays later scans the filled move table,
 * so it sees only what initialisation appended.
 */
#include "scoring/PlayCodes.h"

#include <algorithm>

#include "frame/AppGlob.h"
#include "scoring/PlayCodeData.h"

namespace APPGLOB {

qint16 gmAddPlayCode(const QString& code, const QString& description, const QString& category)
{
    // Row numbers are 1-based. The count is raised before the write, so this function never fills
    // element 0 of gPlayCodes and the first row gets 1.
    Q_ASSERT(giPlayCodeCount < PLAY_CODE_CAPACITY);
    ++giPlayCodeCount;
    gPlayCodes[size_t(giPlayCodeCount)] = PlayCode {code, description, category};
    return giPlayCodeCount;
}

// Like gmAddPlayCode, this fills elements from 1 up; the move row stores playCodeIndex exactly as
// given.
void gmAddPlayMove(qint16 fromSpot, qint16 toSpot, qint16 playCodeIndex)
{
    Q_ASSERT(giPlayMoveCount < PLAY_MOVE_CAPACITY);
    ++giPlayMoveCount;
    gPlayMoves[size_t(giPlayMoveCount)] = PlayMove {fromSpot, toSpot, playCodeIndex};
}

namespace {

void rememberRow(scoring::PlayRowName name, qint16 row)
{
    using N = scoring::PlayRowName;
    switch (name) {
    case N::None:
        break;
    case N::HomeRun:
        giHomeRunPlay = row;
        break;
    case N::Walk:
        giWalkPlay = row;
        break;
    case N::IntentionalWalk:
        giIntentionalWalkPlay = row;
        break;
    case N::HitByPitch:
        giHitByPitchPlay = row;
        break;
    case N::StrikeOutSwinging:
        giStrikeOutSwingingPlay = row;
        break;
    case N::StrikeOutLooking:
        giStrikeOutLookingPlay = row;
        break;
    case N::AdvanceToSecond:
        giAdvanceToSecondPlay = row;
        break;
    case N::AdvanceToThird:
        giAdvanceToThirdPlay = row;
        break;
    case N::IllegalPitch:
        giIllegalPitchPlay = row;
        break;
    case N::RunOnIllegalPitch:
        giRunOnIllegalPitchPlay = row;
        break;
    case N::SkipBatter:
        giSkipBatterPlay = row;
        break;
    case N::TieBreak:
        giTieBreakPlay = row;
        break;
    case N::SwitchOutFirst:
        giSwitchOutFirstPlay = row;
        break;
    case N::SwitchOutNext:
        giSwitchOutNextPlay = row;
        break;
    }
}

} // namespace

void gmInitPlayCodes()
{
    const auto codes = scoring::playCodeDefs();
    const auto moves = scoring::playMoveDefs();
    // next only moves forward, so the move table is read in a single pass. This works because each
    // row's moves sit together, right after the previous row's moves.
    size_t next = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto& def = codes[i];
        const qint16 row = gmAddPlayCode(
            QString::fromLatin1(def.code), QString::fromLatin1(def.description), QString::fromLatin1(def.category));
        // Each row's moves carry the row's number in the table (the first row is 1).
        while (next < moves.size() && moves[next].playCodeIndex == qint16(i + 1)) {
            // Stores the row number actually assigned, not i + 1; the two differ when the
            // dictionary already held rows before this call.
            gmAddPlayMove(moves[next].fromSpot, moves[next].toSpot, row);
            ++next;
        }
        // Rows named None set nothing; a name carried by more than one row leaves the last such
        // row in its variable.
        rememberRow(def.name, row);
    }
}

} // namespace APPGLOB

namespace scoring {

QList<PlayOffer> offeredPlays(qint16 fromSpot, qint16 toSpot, const QList<qint16>& allowed)
{
    using namespace APPGLOB;
    QList<PlayOffer> out;
    // Linear scan in table order, so offers come out in the order the move rows were appended.
    for (int i = 1; i <= giPlayMoveCount; ++i) {
        const PlayMove& m = gPlayMoves[size_t(i)];
        if (m.FromSpot != fromSpot || m.ToSpot != toSpot) {
            continue;
        }
        const qint16 k = m.PlayCodeIndex;
        // An empty allowed list means no limit; otherwise unlisted rows are dropped, e.g. allowed
        // {5, 9} keeps only offers for rows 5 and 9.
        if (!allowed.isEmpty() && !allowed.contains(k)) {
            continue;
        }
        out.append(PlayOffer {k, gPlayCodes[size_t(k)].Description});
    }
    return out;
}

} // namespace scoring
