#include "platform/UserFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include "platform/Descriptor.h"
#include "platform/FileCalls.h"
#include "platform/FileKind.h"
#include "platform/Paths.h"
#include "platform/dao/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString& workingDatabase()
{
    static QString path;
    return path;
}

[[noreturn]] void fileError(const QString& what, const std::error_code& ec = {})
{
    QString text = what;
    if (ec) {
        text += QStringLiteral(": ") + QString::fromLocal8Bit(ec.message().c_str());
    }
    throw dao::Error(SQLITE_IOERR, text);
}

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const Identity&) const = default;
};

// The identity of the file a path reaches, links followed; nothing when there is none.
std::optional<Identity> identityOf(const QString& path)
{
    struct stat st
    {
    };

    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return Identity {st.st_dev, st.st_ino};
}

// The path a chain of symbolic links ends at, whether or not a file is there; path itself when it
// is no link.
QString linkEnd(const QString& path)
{
    QFileInfo fi(path);
    for (int hops = 0; fi.isSymLink() && hops < 40; ++hops) {
        fi.setFile(fi.symLinkTarget());
    }
    return fi.absoluteFilePath();
}

// A path with its folder resolved, so that two spellings of one folder compare equal.
QString resolvedFolder(const QString& path)
{
    const QFileInfo fi(path);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? fi.absolutePath() : folder).filePath(fi.fileName());
}

// The working database and the journals and logs SQLite may keep for it: beside the name it is
// opened by and beside the file that name resolves to.
QStringList guardedPaths()
{
    const QString db = workingDatabase();
    if (db.isEmpty()) {
        return {};
    }
    QStringList paths {db};
    const QString resolved = QFileInfo(db).canonicalFilePath();
    for (const QString& name : resolved.isEmpty() || resolved == db ? QStringList {db} : QStringList {db, resolved}) {
        for (const char* beside : {"-journal", "-wal", "-shm"}) {
            paths << name + QLatin1String(beside);
        }
    }
    return paths;
}

} // namespace

