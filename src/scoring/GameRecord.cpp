/*
 * Writes single columns of the current game's Game row and paints both teams' colours and names
 * onto the board model. gmSetGameField refuses columns outside a fixed list and skips values the
 * row already holds. It turns every failure into a rethrow inside a unit, or a reported false
 * outside one. gmSetGameColors reads each team's colours from the Team table by the Game row's
 * team ids, picks the batting side from giHalf, and paints labels, grids, frames and the
 * scoreboard before it notifies observers.
 */
#include "scoring/GameRecord.h"

#include <QStringList>

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "scoring/BoardModel.h"
#include "scoring/CurrentGame.h"
#include "scoring/Notice.h"

namespace APPGLOB {

namespace {

constexpr qint32 WHITE = 0xFFFFFF;
constexpr qint32 GREY = 0xC0C0C0;

const QStringList& gameFieldWhitelist()
{
    // QStringList::contains compares case-sensitively here, so "ar" or "status" is refused as an
    // unknown column.
    static const QStringList columns = {QStringLiteral("Status"),
        QStringLiteral("AR"),
        QStringLiteral("AH"),
        QStringLiteral("AE"),
        QStringLiteral("HR"),
        QStringLiteral("HH"),
        QStringLiteral("HE")};
    return columns;
}

void reportGameFieldError(const QString& column, const dao::Error& e)
{
    // Only reached outside a unit, where notice() shows the box at once.
    scoring::notice(QStringLiteral("Error saving %1 of the current game").arg(column) + u'\n' + e.text(),
        platform::MsgIcon::Exclamation,
        QStringLiteral("Set Game Field"));
}

struct TeamColors
{
    bool found = false;
    qint32 back = WHITE;
    qint32 fore = 0;
};

TeamColors readTeamColors(qint64 teamId)
{
    const auto rows
        = gDatabase.queryRows(QStringLiteral("SELECT BackColor, ForeColor FROM Team WHERE ID = ?"), {teamId});
    // No Team row has that id: found stays false and the caller keeps that side's previous
    // colours.
    if (rows.isEmpty()) {
        return {};
    }
    // Each colour is read as a 64-bit integer and cut to 32 bits, the 0x00BBGGRR form the board
    // paints.
    return {true, qint32(rows.first().value(0).toLongLong()), qint32(rows.first().value(1).toLongLong())};
}

QString teamName(const std::unique_ptr<dao::Recordset>& team, const QString& previous)
{
    // A missing or exhausted team recordset keeps the name already held instead of blanking it.
    if (!team || team->eof()) {
        return previous;
    }
    return team->field(QStringLiteral("Name")).toString();
}

void paintOffence(scoring::BoardModel& board, qint32 back, qint32 fore)
{
    board.ssBattingOrder.row = 0;
    board.ssBattingOrder.col = 0;
    board.shpBattingColor = back;
    board.ssBattingOrder.foreColor = fore;
    // Paints spots 1..SPOT_LAST; element 0 of each label array is never painted.
    for (int i = 1; i <= scoring::SPOT_LAST; ++i) {
        board.lblOff[size_t(i)].backColor = back;
        board.lblOff[size_t(i)].foreColor = fore;
    }
}

void paintDefence(scoring::BoardModel& board, qint32 back, qint32 fore)
{
    board.ssDefense.row = 0;
    board.ssDefense.col = 0;
    board.shpDefenseColor = back;
    board.ssDefense.foreColor = fore;
    for (int i = 1; i <= scoring::FIELDER_COUNT; ++i) {
        board.lblDef[size_t(i)].backColor = back;
        board.lblDef[size_t(i)].foreColor = fore;
    }
}

} // namespace

// Inside a unit (a play, the loader) a failure fails the unit, which rolls it back whole and is
// reported once by whoever started it; on its own the failure is reported here.
bool gmSetGameField(dao::Recordset* grsGame, const QString& column, const QVariant& value)
{
    // Read once before any work, so every failure below follows the same rule: rethrow inside a
    // unit, report outside one.
    const bool inUnit = gDatabase.transactionDepth() > 0;
    if (!gameFieldWhitelist().contains(column)) {
        const dao::Error e(
            dao::Error::UnknownField, QStringLiteral("Item not found in this collection: %1.").arg(column));
        if (inUnit) {
            throw e;
        }
        reportGameFieldError(column, e);
        return false;
    }
    try {
        // Thrown so that the catch below treats a missing row like any other database failure.
        if (!grsGame || grsGame->eof()) {
            throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No current record."));
        }
        // A value the row already holds is not written: showing a game changes nothing in the file.
        if (grsGame->field(column) == value) {
            return true;
        }
        grsGame->edit();
        try {
            grsGame->setField(column, value);
            grsGame->update();
        } catch (...) {
            // Dropping the pending edit before rethrowing leaves the row with its old value.
            grsGame->cancelUpdate();
            throw;
        }
    } catch (const dao::Error& e) {
        if (inUnit) {
            throw;
        }
        reportGameFieldError(column, e);
        return false;
    }
    return true;
}

void gmSetGameColors(scoring::CurrentGame& game, scoring::BoardModel& board)
{
    // With no game, only the colour variables reset; labels, grids and names keep their paint and
    // no observer is notified.
    if (game.glCurrentGameID == 0) {
        game.glVisitorBackColor = WHITE;
        game.glVisitorForeColor = 0;
        game.glHomeBackColor = WHITE;
        game.glHomeForeColor = 0;
        return;
    }
    // Without an open Game row neither Team lookup runs, so both sides are reported as not found.
    const bool haveGame = game.grsGame && !game.grsGame->eof();
    const TeamColors visitor
        = haveGame ? readTeamColors(game.grsGame->field(QStringLiteral("ATeamID")).toLongLong()) : TeamColors();
    if (visitor.found) {
        game.glVisitorBackColor = visitor.back;
        game.glVisitorForeColor = visitor.fore;
    } else {
        scoring::notice(QStringLiteral("Cannot locate proper team colors for visiting team"),
            platform::MsgIcon::None,
            QStringLiteral("Set Game Colors"));
    }
    const TeamColors home
        = haveGame ? readTeamColors(game.grsGame->field(QStringLiteral("HTeamID")).toLongLong()) : TeamColors();
    if (home.found) {
        game.glHomeBackColor = home.back;
        game.glHomeForeColor = home.fore;
    } else {
        scoring::notice(QStringLiteral("Cannot locate proper team colors for home team"),
            platform::MsgIcon::None,
            QStringLiteral("Set Game Colors"));
    }
    // Names are refreshed before painting, so the pitcher captions and the scoreboard take the new
    // ones.
    game.gsHomeName = teamName(game.grsHomeTeam, game.gsHomeName);
    game.gsVisitorName = teamName(game.grsVisitorTeam, game.gsVisitorName);
    board.lblAwayPitch = game.gsVisitorName;
    board.lblHomePitch = game.gsHomeName;

    // giHalf 2 puts the home team at bat; any other value, 0 included, paints the visitor as the
    // batting side.
    if (game.giHalf == 2) {
        paintDefence(board, game.glVisitorBackColor, game.glVisitorForeColor);
        paintOffence(board, game.glHomeBackColor, game.glHomeForeColor);
    } else {
        paintOffence(board, game.glVisitorBackColor, game.glVisitorForeColor);
        paintDefence(board, game.glHomeBackColor, game.glHomeForeColor);
    }
    // A white fore colour (0xFFFFFF) gets a grey grid background; any other fore colour gets a
    // white one.
    board.ssDefense.backColor = board.ssDefense.foreColor == WHITE ? GREY : WHITE;
    board.ssBattingOrder.backColor = board.ssBattingOrder.foreColor == WHITE ? GREY : WHITE;

    // Column 0 holds the team names: row 1 is the visitor, row 2 is home.
    board.GrdRHE.setTextMatrix(2, 0, game.gsHomeName);
    board.GrdRHE.setTextMatrix(1, 0, game.gsVisitorName);
    board.GrdRHE.row = 1;
    board.GrdRHE.col = 0;

    // Observers hear Colors, then Pitchers, then Scoreboard, with one call each.
    board.changed(scoring::BoardPart::Colors);
    board.changed(scoring::BoardPart::Pitchers);
    board.changed(scoring::BoardPart::Scoreboard);
}

} // namespace APPGLOB
