#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "exchange/GameImport.h"
#include "exchange/RosterImport.h"
#include "exchange/ui/frmImport2.h"
#include "frame/AppGlob.h"
#include "frame/GameIdentity.h"
#include "frame/UpgradeFixture.h"
#include "games/GameEdit.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "ingame/GameCommands.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ui/frmBackup.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"
#include "reports/ReportFixture.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ReportState.h"
#include "roster/GameDeletion.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "support/DialogScript.h"
#include "support/FileRuleLayer.h"
#include "support/FirstPitchersDecide.h"
#include "support/GameToolWindows.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

namespace {

using testsupport::openAsWorking;

// A working database without games, teams and leagues, as a fresh installation has.
void emptyInstallation()
{
    for (const char* table : {"Play", "Stats", "StatsYTD", "Inning", "Game", "Player", "Team", "League"}) {
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
}

QVariant value(const QString& sql, const QVariantList& params = {})
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

} // namespace

class tst_GameExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportedGameImportsElsewhereWithTheSameBoxScoreOnce();
    void exportRefusesAGameNotFinalAndTheWorkingDatabase();
    void importIsEnabledOnlyForAFileFindChecked();
    void aPickedFileIsCopiedOnce();
    void failedImportSaysSoAndChangesNothing();
    void secondImportMatchesWhatTheFirstCreated();
    void eachFileOfNewTeamsIsFiledUnderItsOwnTeams();
    void findPreselectsTheHeldTeamOfTheFilesServiceId();
    void gameWindowShowsTheImportedGameAndItsTeams_data();
    void gameWindowShowsTheImportedGameAndItsTeams();
    void importRefusesATeamPlayingItself_data();
    void importRefusesATeamPlayingItself();
    void importAsksBeforeAnotherGameOfAnOlderFile_data();
    void importAsksBeforeAnotherGameOfAnOlderFile();
    void importFillsAScheduledGameAndNamesSharedJerseys_data();
    void importFillsAScheduledGameAndNamesSharedJerseys();

private:
    // Opens the game window over the working database with the first game of its list shown.
    frmGame& openGames()
    {
        m_games = std::make_unique<frmGame>(m_windows);
        m_games->show();
        QTest::mouseClick(m_games->grdGames->viewport(),
            Qt::LeftButton,
            {},
            m_games->grdGames->visualRect(m_games->grdGames->model()->index(1, 2)).center());
        return *m_games;
    }

    // Every grid row of the game window below the heading as "date time visitor@home status".
    QStringList gridRows() const
    {
        QStringList rows;
        const platform::Grid* g = m_games->grdGames;
        for (int r = 1; r < g->rows(); ++r) {
            const QString row = g->textMatrix(r, 1) + u' ' + g->textMatrix(r, 2) + u' ' + g->textMatrix(r, 3) + u'@'
                + g->textMatrix(r, 4) + u' ' + g->textMatrix(r, 5);
            rows << row.trimmed();
        }
        return rows;
    }

