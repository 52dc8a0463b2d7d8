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

namespace {

const QString DERIVED = QStringLiteral("game|");
constexpr qsizetype DERIVED_FIELDS = 7; // "game", day, time, visitors, home, runs of each

} // namespace

bool isDerivedGameIdentity(const QString& identity)
{
    return identity.startsWith(DERIVED);
}

QString derivedPart(const QString& identity)
{
    const QStringList fields = identity.split(u'|');
    if (!isDerivedGameIdentity(identity) || fields.size() <= DERIVED_FIELDS) {
        return identity;
    }
    return fields.mid(0, DERIVED_FIELDS).join(u'|');
}

} // namespace frame
