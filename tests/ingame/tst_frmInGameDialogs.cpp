#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frame/AppGlob.h"
#include "ingame/ui/frmBat.h"
#include "ingame/ui/frmComments.h"
#include "ingame/ui/frmInning.h"
#include "ingame/ui/frmStrikeout.h"
#include "platform/dao/Database.h"
#include "scoring/BoardModel.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

using testsupport::PanelChoice;

// The half-inning summary, the at-bat recap, the game comments and the strikeout dialog, each on
// its own, on the scripted fixture game.
class tst_frmInGameDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void summaryShowsTheFiguresAndAnyCloseClearsThePendingFlag();
    void recapStepsThroughTheGridAndStopsAtItsEnds();
    void commentsKeptAtOkAndAFailedWriteKeepsTheText();
    void strikeoutAnswersLookingOrNothing();

private:
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
};

void tst_frmInGameDialogs::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: ") + m));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(testsupport::ScriptedGame::Storage::Memory);
    m_game->makeCurrent();
}

void tst_frmInGameDialogs::cleanup()
{
    m_game.reset();
    m_msg.reset();
    m_work.reset();
}

// Catches a figure shown in the wrong box, or a summary closed by its title bar that leaves the
// flag set (the next play would show a summary of the half-inning under way).
void tst_frmInGameDialogs::summaryShowsTheFiguresAndAnyCloseClearsThePendingFlag()
{
    const ingame::InningRecapFigures figures {3, QStringLiteral("Owls"), 5, 2, 2, 1, 0};
    for (const bool byTitleBar : {false, true}) {
        APPGLOB::gbInningRecapPending = true;
        frmInning summary(figures);
        summary.show();
        QCOMPARE(summary.windowTitle(), QStringLiteral("Inning Recap"));
        QCOMPARE(summary.txtInning->text(), QStringLiteral("3"));
        QCOMPARE(summary.txtTeam->text(), QStringLiteral("Owls"));
        QCOMPARE(summary.txtBatters->text(), QStringLiteral("5"));
        QCOMPARE(summary.txtRuns->text(), QStringLiteral("2"));
        QCOMPARE(summary.txtHits->text(), QStringLiteral("2"));
        QCOMPARE(summary.txtErrors->text(), QStringLiteral("1"));
        QCOMPARE(summary.txtLOB->text(), QStringLiteral("0"));
        if (byTitleBar) {
            summary.close();
        } else {
            QTest::keyClick(&summary, Qt::Key_Return);
        }
        QVERIFY(!summary.isVisible());
        QVERIFY(!APPGLOB::gbInningRecapPending);
    }
}

// Catches Prev or Next stepping off the grid (onto its header or past its last row), or a recap
// that does not follow the row it shows.
void tst_frmInGameDialogs::recapStepsThroughTheGridAndStopsAtItsEnds()
{
    m_game->startFirstHalfInning();
    m_game->batterUp();
    QVERIFY(m_game->move(2, 3, PanelChoice {.play = QStringLiteral("Single")}));
    scoring::BoardGrid& grid = m_game->board().ssBattingOrder;
    frmBat recap(grid, 1, m_game->current().grsPlays.get());
    recap.show();
    QCOMPARE(recap.windowTitle(), QStringLiteral("Offensive Recap (Game)"));
    QCOMPARE(recap.lblName->text(), grid.textMatrix(1, scoring::LINEUP_NAME));
    QCOMPARE(recap.lstRecap->item(0)->text(), QStringLiteral("Inning 1"));
    const int lines = recap.lstRecap->count();
    QTest::mouseClick(recap.cmdPrev, Qt::LeftButton);
    QCOMPARE(recap.currentRow(), 1);
    QCOMPARE(recap.lstRecap->count(), lines);

    QTest::mouseClick(recap.cmdNext, Qt::LeftButton);
    QCOMPARE(recap.currentRow(), 2);
    QCOMPARE(recap.lblName->text(), grid.textMatrix(2, scoring::LINEUP_NAME));
    QCOMPARE(recap.lstRecap->count(), 0); // "00" has not batted
    for (int i = 0; i < grid.rows() + 2; ++i) {
        QTest::mouseClick(recap.cmdNext, Qt::LeftButton);
    }
    QCOMPARE(recap.currentRow(), grid.rows() - 1);
    QTest::keyClick(&recap, Qt::Key_Escape);
    QVERIFY(!recap.isVisible());
}

// Catches comments stored with trailing blanks, text typed after OK stored by Cancel, a caption
// without the teams and date, and a failed write that closes the dialog or loses the text.
void tst_frmInGameDialogs::commentsKeptAtOkAndAFailedWriteKeepsTheText()
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Game SET WhenPlayed = '2024-05-04' WHERE ID = ?"), {m_game->gameId()});
    const auto stored = [this] {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT Comments FROM Game WHERE ID = ?"), {m_game->gameId()})
            .toString();
    };
    {
        frmComments comments(m_game->gameId());
        comments.show();
        QCOMPARE(comments.windowTitle(), QStringLiteral("Game Comments:   Visitors vs.Home Team   (5/4/2024)"));
        QTest::keyClicks(comments.txtComments, QStringLiteral("Windy   "));
        QTest::mouseClick(comments.cmdOK, Qt::LeftButton);
        QVERIFY(comments.isVisible());
        QTest::keyClicks(comments.txtComments, QStringLiteral(" and cold"));
        QTest::mouseClick(comments.cmdCancel, Qt::LeftButton);
        QVERIFY(!comments.isVisible());
        QCOMPARE(stored(), QStringLiteral("Windy"));
    }
    {
        frmComments comments(m_game->gameId());
        comments.show();
        QCOMPARE(comments.txtComments->toPlainText(), QStringLiteral("Windy"));
        APPGLOB::gDatabase.execute(QStringLiteral(
            "CREATE TEMP TRIGGER no_comments BEFORE UPDATE ON Game BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        QTest::keyClick(comments.txtComments, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(comments.txtComments, QStringLiteral(" and cold"));
        (*m_msg)->expectPrefix(QStringLiteral("Could not save the game's comments."));
        QTest::mouseClick(comments.cmdOK, Qt::LeftButton);
        QCOMPARE((*m_msg)->pending(), 0);
        QVERIFY(comments.isVisible());
        QCOMPARE(comments.txtComments->toPlainText(), QStringLiteral("Windy and cold"));
        QCOMPARE(stored(), QStringLiteral("Windy"));
    }
}

// Catches an answer other than "Looking" by default or for the looking option, and anything but
// the empty text for a swinging strikeout.
void tst_frmInGameDialogs::strikeoutAnswersLookingOrNothing()
{
    QTimer::singleShot(0, this, [] {
        auto* d = qobject_cast<frmStrikeout*>(QApplication::activeModalWidget());
        QVERIFY(d);
        QTest::keyClick(d, Qt::Key_Return);
    });
    QCOMPARE(frmStrikeout::ask(), std::optional<QString>(QStringLiteral("Looking")));

    QTimer::singleShot(0, this, [] {
        auto* d = qobject_cast<frmStrikeout*>(QApplication::activeModalWidget());
        QVERIFY(d);
        QTest::mouseClick(d->optSwinging, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(frmStrikeout::ask(), std::optional<QString>(QString()));

    frmStrikeout closed;
    closed.show();
    closed.close();
    QCOMPARE(closed.answer(), std::nullopt);
}

QTEST_MAIN(tst_frmInGameDialogs)
#include "tst_frmInGameDialogs.moc"
