#include "pagerun/PageModel.h"

#include <cmath>
#include <random>

#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include "platform/TextWidth.h"

namespace {

using pagerun::Align;
using pagerun::Document;
using pagerun::Item;

const QString SETUP = QStringLiteral(
    "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}");
constexpr double PITCH = 9.6 / 65; // printable height of a portrait Letter page over LPP

Document layout(const QString& body)
{
    return pagerun::layoutMarkup(SETUP + body);
}

// Catches a set-up tag read in the wrong slots, a landscape page left upright, and a line pitch
// that ignores the margins or LPP.
TEST(PageModel, SetUpTag)
{
    const Document portrait = layout(QString());
    EXPECT_FALSE(portrait.landscape);
    EXPECT_DOUBLE_EQ(portrait.paperWidth, 8.5);
    EXPECT_DOUBLE_EQ(portrait.linePitch(), PITCH);
    EXPECT_EQ(portrait.pages.size(), 1U);

    const Document landscape
        = pagerun::layoutMarkup(QStringLiteral("{INIT  TOP=1in BOTTOM=0.5 LEFT=0.25in RIGHT=0.75in FONTNAME=\"Times "
                                               "New Roman\" FONTSIZE=\"10\" LPP=45}{landscape}"));
    EXPECT_TRUE(landscape.landscape);
    EXPECT_DOUBLE_EQ(landscape.paperWidth, 11);
    EXPECT_DOUBLE_EQ(landscape.paperHeight, 8.5);
    EXPECT_DOUBLE_EQ(landscape.topMargin, 1);
    EXPECT_DOUBLE_EQ(landscape.bottomMargin, 0.5);
    EXPECT_DOUBLE_EQ(landscape.leftMargin, 0.25);
    EXPECT_DOUBLE_EQ(landscape.rightMargin, 0.75);
    EXPECT_EQ(landscape.fontName, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(landscape.fontSize, 10);
    EXPECT_DOUBLE_EQ(landscape.linePitch(), 7.0 / 45);
}

// One tag sequence on the first line and the item it gives. Catches positions measured from the
// wrong edge, alignment anchored to the wrong place, tags read with regard to case or quotes, and
// an escape, a lone brace or an unknown tag that swallows text.
TEST(PageModel, TagsGiveItems)
{
    const double top = 0.7;
    const double foot = top + PITCH;

    struct Case
    {
        const char* markup;
        Item::Kind kind;
        double x;
        double y;
        double x2;
        double y2;
        Align align;
        const char* text;
    };

    const Case cases[] = {
        {"Hello", Item::Kind::Text, 0.5, top, 0, 0, Align::Left, "Hello"},
        {"{GOTO LEFT=1.6in}X", Item::Kind::Text, 2.1, top, 0, 0, Align::Left, "X"},
        {"{Goto Left=3}X", Item::Kind::Text, 3.5, top, 0, 0, Align::Left, "X"},
        {"{ALIGN=Center}{B}{FONT SIZE=18}T{/FONT}", Item::Kind::Text, 4.25, top, 0, 0, Align::Center, "T"},
        {"{GOTO TOP=0}{Align=Right}Page 3{/Align}", Item::Kind::Text, 8.0, top, 0, 0, Align::Right, "Page 3"},
        {"{ALIGN=RIGHT}{GOTO LEFT=0.3in}12{/ALIGN}", Item::Kind::Text, 0.8, top, 0, 0, Align::Right, "12"},
        {"{GOTO LEFT=1in}{align=center}7", Item::Kind::Text, 1.5, top, 0, 0, Align::Center, "7"},
        {"a {{PAGE} b", Item::Kind::Text, 0.5, top, 0, 0, Align::Left, "a {PAGE} b"},
        {"a { b", Item::Kind::Text, 0.5, top, 0, 0, Align::Left, "a { b"},
        {"a {FOO bar} {/X}", Item::Kind::Text, 0.5, top, 0, 0, Align::Left, "a {FOO bar} {/X}"},
        {"{/B}{/FONT}{/SPAN}{/ALIGN}{/U}x}", Item::Kind::Text, 0.5, top, 0, 0, Align::Left, "x}"},
        {"{GOTO TOP=0.75in}x", Item::Kind::Text, 0.5, 1.45, 0, 0, Align::Left, "x"},
        {"{GOTO TOP=0.2in LEFT=9in}x", Item::Kind::Text, 9.5, 0.9, 0, 0, Align::Left, "x"},
        {"{SPAN TOP=10.25in}x{/SPAN}", Item::Kind::Text, 0.5, 10.25, 0, 0, Align::Left, "x"},
        {"{SPAN TOP=Here LEFT=1in}x{/SPAN}", Item::Kind::Text, 1.5, top, 0, 0, Align::Left, "x"},
        {"{SPAN LEFT=0.75in TOP=here}x", Item::Kind::Text, 1.25, top, 0, 0, Align::Left, "x"},
        {"{SPAN TOP=0.5in}a{GOTO TOP=0 LEFT=0in}x{/SPAN}", Item::Kind::Text, 0.5, 0.5, 0, 0, Align::Left, "a"},
        {"{GOTO LEFT=0}{LINE Dir=E LEN=11in}", Item::Kind::Line, 0.5, foot, 11.5, foot, Align::Left, ""},
        {"{GOTO LEFT=2in}{LINE DIR=E LEN=2.5}", Item::Kind::Line, 2.5, foot, 5.0, foot, Align::Left, ""},
        {"{GOTO LEFT=4.4in}{LINE DIR=S LEN=1in}", Item::Kind::Line, 4.9, top, 4.9, top + 1, Align::Left, ""},
        {"{LINE FROM='5in,here' TO='7in,here'}", Item::Kind::Line, 5.5, foot, 7.5, foot, Align::Left, ""},
        {"{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=1in}", Item::Kind::Rect, 4.2, top, 6.45, top + 1, Align::Left, ""},
        {"{PEN FILLstyle=clear}{Rect LINE FROM='6.8in,0.02in' TO='9.8in,0.75in'}",
            Item::Kind::Rect,
            7.3,
            0.72,
            10.3,
            1.45,
            Align::Left,
            ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const Document doc = layout(QString::fromUtf8(c.markup));
        ASSERT_EQ(doc.pages.size(), 1U);
        ASSERT_FALSE(doc.pages[0].items.empty());
        const Item& item = doc.pages[0].items[0];
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_NEAR(item.x, c.x, 1e-9);
        EXPECT_NEAR(item.y, c.y, 1e-9);
        if (c.kind == Item::Kind::Text) {
            EXPECT_EQ(item.align, c.align);
            EXPECT_EQ(item.text(), QString::fromUtf8(c.text));
        } else {
            EXPECT_NEAR(item.x2, c.x2, 1e-9);
            EXPECT_NEAR(item.y2, c.y2, 1e-9);
            EXPECT_FALSE(item.filled);
        }
    }
}

// Catches a style that does not reach its text or does not end at its closer, and fonts read only
// in one case or quoting.
TEST(PageModel, StylesOfRuns)
{
    const Document doc = layout(QStringLiteral(
        "{B}{U}bu{/U}{/B}{FONT NAME='Courier New' SIZE='8'}c{/FONT}{font size=\"10\"}d{/Font}{FONT SiZE=14}e{/FONT}f"));
    const auto& runs = doc.pages[0].items[0].runs;
    ASSERT_EQ(runs.size(), 5U);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[0].underline);
    EXPECT_EQ(runs[1].fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(runs[1].pointSize, 8);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_DOUBLE_EQ(runs[2].pointSize, 10);
    EXPECT_EQ(runs[2].fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(runs[3].pointSize, 14);
    EXPECT_EQ(runs[4].text, QStringLiteral("f"));
    EXPECT_DOUBLE_EQ(runs[4].pointSize, 12);
}

// Catches lines that do not advance by the pitch, a tall font that overlaps the next line, a span
// that moves the flow, and text after a span or a shape drawn over the text before it.
TEST(PageModel, LinesAndSpans)
{
    const Document doc = layout(
        QStringLiteral("a{SPAN TOP=5in}s1\r\ns2{/SPAN}b\r\n{FONT SIZE=24}big{/FONT}\r\nc{LINE DIR=E LEN=1in}d\nlast"));
    const auto& items = doc.pages[0].items;
    std::vector<std::pair<QString, double>> texts;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::Text) {
            texts.emplace_back(item.text(), item.y);
        }
    }
    ASSERT_EQ(texts.size(), 6U);
    EXPECT_EQ(texts[0].first, QStringLiteral("s1"));
    EXPECT_NEAR(texts[0].second, 5, 1e-9);
    EXPECT_EQ(texts[1].first, QStringLiteral("s2"));
    EXPECT_NEAR(texts[1].second, 5 + PITCH, 1e-9);
    EXPECT_EQ(texts[2].first, QStringLiteral("ab"));
    EXPECT_NEAR(texts[2].second, 0.7, 1e-9);
    EXPECT_EQ(texts[3].first, QStringLiteral("big"));
    EXPECT_NEAR(texts[3].second, 0.7 + PITCH, 1e-9);
    EXPECT_EQ(texts[4].first, QStringLiteral("cd"));
    EXPECT_NEAR(texts[4].second, 0.7 + 3 * PITCH, 1e-9);
    EXPECT_EQ(texts[5].first, QStringLiteral("last"));
    EXPECT_NEAR(texts[5].second, 0.7 + 4 * PITCH, 1e-9);
}

// Catches a page that holds more lines than LPP, a broken span, a PAGE tag that keeps the
// position, and a blank page after a report's last PAGE tag.
TEST(PageModel, PageBreaks)
{
    QString lines;
    for (int i = 1; i <= 70; ++i) {
        lines += QStringLiteral("line %1\r\n").arg(i);
    }
    const Document overflow = layout(lines);
    ASSERT_EQ(overflow.pages.size(), 2U);
    EXPECT_EQ(overflow.pages[0].items.size(), 65U);
    EXPECT_EQ(overflow.pages[0].items.back().text(), QStringLiteral("line 65"));
    EXPECT_EQ(overflow.pages[1].items[0].text(), QStringLiteral("line 66"));
    EXPECT_NEAR(overflow.pages[1].items[0].y, 0.7, 1e-9);

    const Document paged = layout(
        QStringLiteral("a\r\nb{SPAN TOP=10.25in}f1\r\nf2\r\nf3\r\nf4\r\nf5{/SPAN}{PAGE}{GOTO LEFT=1in}c\r\n{PAGE}"));
    ASSERT_EQ(paged.pages.size(), 2U);
    EXPECT_EQ(paged.pages[0].items.size(), 7U); // the footer span stays whole past the bottom margin
    EXPECT_EQ(paged.pages[1].items.size(), 1U);
    EXPECT_NEAR(paged.pages[1].items[0].y, 0.7, 1e-9);
    EXPECT_NEAR(paged.pages[1].items[0].x, 1.5, 1e-9);
}

bool finite(const Item& item)
{
    return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.x2) && std::isfinite(item.y2)
        && std::isfinite(item.height);
}

void expectSound(const Document& doc)
{
    ASSERT_GE(doc.pages.size(), 1U);
    EXPECT_GT(doc.linePitch(), 0);
    for (const auto& page : doc.pages) {
        for (const Item& item : page.items) {
            EXPECT_TRUE(finite(item));
            for (const auto& run : item.runs) {
                EXPECT_GE(run.pointSize, 1);
                EXPECT_LE(run.pointSize, 400);
            }
        }
    }
}

// Catches a reader that fails, loops or produces unusable positions on malformed or hostile input.
TEST(PageModel, MalformedInputNeverFails)
{
    const char* cases[] = {
        "",
        "{",
        "}",
        "{{{",
        "{}",
        "{ }",
        "{/}",
        "{=}",
        "{INIT LPP=0 TOP=-5in FONTSIZE=0 LEFT=abc}x",
        "{INIT TOP=5in BOTTOM=5in LPP=1000}x\r\ny",
        "{FONT SIZE=1e308}x{FONT SIZE=nan}y{FONT SIZE=-3}z",
        "{GOTO LEFT=nan}{GOTO TOP=inf}{GOTO LEFT=1e400}x",
        "{LINE FROM='a,b' TO=}{LINE FROM='1in' TO='2in,3in,4in'}{LINE DIR=E}{LINE DIR=Q LEN=1}",
        "{RECT}{RECT LEFT=1in}{Rect LINE FROM='here,here' TO='here,here'}",
        "{SPAN TOP=}{SPAN TOP=here LEFT='}x",
        "{SPAN}{SPAN}{SPAN}x{PAGE}y",
        "{ALIGN}{ALIGN=}{ALIGN=Sideways}x",
        "{FONT NAME='unterminated SIZE=8}x",
        "{GOTO TOP=1000in}x\r\ny",
        "\r\r\n\n{PAGE}{PAGE}{PAGE}",
    };
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        expectSound(pagerun::layoutMarkup(QString::fromUtf8(markup)));
    }

