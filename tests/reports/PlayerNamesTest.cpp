// Players of one table told apart on paper: a game scored on the engine and finalized through the
// Game menu, its box score and the season statistics of a team and of the league printed with the
// shipped layouts and read back by the print program's page model.
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "ingame/GameCommands.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/ReportLayout.h"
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

// Two players of one last name, told apart by their first names only, or not at all; the pairs of
// the Visitors are their first eight batters, the last pair the Home Team's first two.
struct NamePair
{
    QString last;
    QString first;
    QString other;
    bool home = false;
};

const NamePair PAIRS[] = {
    {QStringLiteral("Zimmermann"), QStringLiteral("Pat"), QStringLiteral("Tom")},
    {QStringLiteral("Hernández-García"), QStringLiteral("Juan"), QStringLiteral("Luis")},
    // The first 20 characters of both names are equal.
    {QStringLiteral("Rodríguez Hernández"), QStringLiteral("José"), QStringLiteral("Luis")},
    // Equal whole names.
    {QStringLiteral("Featherstonehaugh"), QStringLiteral("Bartholomew"), QStringLiteral("Bartholomew")},
    // 50 characters, too many for the cell even in the smallest type: told apart by where they differ.
    {QStringLiteral("Wolfeschlegelsteinhausenbergerdorff"),
        QStringLiteral("Hubert Blaine"),
        QStringLiteral("Hubert Blaise"),
        true},
};

const char* const VISITORS_RENAMED[] = {"07", "00", "0", "12", "A1", "23", "31", "44"};
const char* const HOME_RENAMED[] = {"3", "8"};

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
    qint32 layout; // the batting layout of a box score, whose pitching layout is 2
    int fontSize; // 0: the layout's own
};

void PrintTo(const Printout& p, std::ostream* os)
{
    *os << p.name;
}

