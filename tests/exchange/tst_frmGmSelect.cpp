#include <algorithm>
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "exchange/RosterImport.h"
#include "exchange/ui/SendGameResults.h"
#include "exchange/ui/frmGmSelect.h"
#include "frame/AppGlob.h"
#include "games/ui/frmGameIncl.h"
#include "platform/Profile.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ShellOpen.h"
#include "roster/RosterWindows.h"
#include "support/UiTest.h"

using rostertest::RosterWindows;

namespace {

// For the life of the guard: a scratch current folder (where the upload file goes) and the pages the
// command opens recorded instead of opened, each answered as opened when the file exists by then.
class SendScratch
{
public:
    SendScratch()
        : m_before(QDir::currentPath())
    {
        QDir::setCurrent(m_work.path());
        m_previous = platform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return QFile::exists(QStringLiteral("Ruvata.txt"));
        });
    }

    ~SendScratch()
    {
        platform::setUrlOpener(m_previous);
        QDir::setCurrent(m_before);
    }

    QList<QUrl> opened;

private:
    QString m_before;
    QTemporaryDir m_work;
    platform::UrlOpener m_previous;
};

} // namespace

class tst_frmGmSelect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void markedGamesAreSentAsAList();
    void enterAnswersTheCurrentGameAsAList();
    void filterComesBackAfterARestart();
    void filterOfAnotherStatusListsNoGame();
    void gamesThatCannotBeReadAreReported();
    void rightClickOffersTheSortMenuWithCancel();
    void sendWritesTheFileAndOpensThePage();
    void selectionWithoutAGameWritesNothing();
    void namesTheCodePageCannotHoldAreAskedAbout();
    void clashingPlayerAndHisGameAreLeftOutAndNamed();

private:
    // Final games 1, 12, 15 and 20 and a scheduled game 13: newest first, 20 and 12 on one day (times
    // compared as text: 11:00 before 9:00).
    void addGames()
    {
        const struct
        {
            int id;
            const char* date;
            const char* time;
            const char* status;
        } games[] = {
            {1, "2024-04-01", "6:00", "Final"},
            {12, "2024-05-04", "9:00", "Final"},
            {13, "2024-05-10", "9:00", "Sched"},
            {15, "2024-04-20", "6:00", "Final"},
            {20, "2024-05-04", "11:00", "Final"},
        };

        for (const auto& g : games) {
            m_scratch->exec(
                QStringLiteral("INSERT INTO Game (ID, WhenPlayed, JulDate, WhenPlayedTime, Status, ATeamID, ALeagueID, "
                               "HTeamID, HLeagueID, AR, HR, WinningTeamID) VALUES (?, ?, julianday(?) - "
                               "julianday('1899-12-30'), ?, ?, 1, 1, 2, 1, 3, 2, 1)"),
                {g.id, QLatin1String(g.date), QLatin1String(g.date), QLatin1String(g.time), QLatin1String(g.status)});
        }
    }

    frmGmSelect& open()
    {
        m_window = std::make_unique<frmGmSelect>();
        testsupport::showWithFocusIn(*m_window, m_window->grdGames);
        return *m_window;
    }

    // The grid rows below the heading as "mark|date|time|visitor@home".
    QStringList rows() const
    {
        QStringList out;
        const platform::Grid* g = m_window->grdGames;
        for (int r = 1; r < g->rows(); ++r) {
            out << g->textMatrix(r, 0) + u'|' + g->textMatrix(r, 1) + u'|' + g->textMatrix(r, 2) + u'|'
                    + g->textMatrix(r, 3) + u'@' + g->textMatrix(r, 4);
        }
        return out;
    }

    int rowOf(qint32 gameId) const
    {
        const auto& ids = m_window->gameIds();
        return int(std::find(ids.begin(), ids.end(), gameId) - ids.begin());
    }

    void clickRow(qint32 gameId, bool twice = false)
    {
        platform::Grid* g = m_window->grdGames;
        const QPoint at = g->visualRect(g->model()->index(rowOf(gameId), 3)).center();
        // A double click is the first click of the pair, then the second that the system reports.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        }
    }

    void choose(QAction* item)
    {
        testsupport::chooseMenuItem(m_window->findChild<QMenuBar*>(), m_window->mnuSort, item);
    }

    std::unique_ptr<RosterWindows> m_scratch;
    std::unique_ptr<frmGmSelect> m_window;
};

