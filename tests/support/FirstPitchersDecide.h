#pragma once

#include <map>
#include <optional>

#include "frame/AppGlob.h"
#include "ingame/GameOverPort.h"
#include "roster/GamePitchers.h"
#include "statistics/GameOverDecisions.h"

namespace testsupport {

// The end-of-game dialog answering with the runs, hits, errors and comments the test gives for the
// game (lineScores, else lineScore), the winner those runs make (the home team on equal runs) and
// the first pitcher of each side's list as the dialog fills it from the game's pitchers.
class FirstPitchersDecide : public ingame::GameOverPort
{
public:
    std::optional<statistics::GameOverDecisions> askGameOver(qint32 gameId) override
    {
        const auto found = lineScores.find(gameId);
        statistics::GameOverDecisions d = found == lineScores.end() ? lineScore : found->second;
        const auto teams
            = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ATeamID, HTeamID FROM Game WHERE ID = ?"), {gameId})
                  .first();
        const qint32 visitor = qint32(teams.at(0).toLongLong());
        const qint32 home = qint32(teams.at(1).toLongLong());
        const bool visitorsWon = d.AR > d.HR;
        d.WinningTeamID = visitorsWon ? visitor : home;
        const auto list = [gameId](qint32 team) {
            QList<qint32> ids;
            for (const auto& p : APPGLOB::gmLoadGamePitchers(team, false, gameId)) {
                ids << p.id;
            }
            return ids << 0;
        };
        d.winnerList = list(visitorsWon ? visitor : home);
        d.loserList = list(visitorsWon ? home : visitor);
        d.WinningPitcherID = d.winnerList.first();
        d.LosingPitcherID = d.loserList.first();
        return d;
    }

    statistics::GameOverDecisions lineScore;
    std::map<qint32, statistics::GameOverDecisions> lineScores; // by game
};

} // namespace testsupport
