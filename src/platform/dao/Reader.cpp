/*
 * Runs one query through a Statement and hands its rows out one at a time. The constructor binds
 * the parameters and records each column's name. When the query reads one table of the schema, it
 * also records that column's definition, then steps to the first row. moveNext steps the statement
 * until it reports no row, and field converts a value through fromStored when its column has a
 * definition.
 */
#include "platform/dao/Reader.h"

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"

namespace dao {

Reader::Reader(Database& db, const QString& sql, const QVariantList& params)
    : m_sql(sql)
    , m_stmt(std::make_unique<Statement>(db, sql))
{
    m_stmt->bindAll(params);
    const Schema* schema = db.schema();
    const QString table = schema ? singleTableOf(sql) : QString();
    const TableDef* def = table.isEmpty() ? nullptr : schema->table(table);
    const int n = m_stmt->columnCount();
    m_defs.assign(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const QString name = m_stmt->columnName(i);
        m_names << name;
        // Both maps use QHash::insert, so when two columns report the same name, the later one is
        // the one found by that name.
        m_exact.insert(name, i);
        m_index.insert(name.toLower(), i);
        if (def) {
            m_defs[size_t(i)] = def->field(name);
        }
    }
    // Stepping here puts a new reader on its first row, or at eof for an empty result, before any
    // field is read.
    m_eof = !m_stmt->step();
}

Reader::~Reader() = default;

bool Reader::eof() const
{
    return m_eof;
}

void Reader::moveNext()
{
    // At eof the statement is not stepped again, so moveNext there does nothing.
    if (!m_eof) {
        m_eof = !m_stmt->step();
    }
}

int Reader::fieldCount() const
{
    return int(m_names.size());
}

QString Reader::fieldName(int index) const
{
    return m_names.value(index);
}

bool Reader::hasField(const QString& name) const
{
    return fieldIndex(name) >= 0;
}

int Reader::fieldIndex(const QString& name) const
{
    // The exact spelling is tried before the lower-cased one, so a name spelled as the query wrote
    // it costs one lookup.
    const auto it = m_exact.constFind(name);
    if (it != m_exact.cend()) {
        return *it;
    }
    return m_index.value(name.toLower(), -1);
}

QVariant Reader::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw Error(Error::UnknownField, QStringLiteral("Item not found in this collection: %1.").arg(name), m_sql);
    }
    return field(i);
}

QVariant Reader::field(int index) const
{
    if (index < 0 || index >= fieldCount()) {
        throw Error(Error::UnknownField, QStringLiteral("Item not found in this collection: %1.").arg(index), m_sql);
    }
    // A valid index is checked first, so a bad name or index is reported even at eof.
    if (m_eof) {
        throw Error(Error::NoCurrentRecord, QStringLiteral("No current record."), m_sql);
    }
    const FieldDef* def = m_defs[size_t(index)];
    return def ? fromStored(*def, m_stmt->value(index)) : m_stmt->value(index);
}

QVariantList Reader::row() const
{
    QVariantList out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        out.append(field(i));
    }
    return out;
}

} // namespace dao
