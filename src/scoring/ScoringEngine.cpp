/*
 * Holds the board and the current game for the scoring engine, and writes plays into the game's
 * Play recordset while mirroring them in the board's play log. fmAddPlay works inside one unit. It
 * finds or opens the row to write, merges the code letters and appends the description, then lets
 * mirrorInPlayLog update the log's last item and scroll. resyncPlays rebuilds the whole log from
 * the recordset. fmSetTagInfo writes runner tags onto the board's labels in RunnerTag's text form,
 * and tagInfo reads them back.
 */
#include "scoring/ScoringEngine.h"

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "scoring/Jersey.h"
#include "scoring/Notice.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringEngineUnit.h"
#include "scoring/ScoringText.h"
#include "scoring/TagInfo.h"

namespace scoring {

namespace {

const QString F_ID = QStringLiteral("ID");
const QString F_GAME_ID = QStringLiteral("GameID");
const QString F_CODES = QStringLiteral("Codes");
const QString F_DESC = QStringLiteral("Desc");
const QString F_NUM = QStringLiteral("Num");
const QString F_BASE_FROM = QStringLiteral("BaseFrom");
const QString F_BASE_TO = QStringLiteral("BaseTo");
const QString F_POS = QStringLiteral("Pos");
const QString F_PLAYER_ID = QStringLiteral("PlayerID");
const QString F_BATTING_ORDER = QStringLiteral("BattingOrder");
// The single space written into blank fields and appended to log texts.
const QString BLANK = QStringLiteral(" ");

// Shows the last 11 items of a list of 12 or more.
constexpr int PLAY_LOG_IN_VIEW = 11;

} // namespace

ScoringEngine::ScoringEngine() = default;

ScoringEngine::~ScoringEngine() = default;

BoardModel& ScoringEngine::board()
{
    return m_board;
}

const BoardModel& ScoringEngine::board() const
{
    return m_board;
}

const CurrentGame& ScoringEngine::game() const
{
    return m_game;
}

CurrentGame& ScoringEngine::editGame()
{
    return m_game;
}

void ScoringEngine::setPlayStep(PlayStep* step)
{
    m_playStep = step;
}

void ScoringEngine::setInningRecap(InningRecapPort* recap)
{
    m_inningRecap = recap;
}

dao::Recordset& ScoringEngine::plays()
{
    // Throws instead of handing back a reference when no game is open.
    if (!m_game.grsPlays) {
        throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No current game."));
    }
    return *m_game.grsPlays;
}

void ScoringEngine::resyncPlays()
{
    // Clearing first also resets the view and selection; without a recordset the log stays empty
    // but the board is still told.
    m_board.lstPlayLog.clear();
    if (m_game.grsPlays) {
        m_game.grsPlays->requery();
        for (m_game.grsPlays->moveFirst(); !m_game.grsPlays->eof(); m_game.grsPlays->moveNext()) {
            m_board.lstPlayLog.addItem(
                m_game.grsPlays->field(F_DESC).toString() + BLANK, m_game.grsPlays->field(F_ID).toLongLong());
        }
        // Leaves the recordset on its last row, where the writer expects it.
        m_game.grsPlays->moveLast();
        const int n = m_board.lstPlayLog.count();
        // Scrolls so the last 11 items show: 15 items give topIndex 4, and 11 or fewer give 0.
        m_board.lstPlayLog.topIndex = n > PLAY_LOG_IN_VIEW ? n - PLAY_LOG_IN_VIEW : 0;
    }
    m_board.changed(BoardPart::PlayLog);
}

// ---- Runner tags ---------------------------------------------------------------------------------

void ScoringEngine::fmSetTagInfo(qint16 base, qint16 sequence, qint32 id, qint16 batord, qint32 pitchid)
{
    // Bad input is reported but still written as long as the spot exists; for example, an id of 0
    // still lands in the tag.
    if (batord == 0 || base < 1 || base > SPOT_LAST || id == 0) {
        scoring::notice(QStringLiteral("fmSetTagInfo error.  Base=") + QString::number(base)
            + QStringLiteral(", sequence=") + QString::number(sequence) + QStringLiteral(",  id=") + QString::number(id)
            + QStringLiteral(", batord=") + QString::number(batord) + QStringLiteral(", pitchid=")
            + QString::number(pitchid));
    }
    if (base < 1 || base > SPOT_LAST) {
        return; // there is no such label to write
    }
    m_board.lblOff[size_t(base)].tag = RunnerTag {sequence, id, batord, pitchid}.text();
    m_board.changed(BoardPart::Runners);
}

RunnerTag ScoringEngine::tagInfo(qint16 base, qint32 pitcherIfMissing) const
{
    RunnerTag t;
    t.pitcherId = pitcherIfMissing;
    // pitcherId is preset, so it stays the value passed in unless gmGetTagInfo writes it.
    APPGLOB::gmGetTagInfo(m_board, base, t.sequence, t.playerId, t.slot, t.pitcherId);
    return t;
}

// ---- Play writer -----------------------------------------------------------------------------------

void ScoringEngine::appendPlayRow(bool blankTexts)
{
    dao::Recordset& rs = plays();
    rs.addNew();
    rs.setField(F_GAME_ID, m_game.glCurrentGameID);
    // Blank texts are single spaces, which trim to empty, so fmAddPlay still treats the row as
    // open.
    if (blankTexts) {
        rs.setField(F_CODES, BLANK);
        rs.setField(F_DESC, BLANK);
        rs.setField(F_PLAYER_ID, BLANK);
    }
    rs.update();
    // Moves to the new row so the next field reads and edits act on it.
    rs.moveLast();
}

void ScoringEngine::mirrorInPlayLog()
{
    dao::Recordset& rs = plays();
    const qint64 rowId = rs.field(F_ID).toLongLong();
    const QString desc = rs.field(F_DESC).toString();
    m_lastPlayRowId = rowId;
    PlayLogList& log = m_board.lstPlayLog;
    const int n = log.count();
    // When the last item's data matches the current row, a play added to that row rewrites the
    // item instead of adding another. The rewritten text gets no trailing blank.
    if (n > 0 && log.item(n - 1).hasItemData && log.item(n - 1).itemData == rowId) {
        log.setItemText(n - 1, desc);
    } else {
        log.addItem(desc + BLANK, rowId);
    }
    const int count = log.count();
    log.topIndex = count > PLAY_LOG_IN_VIEW ? count - PLAY_LOG_IN_VIEW : 0;
    m_board.changed(BoardPart::PlayLog);
}

void ScoringEngine::fmAddPlay(const QString& codes,
    const QString& desc,
    bool newRecord,
    bool closeRecord,
    const QString& num,
    qint16 baseFrom,
    qint16 baseTo,
    qint16 pos,
    const QString& playerId,
    qint16 battingOrder)
{
    // One thread and no event yielding in the engine: a second writer can only be a programmer error.
    Q_ASSERT(!m_board.bPlayWriterBusy);
    // FlagGuard holds bPlayWriterBusy for the whole call, including the pitcher updates at the
    // end.
    FlagGuard busy(m_board.bPlayWriterBusy);
    const bool isPitch = codes.contains(u'B');
    QString jersey = num;
    QString player = playerId;

    inUnit([&] {
        dao::Recordset& rs = plays();
        rs.moveLast();
        // A new record is opened only when the last row already has text, so an open blank row is
        // reused.
        if (newRecord && !rs.eof() && !rs.field(F_DESC).toString().trimmed().isEmpty()) {
            appendPlayRow(true);
        }
        rs.moveLast();
        if (rs.eof()) {
            appendPlayRow(true); // every game ends in an open row; a game without rows gets one
        }
        // Blank codes (" ") trim to empty, which lets any letters go into an open row.
        QString working = leftTrimmed(rs.field(F_CODES).toString());

        // A pitch needs the at-bat row (or an open row) to collect in.
        if (isPitch && !working.isEmpty() && !working.contains(u'B')) {
            appendPlayRow(false);
            working.clear();
        }
        // A pitch written without a batting order is filled in from the batter on the at-bat
        // label; Pos takes his sequence number.
        if (isPitch && battingOrder == 0 && m_board.lblOff[SPOT_AT_BAT].visible) {
            const RunnerTag batter = tagInfo(SPOT_AT_BAT);
            pos = batter.sequence;
            player = QString::number(batter.playerId);
            battingOrder = batter.slot;
            jersey = m_board.lblOff[SPOT_AT_BAT].caption;
        }
        if (!rightTrimmed(desc).isEmpty()) {
            if (!rightTrimmed(codes).isEmpty()) {
                // Letters are merged without duplicates, in first-seen order: "AB" plus "BK" gives
                // "ABK".
                for (QChar c : codes) {
                    if (!working.contains(c)) {
                        working.append(c);
                    }
                }
            }
            // A row with text always gets at least '?', so its Codes are never blank.
            if (working.isEmpty()) {
                working = QChar(code::NO_LETTER);
            }
            rs.edit();
            rs.setField(F_CODES, working);
            // The description is appended to what the row already says, so several calls build one
            // line.
            rs.setField(F_DESC, QString(rs.field(F_DESC).toString() + desc));
            if (const qint16 n = jerseyPlayNum(jersey); n != 0) {
                rs.setField(F_NUM, n);
            }
            if (baseFrom != 0) {
                // Pending spots 7 to 9 are stored as the base left, spot - 4: 8 becomes 4.
                rs.setField(F_BASE_FROM, baseFrom >= 7 && baseFrom <= 9 ? qint16(baseFrom - 4) : baseFrom);
            }
            if (baseTo != 0) {
                rs.setField(F_BASE_TO, baseTo);
            }
            if (pos != 0) {
                rs.setField(F_POS, pos);
            }
            // A player id that is blank or "0" leaves the field as it was.
            if (!player.trimmed().isEmpty() && player != u"0") {
                rs.setField(F_PLAYER_ID, player);
            }
            if (battingOrder != 0) {
                rs.setField(F_BATTING_ORDER, battingOrder);
            }
            rs.update();
            // Runs after update, so it reads the row's stored ID and full description.
            mirrorInPlayLog();
            rs.moveLast();
        }
        // Opens a new row only after a row with text, so a close after a row without text adds
        // nothing.
        if (closeRecord && !rs.field(F_DESC).toString().trimmed().isEmpty()) {
            appendPlayRow(false);
        }
    });

    // Runs after the unit has finished. Codes of exactly "P" mark a pitcher row, whose player and
    // jersey go to fmUpdatePitcher.
    if (codes == u"P") {
        fmUpdatePitcher(qint32(platform::val(player)), jersey, 0, 0, 0, 0, 0);
    } else if (isPitch && desc.size() == 1) {
        const QChar letter = desc.at(0);
        if (letter == u'B') {
            fmUpdatePitcher(CURRENT_PITCHER, QString(), 1, 0, 1, 0, 0);
        } else if (letter == u'S' || letter == u'F' || letter == u'f' || letter == u'P') {
            fmUpdatePitcher(CURRENT_PITCHER, QString(), 0, 1, 1, 0, 0);
        }
    }
}

} // namespace scoring
