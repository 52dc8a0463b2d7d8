// Loading a game and rebuilding the board from its Play rows.

#include <algorithm>
#include <optional>

#include <QDate>

#include "frame/AppGlob.h"
#include "frame/DiskFull.h"
#include "frame/Startup.h"
#include "frame/TextUtil.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "scoring/GameRecord.h"
#include "scoring/Notice.h"
#include "scoring/ScoringEngineUnit.h"
#include "scoring/StoredPlay.h"

namespace scoring {

namespace {

const QString BLANK = QStringLiteral(" ");
constexpr int PLAY_LOG_IN_VIEW = 11;

qint16& slotOf(CurrentGame& game, int side)
{
    return side == 2 ? game.giHomeBatterSlot : game.giVisitorBatterSlot;
}

qint16 battersOf(const CurrentGame& game, int side)
{
    return side == 2 ? game.giHomeBatters : game.giVisitorBatters;
}

// The pitcher a "P" row names by jersey ("17 Pitching"), for a pitcher missing from the roster.
QString pitcherJersey(const StoredPlay& row)
{
    const QString suffix = QStringLiteral(" Pitching");
    const QString desc = row.desc.trimmed();
    if (desc.endsWith(suffix)) {
        return desc.left(desc.size() - suffix.size()).trimmed();
    }
    return row.num != 0 ? QString::number(row.num) : QString();
}

} // namespace

// ---- The current game ----------------------------------------------------------------------------

void ScoringEngine::setGameIdLabel(const QString& text)
{
    if (m_board.lblgameid == text) {
        return;
    }
    m_board.lblgameid = text;
    m_board.changed(BoardPart::Game);
    lblgameid_Change();
}

void ScoringEngine::lblgameid_Change()
{
    const double value = platform::val(m_board.lblgameid);
    const qint32 gameId = value >= 1 && value <= 2147483647.0 ? qint32(platform::roundHalfEven(value)) : 0;
    if (gameId != m_game.glCurrentGameID) {
        fmLoadGame(gameId);
    }
}

void ScoringEngine::fmLoadGame(qint32 gameId)
{
    // A game shown again (after a change that was refused, say) stays on the board when its load fails.
    std::optional<PlaySnapshot> shown;
    if (gameId > 0 && gameId == m_game.glCurrentGameID) {
        shown.emplace(captureState());
    }
    try {
        loadGame(gameId);
    } catch (const dao::Error& e) {
        scoring::notice(frame::isDiskFull(e)
                ? QStringLiteral("Game %1 could not be shown: showing it writes to the database file, and the disk "
                                 "that holds %2 is full.\nNothing has been changed; make room on that disk, then "
                                 "open the game again.")
                      .arg(gameId)
                      .arg(frame::diskFullFolder())
                : QStringLiteral("Error loading game ") + QString::number(gameId) + u'\n' + e.text(),
            platform::MsgIcon::Exclamation,
            QStringLiteral("Load Game"));
        try {
            if (shown) {
                // The file holds what it held before the load: the board shows it as it did.
                restoreState(*shown);
                resyncPlays();
            } else {
                // No game stays half loaded on the board.
                clearGame();
                loadGame(0);
            }
        } catch (...) {
            // The first failure has been reported.
        }
    }
    // The replay's substitution rows put fielders on their labels as they come; the line-up as the
    // roster holds it now decides who stands where.
    fmArrangeGrids();
}

// The previous game leaves the board: recordsets released, the current-game state, count, labels,
// scoreboard, pitcher grids and play log emptied. Writes nothing.
void ScoringEngine::clearGame()
{
    m_game.grsGame.reset();
    m_game.grsPlays.reset();
    m_game.glCurrentGameID = 0;
    m_game.gsHomeSide = QStringLiteral("L");
    m_game.glVisitorTeamID = 0;
    m_game.glHomeTeamID = 0;
    fmSetStatus(QString());
    m_board.iBalls = 0;
    m_board.iStrikes = 0;
    m_board.iOuts = 0;
    m_board.iBattersUp = 0;
    m_game.giInning = 0;
    m_game.giBatterSeq = 0;
    m_game.giHomeBatterSlot = 0;
    m_game.giVisitorBatterSlot = 0;
    m_game.giHalf = 0;
    fmShowCount();
    fmClearScoreboard(false);
    for (BoardLabel& label : m_board.lblOff) {
        label.clear();
    }
    for (BoardLabel& label : m_board.lblDef) {
        label.clear();
    }
    m_board.iPendingTarget.fill(0);
    m_board.bPendingForced.fill(false);
    m_game.grsVisitorTeam.reset();
    m_game.grsHomeTeam.reset();
    // The line-up queries belong to the game that leaves.
    m_board.rsBattingOrder.reset();
    m_board.rsDefense.reset();
    m_game.giVisitorPitcherPitches = 0;
    m_game.giVisitorPitcherBalls = 0;
    m_game.giVisitorPitcherStrikes = 0;
    m_game.giHomePitcherPitches = 0;
    m_game.giHomePitcherBalls = 0;
    m_game.giHomePitcherStrikes = 0;
    m_game.giVisitorPitcherNum = 0;
    m_game.giHomePitcherNum = 0;
    fmUpdatePitcher(0, QString(), 0, 0, 0, 0, 0, true);
    m_board.lstPlayLog.clear();
    for (BoardPart part : {BoardPart::Runners, BoardPart::Fielders, BoardPart::Lineups, BoardPart::PlayLog}) {
        m_board.changed(part);
    }
}

void ScoringEngine::fillPlayLog()
{
    PlayLogList& log = m_board.lstPlayLog;
    dao::Recordset& rs = *m_game.grsPlays;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        log.addItem(rs.field(QStringLiteral("Desc")).toString() + BLANK, rs.field(QStringLiteral("ID")).toLongLong());
    }
    log.listIndex = -1;
    const int n = log.count();
    log.topIndex = n > PLAY_LOG_IN_VIEW ? n - PLAY_LOG_IN_VIEW : 0;
    rs.moveLast();
}

