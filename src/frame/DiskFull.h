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

// What a step on the database file writes at most, as the disks it writes to must hold it.
enum class DiskStep
{
    Write, // a write of rows: its journal, up to the file's size, on the file's disk or in a
           // statement journal among SQLite's temporary files
    Upgrade, // a schema upgrade or repair of the whole file: the journal of every page and the
             // tables built anew beside the old ones on the file's disk (twice the file), their sort
             // among SQLite's temporary files (the file)
};

// A write on the database file at path that ran out of room, in words: which disk is full (its
// cause) and what the user is to do (its remedy, to follow a semicolon). SQLite writes the file's
// journal beside it and its own temporary files (a rebuild's sort, a statement's journal) to the
// folder for temporary files (platform::sqliteTempDir), which may lie on another disk: both are
// looked at as they are now, and the one with less room than the step writes to it is named, or
// both when both have less or that does not tell them apart. The temporary folder is named with the
// variable that chose it (SQLITE_TMPDIR or TMPDIR), or alone when none did.
struct FullDiskWords
{
    QString cause; // "the disk that holds /home/ann/Tallyvane is full"
    QString remedy; // "make room on that disk"
};

FullDiskWords fullDiskWords(const QString& path = {}, DiskStep step = DiskStep::Write);

} // namespace frame
