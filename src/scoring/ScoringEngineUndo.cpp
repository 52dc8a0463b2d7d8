// Undo: taking back the last play group, reopening the half-inning before when it reaches back.

#include <algorithm>

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"
#include "scoring/GameRecord.h"
#include "scoring/Jersey.h"
#include "scoring/Notice.h"
#include "scoring/PlayCodes.h"
#include "scoring/ScoringEngineUnit.h"
#include "scoring/ScoringText.h"
#include "scoring/StoredPlay.h"

namespace scoring {

namespace {

const QString F_ID = QStringLiteral("ID");
const QString F_CODES = QStringLiteral("Codes");
const QString F_DESC = QStringLiteral("Desc");
// The letters of the plays a runner scores on by themselves (wild pitch, passed ball, illegal
// pitch, steal), as against a plain run that completes the play before it.
constexpr QStringView RUN_ON_ITS_OWN_PLAY = u"LCZS";

// Moves the recordset onto the row with this key; false when it is gone. The rows an undo looks
// for are the newest, so the search starts at the end.
bool seekRow(dao::Recordset& rs, qint64 rowId)
{
    return rs.findLast([rowId](const dao::Recordset& r) { return r.field(F_ID).toLongLong() == rowId; });
}

qint16& battingSlot(CurrentGame& game)
{
    return game.giHalf == 2 ? game.giHomeBatterSlot : game.giVisitorBatterSlot;
}

// The pitch letter the batter's play of this row ended his at-bat with ("P" ball in play, "B" ball,
// "S" strike), or none ("Other", "Out-Other"). The play is found by its name in the row's text
// among the plays offered for the move; a row whose text names none of them (rewritten by the play
// editor) is judged by its codes.
QChar pitchLetterOfPlay(const StoredPlay& row)
{
    const qint16 to = row.baseTo >= SPOT_FIRST && row.baseTo <= SPOT_SCORED ? row.baseTo : qint16(0);
    const QString text = row.desc + u' ';
    for (const PlayOffer& offer : offeredPlays(SPOT_AT_BAT, to)) {
        const QString named = u' ' + offer.description + (to >= SPOT_FIRST && to <= SPOT_THIRD ? u"->" : u" ");
        if (!text.contains(named)) {
            continue;
        }
        const QString& category = APPGLOB::gPlayCodes[size_t(offer.playIndex)].Category;
        for (QChar letter : {u'P', u'B', u'S'}) {
            if (category.contains(letter)) {
                return letter;
            }
        }
        return {};
    }
    if (row.has(u'?')) {
        return {};
    }
    if (row.hasAny(u"WQH")) {
        return u'B';
    }
    return row.has(u'K') ? QChar(u'S') : QChar(u'P');
}

} // namespace

// ---- The command -----------------------------------------------------------------------------------

void ScoringEngine::mnuUndo_Click()
{
    if (m_undoInProgress || !m_game.grsPlays || m_game.glCurrentGameID == 0) {
        return;
    }
    const GameStatus status = gameStatus();
    if (status == GameStatus::None || closesPlayEntry(status)) {
        return;
    }

    FlagGuard busy(m_undoInProgress);

    dao::Recordset& rs = plays();
    if (rs.recordCount() < 3) {
        return;
    }

    // Walk back to the play to take back: rows without text, runners scoring on a plain run,
    // forced advances and comments belong to the play before them; start rows of a half-inning
    // are crossed (the half-inning before is reopened). The batter's own play always stops the
    // walk (a hit by pitch or an interference carries the forced-advance letter too), and so does
    // a run scored on a play of its own (wild pitch, passed ball, illegal pitch, steal).
    // The substitution rows of one save are a group of their own: they are taken back whole and
    // alone, never with the play, the pitch or the save before them (rows written before saves
    // were marked: all substitution rows in a row).
    bool inGroup = false;
    bool crossedStart = false;
    bool found = false;
    qint64 startRowId = 0;
    QString question;
    const auto rowBefore = [&rs](qint64& id) {
        rs.movePrevious();
        if (rs.eof()) {
            rs.moveFirst();
        }
        id = rs.field(F_ID).toLongLong();
    };
    for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
        const QString desc = rs.field(F_DESC).toString();
        const QString codes = rs.field(F_CODES).toString();
        if (rightTrimmed(desc).isEmpty()) {
            continue;
        }
        const bool substitution = codes.contains(u'V') || codes.contains(u'D');
        if (substitution) {
            inGroup = true;
            question = desc;
            if (rs.field(QStringLiteral("BaseTo")).toLongLong() == SUBSTITUTION_SAVE_START) {
                // The first row of the last save: an earlier save is a play group of its own.
                found = true;
                rowBefore(startRowId);
                break;
            }
            continue;
        }
        if (inGroup) {
            found = true;
            startRowId = rs.field(F_ID).toLongLong();
            break;
        }
        const qint64 baseFrom = rs.field(QStringLiteral("BaseFrom")).toLongLong();
        if (baseFrom != SPOT_AT_BAT) {
            const bool runnerScoring = codes.contains(u'R') && !codes.contains(u'4');
            const bool ownPlay = std::any_of(RUN_ON_ITS_OWN_PLAY.begin(), RUN_ON_ITS_OWN_PLAY.end(), [&codes](QChar c) {
                return codes.contains(c);
            });
            if (runnerScoring && !ownPlay) {
                continue;
            }
            if (!runnerScoring && (codes.contains(u'P') || codes.contains(u'T'))) {
                crossedStart = true;
                continue;
            }
            // Runners forced on, the further outs of a switch of innings (from spot 1), comments
            // (which have no spot).
            if (!runnerScoring && (codes.contains(u'F') || codes.contains(u'+'))) {
                continue;
            }
        }
        // The play itself: it and everything after it go.
        question = desc;
        found = true;
        rowBefore(startRowId);
        break;
    }
    rs.moveLast();
    if (!found) {
        return; // nothing but start rows, forced runners or substitutions: nothing to take back
    }

