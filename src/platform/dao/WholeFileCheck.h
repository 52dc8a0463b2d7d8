#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace dao {

// What the check of a whole database file holds it to. Always: every page and record well formed,
// every page of the file in one tree only, none left out, and every NOT NULL column filled.
struct WholeFileCheck
{
    // Every value within the CHECK rules of its table. (SQLite reads no CHECK rule on a connection
    // that may only read; the check's connections may write, though they write nothing.)
    bool rules = true;
    // Every index agrees with its table, as PRAGMA integrity_check holds it to.
    bool indexes = false;
    // At most this many problems are told; the check stops once it has found them.
    int problems = 20;
    // How long each of the check's connections may read before it is stopped (SQLITE_INTERRUPT).
    std::optional<std::chrono::milliseconds> limit;
    // Told about every tenth of a second while the check runs, on the thread that called it.
    std::function<void()> waiting;
    // How many connections read side by side; 0 for as many as the processors the process may run
    // on (at most 8), and one for a small file.
    int threads = 0;
};

// The check PRAGMA quick_check (integrity_check with indexes) makes of the database at path, made
// in parts that read side by side, each on a connection of its own that writes nothing: each table
// with its indexes on its own (its pages and records, NOT NULL columns and, with indexes, the index
// entries of every row), the schema's own tree, the values of a table against its CHECK rules in a
// bounded number of ranges of its keys, and the pages of each tree, which together must name every
// page of the file once. The limit holds over the reading of the plan as over the parts. A file with
// pages on its free list, one that keeps pointer maps (auto_vacuum) or a process on one processor
// is checked by the one PRAGMA instead. Answers the problems found, in SQLite's words; none when
// the file is sound. Throws the Error a part met that is no damage (an interruption, an I/O error).
QStringList checkWholeFile(const QString& path, const WholeFileCheck& what);

} // namespace dao
