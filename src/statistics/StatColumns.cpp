/*
 * Maps each engine column id to its position in the catalogue's stored counting-column order. The
 * names are listed in Id order, and the lookup table is built once, on first use, by searching the
 * catalogue for each name; later calls index the table directly.
 */
#include "statistics/StatColumns.h"

#include <array>
#include <stdexcept>

#include <QStringList>

#include "frame/Catalogue.h"

namespace STATCALC::col {

namespace {

// Indexed by Id, so the entries must keep the enum's order; StatHitTo1 to StatHitTo10 fill the ten
// slots the enum reserves for them.
const char* const NAMES[Count] = {
    "StatSingles",
    "StatDoubles",
    "StatTriples",
    "StatHRs",
    "StatGrandSlams",
    "StatHits",
    "StatAtBats",
    "StatPlateApp",
    "StatReachBase",
    "StatRuns",
    "StatRBIs",
    "StatWalks",
    "StatIntentionalWalks",
    "StatStrikeoutsS",
    "StatStrikeoutsL",
    "StatStrikeoutsCS",
    "StatStrikeoutsCL",
    "StatSteals",
    "StatStealsAttempted",
    "StatStealOuts",
    "StatSacFlies",
    "StatSacBunts",
    "StatHitByPitch",
    "StatInterference",
    "StatWellHitBalls",
    "StatClutchHits",
    "StatClutchOps",
    "StatLeftOnBase",
    "StatHitTo1",
    "StatHitTo2",
    "StatHitTo3",
    "StatHitTo4",
    "StatHitTo5",
    "StatHitTo6",
    "StatHitTo7",
    "StatHitTo8",
    "StatHitTo9",
    "StatHitTo10",
    "DefPutouts",
    "DefAssists",
    "DefErrors",
    "DefPassedBalls",
    "DefDoublePlays",
    "DefTriplePlays",
    "PitchOuts",
    "PitchHits",
    "PitchHRs",
    "PitchRuns",
    "PitchEarnedRuns",
    "PitchStrikeouts",
    "PitchWalks",
    "PitchIntentionalWalks",
    "PitchBattersAtBat",
    "PitchBattersFaced",
    "PitchWildPitches",
    "PitchBalks",
    "PitchHitBatters",
    "PitchSacFlies",
    "PitchSacBunts",
    "PitchPitches",
    "PitchBalls",
    "PitchStrikes",
    "PitchWins",
    "PitchLosses",
    "PitchSaves",
    "PitchFullGames",
    "PitchGamesPitched",
};

const std::array<int, Count>& positions()
{
    // If this initializer throws, the static is left uninitialized and the next call runs it
    // again.
    static const std::array<int, Count> table = [] {
        std::array<int, Count> t {};
        const QStringList& stored = frame::statsCountingColumns();
        for (int i = 0; i < Count; ++i) {
            t[size_t(i)] = int(stored.indexOf(QString::fromLatin1(NAMES[i])));
            if (t[size_t(i)] < 0) {
                // The catalogue and the engine disagree: a programming error, caught by every test.
                throw std::logic_error("statistics column missing from the catalogue");
            }
        }
        return t;
    }();
    return table;
}

} // namespace

int position(Id id)
{
    return positions()[size_t(id)];
}

int countingColumnCount()
{
    // Counts every stored column, including any that have no Id, so this need not equal Count.
    return int(frame::statsCountingColumns().size());
}

} // namespace STATCALC::col
