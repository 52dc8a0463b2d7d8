#pragma once

#include <memory>

#include <QString>

#include <sys/types.h>

// The system calls under the file rule's own steps (the new files, the byte copy, the flushes, the
// links) and the look at a disk's room, in one place, so that a test can stand in for a folder that
// cannot be written, a disk that fills up during a copy, a folder that cannot be opened, a file system
// without hard links or a full disk, and can see the steps in the order they were taken.
namespace platform {

// A step of the file rule, told once it has been done.
enum class FileStep
{
    NewFile, // a file was created at path
    Copied, // the byte copy at path was written whole
    Replaced, // the complete file path was renamed over to
    Moved, // the file path, there before, was renamed to to
    Linked, // the file path was given the second name to
    // Never told: a stand-in records these at its sync(), so that a flush taken out takes its record.
    FileFlushed, // the file path is on disk
    FolderFlushed, // the entries of the folder path are on disk
};

class FileCalls
{
public:
    virtual ~FileCalls() = default;

    // As openat(2) of a new file for writing (O_CREAT | O_EXCL, a link at path not followed) in the
    // folder open as folder (AT_FDCWD: path as it is): a descriptor, or -1 with errno set.
    virtual int createFile(int folder, const char* path, mode_t mode);
    // As write(2): the number of bytes written, or -1 with errno set.
    virtual ssize_t write(int fd, const void* data, size_t size);
    // As fsync(2) of fd, open on the file path (on the folder path when folder is set): 0, or -1 with
    // errno set.
    virtual int sync(int fd, const QString& path, bool folder);
    // As open(2) of a folder, to flush its entries: a descriptor, or -1 with errno set.
    virtual int openFolder(const char* path);
    // As linkat(2), links followed: 0, or -1 with errno set.
    virtual int link(const char* path, const char* alias);
    // The room left on the disk that holds folder, and which disk that is: false when it cannot be
    // told.
    virtual bool diskRoom(const QString& folder, qint64* freeBytes, quint64* disk);
    // Told each step once it has been done; the real calls ignore it.
    virtual void done(FileStep step, const QString& path, const QString& to);
};

// The calls in force.
FileCalls& fileCalls();

// For tests: puts calls in place of those in force (null: the real ones) and answers those it
// replaces.
std::shared_ptr<FileCalls> setFileCalls(std::shared_ptr<FileCalls> calls);

} // namespace platform
