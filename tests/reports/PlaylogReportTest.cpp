#include "reports/PlaylogReport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include "Characters.h"
#include "GoldenLines.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "scoring/RunnerSpots.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

using reportstest::expectLines;
using reportstest::ReportFixture;

// Where the strip of inning totals stands, in inches from the top of the paper.
constexpr double STRIP_TOP = 7;

constexpr qint32 SEVEN_INNINGS = 2;
constexpr qint32 LONG_HALF = 3;
constexpr qint32 NO_PLAYS = 4;

const QString INIT_LINE = QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in "
                                         "FONTNAME=\"Times New Roman\" FONTSIZE=\"12\" LPP=45}{Landscape}");
const QString FIRST_GROUP_HEADINGS = QStringLiteral("{U}{B}Inning 1{GOTO LEFT=2in}Inning 2{GOTO LEFT=4in}Inning 3"
                                                    "{GOTO LEFT=6in}Inning 4{GOTO LEFT=8in}Inning 5{/B}{/U}");

void exec(const QString& sql, const QVariantList& params = {})
{
    APPGLOB::gDatabase.execute(sql, params);
}

// Play rows of a game in play order: codes, description (null for none) and player id text.
void addPlays(qint32 gameId, const QList<QVariantList>& plays)
{
    for (const QVariantList& p : plays) {
        exec(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (?, ?, ?, ?)"),
            {gameId, p.at(0), p.at(1), p.at(2)});
    }
}

// Inning rows: half, inning, runs, hits, errors, left on base.
void addInnings(qint32 gameId, const QList<QList<int>>& innings)
{
    for (const QList<int>& i : innings) {
        exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Half, Num, Runs, Hits, Errors, LeftOnBase) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {gameId, i.at(0), i.at(0), i.at(1), i.at(2), i.at(3), i.at(4), i.at(5)});
    }
}

QVariantList play(const QString& codes, const QVariant& desc, const QString& playerId = QString())
{
    return {codes, desc, playerId};
}

// b's first line continues a's last line, the rest follow.
QStringList joined(QStringList a, const QStringList& b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (!b.isEmpty()) {
        a.last() += b.constFirst();
        a += b.mid(1);
    }
    return a;
}

const QString CUBS = QStringLiteral("Cubs");
const QString BEARS = QStringLiteral("Bears vs. {{Owls}");

// The page header of a play-log page, from a line of its own.
QStringList logHeader(const QString& battingTeam, const QString& headings)
{
    return {QStringLiteral("{SPAN TOP=0.5in}{B}{FONT SIZE=18}Spring {{League}{/B}{/FONT}"),
        QStringLiteral("{FONT SIZE=12}Play by play"),
        QStringLiteral("Dec 13, 2026{/FONT}"),
        QStringLiteral("{FONT SiZE=10}{GOTO TOP=0.05in LEFT=9in}{B}{U}{FONT SIZE=10}R{GOTO LEFT=9.25in}H"
                       "{GOTO LEFT=9.5in}E{/FONT}{/U}{/B}"),
        QStringLiteral("{GOTO LEFT=7in}Cubs{GOTO LEFT=9in}4{GOTO LEFT=9.25in}8{GOTO LEFT=9.5in}1"),
        QStringLiteral("{GOTO LEFT=7in}Bears vs. {{Owls}{GOTO LEFT=9in}5{GOTO LEFT=9.25in}9{GOTO LEFT=9.5in}0"),
        QStringLiteral("{GOTO LEFT=7.25in}5/2/2026  Wrigley"),
        QStringLiteral("{PEN FILLstyle=clear}{Rect LINE FROM='6.8in,0.02in' TO='9.8in,0.75in'}"),
        QStringLiteral("{/SPAN}{GOTO TOP=0.75in}"),
        QStringLiteral("{B}") + battingTeam + QStringLiteral("{/B}"),
        QString(),
        headings};
}

// A numbered footer at 7.25 ending the line `last`; "{PAGE}" begins the next line.
QStringList logFooter(const QString& last, int page)
{
    return {last + QStringLiteral("{SPAN TOP=7.25}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}"),
        QStringLiteral("{GOTO TOP=0 LEFT=0in}www.web.example"),
        QStringLiteral("{GOTO TOP=0}{Align=Right}Page %1{/Align}{/Font}").arg(page),
        QStringLiteral("{/SPAN}{PAGE}")};
}

