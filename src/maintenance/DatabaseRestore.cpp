#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/Upgrade.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileSteps.h"
#include "maintenance/Pulse.h"
#include "maintenance/Salvage.h"
#include "maintenance/WorkingFileLock.h"
#include "platform/FileKind.h"
#include "platform/MsgBox.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"

namespace maintenance {

namespace {

using namespace filework;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::replaceFile;
using platform::syncPath;
using platform::takeMode;

// A copy of a file from outside, with the journal or write-ahead log that holds part of its
// content, made fit to read: opened once for writing, so that SQLite finishes or undoes what the
// journal holds and ends the log mode, all on the copy. Nothing is created beside the source.
void snapshotOf(const QString& source, const QString& target)
{
    copyBytes(source, target);
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString part = source + QLatin1String(suffix);
        if (QFileInfo::exists(part)) {
            copyBytes(part, target + QLatin1String(suffix));
        }
    }
    dao::Database db;
    db.open(target);
    db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    db.close();
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        QFile::remove(target + QLatin1String(suffix));
    }
}
} // namespace

QString restoreSourceProblem(const QString& path)
{
    const auto sentence = [](QString why) {
        if (!why.isEmpty()) {
            why[0] = why[0].toUpper();
        }
        why.append(u'.');
        return why;
    };
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        const QString why = dao::foreignFileProblem(
            db, QStringLiteral("main"), path, frame::shapeBeyondUpgrade(), dao::FileCheck::Full);
        if (!why.isEmpty()) {
            return sentence(why);
        }
        const dao::Deadline limit(db, dao::foreignFileTimeLimit(path));
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        return sentence(dao::foreignFileError(e));
    }
}

