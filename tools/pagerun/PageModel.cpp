/*
 * Lays out a text of brace tags into pages of placed text runs, lines and rectangles measured in
 * inches, then checks the laid-out pages for faults in print. Layout::run reads the markup once.
 * It gathers plain text and hands it on before each known tag; apply then changes the shared style
 * state (bold and underline counts, a font stack, alignment, fill) or the stack of contexts (the
 * flow, then the open spans). The items of a line wait in their context's pending list until
 * flushLine gives the line its height from its tallest font and moves them onto the last page,
 * starting a new page when the line would cross the bottom margin. layoutFaults then measures the
 * ink box of each text item and reports ink off the paper, type too small, cuts too short,
 * overlaps, figures run together and shapes drawn through text. decodeMarkup turns the bytes of a
 * file into text.
 */
#include "pagerun/PageModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include "platform/Cp1252.h"
#include "platform/TextWidth.h"

namespace pagerun {

namespace {

// Tolerance for comparing computed positions and sizes, so that rounding neither starts a page nor
// breaks a range check.
constexpr double EPSILON = 1e-9;
// Beyond these a value is taken for a mistake and ignored, so that no file asks for a page a mile
// long or a font no printer can hold.
constexpr double MAX_LENGTH = 1000;
constexpr double MAX_MARGIN = 5;
constexpr double MIN_FONT_SIZE = 1;
constexpr double MAX_FONT_SIZE = 400;
constexpr int MAX_LPP = 1000;
// The floor, in inches, of the printable height; it keeps the line pitch positive when the margins
// take up the whole paper.
constexpr double MIN_PRINTABLE_HEIGHT = 1;

struct Attribute
{
    QString name; // upper case; empty for the tag's own value ("ALIGN=Center")
    QString value; // quotes removed
    // Tells a bare word (such as LINE in a RECT tag) from a name with a value: find matches only
    // valued attributes and hasWord only bare ones.
    bool hasValue = false;
};

struct Tag
{
    QString name; // upper case
    bool closing = false;
    std::vector<Attribute> attributes;

    // The first valued attribute of the name is returned, so a repeated attribute after it has no
    // effect.
    const Attribute* find(const QString& attributeName) const
    {
        for (const Attribute& a : attributes) {
            if (a.name == attributeName && a.hasValue) {
                return &a;
            }
        }
        return nullptr;
    }

    bool hasWord(const QString& word) const
    {
        return std::any_of(
            attributes.begin(), attributes.end(), [&](const Attribute& a) { return a.name == word && !a.hasValue; });
    }
};

// Splits the inside of a brace into a name and attributes. For "RECT LINE FROM='0,0' TO='1,1'"
// this gives name RECT, a bare LINE, and FROM and TO with their quotes removed; for "ALIGN=Center"
// it gives one attribute with an empty name and the value Center.
std::optional<Tag> parseTag(const QString& content)
{
    Tag tag;
    int i = 0;
    const int n = int(content.size());
    auto skipBlanks = [&] {
        while (i < n && content[i].isSpace()) {
            ++i;
        }
    };
    skipBlanks();
    if (i < n && content[i] == u'/') {
        tag.closing = true;
        ++i;
        skipBlanks();
    }
    const int nameStart = i;
    // The name is the letters alone, so it ends at the first character that is not a letter.
    while (i < n && content[i].isLetter()) {
        ++i;
    }
    tag.name = content.mid(nameStart, i - nameStart).toUpper();
    // A brace whose content does not start with letters (after an optional slash) is no tag; run
    // keeps it as text.
    if (tag.name.isEmpty()) {
        return std::nullopt;
    }
    skipBlanks();
    // Each pass uses up at least one character, since blanks were skipped before it, so the loop
    // ends.
    while (i < n) {
        Attribute attribute;
        if (content[i] != u'=') {
            const int keyStart = i;
            // A key runs up to a blank or an '=', so "SIZE=12" and "SIZE = 12" give the same
            // attribute.
            while (i < n && !content[i].isSpace() && content[i] != u'=') {
                ++i;
            }
            attribute.name = content.mid(keyStart, i - keyStart).toUpper();
            skipBlanks();
        }
        if (i < n && content[i] == u'=') {
            ++i;
            skipBlanks();
            attribute.hasValue = true;
            // A quoted value may hold blanks; when the closing quote is missing, the value takes
            // the rest of the content.
            if (i < n && (content[i] == u'\'' || content[i] == u'"')) {
                const QChar quote = content[i++];
                const int valueStart = i;
                while (i < n && content[i] != quote) {
                    ++i;
                }
                attribute.value = content.mid(valueStart, i - valueStart);
                if (i < n) {
                    ++i;
                }
            } else {
                const int valueStart = i;
                // An unquoted value runs up to the next blank.
                while (i < n && !content[i].isSpace()) {
                    ++i;
                }
                attribute.value = content.mid(valueStart, i - valueStart);
            }
        }
        tag.attributes.push_back(attribute);
        skipBlanks();
    }
    return tag;
}

bool isKnownTag(const QString& name)
{
    static const QStringList known {QStringLiteral("INIT"),
        QStringLiteral("PORTRAIT"),
        QStringLiteral("LANDSCAPE"),
        QStringLiteral("PAGE"),
        QStringLiteral("B"),
        QStringLiteral("U"),
        QStringLiteral("FONT"),
        QStringLiteral("ALIGN"),
        QStringLiteral("GOTO"),
        QStringLiteral("LINE"),
        QStringLiteral("RECT"),
        QStringLiteral("PEN"),
        QStringLiteral("SPAN")};
    // Only these names are acted on; a tag with any other name stays in the text as written.
    return known.contains(name);
}

// A length in inches: a number, with or without "in".
std::optional<double> parseLength(QString text)
{
    // For example " 2.5in " gives 2.5 and "3 IN" gives 3. Negative values pass here, and the
    // callers check ranges; text that is not a number, infinity and values over MAX_LENGTH in size
    // give nullopt.
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("in"), Qt::CaseInsensitive)) {
        text.chop(2);
        text = text.trimmed();
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > MAX_LENGTH) {
        return std::nullopt;
    }
    return value;
}

