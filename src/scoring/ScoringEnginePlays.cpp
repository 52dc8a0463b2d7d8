// Applying a play, runner moves and automatic advances, outs and the side change.

#include <algorithm>

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"
#include "scoring/GameRecord.h"
#include "scoring/InningRecapPort.h"
#include "scoring/Notice.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/PlayStep.h"
#include "scoring/ScoringEngineUnit.h"
#include "scoring/ScoringText.h"

namespace scoring {

namespace {

const QString PLAY_INDENT = QStringLiteral("    ");
const QString COMMENT_INDENT = QStringLiteral("     ");

bool isPending(qint16 spot)
{
    return spot >= SPOT_PENDING_FIRST && spot <= SPOT_LAST;
}

// The pitch letter that ends the batter's at-bat for a play of this category, or none.
QChar lastPitchLetter(const QString& category)
{
    for (QChar letter : {u'P', u'B', u'S'}) {
        if (category.contains(letter)) {
            return letter;
        }
    }
    return {};
}

bool containsAny(const QString& text, QStringView letters)
{
    for (QChar c : letters) {
        if (text.contains(c)) {
            return true;
        }
    }
    return false;
}

} // namespace

ScoringEngine::PlaySnapshot ScoringEngine::captureState() const
{
    return PlaySnapshot(m_board, m_game);
}

void ScoringEngine::restoreState(const PlaySnapshot& s)
{
    const bool sidesChanged = m_game.giHalf != s.giHalf;
    m_game.giInning = s.giInning;
    m_game.giHalf = s.giHalf;
    m_game.giBatterSeq = s.giBatterSeq;
    m_game.giVisitorBatterSlot = s.giVisitorBatterSlot;
    m_game.giHomeBatterSlot = s.giHomeBatterSlot;
    m_game.giVisitorBatters = s.giVisitorBatters;
    m_game.giHomeBatters = s.giHomeBatters;
    m_game.giVisitorPitcherNum = s.giVisitorPitcherNum;
    m_game.giVisitorPitcherPitches = s.giVisitorPitcherPitches;
    m_game.giVisitorPitcherBalls = s.giVisitorPitcherBalls;
    m_game.giVisitorPitcherStrikes = s.giVisitorPitcherStrikes;
    m_game.giHomePitcherNum = s.giHomePitcherNum;
    m_game.giHomePitcherPitches = s.giHomePitcherPitches;
    m_game.giHomePitcherBalls = s.giHomePitcherBalls;
    m_game.giHomePitcherStrikes = s.giHomePitcherStrikes;
    m_game.status = s.status;
    APPGLOB::gbInningRecapPending = s.gbInningRecapPending;
    try {
        if (m_game.grsGame) {
            m_game.grsGame->requery(); // the Game row's totals and status as the file keeps them
        }
        if (sidesChanged) {
            // The line-up queries follow the batting side again; the grids come back from the copy.
            fmFillRosterGrids();
            APPGLOB::gmSetGameColors(m_game, m_board);
        }
    } catch (...) {
        // The failure of the play is the one the caller must see.
    }
    BoardModel& b = m_board;
    b.lblOff = s.lblOff;
    b.lblDef = s.lblDef;
    b.lblBalls = s.lblBalls;
    b.lblStrikes = s.lblStrikes;
    b.lblOuts = s.lblOuts;
    b.lblStatus = s.lblStatus;
    b.GrdRHE = s.GrdRHE;
    b.ssBattingOrder = s.ssBattingOrder;
    b.ssDefense = s.ssDefense;
    b.grdAwayPitch = s.grdAwayPitch;
    b.grdHomePitch = s.grdHomePitch;
    b.shpBattingColor = s.shpBattingColor;
    b.shpDefenseColor = s.shpDefenseColor;
    b.controls = s.controls;
    b.iBalls = s.iBalls;
    b.iStrikes = s.iStrikes;
    b.iOuts = s.iOuts;
    b.iBattersUp = s.iBattersUp;
    b.iPlayEntryState = s.iPlayEntryState;
    b.iPendingTarget = s.iPendingTarget;
    b.bPendingForced = s.bPendingForced;
    b.iPitcherTotals = s.iPitcherTotals;
    b.iVisitorPitcherRows = s.iVisitorPitcherRows;
    b.iHomePitcherRows = s.iHomePitcherRows;
    b.bBattingOnRight = s.bBattingOnRight;
    b.visitorPitcherId = s.visitorPitcherId;
    b.homePitcherId = s.homePitcherId;
    b.visitorPitchers = s.visitorPitchers;
    b.homePitchers = s.homePitchers;
    b.lneBallHitToVisible = s.lneBallHitToVisible;
    for (BoardPart part : {BoardPart::Runners,
             BoardPart::Fielders,
             BoardPart::Count,
             BoardPart::Lineups,
             BoardPart::Scoreboard,
             BoardPart::Pitchers,
             BoardPart::Controls,
             BoardPart::Colors}) {
        b.changed(part);
    }
}

// ---- Spots ----------------------------------------------------------------------------------------

// A move starts on a spot 1..9 and ends on 2..9, or on 0 (out) where an out is a possible end.
// Anything else is refused with the board's "invalid base " message; nothing is changed.
bool ScoringEngine::refuseSpots(qint16 fromBase, qint16 toBase, bool outAllowed)
{
    if (fromBase < SPOT_DUE_UP || fromBase > SPOT_LAST) {
        scoring::notice(QStringLiteral("invalid base ") + QString::number(fromBase));
        return true;
    }
    if (!((toBase >= SPOT_AT_BAT && toBase <= SPOT_LAST) || (outAllowed && toBase == 0))) {
        scoring::notice(QStringLiteral("invalid base ") + QString::number(toBase));
        return true;
    }
    return false;
}

qint32 ScoringEngine::fielderPlayerId(qint16 position) const
{
    if (position < 1 || position > FIELDER_COUNT) {
        return 0;
    }
    // By the position column, as the fielder labels are filled: a line-up with a gap must not
    // credit the player of the next row.
    const BoardGrid& grid = m_board.ssDefense;
    for (int r = 1; r < grid.rows(); ++r) {
        const qint64 id = qint64(platform::val(grid.textMatrix(r, LINEUP_ID)));
        if (qint64(platform::val(grid.textMatrix(r, LINEUP_POS))) == position && id > 0) {
            return qint32(id);
        }
    }
    return 0;
}

// The player ids of the positions typed between the first open and the first close bracket of
// typed ("[6-3]" or " <6>"), as open id "-" id ... close; positions nobody plays are left out.
// The walk reads the number where it stands; after a position that names a player it goes on after
// the next "-". A number that names nobody ("11") is passed over whole, so that its last digit is
// not read again as a position of its own; any other character is passed over by itself.
QString ScoringEngine::fielderIds(const QString& typed, QChar open, QChar close) const
{
    const qsizetype first = typed.indexOf(open);
    const qsizetype last = typed.indexOf(close);
    if (first < 0 || last <= first) {
        return QString();
    }
    const QString inner = typed.mid(first + 1, last - first - 1);
    QString out;
    qsizetype i = 0;
    while (i < inner.size()) {
        qsizetype end = i;
        while (end < inner.size() && inner.at(end) >= u'0' && inner.at(end) <= u'9') {
            ++end;
        }
        if (end == i) {
            ++i;
            continue;
        }
        const double position = platform::val(inner.mid(i, end - i));
        const qint32 id = position >= 1 && position <= FIELDER_COUNT ? fielderPlayerId(qint16(position)) : 0;
        if (id == 0) {
            i = end;
            continue;
        }
        out += (out.isEmpty() ? open : u'-') + QString::number(id);
        const qsizetype dash = inner.indexOf(u'-', end);
        if (dash < 0) {
            break;
        }
        i = dash + 1;
    }
    return out.isEmpty() ? out : out + close;
}

// ---- The play step ---------------------------------------------------------------------------------

bool ScoringEngine::fmDoPlay(qint16 fromBase, qint16 toBase, const QList<qint16>& allowedPlays)
{
    if (isPending(fromBase) && toBase == 0 && m_board.bPendingForced[size_t(fromBase)]) {
        return false; // a runner forced on cannot be put out
    }
    if (refuseSpots(fromBase, toBase, true)) {
        return false;
    }
    if (!m_board.lblOff[size_t(fromBase)].visible) {
        return false; // nobody stands there: there is no move to record
    }
    const auto plateState = [this] {
        return qint16(m_board.lblOff[SPOT_AT_BAT].visible ? 1 : 0);
    };

    fmEnableControls(2);
    m_playPanelOpen = true;
    std::optional<PlayAnswer> answer;
    try {
        if (m_playStep) {
            answer = m_playStep->choosePlay(
                PlayRequest {fromBase, toBase, offeredPlays(fromBase, toBase, allowedPlays), m_board.iHitLocation});
        }
    } catch (...) {
        m_playPanelOpen = false;
        fmRestoreRunnerColors(fromBase);
        fmEnableControls(plateState());
        throw;
    }
    m_playPanelOpen = false;
    fmRestoreRunnerColors(fromBase);

    bool applied = false;
    if (answer) {
        m_board.lneBallHitToVisible = false;
        m_board.changed(BoardPart::Runners);
        try {
            applied = fmApplyPlay(*answer);
        } catch (...) {
            fmEnableControls(plateState());
            throw;
        }
        if (!applied) {
            fmEnableControls(plateState());
        }
    } else {
        fmEnableControls(plateState());
    }

    if (APPGLOB::giInningRecap != 0 && APPGLOB::gbInningRecapPending && m_inningRecap) {
        m_inningRecap->showInningRecap(*this);
    }
    return applied;
}

bool ScoringEngine::playPanelOpen() const
{
    return m_playPanelOpen;
}

void ScoringEngine::fmBlinkRunner(qint16 spot)
{
    if (spot < SPOT_DUE_UP || spot > SPOT_LAST) {
        return;
    }
    BoardLabel& label = m_board.lblOff[size_t(spot)];
    std::swap(label.backColor, label.foreColor);
    m_board.changed(BoardPart::Colors); // the board paints label colours with the team colours
}

void ScoringEngine::fmRestoreRunnerColors(qint16 spot)
{
    if (spot < SPOT_DUE_UP || spot > SPOT_LAST) {
        return;
    }
    BoardLabel& label = m_board.lblOff[size_t(spot)];
    const BoardLabel& dueUp = m_board.lblOff[SPOT_DUE_UP];
    if (label.backColor == dueUp.backColor && label.foreColor == dueUp.foreColor) {
        return;
    }
    label.backColor = dueUp.backColor;
    label.foreColor = dueUp.foreColor;
    m_board.changed(BoardPart::Colors);
}

// ---- Applying a play --------------------------------------------------------------------------------

bool ScoringEngine::fmApplyPlay(const PlayAnswer& play)
{
    if (play.playIndex < 1 || play.playIndex > APPGLOB::giPlayCodeCount) {
        return false;
    }
    if (refuseSpots(play.fromBase, play.toBase, true)) {
        return false;
    }
    inPlayUnit([&] { applyPlay(play); });
    return true;
}

void ScoringEngine::applyPlay(PlayAnswer answer)
{
    const qint16 playIndex = answer.playIndex;
    const qint16 fromBase = answer.fromBase;
    const qint16 toBase = answer.toBase;
    QString& fielders = answer.fielders;
    QString& flags = answer.flags;
    const QString& descSuffix = answer.descSuffix;
    const QString& pitcherTag = answer.pitcherTag;
    const QString& comment = answer.comment;
    const APPGLOB::PlayCode& play = APPGLOB::gPlayCodes[size_t(playIndex)];
    const auto& off = m_board.lblOff;

    // Codes: the play's letters, "G" for a home run with the bases loaded, "F" for a runner leaving
    // a pending spot or forced ahead of a pending runner, "." for the batter, then the flags.
    QString codes = play.Code;
    if (codes.contains(u'4') && off[SPOT_FIRST].visible && off[SPOT_SECOND].visible && off[SPOT_THIRD].visible) {
        codes += code::GRAND_SLAM;
    }
    if (isPending(fromBase)) {
        flags += code::FORCED;
    } else if (fromBase >= SPOT_SECOND && toBase <= SPOT_THIRD && off[size_t(fromBase + 3)].visible) {
        flags += code::FORCED;
    }
    if (fromBase == SPOT_AT_BAT) {
        flags += code::BATTER_DONE;
    }
    for (QChar c : flags) {
        if (!codes.contains(c)) {
            codes += c;
        }
    }

    const RunnerTag mover = tagInfo(fromBase);
    const QString jersey = off[size_t(fromBase)].caption;
    const QString moverId = QString::number(mover.playerId);

    const QChar pitch = lastPitchLetter(play.Category);
    if (!pitch.isNull()) {
        fmAddPlay(
            QString(code::PITCH), QString(pitch), false, false, jersey, 0, 0, mover.sequence, moverId, mover.slot);
    }
    if (codes.contains(u'O') && codes.contains(u'K') && fielders.isEmpty()) {
        fielders = QStringLiteral("[2]"); // a strikeout's putout goes to the catcher
    }
    if (codes.contains(u'Q') || codes.contains(u'W')) {
        fmUpdatePitcher(CURRENT_PITCHER, QString(), 0, 0, 0, 0, 1);
    } else if (codes.contains(u'~') || codes.contains(u'K')) {
        fmUpdatePitcher(CURRENT_PITCHER, QString(), 0, 0, 0, 1, 0);
    }

    QString playerText = moverId + fielderIds(fielders, u'[', u']') + fielderIds(descSuffix, u'<', u'>') + pitcherTag;

    QString text = codes.contains(u'9') ? play.Description : PLAY_INDENT + jersey + u' ' + play.Description;
    if (toBase >= SPOT_FIRST && toBase <= SPOT_THIRD) {
        text += QStringLiteral("->") + QString::number(toBase - 2);
    }
    text += u' ' + fielders + descSuffix;
    if (codes.contains(u'4')) {
        text = rightTrimmed(text) + QStringLiteral(" (RBI)");
    }
    if (toBase >= SPOT_FIRST && !playerText.contains(u'(')) {
        // A batter (or the tie-break runner) is charged to the pitcher on the mound, as his tag will
        // be; a runner keeps the pitcher his tag names.
        const qint32 pitcher = fromBase <= SPOT_AT_BAT ? pitcherChargedWithBatter(*this, playIndex) : mover.pitcherId;
        playerText += u'(' + QString::number(pitcher) + u')';
    }

    fmAddPlay(codes, text, true, true, jersey, fromBase, toBase, mover.sequence, playerText, mover.slot);
    if (!comment.isEmpty()) {
        fmAddPlay(QString(code::COMMENT),
            COMMENT_INDENT + comment,
            true,
            true,
            jersey,
            0,
            0,
            mover.sequence,
            playerText,
            mover.slot);
    }

    if (codes.contains(u'R')) {
        fmAddRuns(m_game.giInning, m_game.giHalf, 1);
        m_board.lblOff[SPOT_SCORED].clear();
        m_board.changed(BoardPart::Runners);
    }
    if (containsAny(codes, u"1234")) {
        fmAddHits(m_game.giHalf, 1);
    }
    if (codes.contains(u'E')) {
        fmAddErrors(qint16(3 - m_game.giHalf), 1); // once per play, however many fielders erred
    }

    if (toBase != 0) {
        moveRunner(playIndex, fromBase, toBase, answer.autoAdvance);
    } else if (codes.contains(u'5')) {
        if (fromBase == SPOT_DUE_UP) {
            m_board.lblOff[SPOT_DUE_UP].clear(); // the skipped batter
            m_board.changed(BoardPart::Runners);
        }
    } else if (codes.contains(u'9')) {
        if (m_board.iOuts >= 2) {
            fmRecordOut(fromBase);
        } else {
            ++m_board.iOuts;
            fmShowCount();
        }
    } else {
        fmRecordOut(fromBase);
    }

    if (fromBase == SPOT_AT_BAT) {
        m_board.iBalls = 0;
        m_board.iStrikes = 0;
        fmShowCount();
    }
    fmEnableControls(m_board.lblOff[SPOT_AT_BAT].visible ? 1 : 0);
}

// ---- Runner moves --------------------------------------------------------------------------------

bool ScoringEngine::fmMoveRunner(qint16 playType, qint16 fromBase, qint16 toBase, bool autoAdvance)
{
    if (refuseSpots(fromBase, toBase, false)) {
        return false;
    }
    inPlayUnit([&] { moveRunner(playType, fromBase, toBase, autoAdvance); });
    return true;
}

void ScoringEngine::applyForcedAdvance(qint16 playIndex, qint16 fromBase, qint16 toBase)
{
    applyPlay(
        PlayAnswer {.playIndex = playIndex, .fromBase = fromBase, .toBase = toBase, .flags = QStringLiteral("F")});
}

void ScoringEngine::moveRunner(qint16 playType, qint16 fromBase, qint16 toBase, bool autoAdvance)
{
    if (fromBase == SPOT_DUE_UP && toBase == SPOT_AT_BAT) {
        batterToPlate();
        return;
    }
    auto& off = m_board.lblOff;
    const qint16 moverSequence = tagInfo(fromBase).sequence;

    if (!autoAdvance) {
        // Runners in the way who batted before the mover make room: each goes pending toward the
        // base after the mover's target. Only the bases can hold such a runner.
        const qint16 from = isPending(fromBase) ? qint16(fromBase - 4) : fromBase;
        for (qint16 i = std::max<qint16>(qint16(from + 1), SPOT_FIRST); i <= toBase && i <= SPOT_THIRD; ++i) {
            if (off[size_t(i)].visible && tagInfo(i).sequence <= moverSequence) {
                fmAnimateRunner(i, toBase, 1);
                fmSetPendingRunner(i, toBase, false);
            }
        }
    } else if (playType == APPGLOB::giHomeRunPlay) {
        for (qint16 i = SPOT_THIRD; i >= SPOT_FIRST; --i) {
            if (off[size_t(i)].visible) {
                fmAnimateRunner(i, qint16(i + 1), 1);
                fmSetPendingRunner(i, SPOT_SCORED, true);
            }
        }
    } else if (playType == APPGLOB::giWalkPlay || playType == APPGLOB::giIntentionalWalkPlay
        || playType == APPGLOB::giHitByPitchPlay) {
        // The forced runners: those on the bases from the target up to the first empty one.
        qint16 empty = toBase;
        while (empty <= SPOT_THIRD && off[size_t(empty)].visible) {
            ++empty;
        }
        for (qint16 j = qint16(empty - 1); j >= toBase; --j) {
            if (j == SPOT_THIRD) {
                fmAnimateRunner(SPOT_THIRD, SPOT_SCORED, 1);
                fmSetPendingRunner(SPOT_THIRD, SPOT_SCORED, true);
            } else if (j == SPOT_SECOND) {
                applyForcedAdvance(APPGLOB::giAdvanceToThirdPlay, SPOT_SECOND, SPOT_THIRD);
            } else if (j == SPOT_FIRST) {
                applyForcedAdvance(APPGLOB::giAdvanceToSecondPlay, SPOT_FIRST, SPOT_SECOND);
            }
        }
    } else if (playType == APPGLOB::giIllegalPitchPlay || playType == APPGLOB::giRunOnIllegalPitchPlay) {
        // Every runner moves up one base, lead runner first; the mover makes his own move.
        for (qint16 i = SPOT_THIRD; i >= SPOT_FIRST; --i) {
            if (!off[size_t(i)].visible) {
                continue;
            }
            if (i == fromBase) {
                moveRunner(playType, fromBase, toBase, false);
            } else if (i == SPOT_FIRST) {
                applyForcedAdvance(APPGLOB::giIllegalPitchPlay, SPOT_FIRST, SPOT_SECOND);
            } else if (i == SPOT_SECOND) {
                applyForcedAdvance(APPGLOB::giIllegalPitchPlay, SPOT_SECOND, SPOT_THIRD);
            } else {
                fmAnimateRunner(SPOT_THIRD, SPOT_SCORED, 1);
                fmSetPendingRunner(SPOT_THIRD, SPOT_SCORED, true);
            }
        }
        return;
    } else {
        const QString name = playType >= 1 && playType <= APPGLOB::giPlayCodeCount
            ? APPGLOB::gPlayCodes[size_t(playType)].Description
            : QString();
        scoring::notice(QStringLiteral("No action defined for autoadvance play type '") + name + u'\'');
    }

    // The move itself.
    fmAnimateRunner(fromBase, toBase, 0);
    BoardLabel& source = off[size_t(fromBase)];
    if (toBase != SPOT_SCORED) {
        BoardLabel& target = off[size_t(toBase)];
        target.caption = source.caption;
        target.visible = true;
        RunnerTag tag = tagInfo(fromBase);
        if (fromBase == SPOT_AT_BAT || (fromBase == SPOT_DUE_UP && toBase == SPOT_SECOND)) {
            tag.pitcherId = pitcherChargedWithBatter(*this, playType); // his runs are this pitcher's
        }
        fmSetTagInfo(toBase, tag.sequence, tag.playerId, tag.slot, tag.pitcherId);
    }
    source.clear();
    source.backColor = off[SPOT_DUE_UP].backColor;
    source.foreColor = off[SPOT_DUE_UP].foreColor;
    m_board.changed(BoardPart::Runners);
    if (fromBase == SPOT_AT_BAT) {
        m_board.iBalls = 0;
        m_board.iStrikes = 0;
        fmShowCount();
        if (m_board.iPlayEntryState != 2) {
            fmEnableControls(0); // a batter moved outside the panel: nobody at the plate now
        }
    }
    if (isPending(fromBase)) {
        m_board.iPendingTarget[size_t(fromBase)] = 0;
        m_board.bPendingForced[size_t(fromBase)] = false;
    }
}

void ScoringEngine::fmSetPendingRunner(qint16 spot, qint16 toSpot, bool forced)
{
    if (spot < SPOT_FIRST || spot > SPOT_THIRD || !m_board.lblOff[size_t(spot)].visible) {
        return;
    }
    BoardLabel& base = m_board.lblOff[size_t(spot)];
    BoardLabel& pending = m_board.lblOff[size_t(spot + 4)];
    pending.visible = true;
    pending.caption = base.caption;
    const RunnerTag tag = tagInfo(spot);
    fmSetTagInfo(qint16(spot + 4), tag.sequence, tag.playerId, tag.slot, tag.pitcherId);
    base.clear();
    m_board.iPendingTarget[size_t(spot + 4)] = toSpot == SPOT_SCORED ? qint16(SPOT_SCORED) : qint16(toSpot + 1);
    m_board.bPendingForced[size_t(spot + 4)] = forced;
    m_board.changed(BoardPart::Runners);
}

void ScoringEngine::fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg)
{
    m_board.animateRunner(fromSpot, toSpot, halfLeg);
}

