/*
 * Holds the whole result of a query in memory and moves a cursor over it, writing changes back to
 * one table of the schema by its key. The constructor finds the table (detectTable) and then reads
 * every row (load), converting columns of that table through fromStored. m_pos indexes m_rows,
 * m_bof marks a cursor before the first row, and m_deleted keeps deleted rows in place but
 * skipped. addNew or edit fill m_buffer, setField marks columns in m_dirty, and update writes the
 * marked ones and reads the row back by its key.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"

namespace dao {

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params)
    : Recordset(db, sql, params, QString())
{
}

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params, const QString& table)
    : m_db(&db)
    , m_sql(sql)
    , m_params(params)
    , m_table(table)
{
    // detectTable must run first, because load reads m_def to convert values and find the key
    // column.
    detectTable();
    load();
}

// Rows come in key order when the table has a key field. An unknown table throws before anything
// is read.
Recordset Recordset::openTable(Database& db, const QString& table)
{
    const Schema* schema = db.schema();
    const TableDef* def = schema ? schema->table(table) : nullptr;
    if (!def) {
        throw Error(Error::NotUpdatable, QStringLiteral("Unknown table %1.").arg(table));
    }
    const QString key = def->keyField();
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdent(def->name);
    if (!key.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + quoteIdent(key);
    }
    return Recordset(db, sql, {}, def->name);
}

Recordset::Recordset(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::detectTable()
{
    const Schema* schema = m_db->schema();
    // Without a schema no table is known, and the recordset stays read-only.
    if (!schema) {
        m_table.clear();
        return;
    }
    // A table given by the caller is kept; otherwise it is taken from the SQL. An empty result
    // leaves the recordset read-only.
    if (m_table.isEmpty()) {
        m_table = singleTableOf(m_sql);
        if (m_table.isEmpty()) {
            return;
        }
    }
    m_def = schema->table(m_table);
    if (!m_def) {
        m_table.clear();
        return;
    }
    // The name is taken from the definition, so later statements use the schema's own spelling.
    m_table = m_def->name;
}

void Recordset::load()
{
    Statement st(*m_db, m_sql);
    st.bindAll(m_params);
    m_names.clear();
    m_index.clear();
    m_exact.clear();
    const int n = st.columnCount();
    std::vector<const FieldDef*> defs(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const QString name = st.columnName(i);
        m_names << name;
        m_index.insert(name.toLower(), i);
        m_exact.insert(name, i);
        if (m_def) {
            defs[size_t(i)] = m_def->field(name);
        }
    }
    m_keyColumn = -1;
    if (m_def) {
        const QString key = m_def->keyField();
        m_keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
        // A query that leaves out the table's key column still reads normally, but it cannot add,
        // edit or delete rows, and its bookmarks fall back to positions.
        if (m_keyColumn < 0) {
            m_table.clear(); // without its key a row cannot be written back
        }
    }
    m_rows.clear();
    m_deleted.clear();
    // Every row is read now, so the statement is finished when load returns. Each row gets a false
    // deletion mark at the same index.
    while (st.step()) {
        Row r = st.row();
        for (int i = 0; i < n; ++i) {
            if (defs[size_t(i)]) {
                r[i] = fromStored(*defs[size_t(i)], r.at(i));
            }
        }
        m_rows.push_back(std::move(r));
        m_deleted.push_back(false);
    }
    m_editMode = EditMode::None;
    // A loaded recordset starts on its first row, or with both bof and eof true when it is empty.
    m_pos = m_rows.empty() ? -1 : 0;
    m_bof = m_rows.empty();
}

bool Recordset::eof() const
{
    // A cursor at -1 reads as eof as well as bof. So does one at m_rows.size(), where moveNext
    // leaves it after the last row.
    return m_pos < 0 || m_pos >= int(m_rows.size());
}

bool Recordset::bof() const
{
    return m_bof || m_rows.empty();
}

bool Recordset::isEmpty() const
{
    return recordCount() == 0;
}

int Recordset::recordCount() const
{
    // Deleted rows stay in m_rows so that positions keep their meaning; only live rows are
    // counted.
    int n = 0;
    for (bool d : m_deleted) {
        n += d ? 0 : 1;
    }
    return n;
}

int Recordset::absolutePosition() const
{
    // The index counts deleted rows too: with row 0 deleted, the first live row is at 1.
    return eof() ? -1 : m_pos;
}

void Recordset::moveFirst()
{
    m_pos = 0;
    // Deleted rows are skipped. If every row is deleted, the cursor goes to -1 with bof set.
    while (m_pos < int(m_rows.size()) && m_deleted[size_t(m_pos)]) {
        ++m_pos;
    }
    if (m_pos >= int(m_rows.size())) {
        m_pos = -1;
    }
    m_bof = m_pos < 0;
}

void Recordset::moveLast()
{
    m_pos = int(m_rows.size()) - 1;
    // The cursor steps back from the end over deleted rows. If no row is live, it is left at -1
    // with bof set.
    while (m_pos >= 0 && m_deleted[size_t(m_pos)]) {
        --m_pos;
    }
    m_bof = m_pos < 0;
}

void Recordset::moveNext()
{
    // A cursor at -1 without bof does not move.
    if (m_pos < 0 && !m_bof) {
        return;
    }
    // From before the first row, moveNext lands on the first live row, as moveFirst does.
    if (m_bof && m_pos < 0) {
        moveFirst();
        return;
    }
    do {
        ++m_pos;
    } while (m_pos < int(m_rows.size()) && m_deleted[size_t(m_pos)]);
    // Running off the end stops at m_rows.size(). With three rows and row 2 deleted, moveNext from
    // 1 leaves the cursor at 3, which is eof.
    if (m_pos >= int(m_rows.size())) {
        m_pos = int(m_rows.size());
    }
    m_bof = false;
}

void Recordset::movePrevious()
{
    // From eof, at m_rows.size(), the first step lands on the last live row; from -1 nothing
    // moves.
    if (m_pos < 0) {
        return;
    }
    do {
        --m_pos;
    } while (m_pos >= 0 && m_deleted[size_t(m_pos)]);
    if (m_pos < 0) {
        m_bof = true;
    }
}

int Recordset::fieldCount() const
{
    return int(m_names.size());
}

QString Recordset::fieldName(int index) const
{
    return m_names.value(index);
}

bool Recordset::hasField(const QString& name) const
{
    return fieldIndex(name) >= 0;
}

int Recordset::fieldIndex(const QString& name) const
{
    const auto it = m_exact.constFind(name);
    if (it != m_exact.cend()) {
        return *it;
    }
    return m_index.value(name.toLower(), -1);
}

int Recordset::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw Error(Error::UnknownField, QStringLiteral("Item not found in this collection: %1.").arg(name), m_sql);
    }
    return i;
}

void Recordset::requireCurrent() const
{
    // A deleted row is not current. After deleteRecord the cursor must move before a field is read
    // or a row edited.
    if (eof() || m_deleted[size_t(m_pos)]) {
        throw Error(Error::NoCurrentRecord, QStringLiteral("No current record."), m_sql);
    }
}

QVariant Recordset::field(const QString& name) const
{
    return field(requireField(name));
}

QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount()) {
        throw Error(Error::UnknownField, QStringLiteral("Item not found in this collection: %1.").arg(index), m_sql);
    }
    // While editing, fields are read from the buffer. After addNew they show the new row's
    // defaults, although no row is current.
    if (m_editMode != EditMode::None) {
        return m_buffer.at(index);
    }
    requireCurrent();
    return m_rows[size_t(m_pos)].at(index);
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    if (m_editMode == EditMode::None) {
        throw Error(Error::BadUpdateState, QStringLiteral("Update or CancelUpdate without AddNew or Edit."), m_sql);
    }
    const int i = requireField(name);
    const FieldDef* f = m_def ? m_def->field(m_names.at(i)) : nullptr;
    // Checked here so that a bad value fails at the assignment, as the old engine's conversion did.
    m_buffer[i] = f ? fromStored(*f, toStored(*f, value)) : value;
    // update writes only marked columns; setting a column to the value it already has still marks
    // it.
    m_dirty[size_t(i)] = true;
}

bool Recordset::updatable() const
{
    return !m_table.isEmpty();
}

const QString& Recordset::tableName() const
{
    return m_table;
}

void Recordset::addNew()
{
    if (!updatable()) {
        throw Error(Error::NotUpdatable, QStringLiteral("Operation is not supported for this type of object."), m_sql);
    }
    m_buffer = Row();
    for (const auto& name : std::as_const(m_names)) {
        const FieldDef* f = m_def->field(name);
        // Each column starts at the schema's default, passed through toStored and fromStored so it
        // has the form a read gives. Columns without a default start as Null.
        m_buffer.append(f && !f->defaultValue.isNull() ? fromStored(*f, toStored(*f, f->defaultValue)) : QVariant());
    }
    m_dirty.assign(size_t(m_names.size()), false);
    m_editMode = EditMode::AddNew;
}

void Recordset::edit()
{
    if (!updatable()) {
        throw Error(Error::NotUpdatable, QStringLiteral("Operation is not supported for this type of object."), m_sql);
    }
    requireCurrent();
    // The buffer starts as a copy of the row, so unchanged columns read as before.
    m_buffer = m_rows[size_t(m_pos)];
    m_dirty.assign(size_t(m_names.size()), false);
    m_editMode = EditMode::Edit;
}

bool Recordset::editing() const
{
    return m_editMode != EditMode::None;
}

Recordset::Row Recordset::readRowByKey(const QVariant& key)
{
    // m_keyColumn was set by load, so this reads only for a recordset whose key column is present.
    const QString sql = QStringLiteral("SELECT * FROM ") + quoteIdent(m_table) + QStringLiteral(" WHERE ")
        + quoteIdent(m_names.at(m_keyColumn)) + QStringLiteral(" = ?");
    Statement& st = m_db->cached(sql);
    st.bindAll({key});
    // When no row has the key, the result stays empty.
    Row out;
    if (st.step()) {
        // The query may hold fewer columns than the table; pick ours by name.
        QHash<QString, int> byName;
        for (int i = 0; i < st.columnCount(); ++i) {
            byName.insert(st.columnName(i).toLower(), i);
        }
        for (const auto& name : std::as_const(m_names)) {
            const int c = byName.value(name.toLower(), -1);
            const FieldDef* f = m_def->field(name);
            const QVariant v = c >= 0 ? st.value(c) : QVariant();
            out.append(f ? fromStored(*f, v) : v);
        }
    }
    // The statement is reset so that the next read can run the cached statement again.
    st.reset();
    return out;
}

void Recordset::update()
{
    if (m_editMode == EditMode::None) {
        throw Error(Error::BadUpdateState, QStringLiteral("Update or CancelUpdate without AddNew or Edit."), m_sql);
    }
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < m_names.size(); ++i) {
        // UPDATE never sets the key. For an insert, the key is added below only when one was
        // given.
        if (!m_dirty[size_t(i)] || i == m_keyColumn) {
            continue;
        }
        const FieldDef* f = m_def->field(m_names.at(i));
        cols << quoteIdent(m_names.at(i));
        values << (f ? toStored(*f, m_buffer.at(i)) : m_buffer.at(i));
    }
    QVariant key;
    if (m_editMode == EditMode::AddNew) {
        QString sql;
        // Without an explicit key the database chooses one, and lastInsertId gives it back.
        if (m_dirty[size_t(m_keyColumn)] && !m_buffer.at(m_keyColumn).isNull()) {
            // An explicit key, as the upgrade inserts Statistics rows 100 and 101.
            cols.prepend(quoteIdent(m_names.at(m_keyColumn)));
            values.prepend(m_buffer.at(m_keyColumn));
        }
        if (cols.isEmpty()) {
            // With nothing set and no key, every column takes its default.
            sql = QStringLiteral("INSERT INTO ") + quoteIdent(m_table) + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                marks << QStringLiteral("?");
            }
            // For two marked columns A and B this builds INSERT INTO the table (A, B) VALUES (?,
            // ?), with each name quoted.
            sql = QStringLiteral("INSERT INTO ") + quoteIdent(m_table) + QStringLiteral(" (") + cols.join(u", ")
                + QStringLiteral(") VALUES (") + marks.join(u", ") + u')';
        }
        m_db->cached(sql).execute(values);
        key = QVariant(m_db->lastInsertId());
        // The row is read back so that the defaults and key the database filled in are shown. It
        // goes at the end, whatever order the query had.
        m_rows.push_back(readRowByKey(key));
        m_deleted.push_back(false);
        if (m_pos < 0 && !m_bof) {
            m_pos = int(m_rows.size()) - 1; // an empty recordset shows its first row
        }
    } else {
        key = m_rows[size_t(m_pos)].at(m_keyColumn);
        // An edit with nothing set writes nothing, but it still records the row's key as last
        // modified.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const auto& c : std::as_const(cols)) {
                sets << c + QStringLiteral(" = ?");
            }
            const QString sql = QStringLiteral("UPDATE ") + quoteIdent(m_table) + QStringLiteral(" SET ")
                + sets.join(u", ") + QStringLiteral(" WHERE ") + quoteIdent(m_names.at(m_keyColumn))
                + QStringLiteral(" = ?");
            // The key is bound last, for the WHERE clause after the SET list.
            values << key;
            m_db->cached(sql).execute(values);
            m_rows[size_t(m_pos)] = readRowByKey(key);
        }
    }
    // An insert into a recordset with no current row leaves the cursor on its first row.
    if (m_pos < 0 && !m_rows.empty()) {
        m_pos = 0;
        m_bof = false;
    }
    m_lastModified = key;
    m_editMode = EditMode::None;
}

void Recordset::cancelUpdate()
{
    // Nothing has been written yet, so dropping the buffer is enough. m_dirty is replaced by the
    // next addNew or edit.
    m_editMode = EditMode::None;
    m_buffer.clear();
}

void Recordset::deleteRecord()
{
    if (!updatable()) {
        throw Error(Error::NotUpdatable, QStringLiteral("Operation is not supported for this type of object."), m_sql);
    }
    requireCurrent();
    const QString sql = QStringLiteral("DELETE FROM ") + quoteIdent(m_table) + QStringLiteral(" WHERE ")
        + quoteIdent(m_names.at(m_keyColumn)) + QStringLiteral(" = ?");
    m_db->cached(sql).execute({m_rows[size_t(m_pos)].at(m_keyColumn)});
    // The row stays in m_rows, marked as deleted, and the cursor stays on it. It is no longer
    // current until the cursor moves.
    m_deleted[size_t(m_pos)] = true;
}

bool Recordset::findFrom(int start, int step, const Predicate& pred)
{
    const int saved = m_pos;
    const bool savedBof = m_bof;
    // The predicate reads the recordset itself, so the cursor is placed on each live candidate
    // before the predicate is asked.
    for (int i = start; i >= 0 && i < int(m_rows.size()); i += step) {
        if (m_deleted[size_t(i)]) {
            continue;
        }
        m_pos = i;
        m_bof = false;
        if (pred(*this)) {
            m_noMatch = false;
            return true;
        }
    }
    // DAO left the cursor where it was when nothing matched.
    m_pos = saved;
    m_bof = savedBof;
    m_noMatch = true;
    return false;
}

bool Recordset::findFirst(const Predicate& pred)
{
    return findFrom(0, 1, pred);
}

bool Recordset::findNext(const Predicate& pred)
{
    // From eof the start is past the end, so nothing is found and noMatch is set.
    return findFrom(eof() ? int(m_rows.size()) : m_pos + 1, 1, pred);
}

bool Recordset::findLast(const Predicate& pred)
{
    return findFrom(int(m_rows.size()) - 1, -1, pred);
}

bool Recordset::findPrevious(const Predicate& pred)
{
    // From -1 the loop does not run, so nothing is found.
    return findFrom(m_pos < 0 ? -1 : m_pos - 1, -1, pred);
}

bool Recordset::noMatch() const
{
    return m_noMatch;
}

void Recordset::setIndex(const QString& indexName)
{
    if (!m_def) {
        throw Error(Error::UnknownIndex, QStringLiteral("No index on a query."), m_sql);
    }
    const IndexDef* idx = m_def->index(indexName);
    if (!idx) {
        throw Error(Error::UnknownIndex, QStringLiteral("%1 isn't an index in this table.").arg(indexName), m_sql);
    }
    // A primary index seeks on the key field alone; any other index seeks on its columns in index
    // order.
    m_seekColumns = idx->primary ? QStringList {m_def->keyField()} : idx->columns;
}

bool Recordset::seek(const QVariantList& values)
{
    // Fewer values than columns seek on a leading part of the index.
    if (m_seekColumns.isEmpty() || values.isEmpty() || values.size() > m_seekColumns.size()) {
        throw Error(Error::UnknownIndex, QStringLiteral("Seek needs an index and up to one value per column."), m_sql);
    }
    // Ask the database in index order, then place the cursor on that key.
    QStringList conds;
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        const FieldDef* f = m_def->field(m_seekColumns.at(i));
        conds << quoteIdent(m_seekColumns.at(i)) + QStringLiteral(" = ?");
        bound << (f ? toStored(*f, values.at(i)) : values.at(i));
    }
    QStringList order;
    for (const auto& c : std::as_const(m_seekColumns)) {
        order << quoteIdent(c);
    }
    const QString key = m_def->keyField();
    order << quoteIdent(key);
    // For index columns A and B and one value, the query asks for A = ? and orders by A, B and
    // then the key. It takes the first match, as the index would give it.
    const QString sql = QStringLiteral("SELECT ") + quoteIdent(key) + QStringLiteral(" FROM ") + quoteIdent(m_table)
        + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ")
        + order.join(u", ") + QStringLiteral(" LIMIT 1");
    const QVariant found = m_db->queryValue(sql, bound);
    if (found.isNull()) {
        m_noMatch = true;
        return false;
    }
    // The key found is looked up among the loaded rows. A row added to the table after the load is
    // not among them, and setBookmark throws for it.
    setBookmark(found);
    m_noMatch = eof();
    return !m_noMatch;
}

void Recordset::requery()
{
    // Reloading drops the deletion marks and any edit in progress, and puts the cursor back on the
    // first row.
    load();
}

QVariant Recordset::bookmark() const
{
    requireCurrent();
    if (m_keyColumn < 0) {
        // Without a key column the bookmark is the row's index in m_rows, which means something
        // only until the next load.
        return QVariant(m_pos);
    }
    return m_rows[size_t(m_pos)].at(m_keyColumn);
}

void Recordset::setBookmark(const QVariant& key)
{
    if (m_keyColumn < 0) {
        // A position bookmark is taken as the index itself.
        m_pos = key.toInt();
        m_bof = false;
        return;
    }
    // Keys are compared as integers, so a bookmark of "12" finds the row whose key is 12. Deleted
    // rows are never found.
    const qint64 k = key.toLongLong();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (!m_deleted[size_t(i)] && m_rows[size_t(i)].at(m_keyColumn).toLongLong() == k) {
            m_pos = i;
            m_bof = false;
            return;
        }
    }
    throw Error(Error::NoCurrentRecord, QStringLiteral("Not a valid bookmark."), m_sql);
}

QVariant Recordset::lastModified() const
{
    // The key of the row the last update wrote, or Null before any update.
    return m_lastModified;
}

} // namespace dao
