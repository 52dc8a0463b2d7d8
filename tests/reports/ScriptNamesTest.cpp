// Players named in scripts the machine has no face for, or only a face text drawing refuses for
// them, and teams with long Chinese names: the team roster and the game sheet written, drawn to PDF
// by the print program, and read back by poppler as words (pdftotext -bbox) and as a page image
// (pdftoppm). Text drawn as boxes is no word; its ink is seen in the image.
#include <cstdlib>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintedPdf.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "pagerun/PageModel.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"

namespace {

// The font configuration of this program and of the print program it starts, set before either
// reads one: DejaVu, a face for Chinese, Noto Sans Thaana and no face for Devanagari.
const bool SCRIPT_FONTS = [] {
    return ::setenv("FONTCONFIG_FILE", TV_FONTS_CONF, 1) == 0;
}();

// Drawn as boxes an em wide: no face has Devanagari.
const QString DEVANAGARI_LAST = QStringLiteral(u"अमित शर्मा वर्मा");
const QString DEVANAGARI_FIRST = QStringLiteral(u"राज");
// Drawn as boxes too: the one face with Thaana lacks the layout text drawing asks of it.
const QString THAANA_LAST = QStringLiteral(u"ޢަލީ ޙަސަން ރަޝީދު");
const QString THAANA_FIRST = QStringLiteral(u"މުޙައްމަދު");
// Vowel signs of two or three parts, and Khmer's split vowels, each part drawn as a box: no face has
// these scripts.
const QString TAMIL_LAST = QStringLiteral(u"கோகோகோகோகோகோகோகோகோகோ");
const QString BENGALI_FIRST = QStringLiteral(u"কোকোকোকোকোকোকোকোকো");
const QString SINHALA_LAST = QStringLiteral(u"ශෝභා කොළඹ ශෝභා කොළඹ");
const QString KHMER_FIRST = QStringLiteral(u"សៅ សោភា សៅ សោភា");
// Thirty characters each.
const QString VISITORS = QStringLiteral(u"北京市海淀区中关村科技园区大学生棒球俱乐部联合代表队第一分队");
const QString HOME = QStringLiteral(u"上海市浦东新区陆家嘴金融贸易区职工业余棒球协会联合代表第一队");

using reportstest::PrintedPage;
using reportstest::Printout;
using reportstest::readPdf;
using reportstest::Report;
using reportstest::Word;

constexpr double POINTS_PER_INCH = 72;
// The gap between the roster's columns: a name ends before it.
constexpr double ROSTER_GAP = 0.08;

class ScriptNamesTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Printout>
{
protected:
    ScriptNamesTest()
    {
        EXPECT_EQ(VISITORS.size(), 30);
        EXPECT_EQ(HOME.size(), 30);
        // Named in the team and player windows' saves.
        for (const auto& [old, name] :
            {std::pair {QStringLiteral("Visitors"), VISITORS}, std::pair {QStringLiteral("Home Team"), HOME}}) {
            roster::TeamRecord team = roster::teams(old).front();
            team.name = name;
            EXPECT_NE(roster::saveTeam(team), 0);
        }
        rename(g.visitor(QStringLiteral("07")), DEVANAGARI_LAST, DEVANAGARI_FIRST);
        rename(g.visitor(QStringLiteral("00")), THAANA_LAST, THAANA_FIRST);
        rename(g.visitor(QStringLiteral("12")), TAMIL_LAST, BENGALI_FIRST);
        rename(g.visitor(QStringLiteral("0")), SINHALA_LAST, KHMER_FIRST);
    }

    static void rename(qint32 playerId, const QString& last, const QString& first)
    {
        roster::PlayerRecord player = roster::onePlayer(playerId).front();
        player.lastName = last;
        player.firstName = first;
        roster::savePlayer(player.teamId, player);
    }
};

bool namesSomeone(const QString& text)
{
    for (const QString& name : {DEVANAGARI_LAST, THAANA_LAST, TAMIL_LAST, SINHALA_LAST, VISITORS, HOME}) {
        if (text.contains(name.left(2))) {
            return true;
        }
    }
    return false;
}

// Catches text measured narrower than the print program draws it: boxes drawn for a script no face
// draws ran over the roster's next columns, and the game sheet's sub-caption of two long Chinese
// names, sized by a Latin estimate, ran off both sides of the paper; vowel signs drawn as a box for
// each of their parts, counted as one, ran names over the roster's next columns. Every word lies on
// the paper, and no ink lies in the gap just before any text that follows a name on its line (on the
// roster, the gap between its columns).
TEST_P(ScriptNamesTest, NamesKeepToTheirRoom)
{
    ASSERT_TRUE(SCRIPT_FONTS);
    QTemporaryDir dir;
    const auto [markup, doc, pages] = reportstest::printMarkupFile(
        print(GetParam().report, VISITORS, VISITORS + QStringLiteral(" vs ") + HOME), dir.path());
    ASSERT_EQ(pages.size(), doc.pages.size());

    // A roster's name keeps to its room, the column gap before the next column; elsewhere a name stops
    // short of the next text.
    const double gap = GetParam().report == Report::TeamRoster ? ROSTER_GAP : 1.2 / POINTS_PER_INCH;
    QStringList found;
    bool chinese = false;
    int names = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PrintedPage& page = pages[p];
        for (const Word& w : page.words) {
            chinese = chinese || w.text.contains(VISITORS.front()) || w.text.contains(HOME.front());
        }
        found << reportstest::wordsOffThePaper(page, int(p + 1));
        for (const pagerun::Item& named : doc.pages[p].items) {
            names += named.kind == pagerun::Item::Kind::Text && namesSomeone(named.text()) ? 1 : 0;
        }
        found << reportstest::namesIntoTheGap(page, doc.pages[p], int(p + 1), gap, namesSomeone);
    }
    EXPECT_TRUE(chinese);
    EXPECT_GT(names, 0);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports,
    ScriptNamesTest,
    ::testing::Values(Printout {"TeamRoster", Report::TeamRoster}, Printout {"GameSheet", Report::GameSheet}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
