#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QtTest>

#include "StatsWindowScratch.h"
#include "frame/AppGlob.h"
#include "platform/ui/Beep.h"
#include "statistics/ui/frmNewStat.h"

namespace {

// The game list's statement for game 1 and the board's kind of season statement.
const QString GAME_STATEMENT
    = QStringLiteral("Select stats.*, player.WholeName from Player inner join Stats on Player.ID = Stats.PlayerID"
                     " where PlayerID <> 0 and GameID = 1 order by stats.teamid, WholeName");
const QString SEASON_STATEMENT = QStringLiteral(
    "Select StatsYTD.*, player.WholeName from Player inner join StatsYTD on Player.ID=StatsYTD.PlayerID"
    " where Period = 'YTD' order by WholeName");
const QString GAME_MODE = QStringLiteral("Yes:Stats");
const QString SEASON_MODE = QStringLiteral("No:StatsYTD");
const QString TOO_LARGE = QStringLiteral("Enter a number from 0 to 32767.");

} // namespace

class tst_frmNewStat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void tabFromTheListEntersOnePositionBack();
    void typedValueIsShownAndMarkedOnce();
    void onlyDigitsAreTyped();
    void altKeySavesPendingFieldingCorrections();
    void sameEntryAgainSavesAndReloads();
    void emptiedBoxEntersZeroWhenAnotherPlayerIsChosen();
    void valueBeyondTheColumnIsRefused();
    void escapeClosesAsTheTitleBarDoes_data();
    void escapeClosesAsTheTitleBarDoes();
    void setsShowTheirHeadingsAndFigures();
    void seasonModeIsInert();
    void everyListedRowShowsItself();
    void noRowsLeavesNoWindow();
    void otherTablesAreRefused();

private:
    void exec(const QString& sql, const QVariantList& params = {})
    {
        m_scratch->exec(sql, params);
    }

    qint64 number(const QString& sql, const QVariantList& params = {})
    {
        return APPGLOB::gDatabase.queryValue(sql, params).toLongLong();
    }

    qint64 gameValue(const QString& column, qint32 player = 11)
    {
        return number(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Stats WHERE PlayerID = ?"), {player});
    }

    qint64 seasonValue(const QString& column, qint32 player = 11)
    {
        return number(
            QStringLiteral("SELECT ") + column + QStringLiteral(" FROM StatsYTD WHERE PlayerID = ? AND Period = 'YTD'"),
            {player});
    }

    // Opens the viewer as its openers do and waits for its first entry to be shown.
    void open(const QString& statement, const QString& mode, const QString& caption = QStringLiteral(" Caption "))
    {
        m_view = std::make_unique<frmNewStat>(statement, caption, mode);
        m_view->show();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        QTRY_VERIFY(!m_view->lblID->text().isEmpty());
    }

    QWidget* focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : m_view.get();
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key(k), modifiers);
    }

    void clickValue(int position)
    {
        QTest::mouseClick(m_view->lblInput[size_t(position)], Qt::LeftButton);
    }

    void clickEntry(int row)
    {
        QListWidget* list = m_view->lstStats;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    void type(const QString& text)
    {
        QCOMPARE(focused(), m_view->txtInput);
        QTest::keyClicks(m_view->txtInput, text);
    }

    // The entry box lies over the value box of position p and has the focus, its text selected.
    void verifyBoxOn(int position)
    {
        QCOMPARE(m_view->statPos(), position);
        const QLabel* b = m_view->lblInput[size_t(position)];
        QCOMPARE(m_view->txtInput->pos(), b->pos() + QPoint(2, 2));
        QCOMPARE(focused(), m_view->txtInput);
        QCOMPARE(m_view->txtInput->selectedText(), b->text());
    }

    std::unique_ptr<statstest::StatsWindowScratch> m_scratch;
    std::unique_ptr<frmNewStat> m_view;
};