    static QStringList entries(const QComboBox* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->itemText(i);
        }
        return names;
    }

    // Chooses the game window's menu item and hands the modal window of type W it opens to answer,
    // which must close it; answers whether such a window opened.
    template <typename W> bool answerWindow(const char* item, const std::function<void(W*)>& answer)
    {
        auto* action = m_games->findChild<QAction*>(QString::fromLatin1(item));
        return testsupport::answerModal<W>(
            [action] {
                if (action && action->isEnabled()) {
                    action->trigger();
                }
            },
            [&answer](W* w) {
                answer(w);
                if (w->isVisible()) {
                    w->reject();
                }
            });
    }

    // The box score of a game as the report dialog writes it with the fixture's layouts.
    QStringList boxScore(qint32 gameId)
    {
        reports::ReportState state = reportstest::stateFor(
            reports::boxScoreRequest(APPGLOB::gDatabase, gameId), reportstest::ReportFixture::BATTING_LAYOUT);
        state.pitchingReportID = reportstest::ReportFixture::PITCHING_LAYOUT;
        state.mlGameID = gameId;
        state.msTitle = QStringLiteral("Box Score");
        reports::previewReport(APPGLOB::gDatabase, state);
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    // A game of two teams, each player's name starting with the first three letters of his team's,
    // scored on the board's engine (a single), finalized with the runs given and exported to path.
    void scoredExport(const QString& visitors, const QString& home, qint32 ar, qint32 hr, const QString& path)
    {
        using testsupport::ScriptedGame;
        const auto team = [](testsupport::FixtureTeam t, const QString& name) {
            t.name = name;
            for (testsupport::FixturePlayer& p : t.players) {
                p.name = name.left(3) + p.name;
            }
            return t;
        };
        ScriptedGame g(team(ScriptedGame::defaultVisitors(), visitors), team(ScriptedGame::defaultHome(), home));
        // The scripted game's database is built without the settings row every real one has.
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID) VALUES (1)"));
        testsupport::FirstPitchersDecide port;
        ingame::GameCommands commands(g.engine(), port);
        commands.setGameLoader([&g](qint32) { g.makeCurrent(); });
        g.makeCurrent();
        commands.mnuGameStart_Click();
        g.startFirstHalfInning();
        g.batterUp();
        QVERIFY(g.move(scoring::SPOT_AT_BAT,
            scoring::SPOT_FIRST,
            {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")}));
        port.lineScore.AR = ar;
        port.lineScore.AH = ar + 1;
        port.lineScore.HR = hr;
        port.lineScore.HH = hr + 1;
        (*m_msg)->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
        QCOMPARE(g.current().gsGameStatus(), QStringLiteral("Final"));
        QVERIFY(maintenance::exportGame(g.gameId(), path));
    }

    QString exportPath() const
    {
        return QDir(m_work->path()).filePath(QStringLiteral("cubs at bears.mdb"));
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<reportstest::ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScopedDialogScript> m_dialogs;
    testsupport::GameToolWindows m_windows;
    std::unique_ptr<frmGame> m_games;
    QString m_previousDir;
};

void tst_GameExchange::init()
{
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->filePath(QStringLiteral("scratch")));
    QDir::setCurrent(m_work->path());
    m_fixture = std::make_unique<reportstest::ReportFixture>();
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_dialogs = std::make_unique<testsupport::ScopedDialogScript>();
    (*m_dialogs)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
}

void tst_GameExchange::cleanup()
{
    m_games.reset();
    const int boxes = (*m_msg)->pending();
    const int dialogs = (*m_dialogs)->pending();
    m_dialogs.reset();
    m_msg.reset();
    m_fixture.reset();
    QDir::setCurrent(m_previousDir);
    m_work.reset();
    QCOMPARE(boxes, 0);
    QCOMPARE(dialogs, 0);
}

// Catches an export or import that loses or renames a team or player, mixes up their lines, takes
// the line score or decisions of the other side, or keeps the exporting installation's ids; a
// season or standings moved twice (also by a second import of the same file) or not at all.
void tst_GameExchange::exportedGameImportsElsewhereWithTheSameBoxScoreOnce()
{
    const QStringList original = boxScore(reportstest::ReportFixture::GAME);
    QVERIFY(original.size() > 20);

    // The other installation: the same layouts, none of these teams, players or games.
    const QString other = QDir(m_work->path()).filePath(QStringLiteral("other.mdb"));
    QVERIFY(QFile::copy(APPGLOB::gDatabase.path(), other));

    frmGame& games = openGames();
    QCOMPARE(games.lblID->text(), QStringLiteral("1"));
    const bool exported = answerWindow<frmBackup>("mnuExport", [this](frmBackup* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Export Game"));
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w->cmdFind, Qt::LeftButton);
        QCOMPARE(w->txtName->text(), exportPath());
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(exported);
    QVERIFY(QFileInfo::exists(exportPath()));
    m_games.reset();

    openAsWorking(other);
    emptyInstallation();
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Local', 9)"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Team (LeagueID, Name) VALUES (last_insert_rowid(), "
                                              "'Locals')"));

    openGames();
    const bool imported = answerWindow<frmImport2>("mnuImport", [this](frmImport2* w) {
        QVERIFY(!w->cmdImport->isEnabled());
        QCOMPARE(w->cboNewATeam->count(), 2); // "Create Team" and the Locals
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w->cmdFind, Qt::LeftButton);
        QCOMPARE(w->lblATeam->text(), QStringLiteral("Cubs"));
        QCOMPARE(w->lblHTeam->text(), QStringLiteral("Bears vs. {Owls}"));
        QCOMPARE(w->lblALeague->text(), QStringLiteral("League"));
        QCOMPARE(w->lblHLeague->text(), QStringLiteral("League"));
        QCOMPARE(w->cboNewATeam->currentText(), QStringLiteral("Create Team"));
        QCOMPARE(w->lblNewATeam->text(), QStringLiteral("0"));
        QVERIFY(w->cmdImport->isEnabled());
        (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully\n\nPlayers added:\nCubs: "));
        QStringList enabledWhileRunning;
        exchange::setImportStepHook([w, &enabledWhileRunning](const QString&) {
            for (QWidget* control : QList<QWidget*> {w->cmdFind, w->cmdImport, w->cmdCancel, w->Frame1}) {
                if (control->isEnabled()) {
                    enabledWhileRunning << control->objectName();
                }
            }
        });
        QTest::mouseClick(w->cmdImport, Qt::LeftButton);
        exchange::setImportStepHook({});
        QCOMPARE(enabledWhileRunning, QStringList());
        QCOMPARE(w->lblProgress->text(), QStringLiteral("    Completed..."));
        QCOMPARE(w->cmdCancel->text(), QStringLiteral("&Close"));
        QVERIFY(!w->cmdImport->isEnabled());
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(imported);
    // The closing message named every player the import added (all of them: the teams were new).
    const QString closing = (*m_msg)->shown().value(0);
    const auto players = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT WholeName FROM Player"));
    QVERIFY(players.size() >= 6);
    for (const auto& p : players) {
        QVERIFY2(closing.contains(p.value(0).toString()), qPrintable(closing));
    }

    const qint32 game = value(QStringLiteral("SELECT ID FROM Game")).toInt();
    QVERIFY(game != reportstest::ReportFixture::GAME);
    QVERIFY(
        value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Cubs'")).toInt() != reportstest::ReportFixture::CUBS);
    QCOMPARE(boxScore(game), original);
    // Season and standings hold the game once: every season row equals the game's line.
    QCOMPARE(value(QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses, ', ') FROM (SELECT * "
                                  "FROM Team ORDER BY ID)"))
                 .toString(),
        QStringLiteral("Locals 0-0, Cubs 0-1, Bears vs. {Owls} 1-0"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM StatsYTD y JOIN Stats s ON s.PlayerID = y.PlayerID AND "
                                  "s.GameID = ? WHERE y.Period = 'YTD' AND y.StatHits = s.StatHits AND y.StatAtBats = "
                                  "s.StatAtBats AND y.PitchOuts = s.PitchOuts"),
                 {game})
                 .toInt(),
        6);

    // The same file again is refused and changes nothing.
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const bool again = answerWindow<frmImport2>("mnuImport", [this, game](frmImport2* w) {
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w->cmdFind, Qt::LeftButton);
        (*m_msg)->expect(QStringLiteral("This game is already in the database: game ID %1, Cubs at Bears vs. {Owls} on "
                                        "5/2/2026 at 7:05 PM. It is not imported again; to put the file's game in its "
                                        "place, delete that game and import the file again.")
                             .arg(game));
        QTest::mouseClick(w->cmdImport, Qt::LeftButton);
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(again);
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

// Catches a game not Final reaching the export, and the export overwriting the working database.
void tst_GameExchange::exportRefusesAGameNotFinalAndTheWorkingDatabase()
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = 'In Prog'"));
    openGames();
    (*m_msg)->expect(QStringLiteral("Only finalized games can be exported!"));
    QVERIFY(!answerWindow<frmBackup>("mnuExport", [](frmBackup*) {}));
    QCOMPARE((*m_msg)->titles().value(0), QStringLiteral("Export Game"));
    m_games.reset();

    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Status = 'Final'"));
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    openGames();
    const bool opened = answerWindow<frmBackup>("mnuExport", [this](frmBackup* w) {
        (*m_dialogs)->expectFile(APPGLOB::gDatabase.path(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w->cmdFind, Qt::LeftButton);
        (*m_msg)->expect(QStringLiteral("The current database file was selected.\nPlease select a different file"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QVERIFY(w->isVisible()); // open for another name
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

// Catches Import working on a file that failed its check, on the labels of an earlier file, or on a
// name typed after the check.
// Catches a picked file copied again at Import after Find copied it to check it: a large file cost
// its copy twice. Import reads the copy Find checked.
void tst_GameExchange::aPickedFileIsCopiedOnce()
{
    const QString good = exportPath();
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, good));
    const testsupport::FileRuleLayer layer;
    frmImport2 w;
    w.show();
    (*m_dialogs)->expectFile(good, QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QVERIFY(w.cmdImport->isEnabled());
    // The working database holds the game already: the import reads the file, then stops.
    (*m_msg)->expectPrefix(QStringLiteral("This game is already in the database"));
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    QCOMPARE((*m_msg)->pending(), 0);
    int copies = 0;
    for (const auto& step : layer.steps()) {
        copies += step.step == platform::FileStep::NewFile && QFileInfo(step.path).fileName() == u"copy.db" ? 1 : 0;
    }
    QCOMPARE(copies, 1);
}

void tst_GameExchange::importIsEnabledOnlyForAFileFindChecked()
{
    const QString junk = QDir(m_work->path()).filePath(QStringLiteral("junk.mdb"));
    {
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'j'));
    }
    const QString good = exportPath();
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, good));

    frmImport2 w;
    w.show();
    QVERIFY(!w.cmdImport->isEnabled());
    QVERIFY(!w.Frame1->isEnabled());

    (*m_dialogs)->expectFile(good, QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QVERIFY(w.cmdImport->isEnabled());
    QCOMPARE(w.lblATeam->text(), QStringLiteral("Cubs"));
    QCOMPARE(w.cboNewATeam->currentText(), QStringLiteral("Cubs")); // same name here
    QCOMPARE(w.lblNewATeam->text(), QString::number(reportstest::ReportFixture::CUBS));

    (*m_dialogs)->expectFile(junk, QStringLiteral("Export Tallyvane Game"));
    (*m_msg)->expectPrefix(QStringLiteral("Error verifying selected import file\n"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QVERIFY(!w.cmdImport->isEnabled());
    QVERIFY(w.lblATeam->text().isEmpty());

    (*m_dialogs)->expectFile(good, QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QVERIFY(w.cmdImport->isEnabled());
    QTest::keyClicks(w.txtName, QStringLiteral("x"));
    QVERIFY(!w.cmdImport->isEnabled());

    (*m_dialogs)->expectFile(QString(), QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QVERIFY(w.txtName->text().isEmpty());
    QVERIFY(!w.cmdImport->isEnabled());
}

// Catches a failed transfer reported as success or leaving part of the game behind, and a window
// that stays unusable afterwards.
void tst_GameExchange::failedImportSaysSoAndChangesNothing()
{
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Game"));
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    exchange::setImportStepHook([](const QString& step) {
        if (step == u"    Importing Plays...") {
            throw dao::Error(13, QStringLiteral("database or disk is full"));
        }
    });

    frmImport2 w;
    w.show();
    (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    (*m_msg)->expect(QStringLiteral("Error during import process\n13:  database or disk is full"));
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    exchange::setImportStepHook({});
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    QCOMPARE((*m_msg)->titles().value(0), QStringLiteral("Import a Game"));
    QVERIFY(w.cmdFind->isEnabled());
    QVERIFY(w.cmdCancel->isEnabled());
    QCOMPARE(w.cmdCancel->text(), QStringLiteral("&Cancel"));

    // The same file goes in once the trouble is gone.
    (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    QCOMPARE(value(QStringLiteral("SELECT Status FROM Game")).toString(), QStringLiteral("Final"));
}

// Catches choice lists filled once per window: a second game imported in the same session created
// its teams and league again instead of matching those the first import created.
void tst_GameExchange::secondImportMatchesWhatTheFirstCreated()
{
    const QString first = exportPath();
    const QString second = QDir(m_work->path()).filePath(QStringLiteral("night game.mdb"));
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, first));
    // A game of the next week: of its day, a game without plays at another time may be the first.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET WhenPlayed = '2026-05-09', JulDate = JulDate + 7, "
                                              "WhenPlayedTime = '9:35 PM' WHERE ID = 1"));
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, second));
    emptyInstallation();

    frmImport2 w;
    w.show();
    for (const QString& file : {first, second}) {
        (*m_dialogs)->expectFile(file, QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
        // The lists now hold what the import created, chosen for the file's names.
        QCOMPARE(w.cboNewATeam->currentText(), QStringLiteral("Cubs"));
        QCOMPARE(w.cboNewHTeam->currentText(), QStringLiteral("Bears vs. {Owls}"));
        QCOMPARE(w.cboNewALeague->currentText(), QStringLiteral("League"));
        QCOMPARE(w.lblNewATeam->text(), value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Cubs'")).toString());
    }
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 2);
    QCOMPARE(
        value(QStringLiteral("SELECT group_concat(Name, ', ') FROM (SELECT Name FROM Team ORDER BY ID)")).toString(),
        QStringLiteral("Cubs, Bears vs. {Owls}"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM League")).toInt(), 1);
}

// Catches the choice made for one file carried to the next in the same window: the teams the first
// import created (chosen in the lists after it) taking the second file's game and players, where
// the second file's names match nothing held.
void tst_GameExchange::eachFileOfNewTeamsIsFiledUnderItsOwnTeams()
{
    const QString working = APPGLOB::gDatabase.path();
    const QString gulls = QDir(m_work->path()).filePath(QStringLiteral("gulls at terns.mdb"));
    const QString herons = QDir(m_work->path()).filePath(QStringLiteral("herons at egrets.mdb"));
    scoredExport(QStringLiteral("Gulls"), QStringLiteral("Terns"), 2, 1, gulls);
    scoredExport(QStringLiteral("Herons"), QStringLiteral("Egrets"), 0, 3, herons);
    openAsWorking(working);
    emptyInstallation();

    frmImport2 w;
    w.show();
    for (const QString& file : {gulls, herons}) {
        (*m_dialogs)->expectFile(file, QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        // No team of the file is held: both lists propose to create it.
        QCOMPARE(w.cboNewATeam->currentText(), QStringLiteral("Create Team"));
        QCOMPARE(w.cboNewHTeam->currentText(), QStringLiteral("Create Team"));
        QCOMPARE(w.lblNewATeam->text(), QStringLiteral("0"));
        QCOMPARE(w.lblNewHTeam->text(), QStringLiteral("0"));
        (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
        QCOMPARE((*m_msg)->pending(), 0);
    }

    // Each game under its own teams, each team's players its own.
    QCOMPARE(value(QStringLiteral("SELECT group_concat(line, ', ') FROM (SELECT a.Name || ' ' || g.AR || ' at ' || "
                                  "h.Name || ' ' || g.HR AS line FROM Game g JOIN Team a ON a.ID = g.ATeamID JOIN "
                                  "Team h ON h.ID = g.HTeamID ORDER BY g.ID)"))
                 .toString(),
        QStringLiteral("Gulls 2 at Terns 1, Herons 0 at Egrets 3"));
    QCOMPARE(value(QStringLiteral("SELECT group_concat(Name || ' ' || n, ', ') FROM (SELECT t.Name, (SELECT count(*) "
                                  "FROM Player p WHERE p.TeamID = t.ID) AS n FROM Team t ORDER BY t.ID)"))
                 .toString(),
        QStringLiteral("Gulls 10, Terns 9, Herons 10, Egrets 9"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Player p JOIN Team t ON t.ID = p.TeamID WHERE "
                                  "substr(p.WholeName, 1, 3) <> substr(t.Name, 1, 3)"))
                 .toInt(),
        0);
    QCOMPARE(value(QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses, ', ') FROM (SELECT * "
                                  "FROM Team ORDER BY ID)"))
                 .toString(),
        QStringLiteral("Gulls 1-0, Terns 0-1, Herons 0-1, Egrets 1-0"));
}

// Catches Find preselecting, for the file's team of a service id, "Create Team" or a namesake
// without that id while the team of that id is held here under another name: the import would make
// a second team of that id, or count the game for a team the service does not know.
void tst_GameExchange::findPreselectsTheHeldTeamOfTheFilesServiceId()
{
    const QByteArray download = "1,\"51\",\"League\",\"9\",\"\"\r\n"
                                "2,\"100\",\"51\",\"Cubs\",\"\",\"\",\"\",\"\"\r\n"
                                "2,\"200\",\"51\",\"Bears vs. {Owls}\",\"\",\"\",\"\",\"\"\r\n";
    QVERIFY(exchange::importRosterFile(APPGLOB::gDatabase, download, {9, 0}).ok);
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    const qint32 cubs = value(QStringLiteral("SELECT ID FROM Team WHERE RuvataID = '100'")).toInt();
    for (roster::TeamRecord team : roster::teams()) {
        if (team.id == cubs) {
            team.name = QStringLiteral("Blue Sox");
            QVERIFY(roster::saveTeam(team) != 0);
        }
    }
    roster::TeamRecord namesake;
    namesake.name = QStringLiteral("Cubs");
    QVERIFY(roster::saveTeam(namesake) != 0);

    frmImport2 w;
    w.show();
    (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    QCOMPARE(w.lblATeam->text(), QStringLiteral("Cubs"));
    QCOMPARE(w.cboNewATeam->currentText(), QStringLiteral("Blue Sox"));
    QCOMPARE(w.lblNewATeam->text(), QString::number(cubs));
    QCOMPARE(w.cboNewHTeam->currentText(), QStringLiteral("Bears vs. {Owls}"));
    QCOMPARE(w.cboNewALeague->currentText(), QStringLiteral("League"));
}

void tst_GameExchange::gameWindowShowsTheImportedGameAndItsTeams_data()
{
    QTest::addColumn<bool>("teamsThere"); // Cubs and Bears kept, only the exported game taken out
    QTest::addColumn<QStringList>("shown"); // a scheduled game's visitor and home, shown in the editor
    QTest::addColumn<bool>("dateEmptied"); // its date emptied before the import, so that the Save refuses
    QTest::addColumn<QStringList>("teams"); // the team lists afterwards
    QTest::addColumn<QStringList>("listed"); // the game list afterwards

    const QString imported = QStringLiteral("5/2/2026 7:05 PM Cubs@Bears vs. {Owls} Final");
    QTest::newRow("empty database") << false << QStringList() << false
                                    << QStringList {QStringLiteral("Bears vs. {Owls}"), QStringLiteral("Cubs")}
                                    << QStringList {imported};
    QTest::newRow("teams there") << true << QStringList() << false
                                 << QStringList {QStringLiteral("Bears vs. {Owls}"), QStringLiteral("Cubs")}
                                 << QStringList {imported};
    QTest::newRow("teams there, a game shown and written again")
        << true << QStringList {QStringLiteral("Bears vs. {Owls}"), QStringLiteral("Cubs")} << false
        << QStringList {QStringLiteral("Bears vs. {Owls}"), QStringLiteral("Cubs")}
        << QStringList {imported, QStringLiteral("4/1/2026 6:00 PM Bears vs. {Owls}@Cubs Sched")};
    QTest::newRow("new teams, a game shown that the Save refuses")
        << false << QStringList {QStringLiteral("Wolves"), QStringLiteral("Zebras")} << true
        << QStringList {QStringLiteral("Bears vs. {Owls}"),
               QStringLiteral("Cubs"),
               QStringLiteral("Wolves"),
               QStringLiteral("Zebras")}
        << QStringList {imported, QStringLiteral("4/1/2026 6:00 PM Wolves@Zebras Sched")};
}

// Catches a game window left as it was before an import (the imported game missing from its list,
// the imported teams from its team lists, so that a new game typed next cannot be saved), and team
// lists refilled without the teams the editor's game had chosen.
void tst_GameExchange::gameWindowShowsTheImportedGameAndItsTeams()
{
    QFETCH(bool, teamsThere);
    QFETCH(QStringList, shown);
    QFETCH(bool, dateEmptied);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, listed);

    // The day serial the game editor writes, which the list sorts by.
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Game SET JulDate = julianday(WhenPlayed) - julianday('1899-12-30')"));
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    const QStringList tables = teamsThere
        ? QStringList {"Play", "Stats", "StatsYTD", "Inning", "Game"}
        : QStringList {"Play", "Stats", "StatsYTD", "Inning", "Game", "Player", "Team", "League"};
    for (const QString& table : tables) {
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
    if (!shown.isEmpty()) {
        if (!teamsThere) {
            APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Local', 9)"));
            for (const QString& team : shown) {
                APPGLOB::gDatabase.execute(
                    QStringLiteral("INSERT INTO Team (LeagueID, Name) VALUES ((SELECT max(ID) FROM League), ?)"),
                    {team});
            }
        }
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, Status, ATeamID, HTeamID) VALUES "
                           "('2026-04-01', julianday('2026-04-01') - julianday('1899-12-30'), '6:00 PM', 'Sched', "
                           "(SELECT ID FROM Team WHERE Name = ?), (SELECT ID FROM Team WHERE Name = ?))"),
            {shown.at(0), shown.at(1)});
    }
    const qint32 shownId = shown.isEmpty() ? 0 : value(QStringLiteral("SELECT max(ID) FROM Game")).toInt();

    m_games = std::make_unique<frmGame>(m_windows);
    frmGame& w = *m_games;
    w.show();
    if (shownId != 0) {
        QTest::mouseClick(w.grdGames->viewport(),
            Qt::LeftButton,
            {},
            w.grdGames->visualRect(w.grdGames->model()->index(1, 2)).center());
        QCOMPARE(w.lblID->text(), QString::number(shownId));
        w.txtLocation->setFocus();
        QTest::keyClicks(w.txtLocation, QStringLiteral("North Field"));
        if (dateEmptied) {
            w.txtDate->setFocus();
            w.txtDate->selectAll();
            QTest::keyClick(w.txtDate, Qt::Key_Delete);
        }
    }
    const bool imported = answerWindow<frmImport2>("mnuImport", [this, dateEmptied](frmImport2* import) {
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(import->cmdFind, Qt::LeftButton);
        (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
        QTest::mouseClick(import->cmdImport, Qt::LeftButton);
        if (dateEmptied) {
            // The game window's Save runs once the import window has closed.
            (*m_msg)->expect(QStringLiteral("Date required"));
        }
        QTest::mouseClick(import->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(imported);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), shownId == 0 ? 1 : 2);

    QCOMPARE(gridRows(), listed);
    QCOMPARE(entries(w.cboVisitor), teams);
    QCOMPARE(entries(w.cboHome), teams);
    if (dateEmptied) {
        // The Save refused: the editor keeps the game, its teams still chosen.
        QCOMPARE(w.lblID->text(), QString::number(shownId));
        QCOMPARE(w.cboVisitor->currentText(), shown.at(0));
        QCOMPARE(w.cboHome->currentText(), shown.at(1));
        QCOMPARE(value(QStringLiteral("SELECT ifnull(Location, '') FROM Game WHERE ID = ?"), {shownId}).toString(),
            QString());
    } else {
        QVERIFY(w.lblID->text().isEmpty());
        QCOMPARE(w.cboVisitor->currentIndex(), -1);
        if (shownId != 0) {
            // The Save wrote the game in the editor again, with its teams.
            QCOMPARE(value(QStringLiteral("SELECT Location || '|' || ATeamID || '|' || HTeamID FROM Game WHERE ID = ?"),
                         {shownId})
                         .toString(),
                QStringLiteral("North Field|%1|%2")
                    .arg(value(QStringLiteral("SELECT ID FROM Team WHERE Name = ?"), {shown.at(0)}).toInt())
                    .arg(value(QStringLiteral("SELECT ID FROM Team WHERE Name = ?"), {shown.at(1)}).toInt()));
        }
    }

    // A game typed next is saved between the imported teams.
    QTest::mouseClick(w.cmdNew, Qt::LeftButton);
    QTest::keyClicks(w.txtDate, QStringLiteral("6/1/2026"));
    w.txtTime->setFocus();
    QTest::keyClicks(w.txtTime, QStringLiteral("7:00 PM"));
    w.cboVisitor->setCurrentIndex(w.cboVisitor->findText(QStringLiteral("Cubs")));
    w.cboHome->setCurrentIndex(w.cboHome->findText(QStringLiteral("Bears vs. {Owls}")));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game g JOIN Team a ON a.ID = g.ATeamID JOIN Team h ON h.ID = "
                                  "g.HTeamID WHERE g.WhenPlayed = '2026-06-01' AND a.Name = 'Cubs' AND h.Name = "
                                  "'Bears vs. {Owls}'"))
                 .toInt(),
        1);
    QCOMPARE(gridRows().first(), QStringLiteral("6/1/2026 7:00 PM Cubs@Bears vs. {Owls} Sched"));
}

void tst_GameExchange::importRefusesATeamPlayingItself_data()
{
    QTest::addColumn<QString>("visitors"); // the entries chosen for the two sides; a second "Cubs" is
    QTest::addColumn<QString>("home"); // a team of its own with that name
    QTest::addColumn<bool>("refused");

    QTest::newRow("one team for both sides") << QStringLiteral("Cubs") << QStringLiteral("Cubs") << true;
    QTest::newRow("both created") << QStringLiteral("Create Team") << QStringLiteral("Create Team") << false;
    QTest::newRow("two teams of one name") << QStringLiteral("Cubs") << QStringLiteral("second Cubs") << false;
}

// Catches the import making a team play itself when both sides are set to one existing team: the
// team would take the win and the loss and the other team's players would join it. Two teams
// created from the file, or two teams that share a name, are two teams.
void tst_GameExchange::importRefusesATeamPlayingItself()
{
    QFETCH(QString, visitors);
    QFETCH(QString, home);
    QFETCH(bool, refused);

    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    QVERIFY(roster::deleteGame(reportstest::ReportFixture::GAME));
    roster::TeamRecord namesake = roster::teams(QStringLiteral("Cubs")).front();
    namesake.id = 0;
    const qint32 second = roster::saveTeam(namesake);
    QVERIFY(second != 0);
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);

    frmImport2 w;
    w.show();
    (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
    QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    const auto choose = [second](QComboBox* list, const QString& entry) {
        list->setCurrentIndex(entry == u"second Cubs" ? list->findData(second) : list->findText(entry));
    };
    choose(w.cboNewATeam, visitors);
    choose(w.cboNewHTeam, home);
    if (refused) {
        (*m_msg)->expect(QStringLiteral("You Can't Play Yourself!"));
    } else {
        (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
    }
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    if (refused) {
        QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
        QVERIFY(w.lblProgress->text().isEmpty());
        QVERIFY(w.cmdImport->isEnabled()); // another choice may be imported
        return;
    }
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game WHERE ATeamID <> HTeamID")).toInt(), 1);
}

void tst_GameExchange::importAsksBeforeAnotherGameOfAnOlderFile_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("edit"); // what the older file's copy has otherwise
    QTest::addColumn<bool>("heldOwn"); // the game here came with an identity of its own
    QTest::newRow("Yes") << true << QStringLiteral("UPDATE Game SET Location = 'Field 2'") << false;
    QTest::newRow("No") << false << QStringLiteral("UPDATE Game SET Location = 'Field 2'") << false;
    QTest::newRow("time written with dots")
        << true << QStringLiteral("UPDATE Game SET WhenPlayedTime = '7:05 p.m.', Location = 'Field 2'") << false;
    QTest::newRow("held with its own identity, No")
        << false << QStringLiteral("UPDATE Game SET Location = 'Field 2'") << true;
}

// Catches the window importing, without a question, a game of an older file (one without an identity
// of its own) whose derived identity a game here has, or has but for its time written another way,
// though it agrees with it in neither plays nor location, also where the game here came with an
// identity of its own; or refusing it with advice to delete a played game where the user takes it
// for another. No leaves the database as it was.
void tst_GameExchange::importAsksBeforeAnotherGameOfAnOlderFile()
{
    QFETCH(bool, yes);
    QFETCH(QString, edit);
    QFETCH(bool, heldOwn);
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    const auto makeOlder = [this] {
        dao::Database older;
        older.open(exportPath());
        older.execute(QStringLiteral("ALTER TABLE Game DROP COLUMN ImportedFrom"));
    };
    if (heldOwn) {
        // The identity a game made by this version carries.
        dao::Database file;
        file.open(exportPath());
        file.execute(QStringLiteral("UPDATE Game SET ImportedFrom = ?"), {frame::newGameIdentity()});
    } else {
        makeOlder();
    }
    QVERIFY(roster::deleteGame(reportstest::ReportFixture::GAME));
    const auto import = [this] {
        frmImport2 w;
        w.show();
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    };
    (*m_msg)->expectPrefix(QStringLiteral("Import completed successfully"));
    import();
    if (heldOwn) {
        makeOlder();
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    {
        dao::Database older;
        older.open(exportPath());
        older.execute(edit);
        older.execute(QStringLiteral("UPDATE Play SET \"Desc\" = \"Desc\" || ' (2)' WHERE ID = (SELECT min(ID) FROM "
                                     "Play WHERE Codes <> '')"));
    }
    const int games = value(QStringLiteral("SELECT count(*) FROM Game")).toInt();
    (*m_msg)->expectPrefix(QStringLiteral("The file's game has no identity of its own."),
        yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
    (*m_msg)->expectPrefix(
        yes ? QStringLiteral("Import completed successfully") : QStringLiteral("The file's game is not imported."));
    import();
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), games + (yes ? 1 : 0));
    if (!yes) {
        QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
}

void tst_GameExchange::importFillsAScheduledGameAndNamesSharedJerseys_data()
{
    QTest::addColumn<QString>("slotTime"); // of the game scheduled here; the file's is 7:05 PM
    QTest::addColumn<int>("answer"); // to the question of a late start: a MsgAnswer, or -1 for none asked
    QTest::addColumn<bool>("renamed"); // Abbott, #12, renamed here, so that the file's Abbott is added
    QTest::addColumn<int>("games"); // at the end
    QTest::newRow("at its time") << QStringLiteral("7:05 PM") << -1 << false << 1;
    QTest::newRow("late start, Yes") << QStringLiteral("7:00 PM") << int(platform::MsgAnswer::Yes) << false << 1;
    QTest::newRow("late start, No") << QStringLiteral("7:00 PM") << int(platform::MsgAnswer::No) << false << 2;
    QTest::newRow("late start, Cancel") << QStringLiteral("7:00 PM") << int(platform::MsgAnswer::Cancel) << false << 1;
    QTest::newRow("jersey shared") << QStringLiteral("7:05 PM") << -1 << true << 1;
}

// Catches the window refusing or asking about a game of the schedule not played yet as another
// game, answering the question of a late start with anything but filling the slot (Yes), adding
// the game beside it (No) or importing nothing (Cancel), and a player it adds wearing the jersey of
// a player of his team without a word.
void tst_GameExchange::importFillsAScheduledGameAndNamesSharedJerseys()
{
    QFETCH(QString, slotTime);
    QFETCH(int, answer);
    QFETCH(bool, renamed);
    QFETCH(int, games);
    const auto abbott = [] {
        for (const roster::PlayerRecord& p : roster::teamPlayers(reportstest::ReportFixture::CUBS)) {
            if (p.lastName.startsWith(QStringLiteral("Abbot"))) {
                return p;
            }
        }
        return roster::PlayerRecord {};
    };
    roster::PlayerRecord p = abbott();
    p.num = QStringLiteral("12");
    QVERIFY(roster::savePlayer(reportstest::ReportFixture::CUBS, p) != 0);
    QVERIFY(maintenance::exportGame(reportstest::ReportFixture::GAME, exportPath()));
    QVERIFY(roster::deleteGame(reportstest::ReportFixture::GAME));
    games::GameEdit slot;
    slot.date = QStringLiteral("5/2/2026");
    slot.time = slotTime;
    slot.visitorId = reportstest::ReportFixture::CUBS;
    slot.homeId = reportstest::ReportFixture::BEARS;
    slot.homeSide = QStringLiteral("L");
    const qint32 slotId = games::saveGame(slot);
    QVERIFY(slotId != 0);
    if (renamed) {
        p = abbott();
        p.lastName = QStringLiteral("Abbot");
        p.wholeName = roster::wholeName(p.lastName, p.firstName);
        QVERIFY(roster::savePlayer(reportstest::ReportFixture::CUBS, p) != 0);
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    if (answer >= 0) {
        (*m_msg)->expectPrefix(
            QStringLiteral("The file's game is known as none of the games in the database. These games of its teams "
                           "are scheduled and not played yet"),
            platform::MsgAnswer(answer));
    }
    if (answer == int(platform::MsgAnswer::Cancel)) {
        (*m_msg)->expect(QStringLiteral("The file's game is not imported: it was not said whether it is the "
                                        "scheduled game ID %1.")
                             .arg(slotId));
    } else if (answer == int(platform::MsgAnswer::No)) {
        (*m_msg)->expect(QStringLiteral("Import completed successfully"));
    } else {
        QString closing = QStringLiteral("Import completed successfully\n\nThe file's game was played as scheduled "
                                         "game ID %1, which now holds it.")
                              .arg(slotId);
        if (renamed) {
            closing += QStringLiteral("\n\nPlayers added:\nCubs: Abbott #12\n\nThese players of one team now "
                                      "share a jersey number; the line-up editor will refuse the team's line-up until "
                                      "each wears his own:\n#12 (Cubs): Abbot; Abbott");
        }
        (*m_msg)->expect(closing);
    }
    {
        frmImport2 w;
        w.show();
        (*m_dialogs)->expectFile(exportPath(), QStringLiteral("Export Tallyvane Game"));
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    }
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), games);
    if (answer == int(platform::MsgAnswer::Cancel)) {
        QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    } else {
        QCOMPARE(value(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {slotId}).toString(),
            answer == int(platform::MsgAnswer::No) ? QStringLiteral("Sched") : QStringLiteral("Final"));
    }
}

QTEST_MAIN(tst_GameExchange)
#include "tst_GameExchange.moc"
