#pragma once

#include <map>
#include <memory>
#include <ostream>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace statstest {

// Column name -> value of the counting columns that are not 0 (so an expected table lists only
// what a player was credited and every other column is checked to be 0).
using Counts = std::map<QString, qint64>;

// The counting columns of a player's row in Stats (period "Game") or StatsYTD ("YTD") of
// APPGLOB::gDatabase; a failure when there is not exactly one such row or a column is Null.
Counts readCounts(const QString& table, qint32 gameId, qint32 playerId, const QString& period = QStringLiteral("Game"));

// Every row of the tables a finalize touches (Stats, StatsYTD, Inning, Team, Game, Play), one text
// per row, for before/after comparisons.
QStringList tableSnapshot();

// A schema-only database as APPGLOB::gDatabase with two teams in a seven-inning league, and a
// message-box script that fails the test on any box it was not told to expect.
class StatsTest : public ::testing::Test
{
protected:
    // Team and player ids the fixtures use (written explicitly, so expected tables can name them).
    static constexpr qint32 VISITOR = 1;
    static constexpr qint32 HOME = 2;
    static constexpr qint32 LEAGUE = 1;

    void SetUp() override;
    void TearDown() override;

    void addPlayer(qint32 id, qint32 teamId, const QString& name);
    qint32 addGame(const QString& status = QStringLiteral("In Prog"), int ar = 0, int hr = 0);
    void addPlay(qint32 gameId, const QString& codes, const QString& desc, const QString& playerText, int baseFrom = 0);
    // Opens a half-inning as the engine writes it: "T" with the batting team, "P" with the pitcher.
    void addHalf(qint32 gameId, qint32 battingTeam, qint32 pitcherId);

    Counts counts(const QString& table, qint32 gameId, qint32 playerId, const QString& period = QStringLiteral("Game"));
    int statsRows(const QString& table, qint32 gameId = -1);
    QVariant value(const QString& sql, const QVariantList& params = {});
    // Every row of the tables a game touches, for before/after comparisons.
    QStringList snapshot();

    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

} // namespace statstest
