#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

namespace gamestest {

// A schema-only database as APPGLOB::gDatabase with two leagues, three teams (Reds and Blues in
// league 1, Greens in league 2) and a message-box script that fails the test on any box it was not
// told to expect.
class GamesTest : public ::testing::Test
{
protected:
    static constexpr qint32 REDS = 1;
    static constexpr qint32 BLUES = 2;
    static constexpr qint32 GREENS = 3;

    void SetUp() override;
    void TearDown() override;

    static void exec(const QString& sql, const QVariantList& params = {});
    static QVariant value(const QString& sql, const QVariantList& params = {});
    // A game on the ISO date at the time, with its day serial; answers its key.
    static qint32 addGame(const QString& isoDate,
        const QString& time,
        const QString& status = QStringLiteral("Sched"),
        qint32 visitor = REDS,
        qint32 home = BLUES);
    // An active player of the team with his line-up slot and position; answers his key.
    static qint32 addPlayer(qint32 teamId, const QString& name, int ord = 0, int pos = 0);

    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

} // namespace gamestest
