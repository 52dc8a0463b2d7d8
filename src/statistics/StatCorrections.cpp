/*
 * Applies a viewer's hand corrections to one player's game row and carries the same change into
 * that team's season row. save reads both rows with readRow, shifts each corrected game column by
 * entered minus loaded, optionally raises the batting totals, then moves every season column by
 * exactly what the game column moved. Every value is range-checked before either row is written,
 * and the derived columns of both rows are recomputed last. Counts are indexed by position in
 * frame::statsCountingColumns(), and writeRow binds them in that order. fmSaveStats runs the whole
 * sequence through runInOneUnit, with report shown for a thrown dao::Error.
 */
#include "statistics/StatCorrections.h"

#include <optional>

#include <QStringList>

#include "frame/Catalogue.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "statistics/GameCount.h"
#include "statistics/OneUnit.h"
#include "statistics/StatCalc.h"
#include "statistics/StatColumns.h"

namespace statistics {

namespace {

namespace col = STATCALC::col;
using STATCALC::detail::countingColumnList;
using STATCALC::detail::fitsColumn;

// One stored row: its key plus its counting values, read and written as a unit.
struct StoredRow
{
    // Key for writeRow's WHERE clause and for the derived-stats recalculation.
    qint64 statsId = 0;
    std::vector<qint64> counts; // by position in frame::statsCountingColumns()
};

// The first row of table under the AllIDs key (EventID 0, Type "Player"); none when missing.
std::optional<StoredRow> readRow(
    dao::Database& db, const QString& table, qint32 gameId, qint32 teamId, qint32 playerId, const QString& period)
{
    // ORDER BY StatsID with LIMIT 1 picks the lowest StatsID when several rows match the key. Only
    // the key values are bound as parameters; the table name is concatenated, and this file passes
    // only literal table names.
    const auto rows
        = db.queryRows(QStringLiteral("SELECT StatsID, ") + countingColumnList() + QStringLiteral(" FROM ") + table
                + QStringLiteral(" WHERE GameID = ? AND TeamID = ? AND PlayerID = ? AND EventID = 0"
                                 " AND \"Type\" = 'Player' AND Period = ? ORDER BY StatsID LIMIT 1"),
            {gameId, teamId, playerId, period});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    StoredRow row;
    row.statsId = rows.first().at(0).toLongLong();
    // Column 0 is StatsID, so the counting values start at index 1, and counts[k] belongs to the
    // k-th counting column.
    for (qsizetype i = 1; i < rows.first().size(); ++i) {
        row.counts.push_back(rows.first().at(i).toLongLong()); // never Null: the columns are NOT NULL
    }
    return row;
}

// Builds "UPDATE table SET A = ?, B = ?, ... WHERE StatsID = ?" and binds the counts followed by
// statsId, so row.counts needs exactly one entry per counting column.
void writeRow(dao::Database& db, const QString& table, const StoredRow& row)
{
    QStringList sets;
    for (const auto& c : frame::statsCountingColumns()) {
        sets << dao::quoteIdent(c) + QStringLiteral(" = ?");
    }
    QVariantList values;
    for (const qint64 v : row.counts) {
        values << v;
    }
    values << row.statsId;
    db.cached(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(u", ")
          + QStringLiteral(" WHERE StatsID = ?"))
        .execute(values);
}

// The position of a counting column named by the viewer; anything else is refused, so no other text
// reaches the database.
qsizetype columnPosition(const QString& column)
{
    const QStringList& names = frame::statsCountingColumns();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The match ignores case, so "statsingles" resolves to the StatSingles position. An
        // unknown name throws, and the whole save is abandoned.
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw dao::Error(dao::Error::UnknownField, QStringLiteral("Item not found in this collection: %1").arg(column));
}

// Only raises a value: anything already at or above floor is left as it is.
void raiseTo(std::vector<qint64>& counts, col::Id target, qint64 floor)
{
    qint64& value = counts[size_t(col::position(target))];
    if (value < floor) {
        value = floor;
    }
}

// Example: 2 singles, 1 double and 1 home run give 4 hits; with 1 strikeout looking and 2
// swinging, at-bats of 5 become 7, and stored hits of 3 become 4. Because at-bats are floored from
// the component sums rather than from StatHits, the order of the two raises does not matter.
void correctBatting(std::vector<qint64>& counts)
{
    const auto c = [&counts](col::Id id) {
        return counts[size_t(col::position(id))];
    };
    // Grand slams stay out of both sums: each is also counted in StatHRs, which the sums take already.
    const qint64 hits = c(col::StatSingles) + c(col::StatDoubles) + c(col::StatTriples) + c(col::StatHRs);
    raiseTo(counts, col::StatAtBats, hits + c(col::StatStrikeoutsL) + c(col::StatStrikeoutsS));
    raiseTo(counts, col::StatHits, hits);
}

// Throws on the first count that fitColumn rejects, naming the column and the row. It is called
// for both rows before any write, so an overflow leaves both rows untouched.
void checkFits(const StoredRow& row, const QString& what)
{
    const QStringList& names = frame::statsCountingColumns();
    for (size_t i = 0; i < row.counts.size(); ++i) {
        if (!fitsColumn(row.counts[i])) {
            throw dao::Error(dao::Error::ValueOutOfRange,
                QStringLiteral("Overflow: %1 of the %2 would be %3, more than the column holds.")
                    .arg(names.at(qsizetype(i)), what)
                    .arg(row.counts[i]));
        }
    }
}

// Order: read both rows (throwing when either is missing), compute the new game counts, derive the
// season counts, check both, write both, then recompute derived stats.
void save(dao::Database& db, const GameRowKey& key, const std::vector<StatCorrection>& corrections, bool battingSet)
{
    const auto game
        = readRow(db, QStringLiteral("Stats"), key.gameId, key.teamId, key.playerId, QStringLiteral("Game"));
    if (!game) {
        throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("The player's row of this game is missing."));
    }
    // Season key: GameID 0, the same team and player, Period "YTD".
    const auto season = readRow(db, QStringLiteral("StatsYTD"), 0, key.teamId, key.playerId, QStringLiteral("YTD"));
    if (!season) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The player has no season row for the team of this game."));
    }
    StoredRow gameAfter = *game;
    for (const StatCorrection& c : corrections) {
        // The difference is taken in qint64, so two qint16 values cannot wrap. Example: loaded 3
        // and entered 5 add 2. Two corrections to the same column each add their own difference.
        gameAfter.counts[size_t(columnPosition(c.column))] += qint64(c.entered) - qint64(c.loaded);
    }
    if (battingSet) {
        correctBatting(gameAfter.counts);
    }
    // The season delta uses the game row after the batting raises too. Example: game at-bats 5→7
    // moves a season total of 120 to 122.
    StoredRow seasonAfter = *season;
    for (size_t i = 0; i < seasonAfter.counts.size(); ++i) {
        seasonAfter.counts[i] += gameAfter.counts[i] - game->counts[i];
    }
    checkFits(gameAfter, QStringLiteral("game row"));
    checkFits(seasonAfter, QStringLiteral("season row"));
    writeRow(db, QStringLiteral("Stats"), gameAfter);
    writeRow(db, QStringLiteral("StatsYTD"), seasonAfter);
    // The box score and the season reports print the stored averages, innings and earned run averages
    // beside the counts; no count of the season follows for a game's rows, so they are worked out here.
    STATCALC::fmCalcDerivedStats(QStringLiteral("Stats.StatsID = ?"), QStringLiteral("Stats"), {game->statsId});
    STATCALC::fmCalcDerivedStats(QStringLiteral("StatsYTD.StatsID = ?"), QStringLiteral("StatsYTD"), {season->statsId});
}

// Shows the error's number and description.
void report(const dao::Error& e)
{
    platform::msgBox(QStringLiteral("Error applying stat changes\n\r%1: %2").arg(e.number()).arg(e.description()),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Update Stats"));
}

} // namespace

// Returns runInOneUnit's result, with report as the handler for a failure.
bool fmSaveStats(const GameRowKey& row, const std::vector<StatCorrection>& corrections, bool battingSet)
{
    return STATCALC::detail::runInOneUnit([&](dao::Database& db) { save(db, row, corrections, battingSet); }, report);
}

} // namespace statistics