    if (platform::msgBox(QStringLiteral("Undo '") + question + QStringLiteral("'?"), platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes) {
        return;
    }
    inPlayUnit([&] { undoAfter(startRowId, crossedStart); });
}

// Takes back every row after the start row, newest plate appearance first, then puts the board in
// order: the line-ups after substitutions, the half-inning's runners from its remaining rows, the
// reopened half-inning's marks, the open last row, the batters brought up and the due-up batter.
void ScoringEngine::undoAfter(qint64 startRowId, bool crossedStart)
{
    dao::Recordset& rs = plays();
    if (crossedStart) {
        reopenHalfInning();
    }

    struct Later
    {
        qint64 id;
        qint16 pos;
        bool substitution;
    };

    std::vector<Later> later;
    if (seekRow(rs, startRowId)) {
        for (rs.moveNext(); !rs.eof(); rs.moveNext()) {
            const StoredPlay r = StoredPlay::read(rs);
            later.push_back({r.id, r.pos, r.has(u'V') || r.has(u'D')});
        }
    }
    // The newest plate appearance first (the greatest sequence), its rows from the last to the
    // first; rows of no player (start rows, open rows) at the end.
    std::reverse(later.begin(), later.end());
    std::stable_sort(later.begin(), later.end(), [](const Later& a, const Later& b) { return a.pos > b.pos; });
    bool substitutions = false;
    for (const Later& row : later) {
        substitutions = substitutions || row.substitution;
        fmPlayUndo(row.id);
    }

    auto& off = m_board.lblOff;
    if (substitutions) {
        // The line-ups as the roster has them again.
        fmFillRosterGrids();
        fmArrangeGrids();
    }
    // The batter and the runners are placed from the rows that stay, as a reload places them: a
    // runner pushed on by an undone row is back on his base, one pushed by an earlier play keeps
    // his pending spot and whether he was forced (neither is in any row of his own).
    fmRestoreRunners();
    if (crossedStart) {
        fmClearLeftOnBase();
    }

    // The last row is again what it was before the undone play: the record collecting the pitches
    // of the batter at the plate, or else the open row every closed record leaves behind it, so
    // that the next record fills it and is stored as it was the first time (with no blank of a
    // new row in front).
    rs.moveLast();
    if (!rs.eof() && !rightTrimmed(rs.field(F_DESC).toString()).isEmpty()
        && !rs.field(F_CODES).toString().contains(u'B')) {
        appendPlayRow(false);
    }

    // The batters brought up in this half-inning, from its rows.
    qint16 broughtUp = 0;
    qint16 lastSlot = 0;
    for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
        const QString codes = rs.field(F_CODES).toString();
        if (codes.contains(u'T')) {
            break;
        }
        if (codes.contains(u'A') || codes.contains(u'5')) {
            if (broughtUp == 0) {
                lastSlot = qint16(rs.field(QStringLiteral("BattingOrder")).toLongLong());
            }
            ++broughtUp;
        }
    }
    rs.moveLast();
    if (off[SPOT_DUE_UP].visible) {
        m_board.iBattersUp = qint16(broughtUp + 1);
    } else {
        // The batter to bring up: after the last one of a reopened half-inning, else the one the
        // slot names (the batter who was due up).
        if (crossedStart && broughtUp > 0) {
            battingSlot(m_game) = lastSlot;
            m_board.iBattersUp = broughtUp;
        } else {
            m_board.iBattersUp = 0;
        }
        const qint16 before = m_board.iBattersUp;
        fmNextOnDeck(1);
        m_board.iBattersUp = qint16(broughtUp + (m_board.iBattersUp - before));
    }
    fmShowCount();
    fmEnableControls(off[SPOT_AT_BAT].visible ? 1 : 0);
}

