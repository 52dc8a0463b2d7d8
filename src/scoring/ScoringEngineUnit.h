#pragma once

// Private to the engine's sources: the unit of work around a multi-row change.

#include "frame/AppGlob.h"
#include "platform/dao/Transaction.h"
#include "scoring/ScoringEngine.h"

namespace scoring {

// Runs work as one transaction (joining the caller's when there is one). On any failure the unit is
// rolled back and, when it was the outermost unit, grsPlays and the play log are re-read so that the
// board shows what the file holds; the failure then goes on to the caller.
template <typename Work> void ScoringEngine::inUnit(Work&& work)
{
    dao::Database& db = APPGLOB::gDatabase;
    const bool outermost = db.transactionDepth() == 0;
    dao::Transaction unit(db);
    try {
        work();
        unit.commit();
    } catch (...) {
        try {
            unit.rollback();
            if (outermost) {
                resyncPlays();
            }
        } catch (...) {
            // The first failure is the one the caller must see.
        }
        throw;
    }
}

} // namespace scoring
