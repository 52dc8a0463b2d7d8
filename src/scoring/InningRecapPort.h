#pragma once

namespace scoring {

class ScoringEngine;

// How the engine reaches the half-inning summary window. Without one (the engine's default) the
// summary is neither prepared nor shown.
class InningRecapPort
{
public:
    virtual ~InningRecapPort() = default;

    // Right after a third out, when APPGLOB::giInningRecap is not 0: prepares (does not show) the
    // summary of the half-inning just ended, from the Play rows, and sets gbInningRecapPending.
    // giHalf and giInning already name the new half-inning. Runs inside the play's transaction.
    virtual void loadInningRecap(ScoringEngine& engine) = 0;

    // Shows the prepared summary modally, after the play that ended the half-inning is complete;
    // its OK clears gbInningRecapPending.
    virtual void showInningRecap(ScoringEngine& engine) = 0;
};

} // namespace scoring
