#include <cmath>
#include <map>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "games/GameEdit.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "ingame/GameCommands.h"
#include "platform/ui/Grid.h"
#include "reports/ReportFixture.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "roster/RosterWindows.h"
#include "statistics/ui/frmNewStat.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

using platform::MsgAnswer;
using testsupport::ScriptedGame;

namespace {

// Layouts that print the counts beside the figures worked out from them: the outs beside the innings
// and the earned run average, the putouts, assists and errors beside the fielding average.
const qint32 COUNTS_LAYOUT = 120;
const qint32 BOX_OUTS_LAYOUT = 121;

// One value entered in the viewer: the caption of its box and the number typed.
struct Entry
{
    QString caption;
    QString value;
};

// What the scorekeeper enters for one player: the set (0 batting, 1 fielding, 2 pitching), the
// player's name and his values; where his line must be printed afterwards.
struct HandEntry
{
    int set = 0;
    QString player;
    QList<Entry> entries;
    QStringList printedIn;
};

// The printed numbers of one report line by caption.
using Cells = std::map<QString, QString>;

double number(const Cells& c, const char* caption)
{
    const auto found = c.find(QLatin1String(caption));
    return found == c.end() ? 0.0 : found->second.toDouble();
}

bool has(const Cells& c, std::initializer_list<const char*> captions)
{
    for (const char* caption : captions) {
        if (c.find(QLatin1String(caption)) == c.end()) {
            return false;
        }
    }
    return true;
}

double ratio(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

// The board as the game window sees it: no current game.
class NoCurrentGame : public games::NoGameWindows
{
public:
    qint32 currentGameId() override
    {
        return 0;
    }
};

} // namespace

Q_DECLARE_METATYPE(HandEntry)

// Statistics entered or corrected by hand through the game window's View/Edit Player Stats must print
// averages, innings and earned run averages worked out from the counts printed beside them: in the
// box score of the game and in the season reports of the players' team, also once the file is reopened.
class tst_HandStatsReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printedFiguresFollowTheCountsEntered_data();
    void printedFiguresFollowTheCountsEntered();
    void openingTheViewerMendsAGameSavedWithoutItsFigures();

private:
    // Edit > View/Edit Player Stats on the game in the game window, answering Yes to making it Final
    // when it is scheduled, and the entry made in the viewer.
    void enterThroughGameWindow(qint32 gameId, bool scheduled, const HandEntry& hand);
    void enterInViewer(QWidget* modal, const HandEntry& hand);
    // The box score of the game and the Visitors' season reports, by name.
    std::map<QString, QStringList> printAll(qint32 gameId);
    // The problems of the figures of each printed line, and the names of the lines checked.
    QStringList checkFigures(const QStringList& lines, QStringList& checked);

    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<testsupport::PrintCapture> m_print;
    std::unique_ptr<ScriptedGame> m_game;
    std::unique_ptr<testsupport::FirstPitchersDecide> m_decide;
    std::unique_ptr<ingame::GameCommands> m_commands;
    NoCurrentGame m_board;
};

