#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows of the event tests in APPGLOB::gDatabase: one league (nine innings) with the teams Reds (1),
// Blues (2) and Greens (3), games, game statistics rows and readings of whole tables.
namespace eventtest {

inline constexpr qint32 REDS = 1;
inline constexpr qint32 BLUES = 2;
inline constexpr qint32 GREENS = 3;

void exec(const QString& sql, const QVariantList& params = {});
QVariant value(const QString& sql, const QVariantList& params = {});

void addLeagueAndTeams();
// A game on an ISO date with its day serial; answers its key.
qint32 addGame(const QString& isoDate,
    const QString& time,
    qint32 visitor,
    qint32 home,
    const QString& status = QStringLiteral("Final"));
// A player's Stats row of a game with a few counters (the rest 0).
void addGameStats(qint32 gameId, qint32 teamId, qint32 playerId, int hits, int atBats, int walks, int putouts = 0);
qint32 addEvent(const QString& name, const QList<qint32>& gameIds = {});

// Every row of the table, each as "a|b|c" (Null as <null>), without the columns listed in skip.
QStringList rows(const QString& table, const QString& where = QStringLiteral("1"), const QStringList& skip = {});
// The rows of every table an event change touches.
QStringList snapshot();

} // namespace eventtest
