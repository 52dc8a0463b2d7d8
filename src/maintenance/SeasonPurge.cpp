/*
 * Empties the season's tables of the program database table by table, through one lambda that
 * reports to status before and after each DELETE. The options choose how far past the plays the
 * purge reaches, and every statement runs in a single transaction.
 */
#include "maintenance/SeasonPurge.h"

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace maintenance {

PurgeOutcome purgeSeason(const PurgeOptions& options, const std::function<void(const QString&)>& status)
{
    // Without plays nothing runs, even if deeper levels are chosen, and Nothing is answered.
    if (!options.plays) {
        return PurgeOutcome::Nothing;
    }
    dao::Database& db = APPGLOB::gDatabase;
    const auto purge = [&db, &status](const char* table) {
        const QString name = QString::fromLatin1(table);
        if (status) {
            status(QStringLiteral("Purging ") + name + QStringLiteral("s..."));
        }
        // The table names are our own constants.
        db.execute(QStringLiteral("DELETE FROM ") + name);
        if (status) {
            status(QStringLiteral("Purged all records in ") + name);
        }
    };

    PurgeOutcome outcome = PurgeOutcome::Purged;
    // Every DELETE and UPDATE below runs inside tx, and only the commit at the end makes them
    // stand.
    dao::Transaction tx(db);
    for (const char* table : {"Stats", "StatsYTD", "Event", "EventGame", "Play"}) {
        purge(table);
    }
    if (options.games) {
        purge("Game");
        db.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = 0"));
        purge("Roster");
        purge("Inning");
        // Without its games a team has no record: the new season's standings start from nothing.
        db.execute(QStringLiteral("UPDATE Team SET Wins = 0, Losses = 0, Ties = 0, WinPct = 0"));
        // Only a games purge answers Games; any other purge that runs answers Purged.
        outcome = PurgeOutcome::Games;
    }
    if (options.rosters) {
        purge("Player");
    }
    if (options.teams) {
        purge("Team");
    }
    if (options.leagues) {
        purge("League");
    }
    tx.commit();
    return outcome;
}

} // namespace maintenance
