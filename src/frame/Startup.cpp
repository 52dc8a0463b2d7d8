#include "frame/Startup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/DiskFull.h"
#include "frame/PrintFile.h"
#include "frame/StartupCheck.h"
#include "frame/SystemBackup.h"
#include "frame/Upgrade.h"
#include "platform/FileKind.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Transaction.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {

namespace {

const QString LOCK_FILE = QStringLiteral("tallyvane.lock");

// At most this many missing tables and columns are named in a message; the rest are counted.
constexpr int NAMED_MISSING = 8;

std::unique_ptr<QLockFile> lockAt(const QString& file, QLockFile::LockError* error = nullptr)
{
    auto lock = std::make_unique<QLockFile>(file);
    // A lock left by a program that died is stale at once: its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error) {
            *error = lock->error();
        }
        return nullptr;
    }
    return lock;
}

// The file a database path resolves to (symbolic links followed), or the path itself when absent.
QString resolvedPath(const QString& path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

struct HeldLock
{
    std::unique_ptr<DatabaseLock> lock;
};

HeldLock& heldDatabaseLock()
{
    static HeldLock held;
    return held;
}

// The byte of the database file that stands for the program's hold on it: past the bytes SQLite
// locks (from 1 GiB on), so that the two never meet.
constexpr off_t PROGRAM_LOCK_BYTE = 0x7fff0000;

bool writable(const QString& path, bool folder)
{
    return ::access(QFile::encodeName(path).constData(), folder ? W_OK | X_OK : W_OK) == 0;
}

// Why the program could not write the database file or beside it; empty when it can. SQLite
// writes its journal beside the file a link resolves to, our work files go beside the path.
QString unwritable(const QString& path)
{
    const QString resolved = resolvedPath(path);
    if (!writable(resolved, false)) {
        return QStringLiteral("the file is read-only");
    }
    for (const QString& folder : {QFileInfo(resolved).absolutePath(), QFileInfo(path).absolutePath()}) {
        if (!writable(folder, true)) {
            return QStringLiteral("its folder %1 is read-only").arg(folder);
        }
    }
    return {};
}

// The user who owns the file at path when that is another user (by name, or by number when the
// system has none for him); empty when it is the user's own, or there is no file.
QString anotherOwner(const QString& path)
{
    struct stat st
    {
    };

    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid == ::geteuid()) {
        return {};
    }

    struct passwd entry
    {
    };

    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QStringLiteral("the user with id %1").arg(st.st_uid);
}

// The journal SQLite keeps beside the file a database path resolves to.
QString journalOf(const QString& path)
{
    return resolvedPath(path) + QStringLiteral("-journal");
}

// The write-ahead log another program may have left beside the file (this program never writes
// one), and the index SQLite keeps of it, which holds nothing of the file's data.
QString logOf(const QString& path)
{
    return resolvedPath(path) + QStringLiteral("-wal");
}

QString logIndexOf(const QString& path)
{
    return resolvedPath(path) + QStringLiteral("-shm");
}

bool hasContent(const QString& file)
{
    return QFileInfo(file).size() > 0;
}

// What SQLite rolls into the file when it first reads it: a journal a write that did not finish
// left, or a log another program did not fold into the file.
struct Leftovers
{
    bool journal = false;
    bool log = false;

    bool any() const
    {
        return journal || log;
    }
};

// A journal beside a file another connection is writing (its reserved, pending or exclusive lock
// held) is that write's own, not one a crash left: SQLite leaves it alone, and so does start-up.
// Only the program's own lock on the file can ask, without a descriptor of its own whose closing
// would drop this process's SQLite locks.
bool journalOfAWriter(const QString& path)
{
    const HeldLock& held = heldDatabaseLock();
    return held.lock && held.lock->covers(path) && held.lock->writerHolds();
}

// SQLite's locks in the index of a write-ahead log (-shm): every connection that has the file open in
// log mode holds a read lock on the byte past the eight lock bytes for as long as it is open, and the
// connection writing holds the first of them.
constexpr off_t LOG_INDEX_WRITER_BYTE = 120;
constexpr off_t LOG_INDEX_OPEN_BYTE = 128;

