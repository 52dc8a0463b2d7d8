#pragma once

#include <QString>

namespace dao {
class Error;
}

namespace frame {

// Whether a database error is the disk that holds the file being full (SQLite's SQLITE_FULL): the
// cause the user must be told, rather than the step that met it.
bool isDiskFull(const dao::Error& e);

// The folder whose disk is full when the database file at path (the open working database when
// path is empty) cannot be written: the folder that holds the file and its journal.
QString diskFullFolder(const QString& path = {});

} // namespace frame
