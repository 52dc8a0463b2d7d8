/*
 * Turns a database write failure into words about which disk is full. isDiskFull() tests the
 * SQLite result code, and diskFullFolder() finds the folder that holds the file and its journal.
 * fullDiskWords() compares the room on that folder's disk, and on the disk of SQLite's temporary
 * folder, with what the step needs, then picks which disk to name.
 */
#include "frame/DiskFull.h"

#include <QFileInfo>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "platform/FileCalls.h"
#include "platform/Paths.h"
#include "platform/dao/Error.h"

namespace frame {

bool isDiskFull(const dao::Error& e)
{
    // SQLite's extended result codes keep the primary code in the low eight bits, so masking with
    // 0xff lets any extended form of SQLITE_FULL match.
    return (e.number() & 0xff) == SQLITE_FULL;
}

QString diskFullFolder(const QString& path)
{
    const QFileInfo file(path.isEmpty() ? APPGLOB::gDatabase.path() : path);
    // SQLite writes the journal beside the file a link resolves to.
    const QString resolved = file.canonicalFilePath();
    // canonicalFilePath is empty when the path cannot be resolved, for example when the file does
    // not exist; the absolute path is used then.
    return QFileInfo(resolved.isEmpty() ? file.absoluteFilePath() : resolved).absolutePath();
}

FullDiskWords fullDiskWords(const QString& path, DiskStep step)
{
    const QString working = diskFullFolder(path);
    const QString temporary = platform::sqliteTempDir();
    const QString variable = platform::sqliteTempDirVariable();
    const QString temporaryNamed = variable.isEmpty()
        ? QStringLiteral("%1, the folder for SQLite's temporary files").arg(temporary)
        : QStringLiteral("%1, the folder for SQLite's temporary files (%2)").arg(temporary, variable);
    const qint64 fileSize = QFileInfo(path.isEmpty() ? APPGLOB::gDatabase.path() : path).size();
    // An upgrade needs twice the file on its own disk and once the file in the temporary folder. A
    // 30 MB file therefore needs 60 MB and 30 MB for an upgrade, or 30 MB on each disk for a
    // write.
    const qint64 workingNeed = step == DiskStep::Upgrade ? 2 * fileSize : fileSize;
    const qint64 temporaryNeed = fileSize;
    qint64 workingRoom = 0;
    qint64 temporaryRoom = 0;
    quint64 workingDisk = 0;
    quint64 temporaryDisk = 0;
    // If either disk cannot be asked, told is false and the answer falls back to the file's own
    // disk.
    const bool told = platform::fileCalls().diskRoom(working, &workingRoom, &workingDisk)
        && platform::fileCalls().diskRoom(temporary, &temporaryRoom, &temporaryDisk);
    const bool workingShort = workingRoom < workingNeed;
    const bool temporaryShort = temporaryRoom < temporaryNeed;
    // One disk holds both, or nothing else can be told: the file's own disk.
    if (!told || workingDisk == temporaryDisk || (workingShort && !temporaryShort)) {
        // Also chosen when only the file's disk is short.
        return {
            QStringLiteral("the disk that holds %1 is full").arg(working), QStringLiteral("make room on that disk")};
    }
    if (temporaryShort && !workingShort) {
        return {QStringLiteral("the disk that holds %1, is full").arg(temporaryNamed),
            QStringLiteral("make room on that disk, or name a folder on a disk with room in %1")
                .arg(variable.isEmpty() ? QStringLiteral("TMPDIR") : variable)};
    }
    // Reached when the disks differ and either both are short or neither is short by its own
    // count.
    return {QStringLiteral("the disk that holds %1, or the one that holds %2, is full").arg(working, temporaryNamed),
        QStringLiteral("make room on both disks")};
}

} // namespace frame