// The strip of inning totals, each "R | H | E | LOB" at its place, and the legend.
QString totals(const QStringList& placed)
{
    return QStringLiteral("{SPAN TOP=7in}") + placed.join(QString())
        + QStringLiteral("{GOTO LEFT=9in}{B}R|H|E|LOB{/B}{/SPAN}");
}

class PlaylogReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exec(QStringLiteral("INSERT OR IGNORE INTO Setup (ID) VALUES (1)"));
        exec(QStringLiteral("UPDATE Setup SET Heading1 = 'Spring {League}', Heading2 = 'Play by play' WHERE ID = 1"));
        m_game.id = SEVEN_INNINGS;
        m_game.visitorId = ReportFixture::CUBS;
        m_game.homeId = ReportFixture::BEARS;
        m_game.visitorName = QStringLiteral("Cubs");
        m_game.homeName = QStringLiteral("Bears vs. {Owls}");
        m_game.visitorRuns = QStringLiteral("4");
        m_game.visitorHits = QStringLiteral("8");
        m_game.visitorErrors = QStringLiteral("1");
        m_game.homeRuns = QStringLiteral("5");
        m_game.homeHits = QStringLiteral("9");
        m_game.homeErrors = QStringLiteral("0");
        m_game.date = QStringLiteral("5/2/2026  ");
        m_game.location = QStringLiteral("Wrigley ");
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
        // The layout grid is the report's own: nothing is staged in the database's scratch tables.
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Reports")).toInt(), 0);
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM RepHeaders")).toInt(), 0);
    }

    // Prints the play log, which must have handed its file to the print program, and answers the
    // file's lines.
    QStringList printed()
    {
        EXPECT_EQ(reports::printPlaylog(APPGLOB::gDatabase, m_game), reports::PlaylogOutcome::Printed);
        EXPECT_EQ(m_fixture.launches().size(), 1);
        if (m_fixture.launches().isEmpty()) {
            return {};
        }
        EXPECT_EQ(
            m_fixture.launches().constFirst().mid(1, 2), (QStringList {APPGLOB::gsPrtFileName, QStringLiteral("/d")}));
        // The footer's place is the play log's only while it prints.
        EXPECT_EQ(APPGLOB::gsPrtFooterTop, QStringLiteral("7.85in"));
        return ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    ReportFixture m_fixture;
    testsupport::ScopedMsgBoxScript m_boxes;
    games::ShownGame m_game;
};

