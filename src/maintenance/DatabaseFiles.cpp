#include "maintenance/DatabaseFiles.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/GameStatus.h"
#include "frame/Startup.h"
#include "frame/Upgrade.h"
#include "platform/FileKind.h"
#include "platform/MsgBox.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maintenance {

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::replaceFile;
using platform::syncPath;
using platform::takeMode;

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
    const bool full = ec == std::errc::no_space_on_device || ec.value() == EDQUOT;
    throw dao::Error(full ? SQLITE_FULL : SQLITE_IOERR, text);
}

bool isFull(const dao::Error& e)
{
    return (e.number() & 0xff) == SQLITE_FULL;
}

// What the user is told when a file could not be written for want of room: the cause, and what
// was left as it was.
QString fullDiskMessage(const QString& folder, const QString& unchanged)
{
    return QStringLiteral("The disk holding %1 is full.\n%2\nMake room on that disk, then try again.")
        .arg(QDir::toNativeSeparators(folder), unchanged);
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

// Tells the user when path names a file a backup or an export must never overwrite: the working
// database (under its name, or the file the open connection works on through whatever name or
// link), the system backup, a work file, anything the rule for files written for the user refuses
// (a folder, a device, a pipe). True then.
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

// A file for the user is written through the one rule for such files; its refusals and failures
// are errors of the file work.
void reserve(platform::UserFile& file)
{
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

struct Progress
{
    FileProgress report;
    int step = 0;
    int steps = 0;
    QString what;
    std::chrono::steady_clock::time_point last;
};

Progress& progress()
{
    static Progress p;
    return p;
}

// Tells the window that the file work has reached step of steps.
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

// While it lives, a long statement on db tells the window again every tenth of a second that the
// step goes on, so that the window keeps being painted.
class Pulse
{
public:
    explicit Pulse(dao::Database& db)
        : m_handle(progress().report ? db.handle() : nullptr)
    {
        if (m_handle) {
            sqlite3_progress_handler(m_handle, OPS_BETWEEN_PULSES, &Pulse::beat, nullptr);
        }
    }

    ~Pulse()
    {
        if (m_handle) {
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        }
    }

    Pulse(const Pulse&) = delete;
    Pulse& operator=(const Pulse&) = delete;

private:
    static constexpr int OPS_BETWEEN_PULSES = 20000;

    static int beat(void*)
    {
        Progress& p = progress();
        const auto now = std::chrono::steady_clock::now();
        if (p.report && now - p.last >= std::chrono::milliseconds(100)) {
            p.last = now;
            p.report(p.step, p.steps, p.what);
        }
        return 0;
    }

    sqlite3* m_handle;
};

// Whether an open file is one this program can use: not from a newer version, holding its
// settings. Empty when it is; otherwise what is wrong.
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

// The one check of a copy the program has just written from a sound file (by VACUUM INTO or the
// salvage): every page and record well formed, from this program and with its settings. The
// column rules are not checked again: every row came from a file that kept them.
QString checkCopy(const QString& path)
{
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        QString detail;
        {
            const Pulse pulse(db);
            if (!db.quickCheck(&detail)) {
                return QStringLiteral("The file is damaged: ") + detail;
            }
        }
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        return e.text();
    }
}

void verify(const QString& path)
{
    const QString problem = checkCopy(path);
    if (!problem.isEmpty()) {
        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("The copy %1 failed its check: %2").arg(path, problem));
    }
}

// A consistent, compacted copy of a database file (VACUUM INTO), read through a connection of its
// own. That connection may write, though it writes nothing: SQLite's VACUUM INTO from a read-only
// connection takes twice as long.
void copyDatabase(const QString& source, const QString& target)
{
    dao::Database src;
    src.open(source);
    {
        const Pulse pulse(src);
        src.copyTo(target);
    }
    src.close();
    syncPath(target, false);
}

