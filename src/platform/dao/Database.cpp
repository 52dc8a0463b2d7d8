#include "platform/dao/Database.h"

#include <cstring>

#include <QFileInfo>

#include <sqlite3.h>

#include "platform/dao/Alphabet.h"
#include "platform/dao/Error.h"
#include "platform/dao/JetFunctions.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TestHooks.h"

namespace dao {

namespace {

const char HELD_FOLDER_PREFIX[] = "/proc/self/fd/";

sqlite3_vfs g_names; // the default file layer, with the full names below
int (*g_baseFullName)(sqlite3_vfs*, const char*, int, char*) = nullptr;
sqlite3_vfs* g_base = nullptr;

// A name within a folder the program holds open (/proc/self/fd/N/name) is kept as it is given: the
// system reaches the folder through the descriptor, wherever the folder is now and whatever stands at
// its old name. SQLite's own full name would follow the descriptor's link to the folder's name and
// open that name instead, and so would the journal it makes beside the file.
int fullName(sqlite3_vfs*, const char* name, int size, char* out)
{
    if (std::strncmp(name, HELD_FOLDER_PREFIX, sizeof HELD_FOLDER_PREFIX - 1) != 0) {
        return g_baseFullName(g_base, name, size, out);
    }
    const size_t length = std::strlen(name);
    if (length >= size_t(size)) {
        return SQLITE_CANTOPEN;
    }
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

// Makes the default file layer one that keeps the names of files in held folders as they are given;
// every other call is the default layer's own.
bool keepHeldFolderNames()
{
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) {
        return false;
    }
    g_baseFullName = g_base->xFullPathname;
    g_names = *g_base;
    g_names.zName = "tallyvane";
    g_names.pNext = nullptr;
    g_names.xFullPathname = fullName;
    return sqlite3_vfs_register(&g_names, 1) == SQLITE_OK;
}

// SQLite counts every allocation under one lock unless told not to, which keeps connections working
// on threads of their own (the salvage's copiers) waiting for each other; nothing here reads the
// count. It can be told only before the library starts, which the first connection does.
void configureLibrary()
{
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    static const bool held = keepHeldFolderNames();
    Q_UNUSED(held);
}

} // namespace

void check(sqlite3* db, int rc, const QString& sql)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return;
    }
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Error(ext, msg, sql);
}

