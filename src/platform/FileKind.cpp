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

    if (path.isEmpty()) {
        return FileKind::None;
    }
    const QByteArray name = QFile::encodeName(path);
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

bool openRegularFile(QFile& file, QString* problem)
{
    const QString path = file.fileName();
    const QString shown = QDir::toNativeSeparators(path);
    QString why = unreadableFileProblem(path, QStringLiteral("%1 does not exist.").arg(shown));
    if (why.isEmpty()) {
        // O_NONBLOCK keeps the open itself from waiting on a pipe put in the file's place since the check.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            why = QStringLiteral("%1 cannot be read: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            struct stat st
            {
            };

            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                why = notAFileMessage(path, FileKind::Other);
            } else if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) {
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            }
            if (why.isEmpty() && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                return true;
            }
            if (why.isEmpty()) {
                why = QStringLiteral("%1 cannot be read: %2").arg(shown, file.errorString());
            }
            ::close(fd);
        }
    }
    if (problem) {
        *problem = why;
    }
    return false;
}

} // namespace platform
