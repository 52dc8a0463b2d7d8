#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/dao/Database.h"

namespace testsupport {

// A scratch folder holding a copy of the shipped database, opened with the catalogue.
class TestDb
{
public:
    TestDb(); // copies the shipped tally.mdb into a temporary folder and opens it
    explicit TestDb(bool empty); // empty = true: a new file with the schema and no rows
    ~TestDb();

    dao::Database& db();
    QString path() const; // the database file
    QString dir() const; // the scratch folder

private:
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

QString shippedDbPath();

// Makes the database file the program's working database (APPGLOB::gDatabase), with the catalogue.
void openAsWorking(const QString& path);

} // namespace testsupport
