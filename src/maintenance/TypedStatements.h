#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/dao/Error.h"

namespace maintenance {

// What a typed text left to be shown.
struct TypedResult
{
    int changes = 0; // the rows changed by the text's last INSERT, UPDATE or DELETE
    bool wrote = false; // a statement of the text was one that may change the file
    QStringList columns; // of the last statement that returns rows
    QList<QVariantList> rows; // its rows, when they were asked for
    bool rowsLeft = false; // it had more rows than were kept; they were left unread
};

// The most rows of a query a text keeps: an endless or huge query stops there, rather than taking
// every byte of memory before its first row is shown.
constexpr int TYPED_ROWS_KEPT = 50000;

enum class TypedRows
{
    Kept, // the rows of the last statement that returns rows are read into the result, at most TYPED_ROWS_KEPT
    Dropped, // they are read and passed over
    // A statement that returns rows (a query however it begins: WITH, VALUES, SELECT after a comment)
    // is refused, and before any statement of the text runs when it can be told then; a PRAGMA runs.
    Refused,
};

// A typed text that failed (or was refused or stopped): the error, and what the statements before the
// failing one did, which stays stored.
class TypedError : public dao::Error
{
public:
    TypedError(const dao::Error& error, TypedResult stored);
    const TypedResult& stored() const;

private:
    TypedResult m_stored;
};

// Asked again and again while a statement of a typed text runs; false stops it.
using KeepRunning = std::function<bool()>;

// Runs a text typed into a support window's query box (the database browser's, the support
// editor's) on a connection of its own to the working file, opened as the program's (its journal,
// sync and secure-delete settings, functions and collation) and closed when the text returns: a
// temporary table or view, a PRAGMA or an ATTACH of the text ends with it, and the program's own
// connection keeps what it had. Its statements run one after the other, each stored as soon as it has
// run. Refused with TypedError SQLITE_AUTH and a description that says why:
// - before anything runs, a text that holds a NUL character (a paste can bring one);
// - before it runs, a statement that begins, ends or names a transaction or a savepoint (BEGIN, COMMIT,
//   END, ROLLBACK, SAVEPOINT, RELEASE, however it is spelt and wherever it stands in the text): closing
//   the connection would roll back unseen what it left open;
// - a PRAGMA journal_mode that sets a mode, which the file keeps for every connection (reading the
//   mode is allowed);
// - VACUUM, which the Repair window does with the file's safeguards;
// - a statement holding a parameter (?, ?1, :a, @a, $a), whose value a query box has no way to give.
// keepRunning, when given, is asked every few thousand steps of a statement; when it answers false
// the statement stops (SQLITE_INTERRUPT) and stores nothing. Whatever fails, the statements before the
// failing one stay stored and none after it runs; once one has run, the description names the failing
// statement and says so. Every failure throws TypedError.
TypedResult runTypedStatements(const QString& text, TypedRows rows, const KeepRunning& keepRunning = {});

// True while a typed text runs: a window answering meanwhile (the running window's Cancel) must not
// write on the program's connection, which would wait on the text's write lock and fail.
bool typedTextRunning();

} // namespace maintenance