// The half-inning before comes back: side and inning, three outs (the undone out brings them to
// two), nobody due up, its colours and line-ups.
void ScoringEngine::reopenHalfInning()
{
    const qint16 closingInning = m_game.giInning;
    const qint16 closingHalf = m_game.giHalf;
    m_game.giHalf = qint16(3 - m_game.giHalf);
    if (m_game.giHalf == 2) {
        --m_game.giInning;
    }
    m_board.iOuts = 3;
    m_board.iBattersUp = 0;
    m_board.lblOff[SPOT_DUE_UP].clear();
    // The reopened half-inning is open again: the "0" its third out wrote goes (a cell with runs
    // never reads "0"), and a taken-back extra inning loses its heading.
    const int row = m_game.giHalf == 2 ? 2 : 1;
    if (m_game.giInning >= 1 && m_game.giInning <= RHE_LAST_INNING
        && m_board.GrdRHE.textMatrix(row, m_game.giInning) == u"0") {
        m_board.GrdRHE.setTextMatrix(row, m_game.giInning, QString());
    }
    if (closingHalf == 1 && closingInning > m_game.giGameInnings && closingInning <= RHE_LAST_INNING) {
        m_board.GrdRHE.setTextMatrix(0, closingInning, QString());
    }
    m_board.changed(BoardPart::Runners);
    m_board.changed(BoardPart::Scoreboard);
    APPGLOB::gmSetGameColors(m_game, m_board);
    fmFillRosterGrids();
    fmArrangeGrids();
}

// ---- One row ---------------------------------------------------------------------------------------

