#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "frame/AppGlob.h"
#include "ingame/ui/frmSubsNew.h"
#include "platform/dao/TestHooks.h"
#include "platform/ui/Grid.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

// The substitutions window on the scripted fixture game in the top of the first inning: the
// visitors bat, the home side ("0" pitching) is in the field. Sorted by position, the home grid
// lists Stone "0", Park "5", Moss "12", Reed "15", Nash "24", Lowe "8", Orr "33", Kent "3" and
// Quinn "9" in rows 1 to 9.
class tst_frmSubsNew : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFieldingSide();
    void typedPositionIsTakenFromTheUpperHolder();
    void keysMoveTheBox_data();
    void keysMoveTheBox();
    void teamShortcutSwitchesWithoutPasting();
    void newPlayerIsSavedWithHisRows();
    void failedSaveKeepsTheEdits();
    void jerseyInUseIsRefused();
    void sharedJerseyBlocksOnlyAClashTheSaveMakes_data();
    void sharedJerseyBlocksOnlyAClashTheSaveMakes();
    void jerseyChangesRewriteThePlayersRows();
    void incompleteLineUpCanStayOpen();
    void closingWithoutChangesAsksNothing();

private:
    frmSubsNew& open()
    {
        ingame::SubsGame game {m_game->gameId(),
            m_game->current().giHalf,
            m_game->visitorTeamId(),
            m_game->homeTeamId(),
            QStringLiteral("Visitors"),
            QStringLiteral("Home Team")};
        m_window = std::make_unique<frmSubsNew>(m_game->engine(), game);
        testsupport::showWithFocusIn(*m_window, m_window->txtInput);
        return *m_window;
    }

    // Keys into the box: text typed, "\t" a Tab.
    void type(const QString& keys)
    {
        testsupport::typeKeys(m_window->txtInput, keys);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window->txtInput, k, modifiers);
    }

    // Clicks a cell of the grid, which moves the box there.
    void clickCell(int row, int col)
    {
        auto* grid = m_window->grdRoster;
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
    }

    QString cell(int row, int col) const
    {
        return m_window->grdRoster->textMatrix(row, col);
    }

    QVariant value(const QString& sql, const QVariantList& params)
    {
        return APPGLOB::gDatabase.queryValue(sql, params);
    }

    qint64 addPlay(const QString& codes, const QString& desc, qint64 num, qint32 playerId)
    {
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", Num, PlayerID) VALUES (?, ?, ?, ?, ?)"),
            {m_game->gameId(), codes, desc, num, QString::number(playerId)});
        return APPGLOB::gDatabase.lastInsertId();
    }

    QString playDesc(qint64 id)
    {
        return value(QStringLiteral("SELECT \"Desc\" FROM Play WHERE ID = ?"), {id}).toString();
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<frmSubsNew> m_window;
};

void tst_frmSubsNew::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(testsupport::ScriptedGame::Storage::Memory);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    APPGLOB::giSetupFielders = 9;
    APPGLOB::giSetupBatters = 0;
}

void tst_frmSubsNew::cleanup()
{
    m_window.reset();
    m_game.reset();
    m_msg.reset();
    m_work.reset();
}

// Catches the batting side shown first, or the box not on the first jersey.
void tst_frmSubsNew::opensOnTheFieldingSide()
{
    frmSubsNew& w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Substitutions - Home Team"));
    QVERIFY(w.mnuHome->isChecked());
    QVERIFY(!w.mnuVisitor->isChecked());
    QCOMPARE(w.mnuVisitor->text(), QStringLiteral("Visitors"));
    QCOMPARE(w.lblTeamID->text(), QString::number(m_game->homeTeamId()));
    QCOMPARE(w.grdRoster->rows(), 1 + 9 + 15);
    QCOMPARE(cell(1, 0), QStringLiteral("0"));
    QCOMPARE(cell(9, 0), QStringLiteral("9"));
    QCOMPARE(w.editRow(), 1);
    QCOMPARE(w.editCol(), 0);
    QCOMPARE(w.txtInput->text(), QStringLiteral("0"));
    QCOMPARE(w.txtInput->maxLength(), 2);
}

// Catches a typed position left doubled, taken from the lower holder or from several.
void tst_frmSubsNew::typedPositionIsTakenFromTheUpperHolder()
{
    frmSubsNew& w = open();
    w.grdRoster->setTextMatrix(7, 1, QStringLiteral("3")); // Orr at 3 as well as Moss
    clickCell(8, 1); // Kent's Pos
    type(QStringLiteral("3\t"));
    QCOMPARE(cell(8, 1), QStringLiteral("3"));
    QCOMPARE(cell(3, 1), QStringLiteral("0"));
    QCOMPARE(cell(7, 1), QStringLiteral("3"));
    // 0 takes nothing from anyone.
    clickCell(9, 2);
    type(QStringLiteral("0\t"));
    QCOMPARE(cell(9, 2), QStringLiteral("0"));
    QCOMPARE(cell(1, 2), QStringLiteral("9"));
}

