/*
 * Prepares a game for hand entry of its player statistics and gives the viewer its query.
 * prepareHandStats runs inside one dao::Transaction and commits only at the end. It fills or tops
 * up the game's Roster and sets the status to Final when it is not. It then adds a Stats row and a
 * season StatsYTD row for each roster player and recalculates the derived columns. The roster has
 * to be complete first, because both inserts select from it.
 */
#include "games/HandStats.h"

#include <QDateTime>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "roster/GameRoster.h"
#include "statistics/StatCalc.h"

namespace games {

QString storedStatus(qint32 gameId)
{
    const QVariant status
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {gameId});
    // A game id with no row gives a NULL value, returned as an empty string.
    return status.isNull() ? QString() : status.toString();
}

bool prepareHandStats(qint32 gameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    const bool hasRoster
        = db.queryValue(QStringLiteral("SELECT count(*) FROM Roster WHERE GameID = ?"), {gameId}).toLongLong() > 0;
    if (!hasRoster) {
        APPGLOB::gmBuildGameRoster(gameId);
    } else {
        // NOT EXISTS on GameID and PlayerID leaves existing rows untouched. It adds only active,
        // undeleted players of either team who are not yet listed, so a rerun inserts nothing.
        db.execute(
            QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, "
                           "CurPos) SELECT g.ID, p.TeamID, p.ID, p.Num, p.Name, 0, 0, 0, 0 FROM Game g "
                           "JOIN Player p ON p.TeamID IN (g.ATeamID, g.HTeamID) WHERE g.ID = ? AND p.Active <> 0 "
                           "AND p.DeleteCode = 0 AND NOT EXISTS (SELECT 1 FROM Roster r WHERE r.GameID = g.ID "
                           "AND r.PlayerID = p.ID)"),
            {gameId});
    }
    // The status is compared as text with Final's, and the UPDATE runs only when they differ, so a
    // game already Final keeps its HandEntered value.
    const bool changed = storedStatus(gameId) != frame::gameStatusText(frame::GameStatus::Final);
    if (changed) {
        db.execute(QStringLiteral("UPDATE Game SET Status = ?, HandEntered = -1 WHERE ID = ?"),
            {frame::gameStatusText(frame::GameStatus::Final), gameId});
    }
    // One timestamp serves both inserts, so the rows created by one run share their WhenCompiled.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    db.execute(
        QStringLiteral("INSERT INTO Stats (\"Type\", Period, GameID, TeamID, PlayerID, WhenCompiled) "
                       "SELECT 'Player', 'Game', GameID, TeamID, PlayerID, ? FROM Roster r WHERE GameID = ? "
                       "AND NOT EXISTS (SELECT 1 FROM Stats s WHERE s.GameID = r.GameID AND s.PlayerID = r.PlayerID)"),
        {now, gameId});
    // The season row is the one with all six key values of a season row; an event row is no season row.
    db.execute(
        QStringLiteral("INSERT INTO StatsYTD (\"Type\", Period, GameID, TeamID, PlayerID, EventID, WhenCompiled) "
                       "SELECT 'Player', 'YTD', 0, TeamID, PlayerID, 0, ? FROM Roster r WHERE GameID = ? "
                       "AND NOT EXISTS (SELECT 1 FROM StatsYTD y WHERE y.GameID = 0 AND y.TeamID = r.TeamID "
                       "AND y.PlayerID = r.PlayerID AND y.EventID = 0 AND y.\"Type\" = 'Player' "
                       "AND y.Period = 'YTD')"),
        {now, gameId});
    // The game's rows as the box score prints them: averages, innings and earned run averages worked out
    // from their counts, also for rows whose counts an earlier version saved without them.
    STATCALC::fmCalcDerivedStats(QStringLiteral("Stats.GameID = ?"), QStringLiteral("Stats"), {gameId});
    unit.commit();
    return changed;
}

QString handStatsQuery(qint32 gameId)
{
    // The id is written into the text as a number; rows with PlayerID 0 are left out.
    return QStringLiteral("SELECT Stats.*, Player.WholeName FROM Player INNER JOIN Stats ON Player.ID = Stats.PlayerID "
                          "WHERE PlayerID <> 0 AND GameID = ")
        + QString::number(gameId) + QStringLiteral(" ORDER BY Stats.TeamID, WholeName");
}

} // namespace games
