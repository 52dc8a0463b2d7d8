#pragma once

#include <QStringList>

namespace dao {
class Database;
} // namespace dao

namespace maintenance::filework {

// The key counters go on in dst where they stood in src, so that no key is handed out twice. The rows
// copied have already set each counter of dst to the largest key copied into its table (SQLite keeps
// a counter at the largest key inserted). A counter that cannot be read from src goes on above that
// and above every key of its table that a kept row of another table still names (a game lost with its
// plays kept), so that a new row never takes over a lost row's belongings; and no higher: a guess
// above it would only make the keys larger (the upload takes keys of 16 bits). Answers the tables
// whose counters could not be read.
QStringList copyCounters(dao::Database& src, dao::Database& dst, const QStringList& tables);

} // namespace maintenance::filework