// Game 1 of the visitors (Abbot 11, Baker 12) at the homers (Cole 21), finalized, with each
// player's game row and season row.
void tst_frmNewStat::init()
{
    m_scratch = std::make_unique<statstest::StatsWindowScratch>();
    exec(QStringLiteral("INSERT INTO Setup (ID, InningsPerGame, StatHead1, StatHead2) VALUES (1, 9, 'Bunts', NULL)"));
    exec(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Visitors'), (2, 'Homers')"));
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName) VALUES (11, 1, 'Abbot', 'Abbot Al'), "
                        "(12, 1, 'Baker', 'Baker Bo  '), (21, 2, 'Cole', 'Cole Cy')"));
    exec(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, ATeamID, HTeamID, Status) VALUES (1, '2024-05-04', 1, 2, "
                        "'Final')"));
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatSingles, StatAtBats, "
                        "StatStrikeoutsS, StatHits, StatRuns, DefPutouts, PitchOuts, PitchEarnedRuns) VALUES "
                        "(1, 1, 11, 'Player', 'Game', 2, 4, 1, 2, 7, 3, 7, 2), "
                        "(1, 1, 12, 'Player', 'Game', 1, 3, 0, 1, 0, 0, 0, 0), "
                        "(1, 2, 21, 'Player', 'Game', 0, 4, 2, 0, 0, 5, 0, 0)"));
    exec(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, \"Type\", Period, StatSingles, StatAtBats, "
                        "StatStrikeoutsS, StatHits, StatRuns) VALUES "
                        "(0, 1, 11, 'Player', 'YTD', 9, 30, 5, 11, 20), "
                        "(0, 1, 12, 'Player', 'YTD', 4, 12, 0, 4, 2), "
                        "(0, 2, 21, 'Player', 'YTD', 3, 15, 6, 3, 1)"));
}

void tst_frmNewStat::cleanup()
{
    m_view.reset();
    QVERIFY(!APPGLOB::gbStatViewOpen);
    QCOMPARE(m_scratch->boxes().pending(), 0);
    m_scratch.reset();
}

void tst_frmNewStat::navigation_data()
{
    QTest::addColumn<int>("setKey"); // Alt with this key first; 0 stays in the batting set
    QTest::addColumn<int>("start"); // clicked first
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("up at 0 stays") << 0 << 0 << int(Qt::Key_Up) << none << 0;
    QTest::newRow("down from 0") << 0 << 0 << int(Qt::Key_Down) << none << 1;
    QTest::newRow("right from 0") << 0 << 0 << int(Qt::Key_Right) << none << 10;
    QTest::newRow("left from 13") << 0 << 13 << int(Qt::Key_Left) << none << 3;
    QTest::newRow("right from 17 stays") << 0 << 17 << int(Qt::Key_Right) << none << 17;
    QTest::newRow("down from 26 stays") << 0 << 26 << int(Qt::Key_Down) << none << 26;
    QTest::newRow("tab from 26 to 0") << 0 << 26 << int(Qt::Key_Tab) << none << 0;
    QTest::newRow("tab from 4") << 0 << 4 << int(Qt::Key_Tab) << none << 5;
    QTest::newRow("shift+tab from 0 to 26") << 0 << 0 << int(Qt::Key_Tab) << shift << 26;
    QTest::newRow("fielding down from 5") << int(Qt::Key_D) << 5 << int(Qt::Key_Down) << none << 10;
    QTest::newRow("fielding tab from 5") << int(Qt::Key_D) << 5 << int(Qt::Key_Tab) << none << 10;
    QTest::newRow("fielding up from 10") << int(Qt::Key_D) << 10 << int(Qt::Key_Up) << none << 5;
    QTest::newRow("fielding shift+tab from 10") << int(Qt::Key_D) << 10 << int(Qt::Key_Tab) << shift << 5;
    QTest::newRow("fielding right from 5 stays") << int(Qt::Key_D) << 5 << int(Qt::Key_Right) << none << 5;
    QTest::newRow("fielding click on 7 stays") << int(Qt::Key_D) << 7 << int(Qt::Key_Up) << none << 0;
    QTest::newRow("fielding shift+tab from 0 to 14") << int(Qt::Key_D) << 0 << int(Qt::Key_Tab) << shift << 14;
    QTest::newRow("pitching shift+tab from 0 to 22") << int(Qt::Key_P) << 0 << int(Qt::Key_Tab) << shift << 22;
    QTest::newRow("pitching click on a figure stays") << int(Qt::Key_P) << 24 << int(Qt::Key_Down) << none << 1;
    QTest::newRow("hitting shift+tab from 0 to 9") << int(Qt::Key_H) << 0 << int(Qt::Key_Tab) << shift << 9;
    QTest::newRow("hitting right from 0 stays") << int(Qt::Key_H) << 0 << int(Qt::Key_Right) << none << 0;
}

