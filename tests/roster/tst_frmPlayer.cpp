/*
 * Drives a frmPlayer window with simulated keys and clicks, then checks both the widgets and the
 * rows that the window writes. init gives each test, and each data row, a fresh RosterWindows
 * scratch; its boxes() expects message boxes, and a box must be expected before the click that
 * raises it. cleanup destroys the window before the scratch and fails the test if any expected box
 * is still pending. Modal dialogs (frmTrade, frmNewStat) are answered by
 * rostertest::whenModalOpens callbacks, which are set before the click that opens them.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "RosterWindows.h"
#include "frame/AppGlob.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmTrade.h"
#include "statistics/ui/frmNewStat.h"

using rostertest::RosterWindows;

class tst_frmPlayer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playersAreAddedWithTheirChecks();
    void editKeepsOrRefusesTheNumber();
    void letterBoxesTakeTheirLetters();
    void failedSaveKeepsTheFields();
    void deleteHidesThePlayerAndTakesHisStatistics();
    void tradeMovesThePlayerAndLeavesHisStatistics();
    void cancelledTradeChangesNothing();
    void viewStatsTellsHisTeamsApart_data();
    void viewStatsTellsHisTeamsApart();
    void viewOnlyClosesWithoutWriting();

private:
    // Replaces any earlier window, so a test that calls open twice destroys the first window.
    // teamId chooses the roster; a non-zero viewPlayer opens one player for viewing only.
    frmPlayer& open(qint32 teamId = RosterWindows::REDS, qint64 viewPlayer = 0)
    {
        m_window = std::make_unique<frmPlayer>(teamId, viewPlayer);
        m_window->show();
        m_window->activateWindow();
        // QVERIFY returns from the function it sits in, and open must return a reference. Inside
        // the lambda, a failed wait is recorded without leaving open.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }();
        return *m_window;
    }

    // Sends one key event per character, so the box's filters act as they do for a user; for
    // example, "9x" typed into the number box leaves "9".
    void type(QWidget* box, const QString& text)
    {
        QTest::keyClicks(box, text);
    }

    void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Fails unless exactly one row has that exact text, then clicks the row's centre. A filled
    // last-name box afterwards shows that the click loaded the player into the fields.
    void select(const QString& wholeName)
    {
        QListWidget* list = m_window->lstPlayers;
        const auto found = list->findItems(wholeName, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QCOMPARE(m_window->txtLName->text().isEmpty(), false);
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < m_window->lstPlayers->count(); ++i) {
            names << m_window->lstPlayers->item(i)->text();
        }
        return names;
    }

    // columns is pasted into the SQL, so a caller can pass an expression such as a ||
    // concatenation. The whole name is bound as a parameter, so quotes and commas in it cannot
    // break the query.
    QString player(const QString& columns, const QString& wholeName)
    {
        return m_scratch
            ->value(
                QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Player WHERE WholeName = ?"), {wholeName})
            .toString();
    }

    std::unique_ptr<RosterWindows> m_scratch;
    // Declared after m_scratch, so on destruction the window goes first.
    std::unique_ptr<frmPlayer> m_window;
};

void tst_frmPlayer::init()
{
    // A new scratch for every test function and every data row, so no rows or expectations carry
    // over between them.
    m_scratch = std::make_unique<RosterWindows>();
}

void tst_frmPlayer::cleanup()
{
    // The window goes before the scratch, so it closes while the scratch still exists.
    m_window.reset();
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

// Catches a player saved without his number or last name, a number worn twice in the team, a whole
// name built wrongly, a name with quotes or commas mangled, or a new player without his season row.
void tst_frmPlayer::playersAreAddedWithTheirChecks()
{
    // Jones already wears 9, so the 9 typed later must clash.
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("9"), QStringLiteral("Jones"));
    frmPlayer& w = open();
    // OK stays disabled until a last name is typed.
    QVERIFY(!w.cmdOK->isEnabled());
    type(w.txtLName, QStringLiteral("Smith"));
    QVERIFY(w.cmdOK->isEnabled());
    m_scratch->boxes().expect(QStringLiteral("Player Number Required!"));
    click(w.cmdOK);
    QCOMPARE(QApplication::focusWidget(), w.txtNo);
    // The box drops the x and keeps "9", which is Jones's number.
    type(w.txtNo, QStringLiteral("9x"));
    QCOMPARE(w.txtNo->text(), QStringLiteral("9"));
    m_scratch->boxes().expect(QStringLiteral("Number already in use!"));
    click(w.cmdOK);
    w.txtNo->clear();
    // The leading zero must survive; the row is checked below as "07…".
    type(w.txtNo, QStringLiteral("07"));
    w.txtLName->clear();
    m_scratch->boxes().expect(QStringLiteral("Player Last Name Required!"));
    click(w.cmdOK);
    QCOMPARE(QApplication::focusWidget(), w.txtLName);
    type(w.txtLName, QStringLiteral("Smith"));
    // The leading spaces do not reach the listed whole name "Smith, Ann".
    type(w.txtFName, QStringLiteral("  Ann"));
    click(w.cmdOK);
    QCOMPARE(listed(), (QStringList {QStringLiteral("Jones"), QStringLiteral("Smith, Ann")}));
    // The five columns are joined: Num "07", then defaults for the blank boxes, Bats "R", Throws
    // "R", Sex "M", Age "0", giving "07RRM0".
    QCOMPARE(player(QStringLiteral("Num || Bats || Throws || Sex || Age"), QStringLiteral("Smith, Ann")),
        QStringLiteral("07RRM0"));
    // The new player needs exactly one season row: GameID 0, EventID 0, Period 'YTD'.
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD"),
                 QStringLiteral("PlayerID = (SELECT ID FROM Player WHERE Name = 'Smith') AND GameID = 0 AND "
                                "EventID = 0 AND Period = 'YTD'")),
        1);
    // A successful add empties the fields for the next player.
    QVERIFY(w.txtLName->text().isEmpty());
    QVERIFY(w.playerSaved());

    type(w.txtLName, QStringLiteral("O'Neil, Jr"));
    type(w.txtFName, QStringLiteral("Mary \"Mo\""));
    type(w.txtNo, QStringLiteral("12"));
    click(w.cmdOK);
    // The whole name is last name, comma and space, then first name, with the apostrophe, comma
    // and quotes kept as typed.
    select(QStringLiteral("O'Neil, Jr, Mary \"Mo\""));
    QCOMPARE(w.txtNo->text(), QStringLiteral("12"));

    click(w.cmdNew);
    QVERIFY(w.txtNo->text().isEmpty());
    type(w.txtLName, QStringLiteral("BAKER"));
    type(w.txtNo, QStringLiteral("5"));
    // The all-caps warning is shown, but the save still goes through.
    m_scratch->boxes().expect(QStringLiteral("It is recommended that the player's name NOT be all capital letters"));
    click(w.cmdOK);
    QVERIFY(listed().contains(QStringLiteral("BAKER")));
}

// Catches an edit refused for keeping its own number, or allowed to take another player's; a
// number worn only by a deleted player is free.
void tst_frmPlayer::editKeepsOrRefusesTheNumber()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("6"), QStringLiteral("Baker"));
    const qint64 gone = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("8"), QStringLiteral("Gone"));
    // DeleteCode -1 marks Gone as deleted: he is left out of the list, and his number 8 is free.
    m_scratch->exec(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE ID = ?"), {gone});
    frmPlayer& w = open();
    QCOMPARE(listed(), (QStringList {QStringLiteral("Able"), QStringLiteral("Baker")}));
    select(QStringLiteral("Baker"));
    // Selecting a player alone does not enable OK; an edit has to follow.
    QVERIFY(!w.cmdOK->isEnabled());
    type(w.txtDesc, QStringLiteral("lefty"));
    click(w.cmdOK);
    // Desc is quoted as an identifier in the SQL; "lefty6" shows the description stored and the
    // number unchanged.
    QCOMPARE(player(QStringLiteral("\"Desc\" || Num"), QStringLiteral("Baker")), QStringLiteral("lefty6"));
    select(QStringLiteral("Baker"));
    w.txtNo->clear();
    type(w.txtNo, QStringLiteral("5"));
    m_scratch->boxes().expect(QStringLiteral("Number already in use!"));
    click(w.cmdOK);
    w.txtNo->clear();
    // 8 is accepted because only the deleted Gone wears it.
    type(w.txtNo, QStringLiteral("8"));
    click(w.cmdOK);
    QCOMPARE(player(QStringLiteral("Num"), QStringLiteral("Baker")), QStringLiteral("8"));
    // Three rows remain: the edit updated Baker in place, and Gone's row is hidden, not removed.
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), 3);
}

// Catches a letter box that takes any key or keeps small letters.
void tst_frmPlayer::letterBoxesTakeTheirLetters()
{
    frmPlayer& w = open();
    type(w.txtBats, QStringLiteral("s"));
    QCOMPARE(w.txtBats->text(), QStringLiteral("S"));
    // Expected for the Throws box, which refuses the x below and stays empty.
    m_scratch->boxes().expect(QStringLiteral("Must enter L, R, or blank"));
    type(w.txtThrows, QStringLiteral("x"));
    QCOMPARE(w.txtThrows->text(), QString());
    m_scratch->boxes().expect(QStringLiteral("Must enter M, F, or blank"));
    // The r is refused with the message above; the f that follows is taken and upper-cased.
    type(w.txtGender, QStringLiteral("r"));
    type(w.txtGender, QStringLiteral("f"));
    QCOMPARE(w.txtGender->text(), QStringLiteral("F"));
    m_scratch->boxes().expect(QStringLiteral("Must enter L, R, S, or blank"));
    w.txtBats->clear();
    // A digit is not a batting letter and raises the L, R, S message.
    type(w.txtBats, QStringLiteral("1"));
    // The age box keeps only digits: "1a2" becomes "12".
    type(w.txtAge, QStringLiteral("1a2"));
    QCOMPARE(w.txtAge->text(), QStringLiteral("12"));
}

// Catches a failed save that empties the fields (the typing lost) or claims a save.
void tst_frmPlayer::failedSaveKeepsTheFields()
{
    // The trigger makes every StatsYTD insert fail, so the season row of a new player cannot be
    // written.
    m_scratch->exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON StatsYTD BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    frmPlayer& w = open();
    type(w.txtLName, QStringLiteral("Smith"));
    type(w.txtNo, QStringLiteral("4"));
    // Only the start of the message is matched; the database's error text follows it.
    m_scratch->boxes().expectPrefix(QStringLiteral("Error adding new player\n\r"));
    click(w.cmdOK);
    QCOMPARE(w.txtLName->text(), QStringLiteral("Smith"));
    QCOMPARE(w.txtNo->text(), QStringLiteral("4"));
    // No Player row is left: the player insert does not survive when its season row fails.
    QCOMPARE(m_scratch->count(QStringLiteral("Player")), 0);
    QVERIFY(!w.playerSaved());
}

// Catches a delete that removes the row, keeps his statistics, or leaves him in the list.
void tst_frmPlayer::deleteHidesThePlayerAndTakesHisStatistics()
{
    const qint64 able = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("6"), QStringLiteral("Baker"));
    // One game row and one season row, both for Able, so the delete has statistics to remove.
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, ?)"), {able});
    m_scratch->exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID) VALUES (0, 1, ?)"), {able});
    frmPlayer& w = open();
    // Matched exactly as the window words it, spelling included.
    m_scratch->boxes().expect(QStringLiteral("Selet a player before trying to delete."));
    click(w.cmdDelete);
    select(QStringLiteral("Able"));
    // Answering No must leave Able in the list.
    m_scratch->boxes().expect(QStringLiteral("Delete This Player?"), platform::MsgAnswer::No);
    click(w.cmdDelete);
    QCOMPARE(listed().size(), 2);
    m_scratch->boxes().expect(QStringLiteral("Delete This Player?"), platform::MsgAnswer::Yes);
    click(w.cmdDelete);
    QCOMPARE(listed(), QStringList {QStringLiteral("Baker")});
    // The row stays with DeleteCode -1 rather than being removed.
    QCOMPARE(m_scratch->value(QStringLiteral("SELECT DeleteCode FROM Player WHERE ID = ?"), {able}).toInt(), -1);
    QCOMPARE(m_scratch->count(QStringLiteral("Stats")), 0);
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD")), 0);
    // A delete does not count as a saved player.
    QVERIFY(!w.playerSaved());
}

// Catches a trade that moves his statistics of games already played, or keeps him in the old team's
// list.
void tst_frmPlayer::tradeMovesThePlayerAndLeavesHisStatistics()
{
    const qint64 able = m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    // Only FirstName changes, so the list still shows "Able" while the trade dialog must show
    // "Able, Al".
    m_scratch->exec(QStringLiteral("UPDATE Player SET FirstName = 'Al' WHERE ID = ?"), {able});
    m_scratch->exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (1, 1, ?)"), {able});
    m_scratch->exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID) VALUES (0, 1, ?)"), {able});
    frmPlayer& w = open();
    select(QStringLiteral("Able"));
    QString shownPlayer;
    QString shownTeam;
    // Runs when the trade dialog opens. It records both labels, checks that Blues is offered
    // first, and presses OK.
    rostertest::whenModalOpens([&](QWidget* modal) {
        auto* trade = qobject_cast<frmTrade*>(modal);
        QVERIFY(trade);
        shownPlayer = trade->lblPlayer->text();
        shownTeam = trade->lblCurTeam->text();
        QCOMPARE(trade->cboTeam->currentText(), QStringLiteral("Blues"));
        QTest::mouseClick(trade->cmdOK, Qt::LeftButton);
    });
    // The confirmation comes before the dialog; Yes lets the dialog open.
    m_scratch->boxes().expect(
        QStringLiteral("This player is about to be traded?\r\nContinue?"), platform::MsgAnswer::Yes);
    click(w.cmdTrade);
    QCOMPARE(shownPlayer, QStringLiteral("Able, Al"));
    QCOMPARE(shownTeam, QStringLiteral("Reds"));
    QVERIFY(listed().isEmpty());
    // Able now belongs to team 2, while his game and season rows keep TeamID 1.
    QCOMPARE(m_scratch->count(QStringLiteral("Player"), QStringLiteral("TeamID = 2")), 1);
    QCOMPARE(m_scratch->count(QStringLiteral("Stats"), QStringLiteral("TeamID = 1")), 1);
    QCOMPARE(m_scratch->count(QStringLiteral("StatsYTD"), QStringLiteral("TeamID = 1")), 1);
}

// Catches a cancelled dialog treated as a choice.
void tst_frmPlayer::cancelledTradeChangesNothing()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    frmPlayer& w = open();
    // Trade with nothing selected only shows this message.
    m_scratch->boxes().expect(QStringLiteral("Selet a player before trying to trade."));
    click(w.cmdTrade);
    select(QStringLiteral("Able"));
    // Cancel in the dialog must not move the player, even though the confirmation above was
    // answered Yes.
    rostertest::whenModalOpens(
        [](QWidget* modal) { QTest::mouseClick(qobject_cast<frmTrade*>(modal)->cmdCancel, Qt::LeftButton); });
    m_scratch->boxes().expect(
        QStringLiteral("This player is about to be traded?\r\nContinue?"), platform::MsgAnswer::Yes);
    click(w.cmdTrade);
    QCOMPARE(m_scratch->count(QStringLiteral("Player"), QStringLiteral("TeamID = 1")), 1);
}

void tst_frmPlayer::viewStatsTellsHisTeamsApart_data()
{
    QTest::addColumn<QString>("lastName"); // of the traded player, Abel's in the first rows
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("blues"); // the name the Blues go by
    QTest::addColumn<QString>("player");
    // The team whose window is opened; Abel is found on the Blues' roster, Baker on the Reds'.
    QTest::addColumn<qint32>("team");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("season rows of two teams")
        << QStringLiteral("Abel") << QStringLiteral("Pat") << QStringLiteral("Blues") << QStringLiteral("Abel, Pat")
        << RosterWindows::BLUES
        << QStringList {QStringLiteral("Abel, Pat \u2013 Reds"), QStringLiteral("Abel, Pat \u2013 Blues")};
    // Baker was never traded, so his one entry carries no team name.
    QTest::newRow("season row of one team")
        << QStringLiteral("Abel") << QStringLiteral("Pat") << QStringLiteral("Blues") << QStringLiteral("Baker, Sam")
        << RosterWindows::REDS << QStringList {QStringLiteral("Baker, Sam")};
    // Long names test that an entry wraps within the list rather than hiding the team at its edge.
    QTest::newRow("long name and team")
        << QStringLiteral("Rodr\u00EDguez Hern\u00E1ndez") << QStringLiteral("Jos\u00E9")
        << QStringLiteral("Springfield Cardinals") << QStringLiteral("Rodr\u00EDguez Hern\u00E1ndez, Jos\u00E9")
        << RosterWindows::BLUES
        << QStringList {QStringLiteral("Rodr\u00EDguez Hern\u00E1ndez, Jos\u00E9 \u2013 Reds"),
               QStringLiteral("Rodr\u00EDguez Hern\u00E1ndez, Jos\u00E9 \u2013 Springfield Cardinals")};
}

// Catches a viewer of one player that lists his season rows of two teams under one name, with
// nothing to tell which is which, names the team of a player who has played for one, or shows an
// entry cut at the list's edge, where a long name leaves the team out of sight.
void tst_frmPlayer::viewStatsTellsHisTeamsApart()
{
    QFETCH(QString, lastName);
    QFETCH(QString, firstName);
    QFETCH(QString, blues);
    QFETCH(QString, player);
    QFETCH(qint32, team);
    QFETCH(QStringList, entries);
    // Abel plays for the Reds, is traded to the Blues and plays a game for them; his statistics of
    // that game are entered by hand.
    roster::PlayerRecord abel;
    abel.lastName = lastName;
    abel.firstName = firstName;
    abel.num = QStringLiteral("7");
    const qint64 abelId = roster::savePlayer(RosterWindows::REDS, abel);
    roster::PlayerRecord baker;
    baker.lastName = QStringLiteral("Baker");
    baker.firstName = QStringLiteral("Sam");
    baker.num = QStringLiteral("8");
    roster::savePlayer(RosterWindows::REDS, baker);
    // Each record is a copy. Only the Blues' copy is renamed and saved, and saveTeam must return
    // the same id.
    for (roster::TeamRecord t : roster::teams()) {
        if (t.id == RosterWindows::BLUES) {
            t.name = blues;
            QCOMPARE(roster::saveTeam(t), RosterWindows::BLUES);
        }
    }
    // Traded after his Reds record exists, so he has rows under both teams.
    roster::tradePlayer(abelId, RosterWindows::BLUES);
    games::GameEdit game;
    game.date = QStringLiteral("5/4/2024");
    game.visitorId = RosterWindows::REDS;
    game.homeId = RosterWindows::BLUES;
    game.homeSide = QStringLiteral("L");
    // The game has the Reds visiting the Blues, for whom Abel now plays.
    games::prepareHandStats(games::saveGame(game));

    frmPlayer& w = open(team);
    select(player);
    QStringList listed;
    QStringList cut;
    rostertest::whenModalOpens([&listed, &cut](QWidget* modal) {
        auto* viewer = qobject_cast<frmNewStat*>(modal);
        QVERIFY(viewer);
        QListWidget* list = viewer->lstStats;
        // The viewport width is the space an entry may take.
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            listed << text;
            // Whole within the list's width, on as many lines as it takes.
            const QRect item = list->visualItemRect(list->item(i));
            // The rectangle the text needs when wrapped at that width.
            const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, room, 0), Qt::TextWordWrap, text);
            // An entry counts as cut if its row runs past the edge, one word is wider than the
            // list, or the wrapped text is taller than its row.
            if (item.right() > room || needed.width() > room || needed.height() > item.height()) {
                cut << text;
            }
        }
        // Closing the viewer lets the click below return.
        viewer->reject();
    });
    click(w.cmdViewStats);
    // Order matters: the Reds entry comes before the Blues entry.
    QCOMPARE(listed, entries);
    QCOMPARE(cut, QStringList());
}

// Catches a view-only window that writes, lists other players, or cannot be closed by Esc.
void tst_frmPlayer::viewOnlyClosesWithoutWriting()
{
    m_scratch->addPlayer(RosterWindows::REDS, QStringLiteral("5"), QStringLiteral("Able"));
    const qint64 baker = m_scratch->addPlayer(RosterWindows::BLUES, QStringLiteral("6"), QStringLiteral("Baker"));
    // Team 0 with a player id opens Baker alone, view only, even though Able exists on the Reds.
    frmPlayer& w = open(0, baker);
    QCOMPARE(w.windowTitle(), QStringLiteral("Player Information - VIEW ONLY"));
    QCOMPARE(listed(), QStringList {QStringLiteral("Baker")});
    QCOMPARE(w.txtNo->text(), QStringLiteral("6"));
    type(w.txtDesc, QStringLiteral("changed"));
    // OK only closes the window: the typed description is not stored.
    click(w.cmdOK);
    QVERIFY(!w.isVisible());
    // ifnull makes a NULL description read as an empty string.
    QCOMPARE(player(QStringLiteral("ifnull(\"Desc\", '')"), QStringLiteral("Baker")), QString());
    QVERIFY(!w.playerSaved());

    frmPlayer& again = open(0, baker);
    // Esc pressed in a field closes the window.
    QTest::keyClick(again.txtDesc, Qt::Key_Escape);
    QVERIFY(!again.isVisible());
}

QTEST_MAIN(tst_frmPlayer)
#include "tst_frmPlayer.moc"
