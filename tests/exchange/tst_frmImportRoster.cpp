#include <chrono>
#include <cstdlib>

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QtTest>

#include "TableDump.h"
#include "exchange/ui/frmImportRoster.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "maintenance/WorkingDbFixture.h"
#include "platform/Cp1252.h"
#include "platform/ui/ShellOpen.h"
#include "roster/LineUp.h"
#include "support/DialogScript.h"
#include "support/SpecialFiles.h"
#include "support/TimeBound.h"

namespace {

// Looks at the screen each time the progress bar is painted during an import: what the user saw of
// the bar is what the display shows, which the previous paint has reached by then.
class ScreenWatch : public QObject
{
public:
    explicit ScreenWatch(frmImportRoster* window)
        : m_window(window)
    {
        window->Shape1->installEventFilter(this);
    }

    int barSeen = 0; // paints at which the screen showed the bar's filled part

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_window->Shape1->value() > m_window->Shape1->maximum() / 4) {
            // A point inside the filled part, away from the bar's edge.
            const QPoint at = m_window->Shape1->mapToGlobal(QPoint(6, m_window->Shape1->height() / 2));
            const QImage shot = m_window->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            const QColor fill = m_window->Shape1->palette().color(QPalette::Highlight);
            if (!shot.isNull()) {
                const QColor seen(shot.pixel(0, 0));
                if (seen.hsvSaturation() > 60 && std::abs(seen.hsvHue() - fill.hsvHue()) < 20) {
                    ++barSeen;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmImportRoster* m_window;
};

const QString FETCH_TITLE = QStringLiteral("Import Ruvata Rosters & Schedules");
const QString COMPLETE = QStringLiteral("Import process Complete!");
// The closing message's list of games kept while the service records another result.
const QString KEPT = QStringLiteral(
    "\n\nThese games scored or entered here were kept as they are, though the service has another result for them. To "
    "take the service's, correct the game in the game window, or delete it and download again:\n");

// A season download: a league, two teams (one written "007" and named by players as "7"), two
// players, a scheduled and a played game.
const QStringList SEASON = {
    QStringLiteral("*1 League ID,Name,Innings,Comments"),
    QStringLiteral(R"(1,"12","North+Valley","7","Spring%2C 2026")"),
    QStringLiteral(R"(2,"007","12","Hawks","Lee","Springfield","Kim","")"),
    QStringLiteral(R"(2,"8","12","Owls","","","","")"),
    QStringLiteral(""),
    QStringLiteral(R"(3,"501","Smith%2C Jr.","Al","07","7","6","1","R","R","M")"),
    QStringLiteral(R"(3,"502","Jones","Bo"," 12 ","7","3","2","L","R","x")"),
    QStringLiteral(R"(4,"900","0","0","5/17/2026","6:30 PM","12","7","12","8","0","Main Field")"),
    QStringLiteral(R"(4,"901","3","5","5/24/2026","","12","8","12","7","8","")"),
    QStringLiteral(R"(5,"901","501","1","2","3")"),
};

} // namespace

class tst_frmImportRoster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importsASeasonAndASecondRunChangesNothing();
    void aChangedNameUpdatesTheRowItNames();
    void aDamagedFileChangesNothing_data();
    void aDamagedFileChangesNothing();
    void anEmptyFileIsRefused_data();
    void anEmptyFileIsRefused();
    void aNameThatIsNoFileIsRefusedAtOnce_data();
    void aNameThatIsNoFileIsRefusedAtOnce();
    void aGameScoredHereIsLeftAlone_data();
    void aGameScoredHereIsLeftAlone();
    void twoPlayersOfATeamWithOneJerseyAreNamed();
    void aKeptGameTheServiceCorrectsIsNamed();
    void aPlayedGameHeldAtAnotherTimeIsNotAddedButNamed();
    void goToOpensTheFetchPageOnly();
    void progressShowsWhileImporting();

private:
    QString writeFile(const QStringList& lines, const QByteArray& extra = {});
    // Opens the window, imports path through its button and answers whether the window closed.
    bool runImport(const QString& path, qint32 currentGameId = 0);
    QStringList snapshot();
    QVariant value(const QString& sql, const QVariantList& params = {});

    testsupport::WorkingDbFixture m_db;
    QPointer<frmImportRoster> m_window;
    int m_files = 0;
};

void tst_frmImportRoster::init()
{
    QVERIFY(m_db.start());
}

void tst_frmImportRoster::cleanup()
{
    delete m_window;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

QString tst_frmImportRoster::writeFile(const QStringList& lines, const QByteArray& extra)
{
    const QString path = m_db.filePath(QStringLiteral("ROSTER%1.RUV").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    for (const QString& line : lines) {
        file.write(platform::toCp1252(line) + "\r\n");
    }
    file.write(extra);
    return path;
}

bool tst_frmImportRoster::runImport(const QString& path, qint32 currentGameId)
{
    delete m_window;
    m_window = new frmImportRoster({9, currentGameId});
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window)) {
        return false;
    }
    testsupport::ScopedDialogScript dialogs;
    dialogs->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    dialogs->expectFile(path, FETCH_TITLE);
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    return !m_window->isVisible();
}

QStringList tst_frmImportRoster::snapshot()
{
    return testsupport::dumpTables(APPGLOB::gDatabase, {"League", "Team", "Player", "Game", "Stats", "StatsYTD"});
}

QVariant tst_frmImportRoster::value(const QString& sql, const QVariantList& params)
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

// Catches a record lost or stored in the wrong column, "007" and "7" made two teams, a jersey read
// as a number, a played game left out of the standings or countable twice, and a second run of the
// same file adding or changing anything.
void tst_frmImportRoster::importsASeasonAndASecondRunChangesNothing()
{
    const QString path = writeFile(SEASON);
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(path));
    QCOMPARE(m_db.msg().titles().last(), QStringLiteral("Import"));

