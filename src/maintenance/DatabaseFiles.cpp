#include "maintenance/DatabaseFiles.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

#include <fcntl.h>
#include <unistd.h>

namespace maintenance {

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

const QString TITLE_BACKUP = QStringLiteral("Tallyvane Backup");
const QString TITLE_RESTORE = QStringLiteral("Restore from Backup");
const QString TITLE_REPAIR = QStringLiteral("Vantrel");
const QString DIFFERENT_FILE = QStringLiteral("\nPlease select a different file");

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void fileError(const QString& what, const std::error_code& ec = {})
{
    QString text = what;
    if (ec) {
        text += QStringLiteral(": ") + QString::fromLocal8Bit(ec.message().c_str());
    }
    throw dao::Error(SQLITE_IOERR, text);
}

// The canonical form of a path that may not exist yet: its folder resolved, its own name kept.
QString canonicalPath(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists()) {
        return fi.canonicalFilePath();
    }
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QDir(dir.isEmpty() ? fi.absolutePath() : dir).filePath(fi.fileName());
}

QString workingFolder()
{
    return QFileInfo(QFileInfo(workingDatabasePath()).absolutePath()).canonicalFilePath();
}

bool inWorkingFolder(const QString& path)
{
    return QFileInfo(canonicalPath(path)).absolutePath() == workingFolder();
}

enum class Forbidden
{
    None,
    WorkingDatabase,
    SystemBackup,
    WorkFile,
};

// Files of the working folder that a backup must never overwrite. Names are also compared without
// regard to case, so that "TALLYBAK.MDB" beside "tally.mdb" is not taken for a free name.
Forbidden forbiddenTarget(const QString& path)
{
    const bool here = inWorkingFolder(path);
    const QString name = QFileInfo(path).fileName();
    const QString dbName = QFileInfo(workingDatabasePath()).fileName();
    if (sameFile(path, workingDatabasePath()) || (here && name.compare(dbName, Qt::CaseInsensitive) == 0)) {
        return Forbidden::WorkingDatabase;
    }
    if (sameFile(path, systemBackupPath()) || (here && name.compare(SYSTEM_BACKUP_NAME, Qt::CaseInsensitive) == 0)) {
        return Forbidden::SystemBackup;
    }
    static const QRegularExpression workFile(
        QStringLiteral("^(pack.{4}\\.mdb|tallyorg\\.mdb|.*-journal|\\..*\\.tv-new\\d+)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (here && workFile.match(name).hasMatch()) {
        return Forbidden::WorkFile;
    }
    return Forbidden::None;
}

// Tells the user that the file chosen cannot be used and to choose another; always false.
bool refuseFile(const QString& what, const QString& title)
{
    platform::msgBox(what + DIFFERENT_FILE, MsgButtons::Ok, MsgIcon::Exclamation, title);
    return false;
}

// A free name beside target for the copy that will replace it.
QString besideName(const QString& target)
{
    const QFileInfo fi(target);
    for (int n = 1;; ++n) {
        const QString candidate
            = QDir(fi.absolutePath()).filePath(u'.' + fi.fileName() + QStringLiteral(".tv-new%1").arg(n));
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

void syncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
        fileError(QStringLiteral("Could not open %1 to flush it").arg(path));
    }
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0 && !folder) {
        fileError(QStringLiteral("Could not flush %1 to disk").arg(path));
    }
}

// Renames the complete file from over to, replacing a file there in one step.
void replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        fileError(QStringLiteral("Could not put %1 in place").arg(to), ec);
    }
    syncPath(QFileInfo(to).absolutePath(), true);
}

void removeQuietly(const QString& path)
{
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

void verify(const QString& path)
{
    const QString problem = checkDatabaseFile(path);
    if (!problem.isEmpty()) {
        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("The copy %1 failed its check: %2").arg(path, problem));
    }
}

// A consistent, compacted copy of a database file, read through its own read-only connection.
void copyDatabase(const QString& source, const QString& target)
{
    dao::Database src;
    src.open(source, dao::Database::Mode::ReadOnly);
    src.copyTo(target);
    src.close();
    syncPath(target, false);
}

// A byte copy of a closed file (the working file may be damaged, so it is not read as a database).
void copyBytes(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target)) {
        fileError(QStringLiteral("Could not copy %1 to %2").arg(source, target));
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    syncPath(target, false);
}