// A byte copy of a closed file (the working file may be damaged, so it is not read as a database);
// the copy has the source's permissions. Throws SQLITE_FULL when the disk has no room for it.
void copyBytes(const QString& source, const QString& target)
{
    std::error_code ec;
    if (!std::filesystem::copy_file(fsPath(source), fsPath(target), ec) || ec) {
        QFile::remove(target);
        fileError(QStringLiteral("Could not copy %1 to %2").arg(source, target), ec);
    }
    syncPath(target, false);
}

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

std::function<void(const QString&)>& fileStepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Tells the tests' hook that the file work has reached step.
void reached(const QString& step)
{
    if (fileStepHook()) {
        fileStepHook()(step);
    }
}

// A page-for-page copy of the whole file open in src into target (which must not exist) through
// SQLite's backup API: consistent under SQLite's locks, and whole even where a table page is damaged
// (pages are copied, not read as rows).
void backupPages(dao::Database& src, const QString& target)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(),
        &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
        nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> dest(raw, sqlite3_close_v2);
    dao::check(raw, opened, {});
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", src.handle(), "main");
    if (!backup) {
        dao::check(raw, sqlite3_errcode(raw), QStringLiteral("backup"));
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        throw dao::Error(stepped, QString::fromUtf8(sqlite3_errstr(stepped)), QStringLiteral("backup"));
    }
    dao::check(raw, finished, QStringLiteral("backup"));
}

// Gives the file that path resolves to a second name, alias, in the same folder: no byte is copied.
// False when the file system cannot (the file a link names lies on another one, or it has no hard
// links).
bool linkAs(const QString& path, const QString& alias)
{
    return ::linkat(AT_FDCWD,
               QFile::encodeName(path).constData(),
               AT_FDCWD,
               QFile::encodeName(alias).constData(),
               AT_SYMLINK_FOLLOW)
        == 0;
}

// Makes the system backup the working file as it is now, replacing the previous one: the file itself
// under a second name (it is about to be replaced and never written again), or where the file system
// cannot give it one, a page-for-page copy through SQLite (so a damaged table page does not stop it).
// Answers whether the system backup is the working file under a second name: the caller that then
// does not replace the working file takes that name away again, so that the system backup never
// follows the working file's later changes.
bool makeSystemBackup()
{
    const QString tmp = platform::besideWorkPath(systemBackupPath());
    bool linked = false;
    try {
        linked = linkAs(workingDatabasePath(), tmp);
        if (!linked) {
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
        replaceFile(tmp, systemBackupPath());
    } catch (...) {
        removeQuietly(tmp);
        removeQuietly(tmp + QStringLiteral("-journal"));
        throw;
    }
    return linked;
}

// Keeps every other connection from writing to the working file while it is copied and replaced: a
// connection of its own holding SQLite's write lock (a write transaction that writes nothing; others
// may still read). Taking it first rolls back into the file what a connection that died while
// writing left in the journal.
class WorkingFileLock
{
public:
    // Throws dao::Error: SQLITE_BUSY while another connection writes to the file; the open's own
    // error for a file SQLite cannot open.
    explicit WorkingFileLock(const QString& path)
    {
        m_db.open(path);
        m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }

    // Closing the connection ends the empty transaction and the lock.
    ~WorkingFileLock() = default;
    WorkingFileLock(const WorkingFileLock&) = delete;
    WorkingFileLock& operator=(const WorkingFileLock&) = delete;

private:
    dao::Database m_db;
};

bool isBusy(const dao::Error& e)
{
    return (e.number() & 0xff) == SQLITE_BUSY || (e.number() & 0xff) == SQLITE_LOCKED;
}

bool isDamage(const dao::Error& e)
{
    return (e.number() & 0xff) == SQLITE_CORRUPT || (e.number() & 0xff) == SQLITE_NOTADB;
}

QString busyMessage(const QString& path)
{
    return QStringLiteral("The database file %1 is locked by another program, which is changing it.\nClose that "
                          "program, then try again; nothing has been changed.")
        .arg(path);
}

// Renames a file of the working folder; throws when it cannot.
void moveFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        fileError(QStringLiteral("Could not move %1 to %2").arg(from, to), ec);
    }
}

