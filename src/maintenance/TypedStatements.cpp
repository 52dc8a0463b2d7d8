#include "maintenance/TypedStatements.h"

#include <memory>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/DefinitionText.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TestHooks.h"

namespace maintenance {

namespace {

enum class Refused
{
    Nothing,
    Transaction,
    JournalMode,
};

// Refuses, while a typed statement is prepared, what would begin, end or name a transaction or a
// savepoint, and a setting of the journal mode; SQLite asks for every statement it prepares, whatever
// its spelling.
int refuse(void* refused, int action, const char* name, const char* value, const char*, const char*)
{
    if (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) {
        *static_cast<Refused*>(refused) = Refused::Transaction;
        return SQLITE_DENY;
    }
    if (action == SQLITE_PRAGMA && name && value && sqlite3_stricmp(name, "journal_mode") == 0) {
        *static_cast<Refused*>(refused) = Refused::JournalMode;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

struct Finalizer
{
    void operator()(sqlite3_stmt* st) const
    {
        sqlite3_finalize(st);
    }
};

QString refusal(Refused refused, const QString& statement)
{
    switch (refused) {
    case Refused::Transaction:
        return QStringLiteral("\"%1\" was not run: a statement typed here may not begin, end or name a "
                              "transaction or savepoint, since each statement is stored as soon as it has run.")
            .arg(statement);
    case Refused::JournalMode:
        return QStringLiteral("\"%1\" was not run: a statement typed here may not set the journal mode, which the "
                              "file keeps and every later save would follow. Reading it (PRAGMA journal_mode) is "
                              "allowed.")
            .arg(statement);
    case Refused::Nothing:
        break;
    }
    return QStringLiteral("\"%1\" was not run: a query box does not compact the file. Repair (File, Utilities) "
                          "does, with \"Compact Database File (Remove deleted records)\" ticked.")
        .arg(statement);
}

} // namespace

TypedResult runTypedStatements(const QString& text, TypedRows rows)
{
    if (!APPGLOB::gDatabase.isOpen()) {
        throw dao::Error(dao::Error::NotOpen, QStringLiteral("The database is not open."), text);
    }
    if (text.contains(QChar(0))) {
        // SQLite reads a text only up to its first NUL: what follows would be dropped unseen.
        throw dao::Error(SQLITE_AUTH,
            QStringLiteral("The text holds a NUL character, as a paste can bring in; nothing of it was run. "
                           "Remove the character and issue the text again."),
            text);
    }
    dao::noteStatementStart(text);
    dao::Database own;
    own.open(APPGLOB::gDatabase.path(), dao::Database::Mode::ReadWrite);
    sqlite3* handle = own.handle();
    Refused refused = Refused::Nothing;
    sqlite3_set_authorizer(handle, refuse, &refused); // for as long as the connection lives
    const QByteArray utf8 = text.toUtf8();
    const char* next = utf8.constData();
    const char* const end = next + utf8.size();
    TypedResult result;
    bool ranOne = false;
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle, next, int(end - next), 0, &raw, &tail);
        std::unique_ptr<sqlite3_stmt, Finalizer> st(raw);
        // Whatever the text holds, each turn moves on, and the loop ends at the text's end.
        const char* const after = tail && tail > next && tail <= end ? tail : end;
        const QString statement = QString::fromUtf8(next, int(after - next)).trimmed();
        const bool vacuum = st && dao::firstWords(statement, 1).value(0) == u"VACUUM";
        if (refused != Refused::Nothing || vacuum) {
            QString description = refusal(refused, statement);
            if (ranOne) {
                description += QStringLiteral(" The statements before it were run and stored; none after it was run.");
            }
            throw dao::Error(SQLITE_AUTH, description, text);
        }
        dao::check(handle, rc, text);
        next = after;
        if (!st) {
            continue; // blanks or a comment
        }
        const int columns = sqlite3_column_count(st.get());
        if (columns > 0) {
            result.columns.clear();
            result.rows.clear();
            for (int c = 0; c < columns; ++c) {
                result.columns << QString::fromUtf8(sqlite3_column_name(st.get(), c));
            }
        }
        result.wrote = result.wrote || !sqlite3_stmt_readonly(st.get());
        int step = sqlite3_step(st.get());
        while (step == SQLITE_ROW) {
            if (rows == TypedRows::Kept) {
                QVariantList row;
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) {
                    row << dao::columnValue(st.get(), c);
                }
                result.rows << row;
            }
            step = sqlite3_step(st.get());
        }
        dao::check(handle, step, text);
        ranOne = true;
    }
    result.changes = sqlite3_changes(handle);
    return result;
}

} // namespace maintenance