bool isHere(const QString& text)
{
    return text.trimmed().compare(QStringLiteral("here"), Qt::CaseInsensitive) == 0;
}

// Where a pending item's y values are measured from once its line is placed.
enum class YAnchor
{
    // The value is already a position on the paper; LineTop values are offsets from the line's top
    // and LineBottom values offsets from its foot (top plus height).
    Absolute,
    LineTop,
    LineBottom
};

// Holds an item whose y is not final until flushLine knows the line's top and height; a page break
// can still move that top.
struct Pending
{
    Item item;
    YAnchor yAnchor = YAnchor::Absolute;
    YAnchor y2Anchor = YAnchor::Absolute;
};

// The flow of the page, or a span placed on it. Text of the current line waits in pending until
// the line ends, when the line's tallest font gives its height.
struct Context
{
    bool span = false;
    bool here = false; // a span placed on the flow's current line: the flow goes on below it
    double left = 0; // the span's left edge, from the left margin
    double right = 0; // where a span's text wraps, from the paper's left
    double top = 0; // the span's first line, from the paper's top
    double y = 0; // top of the current line
    double nextTop = 0; // the next line starts no higher (below a span placed on this line)
    // Text does not move x: following text joins the same item as further runs, and only startAt
    // and GOTO LEFT change x.
    double x = 0; // print position, from the paper's left
    bool gotoLeft = false; // a GOTO LEFT placed this line's text
    double lineFontSize = 0; // the tallest font on the line
    int lineChars = 0; // the characters of text on the line
    std::vector<Pending> pending;
    int segment = -1; // the text item the next text continues, or -1
};

struct Font
{
    QString name;
    double size = 0;
};

// A Layout serves one run, since run moves its document out at the end.
class Layout
{
public:
    Document run(const QString& markup)
    {
        // The document starts with one page and the flow context. The flow stays first in
        // m_contexts and is never popped, since spans are closed only while more than one context
        // is open.
        m_doc.pages.emplace_back();
        m_contexts.push_back(Context {});
        // The default top margin starts the flow; an INIT before anything is placed moves the
        // start to its own margin.
        startAt(m_contexts.back(), m_doc.topMargin);
        QString text;
        const int n = int(markup.size());
        int i = 0;
        auto flushText = [&] {
            addText(text);
            text.clear();
        };
        // Text past the bound is passed over, as it is read.
        auto keep = [&text](QStringView more) {
            // The bound applies to the text gathered since the last flush, which is cleared at
            // each tag and line end.
            text += more.left(MAX_TEXT_CHARS - text.size());
        };
        while (i < n && !m_stopped) {
            const QChar c = markup[i];
            if (c == u'\r' || c == u'\n') {
                flushText();
                endLine();
                // A "\r\n" counts as one line break, so a file with CR LF line ends gets no empty
                // lines between its lines.
                i += (c == u'\r' && i + 1 < n && markup[i + 1] == u'\n') ? 2 : 1;
                continue;
            }
            if (c != u'{') {
                keep(QStringView(&c, 1));
                ++i;
                continue;
            }
            // "{{" stands for one brace written as text.
            if (i + 1 < n && markup[i + 1] == u'{') {
                keep(QStringView(&c, 1));
                i += 2;
                continue;
            }
            int close = i + 1;
            // The end of a tag is looked for only up to the next brace or line break. "{B text"
            // with no '}' on its line keeps its '{' as text, and reading goes on after it.
            while (close < n && markup[close] != u'}' && markup[close] != u'{' && markup[close] != u'\r'
                && markup[close] != u'\n') {
                ++close;
            }
            if (close >= n || markup[close] != u'}') {
                keep(QStringView(&c, 1)); // a lone brace
                ++i;
                continue;
            }
            const QString content = markup.mid(i + 1, close - i - 1);
            const std::optional<Tag> tag = parseTag(content);
            if (!tag || !isKnownTag(tag->name)) {
                // An unknown or unreadable tag is kept as text with its braces, so "{X}" prints as
                // "{X}".
                keep(QStringView(markup).mid(i, close - i + 1));
            } else {
                // Text before a tag is handed on first, so the tag's change of style applies only
                // to the text after it.
                flushText();
                apply(*tag);
            }
            i = close + 1;
        }
        flushText();
        // Spans still open at the end are closed, and then the flow's last line is placed without
        // starting another.
        while (m_contexts.size() > 1) {
            closeSpan();
        }
        flushLine(m_contexts.back(), false);
        // A page break at the end leaves an empty last page, which is dropped. An empty markup
        // still keeps its one page.
        if (m_doc.pages.size() > 1 && m_doc.pages.back().items.empty()) {
            m_doc.pages.pop_back();
        }
        // newPage lets the count reach one past MAX_PAGES. When that extra page was not dropped
        // above, it is cut here and the document is marked truncated.
        if (m_doc.pages.size() > std::size_t(MAX_PAGES)) {
            m_doc.pages.resize(std::size_t(MAX_PAGES));
            m_doc.truncated = true;
        }
        return std::move(m_doc);
    }

private:
    Font currentFont() const
    {
        // With no FONT open, the document's font is used, so the FONTNAME and FONTSIZE of INIT
        // reach all text outside FONT tags.
        return m_fonts.empty() ? Font {m_doc.fontName, m_doc.fontSize} : m_fonts.back();
    }

