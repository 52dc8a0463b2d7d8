#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "board/BoardWindowFixture.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "ingame/ui/frmInning.h"
#include "ingame/ui/frmPlay.h"
#include "platform/dao/Database.h"
#include "scoring/BoardModel.h"
#include "scoring/ScoringEngine.h"
#include "support/MsgBoxScript.h"

using testsupport::PanelChoice;

namespace {

// Answers the modal window of type W as soon as it is open (the caller's action shows it and waits
// inside); the window is closed afterwards if answer left it open.
template <typename W> struct ModalAnswer
{
    explicit ModalAnswer(std::function<void(W&)> answer)
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, answer] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
                poll.stop();
                seen = true;
                QPointer<W> guard = w;
                answer(*w);
                if (guard && guard->isVisible()) {
                    guard->close();
                }
            }
        });
        poll.start();
    }

    QTimer poll;
    bool seen = false;
};

} // namespace

// The play log's editor opened by double clicks on the board, wired as the program wires it, on the
// fixture game: the visitors' "07" has singled to first off the shortstop ("8"; "15" plays second).
class tst_frmPlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noneWithOnErrorRewritesTheRowAndLowersTheHits();
    void errorsChargedToTheFieldersOfThatHalfAndTime();
    void errorTextThatNamesNoFielderIsRefused();
    void rowsThatCannotBeEditedOpenNothing();
    void finalizedGameRefusesEveryEdit();
    void summaryFromTheBoardOnlyWithTheSetting();

private:
    // Double clicks the play log line of that Play row; answer runs on the editor once it is open.
    // Answers whether an editor opened.
    bool doubleClick(qint64 playId, const std::function<void(frmPlay&)>& answer);
    qint64 lastPlay(QStringView containing) const;
    testsupport::ScriptedGame::PlayRow row(qint64 id) const;
    qint64 gameField(const char* column) const;
    void flyOut();

    boardtest::BoardWindowFixture m_fx;
    qint64 m_single = 0;
};

void tst_frmPlay::init()
{
    m_fx.setUp();
    auto& game = m_fx.game();
    game.makeCurrent();
    game.startFirstHalfInning();
    game.batterUp();
    QVERIFY(game.move(2, 3, PanelChoice {.play = QStringLiteral("Single"), .defense = QStringLiteral("6")}));
    m_single = lastPlay(u"Single");
}

void tst_frmPlay::cleanup()
{
    m_fx.tearDown();
}

bool tst_frmPlay::doubleClick(qint64 playId, const std::function<void(frmPlay&)>& answer)
{
    auto* log = m_fx.child<QListWidget>(QStringLiteral("lstPlayLog"));
    int index = -1;
    const auto& items = m_fx.model().lstPlayLog.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).hasItemData && items.at(i).itemData == playId) {
            index = i;
        }
    }
    if (index < 0) {
        qWarning("no play log line for %lld", playId);
        return false;
    }
    ModalAnswer<frmPlay> editor(answer);
    log->scrollToItem(log->item(index));
    // A double click as the window system delivers it: a click, then the second press as a double click.
    const QPoint at = log->visualItemRect(log->item(index)).center();
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return editor.seen;
}

qint64 tst_frmPlay::lastPlay(QStringView containing) const
{
    const auto rows = const_cast<boardtest::BoardWindowFixture&>(m_fx).game().playRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->desc.contains(containing)) {
            return it->id;
        }
    }
    return 0;
}

testsupport::ScriptedGame::PlayRow tst_frmPlay::row(qint64 id) const
{
    for (const auto& r : const_cast<boardtest::BoardWindowFixture&>(m_fx).game().playRows()) {
        if (r.id == id) {
            return r;
        }
    }
    return {};
}

qint64 tst_frmPlay::gameField(const char* column) const
{
    return APPGLOB::gDatabase
        .queryValue(QStringLiteral("SELECT %1 FROM Game WHERE ID = ?").arg(QLatin1String(column)),
            {const_cast<boardtest::BoardWindowFixture&>(m_fx).game().gameId()})
        .toLongLong();
}