void ScoringEngine::releaseGame()
{
    clearGame();
}

void ScoringEngine::gmSetGameColors()
{
    APPGLOB::gmSetGameColors(m_game, m_board);
}

void ScoringEngine::loadGame(qint32 gameId)
{
    for (BoardGrid* grid : {&m_board.GrdRHE, &m_board.ssBattingOrder, &m_board.ssDefense}) {
        grid->clearRows(1, grid->rows() - 1);
    }
    if (gameId != m_game.glCurrentGameID) {
        clearGame();
    } else {
        m_board.lstPlayLog.clear();
        fmUpdatePitcher(0, QString(), 0, 0, 0, 0, 0, true);
    }
    m_game.glCurrentGameID = gameId;
    // Written after the current-game id, so that its change handler finds nothing to do.
    setGameIdLabel(gameId > 0 ? QString::number(gameId) : QString());

    const QString sport = frame::boardCaption(APPGLOB::giSportType);
    if (gameId <= 0) {
        m_board.ssBattingOrder.setTextMatrix(0, LINEUP_NAME, QStringLiteral("Name"));
        m_board.ssDefense.setTextMatrix(0, LINEUP_NAME, QStringLiteral("Name"));
        m_board.lblAwayPitch = QStringLiteral("Visitor");
        m_board.lblHomePitch = QStringLiteral("Home");
        m_board.Caption = sport;
        APPGLOB::gmSetGameColors(m_game, m_board);
        for (BoardPart part : {BoardPart::Lineups, BoardPart::Pitchers, BoardPart::Scoreboard, BoardPart::Game}) {
            m_board.changed(part);
        }
        return;
    }

    // The loader's writes (the blank row, the roster rows, the Game row's totals) are one unit.
    dao::Transaction unit(APPGLOB::gDatabase);
    m_game.grsGame = std::make_unique<dao::Recordset>(
        APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Game WHERE ID = ?"), QVariantList {gameId});
    if (m_game.grsGame->eof()) {
        unit.commit();
        clearGame();
        setGameIdLabel(QString());
        m_board.Caption = sport;
        m_board.changed(BoardPart::Game);
        scoring::notice(QStringLiteral("Error! Game ID ") + QString::number(gameId) + QStringLiteral(" is missing!"));
        return;
    }
    dao::Recordset& game = *m_game.grsGame;
    m_board.Caption = sport + QStringLiteral("  --  ")
        + APPGLOB::shortDate(game.field(QStringLiteral("WhenPlayed")).toString().trimmed()) + QStringLiteral("  ")
        + game.field(QStringLiteral("WhenPlayedTime")).toString().trimmed() + QStringLiteral(" @ ")
        + game.field(QStringLiteral("Location")).toString().trimmed();

    // Read without regard to case: a paste stored "l" there before the letter rules.
    const QString homeSide = game.field(QStringLiteral("HomeSide")).toString().toUpper();
    m_game.gsHomeSide = homeSide.isEmpty() ? QStringLiteral("L") : homeSide;
    m_game.glVisitorTeamID = qint32(game.field(QStringLiteral("ATeamID")).toLongLong());
    m_game.glHomeTeamID = qint32(game.field(QStringLiteral("HTeamID")).toLongLong());
    const QVariant innings = game.field(QStringLiteral("Innings"));
    m_game.giGameInnings = innings.isNull() ? APPGLOB::giSetupInnings : qint16(innings.toLongLong());
    fmSetStatus(game.field(QStringLiteral("Status")).toString());
    const GameStatus status = gameStatus();
    fmEnableControls(closesPlayEntry(status) ? 3 : 0);

    m_game.grsPlays = std::make_unique<dao::Recordset>(
        APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Play WHERE GameID = ? ORDER BY ID"), QVariantList {gameId});
    if (!m_game.grsPlays->eof()) {
        fillPlayLog();
    } else {
        // Every game ends in its open row, which the first pitch or play fills. It is listed as the
        // row it is, so that the first row written replaces its blank line, as a reload shows it.
        appendPlayRow(true);
        m_board.lstPlayLog.addItem(BLANK, plays().field(QStringLiteral("ID")).toLongLong());
    }
    m_board.changed(BoardPart::PlayLog);
    if (m_game.giHalf == 0) {
        m_game.giHalf = 1;
    }

    for (int col = 1; col <= RHE_LAST_INNING; ++col) {
        m_board.GrdRHE.setTextMatrix(0, col, col <= m_game.giGameInnings ? QString::number(col) : QString());
    }
    const char* const totals[2][3] = {{"AR", "AH", "AE"}, {"HR", "HH", "HE"}};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            m_board.GrdRHE.setTextMatrix(
                side + 1, RHE_RUNS + i, QString::number(game.field(QString::fromLatin1(totals[side][i])).toLongLong()));
        }
    }
    m_board.changed(BoardPart::Scoreboard);

    m_game.grsVisitorTeam = std::make_unique<dao::Recordset>(APPGLOB::gDatabase,
        QStringLiteral("SELECT Name FROM Team WHERE ID = ?"),
        QVariantList {m_game.glVisitorTeamID});
    m_game.grsHomeTeam = std::make_unique<dao::Recordset>(
        APPGLOB::gDatabase, QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), QVariantList {m_game.glHomeTeamID});

    if (status == GameStatus::Sched) {
        fmFillRosterGrids();
        fmArrangeGrids();
    } else if (status == GameStatus::InProg) {
        // Active players of both teams who are not on the game's roster join it without slot or position.
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, "
                           "CurPos, EditOrd, EditPos) SELECT ?, TeamID, ID, Num, Name, 0, 0, 0, 0, 0, 0 FROM Player "
                           "WHERE (TeamID = ? OR TeamID = ?) AND Active <> 0 AND DeleteCode = 0 AND Player.ID NOT IN "
                           "(SELECT PlayerID FROM Roster WHERE GameID = ?)"),
            {gameId, m_game.glVisitorTeamID, m_game.glHomeTeamID, gameId});
        fmPlayback();
        if (m_game.giInning == 0) {
            fmNewHalfInning(true);
        }
        fmNextOnDeck(1);
    }
    unit.commit();
    APPGLOB::gmSetGameColors(m_game, m_board);
    m_board.changed(BoardPart::Game);
}

