#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "support/ScriptedGame.h"

namespace scoring {
class ScoringEngine;
}

namespace scoringtest {

// What a scorekeeper sees of a game and what the engine goes on from, as named lines: the runner
// labels with their tags (and pending moves), the count, outs, inning and half, the batting slots,
// sequence and batters brought up, the scoreboard with its left-on-base cells, the line-ups and
// fielders, the pitcher grids with their pitchers, counters, walks and strikeouts, and the play log
// by row ID and text without trailing blanks over the items with text.
using BoardState = QMap<QString, QString>;

BoardState captureBoard(const scoring::ScoringEngine& engine);

// The board a fresh engine shows after loading the game from its Play rows. The live engine's
// current-game state (APPGLOB's game recordsets and variables) is put aside meanwhile and back
// afterwards, so the live game goes on as if nothing happened.
BoardState reloadedBoard(qint32 gameId);

// A Play row without its key, every column separated by "|".
QString playRowText(const testsupport::ScriptedGame::PlayRow& r);

// The lines that differ, as "key: live | reloaded".
QStringList boardDifferences(const BoardState& live, const BoardState& reloaded);

} // namespace scoringtest
