#pragma once

#include <QList>
#include <QString>

#include "maintenance/TablePlan.h"
#include "maintenance/WorkFile.h"

namespace maintenance::filework {

// A byte copy of the damaged file that the salvage may mend and read, removed when it goes: the
// damaged file itself is never written.
class ScratchCopy
{
public:
    ScratchCopy(const QString& source, const QString& beside);

    const QString& path() const
    {
        return m_file.path();
    }

private:
    WorkFile m_file;
};

// Makes each page under the first page of the scratch copy's list of definitions that is no page of
// a table's tree at all (its kind byte is none of a table page's) an empty leaf: SQLite then reads
// the definitions on the other pages, and the tables defined on that one are lost.
void emptyUnreadableDefinitionPages(const QString& scratch);

// Whether the file's rows of a planned table are read through a definition of the scratch copy.
bool readThroughScratch(const TablePlan& plan);

// Gives the tables of the scratch copy that the copy builds from the catalogue the definition of the
// order their records hold (readingDefinition), so that their rows can be read through it; their
// indexes go (they index columns of the damaged definition). A table whose definition cannot be
// rewritten is lost.
void mendDefinitions(const QString& scratch, QList<TablePlan>& plans);

} // namespace maintenance::filework
