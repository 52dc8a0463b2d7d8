#pragma once

namespace testsupport {

// A full disk as SQLite meets it: while a FullDisk lives, every write that would make a file longer
// (the journal of a write, a database growing) fails with SQLITE_FULL, as on a disk with no free
// block; reading, and rewriting bytes a file already has, still work. It reaches the connections
// opened after installDiskLayer() (made SQLite's default file layer once, for the whole test
// program, and passing everything through while no FullDisk lives).
void installDiskLayer();

class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace testsupport
