#pragma once

#include <QtGlobal>

namespace board {

// A point in pixels of the board's client area: origin top left, x to the right, y downward.
struct POINTAPI
{
    qint32 x = 0;
    qint32 y = 0;

    friend bool operator==(const POINTAPI&, const POINTAPI&) = default;
};

} // namespace board