void tst_frmSubsNew::keysMoveTheBox_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startCol");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("tab") << 1 << 0 << int(Qt::Key_Tab) << 1 << 1;
    QTest::newRow("tab wraps to next row") << 4 << 5 << int(Qt::Key_Tab) << 5 << 0;
    QTest::newRow("end") << 2 << 1 << int(Qt::Key_End) << 2 << 5;
    QTest::newRow("home") << 2 << 4 << int(Qt::Key_Home) << 2 << 0;
    QTest::newRow("left") << 2 << 3 << int(Qt::Key_Left) << 2 << 2;
    QTest::newRow("left at column 0") << 2 << 0 << int(Qt::Key_Left) << 2 << 0;
    QTest::newRow("right") << 2 << 3 << int(Qt::Key_Right) << 2 << 4;
    QTest::newRow("up") << 3 << 2 << int(Qt::Key_Up) << 2 << 2;
    QTest::newRow("up at row 1") << 1 << 2 << int(Qt::Key_Up) << 1 << 2;
    QTest::newRow("down") << 3 << 2 << int(Qt::Key_Down) << 4 << 2;
    QTest::newRow("page up from near the top") << 5 << 2 << int(Qt::Key_PageUp) << 1 << 2;
}

// Catches a key of the table moving the box elsewhere, or Tab taken by focus traversal.
void tst_frmSubsNew::keysMoveTheBox()
{
    QFETCH(int, startRow);
    QFETCH(int, startCol);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, col);
    frmSubsNew& w = open();
    clickCell(startRow, startCol);
    QCOMPARE(w.editRow(), startRow);
    QCOMPARE(w.editCol(), startCol);
    this->key(Qt::Key(key));
    QCOMPARE(w.editRow(), row);
    QCOMPARE(w.editCol(), col);
    QCOMPARE(QApplication::focusWidget(), w.txtInput);
    QCOMPARE(w.txtInput->text(), cell(row, col));
}

// Catches Ctrl+V pasted into the box instead of showing the visitors; Page Down moves a screen on.
void tst_frmSubsNew::teamShortcutSwitchesWithoutPasting()
{
    frmSubsNew& w = open();
    QApplication::clipboard()->setText(QStringLiteral("ZZ"));
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.windowTitle(), QStringLiteral("Substitutions - Visitors"));
    QVERIFY(w.mnuVisitor->isChecked());
    QVERIFY(!w.mnuHome->isChecked());
    QCOMPARE(cell(1, 0), QStringLiteral("17")); // the visitors' pitcher first
    QCOMPARE(w.txtInput->text(), QStringLiteral("17"));
    key(Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(w.windowTitle(), QStringLiteral("Substitutions - Home Team"));
    QCOMPARE(w.txtInput->text(), QStringLiteral("0"));
    key(Qt::Key_PageDown);
    QVERIFY(w.editRow() > 1);
    QCOMPARE(w.editRow(), w.grdRoster->topRow());
}

// Catches a new player saved without his season or game row, or his save not applied to the game
// with it.
void tst_frmSubsNew::newPlayerIsSavedWithHisRows()
{
    frmSubsNew& w = open();
    key(Qt::Key_V, Qt::ControlModifier);
    clickCell(10, 0);
    type(QStringLiteral("29\t0\t10\tSmith\tAnn\t"));
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(w.result().update);
    QVERIFY(!w.result().reload);
    QCOMPARE((*m_msg)->titles().last(), QStringLiteral("Substitutions"));
    const qint32 id
        = qint32(value(QStringLiteral("SELECT ID FROM Player WHERE WholeName = 'Smith, Ann' AND TeamID = ?"),
            {m_game->visitorTeamId()})
                     .toLongLong());
    QVERIFY(id > 0);
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(*) FROM StatsYTD WHERE PlayerID = ? AND Period = 'YTD'"), {id}).toInt(), 1);
    const auto roster = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT EditOrd, EditPos, CurOrd, CurPos, StartOrd, StartPos, Num FROM Roster WHERE GameID = "
                       "? AND PlayerID = ?"),
        {m_game->gameId(), id});
    QCOMPARE(roster.size(), 1);
    QCOMPARE(roster.first(), (QVariantList {10, 0, 10, 0, 0, 0, QStringLiteral("29")}));
    QCOMPARE(value(QStringLiteral("SELECT Codes || ' ' || TRIM(\"Desc\") FROM Play WHERE GameID = ? AND PlayerID = ?"),
                 {m_game->gameId(), QString::number(id)})
                 .toString(),
        QStringLiteral("V Off Sub 29(0->10,0->0)"));
}

