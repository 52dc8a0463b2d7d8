// A player and a team named in Chinese, on a machine whose Latin face lacks those characters and
// a second face draws them: the box score, a statistics page, the standings and the play log
// drawn to PDF by the print program and read back by poppler's pdftotext, word by word.
#include <cstdlib>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "StrikeoutGame.h"
#include "frame/AppGlob.h"
#include "games/ShownGame.h"
#include "ingame/GameCommands.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/PlaylogReport.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

// The font configuration of this program and of the print program it starts, set before either
// reads one.
const bool CJK_FONTS = [] {
    return ::setenv("FONTCONFIG_FILE", TV_FONTS_CONF, 1) == 0;
}();

using testsupport::ScriptedGame;

dao::Database& db()
{
    return APPGLOB::gDatabase;
}

const QString PLAYER_LAST = QStringLiteral("欧阳");
const QString PLAYER_FIRST = QStringLiteral("志远明德光华");
const QString TEAM = QStringLiteral("上海浦东新区大鲨鱼棒球俱乐部队");

enum class Report
{
    BoxScore,
    LeagueSeason,
    Standings,
    PlayLog,
};

struct Printout
{
    const char* name;
    Report report;
};

void PrintTo(const Printout& p, std::ostream* os)
{
    *os << p.name;
}

struct Word
{
    QString text;
    double left, top, right, bottom; // points
};

// The words of a PDF, by page, as pdftotext reads them.
std::vector<std::vector<Word>> wordsOf(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess bbox;
    bbox.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    bbox.waitForFinished(60000);
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    static const QRegularExpression page(
        QStringLiteral("<page .*?</page>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<std::vector<Word>> pages;
    for (auto p = page.globalMatch(html); p.hasNext();) {
        std::vector<Word>& words = pages.emplace_back();
        const QString text = p.next().captured(0);
        for (auto w = word.globalMatch(text); w.hasNext();) {
            const auto m = w.next();
            words.push_back({m.captured(5),
                m.captured(1).toDouble(),
                m.captured(2).toDouble(),
                m.captured(3).toDouble(),
                m.captured(4).toDouble()});
        }
    }
    return pages;
}

class ChineseNamesTest : public reportstest::StrikeoutGame, public ::testing::WithParamInterface<Printout>
{
protected:
    ChineseNamesTest()
    {
        // Named in the team and player windows' saves.
        roster::TeamRecord team = roster::teams(QStringLiteral("Visitors")).front();
        team.name = TEAM;
        team.coach = QStringLiteral("Jones");
        EXPECT_NE(roster::saveTeam(team), 0);
        roster::PlayerRecord player = roster::onePlayer(g.visitor(QStringLiteral("07"))).front();
        player.lastName = PLAYER_LAST;
        player.firstName = PLAYER_FIRST;
        roster::savePlayer(player.teamId, player);
        g.makeCurrent();
        strikeOutThreeInningsAndFinalize();
    }

    // Prints the report; answers its markup file.
    QString print(const Printout& p)
    {
        const qint32 league
            = qint32(db().queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {g.visitorTeamId()})
                         .toLongLong());
        if (p.report == Report::Standings) {
            reports::printStandings(db(), league);
            return APPGLOB::gsPrtFileName;
        }
        if (p.report == Report::PlayLog) {
            const games::ShownGame shown {g.gameId(),
                g.visitorTeamId(),
                g.homeTeamId(),
                TEAM,
                QStringLiteral("Home"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                QStringLiteral("5/2/2026"),
                QStringLiteral("Wrigley")};
            EXPECT_EQ(reports::printPlaylog(db(), shown), reports::PlaylogOutcome::Printed);
            return APPGLOB::gsPrtFileName;
        }
        reports::ReportState state;
        if (p.report == Report::BoxScore) {
            reports::copyBoxOrder(db(), g.gameId());
            state = reportstest::stateFor(reports::boxScoreRequest(db(), g.gameId()), 1);
            state.mlGameID = g.gameId();
            state.pitchingReportID = 2;
        } else {
            state = reportstest::stateFor(reports::leagueStatsRequest(league, QStringLiteral("Test League")), 5);
            state.byTeam = true;
        }
        state.msTitle = QStringLiteral("Players");
        reports::previewReport(db(), state);
        return APPGLOB::gsPrtFileName;
    }
};

// Catches Chinese characters measured by a Latin estimate narrower than the face that draws them:
// the name covered the box score's figures and the statistics page's team label, the team name the
// standings' Coach column, a play-log line the next inning's column. No two words of the printed
// pages cross, and the Chinese names are printed.
TEST_P(ChineseNamesTest, NoTwoWordsCross)
{
    ASSERT_TRUE(CJK_FONTS);
    const QString markup = print(GetParam());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(TV_PAGERUN), {markup, QStringLiteral("--pdf"), pdf}), 0);
    QStringList found;
    bool chinese = false;
    for (const std::vector<Word>& words : wordsOf(pdf)) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Word& a = words[i];
            chinese = chinese || a.text.contains(PLAYER_LAST.front()) || a.text.contains(TEAM.front());
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const Word& b = words[j];
                const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
                const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                // Boxes that share more than a hair across and half a line down.
                if (across > 0.5 && down > 0.5 * std::min(a.bottom - a.top, b.bottom - b.top)) {
                    found << QStringLiteral("\"%1\" (%2-%3 pt) crosses \"%4\" (%5-%6 pt)")
                                 .arg(a.text)
                                 .arg(a.left)
                                 .arg(a.right)
                                 .arg(b.text)
                                 .arg(b.left)
                                 .arg(b.right);
                }
            }
        }
    }
    EXPECT_TRUE(chinese);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports,
    ChineseNamesTest,
    ::testing::Values(Printout {"BoxScore", Report::BoxScore},
        Printout {"LeagueSeason", Report::LeagueSeason},
        Printout {"Standings", Report::Standings},
        Printout {"PlayLog", Report::PlayLog}),
    [](const ::testing::TestParamInfo<Printout>& row) { return std::string(row.param.name); });

} // namespace