    QCOMPARE(value(QStringLiteral("SELECT Name || '/' || Innings || '/' || Comments FROM League WHERE RuvataID = '12'"))
                 .toString(),
        QStringLiteral("North Valley/7/Spring, 2026"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);
    const qint32 hawks = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Hawks'")).toInt();
    const qint32 owls = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Owls'")).toInt();
    QCOMPARE(value(QStringLiteral("SELECT RuvataID FROM Team WHERE ID = ?"), {hawks}).toString(), QStringLiteral("7"));
    const auto smith = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Num, WholeName, TeamID, Pos, Ord, Sex FROM Player WHERE RuvataID = '501'"));
    QCOMPARE(smith.size(), 1);
    QCOMPARE(smith.first(), (QVariantList {QStringLiteral("07"), QStringLiteral("Al Smith, Jr."), hawks, 6, 1, "M"}));
    QCOMPARE(value(QStringLiteral("SELECT Num || '/' || coalesce(Sex, '-') FROM Player WHERE RuvataID = '502'")),
        QVariant(QStringLiteral("12/-")));
    const auto sched = APPGLOB::gDatabase.queryRows(QStringLiteral(
        "SELECT Status, WhenPlayed, JulDate, WhenPlayedTime, ATeamID, HTeamID, Location FROM Game WHERE RuvataID = "
        "'900'"));
    QCOMPARE(sched.first(),
        (QVariantList {"Sched", "2026-05-17", 46159, "6:30 PM", hawks, owls, QStringLiteral("Main Field")}));
    const auto played = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Status, AR, HR, WinningTeamID, HandEntered FROM Game WHERE RuvataID = '901'"));
    // The record names the Owls, but its runs say the Hawks at home won 5-3: the standings count the
    // runs, as finalizing and Calc do, and the winner recorded is the outcome counted.
    QCOMPARE(played.first(), (QVariantList {"Final", 3, 5, hawks, 0}));
    QCOMPARE(value(QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses || '-' || Ties, ', ') "
                                  "FROM (SELECT * FROM Team ORDER BY Name)"))
                 .toString(),
        QStringLiteral("Hawks 1-0-0, Owls 0-1-0"));

    const QStringList first = snapshot();
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(path));
    QCOMPARE(snapshot(), first);
}

