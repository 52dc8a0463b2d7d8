#pragma once

#include <QString>

#include "scoring/PlayStep.h"

namespace scoring {

class ScoringEngine;

// The play panel's boxes when its OK is pressed: the chosen play, the move, what was typed and
// which boxes are ticked.
struct PlayPanelBoxes
{
    qint16 playIndex = 0; // dictionary row of the selected entry
    qint16 fromBase = 0;
    qint16 toBase = 0;
    QString defense; // the Defense box as typed ("6-4-3")
    QString errors; // the error box as typed
    bool error = false;
    bool rbi = false;
    bool wellHit = false;
    bool doublePlay = false;
    bool triplePlay = false;
    bool clutch = false;
    bool unearned = false;
    QString comment;
};

// Which of the panel's check boxes can be ticked for a move (Error always can).
struct PlayPanelEnabled
{
    bool rbi = false; // scoring moves (to spot 6)
    bool unearned = false;
    bool wellHit = false; // the batter's moves (from spot 2)
    bool clutch = false;
    bool doublePlay = false; // outs (to spot 0)
    bool triplePlay = false;
};

PlayPanelEnabled playPanelEnabled(qint16 fromBase, qint16 toBase);

// The fielders a game is played with: the setup's number, every position (10) when the setup
// allows any number.
qint16 gameFielderCount();

// Whether typed fielder text names fielders as the play writer reads them: positions 1 to
// fielders, each as its plain number, joined by "-" ("6-4-3", or one position, "8"). A blank text
// names nobody and passes (walks, strikeouts, a hit by pitch).
bool isFielderText(const QString& text, qint16 fielders);

// How fielder text is typed, for the message that refuses other text.
QString fielderTextMessage(qint16 fielders);

// The answer the panel gives for its boxes, in the formats the play applier reads:
// - fielders: "[" + the Defense box + "]" unless that box is blank;
// - flags: "I", "!", "6", "7", "@", "U", "E" for the ticked boxes, in that order;
// - descSuffix: " (Unearned)", then " (RBI)", then " <" + the error box + ">" when Error is ticked
//   and the box is not blank;
// - pitcherTag: "(" id ")" for the responsible pitcher: the pitcher now pitching (the tag of the
//   pitcher's fielder label) when the batter reaches a base or scores, the pitcher in the runner's
//   tag for a runner (spot 3 and up), none for a batter put out; then "{" catcher id "}" when the
//   play's category holds "C";
// - comment: trailing blanks cut.
PlayAnswer playPanelAnswer(const ScoringEngine& engine, const PlayPanelBoxes& boxes);

// The pitcher the batter at the plate is charged to when he reaches base on the play of this
// dictionary row: the pitcher now pitching, except that a walk after a pitching change at a count
// with more balls than strikes is the leaving pitcher's (read from the half-inning's Play rows).
qint32 pitcherChargedWithBatter(const ScoringEngine& engine, qint16 playIndex);

} // namespace scoring
