// Every report of the program printed for the longest names the windows take, long comments and
// the densest page the designer accepts, read back by the print program's page model.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QFile>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "games/ShownGame.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/GameSheet.h"
#include "reports/LeagueReport.h"
#include "reports/LineUpReport.h"
#include "reports/PlaylogReport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ReportState.h"
#include "reports/ScheduleReport.h"
#include "support/MsgBoxScript.h"

namespace {

using reportstest::ReportFixture;

const QString TITLE = QStringLiteral("Greater Wyoming Women's Wombat");
const QString SUBTITLE = QStringLiteral("Midsummer Mammoth Weekend Wonder Tournament of WWW");

void exec(const QString& sql, const QVariantList& params = {})
{
    APPGLOB::gDatabase.execute(sql, params);
}

// 30 characters, the limit of the team, league, coach, scorekeeper, location and first heading
// boxes; 20 for player names; wide letters, so that a name cut by its count of characters alone
// would not fit.
const QString VISITORS = QStringLiteral("Mountain Wolverines Wonderclub");
const QString HOME = QStringLiteral("Windermere Mammoths Hockeyclub");
const QString LEAGUE = QStringLiteral("Midwestern Women's Major Group");
const QString COMMENT = QStringLiteral(
    "Play was stopped for forty minutes in the third inning when a thunderstorm moved over the field. "
    "Both managers agreed to finish the game under the lights; the umpire noted two warnings for the home "
    "bench and one for the visitors. WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");

class PrintedPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exec(QStringLiteral("INSERT OR IGNORE INTO Setup (ID) VALUES (1)"));
        exec(QStringLiteral("UPDATE Setup SET Heading1 = ?, Heading2 = ? WHERE ID = 1"), {TITLE, SUBTITLE});
        exec(QStringLiteral("UPDATE League SET Name = ?"), {LEAGUE});
        exec(QStringLiteral("UPDATE Team SET Name = ?, Coach = ?, Scorekeeper = ? WHERE ID = 1"),
            {VISITORS,
                QStringLiteral("Maximilian Wolfgang Montgomery"),
                QStringLiteral("Wilhelmina Mortimer-Wadsworth")});
        exec(QStringLiteral("UPDATE Team SET Name = ?, Coach = ?, Scorekeeper = ? WHERE ID = 2"),
            {HOME, QStringLiteral("Wolfgang Maximilian Montgomery"), QStringLiteral("Mortimer Wilhelmina Wadsworth")});
        const QStringList names {QStringLiteral("Maximilian W Worthin"),
            QStringLiteral("Wilhelmina M Montgom"),
            QStringLiteral("Woodrow M Wadsworthy"),
            QStringLiteral("Marguerite W Woolmer"),
            QStringLiteral("Montgomery W Whitmor"),
            QStringLiteral("Mortimer W Wetherbee")};
        for (int id = 1; id <= int(names.size()); ++id) {
            exec(QStringLiteral("UPDATE Player SET WholeName = ?, Name = ?, Num = ?, Ord = ?, Pos = ?, Bats = 'R', "
                                "Throws = 'R', Position = 'CF', Age = 29, Comments = ? WHERE ID = ?"),
                {names[id - 1], names[id - 1].section(u' ', -1), QString::number(id + 40), id, id, COMMENT, id});
        }
        exec(QStringLiteral("UPDATE Game SET Location = ?, Comments = ?"),
            {QStringLiteral("Wembley Memorial Meadow Fields"), COMMENT});
        exec(QStringLiteral("UPDATE StatsYTD SET \"Type\" = 'Player'"));
        // The densest page the designer accepts at the reports' size, in each layout's orientation.
        exec(QStringLiteral("UPDATE CustomReports SET FontSize = 12"));
        for (const int orientation : {reports::PORTRAIT, reports::LANDSCAPE}) {
            exec(QStringLiteral("UPDATE CustomReports SET LPP = ? WHERE Orientation = ?"),
                {reports::mostLinesThatFit(12, orientation), orientation});
        }
        // The team report shows the comments after the other columns.
        exec(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                            "VALUES (6, 5, 87, 'Notes', 0)"));
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    }

    // What the page model finds wrong on the pages of the last report handed to the print program.
    QStringList faults(const char* report)
    {
        EXPECT_EQ(m_fixture.launches().size(), 1) << report;
        m_fixture.clearLaunches();
        QFile file(APPGLOB::gsPrtFileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << report;
        const QString markup = pagerun::decodeMarkup(file.readAll());
        m_markup = markup;
        m_doc = pagerun::layoutMarkup(markup);
        const pagerun::Document& doc = m_doc;
        EXPECT_FALSE(doc.pages.empty());
        QStringList found = pagerun::layoutFaults(doc);
        // Every page is one the writer began: no more pages than page breaks written, and one more
        // when the last page does not end with its own.
        const qsizetype breaks = markup.count(QStringLiteral("{PAGE}"), Qt::CaseInsensitive);
        const qsizetype written
            = breaks + (markup.trimmed().endsWith(QStringLiteral("{PAGE}"), Qt::CaseInsensitive) ? 0 : 1);
        if (qsizetype(doc.pages.size()) > written) {
            found << QStringLiteral("%1 pages printed, %2 written").arg(doc.pages.size()).arg(written);
        }
        return found;
    }

    // A report's state under the extreme headings.
    static reports::ReportState titled(const reports::ReportRequest& request, qint32 reportId)
    {
        reports::ReportState state = reportstest::stateFor(request, reportId);
        state.msTitle = TITLE;
        state.msSubTitle = SUBTITLE;
        return state;
    }

    struct Report
    {
        const char* name;
        std::function<void()> print;
        QList<qint32> layouts; // whose captions the report prints
    };

    // Every report of the program, the play log of the shown game.
    static std::vector<Report> everyReport(const games::ShownGame& shown)
    {
        return {
            {"box score",
                [] {
                    reports::ReportState box
                        = titled(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 1);
                    box.mlGameID = ReportFixture::GAME;
                    box.pitchingReportID = 2;
                    reports::previewReport(APPGLOB::gDatabase, box);
                },
                {1, 2}},
            {"season statistics by team",
                [] {
                    reports::ReportState season = titled(reports::leagueStatsRequest(1, LEAGUE), 3);
                    season.byTeam = true;
                    season.sortKeys = QStringList {QStringLiteral("Player")};
                    reports::previewReport(APPGLOB::gDatabase, season);
                },
                {3}},
            {"season pitching",
                [] {
                    reports::ReportState pitching = titled(reports::leagueStatsRequest(1, LEAGUE), 4);
                    pitching.layoutName = QStringLiteral("Season Pitching");
                    reports::previewReport(APPGLOB::gDatabase, pitching);
                },
                {4}},
            {"landscape statistics",
                [] {
                    reports::ReportState wide = titled(reports::teamStatsRequest(ReportFixture::CUBS, VISITORS), 5);
                    reports::previewReport(APPGLOB::gDatabase, wide);
                },
                {5}},
            {"game statistics",
                [] {
                    reports::ReportState game
                        = titled(reports::gameStatsRequest(APPGLOB::gDatabase, ReportFixture::GAME), 4);
                    reports::previewReport(APPGLOB::gDatabase, game);
                },
                {4}},
            {"team report",
                [] {
                    reports::ReportState team = titled(reports::teamReportRequest(ReportFixture::CUBS, VISITORS), 6);
                    reports::previewReport(APPGLOB::gDatabase, team);
                },
                {6}},
            {"schedule", [] { reports::printTeamSchedule(APPGLOB::gDatabase, ReportFixture::CUBS); }, {}},
            {"line-up", [] { reports::printLineUp(APPGLOB::gDatabase, ReportFixture::CUBS); }, {}},
            {"standings", [] { reports::printStandings(APPGLOB::gDatabase, 1); }, {}},
            {"game sheet",
                [] { reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, TITLE, SUBTITLE); },
                {}},
            {"play log", [shown] { reports::printPlaylog(APPGLOB::gDatabase, shown); }, {}},
        };
    }

    // What the last report read by faults() prints that cannot be read although the page model
    // passes it: a caption of the layouts `layouts` missing, or cut to less than two characters and
    // the mark; a player's name cut to fewer than twelve characters.
    QStringList unreadable(const QList<qint32>& layouts) const
    {
        QStringList found;
        QStringList underlined;
        QStringList texts;
        for (const pagerun::Page& page : m_doc.pages) {
            for (const pagerun::Item& item : page.items) {
                if (item.kind != pagerun::Item::Kind::Text) {
                    continue;
                }
                texts << item.text();
                if (!item.runs.empty() && item.runs.front().underline) {
                    underlined << item.text();
                }
            }
        }
        for (const qint32 layout : layouts) {
            for (const QVariantList& caption : APPGLOB::gDatabase.queryRows(
                     QStringLiteral("SELECT Caption FROM Columns WHERE ReportID = ? AND trim(Caption) <> ''"),
                     {layout})) {
                const QString whole = caption.at(0).toString();
                const bool shown = std::any_of(underlined.begin(), underlined.end(), [&whole](const QString& t) {
                    return t == whole || (t.endsWith(u'~') && t.size() - 1 >= 2 && whole.startsWith(t.chopped(1)));
                });
                if (!shown) {
                    found << QStringLiteral("caption \"%1\" of layout %2 not shown: %3")
                                 .arg(whole)
                                 .arg(layout)
                                 .arg(underlined.join(u'|'));
                }
            }
        }
        const QList<QVariantList> names = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT WholeName FROM Player"));
        for (const QString& text : texts) {
            if (!text.endsWith(u'~')) {
                continue;
            }
            const QString kept = text.chopped(1);
            for (const QVariantList& name : names) {
                const QString whole = name.at(0).toString();
                if (!kept.isEmpty() && whole.startsWith(kept) && kept.size() < std::min<qsizetype>(12, whole.size())) {
                    found << QStringLiteral("name \"%1\" printed as \"%2\"").arg(whole, text);
                }
            }
        }
        return found;
    }

    ReportFixture m_fixture;
    testsupport::ScopedMsgBoxScript m_boxes;
    QString m_markup; // of the last report read by faults()
    pagerun::Document m_doc; // of the last report read by faults()
};