    // Starts a new page; past the page limit reading stops instead. One page more than the limit
    // is allowed, so that a report whose last page ends with a page break is not cut.
    bool newPage()
    {
        if (m_doc.pages.size() > std::size_t(MAX_PAGES)) {
            // m_stopped ends both the reading loop in run and the wrapping loop in addText.
            m_stopped = true;
            m_doc.truncated = true;
            return false;
        }
        m_doc.pages.emplace_back();
        return true;
    }

    void startAt(Context& ctx, double y)
    {
        ctx.y = y;
        ctx.nextTop = 0;
        // The line starts at the left margin plus the span's left edge, which is 0 for the flow.
        ctx.x = m_doc.leftMargin + ctx.left;
        ctx.gotoLeft = false;
        ctx.segment = -1;
        ctx.lineChars = 0;
        // An empty line still has the height of the current font.
        ctx.lineFontSize = currentFont().size;
    }

    double lineHeight(const Context& ctx) const
    {
        // With 11-inch paper, margins of 0.5 and an lpp of 60, the pitch is 10 / 60, about 0.167
        // inch. A line with a 15-point font where the document's size is 10 is 1.5 times that,
        // 0.25 inch; a smaller font never shrinks a line below the pitch.
        return m_doc.linePitch() * std::max(1.0, ctx.lineFontSize / m_doc.fontSize);
    }

    // Places the pending items of ctx's line; with advance the next line starts below it.
    void flushLine(Context& ctx, bool advance)
    {
        const double height = lineHeight(ctx);
        // Only the flow breaks pages, and only for a line that holds items and would cross the
        // bottom margin. A line already at the top margin is placed even when it is too tall, so
        // no line can start pages without end.
        if (!ctx.span && !ctx.pending.empty() && ctx.y + height > m_doc.paperHeight - m_doc.bottomMargin + EPSILON
            && ctx.y > m_doc.topMargin + EPSILON) {
            // At the page limit the line's items are dropped and nothing more is placed.
            if (!newPage()) {
                ctx.pending.clear();
                return;
            }
            // spilled marks the page for layoutFaults.
            m_doc.pages.back().spilled = true;
            ctx.y = m_doc.topMargin;
        }
        // For example, a rule at LineBottom on a line whose top is 2.0 and height 0.25 lands at y
        // 2.25.
        auto resolve = [&](double value, YAnchor anchor) {
            switch (anchor) {
            case YAnchor::LineTop:
                return ctx.y + value;
            case YAnchor::LineBottom:
                return ctx.y + height + value;
            case YAnchor::Absolute:
                break;
            }
            return value;
        };
        for (Pending& p : ctx.pending) {
            Item& item = p.item;
            if (item.kind == Item::Kind::Text) {
                // Text takes the line's top and height; layoutFaults finds its baseline within
                // that height later.
                item.y = ctx.y;
                item.height = height;
            } else {
                item.y = resolve(item.y, p.yAnchor);
                item.y2 = resolve(item.y2, p.y2Anchor);
            }
            // Items past MAX_PAGE_ITEMS on a page are not kept.
            if (m_doc.pages.back().items.size() < std::size_t(MAX_PAGE_ITEMS)) {
                m_doc.pages.back().items.push_back(std::move(item));
            }
        }
        ctx.pending.clear();
        ctx.segment = -1;
        ctx.lineChars = 0;
        if (advance) {
            // The next line starts below this one, or below a span placed on it if that reaches
            // lower.
            startAt(ctx, std::max(ctx.y + height, ctx.nextTop));
        } else {
            // Without advance, y stays, so more items can still go onto the same line; the line's
            // font height restarts from the current font.
            ctx.lineFontSize = currentFont().size;
        }
    }

    void endLine()
    {
        flushLine(m_contexts.back(), true);
    }

    // Text of a span wraps at its right edge, at the last blank that fits (a word longer than the
    // span is cut), and goes on at the span's left edge on the next line.
    void addText(const QString& text)
    {
        Context& ctx = m_contexts.back();
        // Only left-aligned span text wraps. Flow text, and centred or right-aligned span text, is
        // placed whole on the line.
        if (!ctx.span || m_align != Align::Left) {
            appendText(text);
            return;
        }
        const Font font = currentFont();
        const bool bold = m_bold > 0;
        QString rest = text;
        while (!rest.isEmpty() && !m_stopped) {
            double start = ctx.x;
            double used = 0;
            // Text that continues an item is fitted into what is left of the line after the item's
            // start and the drawn width of its runs so far.
            if (ctx.segment >= 0) {
                const Item& item = ctx.pending[std::size_t(ctx.segment)].item;
                start = item.x;
                for (const TextRun& run : item.runs) {
                    used += platform::drawnWidthInches(run.text, run.pointSize, run.bold, run.fontName);
                }
            }
            const QString fits = platform::fitTextToWidth(rest, ctx.right - start - used, font.size, bold, font.name);
            // When all of the rest fits, it is placed and the line stays open for more.
            if (fits.size() == rest.size()) {
                appendText(rest);
                return;
            }
            const qsizetype blank = platform::lastBlankBetweenCharacters(fits);
            // If a blank falls inside what fits, the words before it are placed and the blank
            // itself is dropped.
            if (blank >= 0) {
                appendText(rest.left(blank));
                rest = rest.mid(blank + 1);
            } else if (used <= EPSILON || start > ctx.right - EPSILON) {
                // Not one character fits: the first takes the line, whole.
                const qsizetype take = fits.isEmpty() ? platform::charactersLength(rest, 1) : fits.size();
                appendText(rest.left(take));
                rest = rest.mid(take);
            }
            // Otherwise the word goes to the next line whole.
            flushLine(ctx, true);
        }
    }

