// Players and a team named in scripts whose letters text drawing shapes into other glyphs: Korean in
// conjoining jamo, vowel signs of two parts, a script drawn as boxes below an Arabic name. The box
// score, the team roster and the game sheet written, drawn to PDF by the print program, and read back
// by poppler as words (pdftotext -bbox) and as a page image (pdftoppm).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintedPdf.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "pagerun/PageModel.h"
#include "reports/ReportCells.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"

namespace {

// The font configuration of this program and of the print program it starts, set before either
// reads one: DejaVu, Droid Sans Fallback, Noto Sans Bengali, Tamil and Thaana.
const bool SHAPING_FONTS = [] {
    return ::setenv("FONTCONFIG_FILE", TV_FONTS_CONF, 1) == 0;
}();

// Korean in conjoining jamo, as decomposed text gives it: three syllables of two or three jamo each.
const QString JAMO = QStringLiteral(u"\u1100\u1161\u11A8\u1100\u1161\u11AB\u1112\u1161\u11AB");
const QString KOREAN = QStringLiteral("Kim ") + JAMO + u' ' + JAMO + QStringLiteral(" Jamo");
const QString ARABIC = QStringLiteral(u"محمد عبد الله");
// Drawn as boxes: the one face with Thaana lacks the layout text drawing asks of it.
const QString THAANA = QStringLiteral(u"މުހައްމަދު ރަޝީދު");
// Vowel signs of two parts, drawn on both sides of their consonant.
const QString BENGALI = QStringLiteral(u"সৌমিত্র সৌমিত্র সৌমিত্র চৌধুরী");
const QString TAMIL = QStringLiteral(u"கோகோ கோபாலகிருஷ்ணன் கோவிந்தராஜன்");
// Names of several words joined letter to letter, too long for their room: cut after a letter that
// joins the next, which the cut leaves in its wider final form.
const QString LINEAGE = QStringLiteral(u"تركي بن سعد بن سعد بن يوسف بن يوسف بن عبد الله الشهري");
const QString LINEAGE_TOO = QStringLiteral(u"فيصل بن عبد المحسن بن حسين بن فهد بن فهد السبيعي");
const QString TEAM = JAMO + u' ' + JAMO + u' ' + JAMO + QStringLiteral(" Jamo Baseball Club");

using reportstest::PrintedPage;
using reportstest::Printout;
using reportstest::readPdf;
using reportstest::Report;

constexpr double POINTS_PER_INCH = 72;

class ShapedNamesTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Printout>
{
protected:
    ShapedNamesTest()
    {
        roster::TeamRecord team = roster::teams(QStringLiteral("Visitors")).front();
        team.name = TEAM;
        EXPECT_NE(roster::saveTeam(team), 0);
        // In batting order, the Thaana name below the Arabic one.
        const std::pair<const char*, QString> names[] = {{"07", KOREAN},
            {"00", ARABIC},
            {"0", THAANA},
            {"12", BENGALI},
            {"A1", TAMIL},
            {"23", LINEAGE},
            {"31", LINEAGE_TOO}};
        for (const auto& [jersey, name] : names) {
            roster::PlayerRecord player = roster::onePlayer(g.visitor(QString::fromLatin1(jersey))).front();
            player.lastName = name;
            player.firstName.clear();
            roster::savePlayer(player.teamId, player);
        }
        g.makeCurrent();
        strikeOutThreeInningsAndFinalize();
    }
};

bool namesSomeone(const QString& text)
{
    for (const QString& name : {KOREAN, ARABIC, THAANA, BENGALI, TAMIL, LINEAGE, LINEAGE_TOO, TEAM}) {
        if (text.contains(name.left(2))) {
            return true;
        }
    }
    return false;
}

// The rectangle, in inches, around the ink one text leaves on a page within a window: what is drawn
// on `with` and not on `without`, the same page printed without that text; nothing where it leaves
// no ink there.
std::optional<QRectF> inkOf(const PrintedPage& with, const PrintedPage& without, const QRectF& window)
{
    constexpr int DARK = 128;
    const double dpi = reportstest::IMAGE_DPI;
    const int x0 = std::max(0, int(std::floor(window.left() * dpi)));
    const int x1 = std::min(with.columns, int(std::ceil(window.right() * dpi)));
    const int y0 = std::max(0, int(std::floor(window.top() * dpi)));
    const int y1 = std::min(with.rows, int(std::ceil(window.bottom() * dpi)));
    std::optional<QRectF> ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const qsizetype at = qsizetype(y) * with.columns + x;
            if (quint8(with.grey[at]) < DARK && quint8(without.grey[at]) >= DARK) {
                const QRectF dot(x / dpi, y / dpi, 1 / dpi, 1 / dpi);
                ink = ink ? ink->united(dot) : dot;
            }
        }
    }
    return ink;
}

