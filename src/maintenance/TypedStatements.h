#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace maintenance {

// What a typed text left to be shown.
struct TypedResult
{
    int changes = 0; // the rows changed by the text's last INSERT, UPDATE or DELETE
    bool wrote = false; // a statement of the text was one that may change the file
    QStringList columns; // of the last statement that returns rows
    QList<QVariantList> rows; // its rows, when they were asked for
};

enum class TypedRows
{
    Kept, // the rows of the last statement that returns rows are read into the result
    Dropped, // they are read and passed over
};

// Runs a text typed into a support window's query box (the database browser's, the support
// editor's) on a connection of its own to the working file, opened as the program's (its journal,
// sync and secure-delete settings, functions and collation) and closed when the text returns: a
// temporary table or view, a PRAGMA or an ATTACH of the text ends with it, and the program's own
// connection keeps what it had. Its statements run one after the other, each stored as soon as it has
// run. Refused with dao::Error SQLITE_AUTH and a description that says why:
// - before anything runs, a text that holds a NUL character (a paste can bring one);
// - before it runs, a statement that begins, ends or names a transaction or a savepoint (BEGIN, COMMIT,
//   END, ROLLBACK, SAVEPOINT, RELEASE, however it is spelt and wherever it stands in the text): closing
//   the connection would roll back unseen what it left open;
// - a PRAGMA journal_mode that sets a mode, which the file keeps for every connection (reading the
//   mode is allowed);
// - VACUUM, which the Repair window does with the file's safeguards.
// The statements before a refused one stay stored; none after it runs. Any other failure throws as
// executing does.
TypedResult runTypedStatements(const QString& text, TypedRows rows);

} // namespace maintenance
