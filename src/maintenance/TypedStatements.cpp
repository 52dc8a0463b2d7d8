#include "maintenance/TypedStatements.h"

#include <memory>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/TestHooks.h"

namespace maintenance {

namespace {

// Refuses, while a typed statement is prepared, what would begin, end or name a transaction or a
// savepoint; SQLite asks for every statement it prepares, whatever its spelling.
int refuseTransactions(void* refused, int action, const char*, const char*, const char*, const char*)
{
    if (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) {
        *static_cast<bool*>(refused) = true;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// The refusal stays in force while the text runs (a statement prepared again after a change of the
// tables is asked for again) and is lifted on every way out.
class Refusal
{
public:
    explicit Refusal(sqlite3* db)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db, refuseTransactions, &refused);
    }

    ~Refusal()
    {
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    }

    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

    bool refused = false;

private:
    sqlite3* m_db;
};

struct Finalizer
{
    void operator()(sqlite3_stmt* st) const
    {
        sqlite3_finalize(st);
    }
};

} // namespace

void runTypedStatements(dao::Database& db, const QString& text)
{
    if (!db.isOpen()) {
        throw dao::Error(dao::Error::NotOpen, QStringLiteral("The database is not open."), text);
    }
    dao::noteStatementStart(text);
    sqlite3* handle = db.handle();
    const QByteArray utf8 = text.toUtf8();
    const char* next = utf8.constData();
    const char* const end = next + utf8.size();
    Refusal refusal(handle);
    bool ranOne = false;
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle, next, int(end - next), 0, &raw, &tail);
        std::unique_ptr<sqlite3_stmt, Finalizer> st(raw);
        const QString statement = QString::fromUtf8(next, int((tail ? tail : end) - next)).trimmed();
        if (refusal.refused) {
            QString description
                = QStringLiteral("\"%1\" was not run: a statement typed here may not begin, end or name a "
                                 "transaction or savepoint, since each statement is stored as soon as it has run.")
                      .arg(statement);
            if (ranOne) {
                description += QStringLiteral(" The statements before it were run and stored; none after it was run.");
            }
            throw dao::Error(SQLITE_AUTH, description, text);
        }
        dao::check(handle, rc, text);
        next = tail ? tail : end;
        if (!st) {
            continue; // blanks or a comment
        }
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW) {
            step = sqlite3_step(st.get());
        }
        dao::check(handle, step, text);
        ranOne = true;
    }
}

} // namespace maintenance
