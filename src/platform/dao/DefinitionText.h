#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace dao {

// What a definition of the schema (its CREATE text, as sqlite_schema keeps it) makes, told by its
// first words as SQLite reads them: in any letter case, past white space and comments.
enum class DefinitionKind
{
    Table,
    VirtualTable,
    Index,
    UniqueIndex,
    View,
    Trigger,
    Other, // no CREATE statement, one of no kind named here, or of a TEMP object
};

DefinitionKind definitionKind(const QString& createSql);

// The first words of the SQL itself in sql (a definition or any statement), upper case, past white
// space and comments: at most count of them, ending at anything that is no bare word.
QStringList firstWords(const QString& sql, int count);

// The CHECK rules of a table's definition (its CREATE TABLE text), each expression as written;
// nothing when the text cannot be read for them with certainty (a quote or a parenthesis left open).
// A rule may end in a comment that runs to the end of its line.
std::optional<QStringList> checkRulesOf(const QString& createSql);

} // namespace dao