// A game of the Visitors at the Home Team, three innings of strikeouts, finalized through the Game
// menu: every batter 0 for 1 with a strikeout, each starting pitcher 9 outs.
void tst_HandStatsReports::init()
{
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_print = std::make_unique<testsupport::PrintCapture>();
    m_game = std::make_unique<ScriptedGame>(ScriptedGame::Storage::TempFile);
    m_decide = std::make_unique<testsupport::FirstPitchersDecide>();
    m_commands = std::make_unique<ingame::GameCommands>(m_game->engine(), *m_decide);
    m_commands->setGameLoader([this](qint32 id) { m_game->engine().fmLoadGame(id); });
    reportstest::copyShippedLayouts();
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, "
                              "Orientation, LPP, Header1, Header2) VALUES "
                              "(?, 'Counts Beside Figures', 'Statistics', 'Arial', 12, 0.45, 1, 55, 'Season', ''), "
                              "(?, 'Boxscore Outs', 'Boxscore', 'Arial', 12, 0.45, 1, 55, 'Boxscore', '')"),
        {COUNTS_LAYOUT, BOX_OUTS_LAYOUT});
    db.execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                              "VALUES (?1, 1, 55, 'OUTS', 0), (?1, 2, 56, 'IP', 1), (?1, 3, 59, 'ER', 0), "
                              "(?1, 4, 74, 'ERA', 2), (?1, 5, 40, 'PO', 0), (?1, 6, 41, 'A', 0), (?1, 7, 42, 'E', 0), "
                              "(?1, 8, 46, 'FPCT', 3), "
                              "(?2, 1, 55, 'OUTS', 0), (?2, 2, 56, 'IP', 1), (?2, 3, 59, 'ER', 0)"),
        {COUNTS_LAYOUT, BOX_OUTS_LAYOUT});

    // Scoring the game only sets the stage: its pitches need not each wait for the disk.
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    m_game->makeCurrent();
    m_commands->mnuGameStart_Click();
    m_game->startFirstHalfInning();
    for (int out = 0; out < 18; ++out) {
        m_game->answer({.play = QStringLiteral("Strike Out-S")});
        m_game->batterUp();
        m_game->pitches(u"SSS");
    }
    (*m_boxes)->expect(QStringLiteral("Game finalized"));
    m_commands->mnuFinalize_Click();
    db.execute(QStringLiteral("PRAGMA synchronous = EXTRA"));
    QCOMPARE(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Status FROM Game")).toString(), QStringLiteral("Final"));
}

void tst_HandStatsReports::cleanup()
{
    const int pending = (*m_boxes)->pending();
    m_commands.reset();
    m_decide.reset();
    m_game.reset();
    m_print.reset();
    m_boxes.reset();
    QCOMPARE(pending, 0);
}

void tst_HandStatsReports::printedFiguresFollowTheCountsEntered_data()
{
    QTest::addColumn<bool>("scheduled"); // a second game, scheduled, made Final for the entry
    QTest::addColumn<HandEntry>("hand");

    const QStringList batting {QStringLiteral("box score"), QStringLiteral("Visitors batting")};
    const std::vector<std::pair<const char*, HandEntry>> entries {
        {"singles and at-bats", {0, QStringLiteral("Abel"), {{"Singles", "1"}, {"At Bats", "3"}}, batting}},
        {"2 for 3", {0, QStringLiteral("Baker"), {{"Singles", "2"}, {"At Bats", "3"}}, batting}},
        {"a walk and a sacrifice fly", {0, QStringLiteral("Cole"), {{"Walks", "1"}, {"Sac Flies", "1"}}, batting}},
        {"27 outs and 3 earned runs",
            {2,
                QStringLiteral("Irwin"),
                {{"Outs Pitched", "27"}, {"Earned Runs", "3"}},
                {QStringLiteral("Visitors pitching"), QStringLiteral("Visitors counts")}}},
        {"putouts and an error",
            {1, QStringLiteral("Dunn"), {{"Putouts", "4"}, {"Errors", "1"}}, {QStringLiteral("Visitors counts")}}},
    };
    for (const bool scheduled : {false, true}) {
        for (const auto& [name, hand] : entries) {
            QTest::addRow("%s: %s", scheduled ? "scheduled game" : "finalized game", name) << scheduled << hand;
        }
    }
}

