// Teams whose names share their start, as a league keeps them: two renamed and one added in the team
// window, its nine typed into the line-up editor, their games scored on the engine and finalized,
// gathered into an event, and every page that prints team names read back by the print program's
// page model.
#include <array>
#include <functional>

#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "PrintedText.h"
#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "frame/AppGlob.h"
#include "games/Events.h"
#include "games/GameEdit.h"
#include "games/ShownGame.h"
#include "ingame/GameCommands.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/GameSheet.h"
#include "reports/LeagueReport.h"
#include "reports/PlaylogReport.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ScheduleReport.h"
#include "roster/GameRoster.h"
#include "roster/LineUp.h"
#include "roster/TeamRecords.h"
#include "statistics/StatCorrections.h"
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

using Trio = std::array<const char*, 3>;

// The shipped statistics layouts: "Season Batting", "Season Pitching" and "Season Batting Wide".
const qint32 STATISTICS_LAYOUTS[] = {3, 4, 5};

class LookAlikeTeamsTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Trio>
{
protected:
    void SetUp() override
    {
        m_teams = {g.visitorTeamId(), g.homeTeamId(), 0};
        for (int team = 0; team < 2; ++team) {
            roster::TeamRecord record = teamRecord(m_teams[team]);
            record.name = name(team);
            ASSERT_EQ(roster::saveTeam(record), m_teams[team]);
        }
        m_league = teamRecord(m_teams[0]).leagueId;
        roster::TeamRecord third;
        third.name = name(2);
        third.leagueId = m_league;
        third.backColor = roster::NEW_TEAM_UNIFORM;
        third.foreColor = roster::NEW_TEAM_NUMBER;
        m_teams[2] = roster::saveTeam(third);
        ASSERT_GT(m_teams[2], 0);
        roster::LineUp nine;
        for (int slot = 1; slot <= 9; ++slot) {
            roster::LineUpRow row;
            row.cell(roster::ColNum) = QString::number(20 + slot);
            row.cell(roster::ColPos) = QString::number(slot);
            row.cell(roster::ColOrd) = QString::number(slot);
            row.cell(roster::ColLastName) = QStringLiteral("Zane%1").arg(slot);
            row.cell(roster::ColFirstName) = QStringLiteral("Zoe");
            nine.push_back(row);
        }
        ASSERT_FALSE(roster::saveLineUp(m_teams[2], nine, 9, 9).refused);

        // The fixture's game of the first two, then the third at the first.
        m_games[0] = g.gameId();
        games::GameEdit second;
        second.date = QStringLiteral("5/11/2024");
        second.time = QStringLiteral("7:00 PM");
        second.location = QStringLiteral("Wrigley");
        second.visitorId = m_teams[2];
        second.homeId = m_teams[0];
        second.homeSide = QStringLiteral("L");
        m_games[1] = games::saveGame(second);
        for (const qint32 game : m_games) {
            APPGLOB::gmBuildGameRoster(game);
            g.engine().fmLoadGame(game);
            playThreeInnings(game);
        }
        // A season of at-bats entered by hand for each batter in the statistics window, so that
        // every team's rows carry figures of four digits.
        for (const qint32 game : m_games) {
            for (const QVariantList& row : db().queryRows(
                     QStringLiteral(
                         "SELECT TeamID, PlayerID, StatAtBats FROM Stats WHERE GameID = ? AND StatAtBats > 0"),
                     {game})) {
                const qint16 loaded = qint16(row.at(2).toInt());
                ASSERT_TRUE(
                    statistics::fmSaveStats({game, qint32(row.at(0).toLongLong()), qint32(row.at(1).toLongLong())},
                        {{QStringLiteral("StatAtBats"), loaded, 2678}},
                        true));
            }
        }
        m_event = games::saveEvent(
            0, QStringLiteral("Lakeside Cup"), QString(), std::vector<qint32>(m_games.begin(), m_games.end()));
        games::calcEventStats(m_event);
    }

    static QString name(int team)
    {
        return QString::fromUtf8(GetParam()[std::size_t(team)]);
    }

    static roster::TeamRecord teamRecord(qint32 id)
    {
        for (const roster::TeamRecord& team : roster::teams()) {
            if (team.id == id) {
                return team;
            }
        }
        ADD_FAILURE() << "no team " << id;
        return {};
    }

    // The loaded game started, three innings of strikeouts, finalized.
    void playThreeInnings(qint32 game)
    {
        strikeOutThreeInningsAndFinalize();
        ASSERT_EQ(g.current().gsGameStatus(), QStringLiteral("Final")) << "game " << game;
    }