// Rows a salvage could not read from one table; lost is -1 when how many is not known.
struct TableLoss
{
    QString table;
    qint64 kept = 0;
    qint64 lost = 0;
};

// Reads the rows of one table of a damaged file in key order, from a given key on. The probe for a
// readable start reads whole rows, as the copy does: a row whose key can be read but whose columns
// cannot (a damaged cell or overflow page) is no readable start.
class TableReader
{
public:
    TableReader(dao::Database& src, const QString& table, const QString& columns)
        : m_sql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid").arg(columns, table))
        , m_probe(src, m_sql + QStringLiteral(" LIMIT 1"))
    {
    }

    const QString& sql() const
    {
        return m_sql;
    }

    // Whether the first row from rowid `from` on reads whole (true too when there is none).
    bool readableFrom(qint64 from)
    {
        try {
            m_probe.bindAll({from});
            if (m_probe.step()) {
                m_probe.row();
            }
            return true;
        } catch (const dao::Error&) {
            return false;
        }
    }

    // The first rowid after `failedAfter` from which the table reads again, or nothing when no row
    // after it can be read: a widening search for a readable start, narrowed back to the first one.
    // Always above failedAfter, so that a salvage that goes on from it moves forward.
    std::optional<qint64> nextReadable(qint64 failedAfter)
    {
        constexpr qint64 LAST = std::numeric_limits<qint64>::max();
        qint64 bad = failedAfter; // reading from bad + 1 failed
        qint64 step = 1;
        qint64 good = 0;
        for (;;) {
            if (bad >= LAST - step) {
                return std::nullopt;
            }
            const qint64 at = bad + step;
            if (readableFrom(at)) {
                good = at;
                break;
            }
            bad = at;
            step = step > LAST / 2 ? LAST : step * 2;
        }
        qint64 lo = bad + 1;
        while (lo < good) {
            const qint64 mid = lo + (good - lo) / 2;
            if (readableFrom(mid)) {
                good = mid;
            } else {
                lo = mid + 1;
            }
        }
        return good;
    }

private:
    QString m_sql;
    dao::Statement m_probe;
};

// A read-only name of a file for ATTACH: a URI, so that nothing is written to or beside it.
QString readOnlyUri(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro");
}

// The rows of a table are copied by INSERT ... SELECT over ranges of keys: the table's keys in this
// many ranges, a range that cannot be read whole halved, and one of at most ROW_BY_ROW_KEYS keys read
// row by row.
constexpr quint64 RANGES_PER_TABLE = 64;
constexpr quint64 ROW_BY_ROW_KEYS = 256;