void Database::Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::open(const QString& path, Mode mode)
{
    close();
    int flags = 0;
    switch (mode) {
    case Mode::ReadWrite:
    case Mode::Check:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
    case Mode::ReadDamaged:
        flags = SQLITE_OPEN_READONLY;
        break;
    case Mode::Create:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    if (mode != Mode::Create && !QFileInfo::exists(path)) {
        throw Error(SQLITE_CANTOPEN, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    configureLibrary();
    sqlite3* raw = nullptr;
    const QByteArray p = path.toUtf8();
    // URI names are taken so that a file from outside can be attached read-only ("file:...?mode=ro").
    const int rc = sqlite3_open_v2(p.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, Closer> guard(raw);
    if (rc != SQLITE_OK) {
        check(raw, rc, {});
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    if (mode == Mode::ReadDamaged) {
        // Set before the schema is first read: its errors are then passed over.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    }
    m_db = std::move(guard);
    m_path = path;
    try {
        // Reading the schema fails at once on a file that is not a database.
        try {
            queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        } catch (const Error& e) {
            // An unreadable page of the schema is what a damaged file is read despite.
            if (mode != Mode::ReadDamaged || (e.number() & 0xff) != SQLITE_CORRUPT) {
                throw;
            }
        }
        if (mode == Mode::Check) {
            execute(QStringLiteral("PRAGMA query_only = ON"));
        } else if (mode != Mode::ReadOnly && mode != Mode::ReadDamaged) {
            execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        // A commit ends by deleting the journal. Only EXTRA syncs the folder after that delete:
        // without it a power cut soon after the commit can bring the journal back, and the next
        // open rolls the committed unit out of the file again.
        execute(QStringLiteral("PRAGMA synchronous = EXTRA"));
        // A page freed by a deletion is cleared, on this file and on every file attached to it, so
        // that no deleted row lingers in the file for a repair to read back as a live one.
        execute(QStringLiteral("PRAGMA secure_delete = ON"));
        execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        registerJetFunctions(raw);
        registerAlphabet(raw);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    m_cache.clear();
    m_db.reset();
    m_depth = 0;
    m_doomed = false;
    runAfterUnit();
}

bool Database::isOpen() const
{
    return m_db != nullptr;
}

const QString& Database::path() const
{
    return m_path;
}

void Database::setSchema(std::shared_ptr<const Schema> schema)
{
    m_schema = std::move(schema);
}

const Schema* Database::schema() const
{
    return m_schema.get();
}

void Database::execute(const QString& sql, const QVariantList& params)
{
    if (params.isEmpty()) {
        if (!isOpen()) {
            throw Error(Error::NotOpen, QStringLiteral("The database is not open."), sql);
        }
        noteStatementStart(sql);
        // Several statements may stand in one text (DDL); none takes values.
        const QByteArray utf8 = sql.toUtf8();
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db.get(), utf8.constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        check(m_db.get(), rc, sql);
        return;
    }
    Statement st(*this, sql);
    st.execute(params);
}

QVariant Database::queryValue(const QString& sql, const QVariantList& params)
{
    Statement& st = cached(sql);
    st.bindAll(params);
    QVariant v;
    if (st.step()) {
        v = st.value(0);
    }
    st.reset();
    return v;
}

QList<QVariantList> Database::queryRows(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    QList<QVariantList> rows;
    while (st.step()) {
        rows.append(st.row());
    }
    return rows;
}

Statement& Database::cached(const QString& sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        it = m_cache.emplace(sql, std::make_unique<Statement>(*this, sql, true)).first;
    }
    return *it->second;
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db.get());
}

int Database::changes() const
{
    return sqlite3_changes(m_db.get());
}

int Database::transactionDepth() const
{
    return m_depth;
}

void Database::afterUnit(std::function<void()> work)
{
    m_afterUnit.push_back(std::move(work));
    runAfterUnit();
}

void Database::runAfterUnit()
{
    if (m_depth > 0) {
        return;
    }
    // Work may open a unit of its own and queue more; each piece runs once.
    while (!m_afterUnit.empty()) {
        const std::function<void()> work = std::move(m_afterUnit.front());
        m_afterUnit.erase(m_afterUnit.begin());
        try {
            work();
        } catch (...) {
            // What runs after a unit has nothing to hand a failure to.
        }
    }
}

void Database::beginUnit()
{
    if (!isOpen()) {
        throw Error(Error::NotOpen, QStringLiteral("The database is not open."));
    }
    if (m_depth == 0) {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_doomed = false;
    }
    ++m_depth;
}

void Database::endUnit(bool commit)
{
    if (m_depth <= 0) {
        return;
    }
    --m_depth;
    if (!commit) {
        m_doomed = true;
    }
    if (m_depth > 0) {
        if (commit && m_doomed) {
            throw Error(Error::TransactionDoomed, QStringLiteral("The work was undone because an inner step failed."));
        }
        return;
    }
    if (m_doomed) {
        m_doomed = false;
        if (isOpen() && !sqlite3_get_autocommit(m_db.get())) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (commit) {
            throw Error(Error::TransactionDoomed, QStringLiteral("The work was undone because an inner step failed."));
        }
        return;
    }
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (isOpen() && !sqlite3_get_autocommit(m_db.get())) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

bool Database::integrityCheck(QString* detail)
{
    return runCheck(QStringLiteral("PRAGMA integrity_check(20)"), detail);
}

bool Database::quickCheck(QString* detail)
{
    return runCheck(QStringLiteral("PRAGMA quick_check(20)"), detail);
}

bool Database::runCheck(const QString& pragma, QString* detail)
{
    const auto rows = queryRows(pragma);
    QStringList problems;
    for (const auto& r : rows) {
        problems << r.value(0).toString();
    }
    const bool ok = problems.size() == 1 && problems.first() == u"ok";
    if (detail) {
        *detail = ok ? QString() : problems.join(u'\n');
    }
    return ok;
}

void Database::compact()
{
    execute(QStringLiteral("VACUUM"));
}

void Database::copyTo(const QString& target)
{
    execute(QStringLiteral("VACUUM INTO ?"), {target});
}

bool Database::tableExists(const QString& table)
{
    return queryValue(
               QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"),
               {table})
               .toLongLong()
        > 0;
}

QStringList Database::columnNames(const QString& table)
{
    QStringList names;
    for (const auto& r : queryRows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) {
        names << r.value(0).toString();
    }
    return names;
}

int Database::userVersion()
{
    return int(queryValue(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void Database::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

sqlite3* Database::handle() const
{
    return m_db.get();
}

} // namespace dao
