/*
 * Builds the board's grids at their fixed sizes, writes header text into row 0 of each, and keeps
 * the observers the engine notifies. changed() and animateRunner() both walk a copy of the
 * observer list and call each observer once, in registration order.
 */
#include "scoring/BoardModel.h"

#include <algorithm>

#include "platform/dao/Recordset.h"

namespace scoring {

namespace {

constexpr int RHE_ROWS = 3;
constexpr int RHE_COLS = 25;
constexpr int LINEUP_ROWS = 25;
constexpr int LINEUP_COLS = 8;
constexpr int PITCHER_ROWS = 10;
constexpr int PITCHER_COLS = 5;
constexpr int PITCHER_TOTALS_START = 11; // rows 0..10

} // namespace

BoardModel::BoardModel()
    : GrdRHE(RHE_ROWS, RHE_COLS)
    , ssBattingOrder(LINEUP_ROWS, LINEUP_COLS)
    , ssDefense(LINEUP_ROWS, LINEUP_COLS)
    , grdAwayPitch(PITCHER_ROWS, PITCHER_COLS)
    , grdHomePitch(PITCHER_ROWS, PITCHER_COLS)
{
    GrdRHE.setTextMatrix(0, 0, QStringLiteral("Team"));
    // Only innings 1..9 get headers here; columns 10 to RHE_LAST_INNING start blank.
    for (int i = 1; i <= 9; ++i) {
        GrdRHE.setTextMatrix(0, i, QString::number(i));
    }
    GrdRHE.setTextMatrix(0, RHE_RUNS, QStringLiteral("R"));
    GrdRHE.setTextMatrix(0, RHE_HITS, QStringLiteral("H"));
    GrdRHE.setTextMatrix(0, RHE_ERRORS, QStringLiteral("E"));
    GrdRHE.setTextMatrix(0, RHE_LOB, QStringLiteral("lob"));
    for (BoardGrid* g : {&grdAwayPitch, &grdHomePitch}) {
        g->setTextMatrix(0, PITCH_NAME, QStringLiteral("Name"));
        g->setTextMatrix(0, PITCH_PITCHES, QStringLiteral("P"));
        g->setTextMatrix(0, PITCH_BALLS, QStringLiteral("B"));
        g->setTextMatrix(0, PITCH_STRIKES, QStringLiteral("S"));
    }
    for (BoardGrid* g : {&ssBattingOrder, &ssDefense}) {
        g->setTextMatrix(0, LINEUP_ORD, QStringLiteral("Bat"));
        g->setTextMatrix(0, LINEUP_POS, QStringLiteral("Pos"));
        g->setTextMatrix(0, LINEUP_NUM, QStringLiteral("#"));
        g->setTextMatrix(0, LINEUP_NAME, QStringLiteral("Name"));
    }
    // The five walks-and-strikeouts vectors start empty, so the constructor fills each one with 11
    // zero rows.
    resetPitcherTotals();
}

BoardModel::~BoardModel() = default;

void BoardModel::addObserver(BoardObserver* observer)
{
    // A repeated add is ignored, so one observer is never told the same change twice.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void BoardModel::removeObserver(BoardObserver* observer)
{
    // Removes every copy of the pointer; an observer that was never registered leaves the list
    // unchanged.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void BoardModel::changed(BoardPart part)
{
    // A copy: an observer may remove itself while it is told.
    const auto observers = m_observers;
    for (BoardObserver* o : observers) {
        o->boardChanged(part);
    }
}

void BoardModel::animateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg)
{
    // Copied for the same reason as in changed().
    const auto observers = m_observers;
    for (BoardObserver* o : observers) {
        o->fmAnimateRunner(fromSpot, toSpot, halfLeg);
    }
}

void BoardModel::resetPitcherTotals()
{
    for (auto& column : iPitcherTotals) {
        // assign both resizes and zeroes, so each of the five vectors, [4] included, ends as
        // exactly 11 zeros whatever it held before.
        column.assign(PITCHER_TOTALS_START, 0);
    }
}

} // namespace scoring
