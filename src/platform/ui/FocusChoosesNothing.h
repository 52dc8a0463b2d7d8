#pragma once

class QAbstractItemView;

namespace platform {

// Keeps the view's current entry as it was when the keyboard enters the view. Qt's item views make
// their first entry current on taking the focus with none current, which a window that loads the
// current entry's record would take for the user's choice. Here only a click or a key in the view
// chooses; the view's own change signals stay quiet while the focus comes in. From no entry current,
// End goes to the last entry and Page Down a page down from the first, as Home and Page Up go to the
// first (Qt's views answer each of them with the first entry).
void focusChoosesNothing(QAbstractItemView& view);

} // namespace platform