void setWorkingDatabase(const QString& path)
{
    workingDatabase() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

bool isWorkingDatabaseFile(const QString& path)
{
    const QStringList guarded = guardedPaths();
    if (guarded.isEmpty()) {
        return false;
    }
    if (const auto target = identityOf(path)) {
        for (const QString& g : guarded) {
            if (identityOf(g) == target) {
                return true;
            }
        }
        return false;
    }
    // No file there: a link may still point where the journal appears while the database is written.
    const QString end = resolvedFolder(linkEnd(path));
    for (const QString& g : guarded) {
        if (resolvedFolder(g) == end) {
            return true;
        }
    }
    return false;
}

QString refusedUserFile(const QString& path)
{
    if (isWorkingDatabaseFile(path)) {
        return QStringLiteral("%1 is the Tallyvane database, its journal or a link to one of them; it is not written.")
            .arg(QDir::toNativeSeparators(path));
    }
    // A link is replaced, never followed; anything else but a regular file (a device, a pipe, a
    // socket, a folder) is no file of the user's to replace.
    if (const QString kind = notAFileMessage(path, fileKind(path, false)); !kind.isEmpty()) {
        return kind.chopped(1) + QStringLiteral("; it is not written.");
    }
    return {};
}

namespace {

// The longest file name the file systems we run on take, in bytes.
constexpr int NAME_MAX_BYTES = 255;

// The part of a file name a work file keeps: all of it when the work file's name, with up to ten
// digits and SQLite's "-journal" after it, fits a file name; otherwise as many whole characters of
// its start as fit.
QString workFileStem(const QString& fileName)
{
    constexpr int RESERVED = 1 + 7 + 10 + 8; // ".", ".tv-new", the number, "-journal"
    QString stem = fileName;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > NAME_MAX_BYTES - RESERVED) {
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return stem;
}

} // namespace

QString workFileName(const QString& fileName, int n)
{
    return u'.' + workFileStem(fileName) + QStringLiteral(".tv-new%1").arg(n);
}

void removeStaleWorkFiles(const QString& folder, const QString& forName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.tv-new\\d+(-journal|-wal|-shm)?$"));
    // The repair's work file by its one name; a file of the user's named like it is theirs.
    const auto repairWork = [](const QString& name) {
        return name == REPAIR_WORK_NAME || name == REPAIR_WORK_NAME + QStringLiteral("-journal");
    };
    const QDir dir(folder);
    // Only the user's own regular files go: in a folder a group shares, another user's work file is
    // his step in progress, or his to sweep. Judged and removed within the folder as it was opened.
    const Descriptor held(
        ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (held.fd() < 0) {
        return;
    }
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        const bool stale = forName.isEmpty() ? m.hasMatch() || repairWork(name)
                                             : m.hasMatch() && m.captured(1) == workFileStem(forName);
        const QByteArray entry = QFile::encodeName(name);

        struct stat st
        {
        };

        if (stale && ::fstatat(held.fd(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid()) {
            ::unlinkat(held.fd(), entry.constData(), 0);
        }
    }
}

QString besideWorkPath(const QString& target)
{
    const QFileInfo fi(target);
    for (int n = 1;; ++n) {
        const QString candidate = QDir(fi.absolutePath()).filePath(workFileName(fi.fileName(), n));
        // A dangling link is a taken name too: nothing is ever created through it.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            return candidate;
        }
    }
}

void syncPath(const QString& path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = folder ? fileCalls().openFolder(name.constData()) : ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && folder) {
        // A folder the user may write and search but not list cannot be opened: passed over, as
        // SQLite's own flush of a journal's folder passes over it. The rename or new file it was to
        // make durable has happened all the same, and is not taken for a failure.
        return;
    }
    if (fd < 0) {
        fileError(QStringLiteral("Could not open %1 to flush it").arg(path));
    }
    const int rc = fileCalls().sync(fd, path, folder);
    ::close(fd);
    if (rc != 0 && !folder) {
        fileError(QStringLiteral("Could not flush %1 to disk").arg(path));
    }
}

namespace {

// The permissions of a new file that replaces the file replaced (as lstat(2) tells it; none: no file
// is there). Only a regular file of the user's own lends its permissions: a file another user left
// at the name, open to all, must not open the user's file to all, and neither may a link whoever
// made it. A file for the user alone is so whatever stood at its name.
mode_t replacingMode(const struct stat* replaced, bool ownerOnly)
{
    if (ownerOnly) {
        return 0600;
    }
    if (replaced && S_ISREG(replaced->st_mode) && replaced->st_uid == ::geteuid()) {
        return replaced->st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

namespace {

// The permissions of a new working file (or its system backup) that replaces the file replaced, a
// regular file (as lstat(2) tells it), whose group the new file has (groupKept) or not. The user's
// own file lends its permissions whole. A league file two users of a group share stays usable by
// both: another user's file lends its group's reading and writing, never more than it gave, and
// never to another group; others get no more than the file gave and the umask gives.
mode_t workingFileMode(const struct stat& replaced, bool groupKept)
{
    const mode_t fresh = replacingMode(nullptr, false);
    const mode_t groupGiven = groupKept ? mode_t(S_IRWXG) : fresh & S_IRWXG;
    if (replaced.st_uid == ::geteuid()) {
        return replaced.st_mode & ((07777 & ~S_IRWXG) | groupGiven);
    }
    const mode_t group = replaced.st_mode & groupGiven & (S_IRGRP | S_IWGRP);
    const mode_t others = replaced.st_mode & fresh & (S_IROTH | S_IWOTH);
    return (fresh & S_IRWXU) | group | others;
}

} // namespace

void takeMode(const QString& file, const QString& replacing, bool ownerOnly)
{
    struct stat replaced
    {
    };

    const bool there = ::lstat(QFile::encodeName(replacing).constData(), &replaced) == 0;
    const QByteArray name = QFile::encodeName(file);
    if (ownerOnly || !there || !S_ISREG(replaced.st_mode)) {
        // A link put at the file's name is not followed: the file it reaches is not the one made.
        ::fchmodat(
            AT_FDCWD, name.constData(), replacingMode(there ? &replaced : nullptr, ownerOnly), AT_SYMLINK_NOFOLLOW);
        return;
    }

    // The replaced file's group: in a folder that hands its group down the file has it already;
    // elsewhere only a group the user belongs to can be given.
    struct stat made
    {
    };

    const bool groupKept = ::lstat(name.constData(), &made) == 0
        && (made.st_gid == replaced.st_gid || ::lchown(name.constData(), uid_t(-1), replaced.st_gid) == 0);
    ::fchmodat(AT_FDCWD, name.constData(), workingFileMode(replaced, groupKept), AT_SYMLINK_NOFOLLOW);
}

void replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
        std::filesystem::path(QFile::encodeName(to).toStdString()),
        ec);
    if (ec) {
        fileError(QStringLiteral("Could not put %1 in place").arg(to), ec);
    }
    fileCalls().done(FileStep::Replaced, from, to);
    syncPath(QFileInfo(to).absolutePath(), true);
}

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The source of a byte copy could not be opened or read: the fault is the source's.
[[noreturn]] void unreadable(const QString& source, int error)
{
    throw dao::Error(SQLITE_IOERR_READ, QStringLiteral("Could not read %1: %2").arg(source, systemError(error)));
}

// The prefix of a name reached through a folder the program holds open.
const char HELD_FOLDER_PREFIX[] = "/proc/self/fd/";

// The copy could not be written: the fault is its folder's, and a full disk is named as one. A folder
// held open is the folder for work files (a private copy's), named as the user knows it: its
// descriptor's name tells nothing.
[[noreturn]] void unwritable(const QString& target, int error)
{
    const QFileInfo fi(target);
    const QString folder = target.startsWith(QLatin1String(HELD_FOLDER_PREFIX))
        ? QStringLiteral("for work files (%1)").arg(QDir::toNativeSeparators(tempDir()))
        : QDir::toNativeSeparators(fi.absolutePath());
    throw dao::Error(error == ENOSPC || error == EDQUOT ? SQLITE_FULL : SQLITE_IOERR_WRITE,
        QStringLiteral("Could not write %1 in the folder %2: %3").arg(fi.fileName(), folder, systemError(error)));
}

// The bytes of the open file in, all of them, into the open file out: a short write goes on with the
// rest, and a write that fails throws with the disk's own error.
void copyBytes(int in, int out, const QString& source, const QString& target)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            unreadable(source, errno);
        }
        if (got == 0) {
            return;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = fileCalls().write(out, buffer.data() + put, size_t(got - put));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                unwritable(target, n < 0 ? errno : EIO);
            }
            put += n;
        }
    }
}

} // namespace

