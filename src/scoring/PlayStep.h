#pragma once

#include <optional>

#include <QString>

namespace scoring {

class ScoringEngine;

// What the play panel answers for one move, in the formats the play applier reads (the same values
// the panel leaves in APPGLOB's answer variables giPnlPlayIndex ... gsPnlComment).
struct PlayAnswer
{
    qint16 playIndex = 0; // the chosen dictionary row
    QString fielders; // "[" typed fielder positions "]" ("[6-3]"), or empty
    qint16 fromBase = 0;
    qint16 toBase = 0;
    bool autoAdvance = false; // the row's category holds "A"
    QString flags; // box letters in the order "I", "!", "6", "7", "@", "U", "E"
    QString descSuffix; // " (Unearned)", " (RBI)", " <" typed error positions ">"
    QString pitcherTag; // "(" pitcher id ")", then "{" catcher id "}" for the catcher's plays
    QString comment; // trailing blanks cut; empty for none

    friend bool operator==(const PlayAnswer&, const PlayAnswer&) = default;
};

// How the engine asks for the play of a move: the window layer shows the modeless play panel and
// waits for it without blocking the window system; tests answer from a script at once.
class PlayStep
{
public:
    virtual ~PlayStep() = default;

    // Called by ScoringEngine::fmDoPlay after it has set gbPnlAccepted false, switched the board to
    // play-entry state 2 and set gbPlayPanelOpen. The panel offers offeredPlays(fromBase, toBase) (limited by
    // giPlayChoices while giPlayChoiceCount is above 0); a hitLocation above 0 is written into its
    // fielder box first. Returns the answer of an accepted panel, or nothing when it was cancelled
    // or closed. The engine clears gbPlayPanelOpen afterwards in either case.
    virtual std::optional<PlayAnswer> choosePlay(
        ScoringEngine& engine, qint16 fromBase, qint16 toBase, qint16 hitLocation)
        = 0;
};

} // namespace scoring
