#pragma once

#include <QList>
#include <QString>

namespace maintenance::filework {

// Rows a salvage could not read from one table; lost is -1 when how many is not known.
struct TableLoss
{
    QString table;
    qint64 kept = 0;
    qint64 lost = 0;
};

// Rebuilds a damaged database file into target (which must not exist), table by table: the tables
// and indexes are created from the file's own definitions (triggers and views are left out), then
// every row that can be read is copied: a table whose every page and record reads is moved at once,
// its indexes made afresh; in any other, where a page cannot be read, reading goes on at the next
// key that can. Answers the tables that lost rows.
QList<TableLoss> salvageDatabase(const QString& source, const QString& target);

} // namespace maintenance::filework