// Catches any report that prints text over text, a rule or box edge through text, or text past the
// paper: long names not fitted to their columns, spans of comments that do not wrap or that the
// next line overprints, boxes too small for their lines, lines too dense for their font.
TEST_F(PrintedPagesTest, NoReportOverprintsOrLeavesThePaper)
{
    const games::ShownGame shown {ReportFixture::GAME,
        ReportFixture::CUBS,
        ReportFixture::BEARS,
        VISITORS,
        HOME,
        QStringLiteral("3"),
        QStringLiteral("5"),
        QStringLiteral("1"),
        QStringLiteral("4"),
        QStringLiteral("6"),
        QStringLiteral("0"),
        QStringLiteral("12/28/2026"),
        QStringLiteral("Wembley Memorial Meadow Fields")};
    exec(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (1, 'P', 'Pitching', '6'), "
                        "(1, 'T', '', ''), (1, 'AB', 'BBSFX', '1'), (1, '1.', ?, '1'), (1, '+', ?, ''), "
                        "(1, 'T', '', ''), (1, 'AB', 'X', '4'), (1, 'O.', 'Flies out to the warning track in "
                        "center', '4'), (1, '', ' ', '')"),
        {QStringLiteral("Singles to left field, Wadsworthy to third"), COMMENT});
    for (const Report& report : everyReport(shown)) {
        SCOPED_TRACE(report.name);
        report.print();
        const QStringList found = faults(report.name);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

// Catches rows printed in another size than their layout's, figures too wide for their columns
// running together, a long line score running into R, H and E, a long half inning in the play log
// printed over its strip, columns past the paper, pages that the page count does not know, and
// pages that cannot be read: captions cut to "~" or left out, names cut to a few letters, figures
// under 5 points or less than a blank apart. Every report at the extremes of the designer's size
// and lines per page and at the shipped layouts' own, at a width narrower than any figure, two
// columns 2.5 inches wide and 30 landscape columns, over a game of 18 innings with a 12-run inning
// and a 33-line half inning, season totals of six digits, and teams "Team 1" and "Team 10".
TEST_F(PrintedPagesTest, EveryReportFitsAtTheDesignersCorners)
{
    exec(QStringLiteral("UPDATE Team SET Name = 'Team 1' WHERE ID = 1"));
    exec(QStringLiteral("UPDATE Team SET Name = 'Team 10' WHERE ID = 2"));
    // Four more batters and a pitcher each side, with the season and game counts of a long career.
    for (int id = 7; id <= 16; ++id) {
        const int team = 1 + id % 2;
        const bool pitcher = id >= 15;
        exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName, BoxOrd) VALUES (?, ?, ?, ?, ?)"),
            {id, team, QStringLiteral("Wadsworth"), QStringLiteral("Wolfgang M Wadsworth"), id});
        for (const QString& table : {QStringLiteral("Stats"), QStringLiteral("StatsYTD")}) {
            exec(QStringLiteral("INSERT INTO ") + table
                    + QStringLiteral(" (GameID, TeamID, PlayerID, \"Type\", Period, StatPlateApp, StatAtBats, "
                                     "StatRuns, StatHits, StatDoubles, StatHRs, StatRBIs, StatWalks, StatSteals, "
                                     "PitchOuts, PitchInnings, PitchHits, PitchRuns, PitchEarnedRuns, PitchWalks, "
                                     "PitchStrikeouts, PitchBattersFaced, PitchPitches) VALUES (?, ?, ?, 'Player', "
                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {table == QStringLiteral("Stats") ? 1 : 0,
                    team,
                    id,
                    table == QStringLiteral("Stats") ? QStringLiteral("Game") : QStringLiteral("YTD"),
                    pitcher ? 0 : 32000,
                    pitcher ? 0 : 30000,
                    pitcher ? 0 : 21057,
                    pitcher ? 0 : 32077,
                    pitcher ? 0 : 9999,
                    pitcher ? 0 : 8888,
                    pitcher ? 0 : 27777,
                    pitcher ? 0 : 2000,
                    pitcher ? 0 : 1234,
                    pitcher ? 32400 : 0,
                    pitcher ? 10800 : 0,
                    pitcher ? 25648 : 0,
                    pitcher ? 12345 : 0,
                    pitcher ? 11111 : 0,
                    pitcher ? 5555 : 0,
                    pitcher ? 22222 : 0,
                    pitcher ? 32000 : 0,
                    pitcher ? 32111 : 0});
        }
    }
    exec(QStringLiteral("UPDATE StatsYTD SET \"Type\" = 'Player'"));
    // 18 innings, the visitors' fifth of 12 runs.
    exec(QStringLiteral("DELETE FROM Inning WHERE GameID = 1 AND Num > 0"));
    for (int inning = 1; inning <= 18; ++inning) {
        for (const int half : {1, 2}) {
            exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs, Hits, Errors, LeftOnBase) "
                                "VALUES (1, ?, ?, ?, ?, ?, 0, 2)"),
                {half, inning, half, inning == 5 && half == 1 ? 12 : inning % 2, inning == 5 && half == 1 ? 14 : 1});
        }
    }
    exec(QStringLiteral("UPDATE Game SET AR = 21, AH = 32, HR = 9, HH = 18"));
    // The play log: one at-bat a half, the visitors' third inning a half of 33 lines.
    for (int inning = 1; inning <= 18; ++inning) {
        for (const int half : {1, 2}) {
            exec(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (1, 'T', '', ''), "
                                "(1, 'AB', 'X', '4')"));
            // With its at-bat line, the third inning's top a half of 33 lines, the seventh's of 32.
            const int lines = half != 1 ? 1 : inning == 3 ? 32 : inning == 7 ? 31 : 1;
            for (int n = 1; n <= lines; ++n) {
                exec(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (1, 'O.', ?, '4')"),
                    {QStringLiteral("Flies out to the warning track %1").arg(n)});
            }
        }
    }
    const games::ShownGame shown {ReportFixture::GAME,
        ReportFixture::CUBS,
        ReportFixture::BEARS,
        QStringLiteral("Team 1"),
        QStringLiteral("Team 10"),
        QStringLiteral("21"),
        QStringLiteral("32"),
        QStringLiteral("1"),
        QStringLiteral("9"),
        QStringLiteral("18"),
        QStringLiteral("0"),
        QStringLiteral("12/28/2026"),
        QStringLiteral("Wembley Memorial Meadow Fields")};

    struct Corner
    {
        int fontSize;
        int lpp; // 0: the shipped layouts' own, by their orientation
        int orientation; // 0: the shipped layouts' own
        double width; // 0: the shipped layouts' own
        int columns; // 0: the shipped layouts' own; else their first columns, or filled up to that many
    };

    const Corner corners[] = {
        {40, 10, reports::PORTRAIT, 0, 0},
        {30, 10, reports::LANDSCAPE, 0, 0},
        {7, 100, reports::PORTRAIT, 0, 0},
        {5, 100, reports::LANDSCAPE, 0, 0},
        {12, 0, 0, 0, 0},
        {40, 100, reports::PORTRAIT, 0, 0}, // stored past the designer's limit
        {12, 0, 0, 0.05, 0}, // narrower than any figure
        {12, 0, 0, 2.5, 2}, // two wide columns
        {12, 0, reports::LANDSCAPE, 0.262, 30}, // every landscape column, as many as reach the paper
    };
    exec(QStringLiteral("CREATE TEMP TABLE ShippedColumns AS SELECT * FROM Columns"));
    const QList<QVariantList> shipped = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ReportID, Orientation, ColumnWidth, \"Type\" FROM CustomReports"));
    for (const Corner& corner : corners) {
        exec(QStringLiteral("DELETE FROM Columns"));
        exec(QStringLiteral("INSERT INTO Columns SELECT * FROM temp.ShippedColumns"));
        for (const QVariantList& layout : shipped) {
            const int orientation = corner.orientation != 0 ? corner.orientation : layout.at(1).toInt();
            const int lpp = corner.lpp != 0
                ? corner.lpp
                : (orientation == reports::LANDSCAPE ? reports::DEFAULT_LPP_LANDSCAPE : reports::DEFAULT_LPP_PORTRAIT);
            exec(QStringLiteral("UPDATE CustomReports SET FontSize = ?, LPP = ?, Orientation = ?, ColumnWidth = ? "
                                "WHERE ReportID = ?"),
                {corner.fontSize, lpp, orientation, corner.width != 0 ? corner.width : layout.at(2), layout.at(0)});
            if (corner.columns == 0) {
                continue;
            }
            // The first columns kept, or the empty slots filled with the type's statistics in turn.
            exec(QStringLiteral("DELETE FROM Columns WHERE ReportID = ? AND \"Column\" > ?"),
                {layout.at(0), corner.columns});
            const QString type = layout.at(3).toString();
            const QList<QVariantList> offered = APPGLOB::gDatabase.queryRows(
                QStringLiteral("SELECT StatisticID, DefaultCaption, DefDecPositions FROM Statistics WHERE OrderNo > 0 "
                               "AND OrderNo < 900 AND StatType = ? ORDER BY OrderNo"),
                {type == QStringLiteral("Team") ? type : QStringLiteral("Statistics")});
            const int slotCount = reports::layoutColumnCount(type, orientation);
            for (int column = 1, next = 0; column <= std::min(corner.columns, slotCount); ++column) {
                exec(
                    QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                                   "SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM Columns WHERE ReportID = ? "
                                   "AND \"Column\" = ?)"),
                    {layout.at(0),
                        column,
                        offered.at(next).at(0),
                        offered.at(next).at(1),
                        offered.at(next).at(2),
                        layout.at(0),
                        column});
                next = (next + 1) % int(offered.size());
            }
        }
        for (const Report& report : everyReport(shown)) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 points, %3 lines, orientation %4, width %5, columns %6")
                             .arg(QString::fromLatin1(report.name))
                             .arg(corner.fontSize)
                             .arg(corner.lpp)
                             .arg(corner.orientation)
                             .arg(corner.width)
                             .arg(corner.columns)
                             .toStdString());
            report.print();
            QStringList found = faults(report.name);
            found += unreadable(report.layouts);
            EXPECT_TRUE(found.isEmpty()) << found.mid(0, 12).join(u'\n').toStdString();
            // The 12-run inning reads as one inning in the line score and the play log's strip.
            if (QByteArray(report.name) == "box score" || QByteArray(report.name) == "play log") {
                EXPECT_TRUE(m_markup.contains(QStringLiteral("(12)")));
            }
        }
    }
}

