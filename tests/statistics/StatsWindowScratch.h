#pragma once

#include <QTemporaryDir>

#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

namespace statstest {

// What a statistics window test stands on: a scratch folder prepared for window tests, a
// schema-only database opened as APPGLOB::gDatabase, and a message-box script that fails the test
// on a box it was not told to expect. Created in init(), destroyed in cleanup(); the destructor puts
// APPGLOB back to its start.
class StatsWindowScratch
{
public:
    StatsWindowScratch();
    ~StatsWindowScratch();
    StatsWindowScratch(const StatsWindowScratch&) = delete;
    StatsWindowScratch& operator=(const StatsWindowScratch&) = delete;

    testsupport::MsgBoxScript& boxes();
    void exec(const QString& sql, const QVariantList& params = {});

private:
    QTemporaryDir m_work;
    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

} // namespace statstest
