#include "pagerun/PageRenderer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "pagerun/PdfTarget.h"
#include "platform/UserFile.h"

namespace pagerun {

namespace {

constexpr double PEN_WIDTH = 0.01; // inches
constexpr int PDF_RESOLUTION = 600;

QFont fontOf(const TextRun& run)
{
    // A family the system lacks is matched by fontconfig to the nearest one it has.
    QFont font(run.fontName);
    font.setPointSizeF(run.pointSize);
    font.setBold(run.bold);
    font.setUnderline(run.underline);
    return font;
}

// Whether a face draws its glyphs as colour bitmaps alone, without outlines. A PDF holds a glyph by
// its outline, so what such a face draws would print as nothing at all. Known by its tables: a
// colour strike's locations (CBLC) or Apple's strikes (sbix), and no outline table.
bool colourOnly(const QRawFont& font)
{
    // A face is known by its header (its checksum and dates among it), which the boxes text drawing
    // draws where no face has a script lack, as they lack a font file.
    const QByteArray key = font.isValid() ? font.fontTable("head") : QByteArray();
    if (key.isEmpty()) {
        return false;
    }
    static QHash<QByteArray, bool> known; // the tables of a face are read once
    if (const auto it = known.constFind(key); it != known.cend()) {
        return it.value();
    }
    const bool colour = !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty();
    const bool only = colour && font.fontTable("loca").isEmpty() && font.fontTable("CFF ").isEmpty()
        && font.fontTable("CFF2").isEmpty();
    known.insert(key, only);
    return only;
}

// Whether a face is the one text drawing draws boxes in where it found no face for a script: it has
// neither a size nor a font file's tables.
bool boxesOnly(const QRawFont& font)
{
    return !font.isValid() || (font.pixelSize() <= 0 && font.fontTable("head").isEmpty());
}

// The layout's text laid out on one line, unwrapped; invalid where text drawing makes none.
QTextLine oneLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setNumColumns(int(layout.text().size()));
    }
    layout.endLayout();
    return line;
}

// Whether text set in font is drawn as boxes: a glyph of it comes from a face that draws colour
// bitmaps alone, or text drawing found no face for it.
bool drawnAsBoxes(const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    const QTextLine line = oneLine(layout);
    if (!line.isValid()) {
        return false;
    }
    const QList<QGlyphRun> runs = line.glyphRuns();
    const bool glyphs
        = std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) { return !run.glyphIndexes().isEmpty(); });
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    return (!glyphs && !blank) || std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        return !run.glyphIndexes().isEmpty() && (boxesOnly(run.rawFont()) || colourOnly(run.rawFont()));
    });
}

// A piece of a run as it is drawn: its text in the run's font, or a box in place of a character
// that only a colour face draws or that no face draws.
struct Piece
{
    QString text;
    bool box = false;
    double advance = 0; // device units
    qsizetype from = 0; // where it starts in the run
};

// Pieces of a run put in the order they are read on the page: where the run laid out whole, its
// directions resolved (a right-to-left name with a box in it), puts the characters of each.
void putInVisualOrder(std::vector<Piece>& pieces, const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    const QTextLine line = oneLine(layout);
    if (!line.isValid()) {
        return;
    }
    std::vector<std::pair<double, std::size_t>> places;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        // The leftmost glyph the piece's characters make; where they make none, where its first
        // character stands.
        double left = line.cursorToX(int(piece.from));
        bool found = false;
        for (const QGlyphRun& glyphs : line.glyphRuns(int(piece.from), int(piece.text.size()))) {
            for (const QPointF& at : glyphs.positions()) {
                left = found ? std::min(left, at.x()) : at.x();
                found = true;
            }
        }
        places.emplace_back(left, i);
    }
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Piece> ordered;
    ordered.reserve(pieces.size());
    for (const auto& place : places) {
        ordered.push_back(std::move(pieces[place.second]));
    }
    pieces = std::move(ordered);
}

// The way a character's letters read, where they read one way.
enum class Direction
{
    None,
    LeftToRight,
    RightToLeft,
};

Direction directionOf(const QString& character)
{
    for (const char32_t c : character.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return Direction::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Direction::RightToLeft;
        default:
            break;
        }
    }
    return Direction::None;
}

