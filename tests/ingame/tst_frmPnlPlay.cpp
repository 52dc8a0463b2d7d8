#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frame/AppGlob.h"
#include "ingame/ui/PlayPanelPort.h"
#include "ingame/ui/frmPnlPlay.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

namespace {

// Passes the engine's requests to the panel's port and keeps the last answer.
class AnswerRecorder : public scoring::PlayStep
{
public:
    explicit AnswerRecorder(scoring::PlayStep& inner)
        : m_inner(inner)
    {
    }

    std::optional<scoring::PlayAnswer> choosePlay(const scoring::PlayRequest& request) override
    {
        answer = m_inner.choosePlay(request);
        return answer;
    }

    std::optional<scoring::PlayAnswer> answer;

private:
    scoring::PlayStep& m_inner;
};

} // namespace

// The play panel on the scripted fixture game, opened by the engine through the panel's port:
// the visitors' "07" is at bat, the home team ("0" pitching, "5" catching) in the field.
class tst_frmPnlPlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offersThePlaysOfTheMoveAndCancelWritesNothing();
    void typedFieldersAndTheChosenPlayAreRecorded();
    void runnersPlayAnswersItsErrorsPitcherAndCatcher();
    void fielderKeysDeleteAndTheErrorBox();
    void keyboardAloneRecordsBallFour();
    void okWithoutAPlayAsksForOne();
    void defenseThatNamesNoFielderIsRefused_data();
    void defenseThatNamesNoFielderIsRefused();
    void everyCaptionShowsWhole();

private:
    // Runs body on the open panel while the engine waits for it; the panel is cancelled afterwards
    // if body left it open (a failed check must not leave the engine waiting).
    void withPanel(const std::function<void(frmPnlPlay&)>& body);
    static QStringList entries(const QListWidget* list);
    static void clickEntry(QListWidget* list, const QString& text);
    QString v(const char* jersey) const;
    QString h(const char* jersey) const;

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<PlayPanelPort> m_port;
    bool m_panelSeen = false;
};

void tst_frmPnlPlay::init()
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
    m_port = std::make_unique<PlayPanelPort>(m_game->engine());
    m_game->engine().setPlayStep(m_port.get());
    m_panelSeen = false;
}

void tst_frmPnlPlay::cleanup()
{
    m_game->engine().setPlayStep(m_game.get());
    m_port.reset();
    m_game.reset();
    m_msg.reset();
    m_work.reset();
}

void tst_frmPnlPlay::withPanel(const std::function<void(frmPnlPlay&)>& body)
{
    QTimer::singleShot(0, this, [this, body] {
        QPointer<frmPnlPlay> panel = m_port->openPanel();
        if (!panel) {
            return;
        }
        m_panelSeen = true;
        body(*panel);
        if (panel && panel->isVisible()) {
            panel->cmdCancel_Click();
        }
    });
}

QStringList tst_frmPnlPlay::entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

