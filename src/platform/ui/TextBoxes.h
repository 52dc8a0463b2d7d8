#pragma once

namespace platform {

// Keeps every text box of the application to what the database stores of its kind (StorableText.h):
// a one-line box (QLineEdit) to a text without control characters, a box of several lines
// (QPlainTextEdit, QTextEdit) to one whose only control characters are line breaks and tabs.
// From its first show on a box holds nothing else: what its window put there before is cleaned then,
// and whatever reaches it afterwards (typed, pasted, dropped, or put there by its window) as it
// arrives. So the box shows what its window will store, and the game export never carries a text the
// game import of another installation refuses. A tab or line break pasted into a one-line box becomes
// a blank, as between the cells of a spreadsheet row. The cell editors of a table view are left
// alone: the database browser edits the stored value of any column as it stands, as its typed SQL
// does. A box's maximum length never leaves half a character (of a pair of UTF-16 units, which the
// length counts): where it falls inside one, the box keeps the text before it. A drop that a one-line
// box keeps only part of, or none of, is taken as a copy, and one it refuses is not accepted: the box
// the text was dragged from keeps all of it. Installed once for the whole application; a second call
// does nothing.
void keepControlCharactersOutOfTextBoxes();

} // namespace platform
