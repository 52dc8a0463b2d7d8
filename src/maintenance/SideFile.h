#pragma once

#include <QString>

#include "maintenance/WorkFile.h"
#include "platform/dao/Database.h"

namespace maintenance::filework {

// A side file beside the copy that one share of a table's ranges is copied into: the table as the
// copy defines it, the damaged file attached as "src". Closed and removed when it goes.
class SideFile
{
public:
    SideFile(const QString& beside, const QString& source, const QString& definition);

    const QString& path() const
    {
        return m_file.path();
    }

    dao::Database& db()
    {
        return m_db;
    }

private:
    WorkFile m_file;
    dao::Database m_db; // closed before the file is removed
};

} // namespace maintenance::filework
