#include "platform/dao/ForeignFile.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <sqlite3.h>

#include "platform/FileKind.h"
#include "platform/Paths.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

// SQLite runs the handler after this many steps of a statement's program: often enough to stop
// within a few milliseconds of the limit, rarely enough to cost nothing.
constexpr int STEPS_BETWEEN_CHECKS = 1000;
constexpr auto BASE_LIMIT = std::chrono::seconds(60);
constexpr qint64 BYTES_PER_EXTRA_SECOND = 4 * 1024 * 1024;
constexpr int NAMED_OBJECTS = 5;

// Why a column declared as `declared` cannot hold the kind of value expected; empty when it can.
QString kindProblem(ValueKind kind, const QString& declared)
{
    const QString a = declaredAffinity(declared);
    switch (kind) {
    case ValueKind::Any:
        return {};
    case ValueKind::Whole:
        return a == u"TEXT" || a == u"REAL" ? QStringLiteral("a whole number") : QString();
    case ValueKind::Number:
        return a == u"TEXT" ? QStringLiteral("a number") : QString();
    case ValueKind::Text:
        return a == u"INTEGER" || a == u"REAL" ? QStringLiteral("a text") : QString();
    }
    return {};
}

QString namedFew(const QStringList& names)
{
    if (names.size() <= NAMED_OBJECTS) {
        return names.join(QStringLiteral(", "));
    }
    return names.mid(0, NAMED_OBJECTS).join(QStringLiteral(", "))
        + QStringLiteral(" and %1 more").arg(names.size() - NAMED_OBJECTS);
}

struct Problem
{
    QString reason;
};

QString checkedFile(
    Database& db, const QString& schemaName, const QList<ForeignTable>& tables, FileCheck check, Views views)
{
    const QString schema = quoteIdent(schemaName);
    // Reading the schema fails at once on a file that is no database, or whose schema is damaged.
    const auto objects = db.queryRows(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_schema").arg(schema));

    QStringList running;
    QHash<QString, QString> tableNames; // lower-case name -> name as stored
    for (const auto& o : objects) {
        const QString type = o.value(0).toString();
        const QString name = o.value(1).toString();
        const bool isVirtual = o.value(2).toString().trimmed().startsWith(u"CREATE VIRTUAL", Qt::CaseInsensitive);
        if ((type == u"view" && views == Views::Refused) || type == u"trigger") {
            running << type + u' ' + name;
        } else if (type == u"table" && isVirtual) {
            running << QStringLiteral("virtual table ") + name;
        } else if (type == u"table") {
            tableNames.insert(name.toLower(), name);
        }
    }
    if (!running.isEmpty()) {
        throw Problem {QStringLiteral("it holds %1 (%2), which run SQL of their own when it is read; a file of "
                                      "Tallyvane has none")
                           .arg(views == Views::Refused ? QStringLiteral("views or triggers")
                                                        : QStringLiteral("triggers or virtual tables"),
                               namedFew(running))};
    }

    const auto checked = db.queryRows(
        QStringLiteral("PRAGMA %1.%2(20)")
            .arg(schema, check == FileCheck::Full ? QStringLiteral("integrity_check") : QStringLiteral("quick_check")));
    if (checked.size() != 1 || checked.constFirst().value(0).toString() != u"ok") {
        throw Problem {QStringLiteral("it is damaged")};
    }

    for (const QString& table : tableNames) {
        for (const auto& c : db.queryRows(
                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?, ?) WHERE hidden <> 0"), {table, schemaName})) {
            throw Problem {QStringLiteral("its table %1 computes column %2 with SQL of its own")
                               .arg(table, c.value(0).toString())};
        }
    }

    for (const ForeignTable& t : tables) {
        const auto stored = tableNames.constFind(t.name.toLower());
        if (stored == tableNames.cend()) {
            if (t.optional) {
                continue;
            }
            throw Problem {QStringLiteral("it has no table %1").arg(t.name)};
        }
        QHash<QString, QString> declared; // lower-case column name -> declared type
        for (const auto& c : db.queryRows(
                 QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {stored.value(), schemaName})) {
            declared.insert(c.value(0).toString().toLower(), c.value(1).toString());
        }
        for (const ForeignColumn& c : t.columns) {
            const auto type = declared.constFind(c.name.toLower());
            if (type == declared.cend()) {
                throw Problem {QStringLiteral("its table %1 has no column %2").arg(t.name, c.name)};
            }
            if (const QString expected = kindProblem(c.kind, type.value()); !expected.isEmpty()) {
                throw Problem {QStringLiteral("its table %1 declares column %2 as %3, where it holds %4")
                                   .arg(t.name, c.name, type.value().left(30), expected)};
            }
        }
    }
    return {};
}

} // namespace

