/*
 * Applies an edit of one logged Play row. editLoggedPlay finds the row, checks that it can be
 * edited, asks the caller for the edit and passes it to saveLoggedPlayEdit. The save works out
 * which side batted from the half-inning's start row and adds the ids of the error fielders, found
 * by replaying the fielding team's substitutions. It then writes the Play row and the Game row's
 * hit or error totals in one transaction. Only after a commit are the board's scoreboard cells and
 * play-log text changed; on failure the recordsets are re-read to match the file.
 */
#include "ingame/LoggedPlayEdit.h"

#include <map>

#include <QStringList>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "scoring/BoardModel.h"
#include "scoring/GameRecord.h"
#include "scoring/Jersey.h"
#include "scoring/ScoringEngine.h"
#include "scoring/ScoringText.h"
#include "scoring/StoredPlay.h"

namespace ingame {

namespace {

qint64 leadingNumber(const QString& text)
{
    // The leading number of the text, rounded half to even to a whole value; used for team ids,
    // player ids and positions.
    return platform::roundHalfEven(platform::val(text));
}

// The batting team of the half-inning the row playId belongs to: the id its start row names.
qint64 battingTeamAt(qint32 gameId, qint64 playId)
{
    // The latest start row ("T") before playId opens that row's half-inning, and its PlayerID
    // column holds the batting team's id.
    dao::Statement st(APPGLOB::gDatabase,
        QStringLiteral("SELECT PlayerID FROM Play WHERE GameID = ? AND ID < ? AND instr(Codes, 'T') > 0 "
                       "ORDER BY ID DESC LIMIT 1"));
    st.bindAll({gameId, playId});
    // 0 when no start row precedes playId; the caller then takes the home row as batting unless
    // the visitor id is itself 0.
    return st.step() ? leadingNumber(st.value(0).toString()) : 0;
}

} // namespace

std::optional<LoggedPlay> findLoggedPlay(dao::Recordset& plays, qint64 playId)
{
    // findFirst leaves the cursor on the matching row, so the field reads below, and a following
    // edit(), use that row.
    if (!plays.findFirst(
            [playId](const dao::Recordset& rs) { return rs.field(QStringLiteral("ID")).toLongLong() == playId; })) {
        return std::nullopt;
    }
    LoggedPlay row;
    row.id = playId;
    row.codes = plays.field(QStringLiteral("Codes")).toString();
    row.desc = plays.field(QStringLiteral("Desc")).toString();
    row.num = plays.field(QStringLiteral("Num")).toLongLong();
    row.baseFrom = plays.field(QStringLiteral("BaseFrom")).toLongLong();
    row.baseTo = plays.field(QStringLiteral("BaseTo")).toLongLong();
    row.playerId = plays.field(QStringLiteral("PlayerID")).toString();
    return row;
}

QString errorFielderIds(qint32 gameId, qint32 fieldingTeamId, qint64 playId, const QString& positions)
{
    // Each player's position, with the order in which it was last set: when two players are left
    // on one position by a batch of substitutions, the later one holds it.
    struct Held
    {
        qint64 pos = 0;
        int since = 0;
    };

    // Keyed by player id; std::map iterates in ascending id order, which decides ties in the
    // search below.
    std::map<qint64, Held> held;
    {
        dao::Statement st(APPGLOB::gDatabase,
            QStringLiteral("SELECT PlayerID, StartPos FROM Roster WHERE GameID = ? AND TeamID = ?"));
        st.bindAll({gameId, fieldingTeamId});
        while (st.step()) {
            // Starters begin with order 0, so any later substitution outranks them.
            held[st.value(0).toLongLong()] = Held {st.value(1).toLongLong(), 0};
        }
    }
    {
        dao::Statement st(APPGLOB::gDatabase,
            QStringLiteral("SELECT ID, Codes, Desc, PlayerID FROM Play WHERE GameID = ? AND ID < ? ORDER BY ID"));
        st.bindAll({gameId, playId});
        int order = 0;
        while (st.step()) {
            scoring::StoredPlay row;
            row.codes = st.value(1).toString();
            row.desc = st.value(2).toString();
            row.playerId = st.value(3).toString();
            // Only substitution rows ("V" or "D") move a player; every other row is skipped.
            if (!row.hasAny(u"VD")) {
                continue;
            }
            // Players missing from the fielding team's roster are ignored, which keeps the batting
            // side's substitutions out.
            const auto it = held.find(row.player());
            if (it != held.end()) {
                // The new position replaces the old and takes the next order number, so the most
                // recent move wins.
                it->second = Held {row.substitution().newPos, ++order};
            }
        }
    }
    QStringList ids;
    for (const QString& part : positions.split(u'-')) {
        // Each "-"-separated part names a position; a part that reads as 0 matches nobody and is
        // dropped.
        const qint64 pos = leadingNumber(part);
        qint64 who = 0;
        int since = -1;
        for (const auto& [player, h] : held) {
            // The holder of pos with the highest order, the last one set, is chosen; two starters
            // on one position (both 0) resolve to the lower id, because the test is strictly
            // greater.
            if (pos != 0 && h.pos == pos && h.since > since) {
                who = player;
                since = h.since;
            }
        }
        if (who != 0) {
            ids << QString::number(who);
        }
    }
    return ids.join(u'-');
}

bool saveLoggedPlayEdit(scoring::ScoringEngine& engine, const EditedGame& game, qint64 playId, const PlayEdit& edit)
{
    dao::Recordset& plays = *game.plays;
    const qint64 battingTeam = battingTeamAt(game.gameId, playId);
    // Row 1 of the RHE grid is the visitor and row 2 the home side; the fielding side is the other
    // row.
    const int battingRow = battingTeam == game.visitorTeamId ? 1 : 2;
    const int fieldingRow = 3 - battingRow;
    const qint32 fieldingTeam = battingRow == 1 ? game.homeTeamId : game.visitorTeamId;

    QString idText = edit.idText;
    // Example: error positions "6-4" resolving to players 12 and 7 turn idText into its own text
    // followed by "<12-7>".
    if (edit.codes.contains(u'E') && !edit.errorPositions.isEmpty()) {
        const QString ids = errorFielderIds(game.gameId, fieldingTeam, playId, edit.errorPositions);
        if (!ids.isEmpty()) {
            idText += u'<' + ids + u'>';
        }
    }
    const QString desc = QStringLiteral("     ") + edit.jersey + u' ' + scoring::rightTrimmed(edit.desc) + u' ';
    scoring::BoardModel& board = engine.board();
    // The new totals are the scoreboard's current cell plus the editor's change (-1, 0 or +1),
    // computed before the transaction so the cells can be set after a commit.
    const qint16 hits = qint16(platform::val(board.GrdRHE.textMatrix(battingRow, scoring::RHE_HITS)) + edit.hitChange);
    const qint16 errors
        = qint16(platform::val(board.GrdRHE.textMatrix(fieldingRow, scoring::RHE_ERRORS)) + edit.errorChange);

    bool stored = false;
    {
        // One transaction covers the Play write and the Game row updates; it is committed only
        // when every step stored.
        dao::Transaction unit(APPGLOB::gDatabase);
        try {
            if (!findLoggedPlay(plays, playId)) {
                throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No current record."));
            }
            plays.edit();
            try {
                plays.setField(QStringLiteral("Codes"), edit.codes);
                plays.setField(QStringLiteral("Desc"), desc);
                const qint16 num = scoring::jerseyPlayNum(edit.jersey);
                // A jersey whose play number is 0 stores a null Num.
                plays.setField(QStringLiteral("Num"), num == 0 ? QVariant() : QVariant(num));
                plays.setField(QStringLiteral("PlayerID"), idText);
                plays.update();
            } catch (...) {
                plays.cancelUpdate();
                throw;
            }
            // Each Game field is written only when its change is non-zero; gmSetGameField
            // answering false stops the chain, and the unit is rolled back.
            stored = (edit.hitChange == 0
                         || APPGLOB::gmSetGameField(
                             game.gameRow, battingRow == 1 ? QStringLiteral("AH") : QStringLiteral("HH"), hits))
                && (edit.errorChange == 0
                    || APPGLOB::gmSetGameField(
                        game.gameRow, fieldingRow == 1 ? QStringLiteral("AE") : QStringLiteral("HE"), errors));
            if (stored) {
                unit.commit();
            } else {
                unit.rollback();
            }
        } catch (...) {
            stored = false;
            try {
                unit.rollback();
                // After a rollback the recordsets are re-read so they show what the file holds.
                plays.requery();
                if (game.gameRow) {
                    game.gameRow->requery();
                }
            } catch (...) {
                // The first failure is the one to report.
            }
            throw;
        }
    }
    // A refused Game value: the unit is already rolled back, so only the re-reads remain before
    // answering false.
    if (!stored) {
        plays.requery();
        if (game.gameRow) {
            game.gameRow->requery();
        }
        return false;
    }

    if (edit.hitChange != 0) {
        board.GrdRHE.setTextMatrix(battingRow, scoring::RHE_HITS, QString::number(hits));
    }
    if (edit.errorChange != 0) {
        board.GrdRHE.setTextMatrix(fieldingRow, scoring::RHE_ERRORS, QString::number(errors));
    }
    board.changed(scoring::BoardPart::Scoreboard);
    // Every play-log line that carries this row's id as item data gets the new description.
    for (int i = 0; i < board.lstPlayLog.count(); ++i) {
        if (board.lstPlayLog.item(i).hasItemData && board.lstPlayLog.item(i).itemData == playId) {
            board.lstPlayLog.setItemText(i, desc);
        }
    }
    board.changed(scoring::BoardPart::PlayLog);
    return true;
}

bool editLoggedPlay(scoring::ScoringEngine& engine,
    const EditedGame& game,
    qint64 playId,
    const std::function<std::optional<PlayEdit>(const LoggedPlay&)>& ask)
{
    // Without Play rows there is nothing to find or edit.
    if (!game.plays) {
        return false;
    }
    const std::optional<LoggedPlay> row = findLoggedPlay(*game.plays, playId);
    // Codes are trimmed before the check; a row with any not-editable code letter or a blank
    // description is left alone.
    if (!row || !isEditablePlay(row->codes.trimmed(), row->desc)) {
        return false;
    }
    const std::optional<PlayEdit> edit = ask(*row);
    if (!edit) {
        return false;
    }
    return saveLoggedPlayEdit(engine, game, playId, *edit);
}

} // namespace ingame