void tst_frmPlay::flyOut()
{
    auto& game = m_fx.game();
    game.batterUp();
    QVERIFY(game.move(2, 0, PanelChoice {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")}));
}

// Catches a Play row, scoreboard cell or Game row left as it was (or written wrongly) after the
// editor's OK, and a play log line not showing the stored text.
void tst_frmPlay::noneWithOnErrorRewritesTheRowAndLowersTheHits()
{
    m_fx.showBoard();
    const QString ids = row(m_single).playerId;
    QVERIFY(doubleClick(m_single, [](frmPlay& e) {
        QVERIFY(e.optHit[1]->isChecked());
        QVERIFY(!e.fraNonHit->isEnabled());
        QTest::mouseClick(e.optHit[0], Qt::LeftButton);
        QVERIFY(e.optNonHit[0]->isChecked());
        QCOMPARE(e.txtDesc->text(), QStringLiteral("Base on error->1 [6]"));
        QTest::keyClick(&e, Qt::Key_Return);
    }));
    const auto r = row(m_single);
    QCOMPARE(r.codes, QStringLiteral(".^"));
    QCOMPARE(r.desc, QStringLiteral("     07 Base on error->1 [6] "));
    QCOMPARE(r.playerId, ids);
    QCOMPARE(m_fx.model().GrdRHE.textMatrix(1, scoring::RHE_HITS), QStringLiteral("0"));
    QCOMPARE(gameField("AH"), 0);
    auto* log = m_fx.child<QListWidget>(QStringLiteral("lstPlayLog"));
    QVERIFY(!log->findItems(r.desc, Qt::MatchExactly).isEmpty());
}

// Catches an error charged to the side batting now, or to whoever holds the position at the time
// of the edit (after a position switch in the field and a pinch hitter who took a position), and a
// second error position lost.
void tst_frmPlay::errorsChargedToTheFieldersOfThatHalfAndTime()
{
    auto& game = m_fx.game();
    const QString shortstop = QString::number(game.home(QStringLiteral("8")));
    const QString second = QString::number(game.home(QStringLiteral("15")));
    game.substitute({{game.home(QStringLiteral("8")), 2, 4}, {game.home(QStringLiteral("15")), 8, 6}});
    game.substitute({{game.visitor(QStringLiteral("00")), 0, 0}, {game.visitor(QStringLiteral("88")), 2, 6}});
    flyOut();
    const qint64 out = lastPlay(u"Fly out");
    flyOut();
    flyOut();
    QCOMPARE(game.current().giHalf, qint16(2));
    game.batterUp();
    QVERIFY(game.move(2, 3, PanelChoice {.play = QStringLiteral("Single")}));
    const qint64 homeSingle = lastPlay(u"Single");
    m_fx.showBoard();

    const auto typeError = [](const char* positions) {
        return [positions](frmPlay& e) {
            QTest::mouseClick(e.chkError, Qt::LeftButton);
            QCOMPARE(e.focusWidget(), e.txtError);
            QTest::keyClicks(e.txtError, QLatin1String(positions));
            QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        };
    };
    QVERIFY(doubleClick(m_single, typeError("6-4")));
    auto r = row(m_single);
    QCOMPARE(r.codes, QStringLiteral(".*1E")); // "*": he was left on base
    QCOMPARE(r.desc, QStringLiteral("     07 Single->1 [6] <6-4> "));
    QVERIFY2(r.playerId.endsWith(u'<' + shortstop + u'-' + second + u'>'), qPrintable(r.playerId));
    QCOMPARE(m_fx.model().GrdRHE.textMatrix(2, scoring::RHE_ERRORS), QStringLiteral("1"));
    QCOMPARE(gameField("HE"), 1);
    QCOMPARE(gameField("AE"), 0);

    QVERIFY(doubleClick(out, typeError("6")));
    QVERIFY2(row(out).playerId.endsWith(u'<' + second + u'>'), qPrintable(row(out).playerId));
    QCOMPARE(gameField("HE"), 2);

    // Bottom half: the visitors field, their shortstop is the pinch hitter "88".
    QVERIFY(doubleClick(homeSingle, typeError("6")));
    QVERIFY2(row(homeSingle).playerId.endsWith(u'<' + m_fx.v("88") + u'>'), qPrintable(row(homeSingle).playerId));
    QCOMPARE(m_fx.model().GrdRHE.textMatrix(1, scoring::RHE_ERRORS), QStringLiteral("1"));
    QCOMPARE(gameField("AE"), 1);
}

// Catches error text that names no fielder of the game stored on OK: the editor says how to type
// it, stays open and the row keeps its text.
void tst_frmPlay::errorTextThatNamesNoFielderIsRefused()
{
    APPGLOB::giSetupFielders = 9;
    m_fx.showBoard();
    const auto before = row(m_single);
    m_fx.boxes()->expect(QStringLiteral("Type the fielders by position, 1 to 9, joined by \"-\" (for example 6-3)."));
    bool stayedOpen = false;
    QVERIFY(doubleClick(m_single, [&stayedOpen](frmPlay& e) {
        QTest::mouseClick(e.chkError, Qt::LeftButton);
        QTest::keyClicks(e.txtError, QStringLiteral("6x"));
        QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        stayedOpen = e.isVisible();
    }));
    QCOMPARE(m_fx.boxes()->pending(), 0);
    QVERIFY(stayedOpen);
    const auto after = row(m_single);
    QCOMPARE(after.codes, before.codes);
    QCOMPARE(after.desc, before.desc);
    QCOMPARE(after.playerId, before.playerId);
}

// Catches a double click on a start, pitcher, at-bat, walk, substitution, comment or open row
// opening the editor.
void tst_frmPlay::rowsThatCannotBeEditedOpenNothing()
{
    auto& game = m_fx.game();
    game.batterUp();
    game.answer(PanelChoice {.play = QStringLiteral("Walk")});
    game.pitches(u"BBBB");
    game.substitute({{game.home(QStringLiteral("8")), 2, 4}, {game.home(QStringLiteral("15")), 8, 6}});
    game.batterUp();
    QVERIFY(game.move(2, 0, PanelChoice {.play = QStringLiteral("Fly out"), .comment = QStringLiteral("deep")}));
    m_fx.showBoard();
    int tried = 0;
    for (const auto& r : game.playRows()) {
        if (r.desc.contains(u"Single") || r.desc.contains(u"Fly out") || r.desc.contains(u"Advance")) {
            continue;
        }
        ++tried;
        const auto& items = m_fx.model().lstPlayLog.items();
        bool listed = false;
        for (const auto& item : items) {
            listed = listed || (item.hasItemData && item.itemData == r.id);
        }
        if (listed) {
            QVERIFY2(!doubleClick(r.id, [](frmPlay&) {}), qPrintable(r.codes + u' ' + r.desc));
        }
    }
    QVERIFY(tried >= 8);
}

// Catches a finalized game's plays being changed from the play log.
void tst_frmPlay::finalizedGameRefusesEveryEdit()
{
    m_fx.showBoard();
    m_fx.game().engine().fmSetStatus(scoring::GameStatus::Final);
    m_fx.boxes()->expect(QStringLiteral("Game already finalized - editing not allowed."));
    QVERIFY(!doubleClick(m_single, [](frmPlay&) {}));
    QCOMPARE(m_fx.boxes()->pending(), 0);
    QCOMPARE(row(m_single).codes, QStringLiteral("1."));
}

// Catches the program's summary not wired to the engine, shown without the setting, counting the
// wrong half, or left pending when closed by its title bar.
void tst_frmPlay::summaryFromTheBoardOnlyWithTheSetting()
{
    m_fx.showBoard();
    auto& engine = m_fx.game().engine();
    APPGLOB::giInningRecap = 0;
    {
        ModalAnswer<frmInning> summary([](frmInning&) {});
        m_fx.boxes()->expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::Yes);
        engine.mnuSwitchInnings_Click();
        QApplication::processEvents();
        QVERIFY(!summary.seen);
    }
    QCOMPARE(m_fx.game().current().giHalf, qint16(2));
    APPGLOB::giInningRecap = 1;
    ModalAnswer<frmInning> summary([](frmInning& s) {
        QCOMPARE(s.txtInning->text(), QStringLiteral("1"));
        QCOMPARE(s.txtTeam->text(), QStringLiteral("Home Team"));
        QCOMPARE(s.txtBatters->text(), QStringLiteral("0"));
        QCOMPARE(s.txtLOB->text(), QStringLiteral("0")); // three switch-innings outs
        s.close();
    });
    m_fx.boxes()->expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::Yes);
    engine.mnuSwitchInnings_Click();
    QVERIFY(summary.seen);
    QVERIFY(!APPGLOB::gbInningRecapPending);
    QCOMPARE(m_fx.game().current().giInning, qint16(2));
}

QTEST_MAIN(tst_frmPlay)
#include "tst_frmPlay.moc"
