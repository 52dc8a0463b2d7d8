/*
 * Tests the game-over dialog against a throwaway database seeded with two teams and three players,
 * with one game per test built by addGame. Each test puts a game ID in the dialog and shows it so
 * that it loads. It then drives the boxes with simulated keys and clicks, and checks the public
 * fields, the combo contents and the decisions handed over by Finalize. Message boxes are
 * scripted, and any failure the script reports fails the test. init and cleanup run around every
 * test, so each test starts with a fresh database, message script and dialog.
 */
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "ingame/ui/GameOverDialogPort.h"
#include "ingame/ui/frmGameOver.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

// Each private slot is one Qt Test case; init runs before each and cleanup after each.
class tst_frmGameOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsTheGameAndItsPitchers();
    void finalizeHandsOverTheChoices();
    void aTieDecidesNoPitcher();
    void correctedRunsDecideTheWinnerAgain();
    void backspaceAndDigitKeepTheChoices();
    void aTeamWithoutPitchersHasNothingSelected();
    void cancelAndTheCloseBoxAbandon();
    void enterInABoxDoesNotFinalize();
    void aMissingGameIsReported();
    void eachLoadStartsClean();
    void thePortAsksThroughTheDialog();

private:
    qint32 addGame(int ar, int hr);
    void load(qint32 gameId);
    static QStringList entries(const QComboBox* list);

    // Created in init and released by cleanup in reverse order, so the dialog goes before the
    // message script, database and directory it depends on.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<frmGameOver> m_dialog;
};

void tst_frmGameOver::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    // The schema comes from the catalogue after opening, so the Team, Player, Game and Play tables
    // exist before the seed rows below.
    m_db = std::make_unique<testsupport::TestDb>(true);
    APPGLOB::gDatabase.open(m_db->path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Visitors'), (2, 'Homers')"));
    db.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (31, 1, 'Vance'), (33, 1, 'Voss'), "
                              "(21, 2, 'Hale')"));
    // The dialog is built after the seed rows exist, but it reads no game until load sets an ID
    // and shows it.
    m_dialog = std::make_unique<frmGameOver>();
}

void tst_frmGameOver::cleanup()
{
    // The dialog is destroyed before the pending count is checked, so a box it shows while closing
    // is still counted against the script.
    m_dialog.reset();
    // A nonzero count means a box the test expected was never shown.
    QCOMPARE((*m_msg)->pending(), 0);
    m_msg.reset();
    APPGLOB::resetState();
    m_db.reset();
    m_work.reset();
}

// A game the visitors' Vance started and Voss finished, against the homers' Hale alone.
qint32 tst_frmGameOver::addGame(int ar, int hr)
{
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, ATeamID, HTeamID, AR, HR, AH, HH, AE, HE, "
                              "Comments, Status) VALUES ('2024-05-04', '7:05 PM', 1, 2, ?, ?, 7, 6, 1, 2, 'Sunny', "
                              "'In Prog')"),
        {ar, hr});
    // The Play rows below must carry this new game's ID, so it is read right after the Game
    // insert.
    const qint32 id = qint32(db.lastInsertId());
    // Pairs of codes and PlayerID. On "T" rows the ID is a team, on pitcher rows a player: Hale
    // (21) appears twice, Vance (31) once, and Voss (33) last.
    const char* const rows[][2]
        = {{"T", "1"}, {"P", "21"}, {"T", "2"}, {"P", "31"}, {"T", "1"}, {"P", "21"}, {"PD", "33"}};
    for (const auto& r : rows) {
        // Values are bound as text, so PlayerID holds strings such as '21'. The delete in
        // aTeamWithoutPitchersHasNothingSelected matches on that text.
        db.execute(QStringLiteral("INSERT INTO Play (GameID, Codes, PlayerID) VALUES (?, ?, ?)"),
            {id, QLatin1String(r[0]), QLatin1String(r[1])});
    }
    return id;
}

void tst_frmGameOver::load(qint32 gameId)
{
    // The ID must be in place before show, because the tests read the loaded boxes as soon as the
    // window is exposed.
    m_dialog->txtGameID->setText(QString::number(gameId));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

QStringList tst_frmGameOver::entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        // Renders each item as "text=data", so both the order and the ID behind every name are
        // compared. For example, the "None" entry renders as "None=0".
        out << QStringLiteral("%1=%2").arg(list->itemText(i)).arg(list->itemData(i).toInt());
    }
    return out;
}

