/*
 * Implements the shared StatsTest fixture and two free helpers. SetUp opens the temporary database
 * as APPGLOB::gDatabase and installs the catalogue schema. It also turns any unexpected message
 * box into a test failure and seeds one seven-inning league with two teams. TearDown checks that
 * every expected box was shown and then resets global state. The other members insert players,
 * games and plays with SQL, or read values back. readCounts returns a row's nonzero counting
 * columns, and tableSnapshot flattens six tables into text lines for before/after equality checks.
 */
#include "StatsFixture.h"

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Schema.h"

namespace statstest {

void StatsTest::SetUp()
{
    APPGLOB::gDatabase.open(m_db.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    // Uses ADD_FAILURE rather than a fatal assertion, because the callback runs inside the code
    // under test and a fatal assertion would only return from the lambda.
    m_boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'League', 7)"), {LEAGUE});
    db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, ?, 'Visitors'), (?, ?, 'Homers')"),
        {VISITOR, LEAGUE, HOME, LEAGUE});
}

void StatsTest::TearDown()
{
    // Any box a test registered with expectPrefix but the code never showed is left pending and
    // fails the test here.
    EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    APPGLOB::resetState();
}

void StatsTest::addPlayer(qint32 id, qint32 teamId, const QString& name)
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName) VALUES (?, ?, ?, ?)"),
        {id, teamId, name, name});
}

qint32 StatsTest::addGame(const QString& status, int ar, int hr)
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, ATeamID, HTeamID, AR, HR, Status) "
                                              "VALUES ('2024-05-04', ?, ?, ?, ?, ?)"),
        {VISITOR, HOME, ar, hr, status});
    // The id the database assigned to the inserted game, narrowed to qint32.
    return qint32(APPGLOB::gDatabase.lastInsertId());
}

void StatsTest::addPlay(
    qint32 gameId, const QString& codes, const QString& desc, const QString& playerText, int baseFrom)
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID, BaseFrom) VALUES (?, ?, ?, ?, ?)"),
        {gameId, codes, desc, playerText, baseFrom == 0 ? QVariant() : QVariant(baseFrom)});
}

void StatsTest::addHalf(qint32 gameId, qint32 battingTeam, qint32 pitcherId)
{
    addPlay(gameId, QStringLiteral("T"), QStringLiteral("Team"), QString::number(battingTeam));
    addPlay(gameId, QStringLiteral("P"), QStringLiteral("Pitching"), QString::number(pitcherId));
}

Counts StatsTest::counts(const QString& table, qint32 gameId, qint32 playerId, const QString& period)
{
    return readCounts(table, gameId, playerId, period);
}

int StatsTest::statsRows(const QString& table, qint32 gameId)
{
    // A negative gameId, the default -1, counts every row of the table.
    if (gameId < 0) {
        return int(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong());
    }
    return int(
        APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE GameID = ?"), {gameId})
            .toLongLong());
}

QVariant StatsTest::value(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

QStringList StatsTest::snapshot()
{
    return tableSnapshot();
}

Counts readCounts(const QString& table, qint32 gameId, qint32 playerId, const QString& period)
{
    QStringList cols;
    for (const auto& c : frame::statsCountingColumns()) {
        cols << dao::quoteIdent(c);
    }
    const auto rows = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ") + cols.join(u", ")
            + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE GameID = ? AND PlayerID = ? AND Period = ?"),
        {gameId, playerId, period});
    Counts out;
    // Zero or several matching rows count as a failure, and the returned empty Counts then also
    // fails the caller's comparison.
    if (rows.size() != 1) {
        ADD_FAILURE() << rows.size() << " rows in " << table.toStdString() << " for player " << playerId;
        return out;
    }
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const QVariant& v = rows.first().at(i);
        // Null is reported, while 0 is left out of the result. For example, a row whose only
        // nonzero column is StatSingles = 2 yields {StatSingles: 2}.
        if (v.isNull()) {
            ADD_FAILURE() << "Null in " << frame::statsCountingColumns().at(i).toStdString();
        } else if (v.toLongLong() != 0) {
            out[frame::statsCountingColumns().at(i)] = v.toLongLong();
        }
    }
    return out;
}

QStringList tableSnapshot()
{
    QStringList out;
    for (const char* table : {"Stats", "StatsYTD", "Inning", "Team", "Game", "Play"}) {
        const auto rows = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        for (const auto& r : rows) {
            QStringList cells;
            for (const auto& v : r) {
                // Null is written as the text NULL, so it cannot compare equal to an empty string
                // cell.
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return out;
}

} // namespace statstest
