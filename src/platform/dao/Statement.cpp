/*
 * Wraps one prepared SQLite statement. The constructor prepares it, bind or bindAll set its
 * parameters, step walks the rows, and value/row read the current row through columnValue; reset
 * or execute rewind it. Text and blob values are bound without SQLite copying them, so their bytes
 * live in m_bound until the next rewind or full rebind. Each first step after a rewind passes
 * through noteStatementStart, where test hooks can watch the SQL or make the nth statement fail
 * with SQLITE_BUSY.
 */
#include "platform/dao/Statement.h"

#include <atomic>
#include <functional>
#include <utility>

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/TestHooks.h"

namespace dao {

namespace {

// Statements start on several threads at once (the salvage's copiers).
std::atomic<int> g_statementsStarted {0};
std::atomic<int> g_failingStatement {0};
std::atomic<bool> g_hooked {false};
std::function<void(const QString&)> g_statementHook;

} // namespace

// Restarts the count, so n is the nth statement started after this call. Passing 0 makes no
// statement fail.
void failNthStatementForTest(int n)
{
    g_statementsStarted = 0;
    g_failingStatement = n;
}

int statementsStartedForTest()
{
    return g_statementsStarted;
}

void setStatementHookForTest(std::function<void(const QString&)> hook)
{
    // The flag is cleared while the function is replaced, and it is set again only when the new
    // hook is non-empty, so an empty hook makes noteStatementStart skip the call.
    g_hooked = false;
    g_statementHook = std::move(hook);
    g_hooked = bool(g_statementHook);
}

void noteStatementStart(const QString& sql)
{
    if (g_hooked) {
        g_statementHook(sql);
    }
    const int started = ++g_statementsStarted;
    int failing = g_failingStatement;
    // The exchange clears the target, so the failure fires once even when several threads reach
    // the same count.
    if (failing > 0 && started == failing && g_failingStatement.compare_exchange_strong(failing, 0)) {
        throw Error(SQLITE_BUSY, QStringLiteral("database is locked"), sql);
    }
}

void Statement::Finalizer::operator()(sqlite3_stmt* s) const
{
    sqlite3_finalize(s);
}

Statement::Statement(Database& db, const QString& sql, bool persistent)
    : m_db(db)
    , m_sql(sql)
{
    if (!db.isOpen()) {
        throw Error(Error::NotOpen, QStringLiteral("The database is not open."), sql);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(
        db.handle(), utf8.constData(), int(utf8.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
    // The handle is owned before check may throw, so a failed prepare still has its handle
    // finalized.
    m_stmt.reset(raw);
    check(db.handle(), rc, sql);
}

Statement::~Statement() = default;

void Statement::reset()
{
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
    m_bound.clear();
}

void Statement::bind(int index, const QVariant& value)
{
    sqlite3_stmt* s = m_stmt.get();
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // Yes/No is stored as the old engine did: True -1, False 0.
            rc = sqlite3_bind_int64(s, index, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(s, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            // With SQLITE_STATIC SQLite keeps only the pointer, so the bytes must live in m_bound
            // until reset or bindAll releases them.
            m_bound.push_back(value.toByteArray());
            const QByteArray& b = m_bound.back();
            rc = sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
            break;
        }
        default: {
            if (value.typeId() == QMetaType::QString) {
                m_bound.push_back(static_cast<const QString*>(value.constData())->toUtf8());
                const QByteArray& utf8 = m_bound.back();
                rc = sqlite3_bind_text64(
                    s, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            // Dates and datetimes are bound in the same text form that toStored produces, so a
            // bound date compares equal to a stored one.
            QString text;
            if (value.typeId() == QMetaType::QDate) {
                text = value.toDate().toString(Qt::ISODate);
            } else if (value.typeId() == QMetaType::QDateTime) {
                text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            } else {
                text = value.toString();
            }
            m_bound.push_back(text.toUtf8());
            const QByteArray& utf8 = m_bound.back();
            rc = sqlite3_bind_text64(
                s, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        }
    }
    // Index 0 or an index above the parameter count is reported as an unknown parameter rather
    // than a generic SQLite error.
    if (rc == SQLITE_RANGE) {
        throw Error(Error::UnknownParameter, QStringLiteral("No parameter %1 in the statement.").arg(index), m_sql);
    }
    check(m_db.handle(), rc, m_sql);
}

void Statement::bind(const QString& name, const QVariant& value)
{
    // A name given without its colon is looked up as ":name".
    const QByteArray n = (name.startsWith(u':') ? name : u':' + name).toUtf8();
    const int index = sqlite3_bind_parameter_index(m_stmt.get(), n.constData());
    if (index == 0) {
        throw Error(Error::UnknownParameter, QStringLiteral("No parameter %1 in the statement.").arg(name), m_sql);
    }
    bind(index, value);
}

void Statement::bindAll(const QVariantList& values)
{
    // Every parameter is bound below, so the old bindings need no clearing.
    sqlite3_reset(m_stmt.get());
    const int expected = sqlite3_bind_parameter_count(m_stmt.get());
    // The value count must equal the parameter count, so both a missing and an extra value throw
    // before anything is bound.
    if (values.size() != expected) {
        throw Error(Error::UnknownParameter,
            QStringLiteral("The statement takes %1 values, %2 were given.").arg(expected).arg(values.size()),
            m_sql);
    }
    m_bound.clear(); // every old binding is replaced below before the next step
    try {
        for (int i = 0; i < values.size(); ++i) {
            bind(i + 1, values.at(i));
        }
    } catch (...) {
        reset(); // no binding may point at a released value
        throw;
    }
}

bool Statement::step()
{
    // Only the first step after a rewind counts as a statement start; later steps on the same run
    // fetch further rows and are not counted.
    if (!sqlite3_stmt_busy(m_stmt.get())) {
        noteStatementStart(m_sql);
    }
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Keep the connection's message: reset() would replace it.
    try {
        check(m_db.handle(), rc, m_sql);
    } catch (...) {
        sqlite3_reset(m_stmt.get());
        throw;
    }
    return false;
}

void Statement::execute(const QVariantList& values)
{
    bindAll(values);

    // The guard rewinds the statement even when step throws, so the next execute starts clean and
    // the statement holds no read lock.
    struct Resetter
    {
        sqlite3_stmt* s;

        ~Resetter()
        {
            sqlite3_reset(s);
        }
    } guard {m_stmt.get()};

    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt.get());
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
}

QVariant Statement::value(int column) const
{
    return columnValue(m_stmt.get(), column);
}

QVariant columnValue(sqlite3_stmt* s, int column)
{
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, column));
    case SQLITE_TEXT:
        // The byte count gives the exact length, so text that contains NUL characters is kept
        // whole.
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(s, column)), sqlite3_column_bytes(s, column)));
    // SQL NULL, and any other storage class, gives a null QVariant.
    default:
        return {};
    }
}

QVariantList Statement::row() const
{
    QVariantList out;
    const int n = columnCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        out.append(value(i));
    }
    return out;
}

const QString& Statement::sql() const
{
    return m_sql;
}

sqlite3_stmt* Statement::handle() const
{
    return m_stmt.get();
}

} // namespace dao
