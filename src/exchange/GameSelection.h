#pragma once

#include <vector>

#include <QString>

namespace exchange {

// The answer of the game selection window: the empty text for nothing to send, otherwise the list
// form, each chosen game's ID between commas and ", " after the last (",12,15, " for games 12 and
// 15).
struct GameSelection
{
    QString list;

    bool isEmpty() const;
    // The ids the list names between two commas, ascending, each once; pieces that are not an id
    // (",, ") and a bare id without its commas ("12") name no game.
    std::vector<qint32> gameIds() const;
};

} // namespace exchange
