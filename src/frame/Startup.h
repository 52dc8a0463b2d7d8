#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

class QLockFile;

namespace dao {
class Database;
}

namespace frame {

// ---- Single instance ---------------------------------------------------------------------------------

// "Tally already running".
QString alreadyRunningMessage();

// What the user is told when another program's lock kept the working file at path from being used:
// at start-up from being written (what must be written to it before it can be used), or from being
// opened or read when what is empty, and by Backup, Restore and Repair. That program is said to be
// changing the file only when it holds a write lock; one that only has the file open (a reader, or
// an idle one in log mode, out of which the file cannot be taken while it is open) is said to have it
// open. The caller's own connection to the file is closed.
QString lockedByAnother(const QString& path, const QString& what = {});

// Takes the program's instance lock ("tallyvane.lock" in the user's runtime folder as XDG_RUNTIME_DIR
// names it, else in the settings folder, or in lockDir when given). Returns the held lock, to be kept for the life of
// the program, or null when another instance holds it (or the lock cannot be written).
std::unique_ptr<QLockFile> acquireSingleInstance(const QString& lockDir = {});

// ---- One program per database file -------------------------------------------------------------------

// The lock a program holds on its database file for as long as it works on it: a lock on the file
// itself (on one byte past those SQLite locks, of the open file), so a second program reaching the
// same file through a symbolic link, a hard link from another folder or another spelling of the path
// finds it held. Released when destroyed.
class DatabaseLock
{
public:
    explicit DatabaseLock(int fd);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Whether the lock is on the file that path names now (a restore or repair puts a new file in place).
    bool covers(const QString& path) const;
    // Whether another connection, of this program or another, holds SQLite's reserved, pending or
    // exclusive lock on the file: it is in a write, and a journal beside the file is that write's
    // own. Asked as SQLite asks before it calls a journal hot, without taking or dropping any lock.
    bool writerHolds() const;

private:
    int m_fd;
};

// Takes the lock of a database file. Null when another program holds it (or the file cannot be
// opened for writing).
std::unique_ptr<DatabaseLock> acquireDatabaseLock(const QString& dbPath, bool* heldElsewhere = nullptr);

// The program's own database lock, kept until another file is locked or releaseDatabaseLock():
// true when held (already, or now). *heldElsewhere tells a lock held by another program from one
// that could not be taken.
bool holdDatabaseLock(const QString& dbPath, bool* heldElsewhere = nullptr);
void releaseDatabaseLock();

// Makes lock the program's database lock, releasing the one held before: for a new file that is put
// in place of the working file, locked before it was renamed there so that no second program finds
// it free in between.
void keepDatabaseLock(std::unique_ptr<DatabaseLock> lock);

// ---- The working database ----------------------------------------------------------------------------

enum class SetupRepair
{
    None, // the row with ID 1 was there
    Renumbered, // no row had ID 1: the lowest row became row 1 with its settings, the others went
    Inserted, // the table was empty: a row 1 with the table's defaults was added
};

// Makes sure the settings row with ID 1 exists, keeping the user's settings. One transaction.
SetupRepair repairSetupRow(dao::Database& db);

// Opens path into db with the catalogue as schema and makes it fit for work. Before anything is
// written it refuses a file (or folder) it cannot write, a damaged file, a file from a newer program
// and a file that lacks a table or a column the upgrade does not add; then it repairs the Setup row
// and runs the schema upgrade when the file needs it, the two as one transaction that is rolled back
// when the file still cannot be used. On failure db is closed, the file is byte for byte as it was,
// and the message says what is wrong.
struct OpenResult
{
    bool ok = false;
    bool damaged = false; // the refusal is damage that Repair may mend
    bool diskFull = false; // the file could not be made ready for want of room, and is as it was
    QString message;
    QStringList notices; // what the upgrade must tell the user
};

// Whether the opening checks the file (PRAGMA quick_check) before anything else: Skip for a file that
// was checked just before, or was not changed since the program had it open; start-up skips it for a
// file known to be as it was when last found sound (closedCleanly) and checks it after the board.
enum class OpenCheck
{
    Quick,
    Skip,
};

// A file that needs neither the Setup row repair nor the upgrade is opened without writing, so that
// another program's write transaction does not keep it from opening.
OpenResult openWorkingDatabase(dao::Database& db, const QString& path, OpenCheck check = OpenCheck::Quick);

// The same for a file that is not (yet) the working database, such as a copy about to be put in its
// place: the rule that keeps files for the user off the working database is left as it is.
OpenResult openDatabaseFile(dao::Database& db, const QString& path, OpenCheck check = OpenCheck::Quick);

// ---- Start-up ----------------------------------------------------------------------------------------

// The Setup panel flags in the order the board takes them; empty when the column could not be read.
enum PanelFlag
{
    BattingOrderVisible,
    DefenseVisible,
    PlayLogWinVisible,
    PitchingWinVisible,
    ScoreboardWinVisible,
    PanelFlagCount
};

enum class StartupProblem
{
    None,
    Unusable, // the message says why
    Damaged, // the message says so and points to Repair or Restore
    OpenElsewhere, // another Tallyvane has the file open; the message names the file
};

struct StartupResult
{
    bool ok = false;
    StartupProblem problem = StartupProblem::None;
    QString message; // why start-up cannot go on; shown by the caller
    QStringList notices; // to be shown once the board is up
    QString keptCopy; // the file as it was before a journal beside it was rolled in ("" when none was)
    bool checkDeferred = false; // the whole-file check is left for after the board (startBackgroundCheck)
    qint32 currentGameId = 0; // Setup.CurrentGameID, 0 when none or unreadable
    std::array<std::optional<bool>, PanelFlagCount> panels;
};

// The name the working file is copied to before a journal beside it is rolled in: "Tallykept.mdb", its
// journal copied as "Tallykept.journal" (a name SQLite does not pair with the copy, so the copy opens
// as the file was); "Tallykept1.mdb" and upward when either name is taken.
inline const QString JOURNAL_KEEP_NAME = QStringLiteral("Tallykept");

// The database part of start-up, in the working folder workDir (the current directory of the
// program): refuses a file it cannot write, takes the file's lock (holdDatabaseLock), removes work
// files a killed backup or restore left in the folder, puts the system backup in order
// (checkSystemBackup), copies the file and a journal beside it aside
// (JOURNAL_KEEP_NAME, keptCopy) before SQLite rolls that journal into the file, opens "tally.mdb"
// (APPGLOB::gsDatabasePath) into APPGLOB::gDatabase through openWorkingDatabase, copies the settings into the shared
// state, refills an empty upload address with the built-in one, stamps version 14.01 build 4 into Setup when it
// differs, reads the report footer texts from "tally.ini" [Print] and writes the folder into "tally.ini" [Directory]
// Current. The file is written only when it needs one of these writes, so that a current file opens while another
// program holds a write transaction on it; a write that program's lock refuses is named as its lock. The caller has
// made sure the file exists.
StartupResult startDatabase(const QString& workDir);

// Shutdown's part: stores the current game id into Setup.CurrentGameID when the database is open.
// Returns false (and leaves the row) when that fails.
bool storeCurrentGame(qint32 gameId);

// The name of the board's caption for the sport in the settings.
QString boardCaption(qint16 sportType);

} // namespace frame
