/*
 * Holds the play-code dictionary and the moves that offer each code as constexpr arrays, and
 * exposes both read-only as spans. Each move's third field, playCodeIndex, is a dictionary row
 * number from 1 to 48, counted as the trailing comments count them. It is the only field that
 * never decreases down the table, as the compile-time order check demands. Several rows share a
 * code string: rows 15, 16, 19, 24, 25, 26 and 31 are all "O". A row is therefore told apart by
 * its number, not by its code.
 */
#include "scoring/PlayCodeData.h"

#include <array>

namespace scoring {

namespace {

using N = PlayRowName;

// Row numbers are fixed: saved games, the play editor and the statistics rely on what each row
// writes, and row 35 keeps its place although no move offers it.
constexpr std::array<PlayCodeDef, 48> PLAY_CODES = {{
    {"4RI", "Home Run", "AP", N::HomeRun}, // 1
    {"3", "Triple", "P", N::None}, // 2
    {"2", "Double", "P", N::None}, // 3
    {"1", "Single", "P", N::None}, // 4
    {"$", "Fielders choice", "P", N::None}, // 5
    {"^", "Base on Error", "P", N::None}, // 6
    {"W", "Walk", "AB", N::Walk}, // 7
    {"Q", "Intentional Walk", "AB", N::IntentionalWalk}, // 8
    {"HF", "Hit by Pitch", "AB", N::HitByPitch}, // 9
    {"KC", "Strike Out/PB", "SC", N::None}, // 10
    {"KL", "Strike Out/WP", "S", N::None}, // 11
    {"MF", "Interference", "P", N::None}, // 12
    {"J", "SAB", "P", N::None}, // 13
    {"Y", "SAF", "P", N::None}, // 14
    {"O", "Fly out", "P", N::None}, // 15
    {"O", "Ground out", "P", N::None}, // 16
    {"JO", "SAB", "P", N::None}, // 17
    {"YO", "SAF", "P", N::None}, // 18
    {"O", "Foul out", "P", N::None}, // 19
    {"KO", "Strike Out-S", "S", N::StrikeOutSwinging}, // 20
    {"KO~", "Strike Out-L", "S", N::StrikeOutLooking}, // 21
    {"KCO", "Strike Out/PB", "SC", N::None}, // 22
    {"KLO", "Strike Out/WP", "S", N::None}, // 23
    {"O", "Force out", "", N::None}, // 24
    {"O", "Tag out", "", N::None}, // 25
    {"O", "Pick Off", "", N::None}, // 26
    {"NO", "Stolen base attempt", "", N::None}, // 27
    {"1O", "Single (putout)", "P", N::None}, // 28
    {"2O", "Double (putout)", "P", N::None}, // 29
    {"3O", "Triple (putout)", "P", N::None}, // 30
    {"O", "Out-Other", "", N::None}, // 31
    {"", "Advance", "", N::AdvanceToSecond}, // 32
    {"", "Advance", "", N::AdvanceToThird}, // 33
    {"R", "Run", "", N::None}, // 34
    {"RI", "Run", "", N::None}, // 35
    {"S", "Stolen base", "", N::None}, // 36
    {"RS", "Stole home", "", N::None}, // 37
    {"Z", "Illegal Pitch", "A", N::IllegalPitch}, // 38
    {"L", "Wild pitch", "", N::None}, // 39
    {"C", "Passed ball", "C", N::None}, // 40
    {"RZ", "Run on Illegal Pitch", "A", N::RunOnIllegalPitch}, // 41
    {"RL", "Run on wild pitch", "", N::None}, // 42
    {"RC", "Run on passed ball", "C", N::None}, // 43
    {"5", "Skip Batter", "", N::SkipBatter}, // 44
    {"8", "Tie Break Rule", "", N::TieBreak}, // 45
    {"O9", "Out-Switch Innings", "", N::SwitchOutFirst}, // 46
    {"O9F", "Out-Switch Innings", "", N::SwitchOutNext}, // 47
    {"?", "Other", "", N::None}, // 48
}};

// There is one entry per move, so a row offered by several moves repeats: row 24 has six entries
// and row 48 has twelve. Exactly 110 initialisers fit the declared size, and a 111th would not
// compile.
constexpr std::array<PlayMoveDef, 110> PLAY_MOVES = {{
    {2, 6, 1},
    {2, 5, 2},
    {2, 6, 2},
    {2, 4, 3},
    {2, 5, 3},
    {2, 6, 3},
    {2, 3, 4},
    {2, 4, 4},
    {2, 5, 4},
    {2, 6, 4},
    {2, 3, 5},
    {2, 4, 5},
    {2, 5, 5},
    {2, 6, 5},
    {2, 3, 6},
    {2, 4, 6},
    {2, 5, 6},
    {2, 3, 7},
    {2, 3, 8},
    {2, 3, 9},
    {2, 3, 10},
    {2, 3, 11},
    {2, 3, 12},
    {2, 3, 13},
    {2, 3, 14},
    {2, 0, 15},
    {2, 0, 16},
    {2, 0, 17},
    {2, 0, 18},
    {2, 0, 19},
    {2, 0, 20},
    {2, 0, 21},
    {2, 0, 22},
    {2, 0, 23},
    {3, 0, 24},
    {4, 0, 24},
    {5, 0, 24},
    {7, 0, 24},
    {8, 0, 24},
    {9, 0, 24},
    {3, 0, 25},
    {4, 0, 25},
    {5, 0, 25},
    {7, 0, 25},
    {8, 0, 25},
    {9, 0, 25},
    {3, 0, 26},
    {4, 0, 26},
    {5, 0, 26},
    {7, 0, 26},
    {8, 0, 26},
    {9, 0, 26},
    {3, 0, 27},
    {4, 0, 27},
    {5, 0, 27},
    {7, 0, 27},
    {8, 0, 27},
    {9, 0, 27},
    {2, 0, 28},
    {2, 0, 29},
    {2, 0, 30},
    {2, 0, 31},
    {3, 0, 31},
    {4, 0, 31},
    {5, 0, 31},
    {7, 0, 31},
    {8, 0, 31},
    {9, 0, 31},
    {3, 4, 32},
    {7, 4, 32},
    {3, 5, 33},
    {4, 5, 33},
    {7, 5, 33},
    {8, 5, 33},
    {3, 6, 34},
    {4, 6, 34},
    {5, 6, 34},
    {7, 6, 34},
    {8, 6, 34},
    {9, 6, 34},
    // row 35 ("RI", "Run") has no move
    {3, 4, 36},
    {4, 5, 36},
    {5, 6, 37},
    {3, 4, 38},
    {4, 5, 38},
    {3, 4, 39},
    {3, 5, 39},
    {4, 5, 39},
    {3, 4, 40},
    {3, 5, 40},
    {4, 5, 40},
    {5, 6, 41},
    {5, 6, 42},
    {5, 6, 43},
    {1, 0, 44},
    {1, 4, 45},
    {1, 0, 46},
    {1, 0, 47},
    {2, 3, 48},
    {2, 4, 48},
    {2, 5, 48},
    {3, 4, 48},
    {3, 5, 48},
    {4, 5, 48},
    {6, 3, 48},
    {6, 4, 48},
    {6, 5, 48},
    {7, 4, 48},
    {7, 5, 48},
    {8, 5, 48},
}};

// The move rows must be grouped by ascending dictionary row, or the offered lists lose their order.
constexpr bool movesInRowOrder()
{
    // Starts at 1 because each entry is compared with the one before it; equal neighbours pass,
    // since consecutive moves may offer the same row.
    for (size_t i = 1; i < PLAY_MOVES.size(); ++i) {
        // A drop, such as a row-24 entry placed after a row-31 entry, returns false.
        if (PLAY_MOVES[i].playCodeIndex < PLAY_MOVES[i - 1].playCodeIndex) {
            return false;
        }
    }
    return true;
}

// Evaluated by the compiler, so a move inserted out of row order stops the build.
static_assert(movesInRowOrder());

} // namespace

std::span<const PlayCodeDef> playCodeDefs()
{
    // The span views the static array itself, so it stays valid for the whole program and always
    // has 48 entries.
    return PLAY_CODES;
}

std::span<const PlayMoveDef> playMoveDefs()
{
    // Likewise, this is a view of all 110 move entries, in the order checked above.
    return PLAY_MOVES;
}

} // namespace scoring