// Catches a record that adds a second row where it should update the one its id names, or an id
// with leading zeros taken as another team.
void tst_frmImportRoster::aChangedNameUpdatesTheRowItNames()
{
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile(SEASON)));
    const qint32 hawks = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Hawks'")).toInt();
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile({QStringLiteral(R"(2,"0007","12","Hawks II","Lee","Springfield","Kim","")"),
        QStringLiteral(R"(3,"501","Smith","Al","7","7","6","1","R","R","M")")})));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);
    QCOMPARE(
        value(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {hawks}).toString(), QStringLiteral("Hawks II"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Player")).toInt(), 2);
    QCOMPARE(value(QStringLiteral("SELECT WholeName || '/' || Num FROM Player WHERE RuvataID = '501'")).toString(),
        QStringLiteral("Al Smith/7"));
}

void tst_frmImportRoster::aDamagedFileChangesNothing_data()
{
    QTest::addColumn<QStringList>("tail"); // lines after a valid season
    QTest::addColumn<QByteArray>("bytes"); // raw bytes after them
    QTest::addColumn<QString>("reason"); // the message after the line number
    QTest::newRow("short player line") << QStringList {QStringLiteral(R"(3,"503","Doe","Jo")")} << QByteArray()
                                       << QStringLiteral("a player record needs 11 fields; the line has 4.");
    QTest::newRow("unknown record type") << QStringList {QStringLiteral(R"(7,"1","2")")} << QByteArray()
                                         << QStringLiteral("the record type 7 is unknown.");
    QTest::newRow("binary bytes") << QStringList() << QByteArray("1,\"13\",\"So\x01uth\",\"7\",\"\"\r\n")
                                  << QStringLiteral("the line holds control or binary bytes.");
    QTest::newRow("a NUL byte") << QStringList() << QByteArray("1,\"13\",\"So", 10) + QByteArray(1, '\0') + "\"\r\n"
                                << QStringLiteral("the line holds control or binary bytes.");
    QTest::newRow("huge field") << QStringList {QStringLiteral(R"(1,"13","%1","7","")").arg(QString(300, u'x'))}
                                << QByteArray() << QStringLiteral("field 3 (name) is longer than 255 characters.");
    QTest::newRow("unquoted field") << QStringList {QStringLiteral(R"(1,"13",South,"7","")")} << QByteArray()
                                    << QStringLiteral("the line is not a record of quoted fields.");
    QTest::newRow("no date") << QStringList {QStringLiteral(
        R"(4,"902","0","0","2026-05-31","","12","7","12","8","0","")")}
                             << QByteArray() << QStringLiteral("field 5 is not a date (M/D/YYYY).");
    QTest::newRow("innings out of rule") << QStringList {QStringLiteral(R"(1,"13","South","40","")")} << QByteArray()
                                         << QStringLiteral("a league plays 3 to 12 innings.");
    QTest::newRow("unknown winner") << QStringList {QStringLiteral(
        R"(4,"902","1","0","5/31/2026","","12","7","12","8","99","")")}
                                    << QByteArray() << QStringLiteral("the winning team 99 is not known.");
    QTest::newRow("no service id") << QStringList {QStringLiteral(R"(2," 000","12","Jays","","","","")")}
                                   << QByteArray() << QStringLiteral("the team record has no service id.");
}

// Catches a damaged or hostile file imported in part (the records before the bad line kept), or
// refused without naming the line and what is wrong with it.
void tst_frmImportRoster::aDamagedFileChangesNothing()
{
    QFETCH(QStringList, tail);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QStringList before = snapshot();
    const QString path = writeFile(SEASON + tail, bytes);
    m_db.msg().expect(QStringLiteral("Error during import process\r\nLine %1: %2").arg(SEASON.size() + 1).arg(reason));
    QVERIFY(!runImport(path)); // the window stays open
    QCOMPARE(m_db.msg().titles().last(), QStringLiteral("Import from Ruvata"));
    QCOMPARE(snapshot(), before);
    QVERIFY(m_window->Frame1->isHidden());
}

void tst_frmImportRoster::anEmptyFileIsRefused_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("titles and blank lines")
        << QStringList {QStringLiteral("*1 Leagues"), QString(), QStringLiteral("* 3")};
    QTest::newRow("blanks only") << QStringList {QStringLiteral("   "), QString()};
    QTest::newRow("statistics only") << QStringList {SEASON.last()};
}