// The kind of the lock another holder has on length bytes from start of the open file fd, as a write
// lock there would meet it (an open file's lock is told every other lock, this process's own SQLite
// locks too); F_UNLCK where none or the file cannot be asked.
short lockOn(int fd, off_t start, off_t length)
{
    struct flock asked = {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    asked.l_start = start;
    asked.l_len = length;
    return ::fcntl(fd, F_OFD_GETLK, &asked) == 0 ? asked.l_type : short(F_UNLCK);
}

// Whether another connection holds the byte of the log's index at path (a write lock when
// writeLock): asked of a descriptor of the index's own, never created. Closing it would drop any
// lock this process's SQLite held on the index; it holds none, as the program never opens a file in
// log mode.
bool logIndexLockHeld(const QString& path, off_t byte, bool writeLock)
{
    const int fd
        = ::open(QFile::encodeName(logIndexOf(path)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st = {};
    const short lock = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? lockOn(fd, byte, 1) : short(F_UNLCK);
    const bool held = lock != F_UNLCK && (!writeLock || lock == F_WRLCK);
    ::close(fd);
    return held;
}

// A log whose index another program holds open is that program's, as a journal beside a held write
// lock is: it is in use, not left by a crash, and that program folds it into the file itself.
bool logOfAnOpenProgram(const QString& path)
{
    return logIndexLockHeld(path, LOG_INDEX_OPEN_BYTE, false);
}

// Whether another program holds a write lock on the file: a write begun in its journal, or one
// begun in its log.
bool anotherProgramWrites(const QString& path)
{
    return journalOfAWriter(path) || logIndexLockHeld(path, LOG_INDEX_WRITER_BYTE, true);
}

Leftovers leftoversOf(const QString& path)
{
    return {
        hasContent(journalOf(path)) && !journalOfAWriter(path), hasContent(logOf(path)) && !logOfAnOpenProgram(path)};
}

// The names the file and what lay beside it are kept under before SQLite rolls it in: the journal
// and the log under names SQLite does not pair with the copy, so that the copy opens as it was found.
struct KeptFiles
{
    QString file;
    QString journal;
    QString log;
};

// Copies the working file and the journal or log beside it into the working folder under
// JOURNAL_KEEP_NAME, numbered when a name is taken, before SQLite rolls them into the file. Answers
// the names of the copies; an empty file name, with nothing left behind and *why set, when the
// copies could not be made.
KeptFiles keepCopyBeforeRollIn(const QString& path, const Leftovers& found, QString* why)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    KeptFiles kept;
    for (int n = 0;; ++n) {
        const QString base = JOURNAL_KEEP_NAME + (n == 0 ? QString() : QString::number(n));
        kept = {folder.filePath(base + QStringLiteral(".mdb")),
            folder.filePath(base + QStringLiteral(".journal")),
            folder.filePath(base + QStringLiteral(".wal"))};
        if (!QFileInfo::exists(kept.file) && !QFileInfo::exists(kept.journal) && !QFileInfo::exists(kept.log)) {
            break;
        }
    }
    if (!found.journal) {
        kept.journal.clear();
    }
    if (!found.log) {
        kept.log.clear();
    }
    const std::pair<QString, QString> copies[]
        = {{resolvedPath(path), kept.file}, {journalOf(path), kept.journal}, {logOf(path), kept.log}};
    for (const auto& [from, to] : copies) {
        if (to.isEmpty()) {
            continue;
        }
        QFile source(from);
        if (!source.copy(to)) {
            *why = QStringLiteral("%1 could not be copied to %2: %3").arg(from, to, source.errorString());
            for (const QString& made : {kept.file, kept.journal, kept.log}) {
                if (!made.isEmpty()) {
                    QFile::remove(made);
                }
            }
            return {};
        }
        platform::syncPath(to, false);
    }
    platform::syncPath(folder.absolutePath(), true);
    return kept;
}

// Why start-up stops when what lies beside the file could not be copied before it is rolled in.
QString uncopiedLeftovers(const QString& path, const Leftovers& found, const QString& why)
{
    return QStringLiteral("%1 lies beside the database file %2, left by %3. Before it is rolled into the file, a "
                          "copy of both is kept, and that copy could not be made:\n%4\nNothing has been changed.")
        .arg(found.log ? QStringLiteral("A write-ahead log") : QStringLiteral("A journal"),
            path,
            found.log ? QStringLiteral("another program") : QStringLiteral("a write that did not finish"),
            why);
}

// What start-up tells once it has rolled what lay beside the file into it. Neither copy is called
// sound: which one holds what the user last saved depends on whose journal or log it was.
QString rolledInNotice(const QString& path, const Leftovers& found, const KeptFiles& kept)
{
    QStringList told;
    QStringList beside;
    QStringList copyHolds;
    if (found.journal) {
        told << QStringLiteral("A journal lay beside the database file %1, left by a write to the file that did not "
                               "finish or whose end was lost (a crash or a power cut), or belonging to another file "
                               "(a backup copied over the file by hand). It has been rolled into the file: if it was "
                               "the file's own, the file is now as it was before that last write.")
                    .arg(path);
        beside << QStringLiteral("the journal as %1").arg(kept.journal);
        copyHolds << QStringLiteral("it holds that last write if the write had in fact finished");
    }
    if (found.log) {
        told << QStringLiteral("A write-ahead log lay beside the database file %1, left by another program that "
                               "wrote to the file (Tallyvane writes none). It has been rolled into the file, which "
                               "now holds what that program wrote, even if a backup was copied over the file after "
                               "it.")
                    .arg(path);
        beside << QStringLiteral("the log as %1").arg(kept.log);
        copyHolds << QStringLiteral("it holds nothing of the log");
    }
    told << QStringLiteral("The file as it was found is kept as %1, %2: %3. Compare the two files before deleting "
                           "either.")
                .arg(kept.file, beside.join(QStringLiteral(", ")), copyHolds.join(QStringLiteral("; ")));
    return told.join(u' ');
}

// Start-up must write to the file (its stamp, its upgrade, a refilled address) and the disk is full.
QString diskFullAtStart(const QString& path, DiskStep step)
{
    const FullDiskWords full = fullDiskWords(path, step);
    return QStringLiteral("The database file %1 could not be made ready for this version of Tallyvane: %2.\nThe file "
                          "has not been changed; %3, then start Tallyvane again.")
        .arg(path, full.cause, full.remedy);
}

// Whether a write start-up began and then gave up left the file at path as it was before it. SQLite
// leaves what it had written to the file before a failure (a full disk part way through an upgrade
// larger than its cache) with the journal that undoes it, until the file is read again: the
// connection is closed and the file opened again, which rolls the journal back and needs no new
// room. Then the file must have its former size with no journal beside it.
bool writeUndone(dao::Database& db, const QString& path, qint64 formerSize)
{
    db.close();
    try {
        dao::Database again;
        again.open(path);
    } catch (const dao::Error&) {
        // What is on disk says whether the journal was rolled back.
    }
    return QFileInfo(resolvedPath(path)).size() == formerSize && !leftoversOf(path).journal;
}

// A write start-up gave up on (e) whose journal could not be rolled back: the file is changed, and
// only with its journal beside it is it what it was.
QString changedAtStart(const QString& path, const dao::Error& e, DiskStep step)
{
    const bool full = isDiskFull(e);
    const FullDiskWords words
        = full ? fullDiskWords(path, step) : FullDiskWords {e.text(), QStringLiteral("mend that")};
    return QStringLiteral("The database file %1 could not be made ready for this version of Tallyvane: %2.\nThe "
                          "file has been changed part way, and the journal beside it (%3) holds what undoes that: it "
                          "belongs to the file and must stay with it. Never move, copy or delete the file without "
                          "it; %4, then start Tallyvane again, which rolls the journal back into the file.")
        .arg(path, words.cause, journalOf(path), words.remedy);
}

bool isBusy(const dao::Error& e)
{
    return (e.number() & 0xff) == SQLITE_BUSY || (e.number() & 0xff) == SQLITE_LOCKED;
}

// A write start-up makes to the file, once it has decided to: what it writes, in words for the user,
// and the file's size before it.
struct StartWrite
{
    QString what;
    qint64 formerSize = -1; // -1: nothing begun
    DiskStep step = DiskStep::Write;

    void begin(const QString& path, const QString& written, DiskStep kind)
    {
        what = written;
        step = kind;
        formerSize = QFileInfo(resolvedPath(path)).size();
    }
};

// Start-up gave up on the file at path for e, with or without a write begun: the connection is
// closed, and what the user is told when the cause is the write's (the file left changed part way,
// a full disk, another program's lock); empty for the caller to say the rest.
QString gaveUpWriting(dao::Database& db, const QString& path, const StartWrite& w, const dao::Error& e, bool* diskFull)
{
    // The file is said to be unchanged only once it is seen to be.
    if (w.formerSize >= 0 && !writeUndone(db, path, w.formerSize)) {
        return changedAtStart(path, e, w.step);
    }
    db.close();
    if (isDiskFull(e)) {
        *diskFull = true;
        return diskFullAtStart(path, w.step);
    }
    if (isBusy(e)) {
        return lockedByAnother(path, w.what);
    }
    return {};
}

// Missing tables first (they say more about a file), then missing columns.
QString namedList(QStringList names)
{
    std::stable_partition(names.begin(), names.end(), [](const QString& n) { return !n.contains(u'.'); });
    if (names.size() <= NAMED_MISSING) {
        return names.join(QStringLiteral(", "));
    }
    return names.mid(0, NAMED_MISSING).join(QStringLiteral(", "))
        + QStringLiteral(" and %1 more").arg(names.size() - NAMED_MISSING);
}

// The numeric value of a setting's text form, rounded half to even into 16 bits; null reads 0.
// A value that does not fit keeps the variable's previous value.
void copySetting(qint16& target, const QVariant& v)
{
    if (v.isNull()) {
        target = 0;
        return;
    }
    const double d = platform::val(v.toString());
    if (std::isfinite(d) && d >= -32768.5 && d <= 32767.5) {
        const qint64 n = platform::roundHalfEven(d);
        if (n >= -32768 && n <= 32767) {
            target = qint16(n);
        }
    }
}

} // namespace

QString lockedByAnother(const QString& path, const QString& what)
{
    const bool writing = anotherProgramWrites(path);
    const QString reason = !what.isEmpty() ? QStringLiteral("Tallyvane must %1 before it can be used").arg(what)
        : writing                          ? QStringLiteral("it could not be read")
                                           : QStringLiteral("Tallyvane cannot use it while that program has it open");
    return (writing ? QStringLiteral("The database file %1 is locked by another program, which is changing it, and "
                                     "%2.\nClose that program, then try again; nothing has been changed.")
                    : QStringLiteral("The database file %1 is open in another program, and %2.\nClose that program, "
                                     "then try again; nothing has been changed."))
        .arg(path, reason);
}

QString alreadyRunningMessage()
{
    return QStringLiteral("Tally") + QStringLiteral(" already running");
}

std::unique_ptr<QLockFile> acquireSingleInstance(const QString& lockDir)
{
    QString dir = lockDir;
    // The user's runtime folder only when the session names it and Qt finds it the user's own; else
    // the settings folder, also the user's own. Qt's fallback without XDG_RUNTIME_DIR, like any fixed
    // name in the shared temporary folder, is a name another user can take first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() && !runtime.isEmpty()) {
        const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!location.isEmpty() && QDir::cleanPath(location) == QDir::cleanPath(runtime)) {
            dir = location;
        }
    }
    if (dir.isEmpty()) {
        dir = platform::configDir();
    }
    QDir().mkpath(dir);
    return lockAt(QDir(dir).filePath(LOCK_FILE));
}

