#pragma once

#include <QString>

// What the private copy of a picked file (ForeignCopy.cpp) shares with the reading of the journal and
// log beside a file (ForeignLogs.cpp).
namespace dao::detail {

// "journal" or "write-ahead log", for the suffix of the one or the other.
QString logName(const QString& suffix);

// Refuses what is larger than a file of its kind ever is (no bound when maxBytes is 0):
// SQLITE_TOOBIG, saying the bound.
void refuseOver(const QString& what, qint64 size, qint64 maxBytes);

// Refuses the journal or log of the suffix beside the file at path when it is not of the file's
// owner (SQLITE_PERM, naming it, whose it is and that it may be moved away), before any of it is read.
void refuseOthersLog(const QString& path, const QString& suffix);

// Refuses a file whose first bytes are not a database's header (SQLITE_NOTADB).
void refuseNonDatabase(const QString& path);

} // namespace dao::detail
