// Players named in scripts the machine has no face for, or only a face text drawing refuses for
// them, and teams with long Chinese names: the team roster and the game sheet written, drawn to PDF
// by the print program, and read back by poppler as words (pdftotext -bbox) and as a page image
// (pdftoppm). Text drawn as boxes is no word; its ink is seen in the image.
#include <cstdlib>

#include <QFile>
#include <QProcess>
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
// Thirty characters each.
const QString VISITORS = QStringLiteral(u"北京市海淀区中关村科技园区大学生棒球俱乐部联合代表队第一分队");
const QString HOME = QStringLiteral(u"上海市浦东新区陆家嘴金融贸易区职工业余棒球协会联合代表第一队");

using reportstest::PrintedPage;
using reportstest::Printout;
using reportstest::readPdf;
using reportstest::Report;
using reportstest::Word;

constexpr double POINTS_PER_INCH = 72;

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
    for (const QString& name : {DEVANAGARI_LAST, THAANA_LAST, VISITORS, HOME}) {
        if (text.contains(name.left(2))) {
            return true;
        }
    }
    return false;
}

// Catches text measured narrower than the print program draws it: boxes drawn for a script no face
// draws ran over the roster's next columns, and the game sheet's sub-caption of two long Chinese
// names, sized by a Latin estimate, ran off both sides of the paper. Every word lies on the paper,
// and no ink lies in the gap just before any text that follows a name on its line.
TEST_P(ScriptNamesTest, NamesKeepToTheirRoom)
{
    ASSERT_TRUE(SCRIPT_FONTS);
    const QString markupFile = print(GetParam().report, VISITORS, VISITORS + QStringLiteral(" vs ") + HOME);
    QFile file(markupFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(TV_PAGERUN), {markupFile, QStringLiteral("--pdf"), pdf}), 0);
    const std::vector<PrintedPage> pages = readPdf(pdf, dir.path());
    ASSERT_EQ(pages.size(), doc.pages.size());

    QStringList found;
    bool chinese = false;
    int names = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PrintedPage& page = pages[p];
        for (const Word& w : page.words) {
            chinese = chinese || w.text.contains(VISITORS.front()) || w.text.contains(HOME.front());
        }
        found << reportstest::wordsOffThePaper(page, int(p + 1));
        const std::vector<pagerun::Item>& items = doc.pages[p].items;
        for (const pagerun::Item& named : items) {
            if (named.kind != pagerun::Item::Kind::Text || !namesSomeone(named.text())) {
                continue;
            }
            ++names;
            for (const pagerun::Item& next : items) {
                if (next.kind != pagerun::Item::Kind::Text || &next == &named || std::abs(next.y - named.y) > 1e-6
                    || next.text().trimmed().isEmpty()) {
                    continue;
                }
                const double left = reportstest::drawnExtent(next).first;
                if (left <= named.x) {
                    continue;
                }
                // The hair of paper before the next text's first letter: blank unless the name runs on.
                if (page.inked(left - 1.2 / POINTS_PER_INCH,
                        named.y + named.height * 0.1,
                        left - 0.3 / POINTS_PER_INCH,
                        named.y + named.height)) {
                    found << QStringLiteral("page %1: \"%2\" runs into \"%3\" at %4 in")
                                 .arg(p + 1)
                                 .arg(named.text(), next.text())
                                 .arg(left);
                }
            }
        }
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