namespace {

// The innermost Deadline of each connection.
std::map<sqlite3*, Deadline*>& activeDeadlines()
{
    static std::map<sqlite3*, Deadline*> active;
    return active;
}

} // namespace

Deadline::Deadline(Database& db, std::chrono::milliseconds limit)
    : m_handle(db.handle())
    , m_end(std::chrono::steady_clock::now() + limit)
    , m_outer(nullptr)
{
    Deadline*& active = activeDeadlines()[m_handle];
    m_outer = active;
    active = this;
    install();
}

Deadline::~Deadline()
{
    if (m_outer) {
        activeDeadlines()[m_handle] = m_outer;
        m_outer->install();
    } else {
        activeDeadlines().erase(m_handle);
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
}

void Deadline::install()
{
    sqlite3_progress_handler(m_handle, STEPS_BETWEEN_CHECKS, &Deadline::expired, this);
}

int Deadline::expired(void* self)
{
    return std::chrono::steady_clock::now() > static_cast<Deadline*>(self)->m_end ? 1 : 0;
}

QString declaredAffinity(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(u"INT")) {
        return QStringLiteral("INTEGER");
    }
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT")) {
        return QStringLiteral("TEXT");
    }
    if (t.isEmpty() || t.contains(u"BLOB")) {
        return {};
    }
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB")) {
        return QStringLiteral("REAL");
    }
    return QStringLiteral("NUMERIC");
}

std::chrono::milliseconds foreignFileTimeLimit(const QString& path)
{
    const qint64 bytes = QFileInfo(path).size();
    return std::chrono::duration_cast<std::chrono::milliseconds>(BASE_LIMIT)
        + std::chrono::milliseconds(bytes / BYTES_PER_EXTRA_SECOND * 1000);
}

QString foreignFileProblem(Database& db,
    const QString& schemaName,
    const QString& path,
    const QList<ForeignTable>& tables,
    FileCheck check,
    Views views)
{
    const Deadline limit(db, foreignFileTimeLimit(path));
    try {
        return checkedFile(db, schemaName, tables, check, views);
    } catch (const Problem& p) {
        return p.reason;
    } catch (const Error& e) {
        return foreignFileError(e);
    }
}

QString foreignFileError(const Error& e, const QString& kind)
{
    switch (e.number() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        return QStringLiteral("it is damaged");
    case SQLITE_NOTADB:
        return QStringLiteral("it is not a database");
    case SQLITE_INTERRUPT:
        return QStringLiteral("reading it took too long; a file of its size is read much faster");
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_SCHEMA:
        return kind.isEmpty() ? e.description() : QStringLiteral("it is not ") + kind;
    default:
        return e.description();
    }
}

