#pragma once

// For the engine's and the in-game dialogs' sources: the old runtime's LTrim and RTrim, which cut
// blanks only (a tab or line break is text).

#include <QString>

namespace scoring {

inline QString leftTrimmed(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') {
        ++i;
    }
    return s.mid(i);
}

inline QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') {
        --n;
    }
    return s.left(n);
}

} // namespace scoring
