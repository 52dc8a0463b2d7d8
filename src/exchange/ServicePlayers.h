#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace dao {
class Database;
}

// The working database's players by their service id, in the download's normal form ("007" is
// "7"), for the imports that bring in players of another installation: a player of the service is
// one player here, whichever team holds him.
namespace exchange {

class ServicePlayers
{
public:
    // Reads every player of db's main schema whose service id is neither empty nor "0".
    explicit ServicePlayers(dao::Database& db);

    // The player of that service id: among several the one on team, else the lowest ID; 0 when the
    // id is empty, "0" or no player's.
    qint32 find(const QString& serviceId, qint32 team) const;

    // Whether the player here may be a namesake of a file player of that service id: either of them
    // carries none, or both the same one.
    bool mayBe(qint32 playerId, const QString& serviceId) const;

private:
    void add(qint32 playerId, qint32 team, const QString& serviceId);

    struct Held
    {
        qint32 id;
        qint32 team;
    };

    QHash<QString, QList<Held>> m_byService; // in ID order
    QHash<qint32, QString> m_serviceOf;
};

} // namespace exchange
