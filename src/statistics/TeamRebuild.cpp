/*
 * Rebuilds one team's season totals: rebuild deletes the team's YTD rows, then reads the team's
 * game rows ordered by PlayerID, so each player's rows arrive together. The rows are summed column
 * by column into sums until the player changes; insertSeason then writes one StatsYTD row, and the
 * last player is flushed after the loop. Derived stats for the new rows are computed at the end.
 * gmStatsReaccumTeam runs everything through runInOneUnit, with report shown on failure.
 */
#include "statistics/TeamRebuild.h"

#include <vector>

#include <QStringList>

#include "frame/Catalogue.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "statistics/GameCount.h"
#include "statistics/OneUnit.h"
#include "statistics/StatCalc.h"

namespace statistics {

namespace {

using STATCALC::detail::countingColumnList;

// Passes the player's sums to checkSeasonTotals before inserting. The statement binds team, player
// and then one value per counting column, so sums must have exactly one entry per column.
void insertSeason(dao::Database& db, qint32 teamId, qint32 playerId, const std::vector<qint64>& sums)
{
    const QStringList& names = frame::statsCountingColumns();
    STATCALC::detail::checkSeasonTotals(db, playerId, sums);
    QVariantList values {teamId, playerId};
    for (const qint64 v : sums) {
        values << v;
    }
    // Built once on the first call, so the column list and placeholder count stay fixed for the
    // program's life.
    static const QString insert = QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", "
                                                 "Period, %1) VALUES (0, ?, ?, 0, 'Player', 'YTD', %2)")
                                      .arg(countingColumnList(), STATCALC::detail::placeholders(names.size()));
    db.cached(insert).execute(values);
}

void rebuild(dao::Database& db, qint32 teamId, const RebuildProgress& progress)
{
    // The delete comes first, so a team with no game rows ends up with no season rows when the
    // early return below is taken.
    db.execute(QStringLiteral("DELETE FROM StatsYTD WHERE TeamID = ? AND Period = 'YTD'"), {teamId});
    // total only feeds the progress callback.
    const qint32 total
        = qint32(db.queryValue(QStringLiteral("SELECT count(*) FROM Stats WHERE TeamID = ?"), {teamId}).toLongLong());
    if (total == 0) {
        return;
    }
    const qsizetype columns = frame::statsCountingColumns().size();
    dao::Statement rows(db,
        QStringLiteral("SELECT PlayerID, ") + countingColumnList()
            + QStringLiteral(" FROM Stats WHERE TeamID = ? ORDER BY PlayerID, StatsID"));
    rows.bindAll({teamId});
    // An empty sums means no player has been started yet, so the first row starts a group even
    // when its PlayerID equals the initial 0.
    qint32 begun = 0;
    qint32 player = 0;
    std::vector<qint64> sums;
    while (rows.step()) {
        ++begun;
        if (progress) {
            progress(begun, total);
        }
        const qint32 rowPlayer = qint32(rows.value(0).toLongLong());
        // Example: rows for players 4, 4 and 7 give sums for player 4 over two rows, inserted when
        // the row for player 7 arrives.
        if (sums.empty() || rowPlayer != player) {
            if (!sums.empty()) {
                insertSeason(db, teamId, player, sums);
            }
            player = rowPlayer;
            sums.assign(size_t(columns), 0);
        }
        for (qsizetype i = 0; i < columns; ++i) {
            sums[size_t(i)] += rows.value(int(i) + 1).toLongLong(); // a Null counts as 0
        }
    }
    // The last player's group has no following row to trigger its insert.
    if (!sums.empty()) {
        insertSeason(db, teamId, player, sums);
    }
    // The rebuilt rows get their averages, innings and ERA in the same unit, as a finalize gives them.
    STATCALC::fmCalcDerivedStats(
        QStringLiteral("StatsYTD.TeamID = ? AND StatsYTD.Period = 'YTD'"), QStringLiteral("StatsYTD"), {teamId});
}

void report(const dao::Error& e)
{
    platform::msgBox(QStringLiteral("Error calculating team/season stats\r\n") + e.text(),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("gmStatsReaccumTeam"));
}

} // namespace

bool gmStatsReaccumTeam(qint32 teamId, const RebuildProgress& progress)
{
    return STATCALC::detail::runInOneUnit([&](dao::Database& db) { rebuild(db, teamId, progress); }, report);
}

} // namespace statistics
