#pragma once

#include <memory>

#include <QString>

class QLockFile;
class frmMain;

namespace app {

// The single-instance test of start-up: takes the instance lock (in lockDir, or the user's runtime
// folder), or shows "Tally already running" and answers null when another instance holds it.
std::unique_ptr<QLockFile> takeInstanceLock(const QString& lockDir = {});

// The start-up sequence in the working folder workDir (made the current directory): the welcome
// hint, the restore of a missing "tally.mdb" through the backup window, the database with its
// repair, upgrade and settings, the board's caption, size and place, the board shown, then the
// stored game resumed or the quick start guide opened beside the board. Answers the board, or null
// when the program must end (the user has been told why). The caller owns the board and ends the
// program when it emits closed().
std::unique_ptr<frmMain> runStartup(const QString& workDir);

} // namespace app
