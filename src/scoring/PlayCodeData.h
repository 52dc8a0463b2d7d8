#pragma once

#include <span>

namespace scoring {

// Which engine variable remembers a dictionary row. The engine finds its own plays by row number,
// never by searching codes or descriptions: several rows share both.
enum class PlayRowName
{
    None,
    HomeRun,
    Walk,
    IntentionalWalk,
    HitByPitch,
    StrikeOutSwinging,
    StrikeOutLooking,
    AdvanceToSecond,
    AdvanceToThird,
    IllegalPitch,
    RunOnIllegalPitch,
    SkipBatter,
    TieBreak,
    SwitchOutFirst,
    SwitchOutNext,
};

// One row of the fixed play-code dictionary: the code letters written into Play.Codes, the name the
// play panel lists and the play log shows, and the category letters that steer the engine ("P", "B"
// or "S": the pitch letter that ends the at-bat; "A": automatic advance; "C": add the catcher).
struct PlayCodeDef
{
    const char* code;
    const char* description;
    const char* category;
    PlayRowName name;
};

// One runner move that offers a dictionary row: a drag from spot fromSpot to spot toSpot
// (0 out, 1 due up, 2 at bat, 3-5 bases, 6 scored, 7-9 pending between bases).
struct PlayMoveDef
{
    short fromSpot;
    short toSpot;
    short playCodeIndex; // 1-based dictionary row
};

// The 48 dictionary rows in row order (row n is element n - 1).
std::span<const PlayCodeDef> playCodeDefs();
// The 110 move rows in table order: each dictionary row's moves follow right after the moves of the
// row before it, so that the offered plays of a move come out in dictionary order.
std::span<const PlayMoveDef> playMoveDefs();

} // namespace scoring
