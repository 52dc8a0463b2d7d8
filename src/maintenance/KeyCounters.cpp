#include "maintenance/KeyCounters.h"

#include <algorithm>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "maintenance/TableReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

namespace {

// Whether a table of dst takes its keys from a key counter (an INTEGER PRIMARY KEY AUTOINCREMENT).
bool hasCounter(dao::Database& dst, const QString& table)
{
    int autoincrement = 0;
    return sqlite3_table_column_metadata(dst.handle(),
               "main",
               table.toUtf8().constData(),
               "rowid",
               nullptr,
               nullptr,
               nullptr,
               nullptr,
               &autoincrement)
        == SQLITE_OK
        && autoincrement != 0;
}

// The largest key of table that a row kept in dst names in a column that refers to it (0 when none):
// the key of a row that was lost while the rows that belong to it were kept.
qint64 largestKeyReferredTo(dao::Database& dst, const QString& table)
{
    qint64 largest = 0;
    for (const frame::KeyReference& r : frame::keyReferences()) {
        if (r.refersTo.compare(table, Qt::CaseInsensitive) != 0 || !dst.tableExists(r.table)
            || !dst.columnNames(r.table).contains(r.column, Qt::CaseInsensitive)) {
            continue;
        }
        const QString column = dao::quoteIdent(r.column);
        largest = std::max(largest,
            dst.queryValue(QStringLiteral("SELECT max(%1) FROM main.%2 WHERE typeof(%1) = 'integer'")
                               .arg(column, dao::quoteIdent(r.table)))
                .toLongLong());
    }
    return largest;
}

// Sets table's counter in dst to at least seq.
void raiseCounter(dao::Database& dst, const QString& table, const QVariant& seq)
{
    dst.execute(QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table});
    if (dst.changes() == 0) {
        dst.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {table, seq});
    }
}

} // namespace

QStringList copyCounters(dao::Database& src, dao::Database& dst, const QStringList& tables)
{
    QStringList read;
    try {
        dao::Statement counters(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (counters.step()) {
            const QVariantList r = counters.row();
            raiseCounter(dst, r.value(0).toString(), r.value(1));
            read << r.value(0).toString();
        }
        return {};
    } catch (const dao::Error& e) {
        // The counters' definition may have been lost with a page of the definitions: no such table.
        if (!damagedRead(e) && (e.number() & 0xff) != SQLITE_ERROR) {
            throw;
        }
    }
    QStringList rebuilt;
    for (const QString& table : tables) {
        if (!read.contains(table) && hasCounter(dst, table)) {
            if (const qint64 referred = largestKeyReferredTo(dst, table); referred > 0) {
                raiseCounter(dst, table, referred);
            }
            rebuilt << table;
        }
    }
    return rebuilt;
}

} // namespace maintenance::filework
