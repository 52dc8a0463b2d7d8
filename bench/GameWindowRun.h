#pragma once

// The timed opening of the game window, which more than one benchmark runs.

#include <QApplication>

#include <benchmark/benchmark.h>

#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"

namespace bench {

// Times opening and showing the game window on the open database; counts the games it lists.
inline void timeGameWindow(benchmark::State& state)
{
    games::NoGameWindows board;
    for (auto _ : state) {
        frmGame window(board);
        window.show();
        QApplication::processEvents();
        state.counters["games"] = double(window.gameIds().size() - 1);
    }
}

} // namespace bench
