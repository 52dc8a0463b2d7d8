// Names printed against the widths the print program draws them in: a game scored on the engine and
// finalized, its box score and season statistics printed with the shipped layouts, drawn to PDF by
// the print program and measured by poppler's pdftotext.
#include <algorithm>
#include <cmath>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "frame/AppGlob.h"
#include "games/ShownGame.h"
#include "ingame/GameCommands.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/PlaylogReport.h"
#include "reports/ReportCells.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "roster/PlayerRecords.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

dao::Database& db()
{
    return APPGLOB::gDatabase;
}

const char* const VISITORS_RENAMED[] = {"07", "00", "0", "12", "A1", "23", "31", "44", "17"};
const char* const HOME_RENAMED[] = {"3", "8", "12", "24", "33", "5", "9", "15", "0"};

// Last and first names of a real line-up's length: the Visitors' nine, then the Home Team's.
const char* const NAMES[][2] = {
    {"Escobar", "Alcides"},
    {"Granderson", "Curtis"},
    {"Montgomery", "Jordan"},
    {"Castellanos", "Nicholas"},
    {"Encarnacion", "Edwin"},
    {"Hernandez", "Teoscar"},
    {"Schwarber", "Kyle"},
    {"Tatis", "Fernando"},
    {"Wainwright", "Adam"},
    {"Stanton", "Giancarlo"},
    {"Goldschmidt", "Paul"},
    {"Arenado", "Nolan"},
    {"Guerrero", "Vladimir"},
    {"Bellinger", "Cody"},
    {"Kiner-Falefa", "Isiah"},
    {"Rutschman", "Adley"},
    {"Witt", "Bobby"},
    {"Strasburg", "Stephen"},
};

// The widths in inches of texts as the print program draws them, each at its size in family.
struct Drawn
{
    QString text;
    double size;
};