namespace {

QString logName(const QString& suffix)
{
    return suffix == u"-wal" ? QStringLiteral("write-ahead log") : QStringLiteral("journal");
}

// The last bytes of a rollback journal that names a super-journal: the name's length and checksum,
// then the journal's magic number.
const QByteArray JOURNAL_MAGIC = QByteArray::fromHex("d9d505f920a163d7");
constexpr qint64 SUPER_JOURNAL_TAIL = 16;
constexpr quint32 LOG_MAGIC = 0x377f0682; // the low bit says in which byte order the sums are taken
constexpr quint32 LOG_VERSION = 3007000;
constexpr qint64 LOG_HEADER_BYTES = 32;
constexpr quint32 SMALLEST_PAGE = 512;
constexpr quint32 LARGEST_PAGE = 65536;
const QByteArray DATABASE_MAGIC("SQLite format 3", 16); // with its NUL
const QString OWNER_FILE = QStringLiteral("owner");
const QString COPY_FOLDER_PREFIX = QStringLiteral("tallyvane-read-");

quint32 bigEndianAt(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Up to count bytes of the regular file at path from offset; empty when it cannot be opened or
// read (a pipe is never waited on).
QByteArray bytesOf(const QString& path, qint64 offset, qint64 count)
{
    QFile file(path);
    QString problem;
    if (!platform::openRegularFile(file, &problem) || !file.seek(offset)) {
        return {};
    }
    return file.read(count);
}

QString megabytes(qint64 bytes)
{
    constexpr qint64 MEGABYTE = 1 << 20;
    return QStringLiteral("%1 MB").arg((bytes + MEGABYTE - 1) / MEGABYTE);
}

// Refuses what is larger than a file of its kind ever is (no bound when maxBytes is 0).
void refuseOver(const QString& what, qint64 size, qint64 maxBytes)
{
    if (maxBytes > 0 && size > maxBytes) {
        throw Error(SQLITE_TOOBIG,
            QStringLiteral("%1 is %2, larger than a file of its kind ever is (%3 at most)")
                .arg(what, megabytes(size), megabytes(maxBytes)));
    }
}

// Refuses a file whose first bytes are not a database's header. A file that cannot be read is left to
// the copy, which says why; an empty one SQLite takes for an empty database, and one cut short within
// its header for a damaged one.
void refuseNonDatabase(const QString& path)
{
    const QByteArray header = bytesOf(path, 0, DATABASE_MAGIC.size());
    if (!header.isEmpty() && !DATABASE_MAGIC.startsWith(header)) {
        throw Error(SQLITE_NOTADB, QStringLiteral("it is not a database"));
    }
}

// Whether the rollback journal names a super-journal in its last bytes, as SQLite reads them there
// before it rolls the journal back. The name's own sum is not asked: no file of this program has
// such a record at all.
bool namesSuperJournal(const QString& journal)
{
    const qint64 size = QFileInfo(journal).size();
    if (size < SUPER_JOURNAL_TAIL) {
        return false;
    }
    const QByteArray tail = bytesOf(journal, size - SUPER_JOURNAL_TAIL, SUPER_JOURNAL_TAIL);
    if (tail.size() != SUPER_JOURNAL_TAIL || tail.mid(8) != JOURNAL_MAGIC) {
        return false;
    }
    const quint32 length = bigEndianAt(tail, 0);
    return length > 0 && length <= size - SUPER_JOURNAL_TAIL;
}

void refuseSuperJournal(const QString& journal, const QString& named)
{
    if (namesSuperJournal(journal)) {
        throw Error(SQLITE_FORMAT,
            QStringLiteral("its journal (%1) names another file, which reading it would delete; "
                           "no file of Tallyvane has such a journal")
                .arg(named));
    }
}

// Whether the write-ahead log starts with a header SQLite reads its frames by: its magic number and
// version, a page size it takes and the header's own sums. A log without one adds nothing.
bool soundLogHeader(const QString& log)
{
    const QByteArray header = bytesOf(log, 0, LOG_HEADER_BYTES);
    if (header.size() != LOG_HEADER_BYTES) {
        return false;
    }
    const quint32 magic = bigEndianAt(header, 0);
    const quint32 page = bigEndianAt(header, 8);
    if ((magic & ~1u) != LOG_MAGIC || bigEndianAt(header, 4) != LOG_VERSION || page < SMALLEST_PAGE
        || page > LARGEST_PAGE || (page & (page - 1)) != 0) {
        return false;
    }
    const bool bigEndianSums = (magic & 1u) != 0;
    quint32 first = 0;
    quint32 second = 0;
    for (qint64 at = 0; at < 24; at += 8) {
        const char* word = header.constData() + at;
        first += (bigEndianSums ? qFromBigEndian<quint32>(word) : qFromLittleEndian<quint32>(word)) + second;
        second += (bigEndianSums ? qFromBigEndian<quint32>(word + 4) : qFromLittleEndian<quint32>(word + 4)) + first;
    }
    return first == bigEndianAt(header, 24) && second == bigEndianAt(header, 28);
}

// The most a rollback journal of the database file at path can hold: one record (the page's number,
// the page and its sum) for each page the file had before the write the journal undoes, and a header
// of a sector (as the journal gives it, at most SQLite's largest) before each run of records. A write
// of this program never makes a file smaller, so the file as it is has at least the pages it had then.
qint64 journalBound(const QString& path, const QString& journal)
{
    constexpr qint64 LARGEST_SECTOR = 65536;
    constexpr qint64 RECORD_OVERHEAD = 8;
    const QByteArray pageField = bytesOf(path, 16, 2);
    qint64 page = pageField.size() == 2 ? qFromBigEndian<quint16>(pageField.constData()) : 0;
    if (page == 1) {
        page = LARGEST_PAGE;
    }
    if (page < SMALLEST_PAGE || page > LARGEST_PAGE || (page & (page - 1)) != 0) {
        page = SMALLEST_PAGE;
    }
    const QByteArray sectorField = bytesOf(journal, 20, 4);
    qint64 sector = sectorField.size() == 4 ? bigEndianAt(sectorField, 0) : 0;
    if (sector < 32 || sector > LARGEST_SECTOR || (sector & (sector - 1)) != 0) {
        sector = LARGEST_SECTOR;
    }
    const qint64 pages = (QFileInfo(path).size() + page - 1) / page;
    return pages * (page + RECORD_OVERHEAD + sector) + sector;
}

// Refuses a journal larger than one of the file at path can be: copying it would cost its whole size
// (a sparse one costs nothing to make) for nothing SQLite could roll into the file.
void refuseOverJournalBound(const QString& path, const QString& journal)
{
    const qint64 size = QFileInfo(journal).size();
    const qint64 bound = journalBound(path, journal);
    if (size > bound) {
        throw Error(SQLITE_TOOBIG,
            QStringLiteral("its journal (%1) is %2, more than a journal of that file can hold (%3 at most)")
                .arg(journal, megabytes(size), megabytes(bound)));
    }
}

// Whether SQLite takes the journal for a hot one, which it rolls back: its first byte is not zero.
bool hotJournal(const QString& journal)
{
    const QByteArray first = bytesOf(journal, 0, 1);
    return !first.isEmpty() && first.at(0) != 0;
}

} // namespace

QStringList logsBeside(const QString& path, qint64 maxBytes)
{
    QStringList logs;
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QString log = path + suffix;
        const platform::FileKind kind = platform::fileKind(log);
        if (kind == platform::FileKind::None) {
            continue;
        }
        if (kind != platform::FileKind::Regular) {
            throw Error(SQLITE_IOERR_READ,
                QStringLiteral("its %1 (%2) is not a file, and SQLite cannot use it").arg(logName(suffix), log));
        }
        if (QFile readable(log); QFileInfo(log).size() > 0 && !platform::openRegularFile(readable, nullptr)) {
            throw Error(SQLITE_IOERR_READ, QStringLiteral("its %1 (%2) cannot be read").arg(logName(suffix), log));
        }
        // SQLite rolls back a journal whose first byte is not zero, and reads a log by its header.
        const bool used = suffix == u"-wal" ? soundLogHeader(log) : hotJournal(log);
        if (!used) {
            continue;
        }
        refuseOver(QStringLiteral("its %1 (%2)").arg(logName(suffix), log), QFileInfo(log).size(), maxBytes);
        if (suffix == u"-journal") {
            refuseOverJournalBound(path, log);
            refuseSuperJournal(log, log);
        }
        logs << suffix;
    }
    return logs;
}

