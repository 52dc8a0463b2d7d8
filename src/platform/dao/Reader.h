#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace dao {

class Database;
class Statement;
struct FieldDef;

// A forward-only, read-only walk over the rows of a query. Rows are fetched from SQLite as the
// cursor moves, so memory does not grow with the number of rows; what needs to move back, find,
// bookmark, count or write uses a Recordset, which holds its rows. Columns of a table of the schema
// come back in the same form as through a Recordset. The reader is on its first row (or at eof)
// once built; the statement stays open until the reader is destroyed, so keep it short-lived.
class Reader
{
public:
    Reader(Database& db, const QString& sql, const QVariantList& params = {});
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool eof() const;
    void moveNext();

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString& name) const;
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QVariantList row() const; // every column of the current row

private:
    int fieldIndex(const QString& name) const; // -1 when absent

    QString m_sql;
    std::unique_ptr<Statement> m_stmt;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> column
    QHash<QString, int> m_exact; // name as stored -> column (the common spelling, no case folding)
    std::vector<const FieldDef*> m_defs; // per column, null when not a column of a known table
    bool m_eof = true;
};

} // namespace dao
