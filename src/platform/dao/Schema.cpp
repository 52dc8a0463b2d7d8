/*
 * Turns the table catalogue into SQLite table and index definitions, and converts values between
 * the program's form and the stored form. TableDef builds CREATE TABLE text column by column:
 * columnSql maps each ColType to a storage class plus CHECK clauses, and a default goes through
 * sqlLiteral, which runs toStored first, so a default obeys the same range and width rules as
 * written data. toStored is applied to values going in and fromStored to values coming out. Schema
 * looks tables up by lower-cased name, and singleTableOf picks out the one table of a plain
 * select.
 */
#include "platform/dao/Schema.h"

#include <cmath>
#include <limits>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "platform/dao/Error.h"

namespace dao {

// Linear scan that returns the first field whose name matches ignoring case, or null when none
// does.
const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const auto& f : fields) {
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            return &f;
        }
    }
    return nullptr;
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    for (const auto& i : indexes) {
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) {
            return &i;
        }
    }
    return nullptr;
}

// The first Counter column wins; a table without one yields an empty name.
QString TableDef::keyField() const
{
    for (const auto& f : fields) {
        if (f.type == ColType::Counter) {
            return f.name;
        }
    }
    return {};
}

// For example table "Game" and index "AllIDs" give "Game_AllIDs", the name createIndexSql gives
// SQLite.
QString TableDef::sqlIndexName(const IndexDef& idx) const
{
    return name + u'_' + idx.name;
}

namespace {

// Renders a value as SQL literal text for a DEFAULT clause. toStored runs first, so an
// out-of-range default throws dao::Error here, and a Yes/No default becomes -1 or 0. Doubles get
// 17 significant digits so the text reads back as the same double, and other text has each single
// quote doubled, so O'Neil becomes 'O''Neil'.
QString sqlLiteral(const FieldDef& f, const QVariant& v)
{
    if (v.isNull()) {
        return QStringLiteral("NULL");
    }
    const QVariant stored = toStored(f, v);
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(stored.toLongLong());
    case QMetaType::Double:
        return QString::number(stored.toDouble(), 'g', 17);
    default: {
        QString s = stored.toString();
        s.replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    }
    }
}

} // namespace

QString TableDef::defaultSql(const FieldDef& f)
{
    return f.defaultValue.isNull() ? QString() : QStringLiteral(" DEFAULT ") + sqlLiteral(f, f.defaultValue);
}

// Counter returns early, so a key column gets no NOT NULL, DEFAULT or CHECK. For an Integer field
// "Month" with rule "%1 BETWEEN 3 AND 12" the result is "Month" INTEGER CHECK ("Month" BETWEEN
// -32768 AND 32767) CHECK ("Month" BETWEEN 3 AND 12), with the name in double quotes.
QString TableDef::columnSql(const FieldDef& f) const
{
    const QString col = quoteIdent(f.name);
    QString sql = col;
    QStringList checks;
    switch (f.type) {
    case ColType::Counter:
        return col + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColType::Long:
        sql += QStringLiteral(" INTEGER");
        checks << col + QStringLiteral(" BETWEEN -2147483648 AND 2147483647");
        break;
    case ColType::Integer:
        sql += QStringLiteral(" INTEGER");
        checks << col + QStringLiteral(" BETWEEN -32768 AND 32767");
        break;
    case ColType::Single:
    case ColType::Double:
        sql += QStringLiteral(" REAL");
        break;
    case ColType::YesNo:
        sql += QStringLiteral(" INTEGER");
        checks << col + QStringLiteral(" IN (-1, 0)");
        break;
    case ColType::DateTime:
        sql += QStringLiteral(" TEXT");
        break;
    case ColType::Text:
    case ColType::Memo:
        // NOCASE makes comparisons and indexes on the column ignore ASCII case, as field names do
        // elsewhere in this layer.
        sql += QStringLiteral(" TEXT COLLATE NOCASE");
        if (f.type == ColType::Text && f.size > 0) {
            checks << QStringLiteral("length(%1) <= %2").arg(col).arg(f.size);
        }
        break;
    }
    if (f.notNull) {
        sql += QStringLiteral(" NOT NULL");
    }
    sql += defaultSql(f);
    // Each "%1" in the rule is replaced by the quoted column name.
    if (!f.validationRule.isEmpty()) {
        checks << QString(f.validationRule).replace(QStringLiteral("%1"), col);
    }
    if (!checks.isEmpty()) {
        // NULL passes a CHECK; only notNull refuses it.
        sql += QStringLiteral(" CHECK (") + checks.join(QStringLiteral(") CHECK (")) + u')';
    }
    return sql;
}

QString TableDef::createTableSql() const
{
    QStringList cols;
    for (const auto& f : fields) {
        cols << columnSql(f);
    }
    return QStringLiteral("CREATE TABLE ") + quoteIdent(name) + QStringLiteral(" (\n    ")
        + cols.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)");
}

// The primary index is skipped because the Counter column is already the rowid key; IF NOT EXISTS
// lets the statements run again on a database that has the indexes.
QStringList TableDef::createIndexSql() const
{
    QStringList out;
    for (const auto& idx : indexes) {
        if (idx.primary) {
            continue;
        }
        QStringList cols;
        for (const auto& c : idx.columns) {
            cols << quoteIdent(c);
        }
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                       quoteIdent(sqlIndexName(idx)),
                       quoteIdent(name),
                       cols.join(QStringLiteral(", ")));
    }
    return out;
}