void tst_frmGmSelect::init()
{
    m_scratch = std::make_unique<RosterWindows>();
}

void tst_frmGmSelect::cleanup()
{
    m_window.reset();
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches a game of another status listed, a date repeated on a run of one day, a click that leaves
// the current cell off the mark column, a mark lost by a refill, game 1 marked because game 12 is, or
// an answer not in the list form.
void tst_frmGmSelect::markedGamesAreSentAsAList()
{
    addGames();
    frmGmSelect& w = open();
    QCOMPARE(rows(),
        (QStringList {QStringLiteral(" |5/4/2024|11:00|Reds@Blues"),
            QStringLiteral(" ||9:00|Reds@Blues"),
            QStringLiteral(" |4/20/2024|6:00|Reds@Blues"),
            QStringLiteral(" |4/1/2024|6:00|Reds@Blues")}));
    QCOMPARE(w.grdGames->row(), 1); // the first game is current after the fill
    clickRow(12);
    QCOMPARE(w.grdGames->col(), 0);
    QTest::mouseClick(w.cmdToggle, Qt::LeftButton);
    clickRow(15, true);
    QCOMPARE(w.fmBuildExportList(), QStringLiteral(",12,15, "));

    choose(w.mnuIncludeAll); // already all: the list and the marks stay
    QVERIFY(w.mnuIncludeAll->isChecked() && !w.mnuIncludeSome->isChecked());
    QCOMPARE(w.grdGames->textMatrix(rowOf(1), 0), QStringLiteral(" "));
    QTest::mouseClick(w.cmdSelectAll, Qt::LeftButton);
    QTest::mouseClick(w.cmdClearAll, Qt::LeftButton);
    QCOMPARE(w.fmBuildExportList(), QString());
    clickRow(12);
    QTest::mouseClick(w.cmdToggle, Qt::LeftButton);
    clickRow(15);
    QTest::mouseClick(w.cmdToggle, Qt::LeftButton);
    QTest::mouseClick(w.cmdExport, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.answer().list, QStringLiteral(",12,15, "));
    QCOMPARE(w.answer().gameIds(), (std::vector<qint32> {12, 15}));
}

// Catches Enter answering a bare id, which the upload reads as no game, and Cancel answering a game.
void tst_frmGmSelect::enterAnswersTheCurrentGameAsAList()
{
    addGames();
    frmGmSelect& w = open();
    clickRow(15);
    QTest::mouseClick(w.cmdToggle, Qt::LeftButton);
    clickRow(20);
    QTest::keyClick(w.grdGames, Qt::Key_Return);
    QCOMPARE(w.answer().list, QStringLiteral(",20, "));
    QVERIFY(!w.isVisible());

    frmGmSelect& again = open();
    clickRow(20);
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    QCOMPARE(again.answer().list, QString());
}

// Catches a filter forgotten when the window closes, a day serial or status written wrongly to
// "tally.ini", or a window that opens again without the filter or its check mark.
void tst_frmGmSelect::filterComesBackAfterARestart()
{
    addGames();
    frmGmSelect& w = open();
    clickRow(1);
    QTest::mouseClick(w.cmdToggle, Qt::LeftButton);
    rostertest::whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<frmGameIncl*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->txtDate->text(), QString());
        QTest::keyClicks(dialog->txtDate, QStringLiteral("4/20/2024"));
        dialog->cboStatus->setCurrentIndex(dialog->cboStatus->findText(QStringLiteral("Final")));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    choose(w.mnuIncludeSome);
    QCOMPARE(w.gameIds(), (std::vector<qint32> {0, 20, 12, 15}));
    QVERIFY(w.mnuIncludeSome->isChecked() && !w.mnuIncludeAll->isChecked());
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);

    const platform::Profile ini;
    QCOMPARE(ini.readString(QStringLiteral("Game_Search"), QStringLiteral("Date")), QStringLiteral("45402"));
    QCOMPARE(ini.readString(QStringLiteral("Game_Search"), QStringLiteral("Status")), QStringLiteral("Final"));

    frmGmSelect& next = open();
    QCOMPARE(next.gameIds(), (std::vector<qint32> {0, 20, 12, 15}));
    QVERIFY(next.mnuIncludeSome->isChecked() && !next.mnuIncludeAll->isChecked());
    QString shown;
    rostertest::whenModalOpens([&shown](QWidget* modal) {
        auto* dialog = qobject_cast<frmGameIncl*>(modal);
        shown = dialog->txtDate->text() + u'|' + dialog->cboStatus->currentText();
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    });
    choose(next.mnuIncludeSome); // cancelled: nothing changes
    QCOMPARE(shown, QStringLiteral("4/20/2024|Final"));
    QCOMPARE(next.gameIds(), (std::vector<qint32> {0, 20, 12, 15}));
    choose(next.mnuIncludeAll);
    QCOMPARE(next.gameIds(), (std::vector<qint32> {0, 20, 12, 15, 1}));
    QVERIFY(next.mnuIncludeAll->isChecked() && !next.mnuIncludeSome->isChecked());
    next.close(); // the close box answers nothing and still keeps the filter
    QCOMPARE(next.answer().list, QString());
    QCOMPARE(ini.readString(QStringLiteral("Game_Search"), QStringLiteral("Status")), QStringLiteral("All"));
}

