/*
 * Decides whether a database file from outside may be read, and bounds how long that takes.
 * foreignFileProblem sets a Deadline on the connection and runs checkedFile. checkedFile lists the
 * schema, refuses objects that carry SQL, has soundFile check the pages, refuses computed columns,
 * then matches each wanted table and column against its declared affinity. A reason is thrown as a
 * Problem and returned as text, and a database error is turned into words by foreignFileError.
 * Deadlines on one connection nest through a shared map of the innermost guard for each handle.
 */
#include "platform/dao/ForeignFile.h"

#include <map>

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/DefinitionText.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/WholeFileCheck.h"

namespace dao {

namespace {

// SQLite runs the handler after this many steps of a statement's program: often enough to stop
// within a few milliseconds of the limit, rarely enough to cost nothing.
constexpr int STEPS_BETWEEN_CHECKS = 1000;
constexpr auto BASE_LIMIT = std::chrono::seconds(60);
constexpr qint64 BYTES_PER_EXTRA_SECOND = 4 * 1024 * 1024;
// namedFew lists at most this many names: seven objects read as the first five and " and 2 more".
constexpr int NAMED_OBJECTS = 5;

// Why a column declared as `declared` cannot hold the kind of value expected; empty when it can.
QString kindProblem(ValueKind kind, const QString& declared)
{
    // Only the affinity matters, so "VARCHAR(10)" (TEXT) fails Whole, and a NUMERIC column or one
    // with no affinity passes every kind.
    const QString a = declaredAffinity(declared);
    switch (kind) {
    case ValueKind::Any:
        return {};
    case ValueKind::Whole:
        return a == u"TEXT" || a == u"REAL" ? QStringLiteral("a whole number") : QString();
    case ValueKind::Number:
        return a == u"TEXT" ? QStringLiteral("a number") : QString();
    case ValueKind::Text:
        return a == u"INTEGER" || a == u"REAL" ? QStringLiteral("a text") : QString();
    }
    return {};
}

QString namedFew(const QStringList& names)
{
    if (names.size() <= NAMED_OBJECTS) {
        return names.join(QStringLiteral(", "));
    }
    return names.mid(0, NAMED_OBJECTS).join(QStringLiteral(", "))
        + QStringLiteral(" and %1 more").arg(names.size() - NAMED_OBJECTS);
}

// Thrown inside checkedFile to stop at the first reason found, and caught only by
// foreignFileProblem.
struct Problem
{
    QString reason;
};

// Whether the file attached as schemaName passes the check. A file opened on its own that the
// connection may write is checked in parts side by side (checkWholeFile), under the same limit and
// held to its CHECK rules as the PRAGMA on that connection holds it.
bool soundFile(Database& db, const QString& schemaName, FileCheck check, std::chrono::milliseconds limit)
{
    const QByteArray schema = schemaName.toUtf8();
    const char* file = sqlite3_db_filename(db.handle(), schema.constData());
    if (schemaName == u"main" && file && *file && sqlite3_db_readonly(db.handle(), schema.constData()) == 0) {
        WholeFileCheck whole;
        whole.indexes = check == FileCheck::Full;
        whole.limit = limit;
        return checkWholeFile(QString::fromUtf8(file), whole).isEmpty();
    }
    // The argument caps how many problems are listed; a sound file answers with the single row
    // "ok", and anything else counts as damage.
    const auto checked = db.queryRows(
        QStringLiteral("PRAGMA %1.%2(20)")
            .arg(quoteIdent(schemaName),
                check == FileCheck::Full ? QStringLiteral("integrity_check") : QStringLiteral("quick_check")));
    return checked.size() == 1 && checked.constFirst().value(0).toString() == u"ok";
}

QString checkedFile(Database& db,
    const QString& schemaName,
    const QList<ForeignTable>& tables,
    FileCheck check,
    Views views,
    std::chrono::milliseconds limit)
{
    const QString schema = quoteIdent(schemaName);
    // Reading the schema fails at once on a file that is no database, or whose schema is damaged.
    const auto objects = db.queryRows(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_schema").arg(schema));

    QStringList running;
    QHash<QString, QString> tableNames; // lower-case name -> name as stored
    for (const auto& o : objects) {
        const QString type = o.value(0).toString();
        const QString name = o.value(1).toString();
        // sqlite_schema gives a virtual table the type "table", so only its CREATE text tells it
        // apart.
        const bool isVirtual = definitionKind(o.value(2).toString()) == DefinitionKind::VirtualTable;
        // Triggers are always refused and views only when Refused. Left views and indexes fall
        // through, and neither is added to tableNames.
        if ((type == u"view" && views == Views::Refused) || type == u"trigger") {
            running << type + u' ' + name;
        } else if (type == u"table" && isVirtual) {
            running << QStringLiteral("virtual table ") + name;
        } else if (type == u"table") {
            // Keyed in lower case so a wanted table matches whatever letter case the file stores
            // its name in.
            tableNames.insert(name.toLower(), name);
        }
    }
    if (!running.isEmpty()) {
        throw Problem {QStringLiteral("it holds %1 (%2), which run SQL of their own when it is read; a file of "
                                      "Tallyvane has none")
                           .arg(views == Views::Refused ? QStringLiteral("views or triggers")
                                                        : QStringLiteral("triggers or virtual tables"),
                               namedFew(running))};
    }

    // Runs after the schema scan, so a file holding triggers is refused before its pages are read
    // whole.
    if (!soundFile(db, schemaName, check, limit)) {
        throw Problem {QStringLiteral("it is damaged")};
    }

    for (const QString& table : tableNames) {
        // A hidden column is a generated one here, because virtual tables were refused above; the
        // first one found ends the check.
        for (const auto& c : db.queryRows(
                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?, ?) WHERE hidden <> 0"), {table, schemaName})) {
            throw Problem {QStringLiteral("its table %1 computes column %2 with SQL of its own")
                               .arg(table, c.value(0).toString())};
        }
    }

    for (const ForeignTable& t : tables) {
        const auto stored = tableNames.constFind(t.name.toLower());
        if (stored == tableNames.cend()) {
            if (t.optional) {
                continue;
            }
            throw Problem {QStringLiteral("it has no table %1").arg(t.name)};
        }
        QHash<QString, QString> declared; // lower-case column name -> declared type
        for (const auto& c : db.queryRows(
                 QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {stored.value(), schemaName})) {
            declared.insert(c.value(0).toString().toLower(), c.value(1).toString());
        }
        for (const ForeignColumn& c : t.columns) {
            const auto type = declared.constFind(c.name.toLower());
            if (type == declared.cend()) {
                throw Problem {QStringLiteral("its table %1 has no column %2").arg(t.name, c.name)};
            }
            if (const QString expected = kindProblem(c.kind, type.value()); !expected.isEmpty()) {
                // The declared type is cut to 30 characters, because it is the file's own text and
                // goes into the message.
                throw Problem {QStringLiteral("its table %1 declares column %2 as %3, where it holds %4")
                                   .arg(t.name, c.name, type.value().left(30), expected)};
            }
        }
    }
    return {};
}

} // namespace

namespace {

// The innermost Deadline of each connection.
std::map<sqlite3*, Deadline*>& activeDeadlines()
{
    static std::map<sqlite3*, Deadline*> active;
    return active;
}

} // namespace

Deadline::Deadline(Database& db, std::chrono::milliseconds limit)
    : m_handle(db.handle())
    , m_end(std::chrono::steady_clock::now() + limit)
    , m_outer(nullptr)
{
    // The first guard of a connection finds a new null entry here, so it has no outer guard; a
    // later one saves the current guard and becomes the innermost.
    Deadline*& active = activeDeadlines()[m_handle];
    m_outer = active;
    active = this;
    install();
}

Deadline::~Deadline()
{
    if (m_outer) {
        activeDeadlines()[m_handle] = m_outer;
        // A connection has only one progress handler, so the outer guard installs its own again,
        // keeping its own end time.
        m_outer->install();
    } else {
        activeDeadlines().erase(m_handle);
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
}

void Deadline::install()
{
    sqlite3_progress_handler(m_handle, STEPS_BETWEEN_CHECKS, &Deadline::expired, this);
}

int Deadline::expired(void* self)
{
    // A nonzero answer makes SQLite interrupt the statement, which then fails with
    // SQLITE_INTERRUPT.
    return std::chrono::steady_clock::now() > static_cast<Deadline*>(self)->m_end ? 1 : 0;
}

QString declaredAffinity(const QString& declared)
{
    // The tests follow SQLite's order, so "FLOATING POINT" contains "INT" and reads as INTEGER. An
    // empty type or one containing BLOB gives the empty text.
    const QString t = declared.toUpper();
    if (t.contains(u"INT")) {
        return QStringLiteral("INTEGER");
    }
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT")) {
        return QStringLiteral("TEXT");
    }
    if (t.isEmpty() || t.contains(u"BLOB")) {
        return {};
    }
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB")) {
        return QStringLiteral("REAL");
    }
    return QStringLiteral("NUMERIC");
}

std::chrono::milliseconds foreignFileTimeLimit(const QString& path)
{
    const qint64 bytes = QFileInfo(path).size();
    // Integer division drops part of a step: a 10 MiB file gets 2 extra seconds (62000 ms), and
    // anything under 4 MiB gets 60000 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(BASE_LIMIT)
        + std::chrono::milliseconds(bytes / BYTES_PER_EXTRA_SECOND * 1000);
}

QString foreignFileProblem(Database& db,
    const QString& schemaName,
    const QString& path,
    const QList<ForeignTable>& tables,
    FileCheck check,
    Views views)
{
    // The guard bounds the queries on db. The same limit is also passed on for checkWholeFile,
    // which checks a writable main file on its own.
    const Deadline limit(db, foreignFileTimeLimit(path));
    try {
        return checkedFile(db, schemaName, tables, check, views, foreignFileTimeLimit(path));
    } catch (const Problem& p) {
        return p.reason;
    } catch (const Error& e) {
        // No kind is given, so an error in the SQL run on the file returns its description.
        return foreignFileError(e);
    }
}

QString foreignFileError(const Error& e, const QString& kind)
{
    // Compared by primary code; a file that cannot be opened is reported as damaged.
    switch (e.number() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        return QStringLiteral("it is damaged");
    case SQLITE_NOTADB:
        return QStringLiteral("it is not a database");
    case SQLITE_INTERRUPT:
        return QStringLiteral("reading it took too long; a file of its size is read much faster");
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_SCHEMA:
        return kind.isEmpty() ? e.description() : QStringLiteral("it is not ") + kind;
    default:
        return e.description();
    }
}

} // namespace dao
