#include <memory>
#include <optional>
#include <utility>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/DiskFull.h"
#include "frame/Startup.h"
#include "frame/Upgrade.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileSteps.h"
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

// What lies beside the backup, for the user: the whole name, then the short one.
std::pair<QString, QString> logsNamed(const QStringList& logs)
{
    if (logs.size() == 2) {
        return {QStringLiteral("journal and write-ahead log"), QStringLiteral("journal and log")};
    }
    return logs.value(0) == u"-wal" ? std::pair {QStringLiteral("write-ahead log"), QStringLiteral("log")}
                                    : std::pair {QStringLiteral("journal"), QStringLiteral("journal")};
}

// A journal or log beside the backup may not be the backup's own (a backup copied over an older one
// keeps the older one's journal), or another program may be writing the backup now: it is rolled
// into the restored copy only when the user says so. No cancels the restore with nothing changed.
bool agreeToRollIn(const QString& source, const QStringList& logs)
{
    QString lies;
    if (logs.size() == 2) {
        lies
            = QStringLiteral("A journal (%1-journal) and a write-ahead log (%1-wal) lie beside the selected file (%1). "
                             "Another program may be writing to that file, or they may belong to another file.\n"
                             "Restore the backup with them rolled in?")
                  .arg(source);
    } else {
        const auto [what, it] = logsNamed(logs);
        lies = QStringLiteral("A %1 (%2%3) lies beside the selected file (%2). Another program may be writing to that "
                              "file, or the %4 may belong to another file.\nRestore the backup with the %4 rolled in?")
                   .arg(what, source, logs.value(0), it);
    }
    return platform::msgBox(lies + QStringLiteral(" No cancels the restore and changes nothing."),
               MsgButtons::YesNoDefaultNo,
               MsgIcon::Exclamation,
               TITLE_RESTORE)
        == MsgAnswer::Yes;
}

// One restore: the backup chosen, the working folder, and what has been done so far.
struct Restore
{
    Restore(const QString& chosen, RestoreKind restoreKind)
        : source(chosen)
        , path(QFileInfo(chosen).absoluteFilePath())
        , kind(restoreKind)
    {
    }

    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    QString source; // as the user named it
    QString path; // the backup, absolute
    RestoreKind kind;
    QString dbPath = workingDatabasePath();
    QString folder = QFileInfo(dbPath).absolutePath();
    bool hadWorkingFile = QFileInfo::exists(dbPath);
    QStringList logs; // the journal or log beside the backup that the user agreed to roll in
    std::optional<WorkingFileLock> lock; // none when there is no working file or SQLite cannot open it
    QString copy = platform::besideWorkPath(dbPath); // the backup's copy beside the working file
    std::unique_ptr<frame::DatabaseLock> copyLock;
    bool workingAside = false; // the working file SQLite cannot open is kept aside whole
    QString keptAs;
    QList<std::pair<QString, QString>> movedAside; // from, to
    bool replaced = false;

    ~Restore()
    {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
    }

