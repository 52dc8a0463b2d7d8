// Players named with characters that only a colour emoji face draws: the box score written, drawn to
// PDF by the print program, and read back by poppler as words and as a page image.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintedPdf.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "pagerun/PageModel.h"
#include "roster/PlayerRecords.h"

namespace {

// The font configuration of this program and of the print program it starts, set before either
// reads one: DejaVu and Noto Color Emoji, a face of colour bitmaps without outlines.
const bool EMOJI_FONTS = [] {
    return ::setenv("FONTCONFIG_FILE", TV_FONTS_CONF, 1) == 0;
}();

// A family of four joined into one character, and three flags.
const QString FAMILY = QStringLiteral(u"Ann \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 Lee");
const QString FLAGS = QStringLiteral(u"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1F0\U0001F1F7 Flags");
// Read from right to left, the family a box between two of its words.
const QString RIGHT_TO_LEFT
    = QStringLiteral(u"محمد \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 علي حسن");
// Left-to-right words about two right-to-left ones with the box between them: the right-to-left
// words and the box read from right to left, between the left-to-right ones.
const QString MIXED
    = QStringLiteral(u"Bo \u0632\u0643\u0631\u064A\u0627 \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 "
                     u"\u0641\u0624\u0627\u062F Kay");
// Each sequence and flag drawn as one glyph of the colour face, one box.
const std::pair<QString, QString> SEQUENCE = {QStringLiteral("Castellanos-Villanueva"),
    QStringLiteral(u"Juan \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466")};
const std::pair<QString, QString> FLAG_PAIR
    = {QStringLiteral(u"Nakamura \U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8"), QStringLiteral("Kenji Robert")};

constexpr double POINTS_PER_INCH = 72;

class EmojiNamesTest : public reportstest::StrikeoutGame
{
protected:
    EmojiNamesTest()
    {
        for (const auto& [jersey, name] : {std::pair {QStringLiteral("07"), FAMILY},
                 std::pair {QStringLiteral("00"), FLAGS},
                 std::pair {QStringLiteral("23"), MIXED}}) {
            roster::PlayerRecord player = roster::onePlayer(g.visitor(jersey)).front();
            player.lastName = name;
            player.firstName.clear();
            roster::savePlayer(player.teamId, player);
        }
        for (const auto& [jersey, name] : {std::pair {QStringLiteral("12"), std::pair {RIGHT_TO_LEFT, QString()}},
                 std::pair {QStringLiteral("0"), SEQUENCE},
                 std::pair {QStringLiteral("A1"), FLAG_PAIR}}) {
            roster::PlayerRecord player = roster::onePlayer(g.visitor(jersey)).front();
            player.lastName = name.first;
            player.firstName = name.second;
            roster::savePlayer(player.teamId, player);
        }
        g.makeCurrent();
        strikeOutThreeInningsAndFinalize();
    }
};

// The first word of the pages that `accepts`, with its page.
template <typename Accept>
std::pair<const reportstest::PrintedPage*, const reportstest::Word*> findWord(
    const std::vector<reportstest::PrintedPage>& pages, Accept accepts)
{
    for (const reportstest::PrintedPage& page : pages) {
        for (const reportstest::Word& w : page.words) {
            if (accepts(w)) {
                return {&page, &w};
            }
        }
    }
    return {nullptr, nullptr};
}

// Catches characters only a colour emoji face draws printed as nothing, no ink and no text, since
// a PDF holds a glyph by its outline and the face has none: the box score read "Ann", a gap, "Lee",
// and "Fl~" alone. Each such character leaves ink where it stands.
TEST_F(EmojiNamesTest, CharactersOnlyAColourFaceDrawsLeaveInk)
{
    ASSERT_TRUE(EMOJI_FONTS);
    QTemporaryDir dir;
    const auto [markup, doc, pages] = reportstest::printMarkupFile(print(reportstest::Report::BoxScore), dir.path());
    ASSERT_FALSE(pages.empty());

    // A hair inside the gap, clear of the words on either side of it, and the middle of a word's line,
    // clear of the lines above and below it.
    constexpr double HAIR = 0.5;
    auto middle = [](const reportstest::Word& w) {
        const double height = w.bottom - w.top;
        return std::pair {(w.top + height * 0.35) / POINTS_PER_INCH, (w.top + height * 0.65) / POINTS_PER_INCH};
    };
    const auto [annPage, ann] = findWord(pages, [](const reportstest::Word& w) { return w.text == u"Ann"; });
    ASSERT_NE(ann, nullptr) << "no \"Ann\" printed";
    const auto lee = std::find_if(annPage->words.begin(), annPage->words.end(), [ann](const reportstest::Word& w) {
        return w.text == u"Lee" && std::abs(w.top - ann->top) < 1 && w.left > ann->right;
    });
    ASSERT_NE(lee, annPage->words.end()) << "no \"Lee\" after \"Ann\"";
    EXPECT_TRUE(annPage->inked((ann->right + HAIR) / POINTS_PER_INCH,
        middle(*ann).first,
        (lee->left - HAIR) / POINTS_PER_INCH,
        middle(*ann).second))
        << "nothing drawn between \"Ann\" and \"Lee\", from " << ann->right << " to " << lee->left << " pt";

    const auto [flagsPage, flags]
        = findWord(pages, [](const reportstest::Word& w) { return w.text.startsWith(QStringLiteral("Fl")); });
    ASSERT_NE(flags, nullptr) << "no \"Flags\" printed";
    EXPECT_GT(flags->left, doc.leftMargin * POINTS_PER_INCH + HAIR) << "the flags take no room";
    EXPECT_TRUE(flagsPage->inked(
        doc.leftMargin, middle(*flags).first, (flags->left - HAIR) / POINTS_PER_INCH, middle(*flags).second))
        << "nothing drawn before \"" << flags->text.toStdString() << "\" at " << flags->left << " pt";
}

// Catches a right-to-left name with a box in it printed in the wrong order, its pieces placed left
// to right as they are written (the roster read "علي حسن ▭ محمد"), and names with an emoji sequence
// or flags measured glyph by glyph, cut though they fit. On the roster each name prints whole; the
// words of the right-to-left name read from right to left, and a name of left-to-right words with a
// box keeps its order, as do the words about a box in a name of both directions (it read "Bo زكريا
// Kay فؤاد ▭", each piece about the box drawn on its own).
TEST_F(EmojiNamesTest, RosterNamesPrintWholeAndInTheirOrder)
{
    ASSERT_TRUE(EMOJI_FONTS);
    QTemporaryDir dir;
    const auto [markup, doc, pages] = reportstest::printMarkupFile(print(reportstest::Report::TeamRoster), dir.path());
    for (const QString& whole : QStringList {RIGHT_TO_LEFT,
             SEQUENCE.first + QStringLiteral(", ") + SEQUENCE.second,
             FLAG_PAIR.first + QStringLiteral(", ") + FLAG_PAIR.second,
             FAMILY}) {
        EXPECT_TRUE(markup.contains(whole)) << "not printed whole: " << whole.toStdString();
    }
    ASSERT_FALSE(pages.empty());

    // Where a letter is printed (poppler reads joined letters as their presentation forms), and the
    // line it is printed on.
    auto letter = [&pages](QChar c) -> const reportstest::Word* {
        return findWord(pages, [c](const reportstest::Word& w) {
            return w.text.normalized(QString::NormalizationForm_KC).contains(c);
        }).second;
    };
    const reportstest::Word* meem = letter(u'م'); // of محمد
    const reportstest::Word* ain = letter(u'ع'); // of علي
    const reportstest::Word* seen = letter(u'س'); // of حسن
    ASSERT_TRUE(meem && ain && seen) << "the right-to-left name is not printed";
    EXPECT_LT(std::abs(meem->top - ain->top), 1);
    EXPECT_LT(std::abs(ain->top - seen->top), 1);
    EXPECT_GT(meem->left, ain->right) << "محمد is not read first, right of علي";
    EXPECT_GT(ain->left, seen->right) << "علي is not right of حسن";

    const auto [annPage, ann] = findWord(pages, [](const reportstest::Word& w) { return w.text == u"Ann"; });
    ASSERT_NE(ann, nullptr);
    const auto lee = std::find_if(annPage->words.begin(), annPage->words.end(), [ann](const reportstest::Word& w) {
        return w.text == u"Lee" && std::abs(w.top - ann->top) < 1;
    });
    ASSERT_NE(lee, annPage->words.end());
    EXPECT_GT(lee->left, ann->right) << "\"Lee\" is not right of \"Ann\"";

    // Bo, then فؤاد, the box and زكريا read from right to left, then Kay.
    const auto [boPage, bo] = findWord(pages, [](const reportstest::Word& w) { return w.text == u"Bo"; });
    const reportstest::Word* zain = letter(u'\u0632'); // of زكريا
    const reportstest::Word* feh = letter(u'\u0641'); // of فؤاد
    ASSERT_TRUE(bo && zain && feh) << "the name of both directions is not printed";
    const auto kay = std::find_if(boPage->words.begin(), boPage->words.end(), [bo](const reportstest::Word& w) {
        return w.text == u"Kay" && std::abs(w.top - bo->top) < 1;
    });
    ASSERT_NE(kay, boPage->words.end());
    EXPECT_GT(feh->left, bo->right) << "فؤاد is not right of \"Bo\"";
    EXPECT_GT(zain->left, feh->right) << "زكريا is not right of فؤاد";
    EXPECT_GT(kay->left, zain->right) << "\"Kay\" is not right of زكريا";
}

} // namespace