// Catches a download that holds no league, team, player or game (a failed download) reported as a
// complete import.
void tst_frmImportRoster::anEmptyFileIsRefused()
{
    QFETCH(QStringList, lines);
    const QStringList before = snapshot();
    m_db.msg().expect(QStringLiteral("Error during import process\r\nthe file holds no league, team, player or game "
                                     "records; the download may have failed. Nothing was changed."));
    QVERIFY(!runImport(writeFile(lines))); // the window stays open
    QVERIFY(!m_window->imported());
    QCOMPARE(snapshot(), before);
}

void tst_frmImportRoster::aNameThatIsNoFileIsRefusedAtOnce_data()
{
    QTest::addColumn<testsupport::SpecialFile>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("folder") << testsupport::SpecialFile::Folder << QStringLiteral(" is a folder, not a file.");
    QTest::newRow("pipe") << testsupport::SpecialFile::Pipe << QStringLiteral(" is not a regular file.");
}

// Catches the import freezing in the open of a pipe named like the download (the file dialog offers
// it), or a folder told as an error number.
void tst_frmImportRoster::aNameThatIsNoFileIsRefusedAtOnce()
{
    QFETCH(testsupport::SpecialFile, kind);
    QFETCH(QString, told);
    const QString path = m_db.filePath(QStringLiteral("ROSTER.RUV"));
    QCOMPARE(testsupport::makeSpecialFile(path, kind), std::string());
    const QStringList before = snapshot();
    m_db.msg().expect(path + told);
    const testsupport::TimeBound bound(std::chrono::seconds(20), "import of a name that is no file");
    QVERIFY(!runImport(path));
    QCOMPARE(m_db.msg().titles().last(), QStringLiteral("Import from Ruvata"));
    QCOMPARE(snapshot(), before);
}

void tst_frmImportRoster::aGameScoredHereIsLeftAlone_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("onBoard");
    QTest::addColumn<QString>("held"); // the held result the closing message names
    QTest::newRow("counted") << "Final" << false << "Final,  1,  2, a tie";
    QTest::newRow("in progress") << "In Prog" << false << "In Prog, without a result";
    QTest::newRow("scheduled, on the board") << "Sched" << true << "Sched, without a result";
}

// Catches a download record overwriting a game this installation scored or counted (its outcome
// would later be reversed wrongly), or the game on the board. A game scored here keeps its line
// score whatever else New Season purges. The closing message names it, the service's result differing.
void tst_frmImportRoster::aGameScoredHereIsLeftAlone()
{
    QFETCH(QString, status);
    QFETCH(bool, onBoard);
    QFETCH(QString, held);
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO Game (RuvataID, Status, AR, HR, WinningTeamID) VALUES ('901', ?, 1, 2, 0)"),
        {status});
    const auto gameId = qint32(APPGLOB::gDatabase.lastInsertId());
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Half) VALUES (?, 0, 1)"), {gameId});
    const QStringList games = snapshot().filter(QStringLiteral("Game:"));
    // A game without day or teams, as no window writes one.
    m_db.msg().expect(COMPLETE + KEPT
        + QStringLiteral("Game ID %1,  at : held here as %2; the service has Final, Owls 3, Hawks 5, won by Owls.")
              .arg(gameId)
              .arg(held));
    QVERIFY(runImport(writeFile(SEASON), onBoard ? gameId : 0));
    QCOMPARE(snapshot().filter(QStringLiteral("Game:")).first(), games.first());
}

