#pragma once

#include <QString>

class QFile;

// What a name the user picked stands for. Every file read from outside is a regular file (links
// followed) before it is opened: opening a pipe waits for a writer that never comes, and a device
// or a socket holds nothing to read. A file written for the user never replaces anything but a
// regular file or a link (platform::UserFile).
namespace platform {

enum class FileKind
{
    None, // nothing there (or a dangling link, with links followed)
    Regular,
    Link, // only when links are not followed
    Folder,
    Other, // a device, a pipe or a socket
};

FileKind fileKind(const QString& path, bool followLinks = true);

// What the user is told of a name that is a folder or another file that is not a regular one:
// "<path> is a folder, not a file." or "<path> is not a regular file."; empty for any other kind.
QString notAFileMessage(const QString& path, FileKind kind);

// Empty when path names a regular file, links followed; otherwise why it cannot be read: missing
// when nothing is there, else notAFileMessage.
QString unreadableFileProblem(const QString& path, const QString& missing);

// Opens path for reading without waiting, and answers a descriptor of the regular file it names
// (links followed). The kind is checked on the descriptor itself: a pipe or a device that takes the
// name after any check before is refused, never waited on or read. -1 otherwise, with *kind what
// stands at path: a folder or another file that is not a regular one; nothing; or a regular file
// that could not be opened, with errno set.
int openRegular(const QString& path, FileKind* kind);

// Opens file (at its fileName()) for reading when it is a regular file, links followed, as
// openRegular does. False with *problem (unreadableFileProblem's text, or why the open failed).
bool openRegularFile(QFile& file, QString* problem);

} // namespace platform
