#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantList>

#include "RosterRows.h"
#include "statistics/StatsWindowScratch.h"
#include "support/DialogScript.h"

class QListWidget;
class QWidget;

namespace rostertest {

// What a roster window test stands on: the statistics windows' scratch (a schema-only database as
// APPGLOB::gDatabase, a scratch folder, a message-box script that fails the test on an unexpected
// box), a colour-dialog script, one league and the teams Reds (1) and Blues (2).
class RosterWindows : public RowAccess
{
public:
    static constexpr qint32 LEAGUE = 1;
    static constexpr qint32 REDS = 1;
    static constexpr qint32 BLUES = 2;

    RosterWindows();

    testsupport::MsgBoxScript& boxes();
    testsupport::DialogScript& dialogs();
    void exec(const QString& sql, const QVariantList& params = {});

private:
    statstest::StatsWindowScratch m_scratch;
    testsupport::ScopedDialogScript m_dialogs;
};

// Shows the window and waits until it is the active one; a window that never becomes active fails
// the running test.
void showActive(QWidget* window);

// Clicks the list's entry of that text, as a user does; a missing entry fails the running test.
void clickEntry(QListWidget* list, const QString& text);

// Runs act on the next modal window to open (another than the one active now) once it is shown;
// the window's opener then blocks in exec() until act closes it.
void whenModalOpens(const std::function<void(QWidget*)>& act);

} // namespace rostertest
