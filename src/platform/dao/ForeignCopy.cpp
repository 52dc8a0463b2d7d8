#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include "platform/Descriptor.h"
#include "platform/Paths.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/ForeignLogs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

using detail::logName;
using detail::refuseNonDatabase;
using detail::refuseOver;

const QString OWNER_FILE = QStringLiteral("owner");
const QString COPY_FOLDER_PREFIX = QStringLiteral("tallyvane-read-");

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
    const platform::Descriptor folder(
        ::openat(temp, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    if (folder.fd() < 0 || ::fstat(folder.fd(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 07777) != S_IRWXU) {
        return;
    }
    // One without its owner file is being made now.
    const platform::Descriptor owner(::openat(
        folder.fd(), QFile::encodeName(OWNER_FILE).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (owner.fd() < 0 || ::fstat(owner.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::flock(owner.fd(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    QStringList names;
    if (!namesIn(folder.fd(), &names)) {
        return;
    }
    for (const QString& n : std::as_const(names)) {
        if (!COPY_FOLDER_NAMES.contains(n) || !ownFileAt(folder.fd(), QFile::encodeName(n).constData())) {
            return;
        }
    }
    // The owner file goes last, so that a sweep stopped half way still finds the folder its own.
    for (const QString& n : COPY_FOLDER_NAMES) {
        if (n != OWNER_FILE && names.contains(n)) {
            ::unlinkat(folder.fd(), QFile::encodeName(n).constData(), 0);
        }
    }
    ::unlinkat(folder.fd(), QFile::encodeName(OWNER_FILE).constData(), 0);
    // Fails, and leaves it, when the folder is not empty; never follows a link.
    ::unlinkat(temp, name.constData(), AT_REMOVEDIR);
}

} // namespace

void removeLeftCopies()
{
    const platform::Descriptor temp(
        ::open(QFile::encodeName(platform::tempDir()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (temp.fd() < 0) {
        return;
    }
    QStringList names;
    namesIn(temp.fd(), &names);
    for (const QString& name : std::as_const(names)) {
        if (name.startsWith(COPY_FOLDER_PREFIX)) {
            removeLeftCopy(temp.fd(), QFile::encodeName(name));
        }
    }
}

} // namespace dao