// ---- The replay ------------------------------------------------------------------------------------

void ScoringEngine::fmPlayback()
{
    const GameStatus status = gameStatus();
    if ((status != GameStatus::InProg && status != GameStatus::Sched) || !m_game.grsPlays) {
        return;
    }
    dao::Recordset& rs = *m_game.grsPlays;
    qint64 lastId = 0;
    try {
        std::optional<FlagGuard> replaying(std::in_place, m_replaying);
        m_game.giInning = 0;
        m_game.giHalf = 2; // the first "T" row makes it the top half
        m_game.giVisitorBatterSlot = 0;
        m_game.giHomeBatterSlot = 0;
        m_board.iBattersUp = 0;
        m_game.giBatterSeq = 0;
        fmClearScoreboard(true);
        m_game.giVisitorPitcherNum = 0;
        m_game.giHomePitcherNum = 0;
        m_board.iOuts = 0;
        bool startExpected = true;
        fmCountBatters(m_game.glVisitorTeamID, m_game.glHomeTeamID);
        qint16 leftOnBase[3] = {0, 0, 0};
        qint16 unfinished[3] = {0, 0, 0}; // per side: the slot of a batter whose plate appearance is open

        std::vector<StoredPlay> rows;
        rows.reserve(size_t(rs.recordCount()));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            rows.push_back(StoredPlay::read(rs));
        }
        size_t halfStart = 0; // the first row after the last "T" row

        // First pass: the whole game for the scoreboard, the sides, the slots and the pitchers.
        for (size_t i = 0; i < rows.size(); ++i) {
            const StoredPlay& r = rows[i];
            lastId = r.id;
            const int side = m_game.giHalf == 1 ? 1 : 2;
            if (r.has(u'O')) {
                if (m_board.iOuts == 2) {
                    m_board.iOuts = 0;
                    startExpected = true;
                } else {
                    ++m_board.iOuts;
                }
            }
            if (r.has(u'T')) {
                m_board.iBattersUp = 0;
                m_game.giHalf = qint16(3 - m_game.giHalf);
                if (m_game.giHalf == 1) {
                    ++m_game.giInning;
                    if (m_game.giInning > APPGLOB::giSetupInnings && m_game.giInning <= RHE_LAST_INNING) {
                        m_board.GrdRHE.setTextMatrix(0, m_game.giInning, QString::number(m_game.giInning));
                    }
                }
                if (!startExpected) {
                    scoring::notice(QStringLiteral("Unexpected team record: ") + r.desc);
                }
                startExpected = false;
                halfStart = i + 1;
                continue; // a start row names the batting team, no player
            }
            // A substitution row of a player who already was his team's pitcher (he changed only
            // his slot) brings in no new pitcher, as live.
            const bool stillPitching = (r.has(u'V') || r.has(u'D')) && r.substitution().oldPos == 1;
            if (r.has(u'P') && !stillPitching) {
                // The batting team bringing in its own pitcher ("PV") goes into its own grid.
                const bool ownPitcher = r.has(u'V');
                if (ownPitcher) {
                    m_game.giHalf = qint16(3 - m_game.giHalf);
                }
                m_lastPlayRowId = r.id;
                fmUpdatePitcher(r.player(), pitcherJersey(r), 0, 0, 0, 0, 0);
                if (ownPitcher) {
                    m_game.giHalf = qint16(3 - m_game.giHalf);
                }
            }
            if (r.has(u'P')) {
                startExpected = false;
            }
            if (r.has(u'*') && !r.codes.contains(QStringLiteral("AB"))) {
                ++leftOnBase[side];
            }
            if (r.has(u'B')) {
                qint16 balls = 0;
                qint16 strikes = 0;
                qint16 pitches = 0;
                fmCountPitches(true, r.desc, 0, balls, strikes, pitches);
                if (pitches != 0) {
                    fmUpdatePitcher(CURRENT_PITCHER, QString(), balls, strikes, pitches, 0, 0);
                }
            }
            if (r.baseFrom == SPOT_AT_BAT) {
                unfinished[side] = 0;
            }
            if (r.has(u'A')) {
                unfinished[side] = r.battingOrder;
                slotOf(m_game, side) = r.battingOrder;
                ++m_board.iBattersUp;
                m_game.giBatterSeq = r.pos;
            } else if (r.has(u'5')) {
                // A skipped batter is done with, and never came to the plate: the sequence stays
                // that of the last batter who did.
                unfinished[side] = 0;
                slotOf(m_game, side) = r.battingOrder;
                ++m_board.iBattersUp;
                m_game.giBatterSeq = qint16(r.pos - 1);
            }
            if (r.has(u'R')) {
                fmAddRuns(m_game.giInning, m_game.giHalf, 1);
            }
            if (r.hasAny(u"1234")) {
                fmAddHits(m_game.giHalf, 1);
            }
            if (r.has(u'E')) {
                fmAddErrors(qint16(3 - m_game.giHalf), 1);
            }
            if (r.has(u'W') || r.has(u'Q')) {
                fmUpdatePitcher(CURRENT_PITCHER, QString(), 0, 0, 0, 0, 1);
            } else if (r.has(u'K') || r.has(u'~')) {
                fmUpdatePitcher(CURRENT_PITCHER, QString(), 0, 0, 0, 1, 0);
            }
        }

        fmSetLeftOnBase(1, leftOnBase[1]);
        fmSetLeftOnBase(2, leftOnBase[2]);
        // The Game row's totals as the rows count them, written where the row holds other values.
        replaying.reset();
        const char* const totals[2][3] = {{"AR", "AH", "AE"}, {"HR", "HH", "HE"}};
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 3; ++i) {
                APPGLOB::gmSetGameField(m_game.grsGame.get(),
                    QString::fromLatin1(totals[side][i]),
                    scoreboardValue(side + 1, RHE_RUNS + i));
            }
        }
        if (m_game.giInning == 0) {
            rs.moveLast();
            return; // no half-inning was ever started
        }
        for (int side = 1; side <= 2; ++side) {
            // A side whose last batter finished moves on to the next one; the batting side with
            // batters up keeps the last one's slot (fmNextOnDeck moves on from it); a batter whose
            // half-inning ended while he was at bat leads off again.
            if (unfinished[side] == 0 && (side != m_game.giHalf || m_board.iBattersUp == 0)) {
                qint16& slot = slotOf(m_game, side);
                slot = slot >= battersOf(m_game, side) ? qint16(1) : qint16(slot + 1);
            }
        }
        for (int inning = 1; inning <= m_game.giInning && inning <= RHE_LAST_INNING; ++inning) {
            for (int half = 1; half <= 2; ++half) {
                if (inning == m_game.giInning && half >= m_game.giHalf) {
                    break;
                }
                if (m_board.GrdRHE.textMatrix(half, inning).isEmpty()) {
                    m_board.GrdRHE.setTextMatrix(half, inning, QStringLiteral("0"));
                }
            }
        }
        m_board.changed(BoardPart::Scoreboard);

        m_board.iOuts = 0;
        fmNewHalfInning(false);

        // Second pass: the current half-inning puts the batter and the runners back.
        const std::vector<StoredPlay> half(rows.begin() + qsizetype(halfStart), rows.end());
        const bool complete = replayHalfInning(half);
        rs.moveLast();
        if (!complete) {
            return;
        }
        fmShowCount();
        const auto& off = m_board.lblOff;
        if (!off[7].visible && !off[8].visible && !off[9].visible) {
            fmNextOnDeck(1);
        }
        fmEnableControls(off[SPOT_AT_BAT].visible ? 1 : 0);
    } catch (const dao::Error& e) {
        const QString text = QStringLiteral("fmPlayback error ") + QString::number(e.number()) + QStringLiteral(": ")
            + e.description() + QStringLiteral(".  Last Play record # = ") + QString::number(lastId) + u'.';
        // Inside the loader's unit the failure fails the load: its writes are rolled back and the
        // loader reports it once.
        if (APPGLOB::gDatabase.transactionDepth() > 0) {
            throw dao::Error(e.number(), text, e.sql());
        }
        scoring::notice(text);
        if (!rs.isEmpty()) {
            rs.moveLast();
        }
    }
}