// Catches caption underlines that touch the figures of the row under them, so that the first
// player's numbers look overlined: the box score's line score and tables at the shipped size and
// lines per page, and at the densest the designer accepts for small, shipped and large type. The
// underline is taken to reach 0.18 em under its baseline and figures to rise 0.73 em over theirs
// (the faces that print Arial); a gap of a tenth of an em must stay between them.
TEST_F(PrintedPagesTest, CaptionUnderlinesStandClearOfTheFirstRow)
{
    constexpr double POINTS = 72;
    constexpr double UNDERLINE_DEPTH = 0.18;
    constexpr double FIGURE_HEIGHT = 0.73;
    constexpr double GAP = 0.1;

    const struct
    {
        int fontSize;
        int lpp;
    } layouts[] = {{12, reports::DEFAULT_LPP_PORTRAIT},
        {12, reports::mostLinesThatFit(12, reports::PORTRAIT)},
        {7, reports::mostLinesThatFit(7, reports::PORTRAIT)},
        {40, reports::mostLinesThatFit(40, reports::PORTRAIT)}};

    for (const auto& layout : layouts) {
        SCOPED_TRACE(QStringLiteral("%1 points, %2 lines").arg(layout.fontSize).arg(layout.lpp).toStdString());
        exec(QStringLiteral("UPDATE CustomReports SET FontSize = ?, LPP = ?, Orientation = ? WHERE ReportID IN (1, 2)"),
            {layout.fontSize, layout.lpp, reports::PORTRAIT});
        reports::ReportState box = titled(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 1);
        box.mlGameID = ReportFixture::GAME;
        box.pitchingReportID = 2;
        reports::previewReport(APPGLOB::gDatabase, box);
        EXPECT_TRUE(faults("box score").isEmpty());
        int captions = 0;
        for (const pagerun::Page& page : pagerun::layoutMarkup(m_markup).pages) {
            for (const pagerun::Item& caption : page.items) {
                if (caption.kind != pagerun::Item::Kind::Text || caption.runs.empty() || !caption.runs.front().underline
                    || caption.text().trimmed().isEmpty()) {
                    continue;
                }
                // The figure under the caption: the nearest text below it at the same place.
                const pagerun::Item* below = nullptr;
                for (const pagerun::Item& item : page.items) {
                    if (item.kind == pagerun::Item::Kind::Text && std::abs(item.x - caption.x) < 1e-6
                        && item.y > caption.y + 1e-6 && (!below || item.y < below->y)) {
                        below = &item;
                    }
                }
                if (!below || below->text().trimmed().isEmpty()) {
                    continue;
                }
                ++captions;
                const double underline = caption.y + caption.height * pagerun::BASELINE
                    + UNDERLINE_DEPTH * caption.runs.front().pointSize / POINTS;
                double size = 0;
                for (const pagerun::TextRun& run : below->runs) {
                    size = std::max(size, run.pointSize);
                }
                const double figureTop = below->y + below->height * pagerun::BASELINE - FIGURE_HEIGHT * size / POINTS;
                EXPECT_GE(figureTop - underline, GAP * caption.runs.front().pointSize / POINTS - 1e-9)
                    << caption.text().toStdString() << " over " << below->text().toStdString();
            }
        }
        // R, H and E, and the captions of both tables of both teams.
        EXPECT_GE(captions, 3 + 2 * 2 * 3);
    }
}