// Catches a status other than Final listing games the service would be sent.
void tst_frmGmSelect::filterOfAnotherStatusListsNoGame()
{
    addGames();
    platform::Profile ini;
    QVERIFY(ini.writeString(QStringLiteral("Game_Search"), QStringLiteral("Date"), QStringLiteral("abc")));
    QVERIFY(ini.writeString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("Sched")));
    frmGmSelect& w = open();
    QCOMPARE(w.gameIds(), (std::vector<qint32> {0, 0}));
    QVERIFY(w.mnuIncludeSome->isChecked());
    QTest::mouseClick(w.cmdExport, Qt::LeftButton);
    QCOMPARE(w.answer().list, QString());
}

// Catches a failed read of the games passed over in silence, or a window left without its blank row.
void tst_frmGmSelect::gamesThatCannotBeReadAreReported()
{
    m_scratch->exec(QStringLiteral("ALTER TABLE Game RENAME TO GameGone"));
    m_scratch->boxes().expectPrefix(QStringLiteral("Error filling search grid\r\n"));
    frmGmSelect& w = open();
    QCOMPARE(m_scratch->boxes().titles(), QStringList {QStringLiteral("Game Search")});
    QCOMPARE(w.gameIds(), (std::vector<qint32> {0, 0}));
    QTest::keyClick(w.grdGames, Qt::Key_Return);
    QCOMPARE(w.answer().list, QString());
}

// Catches the grid's pop-up menu without its Cancel item, or Cancel left on the menu bar's Sort menu.
void tst_frmGmSelect::rightClickOffersTheSortMenuWithCancel()
{
    addGames();
    frmGmSelect& w = open();
    bool cancelShown = false;
    QTimer::singleShot(100, &w, [&w, &cancelShown] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup == w.mnuSort);
        cancelShown = w.mnuCancel->isVisible() && w.mnuDash->isVisible();
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(w.mnuCancel).center());
    });
    platform::Grid* g = w.grdGames;
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->visualRect(g->model()->index(2, 3)).center());
    QVERIFY(cancelShown);
    QVERIFY(!w.mnuCancel->isVisible() && !w.mnuDash->isVisible());
    QVERIFY(w.mnuIncludeAll->isChecked() && !w.mnuIncludeSome->isChecked());
    QCOMPARE(w.gameIds().size(), size_t(5));
}

