#pragma once

#include <QString>

namespace testsupport {

// Prepares a window test: a known font for stable text metrics, and XDG_CONFIG_HOME / TEMP pointed
// at the given scratch folder so that no test touches the user's files.
void prepareUiTest(const QString& scratchDir);

} // namespace testsupport
