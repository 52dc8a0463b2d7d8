#pragma once

#include <cstring>
#include <string>

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

// The files a user may pick that are not regular files, and a regular file too large to be what
// its name says.
enum class SpecialFile
{
    Folder,
    Pipe,
    Device, // a character device like /dev/null, made in the test's folder (needs root)
    Socket,
    Oversized, // a sparse regular file of the size asked for
};

inline const char* specialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Folder:
        return "Folder";
    case SpecialFile::Pipe:
        return "Pipe";
    case SpecialFile::Device:
        return "Device";
    case SpecialFile::Socket:
        return "Socket";
    case SpecialFile::Oversized:
        return "Oversized";
    }
    return "";
}

// Makes a file of kind at path. Empty when done; otherwise why it could not be made (a test skips
// then).
inline std::string makeSpecialFile(const QString& path, SpecialFile kind, qint64 size = 0)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case SpecialFile::Folder:
        return QDir().mkpath(path) ? std::string() : "no folder made";
    case SpecialFile::Pipe:
        return ::mkfifo(name.constData(), 0600) == 0 ? std::string() : std::strerror(errno);
    case SpecialFile::Device:
        // The null device's numbers: nothing is harmed should a faulty writer open it.
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
            ? std::string()
            : std::string("no device made: ") + std::strerror(errno);
    case SpecialFile::Socket: {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path) {
            return "the socket's path is too long";
        }
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const std::string why = rc == 0 ? std::string() : std::strerror(errno);
        ::close(fd); // the name stays in the folder
        return why;
    }
    case SpecialFile::Oversized: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size) ? std::string() : "no file made";
    }
    }
    return "unknown kind";
}

} // namespace testsupport