// Catches a group printed before its sixth inning begins or not at all at the end, halves in the
// wrong columns or pages, headings not repeated over both halves, positions 3 to 5 of the last group
// not left empty, the pitcher's line before the first half-inning start lost, names missing from the
// at-bat and pitcher lines (or given to a pitcher change or to a player of neither team), the cut at
// 40 characters, a brace of data opening a tag, a description of blanks inside a column ending the
// half early, the strip taking the game's total row or another inning's row, a missing Inning row
// not left empty, page numbers that do not run on, the footer not at 7.25, and trailing blanks of
// the date and location printed.
TEST_F(PlaylogReportTest, SevenInningGamePrintsTwoGroupsOnFourPages)
{
    addPlays(SEVEN_INNINGS,
        {
            play(QStringLiteral("P"), QStringLiteral("Pitching"), QStringLiteral("6")),
            play(QStringLiteral(" T"), QStringLiteral("Top of the 1st")),
            play(QStringLiteral("AB"), QStringLiteral("BSX"), QStringLiteral("1(6)")),
            play(QStringLiteral("1."), QStringLiteral("Single to left"), QStringLiteral("1")),
            play(QStringLiteral("AB"), QStringLiteral("KKK"), QStringLiteral("2")),
            play(QStringLiteral("K."), QStringLiteral("Strikes out swinging"), QStringLiteral("2")),
            play(QStringLiteral("T"), QStringLiteral("Bottom of the 1st")),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("4")),
            play(QStringLiteral("O."), QVariant()),
            play(QStringLiteral("+"), QStringLiteral("Rain delay of forty minutes before the first pitch")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("BX"), QStringLiteral("99")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5")),
            play(QStringLiteral("E."), QStringLiteral("Reaches on {E6}"), QStringLiteral("5")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("3")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("PV"), QStringLiteral("Evans replaces Dent"), QStringLiteral("6")),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("6")),
            play(QStringLiteral("+"), QStringLiteral("   ")),
            play(QStringLiteral("*"), QStringLiteral("Left on second")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("4")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("2")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("3")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("6")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1")),
            play(QString(), QStringLiteral(" ")),
        });
    addInnings(SEVEN_INNINGS,
        {{1, 0, 4, 8, 1, 5},
            {1, 1, 0, 1, 0, 1},
            {1, 2, 1, 2, 0, 0},
            {1, 3, 0, 0, 1, 2},
            {1, 4, 2, 3, 0, 1},
            {1, 5, 0, 1, 0, 0},
            {1, 6, 1, 1, 0, 1},
            {1, 7, 0, 0, 0, 0},
            {2, 1, 1, 1, 0, 0},
            {2, 2, 0, 1, 1, 1},
            {2, 4, 0, 0, 0, 0},
            {2, 5, 3, 4, 0, 2},
            {2, 6, 0, 2, 0, 2}});

    const QString secondGroupHeadings
        = QStringLiteral("{U}{B}Inning 6{GOTO LEFT=2in}Inning 7{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}");
    // Group 1, first halves (page 1), then second halves (page 2).
    QStringList expected {INIT_LINE + QStringLiteral("{FONT SIZE=10}")};
    expected += logHeader(CUBS, FIRST_GROUP_HEADINGS);
    expected += {QStringLiteral("Evans #Pitching{GOTO LEFT=2in}BX{GOTO LEFT=4in}Carter #X{GOTO LEFT=6in}Abbott #X"
                                "{GOTO LEFT=8in}Baker #X"),
        QStringLiteral("Abbott #BSX"),
        QStringLiteral("Single to left"),
        QStringLiteral("Baker #KKK"),
        QStringLiteral("Strikes out swinging")};
    expected += logFooter(totals({QStringLiteral("{GOTO LEFT=0.25in}0 | 1 | 0 | 1"),
                              QStringLiteral("{GOTO LEFT=2.25in}1 | 2 | 0 | 0"),
                              QStringLiteral("{GOTO LEFT=4.25in}0 | 0 | 1 | 2"),
                              QStringLiteral("{GOTO LEFT=6.25in}2 | 3 | 0 | 1"),
                              QStringLiteral("{GOTO LEFT=8.25in}{FONT SIZE=9.1}0 | 1 | 0 | 0{/FONT}")}),
        1);
    expected = joined(expected, logHeader(BEARS, FIRST_GROUP_HEADINGS));
    expected += {QStringLiteral("Longnameson #X{GOTO LEFT=2in}Dent #X{GOTO LEFT=4in}Evans replaces Dent"
                                "{GOTO LEFT=6in}Longnameson #X{GOTO LEFT=8in}Dent #X"),
        QStringLiteral("Rain delay of forty{GOTO LEFT=2in}Reaches on {{E6}"
                       "{GOTO LEFT=4in}Evans #X"),
        QStringLiteral("minutes before the f{GOTO LEFT=4in}   "),
        QStringLiteral("{GOTO LEFT=4in}Left on second")};
    expected += logFooter(totals({QStringLiteral("{GOTO LEFT=0.25in}1 | 1 | 0 | 0"),
                              QStringLiteral("{GOTO LEFT=2.25in}0 | 1 | 1 | 1"),
                              QStringLiteral("{GOTO LEFT=6.25in}0 | 0 | 0 | 0"),
                              QStringLiteral("{GOTO LEFT=8.25in}{FONT SIZE=9.1}3 | 4 | 0 | 2{/FONT}")}),
        2);
    // Group 2: innings 6 and 7 (page 3), inning 6's second half (page 4); the game's open last row
    // is a blank cell that ends the first halves' lines.
    expected = joined(expected, {QStringLiteral("{FONT SIZE=10}")});
    expected += logHeader(CUBS, secondGroupHeadings);
    expected += QStringLiteral("Carter #X{GOTO LEFT=2in}Abbott #X");
    expected += logFooter(QStringLiteral("{GOTO LEFT=2in} ")
            + totals(
                {QStringLiteral("{GOTO LEFT=0.25in}1 | 1 | 0 | 1"), QStringLiteral("{GOTO LEFT=2.25in}0 | 0 | 0 | 0")}),
        3);
    expected = joined(expected, logHeader(BEARS, secondGroupHeadings));
    expected += QStringLiteral("Evans #X");
    expected += logFooter(totals({QStringLiteral("{GOTO LEFT=0.25in}0 | 2 | 0 | 2")}), 4);

    expectLines(printed(), expected);
}