// Makes the system backup a copy of the working file, replacing the previous one only when the copy
// is complete.
void makeSystemBackup()
{
    const QString tmp = besideName(systemBackupPath());
    try {
        copyBytes(workingDatabasePath(), tmp);
        replaceFile(tmp, systemBackupPath());
    } catch (...) {
        removeQuietly(tmp);
        throw;
    }
}

// Opens the working file again; a failure is shown and leaves the database closed.
bool reopen()
{
    const frame::OpenResult r = frame::openWorkingDatabase(APPGLOB::gDatabase, workingDatabasePath());
    if (!r.ok) {
        platform::msgBox(r.message, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return r.ok;
}

} // namespace

QString workingDatabasePath()
{
    return QFileInfo(APPGLOB::gsDatabasePath).absoluteFilePath();
}

QString systemBackupPath()
{
    return QDir(QFileInfo(workingDatabasePath()).absolutePath()).filePath(SYSTEM_BACKUP_NAME);
}

bool sameFile(const QString& path, const QString& other)
{
    if (canonicalPath(path) == canonicalPath(other)) {
        return true;
    }
    std::error_code ec;
    return QFileInfo::exists(path) && QFileInfo::exists(other)
        && std::filesystem::equivalent(fsPath(path), fsPath(other), ec) && !ec;
}

QString checkDatabaseFile(const QString& path)
{
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        QString detail;
        if (!db.integrityCheck(&detail)) {
            return QStringLiteral("The file is damaged: ") + detail;
        }
        if (db.userVersion() > frame::SCHEMA_VERSION) {
            return QStringLiteral("It was written by a newer version of Tallyvane.");
        }
        if (!db.tableExists(QStringLiteral("Setup"))
            || db.queryValue(QStringLiteral("SELECT count(*) FROM Setup")).toLongLong() == 0) {
            return QStringLiteral("It holds no Tallyvane settings.");
        }
        return {};
    } catch (const dao::Error& e) {
        return e.text();
    }
}

bool backupDatabase(const QString& target)
{
    const QString path = QFileInfo(target).absoluteFilePath();
    switch (forbiddenTarget(path)) {
    case Forbidden::WorkingDatabase:
        return refuseFile(QStringLiteral("The current database file was selected."), TITLE_BACKUP);
    case Forbidden::SystemBackup:
        return refuseFile(QStringLiteral("The system backup database file was selected."), TITLE_BACKUP);
    case Forbidden::WorkFile:
        return refuseFile(QStringLiteral("A work file of Tallyvane was selected."), TITLE_BACKUP);
    case Forbidden::None:
        break;
    }

    APPGLOB::gmCloseDatabase();
    const QString tmp = besideName(path);
    try {
        copyDatabase(workingDatabasePath(), tmp);
        verify(tmp);
        replaceFile(tmp, path);
    } catch (const dao::Error& e) {
        removeQuietly(tmp);
        platform::msgBox(QStringLiteral("Error during backup\n") + e.text());
        reopen();
        return false;
    }
    platform::msgBox(QStringLiteral("TALLY.MDB Database has been backed up to ") + target);
    reopen();
    return true;
}