// Catches the go-to button opening the upload page, or an address that is no web page handed to
// the desktop.
// Catches a download that gives two players of one team one jersey without a word, so that the user
// first learns of it when the line-up editor refuses the team's line-up.
void tst_frmImportRoster::twoPlayersOfATeamWithOneJerseyAreNamed()
{
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile(SEASON)));
    m_db.msg().expect(COMPLETE
        + QStringLiteral("\n\nThese players of one team now share a jersey number; the line-up editor will refuse "
                         "the team's line-up until each wears his own:\n#07 (Hawks): Al Smith, Jr.; Cy Young"));
    QVERIFY(runImport(writeFile({QStringLiteral(R"(3,"503","Young","Cy","07","7","0","0","R","R","M")")})));
    const qint32 hawks = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Hawks'")).toInt();
    const roster::LineUpSave saved
        = roster::saveLineUp(hawks, roster::loadLineUp(hawks, roster::LineUpSort::Name), 0, 0);
    QVERIFY(saved.refused.has_value());
    QVERIFY(saved.refused->message.startsWith(QStringLiteral("Number already in use!\n#07 would be worn by:")));
    // A download that writes neither wearer names nothing.
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile({QStringLiteral(R"(2,"8","12","Owls","","","","")")})));
    // Twelve shared jerseys: the first ten by name, and how many more.
    QStringList twelve;
    QStringList named;
    for (int i = 0; i < 24; ++i) {
        twelve << QStringLiteral(R"(3,"%1","P%1","Al","%2","8","0","0","R","R","M")").arg(700 + i).arg(40 + i / 2);
        if (i % 2 == 0 && i < 20) {
            named << QStringLiteral("#%1 (Owls): Al P%2; Al P%3").arg(40 + i / 2).arg(700 + i).arg(701 + i);
        }
    }
    m_db.msg().expect(COMPLETE
        + QStringLiteral("\n\nThese players of one team now share a jersey number; the line-up editor will refuse "
                         "the team's line-up until each wears his own:\n")
        + named.join(u'\n') + QStringLiteral("\nand 2 more"));
    QVERIFY(runImport(writeFile(twelve)));
}

// Catches a game entered here that the download keeps while the service records another result
// for it kept without a word: the upload would send the held result again, and installations that
// only download show the service's.
void tst_frmImportRoster::aKeptGameTheServiceCorrectsIsNamed()
{
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile(SEASON)));
    // The scheduled game's final score, typed in the game window, its players' statistics made.
    const qint32 game = value(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = '900'")).toInt();
    std::optional<games::GameEdit> edit = games::loadGame(game);
    QVERIFY(edit);
    edit->ar = 2;
    edit->hr = 1;
    games::saveGame(*edit);
    QVERIFY(games::prepareHandStats(game));

    QStringList corrected = SEASON;
    corrected.replaceInStrings(QStringLiteral(R"(4,"900","0","0")"), QStringLiteral(R"(4,"900","2","4")"));
    corrected.replaceInStrings(QStringLiteral(R"("8","0","Main Field")"), QStringLiteral(R"("8","8","Main Field")"));
    const QString named = COMPLETE + KEPT
        + QStringLiteral("Game ID %1, Hawks at Owls on 5/17/2026 at 6:30 PM: held here as Final, Hawks 2, Owls 1, won "
                         "by Hawks; the service has Final, Hawks 2, Owls 4, won by Owls.")
              .arg(game);
    m_db.msg().expect(named);
    QVERIFY(runImport(writeFile(corrected)));
    QCOMPARE(value(QStringLiteral("SELECT Status || ' ' || AR || '-' || HR FROM Game WHERE ID = ?"), {game}).toString(),
        QStringLiteral("Final 2-1"));
    // The same file again names it again; the service's own result names nothing.
    m_db.msg().expect(named);
    QVERIFY(runImport(writeFile(corrected)));
    corrected.replaceInStrings(QStringLiteral(R"(4,"900","2","4")"), QStringLiteral(R"(4,"900","2","1")"));
    corrected.replaceInStrings(QStringLiteral(R"("8","8","Main Field")"), QStringLiteral(R"("8","7","Main Field")"));
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile(corrected)));
}

