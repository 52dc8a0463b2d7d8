// Players of one table told apart on paper: a game scored on the engine and finalized through the
// Game menu, its box score, the season statistics of a team and of the league, and each team's
// report and line-up card printed with the shipped layouts and read back by the print program's
// page model.
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "frame/AppGlob.h"
#include "ingame/GameCommands.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/LineUpReport.h"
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

// Players of one last name, told apart by their first names only, or not at all; the groups of
// the Visitors are their first eight batters, those of the Home Team its nine.
struct NameGroup
{
    QString last;
    QStringList firsts;
    bool home = false;
};

const NameGroup GROUPS[] = {
    {QStringLiteral("Zimmermann"), {QStringLiteral("Pat"), QStringLiteral("Tom")}},
    {QStringLiteral("Hernández-García"), {QStringLiteral("Juan"), QStringLiteral("Luis")}},
    // The first 20 characters of both names are equal.
    {QStringLiteral("Rodríguez Hernández"), {QStringLiteral("José"), QStringLiteral("Luis")}},
    // Equal whole names.
    {QStringLiteral("Featherstonehaugh"), {QStringLiteral("Bartholomew"), QStringLiteral("Bartholomew")}},
    // 50 characters, too many for the cell even in the smallest type, differing at the 49th.
    {QStringLiteral("Wolfeschlegelsteinhausenbergerdorff"),
        {QStringLiteral("Hubert Blaine"), QStringLiteral("Hubert Blaise")},
        true},
    // Differing at the 40th character.
    {QStringLiteral("Montgomery-Fitzwilliams-Ashbury"),
        {QStringLiteral("Christopher"), QStringLiteral("Christian")},
        true},
    // Differing at the 25th character.
    {QStringLiteral("Oppenheimer-Lunde"), {QStringLiteral("Johann"), QStringLiteral("Johans")}, true},
    // Three alike: the first 20 characters equal, one name the start of another.
    {QStringLiteral("Echeverría"),
        {QStringLiteral("María José"), QStringLiteral("María Josefa"), QStringLiteral("María Jovita")},
        true},
};

const char* const VISITORS_RENAMED[] = {"07", "00", "0", "12", "A1", "23", "31", "44"};
const char* const HOME_RENAMED[] = {"3", "8", "12", "24", "33", "5", "9", "15", "0"};

enum class Report
{
    BoxScore,
    TeamSeason, // the Visitors'
    LeagueSeason,
    TeamRoster, // each team's report
    LineUp, // each team's line-up card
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

class PlayerNamesTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Printout>
{
protected:
    PlayerNamesTest()
    {
        // Renamed in the player window's save.
        int visitors = 0;
        int home = 0;
        for (const NameGroup& group : GROUPS) {
            for (const QString& first : group.firsts) {
                const qint32 id = group.home ? g.home(QString::fromLatin1(HOME_RENAMED[home++]))
                                             : g.visitor(QString::fromLatin1(VISITORS_RENAMED[visitors++]));
                roster::PlayerRecord player = roster::onePlayer(id).front();
                player.lastName = group.last;
                player.firstName = first;
                roster::savePlayer(player.teamId, player);
            }
        }
        // Three innings of strikeouts, so that every batter bats, and Finalize.
        g.makeCurrent();
        strikeOutThreeInningsAndFinalize();
    }

    // Sets a layout's size as the designer saves it, with the most lines that fit.
    static void setSize(qint32 layoutId, int fontSize)
    {
        reports::ReportLayout layout = reports::readLayout(db(), layoutId)->layout;
        layout.fontSize = fontSize;
        layout.lpp = reports::mostLinesThatFit(fontSize, layout.orientation);
        reports::writeLayout(db(), layout);
    }

    // Prints the report (of each team, where it is a team's) and reads it back.
    std::vector<pagerun::Document> print(const Printout& p)
    {
        if (p.report == Report::LineUp) {
            std::vector<pagerun::Document> docs;
            for (const qint32 team : {g.visitorTeamId(), g.homeTeamId()}) {
                reports::printLineUp(db(), team);
                docs.push_back(printed());
            }
            return docs;
        }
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
        } else if (p.report == Report::TeamRoster) {
            std::vector<pagerun::Document> docs;
            for (const qint32 team : {g.visitorTeamId(), g.homeTeamId()}) {
                reports::ReportState teamState
                    = reportstest::stateFor(reports::teamReportRequest(team, QStringLiteral("Team")), p.layout);
                teamState.msTitle = QStringLiteral("Players");
                reports::previewReport(db(), teamState);
                docs.push_back(printed());
            }
            return docs;
        } else {
            const qint32 league
                = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                             .toLongLong());
            state = reportstest::stateFor(reports::leagueStatsRequest(league, QStringLiteral("Test League")), p.layout);
            state.byTeam = true;
        }
        state.msTitle = QStringLiteral("Players");
        reports::previewReport(db(), state);
        return {printed()};
    }

    static pagerun::Document printed()
    {
        QFile file(APPGLOB::gsPrtFileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
    }
};

