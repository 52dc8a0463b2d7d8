/*
 * Reads and writes a game's comments and builds the comments window caption. Each function runs
 * one prepared statement on the application database, bound to the game id. A game that is not
 * there gives no value or false instead of an error.
 */
#include "ingame/GameComments.h"

#include <QDate>

#include "frame/AppGlob.h"
#include "frame/TextUtil.h"
#include "platform/dao/Statement.h"
#include "scoring/ScoringText.h"

namespace ingame {

std::optional<QString> gameCommentsCaption(qint32 gameId)
{
    // Team is joined twice under two aliases, so both team rows must exist; a game with either
    // team gone yields no row and so no caption.
    dao::Statement st(APPGLOB::gDatabase,
        QStringLiteral("SELECT ATeam.Name, HTeam.Name, Game.WhenPlayed FROM Game, Team AS ATeam, Team AS HTeam "
                       "WHERE Game.ID = ? AND Game.ATeamID = ATeam.ID AND Game.HTeamID = HTeam.ID"));
    st.bindAll({gameId});
    if (!st.step()) {
        return std::nullopt;
    }
    return QStringLiteral("Game Comments:   ") + st.value(0).toString() + QStringLiteral(" vs.")
        + st.value(1).toString() + QStringLiteral("   (") + APPGLOB::shortDate(st.value(2).toString()) + u')';
}

std::optional<QString> loadGameComments(qint32 gameId)
{
    dao::Statement st(APPGLOB::gDatabase, QStringLiteral("SELECT Comments FROM Game WHERE ID = ?"));
    st.bindAll({gameId});
    if (!st.step()) {
        return std::nullopt;
    }
    return st.value(0).toString();
}

bool saveGameComments(qint32 gameId, const QString& comments)
{
    dao::Statement st(APPGLOB::gDatabase, QStringLiteral("UPDATE Game SET Comments = ? WHERE ID = ?"));
    st.execute({scoring::rightTrimmed(comments), gameId});
    // The database's change count tells whether the UPDATE matched a row; zero means no Game row
    // had that id.
    return APPGLOB::gDatabase.changes() > 0;
}

} // namespace ingame
