/*
 * Keeps one process-wide source function for the current game. currentGame() calls it when one is
 * set and otherwise returns id 0 with an empty status; currentGameId() takes the id from that.
 */
#include "frame/CurrentGameId.h"

namespace frame {

namespace {

std::function<CurrentGameView()>& source()
{
    static std::function<CurrentGameView()> current;
    return current;
}

} // namespace

void setCurrentGameSource(std::function<CurrentGameView()> source)
{
    frame::source() = std::move(source);
}

CurrentGameView currentGame()
{
    if (const auto& read = source()) {
        return read();
    }
    return {};
}

qint32 currentGameId()
{
    return currentGame().id;
}

} // namespace frame