    void appendText(const QString& whole)
    {
        Context& ctx = m_contexts.back();
        // What lies past the line's bound of MAX_LINE_CHARS characters is dropped.
        const QString text = whole.left(platform::characterStart(whole, MAX_LINE_CHARS - ctx.lineChars));
        // No new item starts once pending holds MAX_PAGE_ITEMS; text that continues an existing
        // item is still added.
        if (text.isEmpty() || (ctx.segment < 0 && ctx.pending.size() >= std::size_t(MAX_PAGE_ITEMS))) {
            return;
        }
        ctx.lineChars += int(text.size());
        const Font font = currentFont();
        ctx.lineFontSize = std::max(ctx.lineFontSize, font.size);
        if (ctx.segment < 0) {
            Pending p;
            p.item.kind = Item::Kind::Text;
            p.item.align = m_align;
            // Left-aligned text and text after GOTO LEFT start at the print position. Centred text
            // is placed at the middle between the left edge and the right margin, and
            // right-aligned text at the right margin; inkOf later moves these by the text's width.
            if (m_align == Align::Left || ctx.gotoLeft) {
                p.item.x = ctx.x;
            } else if (m_align == Align::Center) {
                p.item.x = (m_doc.leftMargin + ctx.left + m_doc.paperWidth - m_doc.rightMargin) / 2;
            } else {
                p.item.x = m_doc.paperWidth - m_doc.rightMargin;
            }
            ctx.pending.push_back(std::move(p));
            ctx.segment = int(ctx.pending.size()) - 1;
        }
        std::vector<TextRun>& runs = ctx.pending[std::size_t(ctx.segment)].item.runs;
        const bool bold = m_bold > 0;
        const bool underline = m_underline > 0;
        // Neighbouring text with the same font, size, bold and underline joins the last run
        // instead of starting a new one.
        if (!runs.empty() && runs.back().fontName == font.name && runs.back().pointSize == font.size
            && runs.back().bold == bold && runs.back().underline == underline) {
            runs.back().text += text;
        } else {
            runs.push_back(TextRun {text, font.name, font.size, bold, underline});
        }
    }

    std::optional<double> length(const Tag& tag, const QString& name) const
    {
        const Attribute* a = tag.find(name);
        return a ? parseLength(a->value) : std::nullopt;
    }

    // A y position of GOTO TOP and of the points of LINE and RECT LINE: from the top margin; in a
    // span 0 is the span's first line.
    double yFromTop(const Context& ctx, double value) const
    {
        // In a span only 0 means the span's first line; any other value is measured from the top
        // margin. For a span with its top at 3 inches, 0 gives 3 and 0.5 gives the top margin plus
        // 0.5.
        if (ctx.span && std::abs(value) < EPSILON) {
            return ctx.top;
        }
        return m_doc.topMargin + value;
    }

    double xFromLeft(const Context& ctx, double value) const
    {
        return m_doc.leftMargin + ctx.left + value;
    }

    // A point of FROM='x,y' / TO='x,y'; "here" is the print position (for y the line's foot).
    bool point(const Context& ctx, const QString& text, double& x, double& y, YAnchor& anchor) const
    {
        // "here" may stand for either coordinate: FROM='0,here' starts at the left edge on the
        // line's foot. A "here" y stays an offset until flushLine knows where the line is.
        const QStringList parts = text.split(u',');
        if (parts.size() != 2) {
            return false;
        }
        if (isHere(parts[0])) {
            x = ctx.x;
        } else if (const auto v = parseLength(parts[0])) {
            x = xFromLeft(ctx, *v);
        } else {
            return false;
        }
        if (isHere(parts[1])) {
            y = 0;
            anchor = YAnchor::LineBottom;
        } else if (const auto v = parseLength(parts[1])) {
            y = yFromTop(ctx, *v);
            anchor = YAnchor::Absolute;
        } else {
            return false;
        }
        return true;
    }

    void addShape(Pending p)
    {
        Context& ctx = m_contexts.back();
        if (ctx.pending.size() >= std::size_t(MAX_PAGE_ITEMS)) {
            return;
        }
        // Text after the shape continues the text before it.
        ctx.pending.push_back(std::move(p));
    }