// Catches the averages, innings and earned run averages of rows corrected or entered by hand left as
// they were before the entry (".000" beside 1 hit in 3 at-bats, 0.0 innings beside 27 outs), in the
// box score and in the season reports, and rows worked out only until the file is reopened.
void tst_HandStatsReports::printedFiguresFollowTheCountsEntered()
{
    QFETCH(bool, scheduled);
    QFETCH(HandEntry, hand);

    qint32 gameId = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT ID FROM Game")).toInt();
    if (scheduled) {
        games::GameEdit edit;
        edit.date = QStringLiteral("5/11/2024");
        edit.time = QStringLiteral("7:00 PM");
        edit.visitorId = m_game->visitorTeamId();
        edit.homeId = m_game->homeTeamId();
        edit.homeSide = QStringLiteral("R");
        gameId = games::saveGame(edit);
        QVERIFY(gameId != 0);
    }

    enterThroughGameWindow(gameId, scheduled, hand);
    if (QTest::currentTestFailed()) {
        return;
    }
    for (const bool reopened : {false, true}) {
        if (reopened) {
            APPGLOB::gDatabase.close();
            APPGLOB::gDatabase.open(m_game->databasePath());
            APPGLOB::gDatabase.setSchema(frame::catalogue());
        }
        for (const auto& [name, lines] : printAll(gameId)) {
            QStringList checked;
            const QStringList problems = checkFigures(lines, checked);
            QVERIFY2(problems.isEmpty(),
                qPrintable(name + (reopened ? QStringLiteral(" after a reopen: ") : QStringLiteral(": "))
                    + problems.join(QStringLiteral("; "))));
            if (hand.printedIn.contains(name)) {
                QVERIFY2(!checked.filter(hand.player).isEmpty(),
                    qPrintable(
                        hand.player + QStringLiteral(" not printed in the ") + name + u'\n' + lines.join(u'\n')));
            }
        }
    }
}

// Catches a game whose rows an earlier version saved with their counts alone (Abel's single and two
// more at-bats written beside his stored average of .000) still printing those figures once the viewer
// was opened on it, and the opening changing anything beyond the game's own rows.
void tst_HandStatsReports::openingTheViewerMendsAGameSavedWithoutItsFigures()
{
    dao::Database& db = APPGLOB::gDatabase;
    const qint32 gameId = db.queryValue(QStringLiteral("SELECT ID FROM Game")).toInt();
    const qint32 abel = m_game->visitor(QStringLiteral("07"));
    // What the earlier save wrote: the counting columns of the game row and the season row, nothing else.
    for (const char* table : {"Stats", "StatsYTD"}) {
        db.execute(QStringLiteral("UPDATE %1 SET StatSingles = StatSingles + 1, StatHits = StatHits + 1, "
                                  "StatAtBats = StatAtBats + 2 WHERE PlayerID = ? AND Period IN ('Game', 'YTD')")
                       .arg(QLatin1String(table)),
            {abel});
    }
    std::map<QString, QStringList> before = printAll(gameId);
    QStringList checked;
    QVERIFY(!checkFigures(before[QStringLiteral("box score")], checked).isEmpty()); // as the earlier version left it

    enterThroughGameWindow(gameId, false, {0, QStringLiteral("Abel"), {}, {}});
    if (QTest::currentTestFailed()) {
        return;
    }
    std::map<QString, QStringList> after = printAll(gameId);
    const QStringList problems = checkFigures(after[QStringLiteral("box score")], checked);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    after.erase(QStringLiteral("box score"));
    before.erase(QStringLiteral("box score"));
    QCOMPARE(after, before); // the season rows wait for his next save
}

void tst_HandStatsReports::enterThroughGameWindow(qint32 gameId, bool scheduled, const HandEntry& hand)
{
    frmGame window(m_board);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto& ids = window.gameIds();
    const auto row = std::find(ids.begin(), ids.end(), gameId);
    QVERIFY(row != ids.end());
    platform::Grid* grid = window.grdGames;
    QTest::mouseClick(grid->viewport(),
        Qt::LeftButton,
        {},
        grid->visualRect(grid->model()->index(int(row - ids.begin()), 2)).center());
    if (scheduled) {
        (*m_boxes)->expect(
            QStringLiteral("Change game status to 'Final' and manually enter all player stats for this game?"),
            MsgAnswer::Yes);
    }
    bool entered = false;
    rostertest::whenModalOpens([&](QWidget* modal) {
        enterInViewer(modal, hand);
        entered = true;
    });
    testsupport::chooseMenuItem(window.findChild<QMenuBar*>(),
        window.findChild<QMenu*>(QStringLiteral("mnuEdit")),
        window.findChild<QAction*>(QStringLiteral("mnuStats")));
    QVERIFY(entered);
    window.close();
}

