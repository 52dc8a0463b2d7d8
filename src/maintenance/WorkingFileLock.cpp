/*
 * Opens its own connection and takes the write lock at once.
 */
#include "maintenance/WorkingFileLock.h"

namespace maintenance::filework {

WorkingFileLock::WorkingFileLock(const QString& path)
{
    m_db.open(path);
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

} // namespace maintenance::filework