void copyFileBytes(const QString& source, const QString& target, CopyMode copyMode)
{
    FileKind kind = FileKind::Regular;
    Descriptor in(openRegular(source, &kind));
    if (in.fd() < 0 && (kind == FileKind::Folder || kind == FileKind::Other)) {
        throw dao::Error(NOT_A_FILE_ERROR, notAFileMessage(source, kind));
    }

    struct stat st
    {
    };

    if (in.fd() < 0 || ::fstat(in.fd(), &st) != 0) {
        unreadable(source, errno);
    }
    const mode_t mode = copyMode == CopyMode::Private ? mode_t(0600) : st.st_mode & 07777;
    // The user's alone while it is written: one who opened it then would keep reading it whatever
    // mode it ends with.
    Descriptor out(fileCalls().createFile(AT_FDCWD, QFile::encodeName(target).constData(), 0600));
    if (out.fd() < 0) {
        unwritable(target, errno);
    }
    fileCalls().done(FileStep::NewFile, target, {});
    try {
        copyBytes(in.fd(), out.fd(), source, target);
        fileCalls().done(FileStep::Copied, target, {});
        if (::fchmod(out.fd(), mode) != 0 || fileCalls().sync(out.fd(), target, false) != 0) {
            unwritable(target, errno);
        }
        if (out.close() != 0) {
            unwritable(target, errno);
        }
    } catch (...) {
        out.close();
        QFile::remove(target);
        throw;
    }
}

bool sameFile(const QString& path, const QString& other)
{
    const auto identity = identityOf(path);
    return identity && identity == identityOf(other);
}

UserFile::UserFile(QString target, Access access)
    : m_target(std::move(target))
    , m_access(access)
{
}

UserFile::~UserFile()
{
    if (!m_committed) {
        cancel();
    }
}

const QString& UserFile::target() const
{
    return m_target;
}

bool UserFile::reserve()
{
    return create();
}