void tst_frmPnlPlay::clickEntry(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

QString tst_frmPnlPlay::v(const char* jersey) const
{
    return QString::number(m_game->visitor(QLatin1String(jersey)));
}

QString tst_frmPnlPlay::h(const char* jersey) const
{
    return QString::number(m_game->home(QLatin1String(jersey)));
}

// Catches plays offered out of order or for another move, boxes enabled that the move cannot use,
// the hit location not carried into the fielder box, the runner left blinking, or a cancelled panel
// that writes a row or leaves the engine thinking the panel is open.
void tst_frmPnlPlay::offersThePlaysOfTheMoveAndCancelWritesNothing()
{
    const auto rowsBefore = m_game->playRows();
    scoring::BoardModel& board = m_game->board();
    board.iHitLocation = 7;
    const qint32 normalBack = board.lblOff[scoring::SPOT_AT_BAT].backColor;
    QStringList listed;
    withPanel([&](frmPnlPlay& p) {
        QCOMPARE(p.windowTitle(), QStringLiteral("Play Selection"));
        listed = entries(p.lstPlay);
        QCOMPARE(p.lstPlay->currentRow(), 0);
        QVERIFY(p.lstPlay->item(0)->isSelected());
        QCOMPARE(p.txtDefense->text(), QStringLiteral("7"));
        QVERIFY(p.chkWellHit->isEnabled());
        QVERIFY(p.chkClutch->isEnabled());
        QVERIFY(p.chkError->isEnabled());
        QVERIFY(!p.chkRBI->isEnabled());
        QVERIFY(!p.chkUnearned->isEnabled());
        QVERIFY(!p.chkDoublePlay->isEnabled());
        QVERIFY(!p.chkTriplePlay->isEnabled());
        QVERIFY(m_game->engine().playPanelOpen());
        QCOMPARE(board.iPlayEntryState, qint16(2));
        // The moved runner blinks on the board.
        QTRY_VERIFY(board.lblOff[scoring::SPOT_AT_BAT].backColor != normalBack);
        QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
    });
    QVERIFY(!m_game->engine().fmDoPlay(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST));
    QVERIFY(m_panelSeen);
    QCOMPARE(listed,
        (QStringList {"Single",
            "Fielders choice",
            "Base on Error",
            "Walk",
            "Intentional Walk",
            "Hit by Pitch",
            "Strike Out/PB",
            "Strike Out/WP",
            "Interference",
            "SAB",
            "SAF",
            "Other"}));
    QCOMPARE(m_game->playRows().size(), rowsBefore.size());
    QCOMPARE(m_game->playRows().constLast().desc, rowsBefore.constLast().desc);
    QVERIFY(!m_game->engine().playPanelOpen());
    QCOMPARE(board.lblOff[scoring::SPOT_AT_BAT].backColor, normalBack);
    QCOMPARE(board.lblOff[scoring::SPOT_AT_BAT].caption, QStringLiteral("07"));
    QCOMPARE(board.iPlayEntryState, qint16(1));
    QVERIFY(!m_port->openPanel());
}

// Catches a chosen play, typed fielders, a ticked box or a comment that do not reach the answer
// and the Play rows, or a comment whose leading blanks are lost.
void tst_frmPnlPlay::typedFieldersAndTheChosenPlayAreRecorded()
{
    AnswerRecorder recorder(*m_port);
    m_game->engine().setPlayStep(&recorder);
    withPanel([&](frmPnlPlay& p) {
        QCOMPARE(p.lstPlay->count(), 13);
        clickEntry(p.lstPlay, QStringLiteral("Ground out"));
        QTest::mouseClick(p.txtDefense, Qt::LeftButton);
        QTest::keyClicks(p.txtDefense, QStringLiteral("6-3"));
        QTest::mouseClick(p.chkWellHit, Qt::LeftButton);
        QTest::keyClicks(p.txtComment, QStringLiteral("  nice play  "));
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
    });
    m_game->engine().cmdOut_Click();
    QVERIFY(m_panelSeen);

    m_game->engine().setPlayStep(m_port.get());
    QVERIFY(recorder.answer.has_value());
    const scoring::PlayAnswer& a = *recorder.answer;
    QCOMPARE(a.playIndex, qint16(16));
    QCOMPARE(a.fielders, QStringLiteral("[6-3]"));
    QCOMPARE(a.fromBase, qint16(2));
    QCOMPARE(a.toBase, qint16(0));
    QVERIFY(!a.autoAdvance);
    QCOMPARE(a.flags, QStringLiteral("!"));
    QCOMPARE(a.descSuffix, QString());
    QCOMPARE(a.pitcherTag, QString()); // a batter put out is charged to no pitcher
    QVERIFY(!m_game->engine().playPanelOpen());

    const auto rows = m_game->playRows();
    QCOMPARE(rows.size(), 6); // T, P, at-bat, play, comment, open
    QCOMPARE(rows.at(3).codes, QStringLiteral("O!."));
    QCOMPARE(rows.at(3).desc, QStringLiteral("     07 Ground out [6-3]"));
    QCOMPARE(rows.at(3).playerId, v("07") + u'[' + h("8") + u'-' + h("12") + u']');
    QCOMPARE(rows.at(4).codes, QStringLiteral("+"));
    QCOMPARE(rows.at(4).desc, QStringLiteral("       nice play"));
    QCOMPARE(m_game->board().iOuts, qint16(1));
}

// Catches a runner's answer without the error letter and positions, with the current pitcher
// instead of the one who put the runner on, or without the catcher of a passed ball.
void tst_frmPnlPlay::runnersPlayAnswersItsErrorsPitcherAndCatcher()
{
    // "07" reaches first off the home pitcher (scripted), then the panel is asked directly.
    m_game->engine().setPlayStep(m_game.get());
    m_game->move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")});
    m_game->batterUp();

    withPanel([&](frmPnlPlay& p) {
        QCOMPARE(entries(p.lstPlay),
            (QStringList {"Advance", "Stolen base", "Illegal Pitch", "Wild pitch", "Passed ball", "Other"}));
        QVERIFY(!p.chkWellHit->isEnabled());
        clickEntry(p.lstPlay, QStringLiteral("Passed ball"));
        QTest::mouseClick(p.chkError, Qt::LeftButton);
        QTest::keyClicks(p.txtError, QStringLiteral("2"));
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
    });
    const auto answer = m_port->choosePlay({3, 4, scoring::offeredPlays(3, 4), 0});
    QVERIFY(m_panelSeen);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->playIndex, qint16(40));
    QCOMPARE(answer->fromBase, qint16(3));
    QCOMPARE(answer->toBase, qint16(4));
    QCOMPARE(answer->fielders, QString());
    QCOMPARE(answer->flags, QStringLiteral("E"));
    QCOMPARE(answer->descSuffix, QStringLiteral(" <2>"));
    QCOMPARE(answer->pitcherTag, u'(' + h("0") + QStringLiteral("){") + h("5") + u'}');
    QVERIFY(!m_port->openPanel());
}