// Catches a box, list or default choice loaded wrongly: the visitors won, so their latest pitcher
// is the winner (two pitchers: no complete game), the homers' only pitcher the loser with a complete
// game, and the save list opens on "None".
void tst_frmGameOver::loadsTheGameAndItsPitchers()
{
    load(addGame(5, 3));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Game Final Stats"));
    QCOMPARE(m_dialog->txtAwayTeam->text(), QStringLiteral("Visitors"));
    QCOMPARE(m_dialog->txtHomeTeam->text(), QStringLiteral("Homers"));
    QCOMPARE(m_dialog->txtAwayRuns->text(), QStringLiteral("5"));
    QCOMPARE(m_dialog->txtHE->text(), QStringLiteral("2"));
    // The stored '2024-05-04' and '7:05 PM' come back as month/day/year without leading zeros,
    // followed by the time.
    QCOMPARE(m_dialog->txtDateTime->text(), QStringLiteral("5/4/2024 7:05 PM"));
    QCOMPARE(m_dialog->txtComments->toPlainText(), QStringLiteral("Sunny"));
    QCOMPARE(m_dialog->WinningTeamID, 1);
    // Pitchers are listed latest first (Voss, then Vance), with "None" last.
    QCOMPARE(entries(m_dialog->cboWinner), (QStringList {"Voss=33", "Vance=31", "None=0"}));
    QCOMPARE(m_dialog->cboWinner->currentText(), QStringLiteral("Voss"));
    QCOMPARE(m_dialog->WinningPitcherID, 33);
    QVERIFY(!m_dialog->chkCompleteWin->isChecked());
    QCOMPARE(entries(m_dialog->cboLoser), (QStringList {"Hale=21", "None=0"}));
    QCOMPARE(m_dialog->LosingPitcherID, 21);
    QVERIFY(m_dialog->chkCompleteLoss->isChecked());
    // A ticked complete-game box is held as -1, an unticked one as 0.
    QCOMPARE(m_dialog->LossCompleteGame, qint16(-1));
    QCOMPARE(entries(m_dialog->cboSave), (QStringList {"None=0", "Voss=33", "Vance=31"}));
    QCOMPARE(m_dialog->SavePitcherID, 0);
}

// Catches a choice lost on the way to the finalize, or the dialog writing the Game row itself
// (the finalize must store it with the count, in one transaction).
void tst_frmGameOver::finalizeHandsOverTheChoices()
{
    const qint32 game = addGame(5, 3);
    load(game);
    m_dialog->cboSave->setFocus();
    // From "None", Down selects Voss (33), which the decisions must show as the save.
    QTest::keyClick(m_dialog->cboSave, Qt::Key_Down);
    QTest::mouseClick(m_dialog->chkCompleteWin, Qt::LeftButton);
    m_dialog->txtAE->selectAll();
    // Only the 3 survives in the field, so AE comes back as 3.
    QTest::keyClicks(m_dialog->txtAE, QStringLiteral("3x"));
    m_dialog->txtComments->selectAll();
    QTest::keyClicks(m_dialog->txtComments, QStringLiteral("Windy"));
    QTest::mouseClick(m_dialog->cmdSave, Qt::LeftButton);

    QCOMPARE(m_dialog->txtReturn->text(), QStringLiteral("OK"));
    QVERIFY(!m_dialog->isVisible());
    // The ID box is emptied after Finalize, so the next showing has to be given a new game.
    QCOMPARE(m_dialog->txtGameID->text(), QString());
    const statistics::GameOverDecisions d = m_dialog->decisions();
    QCOMPARE(d.WinningTeamID, 1);
    QCOMPARE(d.WinningPitcherID, 33);
    QCOMPARE(d.LosingPitcherID, 21);
    QCOMPARE(d.SavePitcherID, 33);
    QCOMPARE(d.WinCompleteGame, qint16(-1));
    QCOMPARE(d.LossCompleteGame, qint16(-1));
    QCOMPARE(d.winnerList, (QList<qint32> {33, 31, 0}));
    QCOMPARE(d.loserList, (QList<qint32> {21, 0}));
    QCOMPARE(d.AR, qint16(5));
    QCOMPARE(d.HR, qint16(3));
    QCOMPARE(d.AE, qint16(3));
    QCOMPARE(d.Comments, QStringLiteral("Windy"));
    // The stored AE is still the seeded 1 even though the dialog says 3.
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT AE FROM Game WHERE ID = ?"), {game}).toInt(), 1);
}

