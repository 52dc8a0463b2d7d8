#include "platform/dao/ForeignLogs.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <sqlite3.h>

#include "platform/FileKind.h"
#include "platform/SqliteFileFormat.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

// The last bytes of a rollback journal that names a super-journal: the name's length and checksum,
// then the journal's magic number.
const QByteArray JOURNAL_MAGIC = QByteArray::fromHex("d9d505f920a163d7");
constexpr qint64 SUPER_JOURNAL_TAIL = 16;
constexpr quint32 LOG_MAGIC = 0x377f0682; // the low bit says in which byte order the sums are taken
constexpr quint32 LOG_VERSION = 3007000;
constexpr qint64 LOG_HEADER_BYTES = 32;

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
    if ((magic & ~1u) != LOG_MAGIC || bigEndianAt(header, 4) != LOG_VERSION
        || !platform::sqlitefile::isPageSize(page)) {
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
    const QByteArray pageField = bytesOf(path, platform::sqlitefile::PAGE_SIZE_AT, 2);
    qint64 page = pageField.size() == 2 ? platform::sqlitefile::pageSizeOf(
                      platform::sqlitefile::u16(reinterpret_cast<const uchar*>(pageField.constData())))
                                        : 0;
    if (!platform::sqlitefile::isPageSize(quint32(page))) {
        page = platform::sqlitefile::SMALLEST_PAGE;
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

// The user of id uid as people know him: his login name, or the number where the machine has none.
QString userName(uid_t uid)
{
    struct passwd entry = {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QStringLiteral("user %1").arg(uid);
}

// Whether SQLite takes the journal for a hot one, which it rolls back: its first byte is not zero.
bool hotJournal(const QString& journal)
{
    const QByteArray first = bytesOf(journal, 0, 1);
    return !first.isEmpty() && first.at(0) != 0;
}

} // namespace

namespace detail {

QString logName(const QString& suffix)
{
    return suffix == u"-wal" ? QStringLiteral("write-ahead log") : QStringLiteral("journal");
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
    const QByteArray magic = platform::sqlitefile::magic();
    const QByteArray header = bytesOf(path, 0, magic.size());
    if (!header.isEmpty() && !magic.startsWith(header)) {
        throw Error(SQLITE_NOTADB, QStringLiteral("it is not a database"));
    }
}

// In a folder every user may write to (such as /tmp, even with its sticky bit), anyone can put a
// journal or a log beside a file that is not his, and SQLite rolls it into whatever reads the file:
// the file would read as he wrote it. Only one of the file's own owner belongs to the file. A name
// another user put there is his, whatever file it leads to; a link of the owner's is judged by the
// file it reaches. Nothing of the journal or log is opened here.
void refuseOthersLog(const QString& path, const QString& suffix)
{
    const QString log = path + suffix;
    struct stat file = {};
    struct stat named = {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0
        || ::lstat(QFile::encodeName(log).constData(), &named) != 0) {
        return; // nothing there is read; what cannot be looked at is said by the copy
    }
    uid_t owner = named.st_uid;
    struct stat reached = {};
    if (owner == file.st_uid && S_ISLNK(named.st_mode) && ::stat(QFile::encodeName(log).constData(), &reached) == 0) {
        owner = reached.st_uid;
    }
    if (owner != file.st_uid) {
        throw Error(SQLITE_PERM,
            QStringLiteral("its %1 (%2) belongs to another user, %3, not to the file's owner, %4, so it is not read; "
                           "the file can be read once the %1 is moved away from it")
                .arg(logName(suffix), log, userName(owner), userName(file.st_uid)));
    }
}

} // namespace detail

using detail::logName;
using detail::refuseNonDatabase;
using detail::refuseOthersLog;
using detail::refuseOver;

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
        // An empty one holds nothing SQLite would take.
        if (QFileInfo(log).size() == 0) {
            continue;
        }
        refuseOthersLog(path, suffix);
        if (QFile readable(log); !platform::openRegularFile(readable, nullptr)) {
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
    // Judged again just before the copy: another user may have put his own at the name since.
    for (const QString& suffix : logs) {
        refuseOthersLog(source, suffix);
    }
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

} // namespace dao
