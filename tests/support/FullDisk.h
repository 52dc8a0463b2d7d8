#pragma once

#include <memory>

namespace platform {
class FileCalls;
}

namespace testsupport {

// A full disk as SQLite meets it: while a FullDisk lives, every write that would make a file longer
// (the journal of a write, a database growing) fails with SQLITE_FULL, as on a disk with no free
// block; reading, and rewriting bytes a file already has, still work. It reaches the connections
// opened after installDiskLayer() (made SQLite's default file layer once, for the whole test
// program, and passing everything through while no FullDisk lives).
void installDiskLayer();

// Where a FullDisk's room runs out: the disk of the working folder (the database files and their
// journals) or the one of the folder SQLite writes its temporary files to (TMPDIR: a large sort, a
// statement's own journal). While a FullDisk lives, the program sees that room (platform::FileCalls's
// diskRoom) where it looks.
enum class DiskPlace
{
    Everywhere, // one disk holds both folders
    Working, // two disks, that of the working folder full
    Temporary, // two disks, that of the temporary folder full
    Both, // two disks, both full
};

class FullDisk
{
public:
    // room: the bytes files may still grow by, in all, before the disk is full.
    explicit FullDisk(long long room = 0, DiskPlace place = DiskPlace::Everywhere);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    std::shared_ptr<platform::FileCalls> m_previous;
};

// The bytes files grew by through the layer while a DiskUse lives, by place: what a piece of work
// needs of each disk.
class DiskUse
{
public:
    DiskUse();
    DiskUse(const DiskUse&) = delete;
    DiskUse& operator=(const DiskUse&) = delete;

    long long database() const; // the database files
    long long journal() const; // their rollback journals
    long long temporary() const; // SQLite's temporary files

    // The syncs asked of the layer since then: of the database files, of their rollback journals,
    // and of folders (a file deleted with its folder synced after, as a commit at synchronous EXTRA
    // deletes its journal).
    int databaseSyncs() const;
    int journalSyncs() const;
    int folderSyncs() const;
};

} // namespace testsupport
