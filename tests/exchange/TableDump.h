#pragma once

#include <initializer_list>

#include <QStringList>

namespace dao {
class Database;
}

namespace testsupport {

// Every row of the tables, every column as text ("<null>" for none), one line per row prefixed
// with its table: two dumps compare equal when an import changed nothing in them.
QStringList dumpTables(dao::Database& db, std::initializer_list<const char*> tables);

} // namespace testsupport
