#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

#include <QString>

#include "frame/Startup.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Error.h"

namespace dao {
class Database;
} // namespace dao

namespace platform {
class UserFile;
}

// The steps backup, restore, repair and the game export are made of, shared by them: each leaves a
// named state on disk, or throws dao::Error (an I/O error naming the file, SQLITE_FULL for a full disk).
namespace maintenance::filework {

inline const QString TITLE_BACKUP = QStringLiteral("Tallyvane Backup");
inline const QString TITLE_RESTORE = QStringLiteral("Restore from Backup");
inline const QString TITLE_REPAIR = QStringLiteral("Vantrel");
inline const QString TITLE_EXPORT = QStringLiteral("Export a Game");
inline const QString DIFFERENT_FILE = QStringLiteral("\nPlease select a different file");

// How many problems the full check of a file names before it stops.
constexpr int PROBLEMS_TOLD = 20;

// How far the file work has come, for the window that shows it (setFileProgress).
struct Progress
{
    FileProgress report;
    int step = 0;
    int steps = 0;
    QString what;
    std::chrono::steady_clock::time_point last;
};

Progress& progress();

std::filesystem::path fsPath(const QString& path);

[[noreturn]] void fileError(const QString& what, const std::error_code& ec = {});

bool isFull(const dao::Error& e);

// Whether a file could not be written for a cause other than a full disk (a read-only file system):
// the fault of the folder it was written in.
bool isUnwritable(const dao::Error& e);

// What the user is told when a file could not be written for want of room: the cause, and what
// was left as it was.
QString fullDiskMessage(const QString& folder, const QString& unchanged);

// The canonical form of a path that may not exist yet: its folder resolved, its own name kept.
QString canonicalPath(const QString& path);

// Tells the user that the file chosen cannot be used and to choose another; always false.
bool refuseFile(const QString& what, const QString& title);

// Tells the user when path names a file a backup or an export must never overwrite: the working
// database (under its name, or the file the open connection works on through whatever name or
// link), the system backup, a work file, anything the rule for files written for the user refuses
// (a folder, a device, a pipe). True then.
bool refusedTarget(const QString& path);

// A file for the user is written through the one rule for such files; its refusals and failures
// are errors of the file work.
void reserve(platform::UserFile& file);

void commit(platform::UserFile& file);

void removeQuietly(const QString& path);

// Tells the window that the file work has reached step of steps.
void progressTo(int step, int steps, const QString& what);

// Whether an open file is one this program can use: not from a newer version, holding its
// settings. Empty when it is; otherwise what is wrong.
QString programFileProblem(dao::Database& db);

// What the check of a copy looks at beyond its pages and records.
enum class CopyCheck
{
    Whole, // every value against its column's rules too
    // The rules' own expressions are left out: the copy was written by statements that held every
    // value to them (the salvage), so they would only be run again on the same values.
    RulesHeld,
};

// The one check of a copy the program has just written from a sound file (by VACUUM INTO or the
// salvage): every page and record well formed, every value within its column's rules as start-up
// holds the file to them (with RulesHeld, only the rule against empty values); from this program and
// with its settings.
QString checkCopy(const QString& path, CopyCheck what = CopyCheck::Whole);

void verify(const QString& path, CopyCheck what = CopyCheck::Whole);

// The copy at path flushed to disk, on a thread of its own, while it is checked (verify): both are
// done when it returns. A failed check is told before a failed flush.
void flushAndVerify(const QString& path, CopyCheck what);

// A consistent, compacted copy of a database file (VACUUM INTO), read through a connection of its
// own. That connection may write, though it writes nothing: SQLite's VACUUM INTO from a read-only
// connection takes twice as long. The copy is not flushed to disk: whoever puts it in place flushes
// it first (flushAndVerify).
void copyDatabase(const QString& source, const QString& target);

// Tells the tests' hook that the file work has reached step.
void reached(const QString& step);

// A page-for-page copy of the whole file open in src into target (which must not exist) through
// SQLite's backup API: consistent under SQLite's locks, and whole even where a table page is damaged
// (pages are copied, not read as rows).
void backupPages(dao::Database& src, const QString& target);

// Gives the file that path resolves to a second name, alias, in the same folder: no byte is copied.
// False when the file system cannot (the file a link names lies on another one, or it has no hard
// links).
bool linkAs(const QString& path, const QString& alias);

// The steps that put a new file in place of the working file, keeping the file it replaces as the
// system backup, in the order that frame/SystemBackup.h explains: a kill between two of them leaves
// the working file and the system backup as they were, or the new working file with the old one
// kept, and the next start finishes or undoes what was begun.
// The complete, checked new file at work waits as the replacement of the working file.
void stageReplacement(const QString& work);
// The working file as it is now is kept as the next system backup: the file itself under a second
// name (it is about to be replaced and never written again), or where the file system cannot give
// it one, a page-for-page copy through SQLite (so that a damaged table page does not stop it).
void keepNextSystemBackup();
// The replacement is renamed over the working file.
void replaceWorkingFile();
// Once the new working file has opened, the file it replaced becomes the system backup. The
// previous system backup is gone only now.
void keepReplacedFileAsSystemBackup();
// Takes back what was done of a replacement that failed: the replaced file back in place when the
// working file had been replaced, the replacement and the next system backup gone; the working file
// and the system backup are then as they were.
void undoReplacement();

bool isBusy(const dao::Error& e);

using dao::isDamage;

// Renames a file of the working folder; throws when it cannot.
void moveFile(const QString& from, const QString& to);

// A read-only name of a file for ATTACH: a URI, so that nothing is written to or beside it.
QString readOnlyUri(const QString& path);

QString keepDamagedName(const QString& folder);

// Opens the working file again after the file work; a failure is shown and leaves the database
// closed. The file was checked just before, or not changed since it was open, unless check says
// otherwise; it is written only when it needs the Setup row repair or the upgrade.
bool reopen(frame::OpenCheck check = frame::OpenCheck::Skip);

// The full check of a file (PRAGMA integrity_check), stopping at the given number of problems (a
// damaged file is found damaged as soon as its first problem is met), and whether it is a file of
// this program with its settings. Empty when sound; otherwise what is wrong.
QString checkFile(const QString& path, int problems);

} // namespace maintenance::filework