bool lostRowError(const dao::Error& e)
{
    const int code = e.number() & 0xff;
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

// Rebuilds a damaged database file into target (which must not exist), table by table: the tables
// and indexes are created from the file's own definitions (triggers and views are left out), then
// every row that can be read is copied; where a page cannot be read, reading goes on at the next key
// that can. Answers the tables that lost rows.
QList<TableLoss> salvageDatabase(const QString& source, const QString& target)
{
    dao::Database src;
    src.open(source, dao::Database::Mode::ReadOnly);
    dao::Database dst;
    dst.open(target, dao::Database::Mode::Create);
    // Each statement is a unit of its own (an unreadable page of the attached file would doom a
    // transaction around them), undone from memory when it fails; the work file is flushed to disk
    // once at the end, and checked, before it is trusted.
    dst.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    dst.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    dst.execute(QStringLiteral("ATTACH ? AS src"), {readOnlyUri(source)});
    const auto definitions = src.queryRows(
        QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE type IN ('table', 'index') AND sql IS NOT NULL "
                       "AND name NOT LIKE 'sqlite_%' ORDER BY type = 'index', rowid"));
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(TABLE|(UNIQUE\\s+)?INDEX)\\s"), QRegularExpression::CaseInsensitiveOption);
    QList<TableLoss> losses;
    {
        const Pulse pulse(dst);
        // The indexes are there before the rows: the rows come in key order, in which the program's
        // indexes grow mostly at their ends, which is quicker than sorting them afterwards; and a
        // damaged duplicate under a unique index is a lost row, not a failed repair.
        for (const auto& d : definitions) {
            const QString sql = d.value(2).toString();
            if (!create.match(sql).hasMatch()) {
                continue;
            }
            // A prepared statement runs the one definition, never text after it.
            dao::Statement(dst, sql).execute();
        }
        dst.setUserVersion(src.userVersion());
        for (const auto& d : definitions) {
            if (d.value(0).toString() != u"table") {
                continue;
            }
            const QString table = d.value(1).toString();
            const QString quoted = dao::quoteIdent(table);
            QStringList columns;
            for (const QString& c : src.columnNames(table)) {
                columns << dao::quoteIdent(c);
            }
            const QString list = columns.join(QStringLiteral(", "));
            QStringList marks;
            marks.fill(QStringLiteral("?"), columns.size());
            dao::Statement insert(dst,
                QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                    .arg(quoted, list, marks.join(QStringLiteral(", "))));
            dao::Statement insertRange(dst,
                QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 WHERE rowid BETWEEN ? AND ? ORDER BY "
                               "rowid")
                    .arg(quoted, list));
            qint64 before = -1;
            try {
                // Counted through an index where the table has one, which may be whole when the table is not.
                before = src.queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(quoted)).toLongLong();
            } catch (const dao::Error&) {
                before = -1;
            }
            qint64 kept = 0;
            bool gap = false;
            TableReader reader(src, quoted, list);

            // Reads the rows with keys from first to last one at a time. Each pass reads from `from` on
            // until the end of the range or an unreadable row; the next pass starts strictly after the
            // last row taken (or after `from` when none was), so the salvage moves forward and ends.
            const auto rowByRow = [&](qint64 first, qint64 last) {
                qint64 from = first;
                for (bool more = true; more;) {
                    more = false;
                    dao::Statement read(src, reader.sql());
                    read.bindAll({from});
                    std::optional<qint64> lastId;
                    try {
                        while (read.step()) {
                            QVariantList row = read.row();
                            const qint64 id = row.takeFirst().toLongLong();
                            if (id > last) {
                                break;
                            }
                            // Damage can make a page give keys out of order; such a row is not taken twice.
                            if (id < from || (lastId && id <= *lastId)) {
                                throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Rows of %1 out of order").arg(table));
                            }
                            lastId = id;
                            try {
                                insert.execute(row);
                                ++kept;
                            } catch (const dao::Error& e) {
                                // A damaged value the table's rules refuse is a lost row, not the end of the repair.
                                if (!lostRowError(e)) {
                                    throw;
                                }
                                gap = true;
                            }
                        }
                    } catch (const dao::Error& e) {
                        if ((e.number() & 0xff) != SQLITE_CORRUPT) {
                            throw;
                        }
                        gap = true;
                        const std::optional<qint64> next = reader.nextReadable(lastId ? *lastId : from);
                        if (next && *next <= last) {
                            from = *next;
                            more = true;
                        }
                    }
                }
            };

            // Copies the rows with keys from first to last in one statement; when that cannot be done
            // (an unreadable page, a damaged value), in halves, down to row by row.
            std::function<void(qint64, qint64)> copyRange = [&](qint64 first, qint64 last) {
                try {
                    insertRange.execute({first, last});
                    kept += dst.changes();
                    return;
                } catch (const dao::Error& e) {
                    if ((e.number() & 0xff) != SQLITE_CORRUPT && !lostRowError(e)) {
                        throw;
                    }
                }
                const quint64 span = quint64(last) - quint64(first);
                if (span < ROW_BY_ROW_KEYS) {
                    rowByRow(first, last);
                    return;
                }
                const qint64 middle = qint64(quint64(first) + span / 2);
                copyRange(first, middle);
                copyRange(middle + 1, last);
            };

            QList<QVariantList> bounds;
            try {
                bounds = src.queryRows(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(quoted));
            } catch (const dao::Error& e) {
                if ((e.number() & 0xff) != SQLITE_CORRUPT) {
                    throw;
                }
                // The ends of the table cannot be read: every key it may hold, row by row.
                gap = true;
                rowByRow(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
            }
            if (!bounds.isEmpty() && !bounds.first().value(0).isNull()) {
                const qint64 low = bounds.first().value(0).toLongLong();
                const qint64 high = bounds.first().value(1).toLongLong();
                const quint64 piece = (quint64(high) - quint64(low)) / RANGES_PER_TABLE + 1;
                for (qint64 first = low;;) {
                    const bool lastPiece = quint64(high) - quint64(first) < piece;
                    const qint64 last = lastPiece ? high : qint64(quint64(first) + piece - 1);
                    copyRange(first, last);
                    if (lastPiece) {
                        break;
                    }
                    first = last + 1;
                }
            }
            if (gap || (before >= 0 && before != kept)) {
                losses << TableLoss {table, kept, before >= 0 ? std::max<qint64>(before - kept, 0) : -1};
            }
        }
        // The key counters go on where they stood, so that no key is handed out twice.
        for (const auto& r : src.queryRows(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
            dst.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                {r.value(1), r.value(0)});
            if (dst.changes() == 0) {
                dst.execute(
                    QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {r.value(0), r.value(1)});
            }
        }
    }
    dst.execute(QStringLiteral("DETACH src"));
    dst.close();
    syncPath(target, false);
    return losses;
}