    void closeSpan()
    {
        Context& span = m_contexts.back();
        // With text pending, the span's last line is still open, so its height is counted;
        // otherwise y already stands below the last line.
        const double bottom = span.pending.empty() ? span.y : span.y + lineHeight(span);
        const bool here = span.here;
        flushLine(span, false);
        // The flow's text goes on where it stood before the span; a span placed on the flow's line
        // pushes the flow's next line below it.
        m_contexts.pop_back();
        // Only a span placed on the flow's line moves the flow down; a span placed at an absolute
        // TOP leaves the flow alone.
        if (here) {
            Context& parent = m_contexts.back();
            parent.nextTop = std::max(parent.nextTop, bottom);
        }
    }

    void apply(const Tag& tag)
    {
        Context& ctx = m_contexts.back();
        const QString& name = tag.name;
        if (tag.closing) {
            if (name == QStringLiteral("B")) {
                // The counts never go below 0, so an extra closing tag does nothing. /ALIGN goes
                // back to left however many ALIGN tags came before, and /SPAN with no span open is
                // ignored.
                m_bold = std::max(0, m_bold - 1);
            } else if (name == QStringLiteral("U")) {
                m_underline = std::max(0, m_underline - 1);
            } else if (name == QStringLiteral("FONT")) {
                if (!m_fonts.empty()) {
                    m_fonts.pop_back();
                }
            } else if (name == QStringLiteral("ALIGN")) {
                m_align = Align::Left;
            } else if (name == QStringLiteral("SPAN") && m_contexts.size() > 1) {
                closeSpan();
            }
            return;
        }
        if (name == QStringLiteral("INIT")) {
            applyInit(tag);
        } else if (name == QStringLiteral("PORTRAIT") || name == QStringLiteral("LANDSCAPE")) {
            m_doc.landscape = name == QStringLiteral("LANDSCAPE");
            // The two orientations of paper 8.5 by 11 inches; the margins stay as they are.
            m_doc.paperWidth = m_doc.landscape ? 11 : 8.5;
            m_doc.paperHeight = m_doc.landscape ? 8.5 : 11;
        } else if (name == QStringLiteral("PAGE")) {
            // A page break closes all spans and places the flow's line before the new page starts;
            // at the page limit the flow keeps its position.
            while (m_contexts.size() > 1) {
                closeSpan();
            }
            Context& flow = m_contexts.back();
            flushLine(flow, false);
            if (!newPage()) {
                return;
            }
            startAt(flow, m_doc.topMargin);
        } else if (name == QStringLiteral("B")) {
            ++m_bold;
        } else if (name == QStringLiteral("U")) {
            ++m_underline;
        } else if (name == QStringLiteral("FONT")) {
            // FONT starts from a copy of the current font and changes only attributes that are
            // valid, so a SIZE alone keeps the name. It pushes even when nothing is valid, so that
            // the matching /FONT pops its own entry.
            Font font = currentFont();
            if (const Attribute* a = tag.find(QStringLiteral("NAME")); a && !a->value.trimmed().isEmpty()) {
                font.name = a->value.trimmed();
            }
            if (const auto size = length(tag, QStringLiteral("SIZE"));
                size && *size >= MIN_FONT_SIZE && *size <= MAX_FONT_SIZE) {
                font.size = *size;
            }
            m_fonts.push_back(font);
        } else if (name == QStringLiteral("ALIGN")) {
            // The value is written as "ALIGN=Right", which parses as an attribute with an empty
            // name; an unknown value leaves the alignment as it was.
            if (const Attribute* a = tag.find(QString())) {
                const QString value = a->value.trimmed().toUpper();
                if (value == QStringLiteral("CENTER") || value == QStringLiteral("CENTRE")) {
                    m_align = Align::Center;
                } else if (value == QStringLiteral("RIGHT")) {
                    m_align = Align::Right;
                } else if (value == QStringLiteral("LEFT")) {
                    m_align = Align::Left;
                }
            }
        } else if (name == QStringLiteral("GOTO")) {
            if (const auto top = length(tag, QStringLiteral("TOP"))) {
                // GOTO TOP places the current line and starts a new one at that height.
                flushLine(ctx, false);
                startAt(ctx, yFromTop(ctx, *top));
            }
            if (const auto left = length(tag, QStringLiteral("LEFT"))) {
                ctx.x = xFromLeft(ctx, *left);
                ctx.gotoLeft = true;
                // GOTO LEFT ends the current text item, so the next text starts a new item at the
                // new position.
                ctx.segment = -1;
            }
        } else if (name == QStringLiteral("LINE")) {
            applyLine(tag, false);
        } else if (name == QStringLiteral("RECT")) {
            // The bare word LINE chooses the FROM and TO form of a rectangle; without it the WIDTH
            // and HEIGHT form is used.
            if (tag.hasWord(QStringLiteral("LINE"))) {
                applyLine(tag, true);
            } else {
                applyRect(tag);
            }
        } else if (name == QStringLiteral("PEN")) {
            if (const Attribute* a = tag.find(QStringLiteral("FILLSTYLE"))) {
                // Any fill style other than solid turns filling off; the setting applies to
                // rectangles made after it.
                m_filled = a->value.trimmed().compare(QStringLiteral("solid"), Qt::CaseInsensitive) == 0;
            }
        } else if (name == QStringLiteral("SPAN")) {
            applySpan(tag);
        }
    }

