/*
 * Turns a game's saved line-up edits into live substitutions, and runs the whole confirm step of
 * the substitutions window as one database transaction. confirmSubstitutions does four things in
 * order: it resets the edit columns, saves one team's lines, rewrites jersey numbers in Play rows,
 * and re-reads the engine's play log. It then calls applySubstitutions, which walks every Roster
 * row whose EditOrd or EditPos differs from CurOrd or CurPos. Both functions report a failure as a
 * returned SubsMessage rather than letting a dao::Error escape.
 */
#include "ingame/SubsApply.h"

#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "scoring/BoardModel.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/RunnerSpots.h"
#include "scoring/ScoringEngine.h"
#include "scoring/StoredPlay.h"

namespace ingame {

namespace {

// Only rows this save moved are returned. Ordering by team and then new slot makes a team's
// substitution rows reach the play log slot by slot, with RosterID settling ties.
const QString CHANGED_ROWS = QStringLiteral(
    "SELECT RosterID, PlayerID, TeamID, Num, CurOrd, CurPos, EditOrd, EditPos FROM Roster WHERE GameID = ? AND "
    "(CurOrd <> EditOrd OR CurPos <> EditPos) ORDER BY TeamID, EditOrd, RosterID");
// BoxOrd is single precision: candidates are compared as whole tenths, so 3.1 stored as a float
// still matches the candidate 3.1.
const QString BOX_ORDER_HELD = QStringLiteral(
    "SELECT COUNT(*) FROM Roster WHERE GameID = ? AND TeamID = ? AND CAST(ROUND(BoxOrd * 10) AS INTEGER) = ?");

} // namespace

std::optional<SubsMessage> applySubstitutions(scoring::ScoringEngine& engine, const SubsGame& game)
{
    dao::Database& db = APPGLOB::gDatabase;
    // section is overwritten before each step so the catch block can name where a dao::Error was
    // thrown. It starts with the query text because the first query runs before the loop sets it.
    QString section = QStringLiteral("Section: Update Screen: q=") + CHANGED_ROWS;
    try {
        dao::Transaction unit(db);
        const auto rows = db.queryRows(CHANGED_ROWS, {game.gameId});
        // Passed to fmAddPlay for the first substitution row only and reset to 0 after it, so a
        // save with several changes marks a single start.
        qint16 saveMark = scoring::SUBSTITUTION_SAVE_START; // on the save's first row only
        for (const QVariantList& r : rows) {
            section = QStringLiteral("Section: Get Record Info");
            const qint64 rosterId = r.value(0).toLongLong();
            const qint32 playerId = qint32(r.value(1).toLongLong());
            const qint32 teamId = qint32(r.value(2).toLongLong());
            const QString num = r.value(3).isNull() ? QString() : r.value(3).toString();
            const qint16 curOrd = qint16(r.value(4).toInt());
            const qint16 curPos = qint16(r.value(5).toInt());
            const qint16 editOrd = qint16(r.value(6).toInt());
            const qint16 editPos = qint16(r.value(7).toInt());

            std::optional<qint64> boxTenths;
            // A player given a batting slot gets BoxOrd slot.1 or the next free tenth. For slot 3
            // the loop tries 31, then 32 if a teammate already holds 3.1, and so on. EditOrd 0
            // (out of the order) leaves BoxOrd untouched.
            if (editOrd != 0) {
                qint64 tenths = qint64(editOrd) * 10 + 1;
                const auto candidate = [&]() -> QString {
                    return QStringLiteral("Section: Update BoxOrd Field") + QString::number(double(tenths) / 10.0)
                        + QStringLiteral(": q=") + BOX_ORDER_HELD;
                };
                section = candidate();
                while (db.queryValue(BOX_ORDER_HELD, {game.gameId, teamId, tenths}).toLongLong() > 0) {
                    ++tenths;
                    section = candidate();
                }
                boxTenths = tenths;
            }
            section = QStringLiteral("Section: Update BoxOrd Field.. Set totals");
            // The tenths are written back as a float, e.g. 32 becomes 3.2f, which BOX_ORDER_HELD
            // finds again by rounding to whole tenths.
            if (boxTenths) {
                db.execute(QStringLiteral("UPDATE Roster SET CurOrd = EditOrd, CurPos = EditPos, BoxOrd = ? WHERE "
                                          "RosterID = ?"),
                    {float(double(*boxTenths) / 10.0), rosterId});
            } else {
                db.execute(QStringLiteral("UPDATE Roster SET CurOrd = EditOrd, CurPos = EditPos WHERE RosterID = ?"),
                    {rosterId});
            }

            section = QStringLiteral("Section: Play Log");
            // The team at bat in this half gets the offensive sub code and the other team the
            // defensive one. A half other than 1 or 2 makes every change defensive.
            const bool batting
                = (game.half == 1 && teamId == game.visitorTeamId) || (game.half == 2 && teamId == game.homeTeamId);
            QString codes = QChar(batting ? scoring::code::OFFENSIVE_SUB : scoring::code::DEFENSIVE_SUB);
            // A move to position 1 also puts the pitcher code in front of the sub code.
            if (editPos == 1) {
                codes.prepend(scoring::code::PITCHER);
            }
            // For example, jersey 12 moving from slot 3, position 0 to slot 5, position 1 gives
            // "Def Sub 12(3->5,0->1)" while the other side bats. rewriteJerseyInDesc depends on
            // the jersey sitting between this prefix and the "(".
            const QString desc = (batting ? QStringLiteral("Off Sub ") : QStringLiteral("Def Sub ")) + num
                + QStringLiteral("(%1->%2,%3->%4)").arg(curOrd).arg(editOrd).arg(curPos).arg(editPos);
            engine.fmAddPlay(codes, desc, true, true, num, 0, saveMark, 0, QString::number(playerId), editOrd);
            saveMark = 0;

            section = QStringLiteral("Section: call fmSwapPlayers()");
            engine.fmSwapPlayers(playerId, editOrd, editPos, curPos, batting, false);
        }

        section = QStringLiteral("Section: call fmSetPositions()");
        // The grids are refilled and rearranged once, after every changed row has been applied,
        // rather than once per change.
        engine.fmFillRosterGrids();
        engine.fmArrangeGrids();

        section = QStringLiteral("Section: Reset Players on Base");
        scoring::BoardModel& board = engine.board();
        // Runner captions show jerseys, which this save may have changed. Each visible spot with a
        // player is given the jersey from this game's Roster row; a NULL Num gives an empty
        // caption, and no matching row leaves the caption as it was.
        for (qint16 spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
            if (!board.lblOff[size_t(spot)].visible) {
                continue;
            }
            const qint32 playerId = engine.tagInfo(spot).playerId;
            if (playerId <= 0) {
                continue;
            }
            const auto jersey = db.queryRows(
                QStringLiteral("SELECT Num FROM Roster WHERE GameID = ? AND PlayerID = ?"), {game.gameId, playerId});
            if (!jersey.isEmpty()) {
                const QVariant& value = jersey.first().value(0);
                board.lblOff[size_t(spot)].caption = value.isNull() ? QString() : value.toString();
            }
        }
        // One change notice covers all runner spots, sent after every caption is set.
        board.changed(scoring::BoardPart::Runners);
        unit.commit();
    } catch (const dao::Error& e) {
        // Re-reading the play log stops the engine from holding the rows fmAddPlay added during
        // this uncommitted attempt.
        try {
            engine.resyncPlays();
        } catch (const dao::Error&) {
            // The failure the user must see is the first one.
        }
        // A full disk gets its own message. Any other error names the running section and gives
        // the error number and text.
        if (auto full = diskFullMessage(e)) {
            return full;
        }
        return SubsMessage {QStringLiteral("An error occurred while processing substitutions!\n") + section
                + QStringLiteral("\nIt is recommended that you close out of TALLYVANE then open it up again.\n"
                                 "This will allow the game to be reset.\n")
                + QString::number(e.number()) + QStringLiteral(":  ") + e.description(),
            QStringLiteral("Process Substitutions")};
    }
    return std::nullopt;
}

std::optional<SubsMessage> confirmSubstitutions(
    scoring::ScoringEngine& engine, const SubsGame& game, qint32 teamId, QList<SubsRow>& rows, bool& jerseysChanged)
{
    // The save works on a copy so that the caller's rows, which gain keys in fmSaveRoster, change
    // only after everything has committed.
    QList<SubsRow> saved = rows;
    QList<JerseyChange> changes;
    std::optional<SubsMessage> failure;
    try {
        // Each step below is a unit of its own; inside this one a step that fails dooms the whole.
        dao::Transaction unit(APPGLOB::gDatabase);
        // Edit columns start equal to the current ones for the whole game, so CHANGED_ROWS later
        // finds only what fmSaveRoster writes now.
        fmStartEdits(game.gameId);
        failure = fmSaveRoster(saved, game.gameId, teamId, changes);
        // Each step returns its failure instead of throwing. Once one step fails, the later steps
        // are skipped and the outer commit is never reached.
        if (!failure) {
            failure = fmUpdateJerseyNumberChanges(game.gameId, changes);
        }
        if (!failure) {
            engine.resyncPlays(); // the rewritten rows, before the substitution rows follow them
            failure = applySubstitutions(engine, game);
        }
        if (!failure) {
            unit.commit();
        }
    } catch (const dao::Error& e) {
        // Lands here for errors raised outside the steps' own handlers, such as by the transaction
        // itself or by resyncPlays.
        failure = diskFullMessage(e);
        if (!failure) {
            failure = SubsMessage {QStringLiteral("Error saving roster\n") + QString::number(e.number())
                    + QStringLiteral(": ") + e.description(),
                QStringLiteral("Save Roster")};
        }
    }
    if (failure) {
        // The live board may hold what the file no longer does: it is rebuilt from the file.
        engine.fmLoadGame(game.gameId);
        return failure;
    }
    // Only on success do the caller's rows receive the new playerId and rosterId values.
    // jerseysChanged is true when at least one stored jersey differed from the typed one.
    rows = saved;
    jerseysChanged = !changes.isEmpty();
    return std::nullopt;
}

} // namespace ingame