// The jersey a player wears in this game, as typed on the game's roster.
QString ScoringEngine::rosterJersey(qint32 playerId) const
{
    const auto known = m_replayJerseys.constFind(playerId);
    if (known != m_replayJerseys.constEnd()) {
        return known.value();
    }
    const auto row = firstRow(
        QStringLiteral("SELECT Num FROM Roster WHERE GameID = ? AND PlayerID = ?"), {m_game.glCurrentGameID, playerId});
    return row ? row->value(0).toString() : QString();
}

// Puts the batter and the runners of one half-inning on their labels from its rows (those after its
// "T" row), with the count, the outs and the batters brought up; every label starts empty. The
// pushes are the runner mover's: runners in the way who batted no later than the mover go to their
// pending spots, forced when the row is an automatic advance (home run, walk, intentional walk, hit
// batter, illegal pitch) or the own advance of a runner that such a play forced on; an illegal
// pitch also sends the runner on third pending home, forced, as the live move does. Returns false
// when a row names a player who is on no label ("fmPlayback: Invalid player sequence: ").
bool ScoringEngine::replayHalfInning(const std::vector<StoredPlay>& rows)
{
    auto& off = m_board.lblOff;
    for (int spot = 1; spot <= SPOT_LAST; ++spot) {
        off[size_t(spot)].clear();
    }
    m_board.iPendingTarget.fill(0);
    m_board.bPendingForced.fill(false);
    m_board.iBalls = 0;
    m_board.iStrikes = 0;
    m_board.iOuts = 0;
    m_board.iBattersUp = 0;

    m_replayJerseys.clear();
    for (const auto& r : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT PlayerID, Num FROM Roster WHERE GameID = ?"), {m_game.glCurrentGameID})) {
        m_replayJerseys.insert(qint32(r.value(0).toLongLong()), r.value(1).toString());
    }

    struct JerseysGuard
    {
        QHash<qint32, QString>& map;

        ~JerseysGuard()
        {
            map.clear();
        }
    } jerseysGuard {m_replayJerseys};

    qint16 atBatSequence = 0;
    bool chainForced = false;
    bool afterIllegalPitch = false;
    for (const StoredPlay& r : rows) {
        if (r.has(u'+')) {
            continue; // a comment row moves nobody
        }
        const bool forcing = r.hasAny(u"4WQZH");
        const bool afterForcedRow = chainForced;
        chainForced = forcing; // a forced runner's own advance below keeps the chain
        // The illegal pitch's own row, not the "F" row of a runner it forced on.
        const bool illegalPitch = r.has(u'Z') && !(r.has(u'F') && afterIllegalPitch);
        afterIllegalPitch = r.has(u'Z');
        if (r.has(u'A') || r.has(u'5')) {
            ++m_board.iBattersUp;
            if (r.has(u'A')) {
                atBatSequence = r.pos;
                m_board.iBalls = 0;
                m_board.iStrikes = 0;
            }
        }
        if (r.has(u'B')) {
            qint16 total = 0;
            fmCountPitches(false, r.desc, 1, m_board.iBalls, m_board.iStrikes, total);
        }
        if (r.has(u'V') || r.has(u'D')) {
            // Every pitcher is in the grids from the first pass: the swap registers nobody again.
            const StoredPlay::Substitution sub = r.substitution();
            fmSwapPlayers(r.player(), sub.newOrd, sub.newPos, sub.newPos, r.has(u'V'), false);
            continue;
        }
        if (r.baseFrom <= 0 || r.baseFrom == SPOT_SCORED) {
            continue; // no move, or a move of a player who has scored and is on no label
        }

        // The label he comes from: his base, or its pending spot. The tie-break runner and the
        // lead-off batter share a sequence, so the row's player decides between two labels that
        // both match it.
        qint16 source = r.baseFrom == SPOT_DUE_UP ? qint16(SPOT_DUE_UP) : qint16(0);
        const qint16 candidates[2]
            = {r.baseFrom, r.baseFrom >= SPOT_FIRST && r.baseFrom <= SPOT_THIRD ? qint16(r.baseFrom + 4) : qint16(0)};
        for (const bool samePlayer : {true, false}) {
            for (const qint16 spot : candidates) {
                if (source != 0 || spot < SPOT_AT_BAT || spot > SPOT_LAST || !off[size_t(spot)].visible) {
                    continue;
                }
                const RunnerTag tag = tagInfo(spot);
                if (tag.sequence == r.pos && (!samePlayer || tag.playerId == r.player())) {
                    source = spot;
                }
            }
        }
        if (source == 0) {
            scoring::notice(QStringLiteral("fmPlayback: Invalid player sequence: ") + r.desc + QStringLiteral(" (seq ")
                + QString::number(r.pos) + u')');
            return false;
        }

        // A runner forced on by a walk, an intentional walk or a hit batter has his own "F" row
        // ("Advance", one base on) right after the play, or after the forced runner ahead of him;
        // his move pushes forced too. A pending runner's later move of his own is a play of its
        // own, never forced by the play before it.
        const bool ownAdvance = QString(r.codes).remove(u'*').trimmed() == u"F" && r.baseTo == r.baseFrom + 1
            && (source <= SPOT_THIRD || m_board.bPendingForced[size_t(source)]);
        const bool forced = forcing || (afterForcedRow && ownAdvance);
        chainForced = forced;

        if (illegalPitch && source != SPOT_THIRD && off[SPOT_THIRD].visible) {
            // Every runner moves up on an illegal pitch: the runner on third goes pending home,
            // forced, as live, although no row of his own records it (the runners on first and
            // second have their "F" rows).
            fmSetPendingRunner(SPOT_THIRD, SPOT_SCORED, true);
        }
        if (r.baseTo >= SPOT_FIRST) {
            const qint16 from = source >= SPOT_PENDING_FIRST ? qint16(source - 4) : source;
            for (qint16 spot = std::max<qint16>(qint16(from + 1), SPOT_FIRST); spot <= r.baseTo && spot <= SPOT_THIRD;
                 ++spot) {
                if (spot != source && off[size_t(spot)].visible && tagInfo(spot).sequence <= r.pos) {
                    fmSetPendingRunner(spot, r.baseTo, forced);
                }
            }
        }
        if (r.baseTo >= SPOT_AT_BAT && r.baseTo <= SPOT_THIRD) {
            RunnerTag tag;
            QString caption;
            if (source <= SPOT_AT_BAT) {
                tag = RunnerTag {r.pos, r.player(), r.battingOrder, -1};
                if (r.baseTo != SPOT_AT_BAT) {
                    // Charged to the pitcher the row names: the one on the mound when he reached base.
                    const qint32 named = r.pitcher();
                    tag.pitcherId
                        = named != -1 || source == SPOT_DUE_UP ? named : qint32(platform::val(m_board.lblDef[1].tag));
                }
                caption = rosterJersey(tag.playerId);
            } else {
                tag = tagInfo(source);
                caption = off[size_t(source)].caption;
            }
            BoardLabel& target = off[size_t(r.baseTo)];
            target.caption = caption;
            target.visible = true;
            fmSetTagInfo(r.baseTo, tag.sequence, tag.playerId, tag.slot, tag.pitcherId);
        }
        if (source != SPOT_DUE_UP) {
            off[size_t(source)].clear();
            if (source >= SPOT_PENDING_FIRST) {
                m_board.iPendingTarget[size_t(source)] = 0;
                m_board.bPendingForced[size_t(source)] = false;
            }
        }
        if (r.has(u'O')) {
            ++m_board.iOuts;
        }
        if (r.baseFrom == SPOT_AT_BAT && r.pos == atBatSequence) {
            m_board.iBalls = 0;
            m_board.iStrikes = 0;
        }
    }
    m_board.changed(BoardPart::Runners);
    return true;
}

} // namespace scoring
