#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace dao {

class Database;

// One prepared SQL statement. Values are always bound, never spliced into the text. A statement is
// reset (bindings cleared) when it is run again with bindAll/execute, so a cached statement can be
// reused at once.
class Statement
{
public:
    Statement(Database& db, const QString& sql, bool persistent = false);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void reset(); // back to the start, bindings cleared
    void bind(int index, const QVariant& value); // 1-based
    void bind(const QString& name, const QVariant& value); // ":name"; an unknown name is an Error
    void bindAll(const QVariantList& values); // resets first, then binds 1..n

    bool step(); // true while a row is available
    void execute(const QVariantList& values = {}); // bindAll + run to completion + reset

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const; // raw stored value (null, qint64, double, QString, QByteArray)
    QVariantList row() const;

    const QString& sql() const;
    sqlite3_stmt* handle() const;

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt* s) const;
    };

    Database& m_db;
    QString m_sql;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
    // Bound texts and blobs live here until the statement is reset or rebound, so that SQLite can
    // use them in place instead of copying each value.
    std::vector<QByteArray> m_bound;
};

// The value of a column of the row a statement stepped to, by its storage class: a 64-bit integer,
// a double, a text, a byte array, or a null QVariant.
QVariant columnValue(sqlite3_stmt* st, int column);

} // namespace dao