    void applyInit(const Tag& tag)
    {
        auto margin = [&](const QString& attribute, double& target) {
            // A margin that is missing, negative or over MAX_MARGIN keeps its old value.
            if (const auto v = length(tag, attribute); v && *v >= 0 && *v <= MAX_MARGIN) {
                target = *v;
            }
        };
        margin(QStringLiteral("TOP"), m_doc.topMargin);
        margin(QStringLiteral("BOTTOM"), m_doc.bottomMargin);
        margin(QStringLiteral("LEFT"), m_doc.leftMargin);
        margin(QStringLiteral("RIGHT"), m_doc.rightMargin);
        if (const Attribute* a = tag.find(QStringLiteral("FONTNAME")); a && !a->value.trimmed().isEmpty()) {
            m_doc.fontName = a->value.trimmed();
        }
        if (const auto size = length(tag, QStringLiteral("FONTSIZE"));
            size && *size >= MIN_FONT_SIZE && *size <= MAX_FONT_SIZE) {
            m_doc.fontSize = *size;
        }
        if (const Attribute* a = tag.find(QStringLiteral("LPP"))) {
            bool ok = false;
            const int lpp = a->value.trimmed().toInt(&ok);
            // The lines per page must be a whole number from 1 to MAX_LPP; the line pitch is
            // divided by it.
            if (ok && lpp > 0 && lpp <= MAX_LPP) {
                m_doc.lpp = lpp;
            }
        }
        // The set-up starts the page: the first line stands at the (new) top margin.
        Context& ctx = m_contexts.back();
        // The start moves only while nothing has been placed or is pending, on the first page,
        // outside any span.
        if (m_contexts.size() == 1 && m_doc.pages.size() == 1 && m_doc.pages.back().items.empty()
            && ctx.pending.empty()) {
            startAt(ctx, m_doc.topMargin);
        }
    }

    void applyLine(const Tag& tag, bool rect)
    {
        const Context& ctx = m_contexts.back();
        Pending p;
        p.item.kind = rect ? Item::Kind::Rect : Item::Kind::Line;
        p.item.filled = rect && m_filled;
        const Attribute* from = tag.find(QStringLiteral("FROM"));
        const Attribute* to = tag.find(QStringLiteral("TO"));
        // With FROM and TO both given, both points must parse; otherwise nothing is drawn and DIR
        // and LEN are not tried.
        if (from && to) {
            if (point(ctx, from->value, p.item.x, p.item.y, p.yAnchor)
                && point(ctx, to->value, p.item.x2, p.item.y2, p.y2Anchor)) {
                addShape(std::move(p));
            }
            return;
        }
        const Attribute* dir = tag.find(QStringLiteral("DIR"));
        const auto len = length(tag, QStringLiteral("LEN"));
        // RECT LINE accepts only FROM and TO; a line by direction needs both DIR and LEN.
        if (rect || !dir || !len) {
            return;
        }
        const QString direction = dir->value.trimmed().toUpper();
        p.item.x = ctx.x;
        p.item.x2 = ctx.x;
        if (direction == QStringLiteral("E") || direction == QStringLiteral("W")) {
            // A rule runs along the foot of its line, under the line's text.
            p.yAnchor = YAnchor::LineBottom;
            p.y2Anchor = YAnchor::LineBottom;
            // E and W run from the print position along the line's foot, for example to x + 2 for
            // LEN=2 going E.
            p.item.x2 = ctx.x + (direction == QStringLiteral("E") ? *len : -*len);
        } else if (direction == QStringLiteral("S") || direction == QStringLiteral("N")) {
            p.yAnchor = YAnchor::LineTop;
            p.y2Anchor = YAnchor::LineTop;
            // S and N run up or down from the line's top: DIR=S LEN=1 on a line whose top is 2
            // runs from 2 to 3.
            p.item.y2 = direction == QStringLiteral("S") ? *len : -*len;
        } else {
            return;
        }
        addShape(std::move(p));
    }

    void applyRect(const Tag& tag)
    {
        const Context& ctx = m_contexts.back();
        const auto width = length(tag, QStringLiteral("WIDTH"));
        const auto height = length(tag, QStringLiteral("HEIGHT"));
        if (!width || !height) {
            return;
        }
        Pending p;
        p.item.kind = Item::Kind::Rect;
        p.item.filled = m_filled;
        const auto left = length(tag, QStringLiteral("LEFT"));
        // Without LEFT the rectangle starts at the print position. Its top is the line's top, and
        // it reaches HEIGHT below that.
        p.item.x = left ? xFromLeft(ctx, *left) : ctx.x;
        p.item.x2 = p.item.x + *width;
        p.yAnchor = YAnchor::LineTop;
        p.y2Anchor = YAnchor::LineTop;
        p.item.y2 = *height;
        addShape(std::move(p));
    }

    void applySpan(const Tag& tag)
    {
        Context& parent = m_contexts.back();
        Context span;
        span.span = true;
        const auto left = length(tag, QStringLiteral("LEFT"));
        span.left = left ? *left : 0;
        span.right = m_doc.paperWidth - m_doc.rightMargin;
        if (const auto width = length(tag, QStringLiteral("WIDTH")); width && *width > 0) {
            // A WIDTH can only bring the wrap edge in. For example, LEFT=1 and WIDTH=2 with a left
            // margin of 0.5 wrap at 3.5, unless the right margin comes first.
            span.right = std::min(span.right, m_doc.leftMargin + span.left + *width);
        }
        double top = parent.y;
        span.here = true;
        // With no TOP, or TOP='here', the span starts on the flow's current line and later pushes
        // the flow below itself.
        if (const Attribute* a = tag.find(QStringLiteral("TOP")); a && !isHere(a->value)) {
            if (const auto v = parseLength(a->value)) {
                top = *v; // from the paper's top edge
                span.here = false;
            }
        }
        span.top = top;
        m_contexts.push_back(span);
        startAt(m_contexts.back(), top);
    }