void tst_HandStatsReports::enterInViewer(QWidget* modal, const HandEntry& hand)
{
    // A failed step leaves no window waiting for a key that never comes.
    const auto closeAnyway = qScopeGuard([modal] {
        if (modal->isVisible()) {
            modal->close();
        }
    });
    auto* viewer = qobject_cast<frmNewStat*>(modal);
    QVERIFY(viewer);
    viewer->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), viewer); // the keys go where the scorekeeper looks
    QListWidget* list = viewer->lstStats;
    const auto items = list->findItems(hand.player, Qt::MatchContains);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    const auto focused = [viewer] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : viewer;
    };
    if (hand.set == 1) {
        QTest::keyClick(focused(), Qt::Key_D, Qt::AltModifier);
    } else if (hand.set == 2) {
        QTest::keyClick(focused(), Qt::Key_P, Qt::AltModifier);
    }
    QCOMPARE(viewer->statSet(), hand.set);
    for (const Entry& e : hand.entries) {
        int position = -1;
        for (int p = 0; p < int(viewer->Label.size()); ++p) {
            if (viewer->Label[size_t(p)]->text() == e.caption) {
                position = p;
            }
        }
        QVERIFY2(position >= 0, qPrintable(e.caption));
        QTest::mouseClick(viewer->lblInput[size_t(position)], Qt::LeftButton);
        QVERIFY2(focused() == viewer->txtInput, qPrintable(focused()->objectName() + u' ' + e.caption));
        QTest::keyClicks(viewer->txtInput, e.value);
        QTest::keyClick(viewer->txtInput, Qt::Key_Down); // commits the value
    }
    QTest::keyClick(focused(), Qt::Key_Escape); // closes, saving what was entered
    QVERIFY(!viewer->isVisible());
}

std::map<QString, QStringList> tst_HandStatsReports::printAll(qint32 gameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    std::map<QString, QStringList> printed;
    const auto print = [&db](reports::ReportState state) {
        const auto outcome = reports::previewReport(db, state);
        if (outcome != reports::PreviewOutcome::Printed && outcome != reports::PreviewOutcome::Close) {
            return QStringList {QStringLiteral("<not printed>")};
        }
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    };
    reports::copyBoxOrder(db, gameId);
    reports::ReportState box = reportstest::stateFor(reports::boxScoreRequest(db, gameId), 1);
    box.msTitle = QStringLiteral("Boxscore");
    box.mlGameID = gameId;
    box.pitchingReportID = BOX_OUTS_LAYOUT;
    printed[QStringLiteral("box score")] = print(box);
    // The season reports of the Visitors, whose players the entries are for.
    for (const auto& [report, layout] : {std::pair {QStringLiteral("Visitors batting"), 5},
             std::pair {QStringLiteral("Visitors pitching"), 4},
             std::pair {QStringLiteral("Visitors counts"), int(COUNTS_LAYOUT)}}) {
        reports::ReportState state = reportstest::stateFor(
            reports::teamStatsRequest(m_game->visitorTeamId(), QStringLiteral("Visitors")), layout);
        state.msTitle = QStringLiteral("Team/Season Statistics");
        printed[report] = print(state);
    }
    return printed;
}

