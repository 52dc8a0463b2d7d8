#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/FileCalls.h"

namespace testsupport {

// The faults a FileRuleLayer makes.
struct FileFaults
{
    // A byte copy meets a disk with less room than it needs: its first write is cut short
    // halfway and every write after it fails with this error (ENOSPC: no space left; EROFS: the
    // file system went read-only). 0: none.
    int copyError = 0;
    // Every folder's open for its flush fails (EACCES), as for a folder the user may write and
    // search but not list.
    bool folderUnopenable = false;
    // Hard links fail (EPERM), as on a FAT or exFAT stick.
    bool noHardLinks = false;
    // Every new file's creation fails with this error (EACCES: a folder the user may not write,
    // which a folder's mode cannot make for a test run as root; EROFS: a read-only file system).
    // 0: none.
    int createError = 0;
    // Every write takes at most half of what it is given, as a write that a signal interrupts, or
    // one to a network file system, may: a copy must go on with the rest.
    bool shortWrites = false;
};

// The file rule's own system calls (platform::FileCalls) as a test needs them: the disk, folder and
// file system faults that CI cannot make with a mount (it may run as root, where a folder's mode
// stops nothing), and a record of the steps taken, each flush recorded as it is made. Installed for
// its lifetime; the calls it replaced come back afterwards.
class FileRuleLayer
{
public:
    struct Step
    {
        platform::FileStep step;
        QString path;
        QString to;
    };

    explicit FileRuleLayer(FileFaults faults = {});
    ~FileRuleLayer();
    FileRuleLayer(const FileRuleLayer&) = delete;
    FileRuleLayer& operator=(const FileRuleLayer&) = delete;

    const QList<Step>& steps() const;
    // What the steps left that a power cut could lose, one line each: a rename, link or new file
    // not followed by a flush of its folder; a byte copy not followed by a flush of the file; a file
    // put in place over another before it was flushed (unless it was a second name of a file); a
    // flush told as a step (done()) rather than made (sync()). Empty when every step is durable.
    QStringList notDurable() const;

private:
    class Calls;
    std::shared_ptr<Calls> m_calls;
    std::shared_ptr<platform::FileCalls> m_previous;
};

} // namespace testsupport