    Document m_doc;
    std::vector<Context> m_contexts; // the flow, then the open spans
    std::vector<Font> m_fonts; // FONT tags still open
    // Counts rather than flags, so nested B or U tags stay on until every one is closed.
    int m_bold = 0;
    int m_underline = 0;
    Align m_align = Align::Left;
    bool m_filled = false;
    bool m_stopped = false; // the page limit was reached
};

} // namespace

QString Item::text() const
{
    QString all;
    for (const TextRun& run : runs) {
        all += run.text;
    }
    return all;
}

double Document::linePitch() const
{
    // Divides the printable height into lpp lines; the floor keeps the pitch positive when the
    // margins are larger than the paper.
    return std::max(paperHeight - topMargin - bottomMargin, MIN_PRINTABLE_HEIGHT) / lpp;
}

Document layoutMarkup(const QString& markup)
{
    return Layout().run(markup);
}

namespace {

// The ink of a letter in ems: capitals rise this far over the baseline, descenders reach this far
// under it.
constexpr double ASCENT = 0.66;
constexpr double DESCENT = 0.19;
constexpr double POINTS_PER_INCH = 72;
// Ink that only touches is not a fault.
constexpr double TOUCH = 0.005;

struct Box
{
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// The ink of a text item; nullopt for blanks only.
std::optional<Box> inkOf(const Item& item)
{
    // Characters whose ink is taken to reach below the baseline; an item without any of them gets
    // no descent.
    static const QString descenders = QStringLiteral("gjpqyQJ,;()[]{}|/@_$");
    double position = 0;
    double first = -1;
    double last = 0;
    double size = 0;
    bool descends = false;
    for (const TextRun& run : item.runs) {
        // The advances are indexed like the run's characters. position sums every width, blanks
        // included, while first and last mark only the inked characters, so blanks at the ends
        // still count when the text is aligned but not as ink.
        const std::vector<double> advances
            = platform::drawnAdvancesInches(run.text, run.pointSize, run.bold, run.fontName);
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            const QChar c = run.text[i];
            const double width = advances[std::size_t(i)];
            if (!c.isSpace()) {
                if (first < 0) {
                    first = position;
                }
                last = position + width;
                size = std::max(size, run.pointSize);
                descends = descends || descenders.contains(c);
            }
            position += width;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    double left = item.x;
    // A centred item's x is its middle and a right-aligned item's x is its right end, so the whole
    // drawn width moves its left edge.
    if (item.align == Align::Center) {
        left -= position / 2;
    } else if (item.align == Align::Right) {
        left -= position;
    }
    // For 10-point type, capitals rise 0.66 × 10 / 72, about 0.092 inch, above the baseline;
    // descenders reach about 0.026 inch below it.
    const double baseline = item.y + item.height * BASELINE;
    return Box {left + first,
        left + last,
        baseline - ASCENT * size / POINTS_PER_INCH,
        baseline + (descends ? DESCENT : 0) * size / POINTS_PER_INCH};
}

bool overlap(const Box& a, const Box& b)
{
    // The boxes must overlap by more than TOUCH on both axes; boxes that only meet at an edge
    // pass.
    return a.left < b.right - TOUCH && b.left < a.right - TOUCH && a.top < b.bottom - TOUCH && b.top < a.bottom - TOUCH;
}

// Whether the segment from (x1, y1) to (x2, y2) passes through the inside of the box.
bool crosses(double x1, double y1, double x2, double y2, const Box& box)
{
    // Clips the segment, taken as a parameter t from 0 to 1, against the box shrunk by TOUCH. Each
    // edge the segment enters through raises t0 and each edge it leaves through lowers t1; a
    // segment parallel to an edge and outside it misses. For (0,1) to (4,1) against a box spanning
    // x 1 to 2 and y 0.5 to 1.5, t0 is 0.25125 and t1 is 0.49875, so the segment crosses the box.
    double t0 = 0;
    double t1 = 1;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[]
        = {x1 - (box.left + TOUCH), (box.right - TOUCH) - x1, y1 - (box.top + TOUCH), (box.bottom - TOUCH) - y1};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < EPSILON) {
            if (q[i] <= 0) {
                return false;
            }
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
    }
    return t0 < t1;
}

bool shapeCrosses(const Item& shape, const Box& box)
{
    if (shape.kind == Item::Kind::Line) {
        return crosses(shape.x, shape.y, shape.x2, shape.y2, box);
    }
    // Only the four edges of a rectangle are tested, so text lying inside the rectangle without
    // touching its edges is not reported.
    return crosses(shape.x, shape.y, shape.x2, shape.y, box) || crosses(shape.x2, shape.y, shape.x2, shape.y2, box)
        || crosses(shape.x2, shape.y2, shape.x, shape.y2, box) || crosses(shape.x, shape.y2, shape.x, shape.y, box);
}

QString quoted(const Item& item)
{
    return QLatin1Char('"') + item.text() + QLatin1Char('"');
}

// Type smaller than this cannot be read on paper.
constexpr double MIN_READABLE_SIZE = 5;
// What the report writers end a cut text in, and the least a cut keeps of its text.
constexpr char16_t CUT_MARK = u'~';
constexpr int MIN_KEPT = 2;

// The smallest size the item sets ink in; 0 for blanks only.
double smallestInkSize(const Item& item)
{
    // Only runs with ink count; blank runs set in tiny type do not lower the result.
    double smallest = 0;
    for (const TextRun& run : item.runs) {
        const bool inked = std::any_of(run.text.begin(), run.text.end(), [](QChar c) { return !c.isSpace(); });
        if (inked && (smallest == 0 || run.pointSize < smallest)) {
            smallest = run.pointSize;
        }
    }
    return smallest;
}

// A cut that leaves too little to read: the mark alone, or one character before it.
bool cutTooShort(const Item& item)
{
    // For example, "A~" keeps one character and is too short, while "Ab~" keeps two and passes.
    // Every mark is removed before counting.
    const QString text = item.text().trimmed();
    if (!text.endsWith(CUT_MARK)) {
        return false;
    }
    QString kept = text;
    kept.remove(CUT_MARK);
    return kept.trimmed().size() < MIN_KEPT;
}

// A number as the reports print one: digits with their points, signs, brackets and separators.
bool isFigure(const Item& item)
{
    // Text made only of digits and the listed signs, with at least one digit: "12,345.00", "(3.5)"
    // and "50%" match, but "12 kg" does not.
    static const QRegularExpression figure(QStringLiteral("^[\\s0-9.,:/()+%-]*[0-9][\\s0-9.,:/()+%-]*$"));
    return figure.match(item.text()).hasMatch();
}

// The blank the smaller of two figures is set with: less room than this between them and they
// read as one number.
double blankBetween(const Item& a, const Item& b)
{
    const double size = std::min(smallestInkSize(a), smallestInkSize(b));
    // The blank is measured in the smaller inked size, not bold, in the font of the first item's
    // first run.
    return platform::drawnWidthInches(u" ", size, false, a.runs.empty() ? QString() : a.runs.front().fontName);
}

bool sameLine(const Box& a, const Box& b)
{
    // Only the heights are compared: the ink of the two items shares some of its height.
    return a.top < b.bottom - TOUCH && b.top < a.bottom - TOUCH;
}

} // namespace

QStringList layoutFaults(const Document& doc)
{
    QStringList faults;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const QString page = QStringLiteral("page %1: ").arg(p + 1);
        const std::vector<Item>& items = doc.pages[p].items;
        // A page begun by spilled text is reported once, before the checks on its items.
        if (doc.pages[p].spilled) {
            faults << page + QStringLiteral("begun by text running past the foot of the page before");
        }
        std::vector<std::pair<const Item*, Box>> texts;
        for (const Item& item : items) {
            if (item.kind != Item::Kind::Text) {
                continue;
            }
            if (const auto box = inkOf(item)) {
                if (box->left < -TOUCH || box->top < -TOUCH || box->right > doc.paperWidth + TOUCH
                    || box->bottom > doc.paperHeight + TOUCH) {
                    faults << page + quoted(item) + QStringLiteral(" past the paper's edge");
                }
                // Every inked item takes part in the pair checks below, even one already reported
                // here.
                texts.emplace_back(&item, *box);
                if (smallestInkSize(item) < MIN_READABLE_SIZE - EPSILON) {
                    faults << page + quoted(item) + QStringLiteral(" set below %1 points").arg(MIN_READABLE_SIZE);
                }
                if (cutTooShort(item)) {
                    faults << page + quoted(item) + QStringLiteral(" cut to fewer than %1 characters").arg(MIN_KEPT);
                }
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Each pair of texts is checked once.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto& [a, boxA] = texts[i];
                const auto& [b, boxB] = texts[j];
                if (overlap(boxA, boxB)) {
                    faults << page + quoted(*a) + QStringLiteral(" over ") + quoted(*b);
                } else if (sameLine(boxA, boxB) && isFigure(*a) && isFigure(*b)
                    && std::max(boxB.left - boxA.right, boxA.left - boxB.right) < blankBetween(*a, *b) - TOUCH) {
                    faults << page + quoted(*a) + QStringLiteral(" and ") + quoted(*b)
                            + QStringLiteral(" closer than a blank");
                }
            }
        }
        for (const Item& shape : items) {
            if (shape.kind == Item::Kind::Text) {
                continue;
            }
            if (std::min(shape.x, shape.x2) < -TOUCH || std::max(shape.x, shape.x2) > doc.paperWidth + TOUCH
                || std::min(shape.y, shape.y2) < -TOUCH || std::max(shape.y, shape.y2) > doc.paperHeight + TOUCH) {
                faults << page
                        + (shape.kind == Item::Kind::Line ? QStringLiteral("a line") : QStringLiteral("a rectangle"))
                        + QStringLiteral(" past the paper's edge");
            }
            // Each shape is tested against the ink box of every text on its page.
            for (const auto& [text, box] : texts) {
                if (shapeCrosses(shape, box)) {
                    faults << page
                            + (shape.kind == Item::Kind::Line ? QStringLiteral("a line through ")
                                                              : QStringLiteral("a rectangle through "))
                            + quoted(*text);
                }
            }
        }
    }
    return faults;
}

QString decodeMarkup(const QByteArray& bytes)
{
    // If the bytes are not valid UTF-8 anywhere, the whole input is decoded as Windows-1252
    // instead; plain ASCII reads the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        return platform::fromCp1252(bytes);
    }
    return text;
}

} // namespace pagerun
