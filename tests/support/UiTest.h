#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace testsupport {

// Prepares a window test: a known font for stable text metrics, and XDG_CONFIG_HOME / TEMP pointed
// at the given scratch folder so that no test touches the user's files.
void prepareUiTest(const QString& scratchDir);

// Chooses a menu item with the mouse as a user does: the menu's title on the bar, then each
// submenu on the way down, then the item; a failing step fails the running test.
void chooseMenuItem(QMenuBar* bar, QMenu* menu, QAction* item);

} // namespace testsupport