bool restoreDatabase(const QString& source, RestoreKind kind)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    if (const platform::FileKind found = platform::fileKind(path); found != platform::FileKind::Regular) {
        const QString what = found == platform::FileKind::None
            ? QStringLiteral("The selected file (%1) does not exist.").arg(source)
            : platform::notAFileMessage(source, found);
        platform::msgBox(what + QStringLiteral("\nPlease select an existing file."),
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
            MsgButtons::YesNoDefaultNo,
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
    const QString dbPath = workingDatabasePath();
    const QString folder = QFileInfo(dbPath).absolutePath();
    const QString journal = dbPath + QStringLiteral("-journal");
    const bool hadWorkingFile = QFileInfo::exists(dbPath);
    const auto restoreError = [](const QString& why) {
        platform::msgBox(
            QStringLiteral("Error during restore process\nContact Technical Support if problem persists\n") + why,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
    };
    const auto diskFull = [&] {
        platform::msgBox(fullDiskMessage(folder,
                             QStringLiteral("The backup was not restored: the working database, the system backup "
                                            "and %1 are as they were.")
                                 .arg(source)),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
    };

    // No other connection writes to the working file from here to the end: one that does refuses the
    // restore before anything is copied, and the program's own connection stays open and untouched.
    // Taking the lock first rolls back into the file what a connection that died while writing left
    // in the journal. A file SQLite cannot open at all is kept aside as it is, below.
    std::optional<WorkingFileLock> lock;
    if (hadWorkingFile) {
        try {
            lock.emplace(dbPath);
        } catch (const dao::Error& e) {
            if (isBusy(e)) {
                platform::msgBox(busyMessage(dbPath), MsgButtons::Ok, MsgIcon::Exclamation, TITLE_RESTORE);
                return false;
            }
            if (!isDamage(e)) {
                restoreError(e.text());
                return false;
            }
        }
    }

    // The source is read only through a copy beside the working file: opening a file in log mode,
    // even read-only, creates files beside it, and the check must see what will be restored. That
    // copy, checked once and brought up to date (so that reopening it writes nothing), is what is
    // renamed into place.
    const QString snapshot = platform::besideWorkPath(dbPath);

    struct RemoveSnapshot
    {
        QString path;

        ~RemoveSnapshot()
        {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } removeSnapshot {snapshot};

    QString problem;
    try {
        progressTo(1, 3, QStringLiteral("Copying the backup..."));
        snapshotOf(path, snapshot);
        reached(QStringLiteral("source copied"));
        progressTo(2, 3, QStringLiteral("Checking the backup..."));
        problem = restoreSourceProblem(snapshot);
    } catch (const dao::Error& e) {
        if (isFull(e)) {
            diskFull();
            return false;
        }
        problem = e.text();
    }
    if (!problem.isEmpty()) {
        platform::msgBox(
            QStringLiteral("The selected file (%1) is not a Tallyvane database that can be restored.\n").arg(source)
                + problem,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
        return false;
    }

    std::unique_ptr<frame::DatabaseLock> newLock;
    try {
        progressTo(3, 3, QStringLiteral("Restoring the backup..."));
        dao::Database restored;
        const frame::OpenResult ready = frame::openDatabaseFile(restored, snapshot, frame::OpenCheck::Skip);
        restored.close();
        if (!ready.ok) {
            throw dao::Error(SQLITE_ERROR, ready.message);
        }
        syncPath(snapshot, false);
        takeMode(snapshot, dbPath);
        // The one-program lock goes with the file: taken on the copy before it is renamed into place,
        // so that a second program never finds the new working file free.
        newLock = frame::acquireDatabaseLock(snapshot);
        if (!newLock) {
            fileError(QStringLiteral("Could not lock %1").arg(snapshot));
        }
        reached(QStringLiteral("restored copy written"));
    } catch (const dao::Error& e) {
        if (isFull(e)) {
            diskFull();
        } else {
            restoreError(e.text());
        }
        return false;
    }

    APPGLOB::gmCloseDatabase();
    bool backupIsAlias = false;
    if (lock) {
        try {
            backupIsAlias = makeSystemBackup();
        } catch (const dao::Error& e) {
            lock.reset();
            if (isFull(e)) {
                diskFull();
            } else {
                platform::msgBox(QStringLiteral("Error creating system backup file 'Tallybak.mdb'...\nFile does not "
                                                "exist.  Cannot Continue Restoring\n")
                        + e.text(),
                    MsgButtons::Ok,
                    MsgIcon::Exclamation,
                    TITLE_RESTORE);
            }
            reopen();
            return false;
        }
    }

    // A journal beside the working file belongs to no connection now (the lock keeps every other
    // writer off, or SQLite cannot open the file at all): opened beside the restored file, it would be
    // rolled into it and damage it. It goes aside, with the working file when that cannot be read.
    const bool workingAside = hadWorkingFile && !lock;
    const QString keptAs = workingAside || QFileInfo::exists(journal) ? keepDamagedName(folder) : QString();
    QStringList movedAside; // "from|to"
    QString failure;
    try {
        if (workingAside) {
            moveFile(dbPath, keptAs);
            movedAside << dbPath + u'|' + keptAs;
        }
        if (QFileInfo::exists(journal)) {
            moveFile(journal, keptAs + QStringLiteral("-journal"));
            movedAside << journal + u'|' + keptAs + QStringLiteral("-journal");
        }
        reached(QStringLiteral("moved aside"));
        replaceFile(snapshot, dbPath);
        frame::keepDatabaseLock(std::move(newLock));
    } catch (const dao::Error& e) {
        failure = e.text();
    }
    lock.reset();
    if (!failure.isEmpty()) {
        // Nothing was put in place: what moved aside goes back, and the system backup does not stay
        // the working file under a second name.
        for (const QString& move : movedAside) {
            std::error_code ec;
            std::filesystem::rename(fsPath(move.section(u'|', 1)), fsPath(move.section(u'|', 0, 0)), ec);
        }
        if (backupIsAlias) {
            removeQuietly(systemBackupPath());
        }
        restoreError(failure);
        if (hadWorkingFile) {
            reopen();
        }
        return false;
    }
    try {
        reached(QStringLiteral("working file replaced"));
        const frame::OpenResult opened = frame::openWorkingDatabase(APPGLOB::gDatabase, dbPath, frame::OpenCheck::Skip);
        if (!opened.ok) {
            failure = opened.message;
        }
    } catch (const dao::Error& e) {
        failure = e.text();
    }
    if (!failure.isEmpty()) {
        APPGLOB::gDatabase.close();
        restoreError(failure);
        // Back to the state before: the previous working file (from the system backup, or the file
        // kept aside), or no working file at all.
        try {
            if (hadWorkingFile) {
                const QString back = platform::besideWorkPath(dbPath);
                copyBytes(workingAside ? keptAs : systemBackupPath(), back);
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
    if (!movedAside.isEmpty()) {
        QStringList what;
        for (const QString& move : movedAside) {
            what << QFileInfo(move.section(u'|', 1)).fileName();
        }
        platform::msgBox(
            QStringLiteral("The replaced database file could not be read, or a program that ended while changing it "
                           "left its journal beside it. Kept aside: %1.")
                .arg(what.join(QStringLiteral(", "))),
            MsgButtons::Ok,
            MsgIcon::Information,
            TITLE_RESTORE);
    }
    platform::msgBox(
        QStringLiteral("Backup restored successfully"), MsgButtons::Ok, MsgIcon::Information, TITLE_RESTORE);
    return true;
}

} // namespace maintenance