// Reads each line under a line of underlined captions as the numbers printed at the captions'
// places, and works out every figure the line prints from the counts printed beside it.
QStringList tst_HandStatsReports::checkFigures(const QStringList& lines, QStringList& checked)
{
    // A cell runs from its place to the next place or the end of the line's cells; the font tags in it
    // (a text made smaller to fit) are no part of what it reads.
    static const QRegularExpression cell(QStringLiteral("\\{goto left=([0-9.]+)in\\}(.*?)(?=\\{goto |\\{/align\\}|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("\\{[^}]*\\}"));
    QStringList problems;
    std::map<QString, QString> captions; // by place
    for (const QString& line : lines) {
        std::map<QString, QString> atPlace;
        for (auto m = cell.globalMatch(line); m.hasNext();) {
            const auto match = m.next();
            atPlace[match.captured(1)] = match.captured(2).remove(tag).trimmed();
        }
        if (line.contains(QStringLiteral("{U}"), Qt::CaseInsensitive)) {
            captions.clear();
            for (const auto& [place, caption] : atPlace) {
                if (!caption.isEmpty()) {
                    captions[place] = caption;
                }
            }
            continue;
        }
        const QString name = line.section(u'{', 0, 0).trimmed();
        if (name.isEmpty() || captions.empty() || atPlace.empty()) {
            continue;
        }
        Cells c;
        for (const auto& [place, caption] : captions) {
            const auto found = atPlace.find(place);
            if (found != atPlace.end()) {
                c[caption] = found->second;
            }
        }
        const auto expect = [&](const char* figure, double worked, const QString& from) {
            const QString shown = c[QLatin1String(figure)];
            if (shown.isEmpty()) {
                problems << QStringLiteral("%1 %2 not printed").arg(name, QLatin1String(figure));
                return;
            }
            const qsizetype point = shown.indexOf(u'.');
            const int places = point < 0 ? 0 : int(shown.size() - point - 1);
            if (std::abs(shown.toDouble() - worked) > 0.5 * std::pow(10.0, -places) + 1e-9) {
                problems << QStringLiteral("%1 %2 printed %3, from %4 %5")
                                .arg(name, QLatin1String(figure), shown, from, QString::number(worked, 'f', 4));
            }
        };
        const double ab = number(c, "AB");
        const double h = number(c, "H");
        if (has(c, {"AVG", "AB", "H"})) {
            expect("AVG", ratio(h, ab), QStringLiteral("AB %1 H %2").arg(ab).arg(h));
        }
        if (has(c, {"SLG", "AB", "1B", "2B", "3B", "HR"})) {
            const double bases = number(c, "1B") + 2 * number(c, "2B") + 3 * number(c, "3B") + 4 * number(c, "HR");
            expect("SLG", ratio(bases, ab), QStringLiteral("AB %1 bases %2").arg(ab).arg(bases));
        }
        if (has(c, {"OBP", "AB", "H", "BB", "HBP", "SF"})) {
            const double on = h + number(c, "BB") + number(c, "HBP");
            expect("OBP",
                ratio(on, ab + number(c, "BB") + number(c, "HBP") + number(c, "SF")),
                QStringLiteral("AB %1 on base %2 SF %3").arg(ab).arg(on).arg(number(c, "SF")));
        }
        const double innings = has(c, {"OUTS"}) ? number(c, "OUTS") / 3 : number(c, "IP");
        if (has(c, {"IP", "OUTS"})) {
            expect("IP", innings, QStringLiteral("OUTS %1").arg(number(c, "OUTS")));
        }
        if (has(c, {"ERA", "ER", "IP"})) {
            expect("ERA",
                ratio(9 * number(c, "ER"), innings),
                QStringLiteral("ER %1 innings %2").arg(number(c, "ER")).arg(innings));
        }
        if (has(c, {"FPCT", "PO", "A", "E"})) {
            const double made = number(c, "PO") + number(c, "A");
            expect("FPCT", ratio(made, made + number(c, "E")), QStringLiteral("PO + A %1").arg(made));
        }
        checked << name;
    }
    return problems;
}

QTEST_MAIN(tst_HandStatsReports)
#include "tst_HandStatsReports.moc"