// Catches a failed save that loses the user's edits or stores part of them: with the file busy the
// message shows, nothing is stored, the window keeps the grid as typed, and the next try saves it.
void tst_frmSubsNew::failedSaveKeepsTheEdits()
{
    frmSubsNew& w = open();
    clickCell(3, 1); // Moss and Reed switch positions 3 and 4
    type(QStringLiteral("4\t"));
    clickCell(4, 1);
    type(QStringLiteral("3\t"));
    const auto positions = [this] {
        return APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT CurPos, EditPos FROM Roster WHERE GameID = ? AND "
                                                           "PlayerID IN (?, ?) ORDER BY PlayerID"),
            {m_game->gameId(), m_game->home("12"), m_game->home("15")});
    };
    const auto before = positions();
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Error saving roster\n5: database is locked"));
    dao::failNthStatementForTest(2); // after the jersey check's read: the save's first statement
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    dao::failNthStatementForTest(0);
    QVERIFY(w.isVisible());
    QCOMPARE((*m_msg)->titles().last(), QStringLiteral("Save Roster"));
    QCOMPARE(positions(), before);
    QCOMPARE(cell(3, 1), QStringLiteral("4"));
    QCOMPARE(cell(4, 1), QStringLiteral("3"));

    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(w.result().update);
    QCOMPARE(positions(), (QList<QVariantList> {{4, 4}, {3, 3}}));
}

// Catches two players of a team left wearing one jersey, and a swap of two jerseys refused.
void tst_frmSubsNew::jerseyInUseIsRefused()
{
    frmSubsNew& w = open();
    clickCell(2, 0); // Park "5" takes Stone's "0"
    type(QStringLiteral("0\t"));
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Number already in use!\n#0 would be worn by:\nPark, Pat\nStone, Pat"));
    (*m_msg)->expect(QStringLiteral("Roster not complete...\nTry Again?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE((*m_msg)->titles().at((*m_msg)->titles().size() - 2), QStringLiteral("Tallyvane32"));
    clickCell(1, 0); // Stone takes Park's "5": they swap
    type(QStringLiteral("5\t"));
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(w.result().reload);
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Player WHERE ID = ?"), {m_game->home("0")}).toString(),
        QStringLiteral("5"));
}

void tst_frmSubsNew::sharedJerseyBlocksOnlyAClashTheSaveMakes_data()
{
    QTest::addColumn<QStringList>("edits"); // "row,column,typed", each clicked and typed with a Tab
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("positions swapped, no number given")
        << QStringList {QStringLiteral("2,1,3"), QStringLiteral("3,1,2")} << QString();
    QTest::newRow("a third player given the shared number") << QStringList {
        QStringLiteral("2,0,3")} << "Number already in use!\n#3 would be worn by:\nPark, Pat\nLowe, Pat\nKent, Pat";
}

// Catches a file whose team already has two players with one jersey (Kent and Lowe wear "3", as a
// line-up editor without the check stored them) blocking every substitution of that team, and a
// refusal that names neither the jersey nor its wearers. Sorted by position, Park "5" is in row 2
// and Moss "12" in row 3.
void tst_frmSubsNew::sharedJerseyBlocksOnlyAClashTheSaveMakes()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    testsupport::FixtureTeam home = testsupport::ScriptedGame::defaultHome();
    home.players[1].num = QStringLiteral("3"); // Lowe
    m_game.reset();
    m_game = std::make_unique<testsupport::ScriptedGame>(
        testsupport::ScriptedGame::defaultVisitors(), home, testsupport::ScriptedGame::Storage::Memory);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    APPGLOB::giSetupFielders = 9;
    APPGLOB::giSetupBatters = 0;
    const qint32 park = m_game->home(QStringLiteral("5"));

    frmSubsNew& w = open();
    for (const QString& edit : edits) {
        const QStringList parts = edit.split(u',');
        clickCell(parts.at(0).toInt(), parts.at(1).toInt());
        type(parts.at(2) + QStringLiteral("\t"));
    }
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    if (!message.isEmpty()) {
        (*m_msg)->expect(message);
        (*m_msg)->expect(QStringLiteral("Roster not complete...\nTry Again?"), platform::MsgAnswer::Yes);
    }
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(w.isVisible(), !message.isEmpty());
    QCOMPARE(w.result().update, message.isEmpty());
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Player WHERE ID = ?"), {park}).toString(), QStringLiteral("5"));
    QCOMPARE((*m_msg)->pending(), 0);
}

