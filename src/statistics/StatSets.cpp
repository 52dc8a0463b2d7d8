/*
 * Describes what the statistics viewer shows for each stat set and computes the display-only
 * figures. statSetLayout fills positions by index from the static Entry tables, then overlays
 * set-specific captions and columns. computedFigures produces text for the positions that have a
 * caption but no column, formatting it with figureText. lastEditablePosition and
 * isEditablePosition mark which positions may hold the entry box. The table indices, the caption
 * overlays and the figure keys (23–29) have to agree position by position.
 */
#include "statistics/StatSets.h"

#include <cmath>

#include "statistics/InningsPitched.h"

namespace statistics {

namespace {

// A caption and a column as Latin-1 C strings; a null column marks a position whose value is
// computed for display.
struct Entry
{
    const char* caption;
    const char* column; // nullptr: computed
};

// Positions 0 up; positions after the last entry are empty.
const Entry BATTING[] = {
    {"Singles", "StatSingles"},
    {"Doubles", "StatDoubles"},
    {"Triples", "StatTriples"},
    {"Home Runs", "StatHRs"},
    {"Grand Slams", "StatGrandSlams"},
    {"Hits", "StatHits"},
    {"At Bats", "StatAtBats"},
    {"Plate App", "StatPlateApp"},
    {"Reach Base", "StatReachBase"},
    {"Runs", "StatRuns"},
    {"RBI's", "StatRBIs"},
    {"Walks", "StatWalks"},
    {"Intent Walks", "StatIntentionalWalks"},
    {"Strikeouts-L", "StatStrikeoutsL"},
    {"Strikeouts-S", "StatStrikeoutsS"},
    {"Strikeouts-CL", "StatStrikeoutsCL"},
    {"Strikeouts-CS", "StatStrikeoutsCS"},
    {"Steals", "StatSteals"},
    {"Steals att", "StatStealsAttempted"},
    {"Sac Flies", "StatSacFlies"},
    {"Sac Bunts", "StatSacBunts"},
    {"Hit by Pitch", "StatHitByPitch"},
    {"Interference", "StatInterference"},
    {"Well Hit Balls", "StatWellHitBalls"},
    {"Clutch Hits", "StatClutchHits"},
    {"Clutch Ops", "StatClutchOps"},
    {"LOB", "StatLeftOnBase"},
};

// Positions 0–5. Positions 6–9 stay empty, and statSetLayout puts the user statistics in 10–14.
const Entry FIELDING[] = {
    {"Putouts", "DefPutouts"},
    {"Assists", "DefAssists"},
    {"Errors", "DefErrors"},
    {"Passed Balls", "DefPassedBalls"},
    {"Double Play", "DefDoublePlays"},
    {"Triple Play", "DefTriplePlays"},
};

// Entries sit at positions 0–26. Positions 23–26 have no column and receive the innings, ERA,
// batting-average and win/loss texts from computedFigures. Position 22 (Games) is the last
// editable one.
const Entry PITCHING[] = {
    {"Outs Pitched", "PitchOuts"},
    {"Hits", "PitchHits"},
    {"Runs", "PitchRuns"},
    {"Earned Runs", "PitchEarnedRuns"},
    {"Strikeouts", "PitchStrikeouts"},
    {"Walks", "PitchWalks"},
    {"Intent Walks", "PitchIntentionalWalks"},
    {"At Bats", "PitchBattersAtBat"},
    {"Batters", "PitchBattersFaced"},
    {"Wild Pitches", "PitchWildPitches"},
    {"Illegal", "PitchBalks"},
    {"Hit Batters", "PitchHitBatters"},
    {"Home Runs", "PitchHRs"},
    {"Sac Flies", "PitchSacFlies"},
    {"Sac Bunts", "PitchSacBunts"},
    {"Pitches", "PitchPitches"},
    {"Balls", "PitchBalls"},
    {"Strikes", "PitchStrikes"},
    {"Wins", "PitchWins"},
    {"Losses", "PitchLosses"},
    {"Saves", "PitchSaves"},
    {"Complete", "PitchFullGames"},
    {"Games", "PitchGamesPitched"},
    {"Innings", nullptr},
    {"ERA", nullptr},
    {"Bat avg", nullptr},
    {"Win/Loss%", nullptr},
};

// Entry p goes to position p, so N must not exceed the thirty positions. A null column leaves that
// position's column empty.
template <size_t N> void fill(StatSetLayout& layout, const Entry (&entries)[N])
{
    for (size_t p = 0; p < N; ++p) {
        layout[p].caption = QString::fromLatin1(entries[p].caption);
        if (entries[p].column) {
            layout[p].column = QString::fromLatin1(entries[p].column);
        }
    }
}

// quotient, or 0 for a zero divisor (the divisor tested as the whole number it is).
double ratio(qint64 dividend, qint64 divisor)
{
    // Example: ratio(3, 0) is 0.0, which figureText shows as ".000"; ratio(1, 4) is 0.25.
    return divisor == 0 ? 0.0 : double(dividend) / double(divisor);
}

} // namespace

QString statSetCaption(int set)
{
    switch (set) {
    case SetBatting:
        return QStringLiteral("Offense");
    case SetFielding:
        return QStringLiteral("Defense");
    case SetPitching:
        return QStringLiteral("Pitching");
    case SetHitLocations:
        return QStringLiteral("Hitting");
    default:
        return {};
    }
}

// Positions no branch sets keep an empty caption and column; an unknown set gives thirty empty
// positions.
StatSetLayout statSetLayout(int set, const UserHeadings& headings)
{
    StatSetLayout layout;
    switch (set) {
    case SetBatting:
        fill(layout, BATTING);
        // Batting positions 28 and 29 get captions only; their values come from computedFigures.
        // Position 27 stays empty.
        layout[28].caption = QStringLiteral("Bat Avg");
        layout[29].caption = QStringLiteral("Slugging%");
        break;
    case SetFielding:
        fill(layout, FIELDING);
        // headings[0]..headings[4] caption positions 10..14, which show StatUser1..StatUser5.
        for (int i = 0; i < 5; ++i) {
            layout[size_t(10 + i)] = {headings[size_t(i)], QStringLiteral("StatUser%1").arg(i + 1)};
        }
        layout[29].caption = QStringLiteral("Fielding%");
        break;
    case SetPitching:
        fill(layout, PITCHING);
        break;
    case SetHitLocations:
        // Positions 0–9 become "Hit to 1".."Hit to 10", showing StatHitTo1..StatHitTo10.
        for (int i = 0; i < 10; ++i) {
            layout[size_t(i)] = {QStringLiteral("Hit to %1").arg(i + 1), QStringLiteral("StatHitTo%1").arg(i + 1)};
        }
        break;
    default:
        break;
    }
    return layout;
}

int lastEditablePosition(int set)
{
    switch (set) {
    case SetBatting:
        return 26;
    case SetFielding:
        return 14;
    case SetPitching:
        return 22;
    case SetHitLocations:
        return 9;
    default:
        // An unknown set allows only position 0.
        return 0;
    }
}

bool isEditablePosition(int set, int position)
{
    if (position < 0 || position > lastEditablePosition(set)) {
        return false;
    }
    // Example: fielding position 7 is refused and position 10 is accepted; every other set accepts
    // any position from 0 to its last one.
    return set != SetFielding || position < 6 || position > 9;
}

QString figureText(double value)
{
    // Example: 0.25 formats as "0.250" and loses its leading zero to give ".250"; 12.3456 gives
    // "12.346" unchanged. -0.5 gives ".500" and then "-.500". A negative value that rounds to
    // ".000" gets no minus sign.
    QString text = QString::number(std::fabs(value), 'f', 3);
    if (text.startsWith(u'0')) {
        text.remove(0, 1);
    }
    return value < 0 && text != u".000" ? u'-' + text : text;
}

std::map<int, QString> computedFigures(
    int set, const std::function<qint64(const QString& column)>& value, qint64 inningsPerGame)
{
    // Looks a column up by its Latin-1 name through the caller's value callback.
    const auto v = [&value](const char* column) {
        return value(QString::fromLatin1(column));
    };
    std::map<int, QString> figures;
    switch (set) {
    case SetBatting: {
        const qint64 atBats = v("StatAtBats");
        // A grand slam is one of the home runs: four bases, counted in StatHRs.
        const qint64 bases = v("StatSingles") + 2 * v("StatDoubles") + 3 * v("StatTriples") + 4 * v("StatHRs");
        figures[28] = figureText(ratio(v("StatHits"), atBats));
        figures[29] = figureText(ratio(bases, atBats));
        break;
    }
    case SetFielding: {
        const qint64 handled = v("DefPutouts") + v("DefAssists");
        // Fielding percentage is (putouts + assists) / (putouts + assists + errors); 9 putouts, 3
        // assists and 1 error give 12/13, shown as ".923".
        figures[29] = figureText(ratio(handled, handled + v("DefErrors")));
        break;
    }
    case SetPitching: {
        const qint64 outs = v("PitchOuts");
        figures[23] = inningsPitchedText(outs);
        // ERA is earned runs × innings per game / (outs / 3). Example: 2 earned runs, 9 innings
        // per game and 18 outs (6 innings) give 3.000. Zero outs give 0.
        figures[24] = figureText(
            outs == 0 ? 0.0 : double(v("PitchEarnedRuns")) * double(inningsPerGame) / (double(outs) / 3.0));
        // Opponents' batting average: hits allowed over batters at bat.
        figures[25] = figureText(ratio(v("PitchHits"), v("PitchBattersAtBat")));
        figures[26] = figureText(ratio(v("PitchWins"), v("PitchWins") + v("PitchLosses")));
        break;
    }
    default:
        break;
    }
    return figures;
}

} // namespace statistics