QString keepDamagedName(const QString& folder)
{
    QString name = QDir(folder).filePath(DAMAGED_KEEP_NAME + QStringLiteral(".mdb"));
    for (int n = 1; QFileInfo::exists(name); ++n) {
        name = QDir(folder).filePath(DAMAGED_KEEP_NAME + QString::number(n) + QStringLiteral(".mdb"));
    }
    return name;
}

// Tells which tables lost rows and asks whether the salvaged copy may replace the working file.
bool agreeToReplace(const QList<TableLoss>& losses, const QString& keptAs)
{
    QStringList lines;
    for (const auto& l : losses) {
        lines << (l.lost >= 0
                ? QStringLiteral("%1: %2 row(s) lost, %3 kept").arg(l.table).arg(l.lost).arg(l.kept)
                : QStringLiteral("%1: some rows lost (how many is not known), %2 kept").arg(l.table).arg(l.kept));
    }
    return platform::msgBox(
               QStringLiteral("The database could not be read whole. Every row that could be read was "
                              "saved in a repaired copy; these tables lost rows:\n%1\n\nReplace the working "
                              "database with the repaired copy? The damaged file is kept as %2.")
                   .arg(lines.join(u'\n'), keptAs),
               MsgButtons::YesNo,
               MsgIcon::Question,
               TITLE_REPAIR)
        == MsgAnswer::Yes;
}

