#pragma once

#include <QtGlobal>

namespace scoring {

class ScoringEngine;

// The play step of a pitch that ends the at-bat (ball four, strike three) or of the Out button: the
// play panel is offered the move from fromBase to toBase, limited to APPGLOB::giPlayChoices while
// giPlayChoiceCount is above 0, and the chosen play is written and applied. Returns true when a play
// was applied, false when the panel was cancelled (nothing written).
class PlayStep
{
public:
    virtual ~PlayStep() = default;
    virtual bool fmDoPlay(ScoringEngine& engine, qint16 fromBase, qint16 toBase) = 0;
};

} // namespace scoring