// The new file is made here, for every writer (one that writes a database into it takes an empty file
// as a new one): a folder the user cannot write is found before anything is written, and named,
// rather than in the words of whatever writer would have made the file. Made exclusively, so that a
// link planted at the name is not followed, and for the user alone, so that nobody else can open it
// while it is written: a descriptor opened then would read all that is written after. The target's
// folder may be one where others may rename files: the new file and its folder are held open until
// the rename, and every later step works on them, never on a name looked up again.
bool UserFile::create()
{
    cancel();
    m_error = refusedUserFile(m_target);
    if (!m_error.isEmpty()) {
        return false;
    }
    const QFileInfo fi(m_target);
    const QByteArray folderName = QFile::encodeName(fi.absolutePath());
    m_folder = fileCalls().openFolder(folderName.constData());
    m_folderFlushable = m_folder >= 0;
    if (m_folder < 0) {
        // A folder the user may write and search but not list is held all the same; its entries'
        // flush is passed over, as SQLite passes it over.
        m_folder = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_folder >= 0) {
        m_targetName = QFile::encodeName(fi.fileName());
        for (int n = 1, taken = 0; taken < 100; ++n) {
            const QByteArray name = QFile::encodeName(workFileName(fi.fileName(), n));

            struct stat st
            {
            };

            // A dangling link is a taken name too.
            if (::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                continue;
            }
            m_fd = fileCalls().createFile(m_folder, name.constData(), 0600);
            if (m_fd >= 0) {
                m_workName = name;
                m_work = QDir(fi.absolutePath()).filePath(QFile::decodeName(name));
                m_writePath
                    = QLatin1String(HELD_FOLDER_PREFIX) + QString::number(m_folder) + u'/' + QFile::decodeName(name);
                fileCalls().done(FileStep::NewFile, m_work, {});
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
            ++taken;
        }
    }
    const int error = errno;
    release();
    const QString folder = QDir::toNativeSeparators(fi.absolutePath());
    m_error = error == EACCES || error == EPERM || error == EROFS
        ? QStringLiteral("The folder %1 cannot be written: %2.").arg(folder, systemError(error))
        : QStringLiteral("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(m_target), systemError(error));
    return false;
}

void UserFile::release()
{
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
    if (m_folder >= 0) {
        ::close(std::exchange(m_folder, -1));
    }
    m_folderFlushable = false;
}

namespace {

// The new file as the writer sees it: every write goes to the disk at once through the file rule's
// own calls, and the first one that fails is kept with its error. QFile's own buffer would carry a
// write the disk cut short without an error of its own, and a later write clears the error of an
// earlier one: either way a full disk would be told as "Unknown error", or not at all.
class WrittenFile : public QFile
{
public:
    using QFile::QFile;

    // The error of the first write that failed; 0 when none has.
    int writeError() const
    {
        return m_error;
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0) {
            return -1;
        }
        for (qint64 put = 0; put < size;) {
            const ssize_t n = fileCalls().write(int(handle()), data + put, size_t(size - put));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                m_error = n < 0 ? errno : EIO;
                return -1;
            }
            put += n;
        }
        return size;
    }

private:
    int m_error = 0;
};

} // namespace

namespace {

// Why writing failed with error: a full disk (no space, or the user's quota) named as one.
QString writeFailure(const QString& target, int error)
{
    if (error == ENOSPC || error == EDQUOT) {
        return QStringLiteral("the disk that holds %1 is full")
            .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    }
    return systemError(error);
}

} // namespace

bool UserFile::open()
{
    if (!create()) {
        return false;
    }
    // The descriptor stays the rule's own: it is flushed and renamed after the writer is done.
    m_file = std::make_unique<WrittenFile>(m_work);
    if (!m_file->open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        m_error
            = QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(m_target), m_file->errorString());
        cancel();
        return false;
    }
    return true;
}

const QString& UserFile::writePath() const
{
    return m_writePath;
}

QFile& UserFile::file()
{
    Q_ASSERT(m_file);
    return *m_file;
}

const QString& UserFile::workPath() const
{
    return m_work;
}

