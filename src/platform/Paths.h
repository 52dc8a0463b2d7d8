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

} // namespace platform
