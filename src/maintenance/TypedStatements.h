#pragma once

#include <QString>

namespace dao {
class Database;
}

namespace maintenance {

// Runs a text typed into a support window's query box (the database browser's, the support
// editor's) on db: its statements one after the other, each stored as soon as it has run, as when
// the text is executed whole. A statement that begins, ends or names a transaction or a savepoint
// (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE, however it is spelt and wherever it stands in
// the text) is refused before it runs, with dao::Error SQLITE_AUTH and a description that says so:
// the program's own saves open their units on the same connection, and a transaction the text left
// open would make every one of them fail and lose at closing what the box reported as done. The
// statements before it stay stored; none after it runs. Any other failure throws as executing does.
void runTypedStatements(dao::Database& db, const QString& text);

} // namespace maintenance
