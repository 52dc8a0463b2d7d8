#pragma once

#include <QStringList>

namespace testsupport {

// A power cut as the file system meets it: an unlink is on the disk only once its folder has been
// synced, so a file deleted without that sync comes back when the power goes. The layer reaches the
// connections opened after installPowerCutLayer() (made SQLite's default file layer once, for the
// whole test program, and passing everything through while no PowerCut lives).
void installPowerCutLayer();

// While a PowerCut lives, a file SQLite deletes without asking for its folder to be synced (its
// delete's directory-sync flag off) is kept, as a file system that has not yet written the unlink
// keeps it: the program no longer sees it, but cut() puts it back. A sync of the folder (a delete with
// the flag on) makes every unlink before it in that folder durable, and a new file of the same name
// (a new journal, whose first sync syncs the folder) replaces the kept one.
class PowerCut
{
public:
    PowerCut();
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The power goes: every kept file is back under its name, as the disk holds it afterwards.
    // Answers the files put back. Nothing is kept after it.
    QStringList cut();
};

} // namespace testsupport