// Catches a tie stored with the home team as winner and its pitcher credited a win.
void tst_frmGameOver::aTieDecidesNoPitcher()
{
    load(addGame(4, 4));
    QCOMPARE(m_dialog->WinningTeamID, 0);
    // On a tie, the winner list holds the home side's pitchers and the loser list holds the
    // visitors'. Both start on "None".
    QCOMPARE(entries(m_dialog->cboWinner), (QStringList {"Hale=21", "None=0"}));
    QCOMPARE(entries(m_dialog->cboLoser), (QStringList {"Voss=33", "Vance=31", "None=0"}));
    QCOMPARE(m_dialog->cboWinner->currentText(), QStringLiteral("None"));
    QCOMPARE(m_dialog->cboLoser->currentText(), QStringLiteral("None"));
    QCOMPARE(m_dialog->WinningPitcherID, 0);
    QCOMPARE(m_dialog->LosingPitcherID, 0);
    QVERIFY(!m_dialog->chkCompleteWin->isChecked());
    QVERIFY(!m_dialog->chkCompleteLoss->isChecked());
    QTest::mouseClick(m_dialog->cmdSave, Qt::LeftButton);
    const auto d = m_dialog->decisions();
    // winnerList {21, 0} plus loserList {33, 31, 0} gives 5, each list carrying its "None" entry.
    QCOMPARE(d.winnerList.size() + d.loserList.size(), 5); // every pitcher still gets his game pitched
}

// Catches a winner and lists decided once from the loaded runs and left behind by a correction.
void tst_frmGameOver::correctedRunsDecideTheWinnerAgain()
{
    load(addGame(5, 3));
    m_dialog->txtHomeRuns->selectAll();
    // With the text selected, typing 9 goes straight from 3 to 9 and turns 5-3 into 5-9, so the
    // homers win. Hale, their only pitcher, gets the complete game, while the visitors' Voss, who
    // pitched last, takes the loss without one.
    QTest::keyClicks(m_dialog->txtHomeRuns, QStringLiteral("9"));
    QCOMPARE(m_dialog->WinningTeamID, 2);
    QCOMPARE(entries(m_dialog->cboWinner), (QStringList {"Hale=21", "None=0"}));
    QCOMPARE(m_dialog->WinningPitcherID, 21);
    QCOMPARE(m_dialog->WinCompleteGame, qint16(-1));
    QCOMPARE(entries(m_dialog->cboLoser), (QStringList {"Voss=33", "Vance=31", "None=0"}));
    QCOMPARE(m_dialog->LosingPitcherID, 33);
    QCOMPARE(m_dialog->LossCompleteGame, qint16(0));
    QCOMPARE(entries(m_dialog->cboSave), (QStringList {"None=0", "Hale=21"}));

    m_dialog->txtHomeRuns->selectAll();
    // 5-5 is a tie, so every decision falls back to zero.
    QTest::keyClicks(m_dialog->txtHomeRuns, QStringLiteral("5"));
    QCOMPARE(m_dialog->WinningTeamID, 0);
    QCOMPARE(m_dialog->WinningPitcherID, 0);
    QCOMPARE(m_dialog->LosingPitcherID, 0);
    QCOMPARE(m_dialog->WinCompleteGame, qint16(0));

    // A choice survives a correction that does not change the winner.
    m_dialog->txtHomeRuns->selectAll();
    // 5-1 returns the win to the visitors. Down then moves the winner from Voss to Vance (31).
    QTest::keyClicks(m_dialog->txtHomeRuns, QStringLiteral("1"));
    m_dialog->cboWinner->setFocus();
    QTest::keyClick(m_dialog->cboWinner, Qt::Key_Down);
    QCOMPARE(m_dialog->WinningPitcherID, 31);
    m_dialog->txtAwayRuns->selectAll();
    // 7-1 keeps the same winning team, so Vance stays chosen.
    QTest::keyClicks(m_dialog->txtAwayRuns, QStringLiteral("7"));
    QCOMPARE(m_dialog->WinningPitcherID, 31);
}

