#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dao {

// Column types of the old engine; each maps to an SQLite storage class plus the checks that keep
// the old engine's limits (a 16-bit Integer refuses 32768, a Text(n) refuses n+1 characters).
enum class ColType
{
    Counter, // 32-bit key assigned by the insert, never reused
    Long, // 32-bit integer
    Integer, // 16-bit integer
    Single, // 32-bit float, read back as float
    Double,
    YesNo, // stored -1 / 0
    DateTime, // ISO text
    Text, // Text(n) when size > 0
    Memo, // long text
};

struct FieldDef
{
    QString name;
    ColType type = ColType::Text;
    int size = 0; // Text(n) width; 0 = not fixed
    QVariant defaultValue; // null = no default
    bool notNull = false;
    // An SQL condition on the column, written with the placeholder "%1" for the quoted column name,
    // e.g. "%1 IS NULL OR %1 BETWEEN 3 AND 12". Our own constant, never outside input.
    QString validationRule;
    // A text that may run over several lines (one a window fills from a multi-line box, or a long
    // comment): its line breaks and tabs are part of it. Any other text is one line, and a control
    // character in it is damage.
    bool multiLine = false;
};

struct IndexDef
{
    QString name; // the name the program seeks by ("AllIDs"); stored as <Table>_<name>
    QStringList columns;
    bool unique = false;
    bool primary = false; // the key column; no separate SQLite index
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    const FieldDef* field(const QString& name) const; // case-insensitive
    const IndexDef* index(const QString& name) const; // case-insensitive
    QString keyField() const; // the Counter column, or empty
    QString sqlIndexName(const IndexDef& index) const;
    QString createTableSql() const;
    QStringList createIndexSql() const;
    QString columnSql(const FieldDef& f) const; // the column definition used by CREATE and ALTER ADD
    // The column's DEFAULT clause (with its leading blank), or empty where it has no default: what a
    // row stored before the column was added reads in it.
    static QString defaultSql(const FieldDef& f);
};

// The catalogue of tables the layer converts values by. Table names are case-insensitive.
class Schema
{
public:
    void add(TableDef table);
    const TableDef* table(const QString& name) const;
    const QList<TableDef>& tables() const;

private:
    QList<TableDef> m_tables;
    QHash<QString, qsizetype> m_byName;
};

// Double-quotes an identifier for SQL text ("Desc", "Column").
QString quoteIdent(const QString& name);

// The table of a plain select from one table ("Select * from Game where ID = ?", no join), as the
// old dynasets read; empty for anything else.
QString singleTableOf(const QString& selectSql);

// Converts a value to its stored form for a column: range checks for Integer/Long (dao::Error on
// overflow), -1/0 for Yes/No, ISO text for dates, width check for Text(n). Null stays null.
QVariant toStored(const FieldDef& f, const QVariant& value);
// Converts a stored value to the program's form: float for Single, qint64 for integers, bool for Yes/No.
QVariant fromStored(const FieldDef& f, const QVariant& value);

} // namespace dao