// Catches text measured apart from how the print program shapes it and boxes drawn taller than a
// line: Korean in conjoining jamo, drawn as separate letters wider than measured, ran a name's cut
// mark over the figure after it and a team's heading off the paper; vowel signs of two parts drawn
// as two glyphs ran names over the next column; boxes drawn for Thaana, taller than a line, covered
// the Arabic name above; Arabic names cut after a letter joined to the next, measured in its
// narrower joined form, ran their last letter and mark over the room kept before the next column.
// Every word lies on the paper; each name's own ink (the page printed with and without it) ends
// within its room, the room kept before the text that follows it on its line short of that text,
// and keeps between the baseline of the line above and the capitals of the line below.
TEST_P(ShapedNamesTest, NamesKeepToTheirRoom)
{
    ASSERT_TRUE(SHAPING_FONTS);
    const QString markupFile = print(GetParam().report, TEAM, TEAM);
    QFile file(markupFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString markup = pagerun::decodeMarkup(file.readAll());
    const pagerun::Document doc = pagerun::layoutMarkup(markup);
    QTemporaryDir dir;
    // The markup printed to PDF by the print program and read back, in a folder of its own.
    auto printed = [&dir](const QString& text, const QString& name) {
        const QString folder = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile out(QDir(folder).filePath(QStringLiteral("report.txt")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        const QString pdf = QDir(folder).filePath(QStringLiteral("report.pdf"));
        EXPECT_EQ(QProcess::execute(QStringLiteral(TV_PAGERUN), {out.fileName(), QStringLiteral("--pdf"), pdf}), 0);
        return readPdf(pdf, folder);
    };
    const std::vector<PrintedPage> pages = printed(markup, QStringLiteral("whole"));
    ASSERT_EQ(pages.size(), doc.pages.size());

    constexpr double HAIR = 0.3 / POINTS_PER_INCH;
    QStringList found;
    QHash<QString, std::vector<PrintedPage>> without; // by name: the pages printed without it
    int names = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PrintedPage& page = pages[p];
        found << reportstest::wordsOffThePaper(page, int(p + 1));
        const std::vector<pagerun::Item>& items = doc.pages[p].items;
        for (const pagerun::Item& named : items) {
            if (named.kind != pagerun::Item::Kind::Text || !namesSomeone(named.text())) {
                continue;
            }
            ++names;
            const auto [left, right] = reportstest::drawnExtent(named);
            double end = page.width / POINTS_PER_INCH;
            for (const pagerun::Item& next : items) {
                if (next.kind != pagerun::Item::Kind::Text || &next == &named || std::abs(next.y - named.y) > 1e-6
                    || next.text().trimmed().isEmpty()) {
                    continue;
                }
                const double nextLeft = reportstest::drawnExtent(next).first;
                if (nextLeft > named.x + 1e-6) {
                    end = std::min(end, nextLeft - reports::COLUMN_GAP + HAIR);
                }
            }
            const QString text = named.text();
            if (!markup.contains(text)) {
                continue;
            }
            if (!without.contains(text)) {
                without.insert(text, printed(QString(markup).remove(text), QString::number(without.size())));
            }
            const std::vector<PrintedPage>& other = without[text];
            if (other.size() != pages.size()) {
                found << QStringLiteral("\"%1\": %2 pages printed without it").arg(text).arg(other.size());
                continue;
            }
            // The name's own ink, from a little before it to past the next text, over its line and
            // the lines above and below.
            const double h = named.height;
            const std::optional<QRectF> ink
                = inkOf(page, other[p], QRectF(left - 0.1, named.y - h, end - left + 0.4, 3 * h));
            if (!ink) {
                found << QStringLiteral("page %1: \"%2\" leaves no ink").arg(p + 1).arg(text);
                continue;
            }
            // Boxes stand for characters no face draws, as the print program sizes them: within
            // their line, as the letters of any face are drawn over the baseline.
            const bool boxes = text.contains(THAANA.left(2));
            if (ink->right() > end || ink->left() < left - 2 * HAIR
                || (boxes && (ink->top() < named.y - HAIR || ink->bottom() > named.y + h + HAIR))) {
                found << QStringLiteral("page %1: \"%2\" inks %3-%4 in across and %5-%6 down; it has %7-%8 and %9-%10")
                             .arg(p + 1)
                             .arg(text)
                             .arg(ink->left(), 0, 'f', 3)
                             .arg(ink->right(), 0, 'f', 3)
                             .arg(ink->top(), 0, 'f', 3)
                             .arg(ink->bottom(), 0, 'f', 3)
                             .arg(left, 0, 'f', 3)
                             .arg(end, 0, 'f', 3)
                             .arg(named.y, 0, 'f', 3)
                             .arg(named.y + h, 0, 'f', 3);
            }
        }
    }
    EXPECT_GT(names, 0);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports,
    ShapedNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore},
        Printout {"TeamRoster", Report::TeamRoster},
        Printout {"GameSheet", Report::GameSheet}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