void snapshotOf(const QString& source, const QString& target, const QStringList& logs)
{
    refuseNonDatabase(source);
    platform::copyFileBytes(source, target, platform::CopyMode::Private);
    for (const QString& suffix : logs) {
        platform::copyFileBytes(source + suffix, target + suffix, platform::CopyMode::Private);
    }
    // The journal copied is the one SQLite rolls back, whatever lay beside the source when it was
    // looked at.
    try {
        refuseSuperJournal(target + QStringLiteral("-journal"), source + QStringLiteral("-journal"));
    } catch (const Error&) {
        for (const QString& suffix : logs) {
            QFile::remove(target + suffix);
        }
        QFile::remove(target);
        throw;
    }
    Database db;
    db.open(target);
    db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    db.close();
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        QFile::remove(target + QLatin1String(suffix));
    }
}

namespace {

// The name pattern of a copy's own folder in the folder for work files, which is made when missing
// (TEMP may name a folder not made yet).
QString copyFolderPattern()
{
    QDir().mkpath(platform::tempDir());
    return QDir(platform::tempDir()).filePath(COPY_FOLDER_PREFIX + QStringLiteral("XXXXXX"));
}

// What is copied of the file at path, once the checks that cost nothing have passed.
QStringList checkedBeforeCopy(const QString& path, qint64 maxBytes)
{
    refuseNonDatabase(path);
    refuseOver(QStringLiteral("it"), QFileInfo(path).size(), maxBytes);
    return logsBeside(path, maxBytes);
}

} // namespace

