#include "frame/PlateAppearance.h"

namespace frame {

void PlateAppearance::row(QStringView codes, QStringView desc, qint32 rowPlayerId, qint32 baseFrom)
{
    if (codes.contains(u'+')) {
        return;
    }
    if (codes.contains(u'T')) {
        m_open = false; // a batter at the plate when the side was retired leads off anew
        m_leftAhead = 0;
    }
    if (codes.contains(u'A')) {
        m_open = true;
        m_balls = 0;
        m_strikes = 0;
        m_leftAhead = 0;
    }
    if (codes.contains(u'P') && !codes.contains(u'V')) {
        if (m_open && m_leftAhead == 0 && m_balls >= 2 && m_balls > m_strikes) {
            m_leftAhead = m_pitcher;
        }
        m_pitcher = rowPlayerId;
    }
    if (codes.contains(u'B')) {
        // The pitch letters follow the first colon of an at-bat row; a later pitch row holds only them.
        const qsizetype colon = desc.indexOf(u':');
        for (const QChar p : colon < 0 ? desc : desc.mid(colon + 1)) {
            if (p == u'B') {
                ++m_balls;
            } else if (p == u'S' || (p == u'F' && m_strikes < 2)) {
                ++m_strikes;
            }
        }
    }
    if (baseFrom == 2) {
        m_open = false;
    }
}

qint32 PlateAppearance::walkPitcher() const
{
    return m_leftAhead;
}

} // namespace frame
