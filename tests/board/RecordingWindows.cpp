/*
 * Gives the board under test window openers that record each call before forwarding it. `install`
 * creates the object, lets the test fill in the handler members, then hands ownership to the
 * `frmMain` and returns a reference for reading `calls` afterwards. Each opener method wraps one
 * handler through `recorded`, which turns the call into a line of text: the entry name followed by
 * its arguments, joined by spaces. A handler left empty gives an empty opener, so `buildAll` fills
 * in every handler when a test wants all windows present.
 */
#include "RecordingWindows.h"

#include <memory>

#include "board/ui/frmMain.h"

namespace boardtest {

namespace {

QString argText(qint32 v)
{
    return QString::number(v);
}

QString argText(qint64 v)
{
    return QString::number(v);
}

QString argText(const QString& v)
{
    return v;
}

// Any value outside the three listed enumerators is recorded as "?".
QString argText(board::BackupMode v)
{
    switch (v) {
    case board::BackupMode::Backup:
        return QStringLiteral("Backup");
    case board::BackupMode::Restore:
        return QStringLiteral("Restore");
    case board::BackupMode::Repair:
        return QStringLiteral("Repair");
    }
    return QStringLiteral("?");
}

QString argText(board::Lineup v)
{
    return v == board::Lineup::Offense ? QStringLiteral("Offense") : QStringLiteral("Defense");
}

} // namespace

RecordingWindows& RecordingWindows::install(frmMain& board, const std::function<void(RecordingWindows&)>& build)
{
    // `build` runs before `setWindows`, so the handlers are set before the board can ask for any
    // opener.
    auto windows = std::make_unique<RecordingWindows>();
    RecordingWindows& kept = *windows;
    if (build) {
        build(kept);
    }
    board.setWindows(std::move(windows));
    // This reference stays valid only while the board keeps the object it now owns.
    return kept;
}

void RecordingWindows::buildAll()
{
    // Each void() entry gets a no-op, so none of their openers is empty.
    for (auto* entry : {&importRoster,
             &gameResults,
             &reports,
             &setup,
             &league,
             &teams,
             &events,
             &games,
             &comments,
             &substitutions,
             &quickReference,
             &quickStart,
             &about}) {
        *entry = [] {
        };
    }
    // `backup` reports false and `openNewSeason` reports `None`, so a test using `buildAll` sees a
    // refused backup and no new season.
    backupWindow = [](board::BackupMode) {
        return false;
    };
    newSeason = [] {
        return board::NewSeasonResult::None;
    };
    lineUp = [](qint32) {
    };
    player = [](qint32) {
    };
    seasonStats = [](qint32, const QString&) {
    };
    atBatRecap = [](board::Lineup, qint32) {
    };
    playEditor = [](qint64) {
    };
}

template <typename R, typename... A>
board::Opener<R(A...)> RecordingWindows::recorded(const char* entry, const std::function<R(A...)>& handler)
{
    // Nothing is recorded for an empty handler, and the empty opener is passed on as it is.
    if (!handler) {
        return {};
    }
    // `handler` is copied into the lambda here. Reassigning the member later does not change
    // openers already handed out.
    return [this, entry, handler](A... args) {
        QStringList call {QString::fromLatin1(entry)};
        (call.append(argText(args)), ...);
        calls << call.join(u' ');
        // The call is added to `calls` before the handler runs, so it is recorded even if the
        // handler throws.
        return handler(args...);
    };
}

board::Opener<void()> RecordingWindows::openImportRoster()
{
    return recorded("openImportRoster", importRoster);
}

board::Opener<void()> RecordingWindows::sendGameResults()
{
    return recorded("sendGameResults", gameResults);
}

board::Opener<void()> RecordingWindows::openReports()
{
    return recorded("openReports", reports);
}

board::Opener<void()> RecordingWindows::openSetup()
{
    return recorded("openSetup", setup);
}

board::Opener<bool(board::BackupMode)> RecordingWindows::backup()
{
    return recorded("backup", backupWindow);
}

board::Opener<board::NewSeasonResult()> RecordingWindows::openNewSeason()
{
    return recorded("openNewSeason", newSeason);
}

board::Opener<void()> RecordingWindows::openLeague()
{
    return recorded("openLeague", league);
}

board::Opener<void()> RecordingWindows::openTeams()
{
    return recorded("openTeams", teams);
}

board::Opener<void()> RecordingWindows::openEvents()
{
    return recorded("openEvents", events);
}

board::Opener<void()> RecordingWindows::openGames()
{
    return recorded("openGames", games);
}

board::Opener<void()> RecordingWindows::openComments()
{
    return recorded("openComments", comments);
}

board::Opener<void(qint32)> RecordingWindows::openLineUp()
{
    return recorded("openLineUp", lineUp);
}

board::Opener<void(qint32)> RecordingWindows::openPlayer()
{
    return recorded("openPlayer", player);
}

board::Opener<void(qint32, const QString&)> RecordingWindows::openSeasonStats()
{
    return recorded("openSeasonStats", seasonStats);
}

board::Opener<void(board::Lineup, qint32)> RecordingWindows::openAtBatRecap()
{
    return recorded("openAtBatRecap", atBatRecap);
}

board::Opener<void(qint64)> RecordingWindows::editPlay()
{
    return recorded("editPlay", playEditor);
}

board::Opener<void()> RecordingWindows::substitute()
{
    return recorded("substitute", substitutions);
}

board::Opener<void()> RecordingWindows::openQuickReference()
{
    return recorded("openQuickReference", quickReference);
}

board::Opener<void()> RecordingWindows::openQuickStart()
{
    return recorded("openQuickStart", quickStart);
}

board::Opener<void()> RecordingWindows::openAbout()
{
    return recorded("openAbout", about);
}

} // namespace boardtest