// Catches a page whose lines run down onto the strip of inning totals (the page breaks after its
// 31st line, the last that ends above the strip), a break without footer, "{PAGE}" or repeated
// header, lines lost or repeated over the break, inning totals on the first of the half's pages,
// more than 100 lines of a half dropped, and page numbers that restart after the added page.
TEST_F(PlaylogReportTest, HalfInningLongerThanAPageBreaksOntoAnAddedPage)
{
    constexpr int LINES = 105;
    QList<QVariantList> plays {play(QStringLiteral("T"), QString())};
    for (int i = 1; i <= LINES; ++i) {
        plays << play(QStringLiteral("AB"), QStringLiteral("at-bat %1").arg(i), QStringLiteral("1"));
    }
    plays << play(QStringLiteral("T"), QString())
          << play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5"));
    addPlays(LONG_HALF, plays);
    addInnings(LONG_HALF, {{1, 1, 12, 20, 0, 3}, {2, 1, 0, 1, 0, 0}});
    m_game.id = LONG_HALF;

    const QString headings
        = QStringLiteral("{U}{B}Inning 1{GOTO LEFT=2in}{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}");
    QStringList expected {INIT_LINE + QStringLiteral("{FONT SIZE=10}")};
    expected += logHeader(CUBS, headings);
    int page = 1;
    for (int i = 1; i <= LINES; ++i) {
        const QString line = QStringLiteral("Abbott #at-bat %1").arg(i);
        // A page holds 31 lines under its header; the 31st is followed by the page's end.
        if (i % 31 == 0) {
            expected += logFooter(line, page++);
            expected = joined(expected, logHeader(CUBS, headings));
        } else {
            expected += line;
        }
    }
    expected += logFooter(totals({QStringLiteral("{GOTO LEFT=0.25in}(12) | 20 | 0 | 3")}), page++);
    expected = joined(expected, logHeader(BEARS, headings));
    expected += QStringLiteral("Dent #X");
    expected += logFooter(totals({QStringLiteral("{GOTO LEFT=0.25in}0 | 1 | 0 | 0")}), page);
    ASSERT_EQ(page, 5);

    expectLines(printed(), expected);
    QFile file(APPGLOB::gsPrtFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    ASSERT_EQ(doc.pages.size(), 5U);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        for (const pagerun::Item& item : doc.pages[p].items) {
            if (item.kind == pagerun::Item::Kind::Text && item.y < STRIP_TOP) {
                EXPECT_LE(item.y + item.height, STRIP_TOP + 1e-9)
                    << "page " << p + 1 << ": " << item.text().toStdString();
            }
        }
    }
}

// The texts of a half's lines in its first column, page by page in the order they stand.
std::vector<QStringList> firstColumnLines(const pagerun::Document& doc)
{
    std::vector<QStringList> pages;
    for (const pagerun::Page& page : doc.pages) {
        std::vector<const pagerun::Item*> column;
        for (const pagerun::Item& item : page.items) {
            // The lines stand at the left margin above the strip, in plain type under the batting
            // team's name and the inning headings, which are bold.
            if (item.kind == pagerun::Item::Kind::Text && std::abs(item.x - 0.5) < 1e-9 && item.y > 1
                && item.y < STRIP_TOP && !item.runs.empty() && !item.runs.front().bold) {
                column.push_back(&item);
            }
        }
        std::sort(
            column.begin(), column.end(), [](const pagerun::Item* a, const pagerun::Item* b) { return a->y < b->y; });
        QStringList texts;
        for (const pagerun::Item* item : column) {
            texts << item->text();
        }
        pages.push_back(texts);
    }
    return pages;
}

