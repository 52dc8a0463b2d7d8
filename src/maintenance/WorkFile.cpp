#include "maintenance/WorkFile.h"

#include <sqlite3.h>

#include "maintenance/FileSteps.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

WorkFile::WorkFile(const QString& beside)
    : m_path(platform::besideWorkPath(beside))
{
}

WorkFile::~WorkFile()
{
    removeQuietly(m_path + QStringLiteral("-journal"));
    removeQuietly(m_path);
}

// Runs definitions (of tables or indexes) in db, each as a prepared statement, which runs the one
// definition, never text after it.
void runDefinitions(dao::Database& db, const QStringList& definitions)
{
    for (const QString& sql : definitions) {
        dao::Statement(db, sql).execute();
    }
}

// Makes a file at path for the salvage to write into, unflushed: each statement a unit of its own,
// undone from memory when it fails, with cacheKiB of pages in memory; the file at source attached as
// "src", its definitions that cannot be read passed over.
void openForCopying(dao::Database& db, const QString& path, const QString& source, int cacheKiB)
{
    db.open(path, dao::Database::Mode::Create);
    db.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-cacheKiB));
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    db.execute(QStringLiteral("ATTACH ? AS src"), {readOnlyUri(source)});
}

} // namespace maintenance::filework
