// Half-innings, the batter coming up, the pitcher grids and the line-ups of the current game.

#include <algorithm>

#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "scoring/GameRecord.h"
#include "scoring/Jersey.h"
#include "scoring/Notice.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringEngineUnit.h"

namespace scoring {

namespace {

// Used when a pitcher's grid row reaches the end of iPitcherTotals: every column grows by this
// many zeroed entries, so with 10 entries a pitcher on row 10 makes each column 20 long.
constexpr int PITCHER_TOTALS_GROWTH = 10;

// fmRefreshRosters copies field c into grid column c for c from LINEUP_ORD to LINEUP_ID, so the
// order of these selected columns has to match those column constants; the two parameters are the
// game id and the team id.
const QString LINEUP_SELECT = QStringLiteral(
    "SELECT Roster.CurOrd AS Ord, Roster.CurPos AS Pos, Roster.Num, Player.WholeName AS Name, Player.\"Desc\", "
    "Player.Bats, Player.ID FROM Player, Roster WHERE Roster.GameID = ? AND Roster.PlayerID = Player.ID "
    "AND Roster.TeamID = ? ");
// Slots above 0 come first in ascending order, then negative slots; slot 0 is left out. For slots
// 3, -1 and 1 the order is 1, 3, -1, which is why fmCountBatters counts only CurOrd > 0.
const QString BATTING_ORDER_SQL
    = LINEUP_SELECT + QStringLiteral("AND Roster.CurOrd <> 0 ORDER BY sgn(Roster.CurOrd) DESC, Roster.CurOrd");
// The same order by position: positive positions ascending, then negative ones; position 0 is left
// out.
const QString DEFENSE_SQL
    = LINEUP_SELECT + QStringLiteral("AND Roster.CurPos <> 0 ORDER BY sgn(Roster.CurPos) DESC, Roster.CurPos");

// Half 2 is the home team at bat. Returns an empty name when the team query is missing or at eof.
QString battingTeamName(const CurrentGame& game)
{
    const auto& team = game.giHalf == 2 ? game.grsHomeTeam : game.grsVisitorTeam;
    return team && !team->eof() ? team->field(QStringLiteral("Name")).toString() : QString();
}

// The opposite team from battingTeamName: the visitor fields while the home team bats.
QString fieldingTeamName(const CurrentGame& game)
{
    const auto& team = game.giHalf == 2 ? game.grsVisitorTeam : game.grsHomeTeam;
    return team && !team->eof() ? team->field(QStringLiteral("Name")).toString() : QString();
}

// Grid cells hold text, so every lookup by slot, position or player id compares through this
// conversion.
qint64 cellNumber(const BoardGrid& grid, int row, int col)
{
    return qint64(platform::val(grid.textMatrix(row, col)));
}

} // namespace

// ---- Half-innings and the next batter --------------------------------------------------------------

void ScoringEngine::fmNewHalfInning(bool nextBatter)
{
    // The count and the outs start again for every half-inning, whether or not a next batter is
    // brought up.
    m_board.iBalls = 0;
    m_board.iStrikes = 0;
    m_board.iOuts = 0;
    fmShowCount();
    m_board.iBattersUp = 0;
    bool firstHalf = false;
    if (m_game.giInning == 0) {
        m_game.giInning = 1;
        m_game.giHalf = 1;
        firstHalf = true;
    }
    // The inning header cell is written only for top halves beyond the setup innings and no
    // further than RHE_LAST_INNING. With 9 setup innings, inning 10 gets the header "10".
    if (m_game.giHalf == 1 && m_game.giInning > APPGLOB::giSetupInnings && m_game.giInning <= RHE_LAST_INNING) {
        m_board.GrdRHE.setTextMatrix(0, m_game.giInning, QString::number(m_game.giInning));
        m_board.changed(BoardPart::Scoreboard);
    }
    for (int i = 1; i <= SPOT_LAST; ++i) {
        m_board.lblOff[size_t(i)].clear();
    }
    m_board.changed(BoardPart::Runners);
    APPGLOB::gmSetGameColors(m_game, m_board);
    // The line-up queries are refilled before fmArrangeGrids, which reads ssDefense to put each
    // fielder on his label.
    fmFillRosterGrids();
    fmArrangeGrids();
    if (firstHalf) {
        fmStartHalfInning();
    }
    // With iBattersUp at 0, fmNextOnDeck brings up the side's stored slot as it stands, without
    // stepping it.
    m_board.iBattersUp = 0;
    fmShowCount();
    // State 0: nobody at the plate until batterToPlate runs.
    fmEnableControls(0);
    if (nextBatter) {
        fmNextOnDeck(1);
    }
}

// The batter count kept by fmCountBatters for the side at bat, home in half 2.
qint16 ScoringEngine::battingTeamBatters() const
{
    return m_game.giHalf == 2 ? m_game.giHomeBatters : m_game.giVisitorBatters;
}

void ScoringEngine::fmNextOnDeck(qint16 back)
{
    const GameStatus status = gameStatus();
    // Nothing happens while someone is already due up or while the status closes play entry. This
    // keeps repeated calls from stepping the order twice.
    if (m_board.lblOff[SPOT_DUE_UP].visible || closesPlayEntry(status)) {
        return;
    }
    try {
        // The first batter of a game with no half-inning yet starts it: the start rows are
        // written, and the sequence and both sides' slots are zeroed so each lead-off is slot 1.
        if (m_game.giInning == 0) {
            m_game.giInning = 1;
            m_game.giHalf = 1;
            fmStartHalfInning();
            m_game.giBatterSeq = 0;
            m_game.giHomeBatterSlot = 0;
            m_game.giVisitorBatterSlot = 0;
        }
        qint16& slotVar = m_game.giHalf == 2 ? m_game.giHomeBatterSlot : m_game.giVisitorBatterSlot;
        qint16 s = slotVar == 0 ? qint16(1) : slotVar;
        // The order wraps at the team's batters on the game roster, the count fmCountBatters keeps.
        const qint16 n = battingTeamBatters();
        // The slot steps only after the half-inning's first batter, wrapping at n. With n = 9,
        // forward from 9 gives 1 and back from 1 gives 9.
        if (m_board.iBattersUp != 0) {
            if (back == -1) {
                s = s <= 1 ? n : qint16(s - 1);
            } else {
                s = s >= n ? qint16(1) : qint16(s + 1);
            }
        }
        slotVar = s;
        // Counts the batters brought up this half-inning; mnuTieBreak_Click refuses once this
        // reaches 2.
        ++m_board.iBattersUp;

        // The batter is the line-up row holding slot s, whatever his jersey reads.
        BoardGrid& grid = m_board.ssBattingOrder;
        // When no line-up row holds slot s, the due-up label stays hidden, although the slot and
        // iBattersUp have already moved.
        for (int r = 1; r < grid.rows(); ++r) {
            if (cellNumber(grid, r, LINEUP_ORD) != s) {
                continue;
            }
            const qint64 playerId = cellNumber(grid, r, LINEUP_ID);
            if (playerId > 0) {
                BoardLabel& dueUp = m_board.lblOff[SPOT_DUE_UP];
                dueUp.caption = grid.textMatrix(r, LINEUP_NUM);
                dueUp.visible = true;
                // The sequence is giBatterSeq + 1, the value batterToPlate will reach when this
                // batter comes to the plate.
                fmSetTagInfo(SPOT_DUE_UP, qint16(m_game.giBatterSeq + 1), qint32(playerId), s, -1);
            }
            grid.row = r;
            grid.col = LINEUP_ORD;
            break;
        }
        m_board.changed(BoardPart::Runners);
        m_board.changed(BoardPart::Lineups);
    } catch (const dao::Error& e) {
        // Inside a transaction the error goes on to the unit, which rolls back. Outside one it is
        // shown here and the board keeps whatever changed before the failure.
        if (APPGLOB::gDatabase.transactionDepth() > 0) {
            throw; // inside a unit the failure fails the unit, which reports it once
        }
        scoring::notice(QStringLiteral("Error processing the next on-deck batter") + u'\n' + e.text(),
            platform::MsgIcon::Exclamation,
            QStringLiteral("fmNextOnDeck"));
    }
}

// ---- Pitcher grids -----------------------------------------------------------------------------------

void ScoringEngine::fmUpdatePitcher(qint32 pitcherId,
    const QString& jersey,
    qint16 balls,
    qint16 strikes,
    qint16 pitches,
    qint16 strikeouts,
    qint16 walks,
    bool reset)
{
    if (reset) {
        for (BoardGrid* g : {&m_board.grdAwayPitch, &m_board.grdHomePitch}) {
            g->clearRows(1, g->rows() - 1);
        }
        m_board.iVisitorPitcherRows = 0;
        m_board.iHomePitcherRows = 0;
        m_board.visitorPitcherId = 0;
        m_board.homePitcherId = 0;
        m_board.visitorPitchers.clear();
        m_board.homePitchers.clear();
        m_game.giVisitorPitcherNum = 0;
        m_game.giHomePitcherNum = 0;
        m_board.resetPitcherTotals();
        m_board.changed(BoardPart::Pitchers);
        return;
    }
    // A pitcher id of 0 means no change: the counts passed are ignored.
    if (pitcherId == 0) {
        return;
    }
    // The fielding side: the home team while the visitor bats.
    const bool home = m_game.giHalf != 2;
    // The side's fields are written through side, so every change below lands on that side's board
    // and game state.
    const PitcherSide side = pitcherSide(m_board, m_game, home);
    const qint32 teamId = home ? m_game.glHomeTeamID : m_game.glVisitorTeamID;

    try {
        // A new pitcher is registered only for an explicit id different from the one on the mound.
        // Passing his own id again adds counts like CURRENT_PITCHER.
        if (pitcherId != CURRENT_PITCHER && pitcherId != side.currentId) {
            side.currentId = pitcherId;
            side.pitches = 0;
            side.balls = 0;
            side.strikes = 0;
            ++side.rows;
            if (side.rows >= side.grid.rows()) {
                side.grid.setRows(side.rows + 1);
            }
            side.grid.row = side.rows;
            // Entries are cut back to the rows before this one and then get the new pitcher,
            // paired with the Play row written last. Entry rows - 1 therefore belongs to grid row
            // rows.
            side.entries.resize(size_t(side.rows - 1));
            side.entries.push_back({pitcherId, m_lastPlayRowId});
            // Found by player id in the current game's roster, never by jersey or by the label's text.
            const auto found = firstRow(
                QStringLiteral("SELECT Player.Name, Roster.Num FROM Roster INNER JOIN Player ON Roster.PlayerID = "
                               "Player.ID WHERE Roster.GameID = ? AND Roster.TeamID = ? AND Roster.PlayerID = ?"),
                {m_game.glCurrentGameID, teamId, pitcherId});
            // The jersey comes from the Roster row when it exists, otherwise as typed; currentNum
            // is its play-row form.
            const QString shownJersey = found ? found->value(1).toString() : jersey;
            side.currentNum = jerseyPlayNum(shownJersey);
            // Without a Roster row the grid shows "Unknown", and the number cell keeps whatever it
            // held.
            if (!found) {
                side.grid.setTextMatrix(side.rows, PITCH_NAME, QStringLiteral("Unknown"));
            } else {
                side.grid.setTextMatrix(side.rows, PITCH_NAME, found->value(0).toString());
                side.grid.setTextMatrix(side.rows, PITCH_NUM, shownJersey);
            }
        } else {
            // Counts sent before any pitcher is registered are reported and dropped, with nothing
            // added.
            if (side.currentId == 0) {
                scoring::notice(QStringLiteral("Error trying to update pitcher data\nDesc: Invalid Pitcher Number\n"
                                               "Contact Technical Support if problem persists"),
                    platform::MsgIcon::Exclamation,
                    QStringLiteral("Update Pitcher Data"));
                return;
            }
            side.balls += balls;
            side.strikes += strikes;
            side.pitches += pitches;
            side.grid.row = side.rows;
        }
        // A newly registered pitcher's cells show the zeroed counts.
        side.grid.setTextMatrix(side.rows, PITCH_PITCHES, QString::number(side.pitches));
        side.grid.setTextMatrix(side.rows, PITCH_BALLS, QString::number(side.balls));
        side.grid.setTextMatrix(side.rows, PITCH_STRIKES, QString::number(side.strikes));

        // Totals are indexed by grid row. Columns 0 and 1 hold walks and strikeouts for the home
        // team's pitchers, and 2 and 3 for the visitor's.
        auto& totals = m_board.iPitcherTotals;
        if (size_t(side.rows) >= totals[0].size()) {
            for (auto& column : totals) {
                column.resize(column.size() + PITCHER_TOTALS_GROWTH, 0);
            }
        }
        totals[home ? 0 : 2][size_t(side.rows)] += walks;
        totals[home ? 1 : 3][size_t(side.rows)] += strikeouts;
        m_board.changed(BoardPart::Pitchers);
    } catch (const dao::Error& e) {
        if (APPGLOB::gDatabase.transactionDepth() > 0) {
            throw; // inside a unit the failure fails the unit, which reports it once
        }
        scoring::notice(QStringLiteral("Error trying to update pitcher data\nDesc: ") + e.description()
                + QStringLiteral("\nNumber: ") + QString::number(e.number())
                + QStringLiteral("\nSource: fmUpdatePitcher\nContact Technical Support if problem persists"),
            platform::MsgIcon::Exclamation,
            QStringLiteral("Update Pitcher Data"));
    }
}

// ---- The batter comes to the plate ------------------------------------------------------------------

void ScoringEngine::batterToPlate()
{
    BoardLabel& dueUp = m_board.lblOff[SPOT_DUE_UP];
    BoardLabel& atBat = m_board.lblOff[SPOT_AT_BAT];
    // Moving the batter, his at-bat row, the next batter and the status change are one unit;
    // fmEnableControls(1) runs only once that unit has succeeded.
    inUnit([&] {
        atBat.caption = dueUp.caption;
        atBat.visible = true;
        ++m_game.giBatterSeq;
        // The tag is copied before the due-up label is cleared, so tagInfo(SPOT_AT_BAT) reads this
        // batter's id, slot and sequence for his row.
        atBat.tag = dueUp.tag;
        dueUp.clear();
        m_board.changed(BoardPart::Runners);

        const RunnerTag batter = tagInfo(SPOT_AT_BAT);
        // The at-bat row is opened (newRecord true) and left open (closeRecord false), so the
        // pitch letters that follow collect in it.
        fmAddPlay(QString::fromUtf16(code::AT_BAT),
            atBat.caption + QStringLiteral(" at bat: "),
            true,
            false,
            atBat.caption,
            SPOT_DUE_UP,
            SPOT_AT_BAT,
            batter.sequence,
            QString::number(batter.playerId),
            batter.slot);
        // iBattersUp is nonzero by now, so the next batter's slot steps forward from this one.
        fmNextOnDeck(1);
        if (gameStatus() == GameStatus::Sched) {
            fmSetStatus(GameStatus::InProg);
        }
    });
    fmEnableControls(1);
}

// ---- Line-ups of the current game ------------------------------------------------------------------

void ScoringEngine::fmCountBatters(qint32 visitorTeamId, qint32 homeTeamId)
{
    // Only slots above 0 are counted: line-up rows with negative slots are listed but lie outside
    // the batting order's wrap.
    const QString sql = QStringLiteral("SELECT Count(*) FROM Roster WHERE GameID = ? AND TeamID = ? AND CurOrd > 0");
    m_game.giVisitorBatters = qint16(APPGLOB::gmQueryLong(sql, {m_game.glCurrentGameID, visitorTeamId}));
    m_game.giHomeBatters = qint16(APPGLOB::gmQueryLong(sql, {m_game.glCurrentGameID, homeTeamId}));
}

void ScoringEngine::fmFillRosterGrids()
{
    if (m_game.glCurrentGameID == 0) {
        return;
    }
    const bool homeBats = m_game.giHalf == 2;
    const qint32 battingTeam = homeBats ? m_game.glHomeTeamID : m_game.glVisitorTeamID;
    const qint32 fieldingTeam = homeBats ? m_game.glVisitorTeamID : m_game.glHomeTeamID;
    try {
        fmCountBatters(m_game.glVisitorTeamID, m_game.glHomeTeamID);

        m_board.ssBattingOrder.setTextMatrix(0, LINEUP_NAME, battingTeamName(m_game));
        // The old query is destroyed before the new one is opened, so the two never exist
        // together.
        m_board.rsBattingOrder.reset();
        m_board.rsBattingOrder = std::make_unique<dao::Recordset>(
            APPGLOB::gDatabase, BATTING_ORDER_SQL, QVariantList {m_game.glCurrentGameID, battingTeam});
        // At least 10 rows before fmRefreshRosters sets the row count from the query itself.
        m_board.ssBattingOrder.setRows(std::max(m_board.rsBattingOrder->recordCount() + 1, 10));
        m_board.ssBattingOrder.row = 1;
        m_board.ssBattingOrder.col = 1;

        m_board.ssDefense.setTextMatrix(0, LINEUP_NAME, fieldingTeamName(m_game));
        m_board.rsDefense.reset();
        m_board.rsDefense = std::make_unique<dao::Recordset>(
            APPGLOB::gDatabase, DEFENSE_SQL, QVariantList {m_game.glCurrentGameID, fieldingTeam});
        m_board.ssDefense.setRows(std::max(m_board.rsDefense->recordCount() + 1, 10));
        m_board.ssDefense.row = 1;
        m_board.ssDefense.col = 1;

        fmRefreshRosters();
    } catch (const dao::Error& e) {
        if (APPGLOB::gDatabase.transactionDepth() > 0) {
            throw; // inside a unit the failure fails the unit, which reports it once
        }
        // Outside a unit the failure is only reported, and the line-up change is still signalled
        // below.
        scoring::notice(QStringLiteral("Error in fmFillRosterGrids") + u'\n' + e.text(),
            platform::MsgIcon::Critical,
            QStringLiteral("Error Filling Roster Grids"));
    }
    m_board.changed(BoardPart::Lineups);
}

void ScoringEngine::fmRefreshRosters()
{
    const std::pair<BoardGrid*, dao::Recordset*> pairs[]
        = {{&m_board.ssBattingOrder, m_board.rsBattingOrder.get()}, {&m_board.ssDefense, m_board.rsDefense.get()}};
    for (const auto& [grid, rs] : pairs) {
        if (!rs) {
            continue; // no game was ever opened: the grid stays as it is
        }
        const int n = rs->recordCount();
        grid->setRows(n + 1);
        int r = 1;
        // Rows are filled from row 1 on; row 0 keeps its header, including the team name written
        // by fmFillRosterGrids.
        for (rs->moveFirst(); !rs->eof() && r <= n; rs->moveNext(), ++r) {
            for (int c = LINEUP_ORD; c <= LINEUP_ID; ++c) {
                grid->setTextMatrix(r, c, rs->field(c).toString());
            }
        }
        // The header stays fixed only while at least one data row follows it.
        grid->setFixedRows(grid->rows() >= 2 ? 1 : 0);
    }
    m_board.changed(BoardPart::Lineups);
}

void ScoringEngine::fmArrangeGrids()
{
    // The batting grid goes on the batting team's side. With the home team on the left, half 1
    // (visitor at bat) gives the right and half 2 the left; with no game the home team counts as
    // at bat.
    const bool homeLeft = m_game.gsHomeSide == u"L";
    if (m_game.giHalf == 2 || m_game.glCurrentGameID == 0) {
        m_board.bBattingOnRight = !homeLeft;
    } else {
        m_board.bBattingOnRight = homeLeft;
    }
    // Every fielder label is hidden first, so a position nobody holds stays empty.
    for (int i = 1; i <= FIELDER_COUNT; ++i) {
        m_board.lblDef[size_t(i)].visible = false;
    }
    if (m_game.glCurrentGameID > 0) {
        // Each fielder label shows the player who holds that position, found by the position column
        // (a line-up with a gap must not put the catcher on the pitcher's label).
        BoardGrid& grid = m_board.ssDefense;
        for (int r = 1; r < grid.rows(); ++r) {
            const qint64 position = cellNumber(grid, r, LINEUP_POS);
            const qint64 playerId = cellNumber(grid, r, LINEUP_ID);
            if (position < 1 || position > FIELDER_COUNT || playerId <= 0) {
                continue;
            }
            BoardLabel& label = m_board.lblDef[size_t(position)];
            if (label.visible) {
                continue; // two players at one position: the first keeps it
            }
            label.caption = grid.textMatrix(r, LINEUP_NUM);
            label.tag = QString::number(playerId);
            label.visible = true;
            // The grid cursor ends on the last row shown on a label.
            grid.row = r;
            grid.col = LINEUP_ID;
        }
    }
    m_board.changed(BoardPart::Fielders);
    m_board.changed(BoardPart::Lineups);
}

void ScoringEngine::fmSwapPlayers(
    qint32 playerId, qint16 newOrd, qint16 newPos, qint16 oldPos, bool isOffense, bool updateRoster)
{
    const auto row = firstRow(
        QStringLiteral("SELECT Num FROM Roster WHERE PlayerID = ? AND GameID = ?"), {playerId, m_game.glCurrentGameID});
    // The roster check comes before any write or label change, so a missing row leaves everything
    // as it was.
    if (!row) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("Player %1 is not on the roster of this game.").arg(playerId));
    }
    const QString jersey = row->value(0).toString();
    if (updateRoster) {
        // The CASE keeps the stored value for a negative argument: newOrd -1 with newPos 3 leaves
        // CurOrd and sets CurPos to 3. Only the side's query is requeried; its grid refills on the
        // next fmRefreshRosters.
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE Roster SET CurOrd = CASE WHEN ? < 0 THEN CurOrd ELSE ? END, "
                           "CurPos = CASE WHEN ? < 0 THEN CurPos ELSE ? END WHERE PlayerID = ? AND GameID = ?"),
            {newOrd, newOrd, newPos, newPos, playerId, m_game.glCurrentGameID});
        auto& rs = isOffense ? m_board.rsBattingOrder : m_board.rsDefense;
        if (rs) {
            rs->requery();
        }
    }
    // A slot of 0 puts nobody on an offence label.
    if (isOffense && newOrd != 0) {
        // The batter or the first runner holding the slot, and the due-up batter when the slot is
        // his: the due-up label shows who the line-up names next, whether or not the same player
        // also stands on a base (the order came round), as a reload shows him.
        const auto swap = [&](qint16 spot) {
            BoardLabel& label = m_board.lblOff[size_t(spot)];
            if (!label.visible) {
                return false;
            }
            const RunnerTag tag = tagInfo(spot);
            if (tag.slot != newOrd) {
                return false;
            }
            label.caption = jersey;
            fmSetTagInfo(spot, tag.sequence, playerId, tag.slot, tag.pitcherId);
            return true;
        };
        // The due-up label is always checked, then only the first of spots 2..9 holding the slot
        // takes the new player.
        swap(SPOT_DUE_UP);
        for (qint16 spot = SPOT_AT_BAT; spot <= SPOT_LAST; ++spot) {
            if (swap(spot)) {
                break;
            }
        }
        m_board.changed(BoardPart::Runners);
    }
    if (!isOffense && newPos >= 1 && newPos <= FIELDER_COUNT) {
        BoardLabel& label = m_board.lblDef[size_t(newPos)];
        label.caption = jersey;
        label.tag = QString::number(playerId);
        label.visible = true;
        m_board.changed(BoardPart::Fielders);
    }
    // Only a move onto position 1 from another position registers a pitcher.
    if (newPos == 1 && newPos != oldPos) {
        // A batting-team player becomes his own team's pitcher: flip the side around the call.
        if (isOffense) {
            // fmUpdatePitcher takes the fielding side from giHalf; flipping it makes the batting
            // team's pitcher grid receive this player, and it is flipped back right after the
            // call.
            m_game.giHalf = qint16(3 - m_game.giHalf);
        }
        fmUpdatePitcher(playerId, jersey, 0, 0, 0, 0, 0);
        if (isOffense) {
            m_game.giHalf = qint16(3 - m_game.giHalf);
        }
    }
}

} // namespace scoring
