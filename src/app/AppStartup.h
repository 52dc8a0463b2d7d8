#pragma once

#include <memory>

#include <QString>

class QLockFile;
class frmMain;

namespace app {

// The single-instance test of start-up: takes the instance lock (in lockDir, or the user's runtime
// folder), or shows "Tally already running" and answers null when another instance holds it.
std::unique_ptr<QLockFile> takeInstanceLock(const QString& lockDir = {});

// Wires the windows of the later parts of the program into the board: the play panel as its
// engine's play step, the Game menu's commands (the statistics count with the end-of-game dialog),
// and the board's windows (BoardWindows: the backup window for Backup, Restore and Repair, and the
// quick start guide). Start-up calls it for the program's board; tests call it to get the program's
// board.
void wireBoard(frmMain& board);

// The start-up sequence in the working folder workDir (made the current directory): the board made
// and wired (wireBoard), the welcome hint, the restore of a missing "tally.mdb" through the backup
// window, the database with its repair, upgrade and settings, the board's caption, size and place,
// the board shown, then the stored game resumed or the quick start guide opened beside the board.
// Answers the board, or null when the program must end (the user has been told why). The caller
// owns the board and ends the program when it emits closed().
std::unique_ptr<frmMain> runStartup(const QString& workDir);

} // namespace app
