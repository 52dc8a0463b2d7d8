/*
 * Opens the side file for copying with a 16384 KiB cache, then creates the table from its
 * definition.
 */
#include "maintenance/SideFile.h"

namespace maintenance::filework {

SideFile::SideFile(const QString& beside, const QString& source, const QString& definition)
    : m_file(beside)
{
    constexpr int CACHE_KIB = 16384;
    openForCopying(m_db, m_file.path(), source, CACHE_KIB);
    runDefinitions(m_db, {definition});
}

} // namespace maintenance::filework
