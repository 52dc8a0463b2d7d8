#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace dao {

class Database;
struct TableDef;

// The old engine's recordset over our database: the rows of a query held in memory with a cursor.
// A recordset on one table of the schema ("Select * from Game where ID = ?", or a whole table) is
// updatable: AddNew/Edit then Update write through at once with bound values, and the row is read
// back so that defaults and keys show. Field names are case-insensitive. Values of a known table
// come back in the program's form (Single as float, Yes/No as bool, integers as qint64).
class Recordset
{
public:
    using Row = QVariantList;
    using Predicate = std::function<bool(const Recordset&)>;

    // Any SELECT; updatable when it reads "*" or the key from a single table of the schema.
    Recordset(Database& db, const QString& sql, const QVariantList& params = {});
    // The whole table in key order (the old table-type recordset, which can seek on an index).
    static Recordset openTable(Database& db, const QString& table);

    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) = delete;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int absolutePosition() const; // 0-based, -1 when off the rows
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString& name) const;
    QVariant field(const QString& name) const; // current row, or the edit buffer during AddNew/Edit
    QVariant field(int index) const;
    void setField(const QString& name, const QVariant& value); // only during AddNew/Edit

    bool updatable() const;
    const QString& tableName() const;
    void addNew();
    void edit();
    void update(); // writes the buffer; a failure leaves the buffer so that the caller may cancel
    void cancelUpdate();
    void deleteRecord(); // the current row; the cursor stays on the deleted position, as DAO did
    bool editing() const;

    bool findFirst(const Predicate& pred);
    bool findNext(const Predicate& pred);
    bool findLast(const Predicate& pred);
    bool findPrevious(const Predicate& pred);
    bool noMatch() const;

    // Table-type recordsets: choose a named index ("PrimaryKey", "AllIDs", "PlaysByGame") and seek it with "=".
    void setIndex(const QString& indexName);
    bool seek(const QVariantList& values);

    void requery();
    QVariant bookmark() const; // the key of the current row
    void setBookmark(const QVariant& key);
    QVariant lastModified() const; // key of the row last added or changed

private:
    Recordset(Database& db, const QString& sql, const QVariantList& params, const QString& table);
    void load();
    void detectTable();
    int fieldIndex(const QString& name) const; // -1 when absent
    int requireField(const QString& name) const;
    void requireCurrent() const;
    Row readRowByKey(const QVariant& key);
    bool findFrom(int start, int step, const Predicate& pred);

    Database* m_db;
    QString m_sql;
    QVariantList m_params;
    QString m_table; // empty when not updatable
    const TableDef* m_def = nullptr;
    int m_keyColumn = -1;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> column
    QHash<QString, int> m_exact; // name as stored -> column (the common spelling, no case folding)
    std::vector<Row> m_rows;
    std::vector<bool> m_deleted;
    int m_pos = -1;
    bool m_bof = true;
    enum class EditMode
    {
        None,
        AddNew,
        Edit
    } m_editMode
        = EditMode::None;
    Row m_buffer;
    std::vector<bool> m_dirty;
    QVariant m_lastModified;
    bool m_noMatch = false;
    QStringList m_seekColumns; // index columns of the table-type seek, empty = none chosen
};

} // namespace dao
