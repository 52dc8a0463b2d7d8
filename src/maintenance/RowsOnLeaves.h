#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
struct FieldDef;
} // namespace dao

namespace maintenance::filework {

// A table of the copy that lost rows in the reading of its tree, whose leaves may give them back.
struct LostTable
{
    QString name;
    // The ranges of keys (first and last) in which it may have lost rows, in key order.
    QList<std::pair<qint64, qint64>> keys;
    // Filled in: the rows found on its leaves and kept, and the keys of the rows kept from a leaf on
    // which damage was met (a cell that does not decode, keys out of order), whether the reading of
    // the tree or of the leaf kept them.
    qint64 found = 0;
    QList<qint64> fromDamagedPages;
    // The keys of rows found only on leaves no tree reaches that no index of the table that reads
    // whole holds: rows the user may have deleted, whose freed pages kept their bytes. Left out.
    QList<qint64> possiblyDeleted;
    // The leaves its tree reaches that are not its own (leavesOfOtherTrees): the rows the reading of
    // its tree took from them are taken out of the copy (counted in dropped), and none is found there.
    QSet<quint32> notItsOwn;
    qint64 dropped = 0;
};

// The leaves each table's tree reaches as SQLite reads it (every child taken) that are not the
// table's, by table name in lower case, for the tables that reach any: the file's first page, a page
// on the free list, and a leaf that another tree reaches too (the tree of definitions included),
// unless its keys lie within the bounds the table's interior pages give it and its records fit the
// table's definition, while they do not both lie within the other tree's bounds and fit its
// definition. A damaged interior page that names such a page would otherwise give the table the rows
// of another tree as its own. Throws dao::Error when the file's list of tables cannot be read.
QHash<QString, QSet<quint32>> leavesOfOtherTrees(const QString& from, dao::Database& src);

// What the reading of the leaves left: the rows on leaves whose table could not be told, each line
// the tables their records fit and how many rows.
struct LeavesLeft
{
    QStringList lines;
    qint64 rows = 0;
};

// Finds the rows of the lost tables that lie whole on the leaf pages of the file at `from` (open in
// src, its definitions as the copy read them; the copy dst holding every row its trees gave), each
// page read once (LeafPages): a leaf a lost table's tree reaches through interior pages that read
// gives it the rows of its keys the copy lacks; a leaf no tree reaches and not on the free list gives
// them to the one lost table whose definition its records fit (the file's order of columns, the key
// column empty, each value of a kind its column holds) and which lacks its keys, each row only where
// an index of that table that reads whole holds its key (the others may be rows the user deleted,
// left on a freed page whose place on the free list is lost: they are left out and their keys told);
// where they fit two such tables, or a table whose definition was lost (`unreached`, by the
// catalogue's definition), none of its rows is kept and the leaf is counted as left. Each row found is written held to
// its table's rules, as every row of the copy is: one that breaks them stays lost. Only tables with a key of their own
// (an INTEGER PRIMARY KEY), which a copied row keeps, are looked for.
LeavesLeft findRowsOnLeaves(
    const QString& from, dao::Database& src, dao::Database& dst, QList<LostTable>& lost, const QStringList& unreached);

// The keys of the table's rows as the first of its indexes that reads whole holds them (a partial
// index holds only some), in order; nothing when none does, or the table has none. Only the indexes'
// own pages are read, never the table's tree.
std::optional<std::vector<qint64>> keysOfAWholeIndex(dao::Database& src, const QString& table);

// The affinity SQLite gives a column of the catalogue's type.
QString catalogueAffinity(const dao::FieldDef& f);

} // namespace maintenance::filework