// Opens the working file again after the file work; a failure is shown and leaves the database
// closed. The file was checked just before, or not changed since it was open, unless check says
// otherwise; it is written only when it needs the Setup row repair or the upgrade.
bool reopen(frame::OpenCheck check = frame::OpenCheck::Skip)
{
    const frame::OpenResult r = frame::openWorkingDatabase(APPGLOB::gDatabase, workingDatabasePath(), check);
    if (!r.ok) {
        platform::msgBox(r.message, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return r.ok;
}

const QString TITLE_EXPORT = QStringLiteral("Export a Game");

// The rows of one table of the export, as the condition on the working table and its values.
struct ExportRows
{
    QString table;
    QString condition;
    QVariantList params;
};

// Writes the export of gameId into the new file target, reading the working file read-only through
// an attachment of its own connection; the working connection is not touched.
void writeGameExport(qint32 gameId, const QString& source, const QString& target)
{
    dao::Database out;
    out.open(target, dao::Database::Mode::Create);
    out.setSchema(frame::catalogue());
    out.execute(QStringLiteral("ATTACH ? AS work"), {readOnlyUri(source)});
    const auto game = out.queryRows(
        QStringLiteral("SELECT ATeamID, ALeagueID, HTeamID, HLeagueID, Status FROM work.Game WHERE ID = ?"), {gameId});
    if (game.isEmpty()) {
        throw dao::Error(0, QStringLiteral("There is no game with the ID %1.").arg(gameId));
    }
    const QVariantList& g = game.constFirst();
    const QVariant aTeam = g.at(0), aLeague = g.at(1), hTeam = g.at(2), hLeague = g.at(3);
    // A team playing itself, or two teams of one league, give one row each: ids stay unique in the file.
    const QList<ExportRows> parts = {
        {QStringLiteral("Setup"), {}, {}},
        {QStringLiteral("Game"), QStringLiteral("ID = ?"), {gameId}},
        {QStringLiteral("Team"), QStringLiteral("ID IN (?, ?)"), {aTeam, hTeam}},
        {QStringLiteral("League"), QStringLiteral("ID IN (?, ?)"), {aLeague, hLeague}},
        // Soft-deleted players the game's statistics name come along, so that their lines survive.
        {QStringLiteral("Player"),
            QStringLiteral("(TeamID IN (?, ?) AND DeleteCode = 0) OR ID IN (SELECT PlayerID FROM work.Stats WHERE "
                           "GameID = ?)"),
            {aTeam, hTeam, gameId}},
        {QStringLiteral("Play"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Stats"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Inning"), QStringLiteral("GameID = ?"), {gameId}},
        {QStringLiteral("Roster"), QStringLiteral("GameID = ?"), {gameId}},
    };
    dao::Transaction unit(out);
    for (const ExportRows& part : parts) {
        const dao::TableDef* def = frame::catalogue()->table(part.table);
        out.execute(def->createTableSql());
        QStringList columns;
        for (const auto& f : def->fields) {
            columns << dao::quoteIdent(f.name);
        }
        const QString list = columns.join(QStringLiteral(", "));
        QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM work.%1").arg(part.table, list);
        if (!part.condition.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + part.condition;
        }
        if (def->keyField().isEmpty()) {
            out.execute(sql, part.params);
        } else {
            out.execute(sql + QStringLiteral(" ORDER BY ") + dao::quoteIdent(def->keyField()), part.params);
        }
        reached(part.table);
    }
    out.setUserVersion(frame::SCHEMA_VERSION);
    unit.commit();
    out.execute(QStringLiteral("DETACH work"));
    out.close();
    syncPath(target, false);
}

// The written file must be sound and hold the one game.
void verifyExport(const QString& path, qint32 gameId)
{
    verify(path);
    dao::Database db;
    db.open(path, dao::Database::Mode::ReadOnly);
    const auto ids = db.queryRows(QStringLiteral("SELECT ID FROM Game"));
    if (ids.size() != 1 || ids.constFirst().value(0).toLongLong() != gameId) {
        throw dao::Error(SQLITE_CORRUPT, QStringLiteral("The export file %1 does not hold the game.").arg(path));
    }
}

// How many problems the full check of a file names before it stops.
constexpr int PROBLEMS_TOLD = 20;

// The full check of a file (PRAGMA integrity_check), stopping at the given number of problems (a
// damaged file is found damaged as soon as its first problem is met), and whether it is a file of
// this program with its settings. Empty when sound; otherwise what is wrong.
QString checkFile(const QString& path, int problems)
{
    try {
        dao::Database db;
        db.open(path, dao::Database::Mode::ReadOnly);
        QStringList found;
        {
            const Pulse pulse(db);
            for (const QVariantList& r : db.queryRows(QStringLiteral("PRAGMA integrity_check(%1)").arg(problems))) {
                found << r.value(0).toString();
            }
        }
        if (found != QStringList {QStringLiteral("ok")}) {
            return QStringLiteral("The file is damaged: ") + found.join(u'\n');
        }
        return programFileProblem(db);
    } catch (const dao::Error& e) {
        return e.text();
    }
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
    return checkFile(path, PROBLEMS_TOLD);
}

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

QString keepDamagedAside()
{
    APPGLOB::gmCloseDatabase();
    const QString dbPath = workingDatabasePath();
    const QString kept = keepDamagedName(QFileInfo(dbPath).absolutePath());
    try {
        moveFile(dbPath, kept);
        const QString journal = dbPath + QStringLiteral("-journal");
        if (QFileInfo::exists(journal)) {
            moveFile(journal, kept + QStringLiteral("-journal"));
        }
        syncPath(QFileInfo(dbPath).absolutePath(), true);
    } catch (const dao::Error& e) {
        platform::msgBox(
            QStringLiteral("The damaged database file %1 could not be moved aside.\n").arg(dbPath) + e.description(),
            MsgButtons::Ok,
            MsgIcon::Critical);
        return {};
    }
    return kept;
}

bool backupDatabase(const QString& target)
{
    const QString path = QFileInfo(target).absoluteFilePath();
    if (refusedTarget(path)) {
        return false;
    }

    // Copies a killed backup left beside this target are ours and stale.
    platform::removeStaleWorkFiles(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    APPGLOB::gmCloseDatabase();
    platform::UserFile out(path);
    try {
        reserve(out);
        progressTo(1, 2, QStringLiteral("Copying the database..."));
        copyDatabase(workingDatabasePath(), out.workPath());
        reached(QStringLiteral("backup written"));
        progressTo(2, 2, QStringLiteral("Checking the backup..."));
        verify(out.workPath());
        commit(out);
    } catch (const dao::Error& e) {
        out.cancel();
        const bool existed = QFileInfo::exists(path);
        if (isFull(e)) {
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
            platform::msgBox(QStringLiteral("Error during backup\n") + busyMessage(workingDatabasePath()));
        } else {
            platform::msgBox(QStringLiteral("Error during backup\n") + e.text());
        }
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

bool repairDatabase(bool compact)
{
    const QString dbPath = workingDatabasePath();
    const QString folder = QFileInfo(dbPath).absolutePath();
    // No other connection writes while the file is read and replaced; one that does refuses the
    // repair before anything is read, and the program's own connection stays open and untouched.
    std::optional<WorkingFileLock> lock;
    try {
        lock.emplace(dbPath);
    } catch (const dao::Error& e) {
        if (isBusy(e)) {
            platform::msgBox(QStringLiteral("Error while repairing the database:\n") + busyMessage(dbPath));
            return false;
        }
        // A file SQLite cannot open is damaged; the salvage below says so.
    }
    APPGLOB::gmCloseDatabase();
    progressTo(1, 3, QStringLiteral("Checking the database..."));
    // Whether there is damage is all the repair needs to know: the check stops at the first problem.
    const QString damage = checkFile(dbPath, 1);
    const auto failed = [&](bool damaged, const QString& why) {
        lock.reset();
        platform::msgBox((damaged ? QStringLiteral("Error while repairing the database:\n")
                                  : QStringLiteral("Error while Compacting the database:\n"))
            + why);
        // A damaged file is opened only after its check, which refuses it and says why.
        reopen(damaged ? frame::OpenCheck::Quick : frame::OpenCheck::Skip);
        return false;
    };
    const bool rebuild = compact || !damage.isEmpty();
    if (rebuild) {
        QString work = QDir(folder).filePath(REPAIR_WORK_NAME);
        for (int n = 1; QFileInfo::exists(work) && n <= 9999; ++n) {
            work = QDir(folder).filePath(QStringLiteral("Pack%1.MDB").arg(n, 4, 10, QLatin1Char('0')));
        }
        QString kept;
        bool backupIsAlias = false;
        try {
            if (QFileInfo::exists(work)) {
                fileError(QStringLiteral("No free name for the work file in %1").arg(folder));
            }
            if (damage.isEmpty()) {
                progressTo(2, 3, QStringLiteral("Compacting the database..."));
                copyDatabase(dbPath, work);
                reached(QStringLiteral("work copy written"));
                progressTo(3, 3, QStringLiteral("Checking the compacted copy..."));
                verify(work);
                backupIsAlias = makeSystemBackup();
            } else {
                progressTo(2, 3, QStringLiteral("Saving every row that can be read..."));
                const QList<TableLoss> losses = salvageDatabase(dbPath, work);
                progressTo(3, 3, QStringLiteral("Checking the repaired copy..."));
                verify(work);
                reached(QStringLiteral("work copy written"));
                const QString keepAs = keepDamagedName(folder);
                if (!losses.isEmpty() && !agreeToReplace(losses, QFileInfo(keepAs).fileName())) {
                    removeQuietly(work);
                    lock.reset();
                    reopen(frame::OpenCheck::Quick);
                    return false;
                }
                // The damaged file stays, under a name of its own; nothing of the user's is replaced.
                if (!linkAs(dbPath, keepAs)) {
                    copyBytes(dbPath, keepAs);
                }
                kept = keepAs;
                reached(QStringLiteral("damaged file kept"));
            }
            takeMode(work, dbPath);
            // The one-program lock goes with the file, as for the restore.
            auto newLock = frame::acquireDatabaseLock(work);
            if (!newLock) {
                fileError(QStringLiteral("Could not lock %1").arg(work));
            }
            replaceFile(work, dbPath);
            frame::keepDatabaseLock(std::move(newLock));
        } catch (const dao::Error& e) {
            removeQuietly(work);
            removeQuietly(work + QStringLiteral("-journal"));
            // The working file was not replaced, so the copy of it kept aside is not needed, and the
            // system backup must not stay the working file under a second name.
            removeQuietly(kept);
            if (backupIsAlias) {
                removeQuietly(systemBackupPath());
            }
            return failed(!damage.isEmpty(),
                isFull(e) ? fullDiskMessage(folder, QStringLiteral("The working database is as it was."))
                          : e.description());
        }
    }
    lock.reset();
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

const QStringList& gameExportTables()
{
    static const QStringList tables = {QStringLiteral("Setup"),
        QStringLiteral("Game"),
        QStringLiteral("Team"),
        QStringLiteral("League"),
        QStringLiteral("Player"),
        QStringLiteral("Play"),
        QStringLiteral("Stats"),
        QStringLiteral("Inning"),
        QStringLiteral("Roster")};
    return tables;
}

bool exportGame(qint32 gameId, const QString& target)
{
    const QString path = QFileInfo(target).absoluteFilePath();
    if (refusedTarget(path)) {
        return false;
    }
    const QVariant status
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {gameId});
    if (status.toString() != frame::gameStatusText(frame::GameStatus::Final)) {
        platform::msgBox(QStringLiteral("Only finalized games can be exported!"),
            MsgButtons::Ok,
            MsgIcon::Critical,
            QStringLiteral("Export Game"));
        return false;
    }

    platform::removeStaleWorkFiles(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    platform::UserFile out(path);
    try {
        reserve(out);
        writeGameExport(gameId, APPGLOB::gDatabase.path(), out.workPath());
        verifyExport(out.workPath(), gameId);
        commit(out);
    } catch (const std::exception& e) {
        out.cancel();
        const auto* daoError = dynamic_cast<const dao::Error*>(&e);
        platform::msgBox(QStringLiteral("Error occurred during export process.\n")
                + (daoError ? daoError->text() : QStringLiteral("0:  ") + QString::fromLocal8Bit(e.what())),
            MsgButtons::Ok,
            MsgIcon::Exclamation,
            TITLE_EXPORT);
        return false;
    }
    return true;
}

void setFileStepHook(std::function<void(const QString& step)> hook)
{
    fileStepHook() = std::move(hook);
}

void setFileProgress(FileProgress report)
{
    progress().report = std::move(report);
}

} // namespace maintenance