// Catches the command writing no file for chosen games, a page other than the service's (or no web
// page) opened, a page opened before the file is complete, or an empty address losing the file.
void tst_frmGmSelect::sendWritesTheFileAndOpensThePage()
{
    addGames();
    SendScratch scratch;
    rostertest::whenModalOpens([](QWidget* modal) {
        auto* select = qobject_cast<frmGmSelect*>(modal);
        QVERIFY(select);
        QTest::mouseClick(select->cmdToggle, Qt::LeftButton);
        QTest::mouseClick(select->cmdExport, Qt::LeftButton);
    });
    exchange::ui::sendGameResults(nullptr, QStringLiteral(" https://stats.example.org/upload "));
    QFile file(QStringLiteral("Ruvata.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.contains("\r\n4,\"20\",\"3\",\"2\",\"5/4/2024\",\"11:00\",\"1\",\"1\",\"1\",\"2\",\"1\"\r\n"));
    QVERIFY(!bytes.contains("\r\n4,\"12\""));
    QCOMPARE(scratch.opened, QList<QUrl> {QUrl(QStringLiteral("https://stats.example.org/upload"))});

    m_scratch->boxes().expect(
        QStringLiteral("The web site address \"file:///etc/hosts\" is not a web page (http or https).\r\n"
                       "Choose Setup to enter the desired Web Address"));
    rostertest::whenModalOpens([](QWidget* modal) {
        QTest::mouseClick(qobject_cast<frmGmSelect*>(modal)->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(qobject_cast<frmGmSelect*>(modal)->cmdExport, Qt::LeftButton);
    });
    exchange::ui::sendGameResults(nullptr, QStringLiteral("file:///etc/hosts"));
    QCOMPARE(scratch.opened.size(), 1);
    QVERIFY(QFile::remove(QStringLiteral("Ruvata.txt")));

    m_scratch->boxes().expect(
        QStringLiteral("Empty Web Site Address specified\r\nChoose Setup to enter the desired Web Address"));
    rostertest::whenModalOpens(
        [](QWidget* modal) { QTest::keyClick(qobject_cast<frmGmSelect*>(modal)->grdGames, Qt::Key_Enter); });
    exchange::ui::sendGameResults(nullptr, QStringLiteral("  "));
    QVERIFY(QFile::exists(QStringLiteral("Ruvata.txt")));
    QCOMPARE(scratch.opened.size(), 1);
}

// Catches a selection that names no game still writing a file and opening the page.
void tst_frmGmSelect::selectionWithoutAGameWritesNothing()
{
    SendScratch scratch;
    m_scratch->boxes().expect(QStringLiteral("The selection names no game: no file was written and nothing was sent."));
    rostertest::whenModalOpens([](QWidget* modal) {
        auto* select = qobject_cast<frmGmSelect*>(modal);
        QTest::mouseClick(select->cmdSelectAll, Qt::LeftButton); // the one empty row
        QTest::mouseClick(select->cmdExport, Qt::LeftButton);
    });
    exchange::ui::sendGameResults(nullptr, QStringLiteral("https://stats.example.org/upload"));
    QVERIFY(!QFile::exists(QStringLiteral("Ruvata.txt")));
    QVERIFY(scratch.opened.isEmpty());
}

// Catches names the upload's code page cannot hold sent as "?" without a word, a stop that still writes
// the file or opens the page, or a send that writes anything other than before.
void tst_frmGmSelect::namesTheCodePageCannotHoldAreAskedAbout()
{
    addGames();
    m_scratch->exec(QStringLiteral("UPDATE Team SET Name = CASE ID WHEN 1 THEN ? ELSE ? END, City = CASE ID WHEN 1 "
                                   "THEN 'Springfield' ELSE ? END"),
        {QStringLiteral("\u6771\u4eac Tigers"), QStringLiteral("\u5927\u962a Bears"), QStringLiteral("\u5927\u962a")});
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("\u5c71\u7530"));
    const qint64 tanaka = m_scratch->addPlayer(RosterWindows::BLUES, QStringLiteral("6"), QStringLiteral("Tanaka"));
    m_scratch->exec(
        QStringLiteral("UPDATE Player SET FirstName = ?1, WholeName = 'Tanaka, ' || ?1, \"Desc\" = ?2 WHERE ID = ?3"),
        {QStringLiteral("\u592a\u90ce"), QStringLiteral("\u2605 pitcher"), tanaka});
    // Accented Latin letters, the euro sign and curly quotes are all in the code page.
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("7"), QStringLiteral("M\u00fcller \u20ac \u201cJo\u201d"));
    const QString warning = QStringLiteral(
        "These names and texts hold characters that the upload file (Windows-1252) cannot carry; each would "
        "be sent as \"?\":\r\n"
        "Team \"\u5927\u962a Bears\": name, city\r\n"
        "Team \"\u6771\u4eac Tigers\": name\r\n"
        "Player \"Tanaka, \u592a\u90ce\" of \"\u5927\u962a Bears\": first name, description\r\n"
        "Player \"\u5c71\u7530\" of \"\u6771\u4eac Tigers\": last name\r\n"
        "\r\nSend the game results anyway? Choose No to correct them first.");
    auto sendGame20 = [] {
        rostertest::whenModalOpens([](QWidget* modal) {
            auto* select = qobject_cast<frmGmSelect*>(modal);
            QVERIFY(select);
            QTest::mouseClick(select->cmdToggle, Qt::LeftButton);
            QTest::mouseClick(select->cmdExport, Qt::LeftButton);
        });
        exchange::ui::sendGameResults(nullptr, QStringLiteral("https://stats.example.org/upload"));
    };

    SendScratch scratch;
    m_scratch->boxes().expect(warning, platform::MsgAnswer::No);
    sendGame20();
    QCOMPARE(m_scratch->boxes().pending(), 0);
    QCOMPARE(m_scratch->boxes().buttons().last(), platform::MsgButtons::YesNoDefaultNo);
    QVERIFY(!QFile::exists(QStringLiteral("Ruvata.txt")));
    QVERIFY(scratch.opened.isEmpty());

    m_scratch->boxes().expect(warning, platform::MsgAnswer::Yes);
    sendGame20();
    QCOMPARE(m_scratch->boxes().pending(), 0);
    QFile file(QStringLiteral("Ruvata.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\r\n2,\"2\",\"1\",\"?? Bears\",\"\",\"??\",\"\",\"\"\r\n"));
    QVERIFY(bytes.contains("\r\n2,\"1\",\"1\",\"?? Tigers\",\"\",\"Springfield\",\"\",\"\"\r\n"));
    QVERIFY(bytes.contains(",\"M\xfc"
                           "ller \x80 \x93Jo\x94\","));
    QCOMPARE(scratch.opened.size(), 1);
}

