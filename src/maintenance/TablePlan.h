#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dao {
class Database;
} // namespace dao

namespace maintenance::filework {

// One table of the copy: the definition it is made from, and where its rows come from.
struct TablePlan
{
    QString name;
    QString definition; // the copy's CREATE TABLE
    QStringList indexes; // the copy's CREATE INDEX, made with or before its rows
    // The file's own definition cannot be used (it cannot be read, or lacks columns the upgrade does
    // not add): the copy's is the catalogue's, and the file's rows are read through it.
    bool fromCatalogue = false;
    // No definition of the file names the table, so nothing tells where its rows are: it is made
    // empty and named as lost.
    bool lost = false;
    // Read from the catalogue: the columns in the order the file's records hold them, by the
    // catalogue's names (an empty name for a column read into none).
    QStringList stored;
    // Read from the catalogue, but the order of the file's columns is not known: made empty and named.
    bool orderUnknown = false;
};

// The rows of the file's list of definitions that can be read (type, name, sql, tbl_name), in the
// list's order: an unreadable page of the list costs the definitions on it, not the others.
QList<QVariantList> readableDefinitions(dao::Database& src);

// keeps the file's definition when it reads and has every column the upgrade does not add (an
// older file then gets the upgrade at the next start), and is built from the catalogue otherwise;
// one the file does not name is built empty and named as lost. A table of the file's own that the
// catalogue does not know keeps the file's definition, when it reads.
QList<TablePlan> planTables(dao::Database& src);

} // namespace maintenance::filework