    // The first game as the game window shows it.
    games::ShownGame shownFirstGame() const
    {
        const games::GameEdit stored = *games::loadGame(m_games[0]);
        return {stored.id,
            stored.visitorId,
            stored.homeId,
            name(0),
            name(1),
            QString::number(stored.ar),
            QString::number(stored.ah),
            QString::number(stored.ae),
            QString::number(stored.hr),
            QString::number(stored.hh),
            QString::number(stored.he),
            stored.date,
            stored.location};
    }

    void printStatistics(const reports::ReportRequest& request, qint32 layout)
    {
        reports::ReportState state = reportstest::stateFor(request, layout);
        state.byTeam = true;
        state.msTitle = QStringLiteral("Players");
        reports::previewReport(db(), state);
    }

    struct Page
    {
        QString name;
        std::function<void()> print;
        QSet<int> teams; // those it labels: 0, 1, 2 for the trio's names
    };

    std::vector<Page> everyPage()
    {
        std::vector<Page> pages {
            {QStringLiteral("schedule"), [this] { reports::printTeamSchedule(db(), m_teams[0]); }, {1, 2}},
            {QStringLiteral("standings"), [this] { reports::printStandings(db(), m_league); }, {0, 1, 2}},
            {QStringLiteral("game sheet"),
                [this] { reports::printGameSheet(db(), m_games[0], QStringLiteral("Players"), QString()); },
                {0, 1}},
            {QStringLiteral("play log"), [this] { reports::printPlaylog(db(), shownFirstGame()); }, {0, 1}},
            {QStringLiteral("box score"),
                [this] {
                    reports::copyBoxOrder(db(), m_games[0]);
                    reports::ReportState box = reportstest::stateFor(reports::boxScoreRequest(db(), m_games[0]), 1);
                    box.mlGameID = m_games[0];
                    box.pitchingReportID = 2;
                    box.msTitle = QStringLiteral("Players");
                    reports::previewReport(db(), box);
                },
                {0, 1}},
        };
        for (const qint32 layout : STATISTICS_LAYOUTS) {
            pages.push_back({QStringLiteral("league statistics, layout %1").arg(layout),
                [this, layout] {
                    printStatistics(reports::leagueStatsRequest(m_league, QStringLiteral("Test League")), layout);
                },
                {0, 1, 2}});
            pages.push_back({QStringLiteral("game statistics, layout %1").arg(layout),
                [this, layout] { printStatistics(reports::gameStatsRequest(db(), m_games[0]), layout); },
                {0, 1}});
            pages.push_back({QStringLiteral("event statistics, layout %1").arg(layout),
                [this, layout] { printStatistics(reports::eventStatsRequest(db(), m_event), layout); },
                {0, 1, 2}});
        }
        return pages;
    }

    std::array<qint32, 3> m_teams {};
    std::array<qint32, 2> m_games {};
    qint32 m_league = 0;
    qint32 m_event = 0;
};

// Catches teams whose names share their start printed alike on a page that prints team names
// ("Riverside Hawks~" for "Riverside Hawks Blue", "Riverside Hawks Gold" and "Riverside Hawks 2
// Blue"; a game between two of them two lines alike) and a label printed over a figure beside it:
// on each page every label stands for one team, each team the page lists is labelled, and nothing
// overprints.
TEST_P(LookAlikeTeamsTest, LookAlikeTeamsPrintApartOnEveryPage)
{
    for (const Page& page : everyPage()) {
        SCOPED_TRACE(page.name.toStdString());
        page.print();
        QFile file(APPGLOB::gsPrtFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
        QStringList found = pagerun::layoutFaults(doc);
        QSet<int> labelled;
        for (const pagerun::Page& printed : doc.pages) {
            for (const pagerun::Item& item : printed.items) {
                if (item.kind != pagerun::Item::Kind::Text) {
                    continue;
                }
                QList<int> teams; // those the item could stand for
                for (int team = 0; team < 3; ++team) {
                    if (reportstest::couldStandFor(item.text().trimmed(), name(team))) {
                        teams << team;
                    }
                }
                if (teams.size() > 1) {
                    found << QStringLiteral("\"%1\" stands for %2 teams").arg(item.text()).arg(teams.size());
                } else if (teams.size() == 1) {
                    labelled << teams.front();
                }
            }
        }
        EXPECT_TRUE(labelled.contains(page.teams)) << found.join(u'|').toStdString();
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Trios,
    LookAlikeTeamsTest,
    ::testing::Values(Trio {"Riverside Hawks Blue", "Riverside Hawks Gold", "Riverside Hawks 2 Blue"},
        Trio {"Lakeside Community Tigers Blue", "Lakeside Community Tigers Gold", "Lakeside Community Tigers 2 Bl"}),
    [](const ::testing::TestParamInfo<Trio>& row) { return std::string(row.index == 0 ? "Riverside" : "Lakeside"); });

} // namespace