    // Random sequences of tag fragments.
    const QStringList pieces {QStringLiteral("{"),
        QStringLiteral("}"),
        QStringLiteral("{{"),
        QStringLiteral("\r\n"),
        QStringLiteral("{PAGE}"),
        QStringLiteral("{SPAN TOP=Here LEFT=2in}"),
        QStringLiteral("{/SPAN}"),
        QStringLiteral("{FONT SIZE=40}"),
        QStringLiteral("{/FONT}"),
        QStringLiteral("{GOTO TOP=9in}"),
        QStringLiteral("{ALIGN=Right}"),
        QStringLiteral("text"),
        QStringLiteral("{LINE DIR=S LEN=20in}"),
        QStringLiteral("{INIT LPP=3}"),
        QStringLiteral("'"),
        QStringLiteral("="),
        QStringLiteral("{Landscape}"),
        QStringLiteral("{GOTO LEFT=-3in}")};
    std::mt19937 random(22);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 300; ++round) {
        QString markup;
        for (int i = 0; i < 40; ++i) {
            markup += pieces[pick(random)];
        }
        expectSound(pagerun::layoutMarkup(markup));
    }
}

// Catches a report file in another encoding read as broken text: the dash, curly quotes and euro
// sign of Windows-1252 lost as Latin-1 control characters.
TEST(PageModel, DecodesUtf8OrWindows1252)
{
    EXPECT_EQ(pagerun::decodeMarkup(QByteArray("Caf\xc3\xa9")), QStringLiteral("Café"));
    EXPECT_EQ(pagerun::decodeMarkup(QByteArray("Caf\xe9")), QStringLiteral("Café"));
    EXPECT_EQ(pagerun::decodeMarkup(QByteArray("5\x96"
                                               "7 \x93Top\x94 \x80"
                                               "9")),
        QString::fromUtf8("5\u20137 \u201cTop\u201d \u20ac9"));
}

