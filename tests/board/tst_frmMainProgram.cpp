#include <memory>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "ingame/ui/frmPnlPlay.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

// The board as the program starts it (its own engine, the real play panel), scored with the keyboard
// alone, closed and started again.
class tst_frmMainProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyboardAloneScoresAndTheGameGoesOnAfterARestart();

private:
    // Presses Enter in the play panel as soon as it is open, with its list focused on the first entry.
    void enterInPanel();
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<frmMain> m_board;
    QString m_previousDir;
    QStringList m_panels; // what each panel showed: its title and first entry, focused and selected
};

void tst_frmMainProgram::init()
{
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_scratch->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_panels.clear();
}

void tst_frmMainProgram::cleanup()
{
    if (m_board) {
        m_board->close();
        m_board.reset();
    }
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    QDir::setCurrent(m_previousDir);
    m_msg.reset();
    m_work.reset();
    m_scratch.reset();
}

void tst_frmMainProgram::key(int k, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != m_board.get()) {
        target = m_board.get();
    }
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

void tst_frmMainProgram::enterInPanel()
{
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        frmPnlPlay* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<frmPnlPlay*>(w); p && p->isVisible()) {
                panel = p;
            }
        }
        if (!panel) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QTRY_VERIFY(QApplication::focusWidget() == panel->lstPlay);
        const QListWidgetItem* first = panel->lstPlay->item(0);
        m_panels << panel->windowTitle() + u':' + (first && first->isSelected() ? first->text() : QString());
        QTest::keyClick(panel->lstPlay, Qt::Key_Return);
    });
    poll->start();
}

// Catches a program whose board cannot be scored without the mouse: no play panel for its own engine,
// a panel that does not take the keyboard, or a game that does not go on after a restart.
void tst_frmMainProgram::keyboardAloneScoresAndTheGameGoesOnAfterARestart()
{
    // The fixture game in the program's own working folder, stored as the current game.
    qint32 gameId = 0;
    {
        testsupport::ScriptedGame fixture;
        gameId = fixture.gameId();
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Setup (ID, CurrentGameID) VALUES (1, ?)"), {gameId});
        APPGLOB::gDatabase.copyTo(QDir(m_work->path()).filePath(QStringLiteral("tally.mdb")));
    }
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();

    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    QCOMPARE(APPGLOB::glCurrentGameID, gameId); // the stored game is resumed
    m_board->setRunnerAnimation(false);
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    const scoring::BoardModel& b = m_board->engine().board();

    // Game, Start: the scheduled game passes its line-up check and its first half-inning begins.
    key(Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    QTRY_COMPARE(b.lblStatus, QStringLiteral("In Prog"));
    QVERIFY(b.lblOff[1].visible);
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));

    key(Qt::Key_0, Qt::AltModifier); // "07" comes up
    QVERIFY(b.lblOff[2].visible);
    enterInPanel();
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_B, Qt::AltModifier);
    }
    QCOMPARE(m_panels, QStringList {QStringLiteral("Play Selection:Walk")});
    QVERIFY(b.lblOff[3].visible);
    key(Qt::Key_0, Qt::AltModifier); // "00" comes up
    enterInPanel();
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_S, Qt::AltModifier);
    }
    QCOMPARE(m_panels.size(), 2);
    QCOMPARE(m_panels.last(), QStringLiteral("Play Selection:Strike Out-S"));
    QCOMPARE(b.iOuts, qint16(1));

    m_board->close();
    m_board.reset();
    APPGLOB::resetState();
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    const scoring::BoardModel& again = m_board->engine().board();
    QCOMPARE(APPGLOB::glCurrentGameID, gameId);
    QCOMPARE(again.iOuts, qint16(1));
    QVERIFY(again.lblOff[3].visible);
    QCOMPARE(again.lblOff[3].caption, QStringLiteral("07"));
    QCOMPARE(again.lblOff[1].caption, QStringLiteral("0"));
    QCOMPARE(m_board->findChild<QLabel*>(QStringLiteral("lblgameid"))->text(), QString::number(gameId));
}

QTEST_MAIN(tst_frmMainProgram)
#include "tst_frmMainProgram.moc"
