#pragma once

#include <QString>

namespace scoring {

// What a label of the old board held: shown or not, its text, its tag and its colours
// (0x00BBGGRR longs, converted when painted).
struct BoardLabel
{
    bool visible = false;
    QString caption;
    QString tag;
    qint32 backColor = 0xFFFFFF;
    qint32 foreColor = 0;

    // Hidden with no caption and no tag: an empty spot. The colours stay.
    void clear()
    {
        visible = false;
        caption.clear();
        tag.clear();
    }
};

} // namespace scoring