std::vector<const Item*> textItems(const pagerun::Page& page)
{
    std::vector<const Item*> texts;
    for (const Item& item : page.items) {
        if (item.kind == Item::Kind::Text) {
            texts.push_back(&item);
        }
    }
    return texts;
}

// Catches span text printed as one line past the paper's edge, wrapped past a given width, words
// lost at the breaks, and the flow written over a span placed on its line.
TEST(PageModel, SpansWrapAndTheFlowGoesOnBelowThem)
{
    const QString comment = QStringLiteral(
        "The visitors scored twice in the first inning on a double to the left field corner. "
        "Rain delayed the game for forty minutes in the fifth. The umpire called the game after seven innings.");

    struct Case
    {
        QString open;
        double left;
        double right;
    };

    const Case cases[] = {
        {QStringLiteral("{SPAN LEFT=0.75in TOP=Here}"), 1.25, 8.0},
        {QStringLiteral("{SPAN TOP=Here LEFT=3in WIDTH=2in}"), 3.5, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open.toStdString());
        const Document doc
            = layout(QStringLiteral("Before") + c.open + comment + QStringLiteral("{/SPAN}\r\nAfter line\r\nLast"));
        ASSERT_EQ(doc.pages.size(), 1U);
        QStringList spanLines;
        double spanBottom = 0;
        const Item* after = nullptr;
        for (const Item* item : textItems(doc.pages[0])) {
            if (std::abs(item->x - c.left) < 1e-9) {
                spanLines << item->text();
                spanBottom = std::max(spanBottom, item->y + item->height);
            } else if (item->text() == QStringLiteral("After line")) {
                after = item;
            }
            EXPECT_LE(item->x + platform::drawnWidthInches(item->text(), 12), c.right + 1e-9)
                << item->text().toStdString();
        }
        EXPECT_GE(spanLines.size(), 2);
        EXPECT_EQ(spanLines.join(QLatin1Char(' ')), comment);
        // The report writers count a span's lines so.
        EXPECT_EQ(spanLines, platform::wrapText(comment, c.right - c.left, 12));
        ASSERT_NE(after, nullptr);
        EXPECT_GE(after->y, spanBottom - 1e-9);
        EXPECT_EQ(pagerun::layoutFaults(doc), QStringList());
    }

    // Team report lines: a comment of several lines beside each player pushes the next player down.
    const Document team = layout(QStringLiteral("1{GOTO LEFT=0.5in}Ann{SPAN TOP=Here LEFT=6in}") + comment
        + QStringLiteral("{/SPAN}\r\n\r\n2{GOTO LEFT=0.5in}Bea{SPAN TOP=Here LEFT=6in}") + comment
        + QStringLiteral("{/SPAN}\r\n\r\n"));
    EXPECT_EQ(pagerun::layoutFaults(team), QStringList());
}