void ScoringEngine::fmPlayUndo(qint64 rowId)
{
    dao::Recordset& rs = plays();
    if (!seekRow(rs, rowId)) {
        return;
    }
    StoredPlay r = StoredPlay::read(rs);
    r.codes = leftTrimmed(r.codes);
    const qint32 playerNo = r.player();
    const auto deleteRow = [&] {
        removePlayLogItem(r.id);
        if (seekRow(rs, r.id)) {
            rs.deleteRecord();
        }
        rs.moveLast();
    };

    if (r.has(u'T') || (r.has(u'P') && !r.has(u'D') && !r.has(u'V'))) {
        unregisterPitcher(r.id);
        deleteRow();
        return;
    }
    if (r.has(u'R')) {
        fmAddRuns(m_game.giInning, m_game.giHalf, -1);
    }
    if (r.has(u'9')) {
        m_board.iBattersUp = 1;
    }
    if (r.hasAny(u"1234")) {
        fmAddHits(m_game.giHalf, -1);
    }
    if (r.has(u'E')) {
        fmAddErrors(qint16(3 - m_game.giHalf), -1);
    }
    if (r.has(u'O')) {
        --m_board.iOuts;
    }
    if ((r.has(u'A') || r.has(u'5')) && m_board.iBattersUp > 1) {
        --m_board.iBattersUp;
    }

    auto& off = m_board.lblOff;
    if (r.has(u'D') || r.has(u'V')) {
        // Back to the slot and position he had. A pitcher who left the mound is the pitcher again
        // through his successor's row, whose registration goes with it; the swap registers nobody.
        const StoredPlay::Substitution sub = r.substitution();
        fmSwapPlayers(playerNo, sub.oldOrd, sub.oldPos, sub.oldPos, r.has(u'V'), true);
        unregisterPitcher(r.id);
    } else {
        if (!r.has(u'8') && r.baseFrom >= SPOT_DUE_UP && r.baseFrom <= SPOT_THIRD) {
            // Back where he came from, or into the pending spot of that base when a runner who
            // batted after him stands there or ahead.
            qint16 spot = r.baseFrom;
            qint16 pushedBy = 0;
            if (spot >= SPOT_FIRST) {
                for (qint16 s = spot; s <= SPOT_THIRD; ++s) {
                    if (off[size_t(s)].visible && tagInfo(s).sequence > r.pos) {
                        pushedBy = s;
                        break;
                    }
                }
                if (pushedBy != 0) {
                    m_board.iPendingTarget[size_t(spot + 4)] = qint16(std::min<int>(pushedBy + 1, SPOT_SCORED));
                    m_board.bPendingForced[size_t(spot + 4)] = false;
                    spot = qint16(spot + 4);
                }
            }
            BoardLabel& label = off[size_t(spot)];
            label.caption = rosterJersey(playerNo);
            label.visible = true;
            // Due up or at the plate nobody is charged to a pitcher yet.
            const qint32 pitcher = spot <= SPOT_AT_BAT ? -1 : r.pitcher();
            fmSetTagInfo(spot, r.pos, playerNo, r.battingOrder, pitcher);
        }
        if (r.baseTo >= 1 && r.baseTo <= SPOT_LAST && off[size_t(r.baseTo)].visible) {
            // Only when he stands there: the tie-break runner shares the lead-off's sequence, so the
            // row's player tells them apart.
            const RunnerTag there = tagInfo(r.baseTo);
            if (there.sequence == r.pos && there.playerId == playerNo) {
                off[size_t(r.baseTo)].clear();
            }
        }
        m_board.changed(BoardPart::Runners);
        if (r.has(u'5') || r.has(u'A')) {
            qint16& slot = battingSlot(m_game);
            if (slot == 0) {
                scoring::notice(QStringLiteral("fmPlayUndo Problem"));
            } else {
                slot = slot <= 1 ? battingTeamBatters() : qint16(slot - 1);
            }
            m_game.giBatterSeq = qint16(r.pos - 1);
        }
    }

    if (r.has(u'B')) {
        qint16 balls = 0;
        qint16 strikes = 0;
        qint16 pitches = 0;
        fmCountPitches(true, r.desc, 0, balls, strikes, pitches);
        if (pitches != 0) {
            takeOffPitcher(r.id, balls, strikes, pitches, 0, 0);
        }
        qint16 total = 0;
        fmCountPitches(false, r.desc, -1, m_board.iBalls, m_board.iStrikes, total);
    }
    if (r.has(u'Q') || r.has(u'W')) {
        takeOffPitcher(r.id, 0, 0, 0, 0, 1);
    } else if (r.has(u'~') || r.has(u'K')) {
        takeOffPitcher(r.id, 0, 0, 0, 1, 0);
    }

    deleteRow();
    if (r.has(u'V')) {
        return;
    }
    if (r.baseFrom == SPOT_AT_BAT) {
        removeLastPitchLetter(pitchLetterOfPlay(r));
    }
    m_board.iBalls = std::max<qint16>(m_board.iBalls, 0);
    m_board.iStrikes = std::max<qint16>(m_board.iStrikes, 0);
    fmShowCount();
}

