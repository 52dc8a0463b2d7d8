#pragma once

#include <QString>
#include <QStringList>

namespace frame {

// "Tallybak.mdb", beside the working file: the working file as it was before the last restore or
// compacting repair replaced it.
inline const QString SYSTEM_BACKUP_NAME = QStringLiteral("Tallybak.mdb");

// A restore or compacting repair replaces the working file in four renames, each flushed to disk
// before the next, so that whatever a kill or power cut interrupts, the previous system backup and
// the file being replaced are each kept under a name the next start keeps:
// 1. the new file, complete and checked, waits beside the working file as its replacement;
// 2. the working file gets a second name (or where the file system has none, a copy) as the next
//    system backup;
// 3. the replacement is renamed over the working file;
// 4. the next system backup is renamed over the system backup.
// Before step 3 the working file and the system backup are as they were; from step 3 on the new
// file is in place and the file it replaced is kept. Whether the replacement still waits tells the
// two apart (settleReplacement).
QString systemBackupPath(const QString& dbPath);
QString replacementPath(const QString& dbPath);
QString nextBackupPath(const QString& dbPath);

enum class Settled
{
    Nothing, // no replacement had begun
    Undone, // the replacement never took place: the files it had begun are gone
    Finished, // the working file had been replaced: the file it replaced is now the system backup
};

// Ends a replacement of the working file at dbPath that stopped between its steps: before step 3 it
// is undone (the next system backup first, so that no kill makes it the system backup), after it
// finished. Throws dao::Error when a file cannot be removed or renamed.
Settled settleReplacement(const QString& dbPath);

// Start-up's care of the system backup beside the working file at dbPath, before the file is
// opened: ends a replacement a kill interrupted, and makes a system backup that is the working file
// under a second name (same device and inode, as a kill between a hard link and the rename over the
// working file left it in earlier versions) a copy of its own, since every write to the working file
// would change it too. Answers what the user is to be told.
QStringList checkSystemBackup(const QString& dbPath);

} // namespace frame
