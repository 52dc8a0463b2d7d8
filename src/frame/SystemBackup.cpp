#include "frame/SystemBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "platform/UserFile.h"
#include "platform/dao/Error.h"

namespace frame {

namespace {

QString besideWorkingFile(const QString& dbPath, const QString& name)
{
    return QFileInfo(dbPath).absoluteDir().filePath(name);
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

void removeFile(const QString& path)
{
    if (exists(path) && !QFile::remove(path)) {
        throw dao::Error(SQLITE_IOERR, QStringLiteral("Could not remove %1").arg(path));
    }
}

// Puts a copy of the working file of its own under the system backup's name, in place of the second
// name of the working file that was there: written beside, flushed, renamed over it.
void copyOverSecondName(const QString& dbPath, const QString& backup)
{
    const QString work = platform::besideWorkPath(backup);
    platform::copyFileBytes(dbPath, work);
    try {
        platform::replaceFile(work, backup);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

} // namespace

QString systemBackupPath(const QString& dbPath)
{
    return besideWorkingFile(dbPath, SYSTEM_BACKUP_NAME);
}

QString replacementPath(const QString& dbPath)
{
    return besideWorkingFile(dbPath, u'.' + QFileInfo(dbPath).fileName() + QStringLiteral(".tv-replacement"));
}

QString nextBackupPath(const QString& dbPath)
{
    return besideWorkingFile(dbPath, u'.' + SYSTEM_BACKUP_NAME + QStringLiteral(".tv-next"));
}

Settled settleReplacement(const QString& dbPath)
{
    const QString replacement = replacementPath(dbPath);
    const QString next = nextBackupPath(dbPath);
    const QString folder = QFileInfo(dbPath).absolutePath();
    if (exists(replacement)) {
        // The next system backup goes first and for good: were the replacement gone and it still
        // there, it would be taken for the file a finished replacement replaced.
        removeFile(next);
        platform::syncPath(folder, true);
        removeFile(replacement);
        platform::syncPath(folder, true);
        return Settled::Undone;
    }
    if (exists(next)) {
        platform::replaceFile(next, systemBackupPath(dbPath));
        return Settled::Finished;
    }
    return Settled::Nothing;
}

QStringList checkSystemBackup(const QString& dbPath)
{
    QStringList notices;
    const QString backup = systemBackupPath(dbPath);
    try {
        if (settleReplacement(dbPath) == Settled::Finished) {
            notices << QStringLiteral("A restore or repair that was interrupted had already put the new database file "
                                      "%1 in place; the file it replaced is now the system backup %2.")
                           .arg(dbPath, backup);
        }
        if (platform::sameFile(backup, dbPath)) {
            copyOverSecondName(dbPath, backup);
            notices << QStringLiteral("The system backup %1 was not a copy: it was the database file %2 under a "
                                      "second name, left so by a restore or repair that was interrupted, and every "
                                      "change to the database changed it too. It is now a copy of the database file "
                                      "as it is.")
                           .arg(backup, dbPath);
        }
    } catch (const dao::Error& e) {
        notices << QStringLiteral("The system backup %1 could not be put in order after a restore or repair that was "
                                  "interrupted:\n%2")
                       .arg(backup, e.text());
    }
    return notices;
}

} // namespace frame
