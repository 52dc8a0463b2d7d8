#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance::filework {

// Rows a salvage could not read from one table; lost is -1 when how many is not known.
struct TableLoss
{
    QString table;
    qint64 kept = 0;
    qint64 lost = 0;
    // Of the rows kept, those found on leaf pages that the reading of the table's tree did not give.
    qint64 found = 0;
    // The keys of the rows kept from a leaf page on which damage was met (a cell that does not
    // decode, keys out of order), whose values may be damaged as well: for the user to check.
    QList<qint64> fromDamagedPages;
    // The keys of rows found only on pages no tree reaches that no index of the table that reads
    // whole holds: rows the user may have deleted, left out, for the user to know of.
    QList<qint64> possiblyDeleted;
};

// What a salvage could not bring over whole.
struct SalvageLosses
{
    // The tables that lost rows.
    QList<TableLoss> tables;
    // The tables whose key counter could not be read: each goes on above the largest key copied into
    // its table or named by a row copied into another (frame::keyReferences).
    QStringList counters;
    // The tables whose definitions were lost with a damaged page: their rows were not reached.
    QStringList definitionsLost;
    // The tables whose definitions could not be read and whose records' order of columns is not
    // known for the file: no value of theirs was guessed.
    QStringList orderUnknown;
    // The rows on leaf pages no tree reaches whose table could not be told (their records fit two
    // tables that lost them), left out: each line the tables and how many rows.
    QStringList leavesLeft;
    // The file's triggers and the views that do not read in the copy, left out, named
    // (frame::strayDefinitionsNamed); empty when none.
    QString leftOut;

    bool isEmpty() const
    {
        return tables.isEmpty() && counters.isEmpty() && definitionsLost.isEmpty() && orderUnknown.isEmpty()
            && leavesLeft.isEmpty() && leftOut.isEmpty();
    }
};

// Rebuilds a damaged database file into target (which must not exist), table by table, in steps:
// the catalogue and the file's definitions are read (those that cannot be read passed over); the
// copy's tables are made from the file's own definitions, or from the catalogue's where the file's
// cannot be read, lack columns no upgrade adds or type a column otherwise (the rows then read on a
// scratch copy of the file, the file itself never written, through a definition of the order in which
// the file's records hold their columns; a table whose order is not known is made empty and named);
// every row that can be read is moved by column name, each held to its table's rules: a table whose
// every page and record reads is moved at once, its indexes made afresh; in any other, where a page
// cannot be read, reading goes on at the next key that can; the rows such a table lost that lie whole
// on its leaf pages, reached by its tree or by none, are found there, each page read once
// (findRowsOnLeaves). A table of the catalogue that no readable definition names is made empty, with
// its indexes, and named as lost, and a copy without a settings row gets the one start-up gives a file
// without one. The key counters are carried over; one that cannot be read is set
// to the largest key copied into its table or named by a copied row (frame::keyReferences). The file's
// views that read in the copy are made again; its triggers and the views that do not read are left
// out. The copy is not flushed to disk: whoever trusts it flushes it first. Answers what was lost
// and left out.
SalvageLosses salvageDatabase(const QString& source, const QString& target);

// How many copiers a large damaged table is copied by side by side: one for each processor the
// program may run on (its affinity, not the machine's count), at most eight; none, the table copied
// by the salvage's own thread, where it may run on one processor only.
int copierThreads();

} // namespace maintenance::filework
