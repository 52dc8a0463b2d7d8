/*
 * Builds roster window tests on the statistics windows' scratch and drives Qt widgets as a user
 * would. The constructor seeds a league and two teams with colours, and routes dialog-script
 * failures to QFAIL. The helpers fail the running test through Qt Test. whenModalOpens polls every
 * 20 ms for a newly shown modal and hands it to a callback.
 */
#include "RosterWindows.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "RosterRows.h"
#include "frame/AppGlob.h"

namespace rostertest {

RosterWindows::RosterWindows()
{
    // QFAIL returns only from this lambda, so the failure is recorded but the caller of onFailure
    // carries on.
    m_dialogs->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    // Members are built before this body runs, so the scratch database already exists here.
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, 'League', 7)"), {LEAGUE});
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, BackColor, ForeColor) VALUES "
                        "(?, ?, 'Reds', 255, 16777215), (?, ?, 'Blues', 16711680, 0)"),
        {REDS, LEAGUE, BLUES, LEAGUE});
}

testsupport::MsgBoxScript& RosterWindows::boxes()
{
    return m_scratch.boxes();
}

testsupport::DialogScript& RosterWindows::dialogs()
{
    return *m_dialogs;
}

void RosterWindows::exec(const QString& sql, const QVariantList& params)
{
    m_scratch.exec(sql, params);
}

void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    // On failure, QVERIFY returns from showActive only, not from its caller.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void clickEntry(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // visualItemRect is in viewport coordinates, which is where the click is sent.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void whenModalOpens(const std::function<void(QWidget*)>& act)
{
    // The QPointer turns a deleted earlier modal into null instead of a dangling pointer.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, before, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            // Polling stops before act runs, so even if act spins the event loop, act runs only
            // once.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    // The timer only fires while an event loop runs, such as the opener's exec().
    poll->start();
}

} // namespace rostertest
