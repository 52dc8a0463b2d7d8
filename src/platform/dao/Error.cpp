/*
 * Keeps a database error's number, the description shown to the user and the SQL it came from, and
 * builds the UTF-8 text what() hands out once, in the constructor, so that pointer lives as long
 * as the error.
 */
#include "platform/dao/Error.h"

#include <sqlite3.h>

namespace dao {

Error::Error(int number, QString description, QString sql)
    : m_number(number)
    , m_description(std::move(description))
    , m_sql(std::move(sql))
{
    m_what = QString(QString::number(m_number) + u": " + m_description).toUtf8();
    if (!m_sql.isEmpty()) {
        m_what += " [" + m_sql.toUtf8() + ']';
    }
}

int Error::number() const
{
    return m_number;
}

const QString& Error::description() const
{
    return m_description;
}

const QString& Error::sql() const
{
    return m_sql;
}

QString Error::text() const
{
    return QString::number(m_number) + QStringLiteral(":  ") + m_description;
}

const char* Error::what() const noexcept
{
    return m_what.constData();
}

bool isDamage(const Error& e)
{
    // The low byte of an extended result code is its primary code, so every extended form of
    // corruption counts as damage.
    return (e.number() & 0xff) == SQLITE_CORRUPT || (e.number() & 0xff) == SQLITE_NOTADB;
}

} // namespace dao