// Catches a span narrower than one character that takes one code unit a line: half a surrogate
// pair, a letter parted from its accent, a flag halved. Each line holds one whole character, a
// blank too, as the report writers' wrap gives them.
TEST(PageModel, ASpanNarrowerThanACharacterKeepsItWhole)
{
    const QString text = QStringLiteral(u"A\U00020BB7\U00020BB7 Jose\u0301 \U0001F1EF\U0001F1F5 \u1100\u1161\u11A8");
    const Document doc
        = layout(QStringLiteral("{SPAN TOP=Here LEFT=3in WIDTH=0.01in}") + text + QStringLiteral("{/SPAN}"));
    QStringList lines;
    for (const Item* item : textItems(doc.pages.at(0))) {
        if (std::abs(item->x - 3.5) < 1e-9) {
            lines << item->text();
        }
    }
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        characters << text.mid(from, to - from);
    }
    EXPECT_EQ(lines, characters);
    EXPECT_EQ(lines, platform::wrapText(text, 0.01, 12));
}

// Catches a file of endless page breaks that never finishes, and a report of exactly the limit
// whose closing page break is taken for one page too many.
TEST(PageModel, StopsAtThePageLimit)
{
    QString endless = SETUP;
    for (int i = 0; i < 100000; ++i) {
        endless += QStringLiteral("p{PAGE}");
    }
    const Document cut = pagerun::layoutMarkup(endless);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.pages.size(), std::size_t(pagerun::MAX_PAGES));

    QString full = SETUP;
    for (int i = 0; i < pagerun::MAX_PAGES; ++i) {
        full += QStringLiteral("p{PAGE}");
    }
    const Document whole = pagerun::layoutMarkup(full);
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.pages.size(), std::size_t(pagerun::MAX_PAGES));
}

