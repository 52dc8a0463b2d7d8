#include "maintenance/StatsRecount.h"

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "roster/GamePitchers.h"
#include "statistics/LostStats.h"

namespace maintenance {

namespace {

// "game 7" or "games 7, 8".
QString gamesNamed(const QList<qint32>& ids)
{
    QStringList named;
    for (const qint32 id : ids) {
        named << QString::number(id);
    }
    return (ids.size() == 1 ? QStringLiteral("game ") : QStringLiteral("games ")) + named.join(QStringLiteral(", "));
}

// The decisions finalizing counted the game with: those its Game row recorded, and every pitcher of
// both sides, each of whom is credited a game pitched.
statistics::GameOverDecisions recordedDecisions(dao::Database& db, qint32 gameId)
{
    statistics::GameOverDecisions d;
    const QList<QVariantList> rows = db.queryRows(
        QStringLiteral("SELECT ATeamID, HTeamID, WinningTeamID, WinningPitcherID, LosingPitcherID, SavePitcherID, "
                       "WinCompleteGame, LossCompleteGame FROM Game WHERE ID = ?"),
        {gameId});
    if (rows.isEmpty()) {
        return d;
    }
    const QVariantList& g = rows.first();
    const auto id = [&g](int i) {
        return qint32(g.at(i).toLongLong());
    };
    d.WinningTeamID = id(2);
    d.WinningPitcherID = id(3);
    d.LosingPitcherID = id(4);
    d.SavePitcherID = id(5);
    d.WinCompleteGame = id(6) != 0 ? -1 : 0;
    d.LossCompleteGame = id(7) != 0 ? -1 : 0;
    for (const auto& p : APPGLOB::gmLoadGamePitchers(id(0), false, gameId)) {
        d.winnerList << p.id;
    }
    for (const auto& p : APPGLOB::gmLoadGamePitchers(id(1), false, gameId)) {
        d.loserList << p.id;
    }
    return d;
}

} // namespace

QString StatsRecounted::told() const
{
    QStringList lines;
    if (!failure.isEmpty()) {
        lines << QStringLiteral("The statistics rows that were lost could not be counted again (%1); the figures of "
                                "the games and seasons that lost rows are short.")
                     .arg(failure);
    }
    if (!games.isEmpty()) {
        lines << QStringLiteral("The statistics of these games were counted again from their plays and the %1 "
                                "row(s) they had lost put back: %2.")
                     .arg(rowsPutBack)
                     .arg(gamesNamed(games));
    }
    if (!shortGames.isEmpty()) {
        lines << QStringLiteral("These games could not be counted again, their plays being lost or changed too; "
                                "if they lost statistics rows, their figures are short: %1.")
                     .arg(gamesNamed(shortGames));
    }
    if (!handEntered.isEmpty()) {
        lines << QStringLiteral("The statistics of these games were entered by hand and cannot be counted again; if "
                                "they lost rows, their figures are short: %1.")
                     .arg(gamesNamed(handEntered));
    }
    if (!teams.isEmpty()) {
        lines << QStringLiteral("The season statistics of these teams were made again from their games: %1.")
                     .arg(teams.join(QStringLiteral(", ")));
    }
    return lines.join(QStringLiteral("\n\n"));
}

StatsRecounted recountLostStatistics(bool gameRowsLost, bool seasonRowsLost, bool playsLost)
{
    StatsRecounted done;
    if (!gameRowsLost && !seasonRowsLost) {
        return done;
    }
    dao::Database& db = APPGLOB::gDatabase;
    const QString finalText = frame::gameStatusText(frame::GameStatus::Final);
    try {
        dao::Transaction unit(db);
        if (gameRowsLost) {
            for (const QVariantList& g : db.queryRows(
                     QStringLiteral("SELECT ID, HandEntered FROM Game WHERE Status = ? ORDER BY ID"), {finalText})) {
                const qint32 gameId = qint32(g.at(0).toLongLong());
                if (g.at(1).toLongLong() != 0) {
                    done.handEntered << gameId;
                    continue;
                }
                switch (statistics::putBackLostGameLines(
                    gameId, recordedDecisions(db, gameId), playsLost, &done.rowsPutBack)) {
                case statistics::GameLinesMend::PutBack:
                    done.games << gameId;
                    break;
                case statistics::GameLinesMend::Short:
                    done.shortGames << gameId;
                    break;
                case statistics::GameLinesMend::Whole:
                    break;
                }
            }
        }
        if (seasonRowsLost) {
            for (const QVariantList& t : db.queryRows(
                     QStringLiteral("SELECT DISTINCT Stats.TeamID, Team.Name FROM Stats JOIN Game ON Game.ID = "
                                    "Stats.GameID LEFT JOIN Team ON Team.ID = Stats.TeamID WHERE Game.Status = ? "
                                    "ORDER BY Stats.TeamID"),
                     {finalText})) {
                if (statistics::mendSeasonRows(qint32(t.at(0).toLongLong()))) {
                    // Teams may share a name: the id tells them apart.
                    const QString name = t.at(1).toString().trimmed();
                    done.teams << (name.isEmpty() ? QStringLiteral("team ID %1").arg(t.at(0).toLongLong())
                                                  : QStringLiteral("%1 (ID %2)").arg(name).arg(t.at(0).toLongLong()));
                }
            }
        }
        unit.commit();
    } catch (const dao::Error& e) {
        StatsRecounted failed;
        failed.failure = e.description();
        return failed;
    }
    return done;
}

} // namespace maintenance