// Catches a correction typed as Backspace and a digit (5 -> 4 in a 5-3 game, the box briefly empty)
// throwing away the winner, save and complete game the scorekeeper chose.
void tst_frmGameOver::backspaceAndDigitKeepTheChoices()
{
    load(addGame(5, 3));
    m_dialog->cboWinner->setFocus();
    // Down moves the winner from Voss to Vance and the save from "None" to Voss.
    QTest::keyClick(m_dialog->cboWinner, Qt::Key_Down);
    m_dialog->cboSave->setFocus();
    QTest::keyClick(m_dialog->cboSave, Qt::Key_Down);
    QTest::mouseClick(m_dialog->chkCompleteWin, Qt::LeftButton);
    QCOMPARE(m_dialog->WinningPitcherID, 31);
    QCOMPARE(m_dialog->SavePitcherID, 33);
    QCOMPARE(m_dialog->WinCompleteGame, qint16(-1));

    m_dialog->txtAwayRuns->setFocus();
    QTest::keyClick(m_dialog->txtAwayRuns, Qt::Key_End);
    // Unlike a selected-text replacement, this leaves the box empty for one keystroke before the 4
    // arrives.
    QTest::keyClick(m_dialog->txtAwayRuns, Qt::Key_Backspace);
    QTest::keyClick(m_dialog->txtAwayRuns, Qt::Key_4);
    QCOMPARE(m_dialog->txtAwayRuns->text(), QStringLiteral("4"));
    QCOMPARE(m_dialog->WinningTeamID, 1);
    QCOMPARE(m_dialog->WinningPitcherID, 31);
    QCOMPARE(m_dialog->SavePitcherID, 33);
    QCOMPARE(m_dialog->WinCompleteGame, qint16(-1));
    QVERIFY(m_dialog->chkCompleteWin->isChecked());
    QCOMPARE(m_dialog->LosingPitcherID, 21);
    QTest::mouseClick(m_dialog->cmdSave, Qt::LeftButton);
    const auto d = m_dialog->decisions();
    QCOMPARE(d.WinningPitcherID, 31);
    QCOMPARE(d.SavePitcherID, 33);
    QCOMPARE(d.AR, qint16(4));
}

// Catches "None" shown as the losing pitcher of a team that has no pitcher rows: nothing is chosen.
void tst_frmGameOver::aTeamWithoutPitchersHasNothingSelected()
{
    const qint32 game = addGame(5, 3);
    // Removes both of Hale's pitcher rows and leaves the team rows ('1' and '2') untouched.
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Play WHERE GameID = ? AND PlayerID = '21'"), {game});
    load(game);
    QCOMPARE(entries(m_dialog->cboLoser), QStringList {"None=0"});
    // Index -1 means no entry is selected, not even "None".
    QCOMPARE(m_dialog->cboLoser->currentIndex(), -1);
    QCOMPARE(m_dialog->LosingPitcherID, 0);
    QVERIFY(!m_dialog->chkCompleteLoss->isChecked());
    QCOMPARE(m_dialog->cboWinner->currentText(), QStringLiteral("Voss"));
}

// Catches a cancelled or closed dialog answering "OK".
void tst_frmGameOver::cancelAndTheCloseBoxAbandon()
{
    load(addGame(5, 3));
    QTest::mouseClick(m_dialog->cmdCancel, Qt::LeftButton);
    QCOMPARE(m_dialog->txtReturn->text(), QStringLiteral("Cancel"));
    QVERIFY(!m_dialog->isVisible());
    // A new game is loaded into the same dialog, so the "Cancel" answer must be cleared by the
    // load.
    load(addGame(2, 1));
    QCOMPARE(m_dialog->txtReturn->text(), QString());
    // Closing by the close box leaves the answer empty rather than writing "Cancel".
    m_dialog->close();
    QCOMPARE(m_dialog->txtReturn->text(), QString());
}

