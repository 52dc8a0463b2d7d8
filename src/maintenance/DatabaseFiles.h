#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace maintenance {

// File work on the working database "tally.mdb": backup, restore and repair. Each closes the shared
// database (APPGLOB::gmCloseDatabase, which also takes the current game off the board) before it
// touches the file and opens it again afterwards, and tells the user the outcome through
// platform::msgBox. A name the user typed is taken relative to the current directory (the working
// folder). Every file is replaced by writing a complete, verified copy beside it and renaming that
// copy into place, so an interruption leaves either the old file or the new one, never half of one.

// The name the backup and restore offer.
inline const QString DEFAULT_BACKUP_NAME = QStringLiteral("TALLY.BAK");

enum class RestoreKind
{
    Restore, // from the menu: asks first, refuses the working file and the system backup
    RestoreMissing, // at start-up with no working file: no question, "Tallybak.mdb" is a valid source
};

// The working database file, absolute (APPGLOB::gsDatabasePath in the current directory).
QString workingDatabasePath();
// "Tallybak.mdb" beside it: the working file as it was before the last restore or compacting repair.
QString systemBackupPath();

// Whether path names the same file as other (after resolving "..", symbolic links and hard links).
bool sameFile(const QString& path, const QString& other);

// Empty when path is a sound database this program wrote (opens, passes the integrity check, has a
// Setup table with a row, is not from a newer program); otherwise what is wrong with it.
QString checkDatabaseFile(const QString& path);

// Empty when the file at path can be restored from: it passes the shared check of files from outside
// (dao::foreignFileProblem, with the full integrity check) for every table and column the schema
// upgrade cannot add, its views held to start-up's rule (one that reads passes, one that does not is
// refused, as is any trigger), is not from a newer program and has a Setup row. Otherwise why not, a
// sentence.
QString restoreSourceProblem(const QString& path);

// The name a damaged working file is kept under when Repair replaces it: "Tallydamaged.mdb", or
// "Tallydamaged1.mdb" and upward when that name is taken. Nothing of the user's is overwritten.
inline const QString DAMAGED_KEEP_NAME = QStringLiteral("Tallydamaged");

// Moves the working file that can neither be repaired nor worked on aside, under DAMAGED_KEEP_NAME
// (numbered), with a journal beside it, so that start-up can go on as for a missing file and offer a
// restore. Answers the name it is kept under; empty when it could not be moved (the user is told).
QString keepDamagedAside();

// Writes a consistent, compacted copy of the working database to target, replacing an older file
// there only once the new copy is complete and verified. Refuses the working database, the system
// backup and the repair's work files as targets (nothing is closed then). True when the backup
// exists and passed its check.
bool backupDatabase(const QString& target);

// Puts the backup source in place as the working database. The source is read only through a copy
// of it beside the working file (so nothing is ever created beside the source), and that copy is
// checked (restoreSourceProblem) before anything is closed or changed; a refusal names the source.
// A journal or write-ahead log beside the source is copied with it, and so rolled into the copy,
// only when the user agrees when asked; No cancels the restore with nothing changed. While the
// working file is copied and replaced no other connection writes to it (the restore is refused
// while one does), and a journal beside the working file, which no connection owns then, is moved
// aside (with the working file when SQLite cannot open it) under DAMAGED_KEEP_NAME, and the user
// told. The working file keeps its permissions. The working file is replaced in the steps that
// keep the system backup (FileSteps.h): the file it replaces becomes the system backup once the
// restored file has opened; when the restored file cannot be opened, the replaced file is put back
// with the system backup as it was (or, with no working file before, the restored copy is taken away
// again, so start-up still finds the file missing). The source is never changed or deleted. "Backup
// restored successfully" is said only after the restored file has been opened, with what was rolled
// in. True on success.
bool restoreDatabase(const QString& source, RestoreKind kind);

// Checks the working file and, when it is damaged or compact is set, rebuilds it into a fresh work
// file, verifies that and renames it into place. A sound file compacted replaces the working file
// in the steps that keep the system backup (FileSteps.h), the replaced file becoming the system
// backup. A damaged file is salvaged table by table, every readable row kept (around an unreadable
// page, by key ranges), and a key counter that cannot be read goes on above the largest key kept in
// its table or named by a kept row of another; when rows were lost or counters so rebuilt the user is told which tables
// lost how many and whose counters were rebuilt, and asked before the working file is replaced, and the damaged file is
// kept under DAMAGED_KEEP_NAME. No other connection writes to the file meanwhile (the repair is refused while one
// does). True when the working file is sound and open afterwards.
bool repairDatabase(bool compact);

// The tables of a game export file, in the order they are written: the settings, the game, its two
// teams and leagues, the players of both teams (with any player the game's statistics name), its
// plays, statistics, line score and line-ups. Every id is this installation's own.
const QStringList& gameExportTables();

// Writes the game export file of a Final game to target: the tables are made in a new file beside
// the target through an attachment of the working file, the file is checked (sound, one game) and
// only then renamed into place; on any failure the new file is removed and an older file at target
// is left as it was. Refuses the working database (or a link to it), the system backup and the work
// files as targets, and a game that is not Final. Tells the user of a refusal or failure; true when
// the file was written.
bool exportGame(qint32 gameId, const QString& target);

// Told how far backup, restore and repair have come (step of steps, and what is being done), and
// during a long step told the same again every tenth of a second, so that a progress window can
// show it and keep being painted. Set by the window that runs the file work; empty (the default)
// for none.
using FileProgress = std::function<void(int step, int steps, const QString& what)>;
void setFileProgress(FileProgress report);

// For tests: called at each step of the file work (restore, repair, the system backup; for the export
// each table's name after its rows are written to the new file); what it throws is taken as a
// failure at that step. Empty (the default) for none.
void setFileStepHook(std::function<void(const QString& step)> hook);

} // namespace maintenance
