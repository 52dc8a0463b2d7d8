/*
 * Carries out the file steps of backups and restores: renaming, linking and copying database files
 * through SQLite, staging a replacement beside the working file, keeping the next system backup,
 * and checking copies. Every failure is thrown as a dao::Error carrying an SQLite code, so callers
 * can sort it with isFull, isBusy or isUnwritable. Progress and the step hook are single
 * function-local statics that setFileProgress and setFileStepHook set, and that progressTo and
 * reached read. A replacement goes through stageReplacement, keepNextSystemBackup,
 * replaceWorkingFile and keepReplacedFileAsSystemBackup in that order, and undoReplacement takes
 * back whichever of these steps were done.
 */
#include "maintenance/FileSteps.h"

#include <filesystem>
#include <future>
#include <memory>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/SystemBackup.h"
#include "maintenance/Pulse.h"
#include "platform/FileCalls.h"
#include "platform/MsgBox.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/WholeFileCheck.h"

namespace maintenance {

namespace filework {

namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::replaceFile;
using platform::syncPath;
using platform::takeMode;

QString workingFolder()
{
    // Canonical, so a folder named through a link or "..", or through a relative path, compares
    // equal to the same folder named directly.
    return QFileInfo(QFileInfo(workingDatabasePath()).absolutePath()).canonicalFilePath();
}

bool inWorkingFolder(const QString& path)
{
    // canonicalPath also resolves the folder of a name that does not exist yet, so a new target in
    // the working folder is still recognised.
    return QFileInfo(canonicalPath(path)).absolutePath() == workingFolder();
}

// Which protected file a backup target names; None passes it on to the rules for user files.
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
    if (sameFile(path, systemBackupPath())
        || (here && name.compare(frame::SYSTEM_BACKUP_NAME, Qt::CaseInsensitive) == 0)) {
        return Forbidden::SystemBackup;
    }
    // Matches a fixed work name, any "-journal", and hidden names ending in ".tv-new" plus digits,
    // ".tv-replacement" or ".tv-next". For example ".tally.mdb.tv-new12" matches, and
    // "tally.mdb-wal" does not.
    static const QRegularExpression workFile(
        QStringLiteral("^(tallyorg\\.mdb|.*-journal|\\..*\\.tv-(new\\d+|replacement|next))$"),
        QRegularExpression::CaseInsensitiveOption);
    // These names are refused only inside the working folder; the same name anywhere else is free.
    if (here
        && (name.compare(platform::REPAIR_WORK_NAME, Qt::CaseInsensitive) == 0 || workFile.match(name).hasMatch())) {
        return Forbidden::WorkFile;
    }
    return Forbidden::None;
}

std::function<void(const QString&)>& fileStepHook()
{
    // An empty hook makes reached do nothing.
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

Progress& progress()
{
    static Progress p;
    return p;
}

std::filesystem::path fsPath(const QString& path)
{
    // encodeName gives the bytes Qt itself uses for file names, so std::filesystem opens the same
    // file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Always throws. A full disk or an exceeded quota becomes SQLITE_FULL, so that isFull picks it
// out, and anything else becomes SQLITE_IOERR. With no error code, only the words are kept.
[[noreturn]] void fileError(const QString& what, const std::error_code& ec)
{
    QString text = what;
    if (ec) {
        text += QStringLiteral(": ") + QString::fromLocal8Bit(ec.message().c_str());
    }
    const bool full = ec == std::errc::no_space_on_device || ec.value() == EDQUOT;
    throw dao::Error(full ? SQLITE_FULL : SQLITE_IOERR, text);
}

bool isFull(const dao::Error& e)
{
    // SQLite keeps the primary code in the low byte, so the extended forms of a full disk count
    // too.
    return (e.number() & 0xff) == SQLITE_FULL;
}

bool isUnwritable(const dao::Error& e)
{
    // Only the extended write error counts, not every I/O error.
    return e.number() == SQLITE_IOERR_WRITE;
}

QString fullDiskMessage(const QString& folder, const QString& unchanged)
{
    return QStringLiteral("The disk holding %1 is full.\n%2\nMake room on that disk, then try again.")
        .arg(QDir::toNativeSeparators(folder), unchanged);
}

// For a missing file, the folder is resolved and the name appended. If the folder is missing too,
// the unresolved absolute path is returned.
QString canonicalPath(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists()) {
        return fi.canonicalFilePath();
    }
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QDir(dir.isEmpty() ? fi.absolutePath() : dir).filePath(fi.fileName());
}

bool refuseFile(const QString& what, const QString& title)
{
    platform::msgBox(what + DIFFERENT_FILE, MsgButtons::Ok, MsgIcon::Exclamation, title);
    return false;
}

// True means refused, with the user already told. refuseFile always returns false, hence each
// negation. A file that the platform marks as working, or the one open now, counts as the working
// database whatever its name.
bool refusedTarget(const QString& path)
{
    Forbidden what = forbiddenTarget(path);
    if (platform::isWorkingDatabaseFile(path)
        || (APPGLOB::gDatabase.isOpen() && sameFile(path, APPGLOB::gDatabase.path()))) {
        what = Forbidden::WorkingDatabase;
    }
    switch (what) {
    case Forbidden::WorkingDatabase:
        return !refuseFile(QStringLiteral("The current database file was selected."), TITLE_BACKUP);
    case Forbidden::SystemBackup:
        return !refuseFile(QStringLiteral("The system backup database file was selected."), TITLE_BACKUP);
    case Forbidden::WorkFile:
        return !refuseFile(QStringLiteral("A work file of Tallyvane was selected."), TITLE_BACKUP);
    case Forbidden::None:
        break;
    }
    // The rule for files written for the user, asked before the database is closed for the copy.
    if (const QString refused = platform::refusedUserFile(path); !refused.isEmpty()) {
        return !refuseFile(refused, TITLE_BACKUP);
    }
    return false;
}

void reserve(platform::UserFile& file)
{
    // A failed reservation is raised as SQLITE_PERM, and a failed commit as SQLITE_IOERR, so
    // callers handle them like any other dao::Error.
    if (!file.reserve()) {
        throw dao::Error(SQLITE_PERM, file.errorString());
    }
}

void commit(platform::UserFile& file)
{
    if (!file.commit()) {
        throw dao::Error(SQLITE_IOERR, file.errorString());
    }
}

void removeQuietly(const QString& path)
{
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

// The time of the step is stored before the report, which is optional.
void progressTo(int step, int steps, const QString& what)
{
    Progress& p = progress();
    p.step = step;
    p.steps = steps;
    p.what = what;
    p.last = std::chrono::steady_clock::now();
    if (p.report) {
        p.report(step, steps, what);
    }
}

// Empty means acceptable. A schema newer than SCHEMA_VERSION is refused, and so is a missing or
// empty Setup table.
QString programFileProblem(dao::Database& db)
{
    if (db.userVersion() > frame::SCHEMA_VERSION) {
        return QStringLiteral("It was written by a newer version of Tallyvane.");
    }
    if (!db.tableExists(QStringLiteral("Setup"))
        || db.queryValue(QStringLiteral("SELECT count(*) FROM Setup")).toLongLong() == 0) {
        return QStringLiteral("It holds no Tallyvane settings.");
    }
    return {};
}

QString checkCopy(const QString& path, CopyCheck what)
{
    try {
        dao::WholeFileCheck check;
        // The rule checks run only for CopyCheck::Whole.
        check.rules = what == CopyCheck::Whole;
        check.waiting = &Pulse::now;
        if (const QStringList problems = dao::checkWholeFile(path, check); !problems.isEmpty()) {
            return QStringLiteral("The file is damaged: ") + problems.join(u'\n');
        }
        dao::Database db;
        db.open(path, dao::Database::Mode::Check);
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        // Errors come back as text and are never thrown out of here.
        return e.text();
    }
}

void verify(const QString& path, CopyCheck what)
{
    const QString problem = checkCopy(path, what);
    if (!problem.isEmpty()) {
        // Turns any problem into an SQLITE_CORRUPT error naming the copy.
        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("The copy %1 failed its check: %2").arg(path, problem));
    }
}

void flushAndVerify(const QString& path, CopyCheck what)
{
    // The flush runs on another thread at the same time as the check.
    std::future<void> flushed = std::async(std::launch::async, [path] { platform::syncPath(path, false); });
    // Should the check fail, the flush is still waited for (the future's end does), never told.
    verify(path, what);
    // get rethrows any error from the flush, but only once the check has passed.
    flushed.get();
}

void copyDatabase(const QString& source, const QString& target)
{
    dao::Database src;
    src.open(source);
    // VACUUM INTO writes and flushes the copy as the reading connection's setting says: the copy
    // is flushed once, by whoever puts it in place, while it is checked.
    src.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    {
        const Pulse pulse(src);
        src.copyTo(target);
    }
    src.close();
}

void reached(const QString& step)
{
    if (fileStepHook()) {
        fileStepHook()(step);
    }
}

void backupPages(dao::Database& src, const QString& target)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(),
        &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
        nullptr);
    // The connection is closed on every path, including the throws below.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> dest(raw, sqlite3_close_v2);
    dao::check(raw, opened, {});
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", src.handle(), "main");
    if (!backup) {
        dao::check(raw, sqlite3_errcode(raw), QStringLiteral("backup"));
    }
    // With -1, every page is copied in one step. finish always runs to free the backup object, and
    // an error from the step is reported before any error from finish.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        throw dao::Error(stepped, QString::fromUtf8(sqlite3_errstr(stepped)), QStringLiteral("backup"));
    }
    dao::check(raw, finished, QStringLiteral("backup"));
}