// Catches the service's played game added beside the game entered here at another time of its day
// (7:05 PM for 7:00 PM), counting it twice in the standings, or left out without a word.
void tst_frmImportRoster::aPlayedGameHeldAtAnotherTimeIsNotAddedButNamed()
{
    m_db.msg().expect(COMPLETE);
    QVERIFY(runImport(writeFile(SEASON)));
    games::GameEdit edit;
    edit.date = QStringLiteral("5/31/2026");
    edit.time = QStringLiteral("7:05 PM");
    edit.visitorId = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Hawks'")).toInt();
    edit.homeId = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Owls'")).toInt();
    edit.homeSide = QStringLiteral("L");
    edit.ar = 4;
    edit.hr = 2;
    const qint32 game = games::saveGame(edit);
    QVERIFY(games::prepareHandStats(game));
    const QString standings = QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses, ', ') FROM "
                                             "(SELECT * FROM Team ORDER BY ID)");
    const QString before = value(standings).toString();

    m_db.msg().expect(COMPLETE
        + QStringLiteral("\n\nThese played games of the service were not added, since a game held here at another time "
                         "may be each. Where it is, correct its time in the game window and download again:\nThe "
                         "service's game 902, Hawks at Owls on 5/31/2026 at 7:00 PM (Final, Hawks 4, Owls 2, won by "
                         "Hawks): game ID %1 of that day and teams, at 7:05 PM, held here without the service's id, "
                         "may be it.")
              .arg(game));
    QVERIFY(
        runImport(writeFile({QStringLiteral(R"(4,"902","4","2","5/31/2026","7:00 PM","12","7","12","8","7","")")})));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed LIKE '2026-05-31%'")).toInt(), 1);
    QCOMPARE(value(standings).toString(), before);
}

void tst_frmImportRoster::goToOpensTheFetchPageOnly()
{
    QList<QUrl> opened;
    const auto previous = platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    APPGLOB::gsWebAddr = QStringLiteral("https://upload.example/send");
    APPGLOB::gsWebAddrGet = QStringLiteral("https://fetch.example/rosters");
    m_window = new frmImportRoster({9, 0});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTest::mouseClick(m_window->cmdGoToRuvata, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl> {QUrl(QStringLiteral("https://fetch.example/rosters"))});
    QVERIFY(m_window->isVisible());

    APPGLOB::gsWebAddrGet = QStringLiteral("/usr/bin/xterm");
    m_db.msg().expectPrefix(QStringLiteral("The address to fetch rosters from is not a web page"));
    QTest::mouseClick(m_window->cmdGoToRuvata, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    platform::setUrlOpener(previous);
}

// Catches an import that keeps its progress bar off the display: the bar painted into a window that
// never reaches the screen while the import holds the window thread.
void tst_frmImportRoster::progressShowsWhileImporting()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs a display whose screen can be read back (run on X by under-x.sh)");
    }
    QStringList lines = SEASON;
    for (int i = 0; i < 200; ++i) {
        lines << QStringLiteral(R"(3,"%1","Player%1","Al","%1","7","0","0","R","R","M")").arg(600 + i);
    }
    const QString path = writeFile(lines);
    m_window = new frmImportRoster({9, 0});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    ScreenWatch watch(m_window);
    testsupport::ScopedDialogScript dialogs;
    dialogs->expectFile(path, FETCH_TITLE);
    m_db.msg().expect(COMPLETE);
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    QVERIFY(watch.barSeen > 0);
}

QTEST_MAIN(tst_frmImportRoster)
#include "tst_frmImportRoster.moc"