// Catches an at-bat line cut at its column or at 40 characters, so that its last pitches are lost
// ("Montgomery #35 at bat:~"), and a wrapped line that breaks a page in the wrong place, runs over
// the strip or is parted from its pitches by a page break: a half of 20 at-bats of a 20-character
// name and ten pitches, each wrapped onto a second line of its column, 15 of them on the first page
// (30 lines: the 31st would part the 16th from its pitches) and the other 5 on the next.
TEST_F(PlaylogReportTest, LongAtBatLinesWrapWithEveryPitch)
{
    constexpr int AT_BATS = 20;
    const QString name = QStringLiteral("Montgomery-Fairweath");
    ASSERT_EQ(name.size(), 20);
    exec(QStringLiteral("UPDATE Player SET Name = ? WHERE ID = 1"), {name});
    const QString letters = QStringLiteral("BSFX");
    QStringList wanted;
    QList<QVariantList> plays {play(QStringLiteral("T"), QString())};
    for (int i = 0; i < AT_BATS; ++i) {
        QString pitches;
        for (int k = 0; k < 10; ++k) {
            pitches += letters.at((i + k * (i % 3 + 1)) % letters.size());
        }
        const QString desc = QStringLiteral("%1 at bat: ").arg(i + 10) + pitches;
        plays << play(QStringLiteral("AB"), desc, QStringLiteral("1"));
        wanted << name + QStringLiteral(" #") + desc;
    }
    plays << play(QStringLiteral("T"), QString())
          << play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5"));
    addPlays(LONG_HALF, plays);
    m_game.id = LONG_HALF;

    printed();
    QFile file(APPGLOB::gsPrtFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    const QStringList faults = pagerun::layoutFaults(doc);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const std::vector<QStringList> columns = firstColumnLines(doc);
    ASSERT_EQ(columns.size(), 3U);
    EXPECT_EQ(columns[0].size(), 30);
    EXPECT_EQ(columns[1].size(), 10);
    // Each line wraps at a blank: its two lines joined by one give it back whole, on one page.
    for (int i = 0; i < AT_BATS; ++i) {
        const QString page = columns[i < 15 ? 0 : 1].join(u' ');
        EXPECT_TRUE(page.contains(wanted.at(i))) << wanted.at(i).toStdString() << "\n in " << page.toStdString();
    }
    EXPECT_EQ(columns[2], QStringList {QStringLiteral("Dent #X")});
}

// Catches a line other than an at-bat cut to one line of its column, so that what ends it is lost
// ("1 Run on wild pitch  (~" for "(Unearned)", two pitchers of one long name both "Castellanos-
// Villanueva #~"): every line prints its first 40 characters whole, wrapping in its column as at-bat
// lines do, and nothing past them.
TEST_F(PlaylogReportTest, EveryLinePrintsItsFirstFortyCharactersWhole)
{
    exec(QStringLiteral("UPDATE Player SET Name = ? WHERE ID IN (1, 2)"), {QStringLiteral("Castellanos-Villanueva")});
    const QList<QVariantList> lines {
        play(QStringLiteral("P"), QStringLiteral("21 pitching for the Cubs"), QStringLiteral("1")),
        play(QStringLiteral("R"), QStringLiteral("1 Run on wild pitch  (Unearned) (RBI)")),
        play(QStringLiteral("R"), QStringLiteral("1 Stolen base attempt by the runner [2-4]")),
        play(QStringLiteral("R"), QStringLiteral("3 Base on Error->1 [4] <4> and on to second")),
        play(QStringLiteral("P"), QStringLiteral("34 pitching in relief"), QStringLiteral("2")),
    };
    QList<QVariantList> plays {play(QStringLiteral("T"), QString())};
    plays << lines << play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5"));
    addPlays(LONG_HALF, plays);
    m_game.id = LONG_HALF;

    printed();
    QFile file(APPGLOB::gsPrtFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    const QStringList faults = pagerun::layoutFaults(doc);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const std::vector<QStringList> columns = firstColumnLines(doc);
    ASSERT_FALSE(columns.empty());
    const QString column = columns[0].join(u' ');
    EXPECT_FALSE(column.contains(u'~')) << column.toStdString();
    for (const QVariantList& line : lines) {
        QString text = line.at(1).toString();
        if (line.at(0) == QStringLiteral("P")) {
            text = QStringLiteral("Castellanos-Villanueva #") + text;
        }
        EXPECT_TRUE(column.contains(text.left(40).trimmed()))
            << text.left(40).toStdString() << "\n in " << column.toStdString();
        if (text.size() > 40) {
            EXPECT_FALSE(column.contains(text.left(41))) << text.toStdString();
        }
    }
}

// Catches a line cut at its 40th code unit inside a character: half a surrogate pair printed as "?",
// an accent, a joined emoji, a flag, a conjunct or a jamo syllable cut off: each line keeps its
// first 40 characters whole, the last of them of several code units, and nothing of the next.
TEST_F(PlaylogReportTest, LinesAreCutBetweenCharacters)
{
    QList<QVariantList> lines;
    QStringList kept;
    QStringList cut;
    for (const QString& c : reportstest::multiUnitCharacters()) {
        // The 40th character, from the 40th code unit on.
        const QString text = QStringLiteral("Line %1 ").arg(lines.size()) + QStringLiteral("ab ").repeated(10)
            + QStringLiteral("ab") + c + QStringLiteral(" Lee");
        lines << play(QStringLiteral("R"), text);
        kept << text.left(39) + c;
        cut << text.left(39) + c + QStringLiteral(" Le");
    }
    QList<QVariantList> plays {play(QStringLiteral("T"), QString())};
    plays << lines << play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("5"));
    addPlays(LONG_HALF, plays);
    m_game.id = LONG_HALF;

    printed();
    QFile file(APPGLOB::gsPrtFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    const std::vector<QStringList> columns = firstColumnLines(doc);
    ASSERT_FALSE(columns.empty());
    // Where a line wraps, its pieces are joined again; blanks aside.
    const QString column = columns[0].join(QString()).remove(u' ');
    EXPECT_FALSE(column.contains(u'?')) << column.toStdString();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString whole = QString(kept.at(i)).remove(u' ');
        EXPECT_TRUE(column.contains(whole)) << kept.at(i).toStdString() << "\n in " << column.toStdString();
        EXPECT_FALSE(column.contains(QString(cut.at(i)).remove(u' '))) << cut.at(i).toStdString();
    }
    for (const QString& line : columns[0]) {
        EXPECT_TRUE(reportstest::wholeCharactersOf(line, line)) << line.toStdString();
    }
}

// Catches the opening rows the engine writes for the next half inning at a game's final out
// printed as a half inning of the game: an empty inning's heading after the last one (over the
// visitors' and the home columns for an unbegun inning, over the home columns for an unplayed
// bottom half), or the next half's pitcher line.
TEST_F(PlaylogReportTest, TrailingHalfInningWithoutAtBatIsLeftOut)
{
    struct Case
    {
        const char* name;
        QList<QVariantList> closing; // after the top and bottom of the 1st
        const char* visitorHeadings;
        const char* homeHeadings;
    };

    const QVariantList opening = play(QStringLiteral("P"), QStringLiteral("Warming up"), QStringLiteral("6"));
    const QVariantList openRow = play(QString(), QStringLiteral(" "));
    const Case cases[] = {
        {"ends after the bottom of the 1st",
            {play(QStringLiteral("T"), QString()), opening, openRow},
            "{U}{B}Inning 1{GOTO LEFT=2in}{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}",
            "{U}{B}Inning 1{GOTO LEFT=2in}{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}"},
        {"ends after the top of the 2nd",
            {play(QStringLiteral("T"), QString()),
                play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("2")),
                play(QStringLiteral("T"), QString()),
                opening,
                openRow},
            "{U}{B}Inning 1{GOTO LEFT=2in}Inning 2{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}",
            "{U}{B}Inning 1{GOTO LEFT=2in}{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}"},
    };
    qint32 gameId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++gameId;
        QList<QVariantList> plays {play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("4"))};
        addPlays(gameId, plays + c.closing);
        m_game.id = gameId;
        m_fixture.clearLaunches();
        const QStringList lines = printed();
        EXPECT_EQ(lines.filter(QStringLiteral("{U}{B}Inning")),
            (QStringList {QString::fromLatin1(c.visitorHeadings), QString::fromLatin1(c.homeHeadings)}));
        EXPECT_TRUE(lines.filter(QStringLiteral("Warming up")).isEmpty()) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("{PAGE}")).size(), 2);
    }
}

