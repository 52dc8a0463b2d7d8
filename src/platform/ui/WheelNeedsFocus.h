#pragma once

namespace platform {

// Keeps the mouse wheel from changing a value the user has not taken: a control whose value the
// wheel turns (a drop-down, a spin box or date box, a slider; never a scroll bar) takes the wheel only
// while it holds the keyboard focus. Without the focus it lets the wheel go on to what lies beneath
// it, so a form or list under the pointer scrolls as if the control were not there; and the wheel
// never gives it the focus (a click or the Tab key does). Installed once for the whole application; a
// second call does nothing.
void wheelTurnsOnlyFocusedControls();

} // namespace platform
