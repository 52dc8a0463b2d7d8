/*
 * Indexes the working database's players by service id, normalized the same way the download
 * normalizes ids. The constructor reads every Player row with an id in ID order and passes each
 * through add, so each id's list stays in ascending ID. find and mayBe only read these two maps.
 */
#include "exchange/ServicePlayers.h"

#include <algorithm>

#include "exchange/RosterImport.h"
#include "platform/dao/Database.h"

namespace exchange {

namespace {

// The id in its normal form, empty for none ("0" included).
QString normalOrNone(const QString& serviceId)
{
    // "000", "+0" and "0.0" all normalize to "0", so each of them counts as no id too.
    const QString normal = normalServiceId(serviceId);
    return normal == u"0" ? QString() : normal;
}

} // namespace

ServicePlayers::ServicePlayers(dao::Database& db)
{
    for (const auto& r : db.queryRows(QStringLiteral("SELECT ID, TeamID, RuvataID FROM main.Player WHERE "
                                                     "trim(coalesce(RuvataID, '')) NOT IN ('', '0') ORDER BY ID"))) {
        add(qint32(r.value(0).toLongLong()), qint32(r.value(1).toLongLong()), r.value(2).toString());
    }
}

qint32 ServicePlayers::find(const QString& serviceId, qint32 team) const
{
    const QString normal = normalOrNone(serviceId);
    if (normal.isEmpty()) {
        return 0;
    }
    const QList<Held> held = m_byService.value(normal);
    if (held.isEmpty()) {
        return 0;
    }
    const auto onTeam = std::find_if(held.cbegin(), held.cend(), [team](const Held& h) { return h.team == team; });
    // Because rows are added in ID order, the first held row is the one with the lowest ID.
    return onTeam != held.cend() ? onTeam->id : held.constFirst().id;
}

bool ServicePlayers::mayBe(qint32 playerId, const QString& serviceId) const
{
    const QString normal = normalOrNone(serviceId);
    const auto it = m_serviceOf.constFind(playerId);
    // Only players with a real id are in m_serviceOf, so a missing entry means this player carries
    // none.
    return normal.isEmpty() || it == m_serviceOf.constEnd() || *it == normal;
}

void ServicePlayers::add(qint32 playerId, qint32 team, const QString& serviceId)
{
    const QString normal = normalOrNone(serviceId);
    if (normal.isEmpty()) {
        return;
    }
    m_byService[normal].append({playerId, team});
    m_serviceOf.insert(playerId, normal);
}

} // namespace exchange