// Catches a move that wraps, lands on an empty or computed position, or skips the fielding set's
// gap the wrong way, with the real arrow, Tab and Shift+Tab keys and clicks.
void tst_frmNewStat::navigation()
{
    QFETCH(int, setKey);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    open(GAME_STATEMENT, GAME_MODE);
    verifyBoxOn(0);
    if (setKey != 0) {
        this->key(setKey, Qt::AltModifier);
    }
    clickValue(start);
    this->key(key, Qt::KeyboardModifiers(modifiers));
    verifyBoxOn(expected);
    QVERIFY(!m_view->dirty());
}

// Catches a Tab from the list that enters on the first position instead of one position back.
void tst_frmNewStat::tabFromTheListEntersOnePositionBack()
{
    open(GAME_STATEMENT, GAME_MODE);
    QListWidget* list = m_view->lstStats;
    // A click below the entries gives the list the focus without choosing a player.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
    QCOMPARE(focused(), list);
    key(Qt::Key_Tab);
    verifyBoxOn(26);
}

// Catches a typed value that is not shown, not marked, or marked again by moves without typing,
// and a save that misses it when the window closes.
void tst_frmNewStat::typedValueIsShownAndMarkedOnce()
{
    open(GAME_STATEMENT, GAME_MODE);
    clickValue(9); // "Runs": 7
    QCOMPARE(m_view->txtInput->text(), QStringLiteral("7"));
    type(QStringLiteral("12"));
    key(Qt::Key_Down);
    QCOMPARE(m_view->lblInput[9]->text(), QStringLiteral("12"));
    QVERIFY(m_view->changeMark(9));
    QCOMPARE(m_view->enteredValue(9), qint16(12));
    QVERIFY(m_view->dirty());
    verifyBoxOn(10);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    for (int p = 0; p < 30; ++p) {
        QCOMPARE(m_view->changeMark(p), p == 9);
    }
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), 7); // nothing written before the player is left
    QVERIFY(APPGLOB::gbStatViewOpen);
    m_view->close();
    QVERIFY(!APPGLOB::gbStatViewOpen);
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), 12);
    QCOMPARE(seasonValue(QStringLiteral("StatRuns")), 25);
}

// Catches letters, Enter or a sixth digit reaching the entry box, and keys dropped without a beep.
void tst_frmNewStat::onlyDigitsAreTyped()
{
    int beeps = 0;
    const auto restore = qScopeGuard(
        [previous = platform::setBeepHandler([&beeps] { ++beeps; })] { platform::setBeepHandler(previous); });
    open(GAME_STATEMENT, GAME_MODE);
    clickValue(9);
    type(QStringLiteral("1x2-"));
    key(Qt::Key_Return);
    QCOMPARE(m_view->txtInput->text(), QStringLiteral("12"));
    QCOMPARE(beeps, 3);
    type(QStringLiteral("3456"));
    QCOMPARE(m_view->txtInput->text(), QStringLiteral("12345"));
    QCOMPARE(m_view->statPos(), 9);
    QVERIFY(!m_view->dirty());
}

