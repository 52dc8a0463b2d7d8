/*
 * Gives NoGameWindows its answers: 0 as the current game, nullptr as the roster windows and, for
 * every opener, a default-constructed std::function, which is empty and tests false.
 */
#include "games/ui/GameWindows.h"

namespace games {

qint32 NoGameWindows::currentGameId()
{
    return 0;
}

Opener<void(const QString&)> NoGameWindows::setGameIdLabel()
{
    // {} is the empty opener a caller takes as not built.
    return {};
}

Opener<void(qint32, QWidget*)> NoGameWindows::openBoxscore()
{
    return {};
}

Opener<void(qint32, QWidget*)> NoGameWindows::openStatsReport()
{
    return {};
}

Opener<void(qint32, QWidget*)> NoGameWindows::openGameSheet()
{
    return {};
}

Opener<void(const ShownGame&, QWidget*)> NoGameWindows::openPlaylog()
{
    return {};
}

Opener<void(qint32, QWidget*)> NoGameWindows::exportGame()
{
    return {};
}

Opener<void(QWidget*)> NoGameWindows::importGame()
{
    return {};
}

Opener<void(qint32, QWidget*)> NoGameWindows::openTechSupport()
{
    return {};
}

const roster::ui::RosterWindows* NoGameWindows::rosterWindows()
{
    return nullptr;
}

} // namespace games
