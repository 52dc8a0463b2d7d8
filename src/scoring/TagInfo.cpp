/*
 * Reads one runner label's tag off the board into its parts, zeroing sequence, id and batord first
 * so that each early return leaves them at 0.
 */
#include "scoring/TagInfo.h"

#include "platform/MsgBox.h"
#include "scoring/BoardModel.h"
#include "scoring/Notice.h"
#include "scoring/RunnerTag.h"

namespace APPGLOB {

void gmGetTagInfo(
    const scoring::BoardModel& board, qint16 base, qint16& sequence, qint32& id, qint16& batord, qint32& pitchid)
{
    sequence = 0;
    id = 0;
    batord = 0;
    if (base < 1 || base > scoring::SPOT_LAST) {
        return;
    }
    const scoring::BoardLabel& label = board.lblOff[size_t(base)];
    if (!label.visible) {
        return;
    }
    // The caller's pitchid goes into the parse, and each warning the parse reports is shown before
    // the parts are copied out.
    const auto parsed = scoring::RunnerTag::parse(label.tag, pitchid);
    for (const QString& warning : parsed.warnings) {
        scoring::notice(warning);
    }
    sequence = parsed.tag.sequence;
    id = parsed.tag.playerId;
    batord = parsed.tag.slot;
    pitchid = parsed.tag.pitcherId;
}

} // namespace APPGLOB
