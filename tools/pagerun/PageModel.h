#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The report markup read into pages of drawing items, without a display: positions are inches
// from the paper's top-left corner. The reader never fails: an unknown tag or a lone brace prints
// as text, a bad value is ignored, a closer without its opener does nothing, and tags left open
// end with the file.
namespace pagerun {

// The largest markup file read: far above the largest report the program writes (some hundred pages
// of its densest statistics table come to a few MB), and small enough that any file of this size is
// laid out and drawn within a minute in a few hundred MB.
constexpr qint64 MAX_MARKUP_BYTES = qint64(16) << 20;

// A report never has more pages: reading stops there (a file of endless page breaks would
// otherwise never finish).
constexpr int MAX_PAGES = 10000;
// Nor more characters on a line of text than these: the rest of the line is passed over (a line of
// the smallest print across a landscape page holds a few hundred).
constexpr int MAX_LINE_CHARS = 2000;
// Nor more text between two tags or line breaks, for a span to wrap (a paragraph of pages).
constexpr int MAX_TEXT_CHARS = 16384;
// Nor more items on a page: those past it are passed over (the densest report has about 1,200).
constexpr int MAX_PAGE_ITEMS = 10000;

// Where a line's text stands in its line box: the baseline at this share of the box's height.
constexpr double BASELINE = 0.8;

enum class Align
{
    Left,
    Center,
    Right
};

struct TextRun
{
    QString text;
    QString fontName;
    double pointSize = 12;
    bool bold = false;
    bool underline = false;
};

struct Item
{
    enum class Kind
    {
        Text,
        Line,
        Rect
    };
    Kind kind = Kind::Text;
    // Text: the anchor x (left edge, centre or right edge by align) and the line box from y down
    // by height. Line: from (x, y) to (x2, y2). Rect: the corners (x, y) and (x2, y2).
    double x = 0;
    double y = 0;
    double x2 = 0;
    double y2 = 0;
    double height = 0;
    Align align = Align::Left;
    std::vector<TextRun> runs; // Text only
    bool filled = false; // Rect only

    QString text() const;
};

struct Page
{
    std::vector<Item> items;
    bool spilled = false; // begun by text that ran past the foot of the page before, not by a PAGE tag
};

struct Document
{
    bool landscape = false;
    double paperWidth = 8.5; // US Letter
    double paperHeight = 11;
    double topMargin = 0.7;
    double bottomMargin = 0.7;
    double leftMargin = 0.5;
    double rightMargin = 0.5;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 12;
    int lpp = 65; // as the set-up tag gives it
    std::vector<Page> pages; // at least one, at most MAX_PAGES
    bool truncated = false; // the file asked for more than MAX_PAGES pages

    // The distance between two lines in the base font: the printable height shared by lpp lines.
    double linePitch() const;
};

// Lays out a markup text.
Document layoutMarkup(const QString& markup);

// The text of a report file: UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString decodeMarkup(const QByteArray& bytes);

// What a page shows wrongly, one text per fault naming the page and the texts: text printed over
// other text, a line or a rectangle's edge drawn through text, text or a shape reaching past the
// paper, a page that no page break began (the page before ran past its foot), and what cannot be
// read: text set below 5 points, a text cut (ending in "~") to fewer than two characters, and two
// figures on one line less than a blank apart, which read as one number. Text is measured by its
// drawn width (platform::drawnWidthInches) and by the ink of its letters: capitals over the
// baseline, descenders under it.
QStringList layoutFaults(const Document& doc);

} // namespace pagerun