// Catches a game sheet whose comments run over the footer and off the paper, a sheet that loses part
// of the comment or moves the score box or the signature lines off the first sheet, and further
// sheets without the sheet's header, "Comments (continued)" or their page number: comments of 6, 8
// and 30 paragraphs of about 200 characters (8 is the length that first ran over the footer).
TEST_F(PrintedPagesTest, GameSheetCommentsContinueOnFurtherSheets)
{
    for (const int paragraphs : {6, 8, 30}) {
        SCOPED_TRACE(paragraphs);
        QStringList text;
        for (int i = 1; i <= paragraphs; ++i) {
            text << QStringLiteral(
                "Paragraph %1: in the top of the %1th the visitors protested the call at second base; "
                "the umpires conferred for several minutes before upholding it, and play resumed "
                "after a twelve-minute delay with runners at the corners.")
                        .arg(i);
        }
        const QString comment = text.join(QStringLiteral("\r\n\r\n"));
        exec(QStringLiteral("UPDATE Game SET Comments = ? WHERE ID = 1"), {comment});
        ASSERT_EQ(reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, TITLE, SUBTITLE),
            reports::GameSheetOutcome::Printed);
        const QStringList found = faults("game sheet");
        EXPECT_TRUE(found.isEmpty()) << found.mid(0, 12).join(u'\n').toStdString();

        const pagerun::Document doc = pagerun::layoutMarkup(m_markup);
        const int sheets = int(doc.pages.size());
        EXPECT_GE(sheets, paragraphs == 6 ? 1 : paragraphs == 8 ? 2 : 3);
        QStringList commentLines;
        for (int p = 0; p < sheets; ++p) {
            SCOPED_TRACE(p + 1);
            QStringList texts;
            int signatureLines = 0;
            for (const pagerun::Item& item : doc.pages[std::size_t(p)].items) {
                texts << item.text();
                // The comments stand 0.75 inches in.
                if (item.kind == pagerun::Item::Kind::Text && std::abs(item.x - 1.25) < 1e-9) {
                    commentLines << item.text();
                }
                signatureLines += item.kind == pagerun::Item::Kind::Line && std::abs(item.x2 - item.x - 2.5) < 1e-9;
            }
            // The score box and the signature lines on the first sheet, the header on every other.
            EXPECT_EQ(texts.contains(QStringLiteral("Final Score")), p == 0);
            EXPECT_EQ(signatureLines, p == 0 ? 2 : 0);
            EXPECT_EQ(texts.filter(QStringLiteral("Scorekeeper - ")).size(), p == 0 ? 1 : 0);
            EXPECT_TRUE(texts.contains(TITLE));
            EXPECT_TRUE(texts.contains(SUBTITLE));
            EXPECT_TRUE(texts.contains(QStringLiteral("Game Signoff")));
            EXPECT_EQ(texts.contains(QStringLiteral("Comments (continued)")), p > 0);
            if (sheets > 1) {
                EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(sheets)))
                    << texts.join(u'|').toStdString();
            }
        }
        // The whole comment, line after line.
        EXPECT_EQ(commentLines.join(u' ').simplified(), comment.simplified());
    }
}

