#pragma once

#include <functional>

#include <QString>

namespace dao {

// For tests only: the n-th statement started from now on (1 the next one), on any connection,
// fails as a busy file does (SQLITE_BUSY, "database is locked"); 0 turns it off.
void failNthStatementForTest(int n);
// The statements started since the last call of failNthStatementForTest.
int statementsStartedForTest();

// For tests only: hook is called with each statement's text as it starts to run, on any connection,
// until it is set to none; it may end the process, as a kill does. Set it only while no other
// thread runs statements.
void setStatementHookForTest(std::function<void(const QString&)> hook);

// Every statement passes here as it starts to run, prepared or executed as text; throws the
// failure a test asked for.
void noteStatementStart(const QString& sql);

} // namespace dao
