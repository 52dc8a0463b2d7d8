#include "maintenance/StatsRecount.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include <QSet>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "maintenance/FileSteps.h"
#include "maintenance/LeafPages.h"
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

// A row of a statistics table as an index of the damaged file names it.
struct IndexedRow
{
    qint64 key = 0;
    qint32 gameId = 0;
    qint32 teamId = 0;
    qint32 playerId = 0;
    QString period;
};

// The rows of table (Stats or StatsYTD) that an index of the damaged file names and the copy lacks:
// the rows the damage took, read from the first index that holds game, team, player and period and
// reads whole. Nothing when none does (the file's definitions or every such index damaged).
std::optional<QList<IndexedRow>> rowsLost(dao::Database& damaged, dao::Database& copy, const QString& table)
{
    QSet<qint64> held;
    for (const QVariantList& r : copy.queryRows(QStringLiteral("SELECT StatsID FROM %1").arg(table))) {
        held.insert(r.at(0).toLongLong());
    }
    static const QStringList needed {
        QStringLiteral("GameID"), QStringLiteral("TeamID"), QStringLiteral("PlayerID"), QStringLiteral("Period")};
    try {
        for (const QVariantList& index : damaged.queryRows(
                 QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0 ORDER BY name"), {table})) {
            const QString name = index.at(0).toString();
            QStringList columns;
            for (const QVariantList& c :
                damaged.queryRows(QStringLiteral("SELECT name FROM pragma_index_info(?)"), {name})) {
                columns << c.at(0).toString();
            }
            if (!std::all_of(needed.begin(), needed.end(), [&columns](const QString& c) {
                    return columns.contains(c, Qt::CaseInsensitive);
                })) {
                continue;
            }
            try {
                // Only the index's own pages are read: it covers every column asked for.
                QList<IndexedRow> lost;
                for (const QVariantList& r : damaged.queryRows(
                         QStringLiteral("SELECT rowid, GameID, TeamID, PlayerID, Period FROM main.%1 INDEXED BY %2")
                             .arg(dao::quoteIdent(table), dao::quoteIdent(name)))) {
                    if (!held.contains(r.at(0).toLongLong())) {
                        lost << IndexedRow {r.at(0).toLongLong(),
                            qint32(r.at(1).toLongLong()),
                            qint32(r.at(2).toLongLong()),
                            qint32(r.at(3).toLongLong()),
                            r.at(4).toString()};
                    }
                }
                return lost;
            } catch (const dao::Error&) {
                // This index does not read whole: the next one may.
            }
        }
    } catch (const dao::Error&) {
        // The damaged file's definitions do not read.
    }
    return std::nullopt;
}

// The games of the copy's Stats rows that lie beside the keys the damaged file's tree of Stats lost:
// under the children of its interior pages that no longer read, the kept rows just below and above
// their keys and any kept within them. Empty when the tree cannot be walked.
QList<qint32> gamesBesideTheLoss(const QString& damagedPath, dao::Database& damaged, dao::Database& copy)
{
    QSet<qint32> games;
    try {
        const quint32 root = damaged
                                 .queryValue(QStringLiteral(
                                     "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = 'Stats'"))
                                 .toUInt();
        const filework::LeafPages pages(damagedPath);
        QList<filework::TreeLeaf> unreadable;
        pages.treeLeaves(root, &unreadable);
        const auto gamesOf = [&copy, &games](const QString& where, const QVariantList& bounds) {
            for (const QVariantList& r :
                copy.queryRows(QStringLiteral("SELECT GameID FROM Stats WHERE ") + where, bounds)) {
                games.insert(qint32(r.at(0).toLongLong()));
            }
        };
        for (const filework::TreeLeaf& lost : unreadable) {
            const qint64 low = lost.low.value_or(std::numeric_limits<qint64>::min());
            const qint64 high = lost.high.value_or(std::numeric_limits<qint64>::max());
            gamesOf(QStringLiteral("StatsID <= ? ORDER BY StatsID DESC LIMIT 1"), {low});
            gamesOf(QStringLiteral("StatsID > ? ORDER BY StatsID LIMIT 1"), {high});
            gamesOf(QStringLiteral("StatsID > ? AND StatsID <= ?"), {low, high});
        }
    } catch (const dao::Error&) {
        // The tree cannot be walked: which games lost rows is not known.
    }
    QList<qint32> ordered(games.begin(), games.end());
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

// The team as the user knows it; teams may share a name, so the id tells them apart.
QString teamNamed(dao::Database& db, qint32 teamId)
{
    const QString name
        = db.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {teamId}).toString().trimmed();
    return name.isEmpty() ? QStringLiteral("team ID %1").arg(teamId)
                          : QStringLiteral("%1 (ID %2)").arg(name).arg(teamId);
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
    if (!mayDiffer.isEmpty()) {
        lines << QStringLiteral("The rows these games lost were put back as their plays count them, which may differ "
                                "from what was stored: a player's season row does not agree with them, so a "
                                "correction made by hand may be lost: %1.")
                     .arg(gamesNamed(mayDiffer));
    }
    if (!shortGames.isEmpty()) {
        lines << QStringLiteral("These games lost statistics rows that could not be counted again, their plays being "
                                "lost or changed too or the game no longer Final; their figures are short: %1.")
                     .arg(gamesNamed(shortGames));
    }
    if (!noPlays.isEmpty()) {
        lines << QStringLiteral("These games lost statistics rows and have no plays to count them again from (their "
                                "statistics were entered by hand, or their plays purged); their figures are short: "
                                "%1.")
                     .arg(gamesNamed(noPlays));
    }
    if (!handEntered.isEmpty()) {
        lines << QStringLiteral("The statistics of these games were entered by hand and cannot be counted again from "
                                "their plays; they lost rows, so their figures are short: %1.")
                     .arg(gamesNamed(handEntered));
    }
    if (rowsUnknown) {
        const QString unknown = QStringLiteral("Statistics rows were lost that no index of the damaged file could "
                                               "name, so none was put back by guess; ");
        lines << (besideTheLoss.isEmpty() ? unknown + QStringLiteral("which games lost them could not be told.")
                                          : unknown
                    + QStringLiteral("these games kept rows beside those lost and may be short: %1.")
                          .arg(gamesNamed(besideTheLoss)));
    }
    if (!teams.isEmpty()) {
        lines << QStringLiteral("The season statistics of these teams were made again from their games: %1.")
                     .arg(teams.join(QStringLiteral(", ")));
    }
    return lines.join(QStringLiteral("\n\n"));
}

StatsRecounted recountLostStatistics(const QString& damagedPath, bool gameRowsLost, bool seasonRowsLost, bool playsLost)
{
    StatsRecounted done;
    if (!gameRowsLost && !seasonRowsLost) {
        return done;
    }
    dao::Database& db = APPGLOB::gDatabase;
    try {
        dao::Database damaged;
        damaged.open(damagedPath, dao::Database::Mode::ReadDamaged);
        dao::Transaction unit(db);
        if (gameRowsLost) {
            if (const auto lost = rowsLost(damaged, db, QStringLiteral("Stats"))) {
                QList<statistics::LostGameRow> rows;
                for (const IndexedRow& r : *lost) {
                    rows << statistics::LostGameRow {r.key, r.gameId, r.teamId, r.playerId};
                }
                const statistics::GameRowsPutBack put = statistics::putBackLostGameRows(
                    rows, [&db](qint32 gameId) { return recordedDecisions(db, gameId); }, playsLost);
                done.games = put.games;
                done.rowsPutBack = put.rows;
                done.mayDiffer = put.mayDiffer;
                done.shortGames = put.shortGames;
                done.noPlays = put.noPlays;
                done.handEntered = put.handEntered;
            } else {
                done.rowsUnknown = true;
                done.besideTheLoss = gamesBesideTheLoss(damagedPath, damaged, db);
            }
        }
        if (seasonRowsLost) {
            // The season rows lost, by team and player; with no index to tell them, every team of a
            // Final game is looked at.
            std::map<qint32, std::optional<QSet<qint32>>> byTeam;
            if (const auto lost = rowsLost(damaged, db, QStringLiteral("StatsYTD"))) {
                for (const IndexedRow& r : *lost) {
                    if (r.period.compare(QStringLiteral("YTD"), Qt::CaseInsensitive) == 0) {
                        auto& players = byTeam[r.teamId];
                        if (!players) {
                            players.emplace();
                        }
                        players->insert(r.playerId);
                    }
                }
            } else {
                for (const QVariantList& t : db.queryRows(
                         QStringLiteral("SELECT DISTINCT Stats.TeamID FROM Stats JOIN Game ON Game.ID = Stats.GameID "
                                        "WHERE Game.Status = ?"),
                         {frame::gameStatusText(frame::GameStatus::Final)})) {
                    byTeam[qint32(t.at(0).toLongLong())] = std::nullopt;
                }
            }
            for (const auto& [teamId, players] : byTeam) {
                if (statistics::addLostSeasonRows(teamId, players)) {
                    done.teams << teamNamed(db, teamId);
                }
            }
        }
        filework::reached(QStringLiteral("lost statistics counted"));
        unit.commit();
    } catch (const dao::Error& e) {
        StatsRecounted failed;
        failed.failure = e.description();
        return failed;
    }
    return done;
}

} // namespace maintenance
