#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QString>

class QLockFile;

namespace dao {
class Database;
}

namespace frame {

// ---- Single instance ---------------------------------------------------------------------------------

// "Tally already running".
QString alreadyRunningMessage();

// Takes the program's instance lock ("tallyvane.lock" in the user's runtime folder, or in lockDir
// when given). Returns the held lock, to be kept for the life of the program, or null when another
// instance holds it (or the lock cannot be written).
std::unique_ptr<QLockFile> acquireSingleInstance(const QString& lockDir = {});

// ---- The working database ----------------------------------------------------------------------------

enum class SetupRepair
{
    None, // the row with ID 1 was there
    Renumbered, // no row had ID 1: the lowest row became row 1 with its settings, the others went
    Inserted, // the table was empty: a row 1 with the table's defaults was added
};

// Makes sure the settings row with ID 1 exists, keeping the user's settings. One transaction.
SetupRepair repairSetupRow(dao::Database& db);

// Opens path into db with the catalogue as schema and makes it fit for work: refuses a file from a
// newer program, repairs the Setup row, runs the schema upgrade when the file needs it, and refuses
// a file that still lacks a table or column the program needs. On failure db is closed and the
// message says what is wrong (the file is left as it was).
struct OpenResult
{
    bool ok = false;
    QString message;
};

OpenResult openWorkingDatabase(dao::Database& db, const QString& path);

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

struct StartupResult
{
    bool ok = false;
    QString message; // why start-up cannot go on; shown by the caller
    qint32 currentGameId = 0; // Setup.CurrentGameID, 0 when none or unreadable
    std::array<std::optional<bool>, PanelFlagCount> panels;
};

// The database part of start-up, in the working folder workDir (the current directory of the
// program): opens "tally.mdb" (APPGLOB::gsDatabasePath) into APPGLOB::gDatabase through
// openWorkingDatabase, copies the settings into the shared state, refills an empty upload address
// with the built-in one, stamps version 14.01 build 4 into Setup when it differs, and writes the
// folder into "tally.ini" [Directory] Current. The caller has made sure the file exists.
StartupResult startDatabase(const QString& workDir);

// Shutdown's part: stores the current game id into Setup.CurrentGameID when the database is open.
// Returns false (and leaves the row) when that fails.
bool storeCurrentGame(qint32 gameId);

// The name of the board's caption for the sport in the settings.
QString boardCaption(qint16 sportType);

} // namespace frame