// Catches the bottom half the engine opens when the home side leads after the top of the last
// inning printed as a scoreless half: its 0 | 0 | 0 | 0 under an empty column. The home page's strip
// leaves its place empty, as a half that was never counted.
TEST_F(PlaylogReportTest, UnplayedLastHomeHalfLeavesItsTotalsOut)
{
    const qint32 gameId = 21;
    addPlays(gameId,
        {play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("4")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("2")),
            play(QStringLiteral("T"), QString()),
            play(QStringLiteral("P"), QStringLiteral("Warming up"), QStringLiteral("6")),
            play(QString(), QStringLiteral(" "))});
    addInnings(gameId, {{1, 1, 0, 1, 0, 0}, {2, 1, 1, 1, 0, 0}, {1, 2, 0, 0, 0, 1}, {2, 2, 0, 0, 0, 0}});
    m_game.id = gameId;
    QStringList strips;
    for (const QString& line : printed().filter(QStringLiteral("{SPAN TOP=7in}"))) {
        strips << line.section(QStringLiteral("{SPAN TOP=7.25}"), 0, 0);
    }
    expectLines(strips,
        {totals({QStringLiteral("{GOTO LEFT=0.25in}0 | 1 | 0 | 0"), QStringLiteral("{GOTO LEFT=2.25in}0 | 0 | 0 | 1")}),
            totals({QStringLiteral("{GOTO LEFT=0.25in}1 | 1 | 0 | 0")})});
}

