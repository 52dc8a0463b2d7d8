/*
 * Writes a checked copy of the working database to a file the user names. A refused target returns
 * before anything is closed. Otherwise the shared database is closed, copied to the write path of
 * a platform::UserFile, verified whole, committed and opened again. A dao::Error cancels the copy
 * and tells the user, with its own wording for a full disk or a lock.
 */
#include <QFileInfo>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/FileSteps.h"
#include "platform/MsgBox.h"
#include "platform/UserFile.h"
#include "platform/dao/Error.h"

namespace maintenance {

namespace {

using namespace filework;
using platform::MsgButtons;
using platform::MsgIcon;

} // namespace

bool backupDatabase(const QString& target)
{
    // Made absolute so that the refusal and the sweep below compare paths in one form; a typed
    // name counts from the current directory.
    const QString path = QFileInfo(target).absoluteFilePath();
    if (refusedTarget(path)) {
        return false;
    }

    // Copies a killed backup left beside this target are ours and stale.
    platform::removeStaleWorkFiles(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    // Closed before the copy reads the working file; every path below, success or failure, opens
    // it again.
    APPGLOB::gmCloseDatabase();
    platform::UserFile out(path);
    try {
        reserve(out);
        progressTo(1, 2, QStringLiteral("Copying the database..."));
        copyDatabase(workingDatabasePath(), out.writePath());
        reached(QStringLiteral("backup written"));
        progressTo(2, 2, QStringLiteral("Checking the backup..."));
        // An older file at target is replaced by commit only after this check of the whole copy
        // has passed.
        flushAndVerify(out.writePath(), CopyCheck::Whole);
        commit(out);
    } catch (const dao::Error& e) {
        bool moved = false;
        const QString said = out.writerFailure(e.text(), &moved);
        out.cancel();
        const bool existed = QFileInfo::exists(path);
        if (moved) {
            platform::msgBox(QStringLiteral("Error during backup\n") + said);
        } else if (isFull(e)) {
            platform::msgBox(
                fullDiskMessage(QFileInfo(path).absolutePath(),
                    (existed ? QStringLiteral("The backup was not written; %1 is as it was, and so is the working "
                                              "database.")
                             : QStringLiteral("The backup was not written (no file %1 was made); the working database "
                                              "is as it was."))
                        .arg(target)),
                MsgButtons::Ok,
                MsgIcon::Exclamation,
                TITLE_BACKUP);
        } else if (isBusy(e)) {
            // Opening the file again meets the same lock: the refusal says so once, in one box, and
            // adds only what the opening found otherwise.
            const QString busy = frame::lockedByAnother(workingDatabasePath());
            const frame::OpenResult reopened
                = frame::openWorkingDatabase(APPGLOB::gDatabase, workingDatabasePath(), frame::OpenCheck::Skip);
            // The reopening's message is added only when it differs from the lock message. This
            // path returns without reopen() because the opening was just tried.
            platform::msgBox(QStringLiteral("Error during backup\n") + busy
                + (reopened.ok || reopened.message == busy ? QString() : QStringLiteral("\n\n") + reopened.message));
            return false;
        } else {
            platform::msgBox(QStringLiteral("Error during backup\n") + said);
        }
        reopen();
        return false;
    }
    platform::msgBox(QStringLiteral("TALLY.MDB Database has been backed up to ") + target);
    reopen();
    return true;
}

} // namespace maintenance