// Catches a jersey rewritten in a comment or another player's row, a change made twice in one
// opening written as its last step only, and "05" stored as a number.
void tst_frmSubsNew::jerseyChangesRewriteThePlayersRows()
{
    const qint32 kent = m_game->home(QStringLiteral("3"));
    const qint32 nash = m_game->home(QStringLiteral("24"));
    const qint32 park = m_game->home(QStringLiteral("5"));
    const qint64 atBat = addPlay(QStringLiteral("AB"), QStringLiteral("3 at bat: BS"), 3, kent);
    const qint64 play = addPlay(QStringLiteral("1"), QStringLiteral("    3 Single"), 3, kent);
    const qint64 pitcher = addPlay(QStringLiteral("P"), QStringLiteral("3 Pitching"), 3, kent);
    const qint64 sub = addPlay(QStringLiteral("D"), QStringLiteral("Def Sub 3(1->1,8->6)"), 3, kent);
    const qint64 comment = addPlay(QStringLiteral("+"), QStringLiteral("      3 was great"), 3, kent);
    const qint64 other = addPlay(QStringLiteral("1"), QStringLiteral("    3 Single"), 3, kent + 1000);
    const qint64 nashPlay = addPlay(QStringLiteral("1"), QStringLiteral("    24 Single"), 24, nash);
    const qint64 parkPlay = addPlay(QStringLiteral("1"), QStringLiteral("    5 Single"), 5, park);

    frmSubsNew& w = open();
    clickCell(8, 0);
    type(QStringLiteral("36\t"));
    clickCell(2, 0);
    type(QStringLiteral("05\t"));
    clickCell(5, 0);
    type(QStringLiteral("34\t"));
    // Saved through the sort command, then changed again in the same opening.
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE((*m_msg)->titles().last(), QStringLiteral("Roster"));
    QVERIFY(w.mnuOrd->isChecked());
    QVERIFY(!w.mnuPos->isChecked());
    clickCell(4, 0); // Nash bats fourth
    QCOMPARE(w.txtInput->text(), QStringLiteral("34"));
    type(QStringLiteral("44\t"));
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(w.result().update);
    QVERIFY(w.result().reload);

    QCOMPARE(playDesc(atBat), QStringLiteral("36 at bat: BS"));
    QCOMPARE(playDesc(play), QStringLiteral("    36 Single"));
    QCOMPARE(playDesc(pitcher), QStringLiteral("36 Pitching"));
    QCOMPARE(playDesc(sub), QStringLiteral("Def Sub 36(1->1,8->6)"));
    QCOMPARE(playDesc(comment), QStringLiteral("      3 was great"));
    QCOMPARE(playDesc(other), QStringLiteral("    3 Single"));
    QCOMPARE(playDesc(nashPlay), QStringLiteral("    44 Single"));
    QCOMPARE(playDesc(parkPlay), QStringLiteral("    05 Single"));
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Play WHERE ID = ?"), {play}).toInt(), 36);
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Play WHERE ID = ?"), {comment}).toInt(), 3);
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Play WHERE ID = ?"), {parkPlay}).toInt(), 5);
    QCOMPARE(value(QStringLiteral("SELECT Num FROM Player WHERE ID = ?"), {park}).toString(), QStringLiteral("05"));
    QCOMPARE(
        value(QStringLiteral("SELECT Num FROM Roster WHERE PlayerID = ?"), {park}).toString(), QStringLiteral("05"));
}

// Catches an incomplete line-up saved, or the window closed although the user chose to go back.
void tst_frmSubsNew::incompleteLineUpCanStayOpen()
{
    frmSubsNew& w = open();
    clickCell(3, 1);
    type(QStringLiteral("0\t"));
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Fielding Position 3 not found"));
    (*m_msg)->expect(QStringLiteral("Roster not complete...\nTry Again?"), platform::MsgAnswer::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(cell(3, 1), QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("SELECT EditPos FROM Roster WHERE PlayerID = ?"), {m_game->home("12")}).toInt(), 3);

    // A sort command validates its save too; No to "Try Again?" drops the edits.
    (*m_msg)->expect(QStringLiteral("Save Changes?"), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Fielding Position 3 not found"));
    (*m_msg)->expect(QStringLiteral("Roster not complete...\nTry Again?"), platform::MsgAnswer::No);
    key(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(w.mnuName->isChecked());
    QCOMPARE(value(QStringLiteral("SELECT EditPos FROM Roster WHERE PlayerID = ?"), {m_game->home("12")}).toInt(), 3);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.result().update);
    QCOMPARE((*m_msg)->pending(), 0);
}

// Catches a question or an "Update" without any change.
void tst_frmSubsNew::closingWithoutChangesAsksNothing()
{
    frmSubsNew& w = open();
    clickCell(4, 3);
    key(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.result().update);
    QVERIFY(!w.result().reload);
}

QTEST_MAIN(tst_frmSubsNew)
#include "tst_frmSubsNew.moc"