// Catches a cut name that reads as another ("Team 10" cut to "Team 1"), a cut measured at another
// size than it prints in, and a line break or tab in a name that splits its line or jumps the
// print position: the team statistics of "Team 10" at the shipped size, beside "Team 1".
TEST_F(PrintedPagesTest, CutNamesEndInTheMarkAndControlCharactersPrintAsBlanks)
{
    exec(QStringLiteral("UPDATE Team SET Name = 'Team 1' WHERE ID = 1"));
    exec(QStringLiteral("UPDATE Team SET Name = 'Team 10' WHERE ID = 2"));
    exec(QStringLiteral("UPDATE Player SET WholeName = ? WHERE ID = 5"), {QStringLiteral("Di\r\nDent\tJr")});
    for (const int size : {12, 7, 40}) {
        SCOPED_TRACE(size);
        exec(QStringLiteral("UPDATE CustomReports SET FontSize = ?, LPP = 10 WHERE ReportID = 3"), {size});
        reports::ReportState stats
            = titled(reports::teamStatsRequest(ReportFixture::BEARS, QStringLiteral("Team 10")), 3);
        reports::previewReport(APPGLOB::gDatabase, stats);
        ASSERT_EQ(m_fixture.launches().size(), 1);
        m_fixture.clearLaunches();
        QFile file(APPGLOB::gsPrtFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString markup = pagerun::decodeMarkup(file.readAll());
        const pagerun::Document doc = pagerun::layoutMarkup(markup);
        QStringList texts;
        for (const pagerun::Page& page : doc.pages) {
            for (const pagerun::Item& item : page.items) {
                texts << item.text();
            }
        }
        EXPECT_FALSE(texts.contains(QStringLiteral("Team 1"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Team 10")) || texts.filter(QStringLiteral("~")).size() > 0);
        // The name stays one text on its line: "Di  Dent Jr", or cut from its start.
        EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("^(Dent|Jr)"))).isEmpty())
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(size != 12 || texts.contains(QStringLiteral("Di  Dent Jr"))) << texts.join(u'|').toStdString();
        EXPECT_FALSE(markup.contains(u'\t'));
        EXPECT_FALSE(markup.contains(QStringLiteral("Di\r\n")));
        EXPECT_TRUE(pagerun::layoutFaults(doc).isEmpty()) << pagerun::layoutFaults(doc).join(u'\n').toStdString();
    }
}

// Catches a line score whose innings run into R, H and E (at 15 innings the last inning and R read
// "0007") or print over them, and a two-digit inning not bracketed: box scores of 15, 18 and 25
// innings with a 12-run inning, at the shipped size and at the designer's largest.
TEST_F(PrintedPagesTest, LongLineScoresStopBeforeRunsHitsAndErrors)
{
    for (const int innings : {15, 18, 25}) {
        exec(QStringLiteral("DELETE FROM Inning WHERE GameID = 1 AND Num > 0"));
        for (int inning = 1; inning <= innings; ++inning) {
            for (const int half : {1, 2}) {
                exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, ?, ?, ?, ?)"),
                    {half, inning, half, inning == innings - 1 && half == 2 ? 12 : inning % 2});
            }
        }
        for (const int size : {12, 40}) {
            SCOPED_TRACE(QStringLiteral("%1 innings at %2 points").arg(innings).arg(size).toStdString());
            exec(QStringLiteral("UPDATE CustomReports SET FontSize = ?, LPP = 10 WHERE ReportID IN (1, 2)"), {size});
            reports::ReportState box = titled(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 1);
            box.mlGameID = ReportFixture::GAME;
            box.pitchingReportID = 2;
            reports::previewReport(APPGLOB::gDatabase, box);
            const QStringList found = faults("box score");
            EXPECT_TRUE(found.isEmpty()) << found.mid(0, 12).join(u'\n').toStdString();
            EXPECT_TRUE(m_markup.contains(QStringLiteral("(12)")));
        }
    }
}

