#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace platform {

// What a text column of the database holds, as the program's game import takes it from another
// installation: a name or other one-line text no control character (NUL, 1 to 31, 127 to 159); a
// text of several lines (comments, the game's umpires) line breaks and tabs, and no other.
enum class TextLines
{
    One,
    Several,
};

// A stretch of a text that a stored text of its kind cannot hold: control characters it takes none
// of, with the blanks on either side of them.
struct UnstorableRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    // Whether the run becomes one blank, keeping the words on either side apart; a run at either end
    // of the text, or of one of its lines, is dropped instead.
    bool blank = false;
};

// The unstorable runs of a text, in order; none when every character may be stored.
QList<UnstorableRun> unstorableRuns(QStringView text, TextLines lines);

// The text with each unstorable run replaced as it says: "Ann<TAB>Lee<CR><LF>" pasted from two cells
// of a spreadsheet reads "Ann Lee" as a name. *pos (when given), a place in the text, moves with the
// text before it; a place inside a run goes after what replaces it.
QString storableText(QStringView text, TextLines lines, int* pos = nullptr);

// A character outside the basic plane is two UTF-16 units (a surrogate pair); one of them alone cannot
// be stored (it is written as "?"). A maximum length is counted in units, as QString counts them.

// The first length units of the text, less the first half of a pair the cut would split.
QString leftWhole(QStringView text, qsizetype length);

// The text without its halves of pairs (a surrogate without its partner, as a cut at a maximum length
// leaves it); *pos (when given), a place in the text, moves with the text before it.
QString withoutHalfCharacters(QStringView text, int* pos = nullptr);

} // namespace platform
