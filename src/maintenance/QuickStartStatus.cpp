/*
 * Works out which quick start steps are done from capped row counts of five tables and the current
 * game's id and status text, each key's tick a fixed rule over those values.
 */
#include "maintenance/QuickStartStatus.h"

#include "frame/GameStatus.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance {

namespace {

// Rows of a table, up to the two the rules need to tell apart; 0 when the table cannot be read.
int rowsUpToTwo(dao::Database& db, const char* table)
{
    if (!db.isOpen()) {
        return 0;
    }
    try {
        // The LIMIT 2 subquery stops counting at two rows, so the answer is 0, 1 or 2 and a large
        // table is never counted whole.
        return db
            .queryValue(
                QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT 2)").arg(QString::fromLatin1(table)))
            .toInt();
    } catch (const dao::Error&) {
        // A missing or unreadable table counts as empty, so the ticks that depend on it stay
        // false.
        return 0;
    }
}

} // namespace

QHash<QString, bool> quickStartTicks(dao::Database& db, qint32 currentGameId, const QString& gameStatus)
{
    const int leagues = rowsUpToTwo(db, "League");
    const int teams = rowsUpToTwo(db, "Team");
    const int players = rowsUpToTwo(db, "Player");
    const int games = rowsUpToTwo(db, "Game");
    const int plays = rowsUpToTwo(db, "Play");
    const bool current = currentGameId > 0;
    // Any non-empty status other than the scheduled one counts as started, including a text that
    // names no known status.
    const bool started = !gameStatus.isEmpty() && gameStatus != frame::gameStatusText(frame::GameStatus::Sched);
    const auto status = frame::gameStatusFromText(gameStatus);
    // Finished only when the text parses to a status that closes play entry; an unknown text gives
    // false.
    const bool finished = status && frame::closesPlayEntry(*status);

    QHash<QString, bool> t;
    t.insert(QStringLiteral("LG"), leagues > 0);
    t.insert(QStringLiteral("LG-HowTo"), leagues > 0);
    t.insert(QStringLiteral("TM-HowTo"), teams > 0);
    // Needs at least two teams, the most any count here can tell apart.
    t.insert(QStringLiteral("TM-Opp"), teams > 1);
    t.insert(QStringLiteral("TM-Rost"), players > 0);
    t.insert(QStringLiteral("TM"), teams > 1 && players > 0);
    t.insert(QStringLiteral("GM-HowTo"), games > 0);
    t.insert(QStringLiteral("GM"), games > 0);
    t.insert(QStringLiteral("CG-HowTo"), current);
    t.insert(QStringLiteral("CG"), current);
    t.insert(QStringLiteral("SG-HowTo"), current);
    t.insert(QStringLiteral("SG-Start"), started);
    t.insert(QStringLiteral("SG-Plays"), plays > 0);
    // All three conditions must hold together; plays of any game count, not only the current
    // one's.
    t.insert(QStringLiteral("SG"), started && current && plays > 0);
    t.insert(QStringLiteral("EG-Stats"), finished);
    t.insert(QStringLiteral("EG"), finished);
    return t;
}

} // namespace maintenance