// Returns false without throwing, so the caller can fall back to a page copy. The step is recorded
// only when the link was made.
bool linkAs(const QString& path, const QString& alias)
{
    if (platform::fileCalls().link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()) != 0) {
        return false;
    }
    platform::fileCalls().done(platform::FileStep::Linked, path, alias);
    return true;
}

void stageReplacement(const QString& work)
{
    replaceFile(work, frame::replacementPath(workingDatabasePath()));
    reached(QStringLiteral("replacement waits"));
}

void keepNextSystemBackup()
{
    const QString next = frame::nextBackupPath(workingDatabasePath());
    const QString tmp = platform::besideWorkPath(next);
    try {
        // Where no hard link can be made, the pages are copied through a read-only connection,
        // flushed, and given the working file's mode.
        if (!linkAs(workingDatabasePath(), tmp)) {
            dao::Database src;
            src.open(workingDatabasePath(), dao::Database::Mode::ReadOnly);
            {
                const Pulse pulse(src);
                backupPages(src, tmp);
            }
            src.close();
            syncPath(tmp, false);
            takeMode(tmp, workingDatabasePath());
        }
        reached(QStringLiteral("system backup written"));
        replaceFile(tmp, next);
    } catch (...) {
        // The temporary copy and its journal go on any failure, and the error is passed on.
        removeQuietly(tmp);
        removeQuietly(tmp + QStringLiteral("-journal"));
        throw;
    }
    reached(QStringLiteral("system backup kept"));
}