std::vector<double> drawnWidths(const std::vector<Drawn>& texts, const QString& family, const QString& dir)
{
    QByteArray markup = "{INIT TOP=0.5in BOTTOM=0.5in LEFT=0.5in RIGHT=0.5in FONTNAME=\"" + family.toUtf8()
        + "\" FONTSIZE=\"10\" LPP=20}{Portrait}";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // One text a page, so that every one is found whatever its size.
        markup += (i > 0 ? "{PAGE}" : "") + QByteArray("{FONT SIZE=") + QByteArray::number(texts[i].size) + "}"
            + texts[i].text.toUtf8() + "{/FONT}\r\n";
    }
    QFile file(dir + QStringLiteral("/probe.txt"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(markup);
    file.close();
    const QString pdf = dir + QStringLiteral("/probe.pdf");
    EXPECT_EQ(QProcess::execute(QStringLiteral(TV_PAGERUN), {file.fileName(), QStringLiteral("--pdf"), pdf}), 0);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess bbox;
    bbox.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    bbox.waitForFinished(60000);
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    std::vector<double> widths;
    static const QRegularExpression page(
        QStringLiteral("<page .*?</page>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""));
    for (auto p = page.globalMatch(html); p.hasNext();) {
        double left = 1e9;
        double right = -1e9;
        const QString pageText = p.next().captured(0);
        for (auto w = word.globalMatch(pageText); w.hasNext();) {
            const auto m = w.next();
            left = std::min(left, m.captured(1).toDouble());
            right = std::max(right, m.captured(2).toDouble());
        }
        widths.push_back((right - left) / 72);
    }
    EXPECT_EQ(widths.size(), texts.size());
    widths.resize(texts.size());
    return widths;
}

enum class Report
{
    BoxScore,
    TeamSeason, // the Visitors'
    LeagueSeason,
};

struct Printout
{
    const char* name;
    Report report;
    qint32 layout;
};

void PrintTo(const Printout& p, std::ostream* os)
{
    *os << p.name;
}

class DrawnNamesTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Printout>
{
protected:
    DrawnNamesTest()
    {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            const qint32 id = i < 9 ? g.visitor(QString::fromLatin1(VISITORS_RENAMED[i]))
                                    : g.home(QString::fromLatin1(HOME_RENAMED[i - 9]));
            roster::PlayerRecord player = roster::onePlayer(id).front();
            player.lastName = QString::fromLatin1(NAMES[i][0]);
            player.firstName = QString::fromLatin1(NAMES[i][1]);
            roster::savePlayer(player.teamId, player);
        }
        g.makeCurrent();
        strikeOutThreeInningsAndFinalize();
    }

    QString print(const Printout& p)
    {
        reports::ReportState state;
        if (p.report == Report::BoxScore) {
            reports::copyBoxOrder(db(), g.gameId());
            state = reportstest::stateFor(reports::boxScoreRequest(db(), g.gameId()), p.layout);
            state.mlGameID = g.gameId();
            state.pitchingReportID = 2;
        } else if (p.report == Report::TeamSeason) {
            state = reportstest::stateFor(
                reports::teamStatsRequest(g.visitorTeamId(), QStringLiteral("Visitors")), p.layout);
        } else {
            const qint32 league
                = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                             .toLongLong());
            state = reportstest::stateFor(reports::leagueStatsRequest(league, QStringLiteral("Test League")), p.layout);
            state.byTeam = true;
        }
        state.msTitle = QStringLiteral("Players");
        reports::previewReport(db(), state);
        return APPGLOB::gsPrtFileName;
    }
};

// Catches names cut by a measure wider than the print program draws ("Granderson, C~" where
// "Granderson, Curtis" ends well before the next column) and names drawn past the next column by a
// measure narrower than drawn: each name cell prints the whole name wherever it is drawn, in its
// line's type or a point smaller, clear of the next column, and no cell is drawn into it.
TEST_P(DrawnNamesTest, NamesPrintWholeWhereverTheyAreDrawnClearOfTheNextColumn)
{
    const Printout& p = GetParam();
    QFile file(print(p));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    QStringList names;
    for (const auto& name : NAMES) {
        names << roster::wholeName(QString::fromLatin1(name[0]), QString::fromLatin1(name[1]));
    }

    struct Cell
    {
        QString text;
        QString name;
        double size;
        double room; // from the cell's start to the next column
    };

    std::vector<Cell> cells;
    for (const pagerun::Page& page : doc.pages) {
        for (auto line : reportstest::printedLines(page)) {
            std::erase_if(line, [](const pagerun::Item* item) { return item->text().trimmed().isEmpty(); });
            if (line.size() < 3 || std::abs(line.front()->x - doc.leftMargin) > 1e-6
                || line.front()->runs.front().bold) {
                continue;
            }
            const pagerun::Item& cell = *line.front();
            const auto name = std::find_if(names.begin(), names.end(), [&cell](const QString& n) {
                return reportstest::couldStandFor(cell.text(), n);
            });
            if (name == names.end()) {
                continue;
            }
            // The next column's edge: halfway between its centred figure and the one after it.
            const pagerun::Item& next = *line.at(1);
            double edge = next.x;
            if (next.align == pagerun::Align::Center) {
                edge = next.x - (line.at(2)->x - next.x) / 2;
            }
            cells.push_back({cell.text(), *name, cell.runs.front().pointSize, edge - cell.x});
        }
    }
    ASSERT_FALSE(cells.empty());
    std::vector<Drawn> probes;
    for (const Cell& c : cells) {
        probes.push_back({c.text, c.size});
        probes.push_back({c.name, c.size});
        probes.push_back({c.name, c.size - 1});
    }
    QTemporaryDir dir;
    const std::vector<double> widths = drawnWidths(probes, doc.fontName, dir.path());
    // Names that fit only by less than this may be cut: a glyph's advance may be rounded up by half
    // a dot of the page's 600 dots an inch.
    constexpr double MARGIN = 0.03;
    QStringList found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const double printed = widths[3 * i];
        const double smaller = widths[3 * i + 2];
        if (printed > c.room + 1e-9) {
            found << QStringLiteral("\"%1\" drawn %2 in wide in a room of %3 in").arg(c.text).arg(printed).arg(c.room);
        }
        if (c.text != c.name && smaller + reports::COLUMN_GAP + MARGIN <= c.room) {
            found << QStringLiteral("\"%1\" cut, though \"%2\" is drawn %3 in wide a point smaller in a room of %4 in")
                         .arg(c.text, c.name)
                         .arg(smaller)
                         .arg(c.room);
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// Catches a play-log line measured narrower than drawn, so that it runs into the next half's column:
// every line of the game's log, each wrapped in its column of two inches, ends before the next
// column as the print program draws it.
TEST_F(DrawnNamesTest, PlayLogLinesEndBeforeTheNextColumn)
{
    const games::ShownGame shown {g.gameId(),
        g.visitorTeamId(),
        g.homeTeamId(),
        QStringLiteral("Visitors"),
        QStringLiteral("Home"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("5/2/2026"),
        QStringLiteral("Wrigley")};
    ASSERT_EQ(reports::printPlaylog(db(), shown), reports::PlaylogOutcome::Printed);
    QFile file(APPGLOB::gsPrtFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    // The lines stand in columns two inches wide from the left margin, under the headings and over
    // the inning totals.
    constexpr double COLUMN = 2;
    constexpr double STRIP_TOP = 7;
    std::vector<const pagerun::Item*> lines;
    std::vector<Drawn> probes;
    for (const pagerun::Page& page : doc.pages) {
        for (const pagerun::Item& item : page.items) {
            const double place = (item.x - doc.leftMargin) / COLUMN;
            if (item.kind == pagerun::Item::Kind::Text && std::abs(place - std::round(place)) < 1e-6 && item.y > 1
                && item.y < STRIP_TOP && !item.runs.empty() && !item.runs.front().bold
                && !item.text().trimmed().isEmpty()) {
                lines.push_back(&item);
                probes.push_back({item.text(), item.runs.front().pointSize});
            }
        }
    }
    ASSERT_GE(lines.size(), 36U); // an at-bat line for each of the 36 batters
    QTemporaryDir dir;
    const std::vector<double> widths = drawnWidths(probes, doc.fontName, dir.path());
    QStringList found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double next = lines[i]->x + COLUMN;
        if (lines[i]->x + widths[i] > next + 1e-9) {
            found << QStringLiteral("\"%1\" drawn to %2 in, past %3 in")
                         .arg(lines[i]->text())
                         .arg(lines[i]->x + widths[i])
                         .arg(next);
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts,
    DrawnNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore, 1},
        Printout {"TeamSeason", Report::TeamSeason, 3},
        Printout {"LeagueSeason", Report::LeagueSeason, 5}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