// Catches an inning heading printed over the empty column of a home half that was never played: a
// 7-inning softball game scored on the engine, which the home side wins 1-0 on a home run in the
// 1st, so that the engine opens the bottom of the 7th at the top's last out and no batter comes up
// in it. The visitors' page of innings 6 and 7 heads both; the home page heads the 6th alone.
TEST(PlaylogScoredGameTest, SoftballWinWithoutTheHomeSeventhHeadsOnlyThePlayedHalves)
{
    testsupport::ScopedMsgBoxScript boxes;
    boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    testsupport::ScriptedGame g(testsupport::ScriptedGame::Storage::Memory);
    testsupport::PrintCapture print;
    APPGLOB::giSportType = 0;
    APPGLOB::giSetupInnings = 7;
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Innings = 7 WHERE ID = ?"), {g.gameId()});
    g.makeCurrent();
    g.startFirstHalfInning();
    auto strikeOuts = [&g](int count) {
        for (int i = 0; i < count; ++i) {
            g.batterUp();
            g.answer({.play = QStringLiteral("Strike Out-S")});
            g.pitches(u"SSS");
        }
    };
    strikeOuts(3);
    g.batterUp(); // "3"
    ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")}));
    strikeOuts(3 + 5 * 6 + 3); // through the top of the 7th
    int halves = 0;
    for (const testsupport::ScriptedGame::PlayRow& row : g.playRows()) {
        halves += row.codes.contains(u'T') ? 1 : 0;
    }
    ASSERT_EQ(halves, 14) << "the engine opens the bottom of the 7th";

    const games::ShownGame shown {g.gameId(),
        g.visitorTeamId(),
        g.homeTeamId(),
        QStringLiteral("Visitors"),
        QStringLiteral("Home Team"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("5/4/2024"),
        QStringLiteral("Field 1")};
    ASSERT_EQ(reports::printPlaylog(APPGLOB::gDatabase, shown), reports::PlaylogOutcome::Printed);
    const QStringList headings
        = ReportFixture::fileLines(APPGLOB::gsPrtFileName).filter(QStringLiteral("{U}{B}Inning"));
    const QString fiveInnings = FIRST_GROUP_HEADINGS;
    expectLines(headings,
        {fiveInnings,
            fiveInnings,
            QStringLiteral(
                "{U}{B}Inning 6{GOTO LEFT=2in}Inning 7{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}"),
            QStringLiteral("{U}{B}Inning 6{GOTO LEFT=2in}{GOTO LEFT=4in}{GOTO LEFT=6in}{GOTO LEFT=8in}{/B}{/U}")});
}

struct Unprinted
{
    const char* name;
    qint32 gameId;
    qint32 visitorId;
    QList<QVariantList> plays;
    QString message;
    QString title;
    reports::PlaylogOutcome outcome;
    bool fileWritten; // a report file was opened (and closed unprinted)
};

class PlaylogUnprintedTest : public PlaylogReportTest, public ::testing::WithParamInterface<Unprinted>
{
};

// Catches a report handed to the print program with no page in it, a file left open, a report
// started for no game or without its teams, and the wrong message or title.
TEST_P(PlaylogUnprintedTest, TellsWhyAndStartsNoPrint)
{
    const Unprinted& c = GetParam();
    addPlays(NO_PLAYS, c.plays);
    m_game.id = c.gameId;
    m_game.visitorId = c.visitorId;
    (*m_boxes).expect(c.message);
    EXPECT_EQ(reports::printPlaylog(APPGLOB::gDatabase, m_game), c.outcome);
    EXPECT_EQ(m_boxes->titles(), QStringList {c.title});
    EXPECT_TRUE(m_fixture.launches().isEmpty());
    EXPECT_EQ(!APPGLOB::gsPrtFileName.isEmpty() && QFileInfo::exists(APPGLOB::gsPrtFileName), c.fileWritten);
    // No report file is left open.
    EXPECT_THROW(APPGLOB::gmPrint(QStringLiteral("more")), APPGLOB::PrintFileError);
}

const QString NO_ENTRIES = QStringLiteral("There were no playlog entries found for this game!");

QList<QVariantList> fiveInningsWithoutAtBat()
{
    QList<QVariantList> plays;
    for (int half = 1; half <= 10; ++half) {
        plays << play(QStringLiteral("T"), QString()) << play(QStringLiteral("+"), QStringLiteral("No at-bat"));
    }
    return plays;
}

INSTANTIATE_TEST_SUITE_P(Cases,
    PlaylogUnprintedTest,
    ::testing::Values(Unprinted {"NoGameShown",
                          0,
                          ReportFixture::CUBS,
                          {},
                          QStringLiteral("Select a game before trying to produce a report."),
                          QStringLiteral("No Game Selected"),
                          reports::PlaylogOutcome::Refused,
                          false},
        Unprinted {"NoVisitingTeamChosen",
            NO_PLAYS,
            0,
            {play(QStringLiteral("T"), QString()),
                play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1"))},
            QStringLiteral("Choose the visiting and the home team of the game before printing its play log."),
            QStringLiteral("Print Play Log"),
            reports::PlaylogOutcome::Refused,
            false},
        Unprinted {"GameWithoutPlays",
            NO_PLAYS,
            ReportFixture::CUBS,
            {},
            NO_ENTRIES,
            QStringLiteral("Print Play Log"),
            reports::PlaylogOutcome::NoEntries,
            true},
        Unprinted {"FiveInningsWithoutAtBat",
            NO_PLAYS,
            ReportFixture::CUBS,
            fiveInningsWithoutAtBat(),
            NO_ENTRIES,
            QStringLiteral("Print Play Log"),
            reports::PlaylogOutcome::NoEntries,
            true}),
    [](const ::testing::TestParamInfo<Unprinted>& row) { return std::string(row.param.name); });

// Catches a failed Inning query that ends the report or loses the page: the strip is left out, the
// user told once per page, and the pages still print with their footers.
TEST_F(PlaylogReportTest, InningTotalsThatCannotBeReadLeaveTheStripOut)
{
    addPlays(LONG_HALF,
        {play(QStringLiteral("T"), QString()), play(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("1"))});
    m_game.id = LONG_HALF;
    exec(QStringLiteral("ALTER TABLE Inning RENAME TO InningGone"));
    (*m_boxes).expectPrefix(QStringLiteral("Error printing inning totals\r\n"));
    (*m_boxes).expectPrefix(QStringLiteral("Error printing inning totals\r\n"));
    const QStringList lines = printed();
    exec(QStringLiteral("ALTER TABLE InningGone RENAME TO Inning"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(13), QStringLiteral("Abbott #X"));
    EXPECT_TRUE(lines.at(14).startsWith(QStringLiteral("{SPAN TOP=7.25}"))) << lines.at(14).toStdString();
    EXPECT_EQ(lines.constLast(), QStringLiteral("{/SPAN}{PAGE}"));
}

} // namespace
