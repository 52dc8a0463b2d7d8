#pragma once

#include <QString>
#include <QStringList>

namespace dao {
class Database;
} // namespace dao

namespace maintenance::filework {

// A work file of the salvage beside the copy (a name start-up sweeps), removed with its journal when
// it goes, also when what was to fill it fails.
class WorkFile
{
public:
    explicit WorkFile(const QString& beside);

    ~WorkFile();

    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const QString& path() const
    {
        return m_path;
    }

private:
    QString m_path;
};

// Runs definitions (of tables or indexes) in db, each as a prepared statement, which runs the one
// definition, never text after it.
void runDefinitions(dao::Database& db, const QStringList& definitions);

// Makes a file at path for the salvage to write into, unflushed: each statement a unit of its own,
// undone from memory when it fails, with cacheKiB of pages in memory; the file at source attached as
// "src", its definitions that cannot be read passed over.
void openForCopying(dao::Database& db, const QString& path, const QString& source, int cacheKiB);

} // namespace maintenance::filework