// A second table with the same name, in any case, takes over the name lookup, while the first one
// stays in tables().
void Schema::add(TableDef table)
{
    m_byName.insert(table.name.toLower(), m_tables.size());
    m_tables.append(std::move(table));
}

// The pointer points into m_tables, so it is valid only until the next add may reallocate the
// list.
const TableDef* Schema::table(const QString& name) const
{
    const auto it = m_byName.constFind(name.toLower());
    return it == m_byName.cend() ? nullptr : &m_tables.at(*it);
}

const QList<TableDef>& Schema::tables() const
{
    return m_tables;
}

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

namespace {

// Bools become -1/0 as Yes/No are stored, strings are parsed after trimming blanks, and anything
// else goes through QVariant's double conversion. The range check applies to the rounded value:
// for Integer, 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and throws.
qint64 toInteger(const FieldDef& f, const QVariant& value, qint64 lo, qint64 hi)
{
    bool ok = false;
    double d = 0;
    if (value.typeId() == QMetaType::Bool) {
        d = value.toBool() ? -1 : 0;
        ok = true;
    } else if (value.typeId() == QMetaType::QString) {
        d = value.toString().trimmed().toDouble(&ok);
    } else {
        d = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d)) {
        throw Error(Error::ValueOutOfRange,
            QStringLiteral("Data type conversion error: '%1' is not a number for %2.").arg(value.toString(), f.name));
    }
    const double r = std::nearbyint(d); // the old engine rounded half to even
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) {
        throw Error(Error::ValueOutOfRange,
            QStringLiteral("Overflow: %1 does not fit the column %2.").arg(value.toString(), f.name));
    }
    return static_cast<qint64>(r);
}

} // namespace

QVariant toStored(const FieldDef& f, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        return {};
    }
    switch (f.type) {
    case ColType::Counter:
    case ColType::Long:
        // Counter shares Long's 32-bit range.
        return toInteger(f, value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case ColType::Integer:
        return toInteger(f, value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    // "true"/"yes" and "false"/"no" are matched ignoring case. Any other string must parse as a
    // number, and any nonzero number is True, so "2" stores -1 while "maybe" throws.
    case ColType::YesNo: {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s.compare(u"yes", Qt::CaseInsensitive) == 0) {
                return qint64(-1);
            }
            if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s.compare(u"no", Qt::CaseInsensitive) == 0) {
                return qint64(0);
            }
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (value.typeId() != QMetaType::Bool && !ok) {
            throw Error(Error::ValueOutOfRange, QStringLiteral("Data type conversion error for %1.").arg(f.name));
        }
        return qint64((value.typeId() == QMetaType::Bool ? value.toBool() : d != 0) ? -1 : 0);
    }
    case ColType::Single:
    case ColType::Double: {
        bool ok = false;
        const double d
            = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok) {
            throw Error(Error::ValueOutOfRange, QStringLiteral("Data type conversion error for %1.").arg(f.name));
        }
        // Rounding through float makes the stored value exactly the one that reads back as float,
        // so 0.1 is stored as 0.100000001490116.
        if (f.type == ColType::Single) {
            return static_cast<double>(static_cast<float>(d));
        }
        return d;
    }
    case ColType::DateTime:
        if (value.typeId() == QMetaType::QDate) {
            return value.toDate().toString(Qt::ISODate);
        }
        if (value.typeId() == QMetaType::QDateTime) {
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        // A value that is neither a date nor a datetime, a string included, is stored as its text
        // without parsing.
        return value.toString();
    case ColType::Text:
    case ColType::Memo: {
        QString s = value.toString();
        // The width counts QString units; Memo and Text without a size have no limit.
        if (f.type == ColType::Text && f.size > 0 && s.size() > f.size) {
            throw Error(Error::ValueOutOfRange,
                QStringLiteral("The field %1 is too small to accept the amount of data (%2 characters at most).")
                    .arg(f.name)
                    .arg(f.size));
        }
        return s;
    }
    }
    return value;
}

QString singleTableOf(const QString& selectSql)
{
    // Matches an optional DISTINCTROW, a lazy column list, one table name of word characters,
    // optionally in brackets or double quotes, and then only an optional WHERE or ORDER BY tail.
    // "select a from T1, T2" fails because the comma is not allowed there, and any " join " in the
    // text rejects the match.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*select\s+(?:distinctrow\s+)?(.+?)\s+from\s+[\["]?(\w+)[\]"]?\s*(?:(?:where|order\s+by)\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(selectSql);
    if (!m.hasMatch() || m.captured(0).contains(QStringLiteral(" join "), Qt::CaseInsensitive)) {
        return {};
    }
    return m.captured(2);
}

// Null stays null. Integer columns give qint64, but a stored string is returned unchanged. Single
// is narrowed to float, Yes/No is true for any nonzero value, and a non-string read from a text or
// date column is converted to its text.
QVariant fromStored(const FieldDef& f, const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    switch (f.type) {
    case ColType::Counter:
    case ColType::Long:
    case ColType::Integer:
        return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::QString
            ? value
            : QVariant(value.toLongLong());
    case ColType::Single:
        return QVariant(static_cast<float>(value.toDouble()));
    case ColType::Double:
        return QVariant(value.toDouble());
    case ColType::YesNo:
        return QVariant(value.toLongLong() != 0);
    case ColType::DateTime:
    case ColType::Text:
    case ColType::Memo:
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    }
    return value;
}

} // namespace dao
