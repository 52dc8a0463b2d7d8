#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/dao/Schema.h"

struct sqlite3;

namespace dao {

class Statement;

// The one open database file. Settings keep it a single durable file: rollback journal, synchronous
// EXTRA (a commit is on the disk when it returns, the journal's deletion included), foreign keys off
// (deletes cascade explicitly in the program). The Jet-compatible SQL functions are registered on
// every connection.
class Database
{
public:
    enum class Mode
    {
        ReadWrite,
        ReadOnly,
        Create,
        // For a check of the file: opened for writing, though nothing is written (query_only), since
        // SQLite's integrity_check and quick_check pass the columns' CHECK rules over on a connection
        // opened read-only. A journal or log beside the file is rolled in as any writer's would be.
        Check,
        // For reading what can be read of a damaged file: read-only, a table definition that cannot
        // be read passed over (its table is then not there to the connection), as are the other
        // errors of the schema.
        ReadDamaged,
    };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (or with Create, creates) the file; throws Error when it cannot be opened or is not a database.
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    void close(); // finalizes every cached statement; safe to call when closed
    bool isOpen() const;
    const QString& path() const;

    // The column-type map used to convert values; the frame hands in its catalogue.
    void setSchema(std::shared_ptr<const Schema> schema);
    const Schema* schema() const;

    void execute(const QString& sql, const QVariantList& params = {});
    QVariant queryValue(
        const QString& sql, const QVariantList& params = {}); // first column of the first row, null when none
    QList<QVariantList> queryRows(const QString& sql, const QVariantList& params = {});
    // A prepared statement kept for the life of the connection (the per-pitch path). The caller
    // must not keep it across close().
    Statement& cached(const QString& sql);

    qint64 lastInsertId() const;
    int changes() const;

    // Transaction depth: Transaction objects nest; only the outermost one talks to SQLite.
    int transactionDepth() const;
    // Runs work once the outermost unit has ended (committed or rolled back), or at once when none
    // is open. For what waits on a person, such as a message box: the file must not stay locked
    // meanwhile. A failure of work is not passed on.
    void afterUnit(std::function<void()> work);

    // Runs PRAGMA integrity_check; true when the file is sound, otherwise the first problems in *detail.
    bool integrityCheck(QString* detail = nullptr);
    // PRAGMA quick_check: every page and record well formed, without comparing indexes to their
    // tables; fast enough for every start.
    bool quickCheck(QString* detail = nullptr);
    void compact(); // VACUUM
    // A consistent copy of the whole file into target (which must not exist): VACUUM INTO.
    void copyTo(const QString& target);

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table); // as stored, in order
    int userVersion();
    void setUserVersion(int version);

    sqlite3* handle() const;

private:
    friend class Transaction;
    bool runCheck(const QString& pragma, QString* detail);
    void beginUnit();
    void endUnit(bool commit);
    void runAfterUnit(); // when no unit is open

    struct Closer
    {
        void operator()(sqlite3* db) const;
    };

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
    std::shared_ptr<const Schema> m_schema;
    std::map<QString, std::unique_ptr<Statement>> m_cache;
    int m_depth = 0;
    bool m_doomed = false;
    std::vector<std::function<void()>> m_afterUnit;
};

// Throws Error built from the connection's last error when rc is not OK/ROW/DONE.
void check(sqlite3* db, int rc, const QString& sql);

} // namespace dao
