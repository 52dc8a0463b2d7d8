#pragma once

#include <optional>

#include <QString>

#include "ingame/SubsRoster.h"

namespace scoring {
class ScoringEngine;
}

namespace ingame {

// The game the substitutions are for, as the board has it: the half (1 the visitors bat, 2 the home
// side) decides which team a player's row is written for.
struct SubsGame
{
    qint32 gameId = 0;
    qint16 half = 1;
    qint32 visitorTeamId = 0;
    qint32 homeTeamId = 0;
    QString visitorName;
    QString homeName;
};

// Makes every saved change of the game's line-ups current: each Roster row whose edited slot or
// position differs from the current one gets its box-score order (the first free tenth after its
// new slot), its substitution row in the play log and its place on the board; then the line-ups,
// the fielders and the runners' jerseys are refreshed. One transaction: on a failure nothing of it
// stays in the file, the engine's play log is re-read, and the message (naming the step that
// failed) is returned; the caller then reloads the game to put the board back as the file has it.
std::optional<SubsMessage> applySubstitutions(scoring::ScoringEngine& engine, const SubsGame& game);

} // namespace ingame