// The run in pieces, left to right: the whole run as one piece, or where some of its characters are
// drawn as boxes, each such character a box as wide as it is measured, between pieces of text, in the
// order the run laid out whole reads. Text of Latin-1 alone is drawn whole.
std::vector<Piece> piecesOf(const TextRun& run, const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    const bool latin1 = std::all_of(run.text.begin(), run.text.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1) {
        return {{run.text, false, metrics.horizontalAdvance(run.text)}};
    }
    // Text between boxes is cut where its direction turns, and the blanks, digits and signs about a
    // turn stand apart, so that each piece reads one way and is put where the run laid out whole puts
    // it (left-to-right words about right-to-left ones and a box); a run without a box stays one piece.
    std::vector<Piece> pieces;
    bool boxes = false;
    Direction direction = Direction::None; // of the last piece of text
    QString between; // characters of no direction after it
    qsizetype betweenFrom = 0;
    auto putBetween = [&] {
        if (!between.isEmpty()) {
            pieces.push_back({between, false, 0, betweenFrom});
            between.clear();
        }
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run.text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        const QString character = run.text.mid(from, to - from);
        if (drawnAsBoxes(character, font, device)) {
            putBetween();
            pieces.push_back({character, true, 0, from});
            boxes = true;
            direction = Direction::None;
            continue;
        }
        const Direction own = directionOf(character);
        if (own == Direction::None) {
            betweenFrom = between.isEmpty() ? from : betweenFrom;
            between += character;
        } else if (own == direction) {
            pieces.back().text += between + character;
            between.clear();
        } else {
            putBetween();
            pieces.push_back({character, false, 0, from});
            direction = own;
        }
    }
    putBetween();
    if (!boxes) {
        return {{run.text, false, metrics.horizontalAdvance(run.text)}};
    }
    for (Piece& piece : pieces) {
        piece.advance = metrics.horizontalAdvance(piece.text);
    }
    if (pieces.size() > 1) {
        putInVisualOrder(pieces, run.text, font, device);
    }
    return pieces;
}

// A box for a character no outline draws: an outline as tall as the font's capitals, but no taller
// than its line above the baseline (room), a little narrower than the character's advance, so that it
// reads as a character that could not be drawn and keeps to its line.
void paintBox(QPainter& painter, const QFont& font, double x, double baseline, double advance, double room)
{
    const QFontMetricsF metrics(font, painter.device());
    const double lineWidth = std::max(metrics.lineWidth(), 1.0);
    const double capitals = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    const double height = std::max(0.0, std::min(capitals, room - lineWidth));
    const double inset = std::min(advance * 0.1, height * 0.1);
    painter.save();
    QPen pen = painter.pen();
    pen.setWidthF(lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x + inset, baseline - height, std::max(0.0, advance - 2 * inset), height));
    painter.restore();
}

void paintText(QPainter& painter, const Item& item, double dpi)
{
    QPaintDevice* device = painter.device();
    std::vector<std::vector<Piece>> pieces;
    double width = 0;
    for (const TextRun& run : item.runs) {
        pieces.push_back(piecesOf(run, fontOf(run), device));
        for (const Piece& piece : pieces.back()) {
            width += piece.advance;
        }
    }
    double x = item.x * dpi;
    if (item.align == Align::Center) {
        x -= width / 2;
    } else if (item.align == Align::Right) {
        x -= width;
    }
    const double baseline = (item.y + item.height * BASELINE) * dpi;
    for (std::size_t i = 0; i < item.runs.size(); ++i) {
        const QFont font = fontOf(item.runs[i]);
        painter.setFont(font);
        for (const Piece& piece : pieces[i]) {
            if (piece.box) {
                paintBox(painter, font, x, baseline, piece.advance, item.height * BASELINE * dpi);
            } else {
                painter.drawText(QPointF(x, baseline), piece.text);
            }
            x += piece.advance;
        }
    }
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double dpi)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(PEN_WIDTH * dpi);
    painter.setPen(pen);
    for (const Item& item : page.items) {
        switch (item.kind) {
        case Item::Kind::Text:
            paintText(painter, item, dpi);
            break;
        case Item::Kind::Line:
            painter.drawLine(QPointF(item.x * dpi, item.y * dpi), QPointF(item.x2 * dpi, item.y2 * dpi));
            break;
        case Item::Kind::Rect:
            painter.setBrush(item.filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
            painter.drawRect(
                QRectF(QPointF(item.x * dpi, item.y * dpi), QPointF(item.x2 * dpi, item.y2 * dpi)).normalized());
            painter.setBrush(Qt::NoBrush);
            break;
        }
    }
    painter.restore();
}

bool renderPages(const Document& doc, QPagedPaintDevice& device, QString* error)
{
    const QPageLayout layout(QPageSize(QPageSize::Letter),
        doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(),
        QPageLayout::Inch);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) {
            *error = QStringLiteral("The pages cannot be drawn on this device.");
        }
        return false;
    }
    const double dpi = device.logicalDpiX();
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            device.newPage();
        }
        paintPage(painter, doc.pages[i], dpi);
    }
    return painter.end();
}

bool renderPdf(const Document& doc, const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (const QString refused = refusedPdfTarget(path); !refused.isEmpty()) {
        return fail(refused);
    }
    // Drawn into a new file beside the target, which replaces it only once complete and on disk: a
    // render that fails on the way leaves the old file as it was. Leaving early cancels the new file.
    platform::UserFile out(path);
    if (!out.open()) {
        return fail(out.errorString());
    }
    {
        QPdfWriter writer(&out.file());
        writer.setResolution(PDF_RESOLUTION);
        writer.setCreator(QStringLiteral("pagerun"));
        if (!renderPages(doc, writer, error)) {
            return false;
        }
    }
    if (!out.commit()) {
        return fail(out.errorString());
    }
    return true;
}

} // namespace pagerun
