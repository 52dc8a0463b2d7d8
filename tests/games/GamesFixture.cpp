/*
 * Gives each games test a database opened on the fixture's temporary file with the catalogue
 * schema, two seven-inning leagues and three teams, and turns any unexpected message box into a
 * gtest failure. TearDown then checks that every expected box was shown before resetting global
 * state. The helpers run SQL on that shared global database and insert games or players, answering
 * the new row's key.
 */
#include "GamesFixture.h"

#include <QDate>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "games/JulDate.h"

namespace gamestest {

void GamesTest::SetUp()
{
    APPGLOB::gDatabase.open(m_db.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    m_boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'North', 7), (2, 'South', 7)"));
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Reds'), (2, 1, 'Blues'), "
                        "(3, 2, 'Greens')"));
}

void GamesTest::TearDown()
{
    // Read before resetState, so boxes still owed by the script are counted.
    EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    APPGLOB::resetState();
}

void GamesTest::exec(const QString& sql, const QVariantList& params)
{
    APPGLOB::gDatabase.execute(sql, params);
}

QVariant GamesTest::value(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

qint32 GamesTest::addGame(
    const QString& isoDate, const QString& time, const QString& status, qint32 visitor, qint32 home)
{
    // An unparsable isoDate yields an invalid QDate, whose day serial is 0.
    exec(QStringLiteral("INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, Status, ATeamID, HTeamID) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
        {isoDate, games::julDate(QDate::fromString(isoDate, Qt::ISODate)), time, status, visitor, home});
    return qint32(APPGLOB::gDatabase.lastInsertId());
}

qint32 GamesTest::addPlayer(qint32 teamId, const QString& name, int ord, int pos)
{
    // The shirt number is the line-up slot as text, so slot 3 gets Num "3".
    exec(QStringLiteral("INSERT INTO Player (TeamID, Name, WholeName, Num, Ord, Pos, Active) VALUES (?, ?, ?, ?, ?, "
                        "?, -1)"),
        {teamId, name, name, QString::number(ord), ord, pos});
    return qint32(APPGLOB::gDatabase.lastInsertId());
}

} // namespace gamestest
