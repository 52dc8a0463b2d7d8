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

// What the user confirms in the substitutions window, as one unit: the wanted values start as the
// current ones (fmStartEdits), the taken lines of one team are saved (fmSaveRoster), their jersey
// changes are written into the game's Play rows (fmUpdateJerseyNumberChanges) and the changed
// line-ups are applied to the game (applySubstitutions). All of it is stored or none of it: on a
// failure (a busy file, a failing write) the file is as before, the engine's game is loaded again
// from it, rows are left as they were and the message of the step that failed is returned. On
// success the new lines carry their keys and jerseysChanged tells whether Play rows were rewritten.
std::optional<SubsMessage> confirmSubstitutions(
    scoring::ScoringEngine& engine, const SubsGame& game, qint32 teamId, QList<SubsRow>& rows, bool& jerseysChanged);

} // namespace ingame
