#include "frame/GameIdentity.h"

#include <QStringList>
#include <QUuid>

namespace frame {

QString newGameIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString derivedGameIdentity(const QString& serviceId,
    const QString& whenPlayed,
    const QString& time,
    const QString& visitors,
    const QString& home,
    qint64 visitorRuns,
    qint64 homeRuns)
{
    const QString service = serviceId.trimmed();
    if (!service.isEmpty() && service != u"0") {
        return QStringLiteral("service|") + service;
    }
    return QStringList {QStringLiteral("game"),
        whenPlayed,
        time,
        visitors,
        home,
        QString::number(visitorRuns),
        QString::number(homeRuns)}
        .join(u'|');
}

} // namespace frame
