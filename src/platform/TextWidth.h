#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

// The printed width of a text, for headless code (the report writers, the print program's page
// model) that places columns, fits names into them and wraps text. Two measures: an estimate by the
// advances of a wide sans-serif face, for the places of columns; and the width the print program
// draws, for where a text is cut or wrapped and what runs into its neighbour. For the latter a family
// is resolved as the print program's text drawing resolves it (a foundry in brackets, a list of
// families, another name of a family), the text split into runs of one script, each run set in the
// face drawing it (the family's where the configuration has it by name, else the first face
// fontconfig sorts for the name and the run's language) and each character that face lacks in the
// first face sorted for it that holds it; a run of a script that needs a face's layout for it in the
// first face that has it, or as boxes an em wide where none has (a box for each part of a vowel sign
// drawn in parts, and for the dotted circle under a sign without its letter); a character no face
// holds by the run face's glyph for it. Each piece of one face is shaped whole by HarfBuzz, as text
// drawing shapes it (letters joined, vowel signs drawn in parts, kerning), a colour bitmap face
// measured by its strike (an emoji sequence or a flag as its one glyph). Where several files hold
// the face and which one is drawn cannot be told, each cluster counts at the wider of kerned and
// unkerned. At the whole dots an em of the print program's 600 dots an inch, with the half dot a
// glyph may gain from rounding; where the configuration gives no face, by the estimate.
namespace platform {

// The family text is measured in where no family is named: the report's font ("Arial" until set).
void setPrintFont(const QString& family);
QString printFont();

// Before a report is measured: where the font configuration changed since its faces were resolved
// (a font installed or removed while the program runs), resolves them again, as the print program,
// started for each report, reads the fonts installed then. Faces in use stay valid.
void followInstalledFonts();

// The family a layout's font text names, as a family name alone: the first of a list ("Courier New,
// Arial") that the font configuration has, or the first named where it has none, without quotes or
// its foundry ("Nimbus Mono PS [urw]").
QString familyOf(const QString& fontText);

// The estimated width in inches of text set at pointSize points.
double textWidthInches(QStringView text, double pointSize, bool bold = false);

// The width in inches of text set at pointSize points in family (the print font when empty) as the
// print program draws it, never narrower.
double drawnWidthInches(QStringView text, double pointSize, bool bold = false, const QString& family = {});

// The advance of each code unit of text as drawnWidthInches measures it, in inches: a cluster of
// glyphs drawn for several characters (a conjunct, letters joined) at its first code unit, and
// nothing at the others.
std::vector<double> drawnAdvancesInches(
    QStringView text, double pointSize, bool bold = false, const QString& family = {});

// How many code units of text the drawn width has been measured of since the program started, each
// text counted whole every time it is measured: what fitting text to widths costs, whatever else
// the machine is doing.
qint64 drawnUnitsMeasured();

// Characters as a reader counts them: a letter with its accents, a conjunct, a syllable of
// conjoining jamo, an emoji sequence or a flag is one character (a grapheme cluster), so that a cut
// never parts what reads as one, nor leaves half of a surrogate pair.

// The start of the character that holds the code unit at `at`; text.size() from there on.
qsizetype characterStart(QStringView text, qsizetype at);

// How many characters text holds.
qsizetype characterCount(QStringView text);

// The code units the first `count` characters of text take (all of them when it holds fewer).
qsizetype charactersLength(QStringView text, qsizetype count);

// Where each character of text ends, in code units: the lengths of its first 1, 2, ... characters.
std::vector<qsizetype> characterEnds(QStringView text);

// The first `count` characters of text.
QString firstCharacters(const QString& text, qsizetype count);

// Where the last blank of text stands that a line may end on, a character of its own, or -1: a
// blank that an accent after it joins to is not one.
qsizetype lastBlankBetweenCharacters(QStringView text);

// The longest beginning of text of whole characters whose drawn width is at most widthInches, drawn
// on its own as a cut prints it (its last letter not joined nor kerned to the next).
QString fitTextToWidth(
    const QString& text, double widthInches, double pointSize, bool bold = false, const QString& family = {});

// text broken into lines of at most widthInches drawn, each drawn on its own: each line ends at the
// last blank that fits (the blank dropped), a word longer than a line is cut where it reaches the
// width, and every line holds at least one character; each line ends between two characters. The
// print program wraps the text of its blocks so.
QStringList wrapText(
    const QString& text, double widthInches, double pointSize, bool bold = false, const QString& family = {});

} // namespace platform