bool UserFile::commit()
{
    if (m_work.isEmpty()) {
        m_error = QStringLiteral("%1 was not opened for writing.").arg(QDir::toNativeSeparators(m_target));
        return false;
    }
    try {
        if (m_file) {
            const bool flushed = m_file->flush();
            const QString why = m_file->errorString();
            m_file->close();
            if (const int error = static_cast<WrittenFile&>(*m_file).writeError(); error != 0) {
                if (error == ENOSPC || error == EDQUOT) {
                    throw dao::Error(SQLITE_FULL,
                        QStringLiteral("%1 was not written: the disk that holds %2 is full.\nNothing has been "
                                       "changed; make room on that disk, then save it again.")
                            .arg(QDir::toNativeSeparators(m_target),
                                QDir::toNativeSeparators(QFileInfo(m_target).absolutePath())));
                }
                fileError(QStringLiteral("%1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(m_target), systemError(error)));
            }
            if (!flushed || m_file->error() != QFileDevice::NoError) {
                fileError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(m_target), why));
            }
        }
        if (fileCalls().sync(m_fd, m_work, false) != 0) {
            fileError(QStringLiteral("Could not flush %1 to disk").arg(m_work));
        }

        struct stat replaced
        {
        };

        const bool there = ::fstatat(m_folder, m_targetName.constData(), &replaced, AT_SYMLINK_NOFOLLOW) == 0;
        if (::fchmod(m_fd, replacingMode(there ? &replaced : nullptr, m_access == Access::Owner)) != 0) {
            fileError(QStringLiteral("Could not set the permissions of %1").arg(m_work),
                std::error_code(errno, std::generic_category()));
        }
        // The target may have become a link to the database while the file was written.
        if (const QString refused = refusedUserFile(m_target); !refused.isEmpty()) {
            throw dao::Error(SQLITE_PERM, refused);
        }
        // In a folder where others may rename files, the new file's name may have been given to
        // something else while it was written (a link to another of the user's files): only the file
        // made here is put in place.
        if (!stillMade()) {
            throw dao::Error(SQLITE_PERM, movedWhileWritten());
        }
        if (::renameat(m_folder, m_workName.constData(), m_folder, m_targetName.constData()) != 0) {
            fileError(QStringLiteral("Could not put %1 in place").arg(m_target),
                std::error_code(errno, std::generic_category()));
        }
        fileCalls().done(FileStep::Replaced, m_work, m_target);
        if (m_folderFlushable) {
            fileCalls().sync(m_folder, QFileInfo(m_target).absolutePath(), true);
        }
    } catch (const dao::Error& e) {
        m_error = e.description();
        cancel();
        return false;
    }
    m_file.reset();
    release();
    m_work.clear();
    m_writePath.clear();
    m_committed = true;
    return true;
}

int UserFile::openMadeForReading() const
{
    if (m_fd < 0) {
        return -1;
    }
    // The descriptor's own entry reaches the file made, never a name looked up again.
    const QByteArray held = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
    return ::open(held.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

bool UserFile::stillMade() const
{
    struct stat made
    {
    };

    struct stat named
    {
    };

    return m_fd >= 0 && ::fstat(m_fd, &made) == 0
        && ::fstatat(m_folder, m_workName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && made.st_dev == named.st_dev
        && made.st_ino == named.st_ino;
}

void UserFile::cancel()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (!m_work.isEmpty()) {
        // Only the file made here goes, with the journal a database writer may have left beside it;
        // whatever else stands at its name now is not the user's to remove.
        if (stillMade()) {
            ::unlinkat(m_folder, m_workName.constData(), 0);
        }
        if (m_folder >= 0) {
            ::unlinkat(m_folder, QByteArray(m_workName + "-journal").constData(), 0);
        }
        m_work.clear();
        m_writePath.clear();
    }
    release();
}

QString UserFile::errorString() const
{
    return m_error;
}

QString UserFile::movedWhileWritten() const
{
    return QStringLiteral("%1 was not written: its new file %2 was moved or replaced while it was written, by "
                          "another user or program.\nNothing has been put in its place.")
        .arg(QDir::toNativeSeparators(m_target), QDir::toNativeSeparators(m_work));
}

QString UserFile::writerFailure(const QString& said, bool* moved) const
{
    const bool away = !m_work.isEmpty() && !stillMade();
    if (moved) {
        *moved = away;
    }
    if (away) {
        return movedWhileWritten();
    }
    QString told = said;
    return m_writePath.isEmpty() ? told : told.replace(m_writePath, QDir::toNativeSeparators(m_work));
}

QString UserFile::writeError() const
{
    if (!m_file) {
        return {};
    }
    if (const int error = static_cast<const WrittenFile&>(*m_file).writeError(); error != 0) {
        return writeFailure(m_target, error);
    }
    return m_file->error() == QFileDevice::NoError ? QString() : m_file->errorString();
}

} // namespace platform
