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

// Steps of SQLite's engine between two questions whether a typed statement may go on: often enough
// for a window to answer at once, seldom enough to cost nothing.
constexpr int STEPS_BETWEEN_LOOKS = 5000;

int textsRunning = 0;

// Counts a text as running from its connection's opening to its return, however it returns.
struct TextRunning
{
    TextRunning()
    {
        ++textsRunning;
    }

    ~TextRunning()
    {
        --textsRunning;
    }

    TextRunning(const TextRunning&) = delete;
    TextRunning& operator=(const TextRunning&) = delete;
};

// The error number of a query refused where no rows are shown.
constexpr int SELECT_REFUSED = 3065;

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

// Nonzero stops the statement under way. Nothing may be thrown through SQLite: a failure to ask
// stops it too.
int look(void* keepRunning)
{
    try {
        return (*static_cast<const KeepRunning*>(keepRunning))() ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

struct Finalizer
{
    void operator()(sqlite3_stmt* st) const
    {
        sqlite3_finalize(st);
    }
};

// One statement of a text, prepared (no statement for blanks or a comment) or failed to prepare.
struct Prepared
{
    std::unique_ptr<sqlite3_stmt, Finalizer> st;
    int rc = SQLITE_OK;
    const char* after = nullptr; // where the next statement begins
    QString text; // as typed, without its blanks and its closing semicolon
};

// The end of the statement that begins at next, however far its prepare came: at the semicolon that
// completes it, or the text's end.
const char* statementEnd(const char* next, const char* from, const char* end)
{
    for (const char* p = from; p < end; ++p) {
        if (*p == ';' && sqlite3_complete(QByteArray(next, int(p + 1 - next)).constData())) {
            return p + 1;
        }
    }
    return end;
}

Prepared prepareNext(sqlite3* handle, const char* next, const char* end)
{
    Prepared p;
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    p.rc = sqlite3_prepare_v3(handle, next, int(end - next), 0, &raw, &tail);
    p.st.reset(raw);
    // Whatever the text holds, each turn moves on, and the loop ends at the text's end.
    p.after = tail && tail > next && tail <= end ? tail : end;
    const char* const named = p.rc == SQLITE_OK ? p.after : statementEnd(next, next, end);
    p.text = QString::fromUtf8(next, int(named - next)).trimmed();
    while (p.text.endsWith(u';')) {
        p.text.chop(1);
        p.text = p.text.trimmed();
    }
    return p;
}

// A query: it returns rows and changes nothing. A PRAGMA is no query, though many return rows.
bool isQuery(const Prepared& p)
{
    return p.st && sqlite3_column_count(p.st.get()) > 0 && sqlite3_stmt_readonly(p.st.get())
        && dao::firstWords(p.text, 1).value(0) != u"PRAGMA";
}

QString beforeIt(bool ranOne)
{
    return ranOne ? QStringLiteral(" The statements before it were run and stored; none after it was run.") : QString();
}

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

QString queryRefusal(const QString& statement, bool ranOne)
{
    return QStringLiteral("Cannot execute a select query. \"%1\" returns rows, which this box does not show.")
               .arg(statement)
        + (ranOne ? beforeIt(true) : QStringLiteral(" Nothing of the text was run."));
}

// The error of a statement that failed, once it is told which statement it was and what was stored.
dao::Error failure(sqlite3* handle, int rc, const QString& statement, bool ranOne, const QString& text)
{
    const int number = sqlite3_extended_errcode(handle);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    if ((number & 0xff) == SQLITE_INTERRUPT) {
        return dao::Error(number,
            QStringLiteral("\"%1\" was stopped before it finished and stored nothing.").arg(statement)
                + (ranOne ? beforeIt(true) : QStringLiteral(" Nothing of the text was stored.")),
            text);
    }
    if (!ranOne) {
        return dao::Error(number, message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message, text);
    }
    return dao::Error(number, QStringLiteral("\"%1\" failed: %2.").arg(statement, message) + beforeIt(true), text);
}

} // namespace

TypedError::TypedError(const dao::Error& error, TypedResult stored)
    : dao::Error(error)
    , m_stored(std::move(stored))
{
}

const TypedResult& TypedError::stored() const
{
    return m_stored;
}

bool typedTextRunning()
{
    return textsRunning > 0;
}

TypedResult runTypedStatements(const QString& text, TypedRows rows, const KeepRunning& keepRunning)
{
    TypedResult result;
    if (!APPGLOB::gDatabase.isOpen()) {
        throw TypedError(dao::Error(dao::Error::NotOpen, QStringLiteral("The database is not open."), text), result);
    }
    if (text.contains(QChar(0))) {
        // SQLite reads a text only up to its first NUL: what follows would be dropped unseen.
        throw TypedError(dao::Error(SQLITE_AUTH,
                             QStringLiteral("The text holds a NUL character, as a paste can bring in; nothing of it "
                                            "was run. Remove the character and issue the text again."),
                             text),
            result);
    }
    const TextRunning running;
    dao::Database own;
    try {
        dao::noteStatementStart(text);
        own.open(APPGLOB::gDatabase.path(), dao::Database::Mode::ReadWrite);
    } catch (const dao::Error& e) {
        throw TypedError(e, result);
    }
    sqlite3* handle = own.handle();
    Refused refused = Refused::Nothing;
    sqlite3_set_authorizer(handle, refuse, &refused); // for as long as the connection lives
    if (keepRunning) {
        sqlite3_progress_handler(handle, STEPS_BETWEEN_LOOKS, look, const_cast<KeepRunning*>(&keepRunning));
    }
    const QByteArray utf8 = text.toUtf8();
    const char* const begin = utf8.constData();
    const char* const end = begin + utf8.size();

    if (rows == TypedRows::Refused) {
        // A query is found before anything runs, as far as the statements can be prepared before the
        // ones ahead of them have run (a statement on a table the text creates cannot); the rest are
        // looked at as they come.
        for (const char* next = begin; next < end;) {
            const Prepared p = prepareNext(handle, next, end);
            if (p.rc != SQLITE_OK) {
                break;
            }
            if (isQuery(p)) {
                throw TypedError(dao::Error(SELECT_REFUSED, queryRefusal(p.text, false), text), result);
            }
            next = p.after;
        }
        refused = Refused::Nothing;
    }

    bool ranOne = false;
    for (const char* next = begin; next < end;) {
        const Prepared p = prepareNext(handle, next, end);
        sqlite3_stmt* const st = p.st.get();
        const bool vacuum = st && dao::firstWords(p.text, 1).value(0) == u"VACUUM";
        if (refused != Refused::Nothing || vacuum) {
            throw TypedError(dao::Error(SQLITE_AUTH, refusal(refused, p.text) + beforeIt(ranOne), text), result);
        }
        if (p.rc != SQLITE_OK) {
            throw TypedError(failure(handle, p.rc, p.text, ranOne, text), result);
        }
        next = p.after;
        if (!st) {
            continue; // blanks or a comment
        }
        if (sqlite3_bind_parameter_count(st) > 0) {
            // Run, its parameter would be stored as NULL.
            throw TypedError(dao::Error(SQLITE_AUTH,
                                 QStringLiteral("\"%1\" was not run: it holds a parameter (?, ?1, :name, @name or "
                                                "$name), and a query box has no way to give its value. Write the "
                                                "value into the statement itself.")
                                         .arg(p.text)
                                     + beforeIt(ranOne),
                                 text),
                result);
        }
        if (rows == TypedRows::Refused && isQuery(p)) {
            throw TypedError(dao::Error(SELECT_REFUSED, queryRefusal(p.text, ranOne), text), result);
        }
        const int columns = sqlite3_column_count(st);
        if (columns > 0) {
            result.columns.clear();
            result.rows.clear();
            result.rowsLeft = false;
            for (int c = 0; c < columns; ++c) {
                result.columns << QString::fromUtf8(sqlite3_column_name(st, c));
            }
        }
        result.wrote = result.wrote || !sqlite3_stmt_readonly(st);
        int step = sqlite3_step(st);
        while (step == SQLITE_ROW) {
            if (rows == TypedRows::Kept) {
                if (result.rows.size() >= TYPED_ROWS_KEPT) {
                    result.rowsLeft = true; // and left unread
                    step = SQLITE_DONE;
                    break;
                }
                QVariantList row;
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) {
                    row << dao::columnValue(st, c);
                }
                result.rows << row;
            }
            step = sqlite3_step(st);
        }
        if (step != SQLITE_DONE) {
            throw TypedError(failure(handle, step, p.text, ranOne, text), result);
        }
        ranOne = true;
        result.changes = sqlite3_changes(handle);
    }
    return result;
}

} // namespace maintenance
