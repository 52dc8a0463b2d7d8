/*
 * Prepares each roster test on the global database: SetUp opens it at the fixture's path, installs
 * the schema and seeds one league with the teams REDS and BLUES. TearDown checks the message-box
 * script and resets global state, and the helpers run SQL through the same database.
 */
#include "RosterFixture.h"

#include "RosterRows.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"

namespace rostertest {

void RosterTest::SetUp()
{
    APPGLOB::gDatabase.open(m_db.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    // Failures reported by the box script become non-fatal gtest failures carrying its message, so
    // the test keeps running.
    m_boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'League', 7)"), {LEAGUE});
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, ?, 'Reds'), (?, ?, 'Blues')"),
        {REDS, LEAGUE, BLUES, LEAGUE});
}

void RosterTest::TearDown()
{
    // This runs before the global state is reset; a nonzero count means an expected box was never
    // shown.
    EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    APPGLOB::resetState();
}

void RosterTest::exec(const QString& sql, const QVariantList& params)
{
    APPGLOB::gDatabase.execute(sql, params);
}

qint32 RosterTest::addGame(const QString& status, qint32 visitor, qint32 home)
{
    exec(QStringLiteral("INSERT INTO Game (WhenPlayed, ATeamID, HTeamID, Status) VALUES ('2024-05-04', ?, ?, ?)"),
        {visitor, home, status});
    // The key of the Game row just inserted, read from the same database.
    return qint32(APPGLOB::gDatabase.lastInsertId());
}

QStringList RosterTest::snapshot()
{
    return snapshotRows();
}

} // namespace rostertest
