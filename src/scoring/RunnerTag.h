#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace scoring {

// Who stands on a runner label: the plate-appearance sequence, the player's id, his batting slot and
// the pitcher responsible for him (-1 while he is due up). Its text form, kept in the label's tag and
// read back by every play, is sequence "(" id ")" slot "{" pitcher "}", e.g. 12(345)4{67}.
struct RunnerTag
{
    qint16 sequence = 0;
    qint32 playerId = 0;
    qint16 slot = 0;
    qint32 pitcherId = 0;

    QString text() const;

    // What a parse found. Damaged parts give warnings (in the wording the board shows) and leave
    // their value 0, or, for the pitcher, the value passed in; a parse never fails.
    struct Parsed;
    static Parsed parse(QStringView tag, qint32 pitcherIfMissing);

    friend bool operator==(const RunnerTag&, const RunnerTag&) = default;
};

struct RunnerTag::Parsed
{
    RunnerTag tag;
    QStringList warnings;
};

} // namespace scoring