DatabaseLock::DatabaseLock(int fd)
    : m_fd(fd)
{
}

DatabaseLock::~DatabaseLock()
{
    ::close(m_fd);
}

bool DatabaseLock::covers(const QString& path) const
{
    struct stat held = {};
    struct stat now = {};
    return ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &now) == 0
        && held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

bool DatabaseLock::writerHolds() const
{
    // SQLite's lock bytes: pending, reserved, then the shared range an exclusive lock writes whole.
    constexpr off_t PENDING_BYTE = 0x40000000;
    constexpr off_t RESERVED_BYTE = PENDING_BYTE + 1;
    constexpr off_t SHARED_FIRST = PENDING_BYTE + 2;
    constexpr off_t SHARED_SIZE = 510;
    const std::pair<off_t, off_t> ranges[] = {{RESERVED_BYTE, 1}, {PENDING_BYTE, 1}, {SHARED_FIRST, SHARED_SIZE}};
    for (const auto& [start, length] : ranges) {
        // A reader's brief read lock on these bytes is not a write.
        if (lockOn(m_fd, start, length) == F_WRLCK) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<DatabaseLock> acquireDatabaseLock(const QString& dbPath, bool* heldElsewhere)
{
    if (heldElsewhere) {
        *heldElsewhere = false;
    }
    const int fd = ::open(QFile::encodeName(dbPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }

    // A lock of the open file, not of the process: a second open of the same file, in this program
    // or another, is refused it, and closing the file ends it.
    struct flock byte = {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = PROGRAM_LOCK_BYTE;
    byte.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &byte) != 0) {
        if (heldElsewhere) {
            *heldElsewhere = errno == EAGAIN || errno == EACCES;
        }
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DatabaseLock>(fd);
}

bool holdDatabaseLock(const QString& dbPath, bool* heldElsewhere)
{
    HeldLock& held = heldDatabaseLock();
    if (held.lock && held.lock->covers(dbPath)) {
        return true;
    }
    auto lock = acquireDatabaseLock(dbPath, heldElsewhere);
    if (!lock) {
        return false;
    }
    held.lock = std::move(lock);
    return true;
}

void releaseDatabaseLock()
{
    heldDatabaseLock().lock.reset();
}

void keepDatabaseLock(std::unique_ptr<DatabaseLock> lock)
{
    heldDatabaseLock().lock = std::move(lock);
}

SetupRepair repairSetupRow(dao::Database& db)
{
    dao::Transaction tx(db);
    SetupRepair done = SetupRepair::None;
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM Setup WHERE ID = 1")).toLongLong() == 0) {
        const QVariant lowest = db.queryValue(QStringLiteral("SELECT min(ID) FROM Setup"));
        if (lowest.isNull()) {
            db.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (?)"), {1});
            done = SetupRepair::Inserted;
        } else {
            db.execute(QStringLiteral("DELETE FROM Setup WHERE ID <> ?"), {lowest});
            db.execute(QStringLiteral("UPDATE Setup SET ID = 1 WHERE ID = ?"), {lowest});
            done = SetupRepair::Renumbered;
        }
    }
    tx.commit();
    return done;
}

OpenResult openWorkingDatabase(dao::Database& db, const QString& path, OpenCheck check)
{
    // Whether or not it opens, no file written for the user may land on it.
    platform::setWorkingDatabase(path);
    return openDatabaseFile(db, path, check);
}

OpenResult openDatabaseFile(dao::Database& db, const QString& path, OpenCheck check)
{
    OpenResult r;
    const auto fail = [&](const QString& message) {
        db.close();
        r.message = message;
        return r;
    };
    if (QFileInfo::exists(path)) {
        const QString why = unwritable(path);
        if (const QString owner = anotherOwner(resolvedPath(path));
            !why.isEmpty() && !owner.isEmpty() && !writable(resolvedPath(path), false)) {
            // The user cannot change another user's file: who can is named.
            return fail(QStringLiteral("The database file %1 cannot be written: the file is read-only, and it belongs "
                                       "to %2. Only %2 (or an administrator) can make it writable.\nOr copy the "
                                       "file to a folder you can write to.")
                            .arg(path, owner));
        }
        if (!why.isEmpty()) {
            return fail(QStringLiteral("The database file %1 cannot be written: %2.\nTallyvane writes to the file "
                                       "and beside it in its folder; make both writable, or copy the file to a "
                                       "folder you can write to.")
                            .arg(path, why));
        }
    }
    // SQLite rolls a journal or a log beside the file into it at the first read: the file is not as it
    // was then.
    const Leftovers found = leftoversOf(path);
    const QString unchanged = found.log
        ? QStringLiteral("A write-ahead log that lay beside it has been rolled into it.")
        : found.journal ? QStringLiteral("A journal that lay beside it has been rolled into it.")
                        : QStringLiteral("Nothing has been written to it.");
    const auto damaged = [&](const QString& detail) {
        r.damaged = true;
        return fail(QStringLiteral("The database file %1 is damaged:\n%2\n%3 Repair keeps every row that can still "
                                   "be read; Restore puts a backup in its place.")
                        .arg(path, detail, unchanged));
    };
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
        return damaged(QStringLiteral("The file is empty."));
    }
    try {
        db.open(path);
        db.setSchema(catalogue());
    } catch (const dao::Error& e) {
        // A file cut short or with a damaged header is no database to SQLite any more.
        if (dao::isDamage(e)) {
            return damaged(e.text());
        }
        // Another program's exclusive lock keeps even the first read off while it writes its changes.
        if (isBusy(e)) {
            db.close();
            return fail(lockedByAnother(path, {}));
        }
        db.close();
        r.message = QStringLiteral("The database file %1 could not be opened.\n%2").arg(path, e.text());
        return r;
    }
    StartWrite writing;
    bool upgradeFailed = false;
    try {
        // Everything is decided before anything is written.
        if (check == OpenCheck::Quick) {
            QElapsedTimer clock;
            clock.start();
            QString detail;
            const bool sound = db.quickCheck(&detail);
            setStartupCheckNsecs(clock.nsecsElapsed());
            if (!sound) {
                return damaged(detail);
            }
        }
        const SchemaState state = schemaState(db);
        if (state == SchemaState::Newer) {
            return fail(newerFileMessage(path, db.userVersion()));
        }
        if (!db.tableExists(QStringLiteral("Setup"))) {
            return fail(QStringLiteral("The database file %1 cannot be used: it has no Setup table.").arg(path));
        }
        const auto lacking = [&](const QStringList& missing) {
            return fail(QStringLiteral("The database file %1 cannot be used: it lacks %2. %3")
                            .arg(path,
                                namedList(missing),
                                found.any() ? unchanged : QStringLiteral("It has not been changed.")));
        };
        // What no upgrade adds was there when the program wrote the file: its definitions are damaged.
        if (const QStringList missing = missingBeyondUpgrade(db); !missing.isEmpty()) {
            return damaged(QStringLiteral("Its tables' definitions lack %1.").arg(namedList(missing)));
        }
        // The program makes no trigger and no view: another program's trigger runs at the program's
        // own writes and fails them, a view that does not read fails the upgrade.
        if (const QString stray = strayDefinitionsProblem(db); !stray.isEmpty()) {
            return damaged(stray);
        }
        const bool setupRowMissing
            = db.queryValue(QStringLiteral("SELECT count(*) FROM Setup WHERE ID = 1")).toLongLong() == 0;
        if (!setupRowMissing && state != SchemaState::NeedsUpgrade) {
            if (const QStringList missing = missingCatalogueColumns(db); !missing.isEmpty()) {
                return lacking(missing);
            }
            r.ok = true;
            return r;
        }
        const QString repairRow = QStringLiteral("repair its Setup row");
        const QString upgrade = QStringLiteral("bring it up to date for this version");
        writing.begin(path,
            !setupRowMissing                         ? upgrade
                : state == SchemaState::NeedsUpgrade ? repairRow + QStringLiteral(" and ") + upgrade
                                                     : repairRow,
            state == SchemaState::NeedsUpgrade ? DiskStep::Upgrade : DiskStep::Write);
        dao::Transaction tx(db);
        repairSetupRow(db);
        if (state == SchemaState::NeedsUpgrade) {
            try {
                r.notices = fmUpdateDatabase(db).notices;
            } catch (const dao::Error& e) {
                upgradeFailed = true;
                throw;
            }
        }
        if (const QStringList missing = missingCatalogueColumns(db); !missing.isEmpty()) {
            tx.rollback();
            return lacking(missing);
        }
        tx.commit();
    } catch (const dao::Error& e) {
        if (const QString told = gaveUpWriting(db, path, writing, e, &r.diskFull); !told.isEmpty()) {
            return fail(told);
        }
        if ((e.number() & 0xff) == SQLITE_CORRUPT) {
            return damaged(e.text());
        }
        if (upgradeFailed) {
            return fail(QStringLiteral("The database file %1 could not be brought up to date; it has not been "
                                       "changed.\n%2")
                            .arg(path, e.text()));
        }
        return fail(QStringLiteral("The database file %1 could not be read.\n%2").arg(path, e.text()));
    }
    r.ok = true;
    return r;
}

StartupResult startDatabase(const QString& workDir)
{
    using namespace APPGLOB;
    StartupResult r;
    QDir::setCurrent(workDir);
    const QString path = QDir(workDir).absoluteFilePath(gsDatabasePath);
    if (const QString why = unwritable(path); !why.isEmpty()) {
        // openWorkingDatabase words it; the lock below could not be written either.
        const OpenResult refused = openWorkingDatabase(gDatabase, path);
        r.problem = StartupProblem::Unusable;
        r.message = refused.message;
        return r;
    }
    bool heldElsewhere = false;
    if (QFileInfo::exists(path) && !holdDatabaseLock(path, &heldElsewhere)) {
        r.problem = heldElsewhere ? StartupProblem::OpenElsewhere : StartupProblem::Unusable;
        // The user's own second program was stopped before, by the instance lock. Who holds the
        // file's lock the system does not tell: another user's Tallyvane, or one of the user's own
        // started with another settings folder.
        r.message = heldElsewhere
            ? QStringLiteral("The database file %1 is open in another Tallyvane (another user's, or another of "
                             "your own).\nClose it there, then try again; nothing has been changed.")
                  .arg(path)
            : QStringLiteral("The database file %1 cannot be locked for this program.").arg(path);
        return r;
    }
    // Only this program works on the file now, so work files in its folder are left over.
    platform::removeStaleWorkFiles(QFileInfo(path).absolutePath());
    dao::removeLeftCopies();
    if (QFileInfo(path).absolutePath() != QFileInfo(resolvedPath(path)).absolutePath()) {
        platform::removeStaleWorkFiles(
            QFileInfo(resolvedPath(path)).absolutePath(), QFileInfo(resolvedPath(path)).fileName());
    }
    // SQLite opens a journal it takes for a hot one before anything reads the file, and would wait
    // there on a pipe: what stands at the journal's name is looked at, never opened, and anything but
    // a regular file stops start-up as a folder there does, with nothing changed.
    if (const platform::FileKind journal = platform::fileKind(journalOf(path));
        journal == platform::FileKind::Folder || journal == platform::FileKind::Other) {
        r.problem = StartupProblem::Unusable;
        r.message = uncopiedLeftovers(path, {true, false}, platform::notAFileMessage(journalOf(path), journal));
        return r;
    }
    // A restore or repair that a kill interrupted is ended, and the system backup made a file of its own.
    const QStringList backupNotices = checkSystemBackup(path);
    // A journal may not be the file's own (a backup copied over the file by hand), and a log is never
    // this program's: whatever rolling them in does, the file as it was found is kept with them. An
    // index of a log with no log holds nothing and goes, unless another program has it open. A
    // journal or log another program is using is left to it.
    const Leftovers found = leftoversOf(path);
    if (!QFileInfo::exists(logOf(path)) && QFileInfo::exists(logIndexOf(path)) && !logOfAnOpenProgram(path)) {
        QFile::remove(logIndexOf(path));
    }
    KeptFiles kept;
    if (found.any()) {
        QString why;
        kept = keepCopyBeforeRollIn(path, found, &why);
        r.keptCopy = kept.file;
        if (r.keptCopy.isEmpty()) {
            r.problem = StartupProblem::Unusable;
            r.message = uncopiedLeftovers(path, found, why);
            return r;
        }
    }
    // A file that may have been left half written or changed by someone else is checked before
    // anything else; one this program closed cleanly after finding it sound, after the board is shown.
    setStartupCheckNsecs(0);
    r.checkDeferred = r.keptCopy.isEmpty() && closedCleanly(path);
    forgetCleanClose(path);
    setWorkingFileChecked(false);
    const OpenResult opened
        = openWorkingDatabase(gDatabase, path, r.checkDeferred ? OpenCheck::Skip : OpenCheck::Quick);
    setWorkingFileChecked(opened.ok && !r.checkDeferred);
    if (!opened.ok) {
        r.problem = opened.damaged ? StartupProblem::Damaged : StartupProblem::Unusable;
        r.message = opened.message;
        if (!r.keptCopy.isEmpty()) {
            r.message += QStringLiteral("\nThe file as it was found is kept as %1.").arg(r.keptCopy);
        }
        return r;
    }
    r.notices = backupNotices + opened.notices;
    if (!r.keptCopy.isEmpty()) {
        r.notices << rolledInNotice(path, found, kept);
    }
    QStringList writes; // what start-up writes to the file, once it has decided to
    StartWrite writing;
    try {
        const auto rows = gDatabase.queryRows(QStringLiteral(
            "SELECT Batters, Fielders, Type, InningRecap, DisplayStats, WebAddr, WebAddrGet, TeamID, InningsPerGame, "
            "CurrentGameID, BattingOrderVisible, DefenseVisible, PlayLogWinVisible, PitchingWinVisible, "
            "ScoreboardWinVisible, Version, Build FROM Setup WHERE ID = 1"));
        const QVariantList s = rows.value(0);
        copySetting(giSetupBatters, s.value(0));
        copySetting(giSetupFielders, s.value(1));
        copySetting(giSportType, s.value(2));
        copySetting(giInningRecap, s.value(3));
        copySetting(giDisplayStats, s.value(4));
        if (!s.value(8).isNull()) {
            copySetting(giSetupInnings, s.value(8));
        }
        gsOwnTeamRuvataID = s.value(7).isNull() ? QString() : s.value(7).toString();
        r.currentGameId = qint32(s.value(9).toLongLong());
        for (int i = 0; i < PanelFlagCount; ++i) {
            const QVariant flag = s.value(10 + i);
            if (!flag.isNull()) {
                r.panels[size_t(i)] = flag.toLongLong() != 0;
            }
        }

        // An upload address the user emptied would leave Send Game Results with nothing to open:
        // it gets the built-in one back. An address the user typed is never replaced.
        gsWebAddr = s.value(5).toString();
        const bool refillAddress = gsWebAddr.trimmed().isEmpty();
        gsWebAddrGet = s.value(6).toString();
        const bool refillAddressGet = gsWebAddrGet.trimmed().isEmpty();
        const bool stamped = !s.value(15).isNull() && float(s.value(15).toDouble()) == PROGRAM_VERSION
            && s.value(16).toLongLong() == PROGRAM_BUILD;
        if (refillAddress || refillAddressGet) {
            writes << QStringLiteral("refill its upload address");
        }
        if (!stamped) {
            writes << QStringLiteral("stamp this version into it");
        }
        // A file that needs none of it is not written, so that another program's write transaction
        // does not keep it from being used.
        if (!writes.isEmpty()) {
            writing.begin(path, writes.join(QStringLiteral(" and ")), DiskStep::Write);
            dao::Transaction tx(gDatabase);
            if (refillAddress) {
                gsWebAddr = BUILTIN_UPLOAD_ADDRESS;
                gDatabase.execute(QStringLiteral("UPDATE Setup SET WebAddr = ? WHERE ID = 1"), {gsWebAddr});
            }
            if (refillAddressGet) {
                gsWebAddrGet = BUILTIN_UPLOAD_ADDRESS;
                gDatabase.execute(QStringLiteral("UPDATE Setup SET WebAddrGet = ? WHERE ID = 1"), {gsWebAddrGet});
            }
            if (!stamped) {
                gDatabase.execute(QStringLiteral("UPDATE Setup SET Version = ?, Build = ? WHERE ID = 1"),
                    {double(PROGRAM_VERSION), PROGRAM_BUILD});
            }
            tx.commit();
        }
    } catch (const dao::Error& e) {
        r.problem = StartupProblem::Unusable;
        bool diskFull = false;
        r.message = gaveUpWriting(gDatabase, path, writing, e, &diskFull);
        if (r.message.isEmpty()) {
            r.message = QStringLiteral("The settings could not be read from %1.\n%2").arg(path, e.text());
        }
        return r;
    }

    platform::Profile ini;
    if (const QString refused = ini.refusal(); !refused.isEmpty()) {
        r.notices << refused;
    }
    APPGLOB::gmLoadPrintFooter(ini);
    if (!ini.writeString(QStringLiteral("Directory"), QStringLiteral("Current"), QDir(workDir).absolutePath())) {
        // Nothing reads the key back; the program works on without it.
        qWarning("Could not write the working folder into %s", qUtf8Printable(ini.filePath()));
    }
    r.ok = true;
    return r;
}

bool storeCurrentGame(qint32 gameId)
{
    if (!APPGLOB::gDatabase.isOpen()) {
        return false;
    }
    try {
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = ? WHERE ID = 1"), {gameId});
        return APPGLOB::gDatabase.changes() == 1;
    } catch (const dao::Error&) {
        return false;
    }
}

QString boardCaption(qint16 sportType)
{
    return sportType != 0 ? QStringLiteral("Tallyvane Baseball") : QStringLiteral("Tallyvane Softball");
}

} // namespace frame