    void failed(const QString& why) const
    {
        platform::msgBox(
            QStringLiteral("Error during restore process\nContact Technical Support if problem persists\n") + why,
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
    }

    // The backup (of an earlier version) could not be brought up to date in its copy for want of room.
    void upgradeDoesNotFit() const
    {
        const frame::FullDiskWords full = frame::fullDiskWords(copy, frame::DiskStep::Upgrade);
        failed(QStringLiteral("The backup %1 could not be brought up to date for this version of Tallyvane: %2.\n%3; "
                              "%4, then restore the backup again.")
                   .arg(source,
                       full.cause,
                       hadWorkingFile ? QStringLiteral("The working database %1 has not been changed").arg(dbPath)
                                      : QStringLiteral("No working database %1 has been made").arg(dbPath),
                       full.remedy));
    }

    void diskFull() const
    {
        platform::msgBox(fullDiskMessage(folder,
                             QStringLiteral("The backup was not restored: the working database, the system backup "
                                            "and %1 are as they were.")
                                 .arg(source)),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
    }
};

// Tells the user that what was selected is no file to restore from; always false.
bool refuseSource(const QString& what)
{
    platform::msgBox(what + QStringLiteral("\nPlease select an existing file."),
        MsgButtons::Ok,
        MsgIcon::Exclamation,
        TITLE_RESTORE);
    return false;
}

// Tells the user why the selected file cannot be restored from; always false.
bool refuseBackup(const QString& source, const QString& problem)
{
    platform::msgBox(
        QStringLiteral("The selected file (%1) is not a Tallyvane database that can be restored.\n").arg(source)
            + problem,
        MsgButtons::Ok,
        MsgIcon::Exclamation,
        TITLE_RESTORE);
    return false;
}

// Tells the user that a journal or log another user put beside the backup keeps it from being
// restored (its words say whose it is and that it may be moved away); always false.
bool refuseOthersLog(const QString& source, const QString& problem)
{
    platform::msgBox(QStringLiteral("The selected file (%1) cannot be restored: %2.").arg(source, problem),
        MsgButtons::Ok,
        MsgIcon::Exclamation,
        TITLE_RESTORE);
    return false;
}

// The questions and refusals before anything is closed or changed: the backup must exist; the
// menu's restore asks first and refuses the working file and the system backup; a journal or log
// beside the backup is rolled in only when the user agrees, and is never asked about when it is not
// of the backup's owner (another user's, refused unread). True when the restore goes on.
bool accepted(Restore& r)
{
    if (const platform::FileKind found = platform::fileKind(r.path); found != platform::FileKind::Regular) {
        return refuseSource(found == platform::FileKind::None
                ? QStringLiteral("The selected file (%1) does not exist.").arg(r.source)
                : platform::notAFileMessage(r.source, found));
    }
    if (r.kind == RestoreKind::Restore) {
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
        if (sameFile(r.path, r.dbPath)) {
            return refuseFile(QStringLiteral("The current database file was selected."), TITLE_RESTORE);
        }
        // The system backup may be the only copy of the data when the working file is missing, so
        // only the menu's restore refuses it; at start-up it is restored from (and kept).
        if (sameFile(r.path, systemBackupPath())) {
            return refuseFile(QStringLiteral("The system backup database file was selected."), TITLE_RESTORE);
        }
    }
    // What SQLite would roll into the copy is looked at, and a journal that would reach beyond it
    // refused, before anything is asked or copied.
    QStringList logs;
    try {
        logs = dao::logsBeside(r.path);
    } catch (const dao::Error& e) {
        if (e.number() == SQLITE_PERM) {
            return refuseOthersLog(r.source, e.description());
        }
        return refuseBackup(r.source, e.description());
    }
    if (!logs.isEmpty() && !agreeToRollIn(r.source, logs)) {
        return false;
    }
    r.logs = logs;
    return true;
}

// No other connection writes to the working file from here to the end: one that does refuses the
// restore before anything is copied, and the program's own connection stays open and untouched.
// Taking the lock first rolls back into the file what a connection that died while writing left in
// the journal. A file SQLite cannot open at all is kept aside as it is, later.
bool lockWorkingFile(Restore& r)
{
    if (!r.hadWorkingFile) {
        return true;
    }
    try {
        r.lock.emplace(r.dbPath);
    } catch (const dao::Error& e) {
        if (isBusy(e)) {
            platform::msgBox(frame::lockedByAnother(r.dbPath), MsgButtons::Ok, MsgIcon::Exclamation, TITLE_RESTORE);
            return false;
        }
        if (!isDamage(e)) {
            r.failed(e.text());
            return false;
        }
        r.workingAside = true;
    }
    return true;
}

// The backup is read only through a copy beside the working file: opening a file in log mode, even
// read-only, creates files beside it, and the check must see what will be restored. That copy,
// checked once, brought up to date (so that reopening it writes nothing) and locked for this
// program, is what is put in place.
bool copyChecked(Restore& r)
{
    QString problem;
    try {
        progressTo(1, 3, QStringLiteral("Copying the backup..."));
        dao::snapshotOf(r.path, r.copy, r.logs);
        reached(QStringLiteral("source copied"));
        progressTo(2, 3, QStringLiteral("Checking the backup..."));
        problem = restoreSourceProblem(r.copy);
    } catch (const dao::Error& e) {
        if (isFull(e)) {
            r.diskFull();
            return false;
        }
        // Something that is no file (a pipe, a device) took the backup's name, or its journal's,
        // while the question was open: refused as it is before the question, never waited on.
        if (e.number() == platform::NOT_A_FILE_ERROR) {
            return refuseSource(e.description());
        }
        // Another user put a journal or log of his at the name while the question was open.
        if (e.number() == SQLITE_PERM) {
            return refuseOthersLog(r.source, e.description());
        }
        // The copy could not be written in the working folder: the folder's fault, not the backup's.
        if (isUnwritable(e)) {
            r.failed(e.text());
            return false;
        }
        // A refusal before the copy (no database, a journal reaching beyond it) is said in words.
        problem = e.number() == SQLITE_NOTADB || e.number() == SQLITE_FORMAT ? e.description() : e.text();
    }
    if (!problem.isEmpty()) {
        return refuseBackup(r.source, problem);
    }
    try {
        progressTo(3, 3, QStringLiteral("Restoring the backup..."));
        dao::Database restored;
        const frame::OpenResult ready = frame::openDatabaseFile(restored, r.copy, frame::OpenCheck::Skip);
        restored.close();
        if (ready.diskFull) {
            r.upgradeDoesNotFit();
            return false;
        }
        if (!ready.ok) {
            throw dao::Error(SQLITE_ERROR, ready.message);
        }
        platform::takeMode(r.copy, r.dbPath);
        // The one-program lock goes with the file: taken on the copy before it is renamed into place,
        // so that a second program never finds the new working file free.
        r.copyLock = frame::acquireDatabaseLock(r.copy);
        if (!r.copyLock) {
            fileError(QStringLiteral("Could not lock %1").arg(r.copy));
        }
        reached(QStringLiteral("restored copy written"));
    } catch (const dao::Error& e) {
        if (isFull(e)) {
            r.diskFull();
        } else {
            r.failed(e.text());
        }
        return false;
    }
    return true;
}

// The copy waits as the working file's replacement and the working file is kept as the next system
// backup; on failure both are taken back and the working file opened again.
bool keepSystemBackup(Restore& r)
{
    APPGLOB::gmCloseDatabase();
    try {
        stageReplacement(r.copy);
        if (r.lock) {
            keepNextSystemBackup();
        }
    } catch (const dao::Error& e) {
        r.lock.reset();
        try {
            undoReplacement();
        } catch (const dao::Error&) {
            // What is left is settled at the next start.
        }
        if (isFull(e)) {
            r.diskFull();
        } else {
            platform::msgBox(QStringLiteral("Error creating system backup file 'Tallybak.mdb'...\nFile does not "
                                            "exist.  Cannot Continue Restoring\n")
                    + e.text(),
                MsgButtons::Ok,
                MsgIcon::Exclamation,
                TITLE_RESTORE);
        }
        if (r.hadWorkingFile) {
            reopen();
        }
        return false;
    }
    return true;
}

// A journal or write-ahead log beside the working file belongs to no connection now (the lock keeps
// every other writer off, or SQLite cannot open the file at all, or there is no file): opened beside
// the restored file, it would be rolled into it and damage it. It goes aside, with the working file
// when that cannot be read, and the index of a log, which holds nothing of its own, goes; then the
// copy is renamed over the working file and opened.
void replaceAndOpen(Restore& r)
{
    QStringList leftovers;
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (QFileInfo::exists(r.dbPath + suffix)) {
            leftovers << suffix;
        }
    }
    if (r.workingAside || !leftovers.isEmpty()) {
        r.keptAs = keepDamagedName(r.folder);
    }
    if (r.workingAside) {
        moveFile(r.dbPath, r.keptAs);
        r.movedAside << std::pair {r.dbPath, r.keptAs};
    }
    for (const QString& suffix : leftovers) {
        moveFile(r.dbPath + suffix, r.keptAs + suffix);
        r.movedAside << std::pair {r.dbPath + suffix, r.keptAs + suffix};
    }
    QFile::remove(r.dbPath + QStringLiteral("-shm"));
    reached(QStringLiteral("moved aside"));
    replaceWorkingFile();
    r.replaced = true;
    reached(QStringLiteral("working file replaced"));
    const frame::OpenResult opened = frame::openWorkingDatabase(APPGLOB::gDatabase, r.dbPath, frame::OpenCheck::Skip);
    if (!opened.ok) {
        throw dao::Error(SQLITE_ERROR, opened.message);
    }
}

// Back to the state before: the replaced working file in place (or, with none before, no working
// file), then what went aside back beside it, and the system backup as it was.
void putBack(Restore& r)
{
    APPGLOB::gDatabase.close();
    try {
        if (r.replaced && !r.hadWorkingFile) {
            QFile::remove(r.dbPath);
        }
        undoReplacement();
        for (const auto& [from, to] : r.movedAside) {
            moveFile(to, from);
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("The previous database could not be put back.\n") + e.text(),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_RESTORE);
    }
}

// The restored file is the working file: the replaced one becomes the system backup, and the user is
// told what went aside and what was rolled in.
void finish(Restore& r)
{
    frame::keepDatabaseLock(std::move(r.copyLock));
    try {
        keepReplacedFileAsSystemBackup();
    } catch (const dao::Error&) {
        // The replaced file waits as the next system backup; the next start puts it in place.
    }
    if (!r.movedAside.isEmpty()) {
        QStringList what;
        for (const auto& [from, to] : r.movedAside) {
            what << QFileInfo(to).fileName();
        }
        platform::msgBox(
            QStringLiteral("The replaced database file could not be read, or a program that ended while changing it "
                           "left its journal or write-ahead log beside it. Kept aside: %1.")
                .arg(what.join(QStringLiteral(", "))),
            MsgButtons::Ok,
            MsgIcon::Information,
            TITLE_RESTORE);
    }
    QString restored = QStringLiteral("Backup restored successfully");
    if (!r.logs.isEmpty()) {
        const auto [what, it] = logsNamed(r.logs);
        restored += QStringLiteral("\nThe %1 that lay beside %2 %3 rolled into the restored database; %2 and its %4 "
                                   "were not changed.")
                        .arg(what, r.source, r.logs.size() == 2 ? QStringLiteral("were") : QStringLiteral("was"), it);
    }
    platform::msgBox(restored, MsgButtons::Ok, MsgIcon::Information, TITLE_RESTORE);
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
        db.open(path, dao::Database::Mode::Check);
        // A view is left as start-up leaves it in a working file: one that reads stays, one that does
        // not is refused; nothing here reads it.
        const QString why = dao::foreignFileProblem(
            db, QStringLiteral("main"), path, frame::shapeBeyondUpgrade(), dao::FileCheck::Full, dao::Views::Left);
        if (!why.isEmpty()) {
            return sentence(why);
        }
        const dao::Deadline limit(db, dao::foreignFileTimeLimit(path));
        if (const QString stray = frame::strayDefinitionsProblem(db); !stray.isEmpty()) {
            return stray;
        }
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        return sentence(dao::foreignFileError(e));
    }
}

// A restore replaces the working file in steps whose order is its guarantee: the backup is checked
// through a copy beside the working file before anything is closed; the copy waits as the
// replacement; the working file is kept as the next system backup; what cannot stay beside the new
// file goes aside; the copy is renamed over the working file and opened; only then does the replaced
// file become the system backup. A kill before the rename leaves the working file and the system
// backup as they were, a kill after it the new working file with the old one kept, and the next start
// undoes or finishes what was begun (frame::checkSystemBackup); a failure at any step puts everything
// back at once.
bool restoreDatabase(const QString& source, RestoreKind kind)
{
    Restore r(source, kind);
    if (!accepted(r) || !lockWorkingFile(r) || !copyChecked(r) || !keepSystemBackup(r)) {
        return false;
    }
    try {
        replaceAndOpen(r);
    } catch (const dao::Error& e) {
        r.failed(e.text());
        putBack(r);
        r.lock.reset();
        if (r.hadWorkingFile) {
            reopen();
        }
        return false;
    }
    r.lock.reset();
    finish(r);
    return true;
}

} // namespace maintenance