void replaceWorkingFile()
{
    replaceFile(frame::replacementPath(workingDatabasePath()), workingDatabasePath());
}

void keepReplacedFileAsSystemBackup()
{
    frame::settleReplacement(workingDatabasePath());
}

void undoReplacement()
{
    const QString dbPath = workingDatabasePath();
    const QString next = frame::nextBackupPath(dbPath);
    // The kept next backup goes back to the working name only when the replacement has already
    // been renamed into place. Right after stageReplacement alone, the replacement file still
    // exists, so nothing is moved here.
    if (!QFileInfo::exists(frame::replacementPath(dbPath)) && QFileInfo::exists(next)) {
        replaceFile(next, dbPath);
    }
    frame::settleReplacement(dbPath);
}

bool isBusy(const dao::Error& e)
{
    // Both busy and locked count, in their extended forms too.
    return (e.number() & 0xff) == SQLITE_BUSY || (e.number() & 0xff) == SQLITE_LOCKED;
}

void moveFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    // Errors go through fileError, so a full disk stays distinct from other failures.
    if (ec) {
        fileError(QStringLiteral("Could not move %1 to %2").arg(from, to), ec);
    }
    platform::fileCalls().done(platform::FileStep::Moved, from, to);
}

QString readOnlyUri(const QString& path)
{
    // Fully encoded, so that a space, '?' or '#' in the path cannot break the URI before
    // "?mode=ro".
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro");
}

QString keepDamagedName(const QString& folder)
{
    QString name = QDir(folder).filePath(DAMAGED_KEEP_NAME + QStringLiteral(".mdb"));
    // Takes the first free name: the base name with ".mdb", then the same with 1, 2 and so on
    // added.
    for (int n = 1; QFileInfo::exists(name); ++n) {
        name = QDir(folder).filePath(DAMAGED_KEEP_NAME + QString::number(n) + QStringLiteral(".mdb"));
    }
    return name;
}

bool reopen(frame::OpenCheck check)
{
    const frame::OpenResult r = frame::openWorkingDatabase(APPGLOB::gDatabase, workingDatabasePath(), check);
    if (!r.ok) {
        // Failure is shown without a title, and the result is returned so the caller may go on or
        // stop.
        platform::msgBox(r.message, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return r.ok;
}

QString checkFile(const QString& path, int problems)
{
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::Check);
        QStringList found;
        {
            const Pulse pulse(db);
            // The argument caps how many problems the check reports.
            for (const QVariantList& r : db.queryRows(QStringLiteral("PRAGMA integrity_check(%1)").arg(problems))) {
                found << r.value(0).toString();
            }
        }
        // Only a single "ok" row counts as sound; any other list counts as damage.
        if (found != QStringList {QStringLiteral("ok")}) {
            return QStringLiteral("The file is damaged: ") + found.join(u'\n');
        }
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        return e.text();
    }
}

} // namespace filework

void setFileStepHook(std::function<void(const QString& step)> hook)
{
    // Passing an empty function clears the hook.
    filework::fileStepHook() = std::move(hook);
}

void setFileProgress(FileProgress report)
{
    filework::progress().report = std::move(report);
}

} // namespace maintenance
