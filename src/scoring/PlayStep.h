#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "scoring/PlayCodes.h"

namespace scoring {

// What the engine asks the play panel for one move.
struct PlayRequest
{
    qint16 fromBase = 0;
    qint16 toBase = 0;
    // The plays the panel lists for the move, in dictionary order (already limited to the two
    // choices of ball four or strike three).
    QList<PlayOffer> offered {};
    // The fielder picked by the hit-location drag, written into the fielder box first; 0 for none.
    qint16 hitLocation = 0;

    friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

// What the play panel answers for one move, in the formats the play applier reads.
struct PlayAnswer
{
    qint16 playIndex = 0; // the chosen dictionary row
    QString fielders {}; // "[" typed fielder positions "]" ("[6-3]"), or empty
    qint16 fromBase = 0;
    qint16 toBase = 0;
    bool autoAdvance = false; // the row's category holds "A"
    QString flags {}; // box letters in the order "I", "!", "6", "7", "@", "U", "E"
    QString descSuffix {}; // " (Unearned)", " (RBI)", " <" typed error positions ">"
    QString pitcherTag {}; // "(" pitcher id ")", then "{" catcher id "}" for the catcher's plays
    QString comment {}; // trailing blanks cut; empty for none

    friend bool operator==(const PlayAnswer&, const PlayAnswer&) = default;
};

// How the engine asks for the play of a move: the window layer shows the modeless play panel and
// waits for it without blocking the window system; tests answer from a script at once.
class PlayStep
{
public:
    virtual ~PlayStep() = default;

    // Called by ScoringEngine::fmDoPlay once it has switched the board to play-entry state 2 (its
    // playPanelOpen() is true until this returns). Returns the answer of an accepted panel, or
    // nothing when it was cancelled or closed.
    virtual std::optional<PlayAnswer> choosePlay(const PlayRequest& request) = 0;

    // A fielder clicked on the board while choosePlay waits: his position goes into the open
    // panel's fielder box (or its error box), and the panel takes the focus. Returns false when
    // no panel is open to take it.
    virtual bool addFielder(qint16 position)
    {
        (void)position;
        return false;
    }

    // Brings the open panel to the front (the mouse moved over the board while it waits).
    virtual void activatePanel()
    {
    }
};

} // namespace scoring
