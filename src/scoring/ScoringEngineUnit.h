#pragma once

// Private to the engine's sources: the unit of work around a multi-row change, and the board as
// it was before a play, put back when the play's unit fails.

#include <array>
#include <optional>
#include <vector>

#include "frame/AppGlob.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "scoring/ScoringEngine.h"

namespace scoring {

// Clears a flag on every exit, also when a database error leaves the procedure.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }

    ~FlagGuard()
    {
        m_flag = false;
    }

    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

// The first row of a look-up on the per-play path (replay, pitcher changes, substitutions), run
// through the connection's prepared statements instead of preparing it on every call.
inline std::optional<QVariantList> firstRow(const QString& sql, const QVariantList& params)
{
    dao::Statement& st = APPGLOB::gDatabase.cached(sql);
    st.bindAll(params);
    std::optional<QVariantList> row;
    if (st.step()) {
        row = st.row();
    }
    st.reset();
    return row;
}

// One fielding side's pitcher grid, its list of pitchers and the current pitcher with his counts,
// in the board and in the current game.
struct PitcherSide
{
    BoardGrid& grid;
    qint16& rows;
    std::vector<BoardModel::PitcherEntry>& entries;
    qint32& currentId;
    qint16& currentNum;
    qint16& pitches;
    qint16& balls;
    qint16& strikes;
};

inline PitcherSide pitcherSide(BoardModel& b, CurrentGame& g, bool home)
{
    return home ? PitcherSide {b.grdHomePitch,
               b.iHomePitcherRows,
               b.homePitchers,
               b.homePitcherId,
               g.giHomePitcherNum,
               g.giHomePitcherPitches,
               g.giHomePitcherBalls,
               g.giHomePitcherStrikes}
                : PitcherSide {b.grdAwayPitch,
                    b.iVisitorPitcherRows,
                    b.visitorPitchers,
                    b.visitorPitcherId,
                    g.giVisitorPitcherNum,
                    g.giVisitorPitcherPitches,
                    g.giVisitorPitcherBalls,
                    g.giVisitorPitcherStrikes};
}

// Runs work as one transaction (joining the caller's when there is one). On any failure the unit is
// rolled back and, when it was the outermost unit, grsPlays and the play log are re-read so that the
// board shows what the file holds; the failure then goes on to the caller.
template <typename Work> void ScoringEngine::inUnit(Work&& work)
{
    dao::Database& db = APPGLOB::gDatabase;
    const bool outermost = db.transactionDepth() == 0;
    dao::Transaction unit(db);
    try {
        work();
        unit.commit();
    } catch (...) {
        try {
            unit.rollback();
            if (outermost) {
                resyncPlays();
            }
        } catch (...) {
            // The first failure is the one the caller must see.
        }
        throw;
    }
}

// Everything a play may change on the board and in the current-game state, so that a play whose
// transaction failed leaves the board as the file has it. The play log is re-read from the file
// by the unit itself.
struct ScoringEngine::PlaySnapshot
{
    PlaySnapshot(const BoardModel& b, const CurrentGame& g)
        : lblOff(b.lblOff)
        , lblDef(b.lblDef)
        , lblBalls(b.lblBalls)
        , lblStrikes(b.lblStrikes)
        , lblOuts(b.lblOuts)
        , lblStatus(b.lblStatus)
        , GrdRHE(b.GrdRHE)
        , ssBattingOrder(b.ssBattingOrder)
        , ssDefense(b.ssDefense)
        , grdAwayPitch(b.grdAwayPitch)
        , grdHomePitch(b.grdHomePitch)
        , shpBattingColor(b.shpBattingColor)
        , shpDefenseColor(b.shpDefenseColor)
        , controls(b.controls)
        , iBalls(b.iBalls)
        , iStrikes(b.iStrikes)
        , iOuts(b.iOuts)
        , iBattersUp(b.iBattersUp)
        , iPlayEntryState(b.iPlayEntryState)
        , iPendingTarget(b.iPendingTarget)
        , bPendingForced(b.bPendingForced)
        , iPitcherTotals(b.iPitcherTotals)
        , iVisitorPitcherRows(b.iVisitorPitcherRows)
        , iHomePitcherRows(b.iHomePitcherRows)
        , bBattingOnRight(b.bBattingOnRight)
        , visitorPitcherId(b.visitorPitcherId)
        , homePitcherId(b.homePitcherId)
        , visitorPitchers(b.visitorPitchers)
        , homePitchers(b.homePitchers)
        , lneBallHitToVisible(b.lneBallHitToVisible)
        , giInning(g.giInning)
        , giHalf(g.giHalf)
        , giBatterSeq(g.giBatterSeq)
        , giVisitorBatterSlot(g.giVisitorBatterSlot)
        , giHomeBatterSlot(g.giHomeBatterSlot)
        , giVisitorBatters(g.giVisitorBatters)
        , giHomeBatters(g.giHomeBatters)
        , giVisitorPitcherNum(g.giVisitorPitcherNum)
        , giVisitorPitcherPitches(g.giVisitorPitcherPitches)
        , giVisitorPitcherBalls(g.giVisitorPitcherBalls)
        , giVisitorPitcherStrikes(g.giVisitorPitcherStrikes)
        , giHomePitcherNum(g.giHomePitcherNum)
        , giHomePitcherPitches(g.giHomePitcherPitches)
        , giHomePitcherBalls(g.giHomePitcherBalls)
        , giHomePitcherStrikes(g.giHomePitcherStrikes)
        , status(g.status)
    {
    }

