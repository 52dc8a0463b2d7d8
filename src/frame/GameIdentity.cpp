#include "frame/GameIdentity.h"

#include <optional>

#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QUuid>

#include "frame/TextUtil.h"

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
// The day as stored may carry the time of day the game was finalized at: "YYYY-MM-DD" is the day.
constexpr qsizetype DAY = 10;

} // namespace

bool isDerivedGameIdentity(const QString& identity)
{
    return identity.startsWith(DERIVED);
}

namespace {

// One way of reading a derived identity's fields; teams are the two names joined by "|".
struct Reading
{
    QString day;
    QString time;
    QString teams;
    QString visitorRuns;
    QString homeRuns;
    bool named = false; // teams are the names the game's teams have now
};

bool isWholeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    return number.match(text).hasMatch();
}

// The readings of a derived identity: its last two fields the runs, or, after the ID the upgrade
// appends, the two before it; whatever lies between the time and the runs is the two team names.
// Where a reading's teams are the names given, only such readings are answered.
QList<Reading> readings(const QString& identity, const QStringList& names)
{
    const QStringList f = identity.split(u'|');
    const qsizetype n = f.size();
    QList<Reading> out;
    if (!isDerivedGameIdentity(identity) || n < DERIVED_FIELDS) {
        return out;
    }
    for (const qsizetype appended : {0, 1}) {
        const qsizetype runs = n - 2 - appended;
        if (runs - 3 < 2 || !isWholeNumber(f.at(runs)) || !isWholeNumber(f.at(runs + 1))
            || (appended != 0 && !isWholeNumber(f.at(n - 1)))) {
            continue;
        }
        out << Reading {f.at(1), f.at(2), f.mid(3, runs - 3).join(u'|'), f.at(runs), f.at(runs + 1)};
    }
    const QString joined = names.size() == 2 ? names.join(u'|') : QString();
    bool anyNamed = false;
    for (Reading& r : out) {
        r.named = !joined.isNull() && r.teams == joined;
        anyNamed = anyNamed || r.named;
    }
    if (anyNamed) {
        out.removeIf([](const Reading& r) { return !r.named; });
    }
    return out;
}

} // namespace

bool withoutHalfOfDay(const QString& time)
{
    const std::optional<QTime> read = APPGLOB::timeOfDay(time);
    const QString t = time.toUpper();
    return read && !t.contains(u'A') && !t.contains(u'P') && !t.contains(QStringLiteral("NOON")) && read->hour() >= 1
        && read->hour() <= 12;
}

bool timesMayAgree(const QString& a, const QString& b)
{
    const std::optional<QTime> x = APPGLOB::timeOfDay(a);
    const std::optional<QTime> y = APPGLOB::timeOfDay(b);
    if (!x || !y || *x == *y) {
        return true;
    }
    const auto otherHalf = [](const QTime& read) {
        return QTime((read.hour() + 12) % 24, read.minute(), read.second());
    };
    return (withoutHalfOfDay(a) || withoutHalfOfDay(b)) && otherHalf(*x) == *y;
}

bool mayBeOneGame(
    const QString& identity, const QStringList& names, const QString& other, const QStringList& otherNames)
{
    const QList<Reading> mine = readings(identity, names);
    const QList<Reading> theirs = readings(other, otherNames);
    for (const Reading& a : mine) {
        for (const Reading& b : theirs) {
            if (a.day.left(DAY) == b.day.left(DAY) && a.teams == b.teams
                && a.visitorRuns.toLongLong() == b.visitorRuns.toLongLong()
                && a.homeRuns.toLongLong() == b.homeRuns.toLongLong() && timesMayAgree(a.time, b.time)
                && (!a.named || !b.named || names == otherNames)) {
                return true;
            }
        }
    }
    return false;
}

QString derivedDayPrefix(const QString& identity)
{
    return DERIVED + identity.section(u'|', 1, 1).left(DAY);
}

} // namespace frame
