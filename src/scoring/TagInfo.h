#pragma once

#include <QtGlobal>

namespace scoring {
class BoardModel;
}

namespace APPGLOB {

// Reads the runner tag of label lblOff(base) of the board. sequence, id and batord start at 0;
// pitchid keeps the caller's value unless the tag names a pitcher. A hidden label yields nothing
// more. A damaged tag shows a warning per missing part (OK only, the application's title) and the
// parse goes on; it never fails. A base outside 1..9 reads as a hidden label.
void gmGetTagInfo(
    const scoring::BoardModel& board, qint16 base, qint16& sequence, qint32& id, qint16& batord, qint32& pitchid);

} // namespace APPGLOB
