#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/dao/Schema.h"

namespace dao {
class Database;
}

namespace frame {

// The address of the web statistics service's upload login page: the default (and the value the
// upgrade restores) of Setup.WebAddr and Setup.WebAddrGet. The service's real host is not known
// to us, so this is a placeholder under the reserved .example domain.
inline const QString BUILTIN_UPLOAD_ADDRESS = QStringLiteral("https://www.ruvata.example/baseball/upload/login.cfm");

// The schema version this program writes into PRAGMA user_version. A file with a larger number
// was written by a newer program.
inline constexpr int SCHEMA_VERSION = 2;
// From this version on, every table of a file stores its columns in the catalogue's order (the
// upgrade puts them so); an older file's tables in the order of the columns older programs had,
// or, once upgraded by an earlier program, with the columns it added at their ends.
inline constexpr int CATALOGUE_ORDER_VERSION = 2;
// The version a game export carries. Its tables hold the columns they held at version 1, which every
// import reads by name, so an installation still at version 1 (which refuses a file of a larger
// number as a newer program's) takes the games this one sends.
inline constexpr int GAME_EXPORT_VERSION = 1;

// Program version stamp written into the Setup row.
inline constexpr float PROGRAM_VERSION = 14.01f;
inline constexpr int PROGRAM_BUILD = 4;

// Every table of "tally.mdb" with its columns, types, defaults, rules and named indexes.
std::shared_ptr<const dao::Schema> catalogue();

// The counting and derived columns shared by Stats and StatsYTD, in their stored order
// (after the bookkeeping columns).
const QStringList& statsCountingColumns();
const QStringList& statsDerivedColumns();

// A column that holds the key of a row of another table; 0 (or nothing) names no row.
struct KeyReference
{
    QString table;
    QString column;
    QString refersTo;
};

// Every column of the catalogue that refers to a row of another table by its key. Columns that hold
// other numbers under a key-like name (Setup.TeamID, the web service's id of the own team; the text
// Play.PlayerID; the report work table's marker games) are not among them.
const QList<KeyReference>& keyReferences();

// Creates every table and index of the catalogue in an empty database (the shipped file, fixtures).
void createSchema(dao::Database& db);

} // namespace frame
