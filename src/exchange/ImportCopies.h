#pragma once

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The TEMP copies the game import makes of an export file's rows of its game (temp.imp_Game,
// temp.imp_Play, ...), as they are read: a file of an older program may lack columns.
namespace exchange {

// The columns of a TEMP copy, by the copy's name ("imp_Game").
QStringList tempColumns(dao::Database& db, const QString& table);

// A column of a TEMP copy, or the fallback expression when the file has no such column.
QString tempColumnOr(dao::Database& db, const QString& table, const QString& column, const QString& fallback);

// Stores the service ids (RuvataID) of a TEMP copy as the numbers they are read as, the form the
// roster download stores and every comparison and the upload read: "007", "7.0", "+7" and " 7" are
// "7" (normalServiceId, exchange/RosterImport.h). A copy without the column is left as it is.
void readServiceIds(dao::Database& db, const QString& table);

} // namespace exchange
