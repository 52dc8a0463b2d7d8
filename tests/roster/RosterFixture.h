#pragma once

#include <ostream>

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "RosterRows.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace rostertest {

// A schema-only database as APPGLOB::gDatabase with one league and two teams, and a message-box
// script that fails the test on any box it was not told to expect.
class RosterTest : public ::testing::Test, public RowAccess
{
protected:
    static constexpr qint32 LEAGUE = 1;
    static constexpr qint32 REDS = 1;
    static constexpr qint32 BLUES = 2;

    void SetUp() override;
    void TearDown() override;

    void exec(const QString& sql, const QVariantList& params = {});

    qint32 addGame(const QString& status, qint32 visitor = REDS, qint32 home = BLUES);
    QStringList snapshot(); // snapshotRows()

    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

} // namespace rostertest
