/*
 * Picks the held Team and League rows an imported game's teams and leagues first map to.
 * serviceIdTargets calls heldByServiceId for each side's team and league, comparing ids in normal
 * form. preselectedTargets keeps each id found that way and falls back to an exact name match
 * where none was found.
 */
#include "exchange/ImportChoices.h"

#include "exchange/RosterImport.h"
#include "platform/dao/Database.h"

namespace exchange {

namespace {

qint32 heldByName(dao::Database& db, const QString& table, const QString& name)
{
    // COLLATE BINARY makes letter case count, and ordering by Name then ID picks a fixed row among
    // namesakes.
    return qint32(db.queryValue(QStringLiteral("SELECT ID FROM %1 WHERE Name = ? COLLATE BINARY ORDER BY Name, ID "
                                               "LIMIT 1")
                                    .arg(table),
                        {name})
                      .toLongLong());
}

} // namespace

qint32 heldByServiceId(dao::Database& db, const QString& table, const QString& serviceId)
{
    const QString wanted = normalServiceId(serviceId);
    // A zero id is treated as no id, so a file's "0" never matches a held row.
    if (wanted.isEmpty() || wanted == QStringLiteral("0")) {
        return 0;
    }
    // Ids an older version stored as written ("007") are compared in the same form.
    for (const auto& row :
        db.queryRows(QStringLiteral("SELECT ID, RuvataID FROM %1 WHERE RuvataID IS NOT NULL ORDER BY ID").arg(table))) {
        if (normalServiceId(row.value(1).toString()) == wanted) {
            return qint32(row.value(0).toLongLong());
        }
    }
    return 0;
}

ImportTargets serviceIdTargets(dao::Database& db, const ExportedGame& game)
{
    const QString team = QStringLiteral("Team");
    const QString league = QStringLiteral("League");
    return {heldByServiceId(db, team, game.aTeamServiceId),
        heldByServiceId(db, league, game.aLeagueServiceId),
        heldByServiceId(db, team, game.hTeamServiceId),
        heldByServiceId(db, league, game.hLeagueServiceId)};
}

ImportTargets preselectedTargets(dao::Database& db, const ExportedGame& game)
{
    const ImportTargets byId = serviceIdTargets(db, game);
    const auto either = [&db](qint32 id, const char* table, const QString& name) {
        // Only a 0 from the service id match falls back to the name, so a renamed team is never
        // traded for a namesake.
        return id != 0 ? id : heldByName(db, QLatin1String(table), name);
    };
    return {either(byId.aTeam, "Team", game.aTeam),
        either(byId.aLeague, "League", game.aLeague),
        either(byId.hTeam, "Team", game.hTeam),
        either(byId.hLeague, "League", game.hLeague)};
}

} // namespace exchange