// After the batter's own play is undone: the pitch letter that play wrote into his at-bat record
// (the last letter of the latest row holding pitches) goes, and only when it is that letter, so a
// play that wrote none ("Other", "Out-Other") never takes a real pitch away. The count is then the
// at-bat's remaining letters.
void ScoringEngine::removeLastPitchLetter(QChar letter)
{
    m_board.iBalls = 0;
    m_board.iStrikes = 0;
    dao::Recordset& rs = plays();
    bool looked = false;
    for (rs.moveLast(); !rs.eof() && rs.recordCount() >= 3; rs.movePrevious()) {
        const QString codes = rs.field(F_CODES).toString();
        QString desc = rs.field(F_DESC).toString();
        bool deleted = false;
        if (codes.contains(u'B')) {
            const qsizetype colon = desc.indexOf(u':');
            const bool hasLetters = colon >= 0 ? colon + 1 < desc.size() : !desc.isEmpty();
            if (!looked && hasLetters) {
                looked = true;
                if (!letter.isNull() && desc.endsWith(letter)) {
                    desc.chop(1);
                    qint16 balls = 0;
                    qint16 strikes = 0;
                    qint16 pitches = 0;
                    fmCountPitches(true, QString(letter), 0, balls, strikes, pitches);
                    const qint64 id = rs.field(F_ID).toLongLong();
                    takeOffPitcher(id, balls, strikes, pitches, 0, 0);
                    if (desc.trimmed().isEmpty()) {
                        removePlayLogItem(id);
                        rs.deleteRecord();
                        deleted = true;
                    } else {
                        rs.edit();
                        rs.setField(F_DESC, desc);
                        rs.update();
                        PlayLogList& log = m_board.lstPlayLog;
                        for (int i = log.count() - 1; i >= 0; --i) {
                            if (log.item(i).hasItemData && log.item(i).itemData == id) {
                                log.setItemText(i, desc);
                                break;
                            }
                        }
                        m_board.changed(BoardPart::PlayLog);
                    }
                }
            }
            if (!deleted) {
                qint16 total = 0;
                fmCountPitches(false, desc, 1, m_board.iBalls, m_board.iStrikes, total);
            }
        }
        if (codes.contains(u'A')) {
            break; // the at-bat record starts the at-bat
        }
    }
    rs.moveLast();
}

void ScoringEngine::removePlayLogItem(qint64 rowId)
{
    PlayLogList& log = m_board.lstPlayLog;
    for (int i = log.count() - 1; i >= 0; --i) {
        if (log.item(i).hasItemData && log.item(i).itemData == rowId) {
            log.removeItem(i);
            break;
        }
    }
    log.listIndex = -1;
    m_board.changed(BoardPart::PlayLog);
}

