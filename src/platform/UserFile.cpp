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
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        const bool stale = forName.isEmpty() ? m.hasMatch() || repairWork(name)
                                             : m.hasMatch() && m.captured(1) == workFileStem(forName);
        if (stale) {
            QFile::remove(dir.filePath(name));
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

void takeMode(const QString& file, const QString& replacing, bool ownerOnly)
{
    if (QFileInfo::exists(replacing)) {
        QFile::setPermissions(file, QFile::permissions(replacing));
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(file).constData(), (ownerOnly ? 0600 : 0666) & ~mask);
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

// The copy could not be written: the fault is its folder's, and a full disk is named as one.
[[noreturn]] void unwritable(const QString& target, int error)
{
    const QFileInfo fi(target);
    throw dao::Error(error == ENOSPC || error == EDQUOT ? SQLITE_FULL : SQLITE_IOERR_WRITE,
        QStringLiteral("Could not write %1 in the folder %2: %3")
            .arg(fi.fileName(), QDir::toNativeSeparators(fi.absolutePath()), systemError(error)));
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
    Descriptor out(fileCalls().createFile(QFile::encodeName(target).constData(), mode));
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
    const int fd = create();
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

int UserFile::create()
{
    cancel();
    m_error = refusedUserFile(m_target);
    if (!m_error.isEmpty()) {
        return -1;
    }
    // The new file is made here, for every writer (one that writes a database into it takes an empty
    // file as a new one): a folder the user cannot write is found before anything is written, and
    // named, rather than in the words of whatever writer would have made the file. Made exclusively,
    // so that a link planted at the name is not followed.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString work = besideWorkPath(m_target);
        const int fd = fileCalls().createFile(QFile::encodeName(work).constData(), 0666);
        if (fd >= 0) {
            m_work = work;
            fileCalls().done(FileStep::NewFile, m_work, {});
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_target).absolutePath());
    m_error = errno == EACCES || errno == EPERM || errno == EROFS
        ? QStringLiteral("The folder %1 cannot be written: %2.").arg(folder, systemError(errno))
        : QStringLiteral("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(m_target), systemError(errno));
    return -1;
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

bool UserFile::open()
{
    const int fd = create();
    if (fd < 0) {
        return false;
    }
    m_file = std::make_unique<WrittenFile>(m_work);
    if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        m_error
            = QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(m_target), m_file->errorString());
        ::close(fd);
        cancel();
        return false;
    }
    return true;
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
        syncPath(m_work, false);
        takeMode(m_work, m_target, m_access == Access::Owner);
        // The target may have become a link to the database while the file was written.
        if (const QString refused = refusedUserFile(m_target); !refused.isEmpty()) {
            throw dao::Error(SQLITE_PERM, refused);
        }
        replaceFile(m_work, m_target);
    } catch (const dao::Error& e) {
        m_error = e.description();
        cancel();
        return false;
    }
    m_file.reset();
    m_work.clear();
    m_committed = true;
    return true;
}

void UserFile::cancel()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (!m_work.isEmpty()) {
        QFile::remove(m_work);
        QFile::remove(m_work + QStringLiteral("-journal"));
        m_work.clear();
    }
}

QString UserFile::errorString() const
{
    return m_error;
}

} // namespace platform
