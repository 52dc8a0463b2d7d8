#pragma once

#include <QString>
#include <QStringList>

#include "platform/dao/ForeignFile.h"

namespace dao {
class Database;
}

namespace frame {

// A column that holds one capital letter: the side of the field the home team takes (Game.HomeSide),
// how a player bats and throws (Player.Bats, Player.Throws) and his sex (Player.Sex). Their boxes take
// capitals only; before they did, a paste stored lower-case letters there.
struct LetterColumn
{
    QString table;
    QString column;
};

const QList<LetterColumn>& letterColumns();

// The statement that turns the lower-case letters of the column in table (SQL text of our own, such as
// "temp.imp_Game") into capitals; the rows are found by the letters as stored, since text columns
// compare without regard to case.
QString capitalLettersSql(const QString& table, const QString& column);

// Where a database file stands against this program's schema.
enum class SchemaState
{
    Current, // nothing to do
    NeedsUpgrade, // written by an older program, or lacks what the upgrade adds
    Newer, // PRAGMA user_version above SCHEMA_VERSION: written by a newer program; never touched
};

// What one run of the upgrade did: one line per change, empty when the file needed nothing, and
// what the user must be told (work the upgrade had to leave undone, and why).
struct UpgradeReport
{
    int fromVersion = 0;
    QStringList changes;
    QStringList notices;
};

SchemaState schemaState(dao::Database& db);

// The message shown when a file comes from a newer program.
QString newerFileMessage(const QString& path, int fileVersion);

// Brings an older "tally.mdb" up to the catalogue's schema: adds the columns, indexes, the League
// innings rule (at any run, once no league breaks it; the notices say when it is left off) and the
// statistic definitions that older files lack, moves the looking strikeouts
// of game rows into the clutch column when that column is new, renames the earlier company name in
// report headings, gives every game left without an identity of its own one (frame/GameIdentity.h;
// at any run that finds such a game), turns the lower-case letters of the letter columns into
// capitals (at any run that finds one: the program before wrote the same schema version), and writes
// SCHEMA_VERSION into PRAGMA user_version.
//
// Structural steps probe first and add only what is missing; data steps run only when their column
// was added in this run, or once when the file's version is below the one that introduced them, so
// a second run changes nothing and no value the user entered is overwritten. The whole upgrade is
// one transaction: on any failure dao::Error is thrown and the file is as it was. A file from a
// newer program is refused with dao::Error and not changed.
UpgradeReport fmUpdateDatabase(dao::Database& db);

// Whether the upgrade adds the column to table where a file lacks it (older files did not have it).
bool upgradeAdds(const QString& table, const QString& column);

// The columns the upgrade adds to table where a file lacks them, in the order it adds them (each
// at the table's end).
QStringList columnsUpgradeAdds(const QString& table);

// Tables and columns of the catalogue that the open file lacks, as "Table" or "Table.Column".
// Start-up refuses to work on a file that lacks any of them.
QStringList missingCatalogueColumns(dao::Database& db);

// The same without the columns the upgrade adds: what makes a file unusable before anything is
// written to it.
QStringList missingBeyondUpgrade(dao::Database& db);

// A definition in the file that this program never makes and that stands in the way of its work: a
// trigger (SQL of another program's, run at each of the program's own changes to its table) or a view
// that does not read (it names what the file lacks; rebuilding a table of the upgrade fails on it). A
// view that reads does no harm and is left alone.
struct StrayDefinition
{
    QString type; // "trigger" or "view"
    QString name;
    QString table; // a trigger's table
    QString why; // why a view does not read
};

// The file's stray definitions, in the order the file lists them. Start-up holds a file with any to be
// damaged, and a repair leaves them out.
QList<StrayDefinition> strayDefinitions(dao::Database& db);

// The stray definitions named for the user, as a list in one sentence.
QString strayDefinitionsNamed(const QList<StrayDefinition>& found);

// Why the file's stray definitions keep the program from working on it, in a sentence naming them;
// empty when it has none.
QString strayDefinitionsProblem(dao::Database& db);

// A table of the catalogue as a reader of a file from outside needs it (for dao::foreignFileProblem):
// the columns named, each declared for the kind of value its type in the catalogue takes.
dao::ForeignTable foreignTable(const QString& table, const QStringList& columns, bool optional = false);

// What a file must hold for the upgrade to bring it up to date: every table of the catalogue with
// the columns the upgrade does not add (the shape dao::foreignFileProblem checks a restore source for).
QList<dao::ForeignTable> shapeBeyondUpgrade();

} // namespace frame
