#pragma once

namespace platform {

// Gives the keyboard back to the window that opened a modal window or a message box when it closes.
// Without a window manager, or under one whose focus follows the pointer, nobody else does: every
// key would go nowhere until the user clicks. The opener is the window of its parent, else the
// window that was active when the modal one was shown, else the window the keyboard last went back
// to (a box without a parent shown just after a modal window closed, before its opener is active
// again). A window that closes while a modal window it opened is still shown (a progress window
// whose work closes the window that started it first) leaves the keyboard there, and its own opener
// gets it when that one closes. Installed once for the whole application; a second call does nothing.
void returnKeyboardAfterModalWindows();

} // namespace platform
