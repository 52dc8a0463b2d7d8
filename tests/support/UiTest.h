#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace testsupport {

// Prepares a window test: a known font for stable text metrics, and XDG_CONFIG_HOME / TEMP pointed
// at the given scratch folder so that no test touches the user's files.
void prepareUiTest(const QString& scratchDir);

// Chooses a menu item with the mouse as a user does: the menu's title on the bar, then each
// submenu on the way down, then the item; a failing step fails the running test.
void chooseMenuItem(QMenuBar* bar, QMenu* menu, QAction* item);

// Shows the window, makes it active and waits until focus is in the widget; a failing wait fails
// the running test.
void showWithFocusIn(QWidget& window, QWidget* focus);

// Keys into a box as a user types them: the text, each "\t" a Tab.
void typeKeys(QWidget* box, const QString& keys);

} // namespace testsupport