// Catches fielding corrections lost or saved against the pitching set when Alt+P switches sets.
void tst_frmNewStat::altKeySavesPendingFieldingCorrections()
{
    open(GAME_STATEMENT, GAME_MODE);
    key(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(m_view->statSet(), 1);
    clickValue(2); // "Errors": 0
    type(QStringLiteral("2"));
    key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_view->statSet(), 2);
    QCOMPARE(gameValue(QStringLiteral("DefErrors")), 2);
    QCOMPARE(seasonValue(QStringLiteral("DefErrors")), 2);
    QCOMPARE(gameValue(QStringLiteral("PitchOuts")), 7);
    QVERIFY(!m_view->dirty());
    QVERIFY(!m_view->changeMark(2));
    QCOMPARE(m_view->Label[0]->text(), QStringLiteral("Outs Pitched"));
    verifyBoxOn(0);
    m_view->close();
    QCOMPARE(gameValue(QStringLiteral("DefErrors")), 2); // added once
}

// Catches a correction added twice: choosing the shown player again saves it and shows the re-read
// row without marks, so closing afterwards saves only what was typed since.
void tst_frmNewStat::sameEntryAgainSavesAndReloads()
{
    open(GAME_STATEMENT, GAME_MODE);
    clickValue(0); // "Singles": 2
    type(QStringLiteral("3"));
    clickEntry(0);
    QCOMPARE(gameValue(QStringLiteral("StatSingles")), 3);
    QCOMPARE(gameValue(QStringLiteral("StatHits")), 3); // raised to the hit columns
    QCOMPARE(m_view->lblInput[5]->text(), QStringLiteral("3")); // the row as re-read
    QCOMPARE(m_view->lblInput[28]->text(), QStringLiteral(".750"));
    QVERIFY(!m_view->changeMark(0));
    verifyBoxOn(0);
    clickValue(9);
    type(QStringLiteral("8"));
    m_view->close();
    QCOMPARE(gameValue(QStringLiteral("StatSingles")), 3);
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), 8);
    QCOMPARE(seasonValue(QStringLiteral("StatSingles")), 10);
    QCOMPARE(seasonValue(QStringLiteral("StatHits")), 12);
    QCOMPARE(seasonValue(QStringLiteral("StatRuns")), 21);
}

// Catches an emptied box taken for "no change" when the scorekeeper moves on to another player.
void tst_frmNewStat::emptiedBoxEntersZeroWhenAnotherPlayerIsChosen()
{
    open(GAME_STATEMENT, GAME_MODE);
    clickValue(9);
    key(Qt::Key_Backspace);
    QCOMPARE(m_view->txtInput->text(), QString());
    clickEntry(1);
    QCOMPARE(
        m_view->lblID->text().toLongLong(), number(QStringLiteral("SELECT StatsID FROM Stats WHERE PlayerID = 12")));
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), 0);
    QCOMPARE(seasonValue(QStringLiteral("StatRuns")), 13);
    QCOMPARE(m_view->statSet(), 0);
    verifyBoxOn(0);
}

// Catches a value beyond the 16-bit columns committed (or wrapped): the box keeps it, nothing is
// marked, and neither a move, a set change nor closing goes through until it is corrected.
void tst_frmNewStat::valueBeyondTheColumnIsRefused()
{
    open(GAME_STATEMENT, GAME_MODE);
    clickValue(9);
    type(QStringLiteral("40000"));
    m_scratch->boxes().expect(TOO_LARGE);
    key(Qt::Key_Down);
    QCOMPARE(m_view->statPos(), 9);
    QCOMPARE(m_view->txtInput->text(), QStringLiteral("40000"));
    QCOMPARE(m_view->lblInput[9]->text(), QStringLiteral("7"));
    QVERIFY(!m_view->changeMark(9));
    m_scratch->boxes().expect(TOO_LARGE);
    key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_view->statSet(), 0);
    m_scratch->boxes().expect(TOO_LARGE);
    m_view->close();
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_scratch->boxes().titles().value(0), QStringLiteral("Stats"));
    m_view->txtInput->selectAll();
    type(QStringLiteral("100"));
    m_view->close();
    QVERIFY(!m_view->isVisible());
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), 100);
    QCOMPARE(seasonValue(QStringLiteral("StatRuns")), 113);
}

