#include "maintenance/BoardGameReload.h"

#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance {

void reloadBoardGame(const std::function<void(qint32)>& loadGame)
{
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
