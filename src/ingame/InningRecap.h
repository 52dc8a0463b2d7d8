#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "scoring/InningRecapPort.h"

namespace dao {
class Recordset;
}

namespace scoring {
class BoardGrid;
}

namespace ingame {

// The totals of a half-inning that has just ended, as the summary shows them.
struct InningRecapFigures
{
    qint16 inning = 0;
    QString team;
    qint16 batters = 0; // plate appearances
    qint16 runs = 0;
    qint16 hits = 0;
    qint16 errors = 0;
    qint16 leftOnBase = 0;

    friend bool operator==(const InningRecapFigures&, const InningRecapFigures&) = default;
};

// The current game as the summary reads it once sides have switched: the half and inning now
// under way, the game's Play rows (none without a game) and the scoreboard with the teams' names.
struct RecapState
{
    qint16 half = 1;
    qint16 inning = 1;
    dao::Recordset* plays = nullptr;
    const scoring::BoardGrid* scoreboard = nullptr;
};

// Counts the half-inning before the one under way: from the last Play row back to its start row
// ("T", not counted): runs ("R"), hits (one for each of "1" to "4" present), errors ("E"), plate
// appearances ("."), and left on base = plate appearances - 3 - runs + tie-break runners ("8")
// and switch-innings outs ("9"). The inning is the one before after a bottom half; the team is the
// scoreboard's name of the side that batted. Leaves the cursor on the start row.
InningRecapFigures countInningRecap(const RecapState& state);

// The half-inning summary as the engine reaches it: counted at the third out, shown once the play
// (or the switch of innings) is complete by show, which must clear APPGLOB::gbInningRecapPending
// when the user dismisses it. state is read at each count.
class InningRecap : public scoring::InningRecapPort
{
public:
    InningRecap(std::function<RecapState()> state, std::function<void(const InningRecapFigures&)> show);

    void loadInningRecap(scoring::ScoringEngine& engine) override;
    void showInningRecap(scoring::ScoringEngine& engine) override;

private:
    std::function<RecapState()> m_state;
    std::function<void(const InningRecapFigures&)> m_show;
    std::optional<InningRecapFigures> m_loaded;
};

} // namespace ingame
