// Players named with pairs of capitals that kerning draws closer together, under the machine's own
// font configuration, where a family may lie in several files of which text drawing draws one, kerned
// or not: the team roster written, drawn to PDF by the print program, and read back by poppler as a
// page image (pdftoppm).
#include <cstdlib>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintedPdf.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "pagerun/PageModel.h"
#include "roster/PlayerRecords.h"

namespace {

// The font configuration of this program and of the print program it starts, set before either
// reads one: the machine's own.
const bool MACHINE_FONTS = [] {
    return ::setenv("FONTCONFIG_FILE", TV_FONTS_CONF, 1) == 0;
}();

// Last and first names, long enough that a measure kerned where the drawing is not keeps them whole
// though they run past their room.
const std::pair<QString, QString> NAMES[] = {
    {QStringLiteral("LTAVYWATAYVTLVAWAYAV"), QStringLiteral("AVA")},
    {QStringLiteral("AVYTAWAYAVYTAWAYAVYTAWA"), QString()},
    {QStringLiteral("Walker"), QStringLiteral("Tyler")},
};

// The gap between the roster's columns: a name ends before it.
constexpr double ROSTER_GAP = 0.08;

class KernedNamesTest : public reportstest::StrikeoutGame
{
protected:
    KernedNamesTest()
    {
        const QString jerseys[] = {QStringLiteral("07"), QStringLiteral("00"), QStringLiteral("12")};
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            roster::PlayerRecord player = roster::onePlayer(g.visitor(jerseys[i])).front();
            player.lastName = NAMES[i].first;
            player.firstName = NAMES[i].second;
            roster::savePlayer(player.teamId, player);
        }
    }
};

bool namesSomeone(const QString& text)
{
    for (const auto& name : NAMES) {
        if (text.startsWith(name.first)) {
            return true;
        }
    }
    return false;
}

// Catches names measured kerned where the print program draws them unkerned (the family's Type 1
// file, not its OpenType one): printed whole, they ran into the roster's next column. Each name's
// ink ends before the gap before the next column.
TEST_F(KernedNamesTest, NamesKeepToTheirRoom)
{
    ASSERT_TRUE(MACHINE_FONTS);
    QTemporaryDir dir;
    const auto [markup, doc, pages] = reportstest::printMarkupFile(print(reportstest::Report::TeamRoster), dir.path());
    ASSERT_EQ(pages.size(), doc.pages.size());
    QStringList found;
    int names = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const pagerun::Item& named : doc.pages[p].items) {
            names += named.kind == pagerun::Item::Kind::Text && namesSomeone(named.text()) ? 1 : 0;
        }
        found << reportstest::namesIntoTheGap(pages[p], doc.pages[p], int(p + 1), ROSTER_GAP, namesSomeone);
    }
    EXPECT_EQ(names, int(std::size(NAMES)));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