// Catches a check that misses text printed over text, a rule through text, text or a rule past the
// paper or a page begun by text running past the page before, and one that finds faults in a clean page (rules under
// their line, touching boxes).
TEST(PageModel, LayoutFaultsFindOverprintAndNothingElse)
{
    QString dense = QStringLiteral(
        "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=110}{Portrait}");
    dense += QStringLiteral("Top line\r\nNext line");
    QString spilling = SETUP;
    for (int i = 1; i <= 70; ++i) {
        spilling += QStringLiteral("line %1\r\n").arg(i);
    }

    struct Case
    {
        QString markup;
        int faults;
    };

    const Case cases[] = {
        {SETUP
                + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Title{/FONT}\r\nSubtitle\r\n{/ALIGN}{/FONT}{/B}"
                                 "{FONT SIZE=10}Dec 13, 2026{GOTO LEFT=0}{LINE Dir=E LEN=7in}\r\nBody"),
            0},
        {SETUP + QStringLiteral("Ann{GOTO LEFT=1in}Bears\r\n{GOTO LEFT=0}{LINE DIR=E LEN=7.5in}\r\nTotals"), 0},
        {SETUP + QStringLiteral("{GOTO LEFT=3in}{LINE DIR=S LEN=1in}{GOTO LEFT=2.9in}Runs"), 1},
        {SETUP + QStringLiteral("Christopher Wellington{GOTO LEFT=1.25in}Bears"), 1},
        {SETUP + QStringLiteral("{GOTO LEFT=7.5in}Longer text"), 1},
        {SETUP + QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=0.1in}123456789{/ALIGN}"), 1},
        {dense, 1},
        {spilling, 1},
        {SETUP + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Title{/FONT}\r\n{GOTO LEFT=0}{LINE Dir=E LEN=11in}"),
            1},
        // Unreadable: type below 5 points, a cut that keeps less than two characters, figures that
        // run together; readable: 5 points, a cut of two, figures a blank apart, words close.
        {SETUP + QStringLiteral("{FONT SIZE=4.9}Tiny{/FONT}{GOTO LEFT=1in}{FONT SIZE=5}Small{/FONT}"), 1},
        {SETUP + QStringLiteral("~{GOTO LEFT=1in}A~{GOTO LEFT=2in}AV~{GOTO LEFT=3in}~10"), 2},
        {SETUP
                + QStringLiteral("{ALIGN=CENTER}{GOTO LEFT=1in}{FONT SIZE=6}32077{/FONT}{GOTO LEFT=1.28in}"
                                 "{FONT SIZE=6}21057{/FONT}{GOTO LEFT=1.6in}12{GOTO LEFT=1.95in}.333{/ALIGN}"),
            1},
        {SETUP + QStringLiteral("{ALIGN=CENTER}{GOTO LEFT=1in}12{GOTO LEFT=1.3in}9{GOTO LEFT=1.52in}Ann{/ALIGN}"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup.toStdString());
        EXPECT_EQ(pagerun::layoutFaults(pagerun::layoutMarkup(c.markup)).size(), c.faults)
            << pagerun::layoutFaults(pagerun::layoutMarkup(c.markup)).join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