// Catches function keys that add hidden fielders or work with Shift, Delete that edits the focused
// box instead of emptying the fielder box, error positions that go to the Defense box, or an error
// box that keeps its text when Error is ticked again.
void tst_frmPnlPlay::fielderKeysDeleteAndTheErrorBox()
{
    withPanel([&](frmPnlPlay& p) {
        QTRY_VERIFY(p.isActiveWindow());
        p.txtDefense->setFocus();
        QTest::keyClicks(p.txtDefense, QStringLiteral("6"));
        QTest::keyClick(p.txtDefense, Qt::Key_F4);
        QTest::keyClick(p.txtDefense, Qt::Key_F3);
        QCOMPARE(p.txtDefense->text(), QStringLiteral("6-4-3"));
        QTest::keyClick(p.txtDefense, Qt::Key_F10); // nine fielders: nobody at 10
        QTest::keyClick(p.txtDefense, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(p.txtDefense->text(), QStringLiteral("6-4-3"));

        p.txtComment->setFocus();
        QTest::keyClicks(p.txtComment, QStringLiteral("abc"));
        QTest::keyClick(p.txtComment, Qt::Key_Home);
        QTest::keyClick(p.txtComment, Qt::Key_Delete);
        QCOMPARE(p.txtDefense->text(), QString());
        QCOMPARE(p.txtComment->text(), QStringLiteral("abc"));

        QTest::mouseClick(p.chkError, Qt::LeftButton);
        QVERIFY(p.chkError->isChecked());
        QVERIFY(p.errorFocus());
        QTest::keyClick(p.chkError, Qt::Key_F6);
        QCOMPARE(p.txtError->text(), QStringLiteral("6"));
        QCOMPARE(p.txtDefense->text(), QString());
        QTest::mouseClick(p.chkError, Qt::LeftButton);
        QTest::mouseClick(p.chkError, Qt::LeftButton);
        QCOMPARE(p.txtError->text(), QString());

        // The board's fielder clicks follow the error focus, not the box.
        p.fmAddFielder(5);
        QCOMPARE(p.txtError->text(), QStringLiteral("5"));
        p.txtDefense->setFocus();
        QTRY_VERIFY(!p.errorFocus());
        p.fmAddFielder(8);
        p.fmAddFielder(4);
        QCOMPARE(p.txtDefense->text(), QStringLiteral("8-4"));
        QTest::keyClick(p.txtDefense, Qt::Key_Escape);
    });
    QVERIFY(!m_game->engine().fmDoPlay(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST));
    QVERIFY(m_panelSeen);
}

// Catches a panel that opens without the keyboard focus on its list and the first play selected,
// so that ball four could not be recorded with the keyboard alone.
void tst_frmPnlPlay::keyboardAloneRecordsBallFour()
{
    m_game->pitches(u"BBB");
    withPanel([&](frmPnlPlay& p) {
        QCOMPARE(entries(p.lstPlay), (QStringList {"Walk", "Intentional Walk"}));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.lstPlay));
        QCOMPARE(p.lstPlay->currentItem()->text(), QStringLiteral("Walk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    m_game->pitches(u"B");
    QVERIFY(m_panelSeen);
    const auto rows = m_game->playRows();
    QCOMPARE(rows.at(2).desc, QStringLiteral("07 at bat: BBBB"));
    QCOMPARE(rows.at(3).codes, QStringLiteral("W."));
    QCOMPARE(m_game->board().lblOff[scoring::SPOT_FIRST].caption, QStringLiteral("07"));
}

// Catches OK without a play that closes the panel or records anything.
void tst_frmPnlPlay::okWithoutAPlayAsksForOne()
{
    (*m_msg)->expect(QStringLiteral("Select play for player 07"));
    bool stayedOpen = false;
    withPanel([&](frmPnlPlay& p) {
        p.lstPlay->clearSelection();
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        stayedOpen = p.isVisible() && m_game->engine().playPanelOpen();
        p.close(); // the close box: as Cancel
    });
    const int rows = m_game->playRows().size();
    QVERIFY(!m_game->engine().fmDoPlay(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST));
    QVERIFY(stayedOpen);
    QCOMPARE((*m_msg)->pending(), 0);
    QCOMPARE(m_game->playRows().size(), rows);
    QVERIFY(!m_game->engine().playPanelOpen());
}

void tst_frmPnlPlay::defenseThatNamesNoFielderIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fielders"); // the setup's number, 0 any
    QTest::addColumn<QString>("refusal"); // the message, empty when the play is recorded

    const QString nine = QStringLiteral("Type the fielders by position, 1 to 9, joined by \"-\" (for example 6-3).");
    QTest::newRow("scorebook shorthand") << QStringLiteral("63") << 9 << nine;
    QTest::newRow("letters") << QStringLiteral("abc") << 9 << nine;
    QTest::newRow("no position") << QStringLiteral("0-0") << 9 << nine;
    QTest::newRow("past the positions") << QStringLiteral(
        "99-99") << 0 << QStringLiteral("Type the fielders by position, 1 to 10, joined by \"-\" (for example 6-3).");
    QTest::newRow("tenth fielder with nine") << QStringLiteral("10") << 9 << nine;
    QTest::newRow("tenth fielder with ten") << QStringLiteral("4-10") << 10 << QString();
    QTest::newRow("one fielder") << QStringLiteral("8") << 9 << QString();
    QTest::newRow("blank") << QString() << 9 << QString();
}

// Catches a Defense text that names no fielder of the game stored as typed (the out then credits
// no putout and no assist): OK says how to type it, the panel stays open and nothing is written.
void tst_frmPnlPlay::defenseThatNamesNoFielderIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, fielders);
    QFETCH(QString, refusal);
    APPGLOB::giSetupFielders = qint16(fielders);
    if (!refusal.isEmpty()) {
        (*m_msg)->expect(refusal);
    }
    const auto rowsBefore = m_game->playRows();
    bool stayedOpen = false;
    withPanel([&](frmPnlPlay& p) {
        clickEntry(p.lstPlay, QStringLiteral("Fly out"));
        QTest::mouseClick(p.txtDefense, Qt::LeftButton);
        QTest::keyClicks(p.txtDefense, typed);
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        stayedOpen = p.isVisible() && m_game->engine().playPanelOpen();
    });
    m_game->engine().cmdOut_Click();
    QVERIFY(m_panelSeen);
    QCOMPARE((*m_msg)->pending(), 0);
    QCOMPARE(stayedOpen, !refusal.isEmpty());
    const auto rows = m_game->playRows();
    if (refusal.isEmpty()) {
        QCOMPARE(
            rows.at(3).desc, QStringLiteral("     07 Fly out ") + (typed.isEmpty() ? QString() : u'[' + typed + u']'));
    } else {
        QCOMPARE(rows.size(), rowsBefore.size());
        QCOMPARE(rows.constLast().desc, rowsBefore.constLast().desc);
        QCOMPARE(m_game->board().iOuts, qint16(0));
    }
}

// Catches a check box caption ("Unearned Run") cut off by its box or by the panel's edge.
void tst_frmPnlPlay::everyCaptionShowsWhole()
{
    withPanel([](frmPnlPlay& p) {
        for (const QCheckBox* box : p.findChildren<QCheckBox*>()) {
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->objectName()));
            QVERIFY2(box->geometry().right() < p.width(), qPrintable(box->objectName()));
        }
    });
    m_game->engine().fmDoPlay(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST);
}

QTEST_MAIN(tst_frmPnlPlay)
#include "tst_frmPnlPlay.moc"
