/*
 * Gives a test its own database file in a temporary folder that is removed with the object: by
 * default a copy of the shipped database, or, when asked, an empty file that holds only the
 * catalogue's schema. openAsWorking instead points the program's global database at a file of the
 * caller's choice.
 */
#include "support/TestDb.h"

#include <stdexcept>

#include <QFile>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"

namespace testsupport {

QString shippedDbPath()
{
    return QStringLiteral(TV_SHIPPED_DB_PATH);
}

void openAsWorking(const QString& path)
{
    APPGLOB::gDatabase.close();
    APPGLOB::gDatabase.open(path);
    APPGLOB::gDatabase.setSchema(frame::catalogue());
}

TestDb::TestDb()
    : m_db(std::make_unique<dao::Database>())
{
    // QFile::copy will not overwrite an existing file, and the temporary folder starts empty, so a
    // failure here means the shipped file could not be read.
    if (!QFile::copy(shippedDbPath(), path())) {
        throw std::runtime_error("cannot copy the shipped database; was it built?");
    }
    // QFile::copy carries the source's permissions over, so a read-only shipped file would give a
    // read-only copy; the owner is given read and write so that tests can change it.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    m_db->open(path());
    m_db->setSchema(frame::catalogue());
}

TestDb::TestDb(bool empty)
    : TestDb()
{
    if (empty) {
        // The copy is first closed and removed, so that Create mode makes a new file; createSchema
        // then builds the catalogue's tables in it.
        m_db->close();
        QFile::remove(path());
        m_db->open(path(), dao::Database::Mode::Create);
        m_db->setSchema(frame::catalogue());
        frame::createSchema(*m_db);
    }
}

TestDb::~TestDb() = default;

dao::Database& TestDb::db()
{
    return *m_db;
}

QString TestDb::path() const
{
    return m_dir.filePath(QStringLiteral("tally.mdb"));
}

QString TestDb::dir() const
{
    return m_dir.path();
}

} // namespace testsupport
