#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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
const QString OWNER_BEING_MADE = QStringLiteral("owner-new");
const QString COPY_FILE = QStringLiteral("copy.db");
const QString COPY_FOLDER_PREFIX = QStringLiteral("tallyvane-read-");

// The names a copy's folder is made of (ForeignCopy): the owner file, the copy and what SQLite
// makes beside it.
const QStringList COPY_FOLDER_NAMES {OWNER_FILE,
    COPY_FILE,
    QStringLiteral("copy.db-journal"),
    QStringLiteral("copy.db-wal"),
    QStringLiteral("copy.db-shm")};

// What is copied of the file at path, once the checks that cost nothing have passed.
QStringList checkedBeforeCopy(const QString& path, qint64 maxBytes)
{
    refuseNonDatabase(path);
    refuseOver(QStringLiteral("it"), QFileInfo(path).size(), maxBytes);
    return logsBeside(path, maxBytes);
}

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

[[noreturn]] void cannotMakeCopy(const QString& why)
{
    throw Error(SQLITE_IOERR_WRITE,
        QStringLiteral("a copy of it cannot be made in the folder for work files (%1): %2")
            .arg(platform::tempDir(), why));
}

[[noreturn]] void cannotMakeCopy(int error)
{
    cannotMakeCopy(QString::fromLocal8Bit(std::strerror(error)));
}

QByteArray randomFolderName()
{
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = QFile::encodeName(COPY_FOLDER_PREFIX);
    for (int i = 0; i < 6; ++i) {
        name += LETTERS[QRandomGenerator::system()->bounded(int(sizeof LETTERS - 1))];
    }
    return name;
}

} // namespace

// The folder for work files may be one every user of the machine shares, where another user could
// rename the copy's folder and put something else at its name at any time (a folder open to all
// without the sticky bit). So the folder is made and opened once, checked as it was opened, and from
// then on reached only through that descriptor: the files in it by openat and unlinkat, SQLite by a
// name through the descriptor (/proc/self/fd/N/copy.db), which the system resolves to the held folder
// wherever it is now. Nothing is looked up by the folder's name again but its removal at the end, and
// that only when the same folder still stands there.
ForeignCopy::ForeignCopy(const QString& path, qint64 maxBytes)
    : m_logs(checkedBeforeCopy(path, maxBytes))
{
    bool copying = false;
    try {
        makeFolder();
        // The lock on the owner file is held while the copy lives, and released by the system when
        // the program ends in any way. The file is locked under a name no copy has, which makes
        // another program's sweep pass the folder over, and only then takes its name: a sweep never
        // finds it unlocked.
        m_owner = ::openat(m_folder,
            QFile::encodeName(OWNER_BEING_MADE).constData(),
            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
            0600);
        if (m_owner < 0 || ::flock(m_owner, LOCK_EX | LOCK_NB) != 0
            || ::renameat(m_folder,
                   QFile::encodeName(OWNER_BEING_MADE).constData(),
                   m_folder,
                   QFile::encodeName(OWNER_FILE).constData())
                != 0) {
            cannotMakeCopy(errno);
        }
        copying = true;
        snapshotOf(path, m_path, m_logs);
    } catch (const Error& e) {
        const bool logNotCopied = copying && !m_logs.isEmpty() && !QFileInfo::exists(m_path + m_logs.constLast());
        removeFolder();
        // A journal or log that cannot be read or rolled in is named; the file itself is said by the
        // reader in the words of its kind.
        if (logNotCopied && (e.number() & 0xff) == SQLITE_IOERR) {
            throw Error(e.number(),
                QStringLiteral("its %1 (%2) cannot be read")
                    .arg(logName(m_logs.constLast()), path + m_logs.constLast()));
        }
        throw;
    } catch (...) {
        removeFolder();
        throw;
    }
}

ForeignCopy::~ForeignCopy()
{
    removeFolder();
}

const QString& ForeignCopy::path() const
{
    return m_path;
}

void ForeignCopy::makeFolder()
{
    const QString temp = platform::tempDir();
    // TEMP may name a folder not made yet.
    QDir().mkpath(temp);
    m_temp = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_temp < 0) {
        cannotMakeCopy(errno);
    }
    constexpr int TRIES = 100;
    for (int i = 0; i < TRIES && m_folderName.isEmpty(); ++i) {
        const QByteArray name = randomFolderName();
        if (::mkdirat(m_temp, name.constData(), S_IRWXU) == 0) {
            m_folderName = name;
        } else if (errno != EEXIST) {
            cannotMakeCopy(errno);
        }
    }
    if (m_folderName.isEmpty()) {
        cannotMakeCopy(EEXIST);
    }
    m_folder = ::openat(m_temp, m_folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {};
    if (m_folder < 0 || ::fstat(m_folder, &st) != 0) {
        cannotMakeCopy(errno);
    }
    // What was opened is the folder just made only when it is the user's own, closed to others and
    // empty: another user cannot make one so, nor put anything in one.
    QStringList names;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != S_IRWXU
        || !namesIn(m_folder, &names) || !names.isEmpty()) {
        ::close(std::exchange(m_folder, -1));
        m_folderName.clear();
        cannotMakeCopy(QStringLiteral("its folder was changed as it was made"));
    }
    const QString held = QStringLiteral("/proc/self/fd/%1").arg(m_folder);
    struct stat through = {};
    if (::stat(QFile::encodeName(held).constData(), &through) != 0 || through.st_dev != st.st_dev
        || through.st_ino != st.st_ino) {
        cannotMakeCopy(QStringLiteral("the system's /proc/self/fd, through which it is reached, is not there"));
    }
    m_path = held + u'/' + COPY_FILE;
}

// Removes what the copy is made of from the held folder (unlinkat never follows a link), then the
// folder from the folder for work files when it is the one still standing at its name, and is empty.
void ForeignCopy::removeFolder()
{
    if (m_folder >= 0) {
        for (const QString& n : COPY_FOLDER_NAMES) {
            if (n != OWNER_FILE) {
                ::unlinkat(m_folder, QFile::encodeName(n).constData(), 0);
            }
        }
        if (m_owner >= 0) {
            ::unlinkat(m_folder, QFile::encodeName(OWNER_BEING_MADE).constData(), 0);
            ::unlinkat(m_folder, QFile::encodeName(OWNER_FILE).constData(), 0);
        }
    }
    if (m_owner >= 0) {
        ::close(std::exchange(m_owner, -1));
    }
    if (m_folder >= 0) {
        struct stat held = {};
        struct stat named = {};
        if (::fstat(m_folder, &held) == 0
            && ::fstatat(m_temp, m_folderName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(named.st_mode)
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            ::unlinkat(m_temp, m_folderName.constData(), AT_REMOVEDIR);
        }
        ::close(std::exchange(m_folder, -1));
    }
    if (m_temp >= 0) {
        ::close(std::exchange(m_temp, -1));
    }
}

namespace {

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