void tst_frmNewStat::escapeClosesAsTheTitleBarDoes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed"); // over "Runs" (7); "\n" commits it by moving down
    QTest::addColumn<int>("escapes"); // the Escape that closes is the last
    QTest::addColumn<qint64>("stored"); // the game row's runs afterwards
    QTest::newRow("season rows") << SEASON_MODE << QString() << 1 << qint64(7);
    QTest::newRow("nothing typed") << GAME_MODE << QString() << 1 << qint64(7);
    QTest::newRow("committed value is saved") << GAME_MODE << QStringLiteral("12\n") << 1 << qint64(12);
    QTest::newRow("value being typed is only cancelled") << GAME_MODE << QStringLiteral("12") << 2 << qint64(7);
    QTest::newRow("refused value is only cancelled") << GAME_MODE << QStringLiteral("40000") << 2 << qint64(7);
}

// Catches a viewer that Escape cannot close (a window manager may give it no title bar), one that
// closes without saving what was committed, or an Escape meant for the value being typed that
// closes the window or saves that value.
void tst_frmNewStat::escapeClosesAsTheTitleBarDoes()
{
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(int, escapes);
    QFETCH(qint64, stored);
    open(mode == GAME_MODE ? GAME_STATEMENT : SEASON_STATEMENT, mode);
    if (!typed.isEmpty()) {
        clickValue(9);
        type(typed.section(u'\n', 0, 0));
        if (typed.endsWith(u'\n')) {
            key(Qt::Key_Down);
        }
    }
    for (int i = 1; i < escapes; ++i) {
        key(Qt::Key_Escape);
        QVERIFY(m_view->isVisible());
        QCOMPARE(m_view->txtInput->text(), QStringLiteral("7"));
        QCOMPARE(m_view->txtInput->selectedText(), QStringLiteral("7"));
        QVERIFY(!m_view->dirty());
    }
    key(Qt::Key_Escape);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
    QVERIFY(!APPGLOB::gbStatViewOpen);
    QCOMPARE(gameValue(QStringLiteral("StatRuns")), stored);
}

// Catches a set shown with the wrong captions, the user headings of another moment, or figures
// computed from the wrong columns.
void tst_frmNewStat::setsShowTheirHeadingsAndFigures()
{
    open(GAME_STATEMENT, GAME_MODE, QStringLiteral(" Player/Game Stats"));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Stats"));
    QCOMPARE(m_view->lblcaption->text(), QStringLiteral(" Player/Game Stats"));
    QCOMPARE(m_view->lstStats->item(1)->text(), QStringLiteral("Baker Bo"));
    QCOMPARE(m_view->lblInput[6]->text(), QStringLiteral("4"));
    QCOMPARE(m_view->lblInput[28]->text(), QStringLiteral(".500"));
    QCOMPARE(m_view->lblInput[29]->text(), QStringLiteral(".500"));
    QTest::mouseClick(m_view->lblSet[1], Qt::LeftButton);
    QCOMPARE(m_view->statSet(), 1);
    QCOMPARE(m_view->Label[10]->text(), QStringLiteral("Bunts"));
    QCOMPARE(m_view->Label[11]->text(), QString());
    QCOMPARE(m_view->lblInput[11]->text(), QStringLiteral("0"));
    QCOMPARE(m_view->lblInput[7]->text(), QString());
    QCOMPARE(m_view->lblInput[29]->text(), QStringLiteral("1.000"));
    key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_view->Label[23]->text(), QStringLiteral("Innings"));
    QCOMPARE(m_view->lblInput[23]->text(), QStringLiteral("2.1"));
    QCOMPARE(m_view->lblInput[24]->text(), QStringLiteral("7.714"));
    QCOMPARE(m_view->lblInput[29]->text(), QString());
}