ForeignCopy::ForeignCopy(const QString& path, qint64 maxBytes)
    : m_logs(checkedBeforeCopy(path, maxBytes))
    , m_folder(copyFolderPattern())
    , m_path(m_folder.filePath(QStringLiteral("copy.db")))
{
    if (!m_folder.isValid()) {
        throw Error(SQLITE_IOERR_WRITE,
            QStringLiteral("a copy of it cannot be made in the folder for work files (%1): %2")
                .arg(platform::tempDir(), m_folder.errorString()));
    }
    // The lock on the owner file is held while the copy lives, and released by the system when the
    // program ends in any way.
    m_owner = ::open(
        QFile::encodeName(m_folder.filePath(OWNER_FILE)).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_owner < 0 || ::flock(m_owner, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (m_owner >= 0) {
            ::close(m_owner);
        }
        throw Error(SQLITE_IOERR_WRITE,
            QStringLiteral("a copy of it cannot be made in the folder for work files (%1): %2")
                .arg(platform::tempDir(), QString::fromLocal8Bit(std::strerror(error))));
    }
    try {
        snapshotOf(path, m_path, m_logs);
    } catch (const Error& e) {
        ::close(m_owner);
        // A journal or log that cannot be read or rolled in is named; the file itself is said by the
        // reader in the words of its kind.
        if (!m_logs.isEmpty() && (e.number() & 0xff) == SQLITE_IOERR
            && !QFileInfo::exists(m_path + m_logs.constLast())) {
            throw Error(e.number(),
                QStringLiteral("its %1 (%2) cannot be read")
                    .arg(logName(m_logs.constLast()), path + m_logs.constLast()));
        }
        throw;
    }
}

ForeignCopy::~ForeignCopy()
{
    ::close(m_owner);
}

const QString& ForeignCopy::path() const
{
    return m_path;
}

namespace {

// The names a copy's folder is made of (ForeignCopy): the owner file, the copy and what SQLite
// makes beside it.
const QStringList COPY_FOLDER_NAMES {OWNER_FILE,
    QStringLiteral("copy.db"),
    QStringLiteral("copy.db-journal"),
    QStringLiteral("copy.db-wal"),
    QStringLiteral("copy.db-shm")};

// A descriptor closed when it goes.
struct Descriptor
{
    int fd;

    explicit Descriptor(int opened)
        : fd(opened)
    {
    }

    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }

    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Whether what stands at name in the folder open as dir is a regular file of the running user's own,
// looked at where it stands (a link is not followed).
bool ownFileAt(int dir, const char* name)
{
    struct stat st = {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The names in the folder open as dir, "." and ".." left out; false when it cannot be read whole.
bool namesIn(int dir, QStringList* names)
{
    const int listed = ::dup(dir);
    if (listed < 0) {
        return false;
    }
    DIR* d = ::fdopendir(listed);
    if (!d) {
        ::close(listed);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            *names << QFile::decodeName(e->d_name);
        }
    }
    const bool whole = errno == 0;
    ::closedir(d);
    return whole;
}

// Removes the left copy whose folder is named name in the folder for work files, open as temp, when
// it is the running user's own and nobody holds it. Every user of the machine shares that folder, so
// what is there is judged as it was opened, never by a name looked up twice: the folder itself (not
// a link to one), the running user's with no access for others, as ForeignCopy makes it; its owner
// file a regular file of that user's, unlocked; nothing in it but the names a copy is made of, each a
// regular file of that user's. Only those names go, by name within the opened folder, then the
// folder when it is empty. Anything else is passed over whole.
void removeLeftCopy(int temp, const QByteArray& name)
{
    const Descriptor folder(::openat(temp, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    if (folder.fd < 0 || ::fstat(folder.fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 07777) != S_IRWXU) {
        return;
    }
    // One without its owner file is being made now.
    const Descriptor owner(
        ::openat(folder.fd, QFile::encodeName(OWNER_FILE).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (owner.fd < 0 || ::fstat(owner.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::flock(owner.fd, LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    QStringList names;
    if (!namesIn(folder.fd, &names)) {
        return;
    }
    for (const QString& n : std::as_const(names)) {
        if (!COPY_FOLDER_NAMES.contains(n) || !ownFileAt(folder.fd, QFile::encodeName(n).constData())) {
            return;
        }
    }
    // The owner file goes last, so that a sweep stopped half way still finds the folder its own.
    for (const QString& n : COPY_FOLDER_NAMES) {
        if (n != OWNER_FILE && names.contains(n)) {
            ::unlinkat(folder.fd, QFile::encodeName(n).constData(), 0);
        }
    }
    ::unlinkat(folder.fd, QFile::encodeName(OWNER_FILE).constData(), 0);
    // Fails, and leaves it, when the folder is not empty; never follows a link.
    ::unlinkat(temp, name.constData(), AT_REMOVEDIR);
}

} // namespace

void removeLeftCopies()
{
    const Descriptor temp(
        ::open(QFile::encodeName(platform::tempDir()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (temp.fd < 0) {
        return;
    }
    QStringList names;
    namesIn(temp.fd, &names);
    for (const QString& name : std::as_const(names)) {
        if (name.startsWith(COPY_FOLDER_PREFIX)) {
            removeLeftCopy(temp.fd, QFile::encodeName(name));
        }
    }
}

} // namespace dao
