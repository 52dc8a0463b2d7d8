/*
 * Turns the listed tables into text lines, one per row, tables in the order given and rows in the
 * order the query returns them, so two calls can be compared whole.
 */
#include "TableDump.h"

#include "platform/dao/Database.h"

namespace testsupport {

QStringList dumpTables(dao::Database& db, std::initializer_list<const char*> tables)
{
    QStringList rows;
    for (const char* table : tables) {
        for (const auto& r : db.queryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table))) {
            QStringList cells;
            for (const QVariant& v : r) {
                // "<null>" keeps a NULL cell apart from an empty text, which toString alone would
                // turn into the same empty string.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return rows;
}

} // namespace testsupport