    std::array<BoardLabel, SPOT_LAST + 1> lblOff;
    std::array<BoardLabel, FIELDER_COUNT + 1> lblDef;
    QString lblBalls;
    QString lblStrikes;
    QString lblOuts;
    QString lblStatus;
    BoardGrid GrdRHE;
    BoardGrid ssBattingOrder;
    BoardGrid ssDefense;
    BoardGrid grdAwayPitch;
    BoardGrid grdHomePitch;
    qint32 shpBattingColor;
    qint32 shpDefenseColor;
    BoardControls controls;
    qint16 iBalls;
    qint16 iStrikes;
    qint16 iOuts;
    qint16 iBattersUp;
    qint16 iPlayEntryState;
    std::array<qint16, SPOT_LAST + 1> iPendingTarget;
    std::array<bool, SPOT_LAST + 1> bPendingForced;
    std::array<std::vector<qint16>, 5> iPitcherTotals;
    qint16 iVisitorPitcherRows;
    qint16 iHomePitcherRows;
    bool bBattingOnRight;
    qint32 visitorPitcherId;
    qint32 homePitcherId;
    std::vector<BoardModel::PitcherEntry> visitorPitchers;
    std::vector<BoardModel::PitcherEntry> homePitchers;
    bool lneBallHitToVisible;

    qint16 giInning;
    qint16 giHalf;
    qint16 giBatterSeq;
    qint16 giVisitorBatterSlot;
    qint16 giHomeBatterSlot;
    qint16 giVisitorBatters;
    qint16 giHomeBatters;
    qint16 giVisitorPitcherNum;
    qint16 giVisitorPitcherPitches;
    qint16 giVisitorPitcherBalls;
    qint16 giVisitorPitcherStrikes;
    qint16 giHomePitcherNum;
    qint16 giHomePitcherPitches;
    qint16 giHomePitcherBalls;
    qint16 giHomePitcherStrikes;
    GameStatus status;
    bool gbInningRecapPending = APPGLOB::gbInningRecapPending;
};

// A unit of work that changes the board as well as the file: when the outermost unit fails, the
// board is put back as it was before it. Inside a caller's transaction the caller owns the outcome.
template <typename Work> void ScoringEngine::inPlayUnit(Work&& work)
{
    if (APPGLOB::gDatabase.transactionDepth() > 0) {
        inUnit(std::forward<Work>(work));
        return;
    }
    const PlaySnapshot before = captureState();
    try {
        inUnit(std::forward<Work>(work));
    } catch (...) {
        restoreState(before);
        throw;
    }
}

} // namespace scoring
