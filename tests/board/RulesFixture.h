#pragma once

#include <initializer_list>
#include <ostream>

#include <QString>

#include "board/BoardRulesState.h"
#include "board/DragRules.h"
#include "board/KeyTable.h"

namespace boardtest {

// A player on a runner label: his spot, the sequence number of his plate appearance, his jersey.
struct Runner
{
    qint16 spot = 0;
    qint16 seq = 0;
    const char* jersey = "";
};

// A board for the rules: the runners shown, the play-entry state, the game status and the sequence
// number of the latest plate appearance; the pending runners' least spots are set separately.
inline board::BoardRulesState boardWith(
    std::initializer_list<Runner> runners, qint16 entryState = 1, qint16 batterSeq = 0, const char* status = "In Prog")
{
    board::BoardRulesState s;
    for (const Runner& r : runners) {
        board::RunnerLabelState& l = s.lblOff[size_t(r.spot)];
        l.visible = true;
        l.seq = r.seq;
        l.caption = QString::fromLatin1(r.jersey);
    }
    s.iPlayEntryState = entryState;
    s.giBatterSeq = batterSeq;
    s.lblStatus = QString::fromLatin1(status);
    return s;
}

inline board::BoardRulesState withPending(board::BoardRulesState s, qint16 spot, qint16 leastSpot)
{
    s.iPendingTarget[size_t(spot)] = leastSpot;
    return s;
}

} // namespace boardtest

namespace board {

inline std::ostream& operator<<(std::ostream& os, const DropDecision& d)
{
    static const char* const names[] = {"Nothing", "Hint", "Message", "BatterUp", "BatterLeft", "BatterRight", "Play"};
    return os << names[int(d.outcome)] << " \"" << d.text.toStdString() << "\" " << d.fromSpot << "->" << d.toSpot;
}

inline std::ostream& operator<<(std::ostream& os, const KeyAction& a)
{
    static const char* const names[] = {"Nothing", "Drop", "Out", "Command"};
    return os << names[int(a.outcome)] << " " << a.source << "->" << a.target << " command " << int(a.command)
              << (a.parkFocus ? " focus" : "");
}

} // namespace board
