#pragma once

#include <QString>

#include "platform/dao/Database.h"

namespace maintenance::filework {

// Keeps every other connection from writing to the working file while it is copied and replaced: a
// connection of its own holding SQLite's write lock (a write transaction that writes nothing; others
// may still read). Taking it first rolls back into the file what a connection that died while
// writing left in the journal.
class WorkingFileLock
{
public:
    // Throws dao::Error: SQLITE_BUSY while another connection writes to the file; the open's own
    // error for a file SQLite cannot open.
    explicit WorkingFileLock(const QString& path);

    // Closing the connection ends the empty transaction and the lock.
    ~WorkingFileLock() = default;
    WorkingFileLock(const WorkingFileLock&) = delete;
    WorkingFileLock& operator=(const WorkingFileLock&) = delete;

private:
    dao::Database m_db;
};

} // namespace maintenance::filework