// ---- Outs and the side change --------------------------------------------------------------------

void ScoringEngine::fmRecordOut(qint16 spot)
{
    inPlayUnit([&] {
        if (spot == SPOT_AT_BAT) {
            m_board.iBalls = 0;
            m_board.iStrikes = 0;
        }
        ++m_board.iOuts;
        if (m_board.iOuts < 3) {
            fmShowCount();
            if (spot >= SPOT_DUE_UP && spot <= SPOT_LAST) {
                m_board.lblOff[size_t(spot)].clear();
                m_board.changed(BoardPart::Runners);
            }
            fmEnableControls(0);
            return;
        }

        fmMarkLeftOnBase(spot);
        if (spot != SPOT_AT_BAT && m_board.lblOff[SPOT_AT_BAT].visible) {
            // A runner made the third out while a batter was at bat: that batter leads off his
            // side's next half-inning, so the slot goes back from the batter due up to him.
            qint16& slot = m_game.giHalf == 2 ? m_game.giHomeBatterSlot : m_game.giVisitorBatterSlot;
            if (slot == 0) {
                scoring::notice(QStringLiteral("fmPlayUndo Problem"));
            } else {
                slot = slot <= 1 ? battingTeamBatters() : qint16(slot - 1);
            }
        }
        const int row = m_game.giHalf == 2 ? 2 : 1;
        if (m_game.giInning >= 1 && m_game.giInning <= RHE_LAST_INNING
            && m_board.GrdRHE.textMatrix(row, m_game.giInning).isEmpty()) {
            m_board.GrdRHE.setTextMatrix(row, m_game.giInning, QStringLiteral("0"));
            m_board.changed(BoardPart::Scoreboard);
        }
        m_game.giHalf = qint16(3 - m_game.giHalf);
        if (m_game.giHalf == 1) {
            ++m_game.giInning;
        }
        if (APPGLOB::giInningRecap != 0 && m_inningRecap) {
            m_inningRecap->loadInningRecap(*this);
        }
        fmNewHalfInning(true);
        fmStartHalfInning();
    });
}

} // namespace scoring
