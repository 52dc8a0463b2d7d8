#pragma once

namespace platform {

// Keeps the mouse wheel from changing a value the user has not taken: a control whose value the
// wheel turns (a drop-down, a spin box or date box, a slider; never a scroll bar) takes the wheel only
// while it holds the keyboard focus and the user took it there: clicked it, tabbed into it, reached it
// by its access key (whether or not it held the focus already) or typed in it. An editable drop-down
// turns from the entry its text shows. The focus a window gives a control as it opens, or the program
// moves to it, does not count; a window activated again, or a drop-down's list closed, leaves it as it
// was. Otherwise the control lets the wheel go on to what lies beneath it, so a form or list under
// the pointer scrolls as if the control were not there; and the wheel never gives it the focus. Installed
// once for the whole application; a second call does nothing.
void wheelTurnsOnlyFocusedControls();

} // namespace platform