// Catches the whole upload refused (a dead end: no window gives a player a service id) for a player
// added here whose number the service has for another player, that player sent under the other's
// number, or his game sent without him.
void tst_frmGmSelect::clashingPlayerAndHisGameAreLeftOutAndNamed()
{
    addGames();
    const qint64 newman = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Newman"));
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, StatAtBats) VALUES (12, ?, ?, 3)"),
        {RosterWindows::REDS, newman});
    // The service's player of that number, downloaded onto its own team.
    const exchange::RosterImportResult download = exchange::importRosterFile(APPGLOB::gDatabase,
        QStringLiteral("3,\"%1\",\"Oldman\",\"Otto\",\"9\",\"300\",\"1\",\"9\",\"R\",\"R\",\"M\"\r\n")
            .arg(newman)
            .toLatin1(),
        {9, 0});
    QVERIFY2(download.ok, qPrintable(download.message));

    SendScratch scratch;
    m_scratch->boxes().expect(
        QStringLiteral("The other games were written; these were left out:\r\n"
                       "Player \"Newman\" of \"Reds\" was left out: he has no service id, and his number here, %1, "
                       "is the service's player id of Player \"Otto Oldman\" of \"Auto-generated Team\".\r\n"
                       "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it holds the statistics of Player "
                       "\"Newman\" of \"Reds\".\r\n\r\n"
                       "A row without service id goes to the service under its number here. These are sent once the "
                       "service has them and a roster download has given them their ids.")
            .arg(newman));
    rostertest::whenModalOpens([](QWidget* modal) {
        QTest::mouseClick(qobject_cast<frmGmSelect*>(modal)->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(qobject_cast<frmGmSelect*>(modal)->cmdExport, Qt::LeftButton);
    });
    exchange::ui::sendGameResults(nullptr, QStringLiteral("https://stats.example.org/upload"));
    QCOMPARE(m_scratch->boxes().pending(), 0);
    QFile file(QStringLiteral("Ruvata.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("\r\n4,\"12\""));
    QVERIFY(bytes.contains("\r\n4,\"20\""));
    QVERIFY(!bytes.contains("Newman"));
    QCOMPARE(scratch.opened.size(), 1);
}

QTEST_MAIN(tst_frmGmSelect)
#include "tst_frmGmSelect.moc"