// Where a report's name cells begin, in inches from the left margin, and where their room ends:
// 0 for the next cell of the line, or the right margin when none follows.
struct NameColumn
{
    double left;
    double end;
};

std::vector<NameColumn> nameColumns(Report report)
{
    switch (report) {
    case Report::TeamRoster:
        return {{0.5, 0}};
    case Report::LineUp:
        // The starters' and fielders' names end where the rule for substitutions begins.
        return {{1.75, 5}, {2.1, 0}};
    default:
        return {{0, 0}};
    }
}

// Catches two players of one table printed alike ("Zimmermann,~" for Pat and Tom, "Rodríguez He~"
// for José and Luis, whose first 20 characters are equal, "Montgomery-Fitzwilliams-~" for
// Christopher and Christian, a cut of two 50-character names that leaves out where they differ, or a
// cut in the middle that hides it), a label that drops the name's start ("~Christo", "~ría, María
// Jo~"), players of equal whole names cut, and a name fitted so that it runs into the next cell:
// every name cell stands for one name and begins with its first letters, each name of a group is
// printed, and names that are equal whole print whole.
TEST_P(PlayerNamesTest, PlayersOfOneTableNeverPrintAlike)
{
    const Printout& p = GetParam();
    QStringList names; // every player's whole name, once
    for (const QVariantList& row : db().queryRows(QStringLiteral("SELECT DISTINCT WholeName FROM Player"))) {
        names << row.at(0).toString();
    }
    QStringList shared; // names that more than one player bears
    for (const QVariantList& row :
        db().queryRows(QStringLiteral("SELECT WholeName FROM Player GROUP BY WholeName HAVING COUNT(*) > 1"))) {
        shared << row.at(0).toString();
    }
    QStringList found;
    QHash<QString, QStringList> cellsOf; // by whole name: how its cells print
    int cells = 0;
    for (const pagerun::Document& doc : print(p)) {
        found << pagerun::layoutFaults(doc);
        for (const pagerun::Page& page : doc.pages) {
            for (auto line : reportstest::printedLines(page)) {
                // A blank that makes the first line under the captions taller is no cell.
                std::erase_if(line, [](const pagerun::Item* item) { return item->text().trimmed().isEmpty(); });
                for (const NameColumn& column : nameColumns(p.report)) {
                    const auto at = std::find_if(line.begin(), line.end(), [&](const pagerun::Item* item) {
                        return std::abs(item->x - doc.leftMargin - column.left) < 1e-6 && !item->runs.front().bold;
                    });
                    if (at == line.end()) {
                        continue;
                    }
                    const pagerun::Item& cell = **at;
                    QStringList standsFor;
                    for (const QString& name : names) {
                        if (reportstest::couldStandFor(cell.text(), name)) {
                            standsFor << name;
                        }
                    }
                    if (standsFor.isEmpty()) {
                        continue; // "Team Totals", the line score, a heading
                    }
                    ++cells;
                    if (standsFor.size() > 1) {
                        found << QStringLiteral("\"%1\" stands for %2")
                                     .arg(cell.text(), standsFor.join(QStringLiteral(" and ")));
                    } else {
                        cellsOf[standsFor.first()] << cell.text();
                    }
                    // A cut keeps at least the first three letters before its first mark.
                    if (const qsizetype mark = cell.text().indexOf(u'~'); mark >= 0 && mark < 3) {
                        found << QStringLiteral("\"%1\" drops the name's start").arg(cell.text());
                    }
                    // The team report makes room for what its names print: each in its line's
                    // type, as the uniform number is, or a point smaller at most (a name whole
                    // rather than cut), unless two players bear it.
                    if (p.report == Report::TeamRoster && at != line.begin() && !shared.contains(standsFor.first())
                        && cell.runs.front().pointSize < line.front()->runs.front().pointSize - 1 - 1e-9) {
                        found << QStringLiteral("\"%1\" in %2 points, its line in %3")
                                     .arg(cell.text())
                                     .arg(cell.runs.front().pointSize)
                                     .arg(line.front()->runs.front().pointSize);
                    }
                    // The cell ends before the next cell, or before the first figure's column,
                    // whose width is the distance between two figures' places.
                    double room = column.end > 0 ? doc.leftMargin + column.end
                        : at + 1 != line.end()   ? (*(at + 1))->x
                                                 : doc.paperWidth - doc.rightMargin;
                    for (auto i = at + 1; i != line.end() && i + 1 != line.end(); ++i) {
                        if ((*i)->align == pagerun::Align::Center) {
                            room = std::min(room, (*i)->x - ((*(i + 1))->x - (*i)->x) / 2);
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
        }
    }
    // The box score lists 18 batters and the two pitchers; the season statistics the Visitors' nine
    // or both teams' 18; the team reports the players not deleted, the Visitors' bench player too,
    // and the line-up cards every player.
    const int listed[] = {20, 9, 18, 19, 20};
    EXPECT_EQ(cells, listed[int(p.report)]);
    for (const NameGroup& group : GROUPS) {
        if (group.home && p.report == Report::TeamSeason) {
            continue;
        }
        QStringList whole;
        for (const QString& first : group.firsts) {
            whole << roster::wholeName(group.last, first);
        }
        if (whole.count(whole.first()) == whole.size()) {
            EXPECT_EQ(cellsOf.value(whole.first()).join(u'|').toStdString(), whole.join(u'|').toStdString());
        } else {
            for (const QString& name : whole) {
                // A pitcher is listed in both tables of the box score.
                EXPECT_FALSE(cellsOf.value(name).isEmpty()) << name.toStdString();
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// The same letters with and without accents, as a reader folds them when telling names apart.
QString withoutAccents(const QString& text)
{
    QString folded;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded += c;
        }
    }
    return folded;
}

using AccentedNamesTest = PlayerNamesTest;

// Catches a name that differs from another only by an accent printed as the start of a third
// ("Rodriguez-Villanu~", read as "Rodríguez-Villanueva, Alejandra" but for the í): the cell of
// each name of the trio could be read, accents aside, as no name that differs by more than accents,
// and the two that differ only by an accent print in labels of one form.
TEST_P(AccentedNamesTest, NamesAlikeButForAccentsAreToldApartByLetters)
{
    const Printout& p = GetParam();
    const QStringList trio = {QStringLiteral("Rodríguez-Villanueva, Alejandro"),
        QStringLiteral("Rodríguez-Villanueva, Alejandra"),
        QStringLiteral("Rodriguez-Villanueva, Alejandro")};
    const QStringList renamed = {QStringLiteral("07"), QStringLiteral("00"), QStringLiteral("0")};
    for (int i = 0; i < trio.size(); ++i) {
        roster::PlayerRecord player = roster::onePlayer(g.visitor(renamed.at(i))).front();
        const QStringList parts = trio.at(i).split(QStringLiteral(", "));
        player.lastName = parts.at(0);
        player.firstName = parts.at(1);
        roster::savePlayer(player.teamId, player);
    }
    QStringList names;
    for (const QVariantList& row : db().queryRows(QStringLiteral("SELECT DISTINCT WholeName FROM Player"))) {
        names << row.at(0).toString();
    }
    ASSERT_TRUE(names.contains(trio.at(2)));
    QStringList found;
    QHash<QString, QString> cellOf; // by name of the trio: its cell's text
    for (const pagerun::Document& doc : print(p)) {
        for (const pagerun::Page& page : doc.pages) {
            for (const auto& line : reportstest::printedLines(page)) {
                for (const pagerun::Item* item : line) {
                    if (std::abs(item->x - doc.leftMargin) > 1e-6 || item->runs.front().bold) {
                        continue;
                    }
                    const QString cell = item->text();
                    for (const QString& name : trio) {
                        if (!reportstest::couldStandFor(cell, name)) {
                            continue;
                        }
                        cellOf.insert(name, cell);
                        for (const QString& other : names) {
                            if (withoutAccents(other) != withoutAccents(name)
                                && reportstest::couldStandFor(withoutAccents(cell), withoutAccents(other))) {
                                found << QStringLiteral("\"%1\" of %2 reads as %3").arg(cell, name, other);
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(cellOf.size(), trio.size());
    EXPECT_EQ(
        withoutAccents(cellOf.value(trio.at(0))).toStdString(), withoutAccents(cellOf.value(trio.at(2))).toStdString());
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped,
    AccentedNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore, 1, 0},
        Printout {"BoxScoreAt20Points", Report::BoxScore, 1, 20},
        Printout {"LeagueSeasonLandscape", Report::LeagueSeason, 5, 0}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(ShippedAndLarge,
    PlayerNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore, 1, 0},
        Printout {"BoxScoreAt40PointsPortrait", Report::BoxScore, 1, 40},
        Printout {"TeamSeason", Report::TeamSeason, 3, 0},
        Printout {"LeagueSeasonLandscape", Report::LeagueSeason, 5, 0},
        Printout {"LeagueSeasonAt40PointsPortrait", Report::LeagueSeason, 3, 40},
        Printout {"TeamReport", Report::TeamRoster, 6, 0},
        Printout {"TeamReportAt40Points", Report::TeamRoster, 6, 40},
        Printout {"LineUpCard", Report::LineUp, 0, 0}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