// Takes counts of the Play row rowId back off the pitcher who threw them: the fielding side's
// pitcher registered last before that row was written. A pitcher who has been relieved since keeps
// his grid row, whose cells and walks and strikeouts go down; the current pitcher's counters too.
void ScoringEngine::takeOffPitcher(
    qint64 rowId, qint16 balls, qint16 strikes, qint16 pitches, qint16 strikeouts, qint16 walks)
{
    const bool home = m_game.giHalf != 2;
    const PitcherSide side = pitcherSide(m_board, m_game, home);
    qint16 row = side.rows;
    for (size_t i = side.entries.size(); i > 0; --i) {
        if (side.entries[i - 1].playRowId < rowId) {
            row = qint16(i);
            break;
        }
    }
    if (row >= side.rows || row < 1) {
        fmUpdatePitcher(CURRENT_PITCHER,
            QString(),
            qint16(-balls),
            qint16(-strikes),
            qint16(-pitches),
            qint16(-strikeouts),
            qint16(-walks));
        return;
    }
    const auto lessBy = [&side, row](int col, qint16 by) {
        const auto value = qint64(platform::val(side.grid.textMatrix(row, col)));
        side.grid.setTextMatrix(row, col, QString::number(value - by));
    };
    lessBy(PITCH_PITCHES, pitches);
    lessBy(PITCH_BALLS, balls);
    lessBy(PITCH_STRIKES, strikes);
    auto& totals = m_board.iPitcherTotals;
    if (size_t(row) < totals[0].size()) {
        totals[home ? 0 : 2][size_t(row)] = qint16(totals[home ? 0 : 2][size_t(row)] - walks);
        totals[home ? 1 : 3][size_t(row)] = qint16(totals[home ? 1 : 3][size_t(row)] - strikeouts);
    }
    m_board.changed(BoardPart::Pitchers);
}

// Takes back the pitcher-grid row that the Play row rowId registered ("P", "PD", "PV"), when it is
// its side's last: the pitcher before him is current again with the counts his row shows.
void ScoringEngine::unregisterPitcher(qint64 playRowId)
{
    for (const bool home : {false, true}) {
        const PitcherSide side = pitcherSide(m_board, m_game, home);
        if (side.entries.empty() || side.entries.back().playRowId != playRowId) {
            continue;
        }
        auto& totals = m_board.iPitcherTotals;
        if (side.rows >= 1) {
            side.grid.clearRows(side.rows, side.rows);
            if (size_t(side.rows) < totals[0].size()) {
                totals[home ? 0 : 2][size_t(side.rows)] = 0;
                totals[home ? 1 : 3][size_t(side.rows)] = 0;
            }
            --side.rows;
        }
        side.entries.pop_back();
        side.currentId = side.entries.empty() ? 0 : side.entries.back().playerId;
        const auto cell = [&side](int col) {
            return qint16(platform::val(side.grid.textMatrix(side.rows, col)));
        };
        side.pitches = side.rows >= 1 ? cell(PITCH_PITCHES) : qint16(0);
        side.balls = side.rows >= 1 ? cell(PITCH_BALLS) : qint16(0);
        side.strikes = side.rows >= 1 ? cell(PITCH_STRIKES) : qint16(0);
        side.currentNum = side.rows >= 1 ? jerseyPlayNum(side.grid.textMatrix(side.rows, PITCH_NUM)) : qint16(0);
        side.grid.row = side.rows;
        m_board.changed(BoardPart::Pitchers);
    }
}

void ScoringEngine::fmRestoreRunners()
{
    dao::Recordset& rs = plays();
    std::vector<StoredPlay> rows;
    for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
        StoredPlay r = StoredPlay::read(rs);
        if (leftTrimmed(r.codes).contains(u'T')) {
            break;
        }
        rows.push_back(std::move(r));
    }
    std::reverse(rows.begin(), rows.end());
    replayHalfInning(rows);
    rs.moveLast();
    fmShowCount();
    fmArrangeGrids(); // as the load ends: a fielder who has left is on no label
}

} // namespace scoring
