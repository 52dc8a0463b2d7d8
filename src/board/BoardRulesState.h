#pragma once

#include <array>

#include <QString>

namespace board {

// A runner label as the board's drop and key rules read it.
struct RunnerLabelState
{
    bool visible = false;
    qint16 seq = 0; // leading number of its runner tag: the sequence number of the plate appearance
    QString caption; // the jersey as typed
};

// What the drag-and-drop and keyboard rules read of the board. The window fills it from the board
// model just before a rule runs; the rules only read it.
struct BoardRulesState
{
    std::array<RunnerLabelState, 10> lblOff; // by spot 1..9; element 0 unused
    qint16 iPlayEntryState = 0; // 0 no batter, 1 batter up, 2 play being entered, 3 closed
    std::array<qint16, 10> iPendingTarget {}; // elements 7..9: least spot a pending runner may reach
    bool bPlayWriterBusy = false;
    qint16 giBatterSeq = 0; // sequence number of the latest plate appearance
    QString lblStatus; // the game status as shown
    bool gbPlayPanelOpen = false;
};

} // namespace board