// Catches Enter in a box finalizing the game: only the Finalize button does.
void tst_frmGameOver::enterInABoxDoesNotFinalize()
{
    load(addGame(5, 3));
    // Includes a line edit, combo, check box and the Finalize button itself. Each of these must
    // swallow both Return and the keypad's Enter.
    const QList<QWidget*> boxes {m_dialog->txtAwayRuns,
        m_dialog->txtHE,
        m_dialog->txtDateTime,
        m_dialog->cboWinner,
        m_dialog->chkCompleteWin,
        m_dialog->cmdSave};
    for (QWidget* box : boxes) {
        box->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(box, key);
            // The object name in the failure message tells which widget let Enter through.
            QVERIFY2(m_dialog->isVisible(), qPrintable(box->objectName()));
            QCOMPARE(m_dialog->txtReturn->text(), QString());
        }
    }
    QTest::mouseClick(m_dialog->cmdSave, Qt::LeftButton);
    QCOMPARE(m_dialog->txtReturn->text(), QStringLiteral("OK"));
    QVERIFY(!m_dialog->isVisible());
}

// Catches a missing game ending the program or letting Finalize through.
void tst_frmGameOver::aMissingGameIsReported()
{
    (*m_msg)->expect(QStringLiteral("Error loading the game\r\n10002:  The game (ID 99) is not in the database."));
    // Game 99 was never inserted; the scripted box expects the exact text, including the \r\n.
    load(99);
    // The error box uses the dialog's own title.
    QCOMPARE((*m_msg)->titles().last(), QStringLiteral("Game Final Stats"));
    QVERIFY(!m_dialog->cmdSave->isEnabled());
    QCOMPARE(m_dialog->txtAwayRuns->text(), QString());
    QTest::mouseClick(m_dialog->cmdCancel, Qt::LeftButton);
    QCOMPARE(m_dialog->txtReturn->text(), QStringLiteral("Cancel"));
}

// Catches a tick, selection or value of an earlier showing reaching the next game.
void tst_frmGameOver::eachLoadStartsClean()
{
    load(addGame(5, 3));
    m_dialog->cboSave->setFocus();
    QTest::keyClick(m_dialog->cboSave, Qt::Key_Down);
    QTest::mouseClick(m_dialog->chkCompleteWin, Qt::LeftButton);
    QTest::mouseClick(m_dialog->cmdCancel, Qt::LeftButton);
    // This row sets no date, time, hits or pitchers. It must show none of the ticks or choices
    // made in the cancelled showing above.
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (ATeamID, HTeamID, AR, HR) VALUES (1, 2, 1, 0)"));
    load(qint32(APPGLOB::gDatabase.lastInsertId())); // no pitcher rows at all
    QCOMPARE(entries(m_dialog->cboWinner), (QStringList {"None=0"}));
    QCOMPARE(m_dialog->SavePitcherID, 0);
    QCOMPARE(m_dialog->WinningPitcherID, 0);
    QCOMPARE(m_dialog->WinCompleteGame, qint16(0));
    QVERIFY(!m_dialog->chkCompleteWin->isChecked());
    // With no date or time stored, the box holds a single space.
    QCOMPARE(m_dialog->txtDateTime->text(), QStringLiteral(" "));
}

// Catches the finalize's port going on after a cancel or losing the choices of a Finalize.
void tst_frmGameOver::thePortAsksThroughTheDialog()
{
    const qint32 game = addGame(5, 3);
    GameOverDialogPort port;
    // askGameOver blocks while its dialog is open, so the click is queued first on a zero timer.
    // The timer fires inside the dialog's own event loop and presses the named button on whatever
    // modal window is active.
    auto press = [](const char* button) {
        QTimer::singleShot(0, [button] {
            auto* dialog = qobject_cast<frmGameOver*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
    };
    press("cmdCancel");
    // Cancel makes the port answer with no decisions at all.
    QVERIFY(!port.askGameOver(game).has_value());
    press("cmdSave");
    const auto d = port.askGameOver(game);
    QVERIFY(d.has_value());
    // Voss is the default winner of a 5-3 game, so this confirms the decisions came back from the
    // dialog.
    QCOMPARE(d->WinningPitcherID, 33);
}

QTEST_MAIN(tst_frmGameOver)
#include "tst_frmGameOver.moc"
