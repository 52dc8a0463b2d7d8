#include "maintenance/BoardGameReload.h"

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance {

void reloadBoardGame(const std::function<void(qint32)>& loadGame)
{
    if (!loadGame || APPGLOB::glCurrentGameID <= 0) {
        return;
    }
    qint32 game = APPGLOB::glCurrentGameID;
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
