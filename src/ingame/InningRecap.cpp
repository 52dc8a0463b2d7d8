/*
 * Counts the totals of the half-inning just ended by walking the game's Play rows backwards, and
 * holds them between the engine's two calls. loadInningRecap counts at the third out and sets the
 * pending flag. showInningRecap hands the held figures to the show callback and clears them, so
 * each count is shown once.
 */
#include "ingame/InningRecap.h"

#include "frame/AppGlob.h"
#include "platform/dao/Recordset.h"
#include "scoring/BoardGrid.h"

namespace ingame {

InningRecapFigures countInningRecap(const RecapState& state)
{
    InningRecapFigures f;
    // state.half is the half now under way, so 3 - half is the one that ended: half 1 now means
    // half 2 of the previous inning ended, hence inning minus one; ended is also the scoreboard
    // row of the side that batted.
    const qint16 ended = qint16(3 - state.half);
    f.inning = ended == 2 ? qint16(state.inning - 1) : state.inning;
    if (state.scoreboard) {
        f.team = state.scoreboard->textMatrix(ended, 0);
    }
    if (!state.plays || state.plays->isEmpty()) {
        // With no rows to count, the totals stay 0 and leftOnBase is -3.
        f.leftOnBase = -3;
        return f;
    }
    qint16 extra = 0;
    dao::Recordset& plays = *state.plays;
    for (plays.moveLast(); !plays.bof(); plays.movePrevious()) {
        const QString codes = plays.field(QStringLiteral("Codes")).toString();
        if (codes.contains(u'T')) {
            break;
        }
        f.runs += codes.contains(u'R') ? 1 : 0;
        for (const QChar digit : {u'1', u'2', u'3', u'4'}) {
            f.hits += codes.contains(digit) ? 1 : 0;
        }
        f.errors += codes.contains(u'E') ? 1 : 0;
        extra += codes.contains(u'8') ? 1 : 0;
        extra += codes.contains(u'9') ? 1 : 0;
        f.batters += codes.contains(u'.') ? 1 : 0;
    }
    // Example: 6 plate appearances, 1 run and no tie-break runner or switch-innings out give 6 - 3
    // - 1 = 2 left on base.
    f.leftOnBase = qint16(f.batters - 3 - f.runs + extra);
    return f;
}

InningRecap::InningRecap(std::function<RecapState()> state, std::function<void(const InningRecapFigures&)> show)
    : m_state(std::move(state))
    , m_show(std::move(show))
{
}

void InningRecap::loadInningRecap(scoring::ScoringEngine& engine)
{
    Q_UNUSED(engine);
    APPGLOB::gbInningRecapPending = true;
    m_loaded = countInningRecap(m_state());
}

void InningRecap::showInningRecap(scoring::ScoringEngine& engine)
{
    Q_UNUSED(engine);
    // A summary asked for without one counted (a flag left from before) counts what the rows hold now.
    if (!m_loaded) {
        m_loaded = countInningRecap(m_state());
    }
    const InningRecapFigures figures = *m_loaded;
    m_loaded.reset();
    m_show(figures);
}

} // namespace ingame
