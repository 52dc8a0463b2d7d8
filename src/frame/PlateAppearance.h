#pragma once

#include <QStringView>

namespace frame {

// The plate appearance in progress as a game's Play rows tell it, fed the rows in play order: its
// count, the pitcher on the mound, and the pitcher who left during it at a count that favours the
// batter. The scoring engine and the statistics count both read walks this way: after a pitching
// change at 2-0, 2-1, 3-0, 3-1 or 3-2 a walk, and the batter, stay the leaving pitcher's.
class PlateAppearance
{
public:
    // One Play row: an at-bat row ("A") opens a plate appearance, a pitcher row ("P" without "V")
    // changes the pitcher, the pitch letters of a pitch row ("B") move the count, and the batter's
    // own play (from spot 2) or a half-inning row ("T") ends the plate appearance. Comment rows
    // ("+") are passed over.
    void row(QStringView codes, QStringView desc, qint32 rowPlayerId, qint32 baseFrom);

    bool isOpen() const
    {
        return m_open;
    }

    int strikes() const
    {
        return m_strikes;
    }

    // The pitcher a walk of the latest plate appearance (open, or just completed by the last row)
    // is charged to when it is not the pitcher on the mound: the first one who left during it with
    // more balls than strikes (two balls or more) counted; 0 when none did.
    qint32 walkPitcher() const;

private:
    bool m_open = false;
    int m_balls = 0;
    int m_strikes = 0;
    qint32 m_pitcher = 0;
    qint32 m_leftAhead = 0;
};

} // namespace frame