class PlayerNamesTest : public ::testing::TestWithParam<Printout>
{
protected:
    PlayerNamesTest()
        : g(ScriptedGame::defaultVisitors(), ScriptedGame::defaultHome(), ScriptedGame::Storage::Memory)
        , commands(g.engine(), port)
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        reportstest::copyShippedLayouts();
        commands.setGameLoader([this](qint32 id) { g.engine().fmLoadGame(id); });
        // Renamed in the player window's save.
        int visitors = 0;
        int home = 0;
        for (const NamePair& pair : PAIRS) {
            for (const QString& first : {pair.first, pair.other}) {
                const qint32 id = pair.home ? g.home(QString::fromLatin1(HOME_RENAMED[home++]))
                                            : g.visitor(QString::fromLatin1(VISITORS_RENAMED[visitors++]));
                roster::PlayerRecord player = roster::onePlayer(id).front();
                player.lastName = pair.last;
                player.firstName = first;
                roster::savePlayer(player.teamId, player);
            }
        }
        // Three innings of strikeouts, so that every batter bats, and Finalize.
        g.makeCurrent();
        commands.mnuGameStart_Click();
        g.startFirstHalfInning();
        for (int out = 0; out < 18; ++out) {
            g.answer({.play = QStringLiteral("Strike Out-S")});
            g.batterUp();
            g.pitches(u"SSS");
        }
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
    }

    // Sets a layout's size as the designer saves it, with the most lines that fit.
    static void setSize(qint32 layoutId, int fontSize)
    {
        reports::ReportLayout layout = reports::readLayout(db(), layoutId)->layout;
        layout.fontSize = fontSize;
        layout.lpp = reports::mostLinesThatFit(fontSize, layout.orientation);
        reports::writeLayout(db(), layout);
    }

    // Prints the report and reads it back.
    pagerun::Document print(const Printout& p)
    {
        if (p.fontSize > 0) {
            setSize(p.layout, p.fontSize);
            if (p.report == Report::BoxScore) {
                setSize(2, p.fontSize);
            }
        }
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
        QFile file(APPGLOB::gsPrtFileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    testsupport::PrintCapture m_print;
    ScriptedGame g;
    testsupport::FirstPitchersDecide port;
    ingame::GameCommands commands;
};

// Catches two players of one table printed alike ("Zimmermann,~" for Pat and Tom, "Rodríguez He~"
// for José and Luis, whose first 20 characters are equal, or a cut of two 50-character names that
// leaves out where they differ), players of equal whole names cut, and a name fitted so that it runs
// into the team's name or the first figure column: every name cell stands for one name, each pair's
// two names are both printed, and names that are equal whole print whole.
TEST_P(PlayerNamesTest, PlayersOfOneTableNeverPrintAlike)
{
    const Printout& p = GetParam();
    const pagerun::Document doc = print(p);
    QStringList found = pagerun::layoutFaults(doc);

    QStringList names; // every player's whole name, once
    for (const QVariantList& row : db().queryRows(QStringLiteral("SELECT DISTINCT WholeName FROM Player"))) {
        names << row.at(0).toString();
    }
    QHash<QString, QStringList> cellsOf; // by whole name: how its cells print
    int cells = 0;
    for (const pagerun::Page& page : doc.pages) {
        for (auto line : reportstest::printedLines(page)) {
            // A blank that makes the first line under the captions taller is no cell.
            std::erase_if(line, [](const pagerun::Item* item) { return item->text().trimmed().isEmpty(); });
            if (line.empty()) {
                continue;
            }
            const pagerun::Item& cell = *line.front();
            if (line.size() < 3 || std::abs(cell.x - doc.leftMargin) > 1e-6 || cell.runs.front().bold) {
                continue;
            }
            QStringList standsFor;
            for (const QString& name : names) {
                if (reportstest::couldStandFor(cell.text(), name)) {
                    standsFor << name;
                }
            }
            if (standsFor.isEmpty()) {
                continue; // "Team Totals", the line score
            }
            ++cells;
            if (standsFor.size() > 1) {
                found
                    << QStringLiteral("\"%1\" stands for %2").arg(cell.text(), standsFor.join(QStringLiteral(" and ")));
            } else {
                cellsOf[standsFor.first()] << cell.text();
            }
            // The cell ends before the next: the team's name, or the first figure's column, whose
            // width is the distance between two figures' places.
            const pagerun::Item& next = *line.at(1);
            double room = next.x;
            for (std::size_t i = 1; i + 1 < line.size(); ++i) {
                if (line.at(i)->align == pagerun::Align::Center) {
                    room = std::min(room, line.at(i)->x - (line.at(i + 1)->x - line.at(i)->x) / 2);
                    break;
                }
            }
            if (reportstest::rightEdge(cell) > room + 1e-9) {
                found << QStringLiteral("\"%1\" ends at %2 in, past %3 in")
                             .arg(cell.text())
                             .arg(reportstest::rightEdge(cell))
                             .arg(room);
            }
        }
    }
    // The box score lists 18 batters and the two pitchers; the season statistics the Visitors' nine
    // or both teams' 18.
    EXPECT_EQ(cells, p.report == Report::BoxScore ? 20 : p.report == Report::TeamSeason ? 9 : 18);
    for (const NamePair& pair : PAIRS) {
        if (pair.home && p.report == Report::TeamSeason) {
            continue;
        }
        const QString first = roster::wholeName(pair.last, pair.first);
        const QString other = roster::wholeName(pair.last, pair.other);
        if (first == other) {
            EXPECT_EQ(cellsOf.value(first).join(u'|').toStdString(), QStringList(2, first).join(u'|').toStdString());
        } else {
            EXPECT_EQ(cellsOf.value(first).size(), 1) << first.toStdString();
            EXPECT_EQ(cellsOf.value(other).size(), 1) << other.toStdString();
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShippedAndLarge,
    PlayerNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore, 1, 0},
        Printout {"BoxScoreAt40PointsPortrait", Report::BoxScore, 1, 40},
        Printout {"TeamSeason", Report::TeamSeason, 3, 0},
        Printout {"LeagueSeasonLandscape", Report::LeagueSeason, 5, 0},
        Printout {"LeagueSeasonAt40PointsPortrait", Report::LeagueSeason, 3, 40}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
