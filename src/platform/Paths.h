#pragma once

#include <QString>

namespace platform {

// The folder of the program's own settings: $XDG_CONFIG_HOME/tallyvane, or ~/.config/tallyvane when
// that variable is unset, empty or not an absolute path. Not created here.
QString configDir();

// The settings file "tally.ini" in configDir().
QString iniFilePath();

// The folder for work files (report markup files and the like): $TEMP when it is set and not empty,
// otherwise the system's temporary folder.
QString tempDir();

// The folder SQLite writes its temporary files to (a large sort, a statement's own journal), found
// as SQLite finds it: the first of $SQLITE_TMPDIR, $TMPDIR, /var/tmp, /usr/tmp and /tmp that is a
// folder it may write in, else the current folder.
QString sqliteTempDir();

// The environment variable that named sqliteTempDir() ("SQLITE_TMPDIR" or "TMPDIR"), or the empty
// text when neither did (a folder of the system's).
QString sqliteTempDirVariable();

} // namespace platform
