/*
 * Forwards each file call straight to the system call it names, and keeps one process-wide
 * FileCalls object that fileCalls() answers and setFileCalls() swaps, so a replacement takes
 * effect for every later caller at once.
 */
#include "platform/FileCalls.h"

#include <utility>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

std::shared_ptr<FileCalls>& current()
{
    // Built on first use, so fileCalls() never finds it null; setFileCalls keeps it set by putting
    // the real calls back when given null.
    static std::shared_ptr<FileCalls> calls = std::make_shared<FileCalls>();
    return calls;
}

} // namespace

int FileCalls::createFile(int folder, const char* path, mode_t mode)
{
    return ::openat(folder, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

ssize_t FileCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int FileCalls::sync(int fd, const QString&, bool)
{
    return ::fsync(fd);
}

int FileCalls::openFolder(const char* path)
{
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileCalls::link(const char* path, const char* alias)
{
    return ::linkat(AT_FDCWD, path, AT_FDCWD, alias, AT_SYMLINK_FOLLOW);
}

bool FileCalls::diskRoom(const QString& folder, qint64* freeBytes, quint64* disk)
{
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs room = {};
    struct stat st = {};
    // Both calls must succeed; when either fails, neither output is touched.
    if (::statvfs(name.constData(), &room) != 0 || ::stat(name.constData(), &st) != 0) {
        return false;
    }
    *freeBytes = qint64(room.f_bavail) * qint64(room.f_frsize);
    *disk = quint64(st.st_dev);
    return true;
}

void FileCalls::done(FileStep, const QString&, const QString&)
{
}

FileCalls& fileCalls()
{
    return *current();
}

std::shared_ptr<FileCalls> setFileCalls(std::shared_ptr<FileCalls> calls)
{
    // The calls replaced are handed back so that a test can restore them.
    return std::exchange(current(), calls ? std::move(calls) : std::make_shared<FileCalls>());
}

} // namespace platform