// Catches teams that a page cannot tell apart: names cut alike to the room of the statistics
// report's team cell ("Team 10" and "Team 11" both "Team~"), or in the box score's headings and line
// score. Each group of names, at the shipped size and at the largest, over a third team of the league.
TEST_F(PrintedPagesTest, TeamsWhoseNamesDifferPrintDifferentLabels)
{
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (3, 1, 'Zephyrs')"));
    exec(QStringLiteral(
        "INSERT INTO Player (ID, TeamID, Name, WholeName, BoxOrd) VALUES (7, 3, 'Zane', 'Zoe Zane', 1)"));
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatAtBats, StatHits) VALUES "
                        "(3, 7, 'Player', 'YTD', 10, 3)"));
    QList<QPair<QString, qint64>> players; // each player's name and team
    for (const QVariantList& row :
        APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT WholeName, TeamID FROM Player"))) {
        players << qMakePair(row.at(0).toString(), row.at(1).toLongLong());
    }
    auto teamOf = [&players](const QString& printed) -> qint64 {
        const QString kept = printed.endsWith(u'~') ? printed.chopped(1) : printed;
        for (const auto& [name, team] : players) {
            if (!kept.isEmpty() && name.startsWith(kept)) {
                return team;
            }
        }
        return 0;
    };

    const QStringList groups[] = {
        {QStringLiteral("Team 1"), QStringLiteral("Team 10"), QStringLiteral("Team 11")},
        {QStringLiteral("Águilas de Mexicali"), QStringLiteral("Águilas del Zulia")},
        {QStringLiteral("Lakeside A Tigers"), QStringLiteral("Lakeside B Tigers")},
        {QStringLiteral("Home Élan"), QStringLiteral("Home Éclair"), QStringLiteral("Home")},
    };
    for (const int size : {12, 40}) {
        exec(QStringLiteral("UPDATE CustomReports SET FontSize = ?, LPP = ?"),
            {size, reports::mostLinesThatFit(size, reports::PORTRAIT)});
        for (const QStringList& group : groups) {
            // How many of the teams a label could stand for: the name itself, or the names it could
            // be cut from, where its marks stand for what was left out.
            auto teamsOf = [&group](const QString& label) {
                int teams = 0;
                for (int team = 1; team <= 3; ++team) {
                    teams += reportstest::couldStandFor(label, group.value(team - 1, QStringLiteral("Zephyrs")));
                }
                return teams;
            };
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 points").arg(group.join(QStringLiteral(" / "))).arg(size).toStdString());
            for (int team = 1; team <= 3; ++team) {
                exec(QStringLiteral("UPDATE Team SET Name = ? WHERE ID = ?"),
                    {group.value(team - 1, QStringLiteral("Zephyrs")), team});
            }

            // The statistics report: on each page, each label stands for one team.
            reports::ReportState season = titled(reports::leagueStatsRequest(1, LEAGUE), 3);
            season.byTeam = true;
            reports::previewReport(APPGLOB::gDatabase, season);
            QStringList found = faults("season statistics");
            int labelled = 0;
            for (std::size_t p = 0; p < m_doc.pages.size(); ++p) {
                QHash<QString, qint64> teamsByLabel;
                for (const auto& line : reportstest::printedLines(m_doc.pages[p])) {
                    const qint64 team = teamOf(line.front()->text());
                    if (team == 0 || line.size() < 2) {
                        continue;
                    }
                    ++labelled;
                    const QString label = line.at(1)->text();
                    if (teamsOf(label) != 1) {
                        found << QStringLiteral("\"%1\" stands for %2 teams").arg(label).arg(teamsOf(label));
                    }
                    if (teamsByLabel.contains(label) && teamsByLabel.value(label) != team) {
                        found << QStringLiteral("page %1: teams %2 and %3 both \"%4\"")
                                     .arg(p + 1)
                                     .arg(teamsByLabel.value(label))
                                     .arg(team)
                                     .arg(label);
                    }
                    teamsByLabel.insert(label, team);
                }
            }
            EXPECT_GE(labelled, 7);
            EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();

            // The box score of teams 1 and 2: the line score's names and the tables' headings.
            reports::ReportState box = titled(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 1);
            box.mlGameID = ReportFixture::GAME;
            box.pitchingReportID = 2;
            reports::previewReport(APPGLOB::gDatabase, box);
            found = faults("box score");
            QSet<QString> lineScore;
            QSet<QString> headings;
            for (const pagerun::Page& page : m_doc.pages) {
                for (const pagerun::Item& item : page.items) {
                    if (item.kind != pagerun::Item::Kind::Text || item.runs.empty()) {
                        continue;
                    }
                    if (std::abs(item.x - 3.5) < 1e-6) {
                        lineScore.insert(item.text());
                    } else if (std::abs(item.x - 0.5) < 1e-6 && item.runs.front().bold) {
                        headings.insert(item.text());
                    }
                }
            }
            // Each label tells its team: the name it could be cut from is one.
            for (const QString& label : lineScore + headings) {
                if (teamsOf(label) != 1) {
                    found << QStringLiteral("\"%1\" stands for %2 teams").arg(label).arg(teamsOf(label));
                }
            }
            EXPECT_EQ(lineScore.size(), 2) << QStringList(lineScore.values()).join(u'|').toStdString();
            EXPECT_GE(headings.size(), 2) << QStringList(headings.values()).join(u'|').toStdString();
            EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        }
    }
}

} // namespace
