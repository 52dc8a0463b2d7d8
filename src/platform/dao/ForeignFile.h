#pragma once

#include <chrono>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace dao {

class Database;
class Error;

// The name of the affinity SQLite gives a declared column type, by SQLite's own rules: "INTEGER",
// "TEXT", "REAL", "NUMERIC", or the empty text for none (a column declared without a type, or BLOB).
QString declaredAffinity(const QString& declared);

// What a column of a file from outside must be declared to hold. A column declared without a type
// holds what it is given and passes; the reader checks its values.
enum class ValueKind
{
    Any,
    Whole, // not declared as text or real
    Number, // not declared as text
    Text, // not declared as integer or real
};

struct ForeignColumn
{
    QString name;
    ValueKind kind = ValueKind::Any;
};

// A table a reader of the file needs, with the columns it reads.
struct ForeignTable
{
    QString name;
    QList<ForeignColumn> columns;
    bool optional = false; // a file without the table passes (its columns are checked when it is there)
};

// Bounds in time every statement a connection runs while the guard lives: one that runs past the
// limit is stopped and fails with SQLITE_INTERRUPT. For the reading of files from outside, whose size
// says nothing about how long a hostile one could keep a query busy. Guards nest: the inner one
// holds while it lives, then the outer one again.
class Deadline
{
public:
    Deadline(Database& db, std::chrono::milliseconds limit);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static int expired(void* self);

    void install();

    sqlite3* m_handle;
    std::chrono::steady_clock::time_point m_end;
    Deadline* m_outer;
};

// How long the reading of a file from outside may take: a minute, and a second more for every 4 MiB
// of the file, so that a real file of any size is read whole while a hostile one is stopped.
std::chrono::milliseconds foreignFileTimeLimit(const QString& path);

enum class FileCheck
{
    Quick, // every page and record well formed
    Full, // and every index agrees with its table
};

// Whether the check of a file from outside lets views through.
enum class Views
{
    Refused, // a view is SQL of the file's own, run when a reader reads it
    Left, // to the caller, which reads none of them and checks them by a rule of its own
};

// The one check of a database file from outside (report definitions, game exports, event files,
// restore sources), attached to db as schemaName ("main" for a file opened on its own), run before
// any other query on it and under a Deadline of foreignFileTimeLimit(path): the file is a sound
// SQLite database; it holds tables only (no views unless `views` leaves them to the caller, no
// triggers, no virtual tables, no computed columns: SQL the file carries would run when it is read);
// each table of `tables` is there with the columns given, declared for the kind of value expected.
// Answers why the file cannot be used, in words ("it has no table Play"), or the empty text.
QString foreignFileProblem(Database& db,
    const QString& schemaName,
    const QString& path,
    const QList<ForeignTable>& tables,
    FileCheck check = FileCheck::Quick,
    Views views = Views::Refused);

// A database error met while reading a file from outside, in words for the user: damage, a file that
// is no database and a read stopped by its Deadline are said as such (never the raw bytes SQLite
// quotes from a damaged schema). An error of the SQL run on it (a column, collation or text encoding
// the file does not have as the reader expects) says that it is not `kind` ("a game export file")
// when one is given; any other error (the disk's) by its description.
QString foreignFileError(const Error& e, const QString& kind = {});

// A picked file from outside, read through a private copy in the folder for work files, taken with
// the journal or write-ahead log that lies beside it (logsBeside) and opened once for writing, so
// that SQLite finishes or undoes on the copy what they hold and ends the log mode. Nothing is
// created beside the picked file, which is only read, byte by byte: a sound file reads from
// read-only media whatever its journal mode. What costs nothing is checked before anything is
// copied: the file's header (a file that is no database throws SQLITE_NOTADB), and with maxBytes
// (0: any size) the size of the file and of the journal or log it brings (SQLITE_TOOBIG, saying
// the bound). The copy is the program's own (owner read-write), held for this program while it
// lives (removeLeftCopies passes it over), reached only through its folder as the program made it
// (never a name looked up again in the shared folder for work files), and goes with the object. Throws dao::Error when
// the file or its journal or log is refused or cannot be copied, saying which, or when SQLite cannot open the copy (for
// foreignFileError).
class ForeignCopy
{
public:
    explicit ForeignCopy(const QString& path, qint64 maxBytes = 0);
    ~ForeignCopy();
    ForeignCopy(const ForeignCopy&) = delete;
    ForeignCopy& operator=(const ForeignCopy&) = delete;

    // The copy, ready to be opened or attached read-only.
    const QString& path() const;

private:
    void makeFolder();
    void removeFolder();

    QStringList m_logs; // what is copied with the file, checked before anything is made
    int m_temp = -1; // the folder for work files, as it was when the copy was made
    QByteArray m_folderName; // the copy's own folder in it
    int m_folder = -1; // that folder, held from its making to its removal
    int m_owner = -1; // the held lock that marks the folder as in use
    QString m_path; // the copy, through the held folder
};

// Removes the private folders of copies (ForeignCopy) in the folder for work files that no running
// program holds: those left by a program that ended without removing them. A folder a running
// program still reads, of this installation or of another that shares the folder, is kept. That
// folder is shared by every user of the machine: only a folder of the running user's own, made as a
// copy makes it and holding nothing but a copy's files, is removed, judged as it was opened (never
// through a link) and emptied name by name; anything else is passed over whole.
void removeLeftCopies();

// What SQLite would roll into a copy of the file at path: the suffixes ("-journal", "-wal") of the
// journal and log beside it that it would use, a journal only when it is hot (its first byte is
// not zero) and a log only with a sound header ("-shm" alone holds no data). Throws dao::Error,
// having opened nothing but these: SQLITE_PERM, having opened nothing at all, when one that is not
// empty is not of the file's owner (another user put it there, where he may write: his journal
// would make the file read as he wrote it), saying whose it is and that it may be moved away; when
// one is there but is no regular file (a folder, a pipe), which SQLite could not use;
// SQLITE_FORMAT when the journal names a super-journal, a file of its own that SQLite would read
// and then delete (no file of this program is written in a transaction over several files);
// SQLITE_TOOBIG when one is larger than maxBytes (0: any size), or a journal larger than one of
// that file can be (a record of a page for each page of the file, and their headers).
QStringList logsBeside(const QString& path, qint64 maxBytes = 0);

// A copy of the closed file source at target, with the logs of source named (logsBeside), made fit to
// read: opened once for writing, so that SQLite finishes or undoes what the journal or log holds and
// ends the log mode, all on the copy. Nothing is created beside the source. The copy and its logs
// are the program's own files (owner read-write), whatever the source's permissions. A source whose
// header is not a database's is refused before it is copied (SQLITE_NOTADB), and a journal that
// names a super-journal is refused, once copied, before SQLite sees it (as logsBeside), and so is a
// journal or log another user put at the name since it was looked at (SQLITE_PERM). The copy is
// on disk when it is made (the byte copy flushes it), and so is whatever SQLite writes to it since.
void snapshotOf(const QString& source, const QString& target, const QStringList& logs);

} // namespace dao
