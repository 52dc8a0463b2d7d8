/*
 * Tells what a path names by stat or lstat, words the message for a name that is not a regular
 * file, and opens a regular file for reading without blocking. openRegular checks the kind on the
 * open descriptor rather than on the name; openRegularFile first asks unreadableFileProblem by
 * name, then opens through openRegular and hands the descriptor to a QFile that closes it.
 */
#include "platform/FileKind.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Only these three kinds are told apart; a device, a pipe and a socket all fall to Other.
FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISLNK(mode)) {
        return FileKind::Link;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Folder;
    }
    return FileKind::Other;
}

} // namespace

FileKind fileKind(const QString& path, bool followLinks)
{
    struct stat st
    {
    };

    // An empty name reads as nothing there, without any system call.
    if (path.isEmpty()) {
        return FileKind::None;
    }
    const QByteArray name = QFile::encodeName(path);
    // lstat reports a link itself as Link; stat follows it, so a dangling link fails and reads as
    // None.
    const int rc = followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    return rc == 0 ? kindOf(st.st_mode) : FileKind::None;
}

QString notAFileMessage(const QString& path, FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(path));
    case FileKind::Other:
        return QStringLiteral("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
    case FileKind::None:
    case FileKind::Regular:
    case FileKind::Link:
        break;
    }
    return {};
}

QString unreadableFileProblem(const QString& path, const QString& missing)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Regular) {
        return {};
    }
    return kind == FileKind::None ? missing : notAFileMessage(path, kind);
}

int openRegular(const QString& path, FileKind* kind)
{
    *kind = FileKind::Regular;
    // O_NONBLOCK keeps the open itself from waiting on a pipe; it is taken off a regular file's
    // descriptor, where it means nothing to a read anyway.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all: it is named as what it is.
        const int error = errno;
        *kind = fileKind(path);
        // errno is saved across fileKind, whose stat may overwrite it, so the caller still sees
        // the open's own error.
        errno = error;
        return -1;
    }

    struct stat st
    {
    };

    // If fstat itself fails, st stays zero-filled and the kind reads as Other.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *kind = S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
        ::close(fd);
        return -1;
    }
    // The flag is cleared only when F_GETFL succeeds; the descriptor is returned either way.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

bool openRegularFile(QFile& file, QString* problem)
{
    const QString path = file.fileName();
    const QString shown = QDir::toNativeSeparators(path);
    QString why = unreadableFileProblem(path, QStringLiteral("%1 does not exist.").arg(shown));
    if (why.isEmpty()) {
        FileKind kind = FileKind::Regular;
        const int fd = openRegular(path, &kind);
        // Folder or Other means the name was not a regular file when opened; otherwise errno from
        // the failed open tells why.
        if (fd < 0 && (kind == FileKind::Folder || kind == FileKind::Other)) {
            why = notAFileMessage(path, kind);
        } else if (fd < 0) {
            why = QStringLiteral("%1 cannot be read: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        } else if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            return true;
        } else {
            why = QStringLiteral("%1 cannot be read: %2").arg(shown, file.errorString());
            ::close(fd);
        }
    }
    // problem may be null, and the caller then learns only that the open failed.
    if (problem) {
        *problem = why;
    }
    return false;
}

} // namespace platform