// Catches a season-mode viewer that lets values be typed, clicked or switched by Alt keys, or
// keeps the arrows from the player list.
void tst_frmNewStat::seasonModeIsInert()
{
    open(SEASON_STATEMENT, SEASON_MODE);
    QVERIFY(!m_view->editable());
    QVERIFY(!m_view->txtInput->isVisible());
    QCOMPARE(focused(), m_view->lstStats);
    QCOMPARE(m_view->lblInput[6]->text(), QStringLiteral("30"));
    clickValue(3);
    QCOMPARE(m_view->statPos(), 0);
    key(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_view->statSet(), 0);
    key(Qt::Key_Down);
    QCOMPARE(m_view->lstStats->currentRow(), 1);
    QCOMPARE(m_view->lblInput[6]->text(), QStringLiteral("12"));
    QTest::mouseClick(m_view->lblSet[2], Qt::LeftButton); // the tabs still switch sets
    QCOMPARE(m_view->statSet(), 2);
    QCOMPARE(focused(), m_view->lstStats);
    m_view->close();
    QCOMPARE(seasonValue(QStringLiteral("StatAtBats")), 30);
}

// Catches a list that stops at its first 21 entries or shows one player's row under another's name.
void tst_frmNewStat::everyListedRowShowsItself()
{
    exec(QStringLiteral("DELETE FROM StatsYTD"));
    for (int i = 1; i <= 25; ++i) {
        exec(QStringLiteral("INSERT INTO Player (ID, TeamID, WholeName) VALUES (?, 1, ?)"),
            {100 + i, QStringLiteral("Player %1").arg(i, 2, 10, QLatin1Char('0'))});
        exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatSingles) "
                            "VALUES (1, ?, 'Player', 'YTD', ?)"),
            {100 + i, i});
    }
    open(SEASON_STATEMENT, SEASON_MODE);
    QCOMPARE(m_view->lstStats->count(), 25);
    for (int i = 1; i <= 25; ++i) {
        QCOMPARE(m_view->lstStats->currentItem()->text(), QStringLiteral("Player %1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(m_view->lblInput[0]->text(), QString::number(i));
        key(Qt::Key_Down);
    }
}

// Catches a viewer left open (or the board's flag left set) when the statement lists nothing.
void tst_frmNewStat::noRowsLeavesNoWindow()
{
    frmNewStat view(SEASON_STATEMENT + QStringLiteral(" LIMIT 0"), QStringLiteral(" Caption "), SEASON_MODE);
    QVERIFY(APPGLOB::gbStatViewOpen);
    m_scratch->boxes().expect(QStringLiteral("No Stats Available"));
    QCOMPARE(view.exec(), int(QDialog::Rejected));
    QVERIFY(!view.isVisible());
    QVERIFY(!APPGLOB::gbStatViewOpen);
    QCOMPARE(m_scratch->boxes().titles().value(0), QStringLiteral("Tallyvane32"));
}

// Catches a mode whose table part reaches the viewer's own SQL unchecked.
void tst_frmNewStat::otherTablesAreRefused()
{
    frmNewStat view(SEASON_STATEMENT, QStringLiteral(" Caption "), QStringLiteral("No:Player; DELETE FROM Stats"));
    m_scratch->boxes().expect(
        QStringLiteral("The statistics cannot be shown: \"Player; DELETE FROM Stats\" is not a statistics table."));
    QCOMPARE(view.exec(), int(QDialog::Rejected));
    QCOMPARE(number(QStringLiteral("SELECT count(*) FROM Stats")), 3);
    QVERIFY(!APPGLOB::gbStatViewOpen);
}

QTEST_MAIN(tst_frmNewStat)
#include "tst_frmNewStat.moc"
