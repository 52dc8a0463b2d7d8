#include "maintenance/BoardGameReload.h"

#include <QPointer>
#include <QTimer>

#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "maintenance/TypedStatements.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance {

namespace {

struct PlayWatch
{
    QPointer<QObject> board;
    std::function<bool()> playUnderWay;
};

PlayWatch& playWatch()
{
    static PlayWatch watch;
    return watch;
}

} // namespace

void waitForPlaysOf(QObject* board, std::function<bool()> playUnderWay)
{
    playWatch() = {board, std::move(playUnderWay)};
}

void reloadBoardGame(const std::function<void(qint32)>& loadGame)
{
    const PlayWatch& watch = playWatch();
    // A typed text running meanwhile holds its write lock, under which loading the game cannot write.
    if (loadGame && watch.board && ((watch.playUnderWay && watch.playUnderWay()) || typedTextRunning())) {
        constexpr int RETRY_MS = 100;
        QTimer::singleShot(RETRY_MS, watch.board.data(), [loadGame] { reloadBoardGame(loadGame); });
        return;
    }
    qint32 game = frame::currentGameId();
    if (!loadGame || game <= 0) {
        return;
    }
    try {
        if (APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ?"), {game}).toLongLong()
            == 0) {
            game = 0;
        }
    } catch (const dao::Error&) {
        game = 0; // a Game table the user broke: the board keeps no game
    }
    loadGame(game);
}

} // namespace maintenance