bool restoreDatabase(const QString& source, RestoreKind kind)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        platform::msgBox(
            QStringLiteral("The selected file (%1) does not exist.\nPlease select an existing file.").arg(source),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
        return false;
    }
    if (kind == RestoreKind::Restore) {
        const MsgAnswer answer = platform::msgBox(
            QStringLiteral("You have chosen to restore a backup.\nThis process will replace all of your current "
                           "information ( Leagues, Teams, Players, Games & Events)with what is in the backup.\n"
                           "  Do you wish to continue?"),
            MsgButtons::YesNo,
            MsgIcon::Question,
            TITLE_RESTORE);
        if (answer != MsgAnswer::Yes) {
            return false;
        }
        if (sameFile(path, workingDatabasePath())) {
            return refuseFile(QStringLiteral("The current database file was selected."), TITLE_RESTORE);
        }
        // The system backup may be the only copy of the data when the working file is missing, so
        // only the menu's restore refuses it; at start-up it is restored from (and kept).
        if (sameFile(path, systemBackupPath())) {
            return refuseFile(QStringLiteral("The system backup database file was selected."), TITLE_RESTORE);
        }
    }
    const QString problem = checkDatabaseFile(path);
    if (!problem.isEmpty()) {
        platform::msgBox(
            QStringLiteral("The selected file (%1) is not a Tallyvane database that can be restored.\n").arg(source)
                + problem,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
        return false;
    }

    APPGLOB::gmCloseDatabase();
    const QString dbPath = workingDatabasePath();
    const bool hadWorkingFile = QFileInfo::exists(dbPath);
    const QString tmp = besideName(dbPath);
    try {
        copyDatabase(path, tmp);
        verify(tmp);
    } catch (const dao::Error& e) {
        removeQuietly(tmp);
        platform::msgBox(QStringLiteral("Error during restore process\nContact Technical Support if problem "
                                        "persists\n")
                + e.text(),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
        if (hadWorkingFile) {
            reopen();
        }
        return false;
    }
    if (hadWorkingFile) {
        try {
            makeSystemBackup();
        } catch (const dao::Error&) {
            removeQuietly(tmp);
            platform::msgBox(QStringLiteral("Error creating system backup file 'Tallybak.mdb'...\nFile does not "
                                            "exist.  Cannot Continue Restoring"),
                MsgButtons::Ok,
                MsgIcon::Exclamation,
                TITLE_RESTORE);
            reopen();
            return false;
        }
    }
    QString failure;
    try {
        replaceFile(tmp, dbPath);
        const frame::OpenResult opened = frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath);
        if (!opened.ok) {
            failure = opened.message;
        }
    } catch (const dao::Error& e) {
        removeQuietly(tmp);
        failure = e.text();
    }
    if (!failure.isEmpty()) {
        platform::msgBox(
            QStringLiteral("Error during restore process\nContact Technical Support if problem persists\n") + failure,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
        // Back to the state before: the previous working file from the system backup, or no
        // working file at all.
        try {
            if (hadWorkingFile) {
                const QString back = besideName(dbPath);
                copyBytes(systemBackupPath(), back);
                replaceFile(back, dbPath);
                reopen();
            } else {
                removeQuietly(dbPath);
            }
        } catch (const dao::Error& e) {
            platform::msgBox(
                QStringLiteral("The previous database could not be put back from %1.\n").arg(systemBackupPath())
                    + e.text(),
                MsgButtons::Ok,
                MsgIcon::Exclamation,
                TITLE_RESTORE);
        }
        return false;
    }
    platform::msgBox(
        QStringLiteral("Backup restored successfully"), MsgButtons::Ok, MsgIcon::Information, TITLE_RESTORE);
    return true;
}

bool repairDatabase(bool compact)
{
    APPGLOB::gmCloseDatabase();
    const QString dbPath = workingDatabasePath();
    const QString folder = QFileInfo(dbPath).absolutePath();
    const QString damage = checkDatabaseFile(dbPath);
    const bool rebuild = compact || !damage.isEmpty();
    if (rebuild) {
        QString work = QDir(folder).filePath(REPAIR_WORK_NAME);
        for (int n = 1; QFileInfo::exists(work) && n <= 9999; ++n) {
            work = QDir(folder).filePath(QStringLiteral("Pack%1.MDB").arg(n, 4, 10, QLatin1Char('0')));
        }
        try {
            if (QFileInfo::exists(work)) {
                fileError(QStringLiteral("No free name for the work file in %1").arg(folder));
            }
            copyDatabase(dbPath, work);
            verify(work);
            makeSystemBackup();
            replaceFile(work, dbPath);
        } catch (const dao::Error& e) {
            removeQuietly(work);
            platform::msgBox((damage.isEmpty() ? QStringLiteral("Error while Compacting the database:\n")
                                               : QStringLiteral("Error while repairing the database:\n"))
                + e.description());
            reopen();
            return false;
        }
    }
    if (!reopen()) {
        return false;
    }
    platform::msgBox(rebuild ? QStringLiteral("Database Repaired and Deleted Records have been Removed!")
                             : QStringLiteral("Database Repaired... Deleted Records have not been Removed!"),
        MsgButtons::Ok,
        MsgIcon::Exclamation,
        TITLE_REPAIR);
    return true;
}

} // namespace maintenance
