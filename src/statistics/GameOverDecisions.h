#pragma once

#include <QList>
#include <QString>

namespace statistics {

// The end-of-game decisions as the statistics count reads them (who won, the pitchers credited and
// every pitcher of the game), with the corrected line score and comments that the finalize writes
// into the Game row. The end-of-game dialog fills it. Ids are Player.ID / Team.ID, 0 = none.
struct GameOverDecisions
{
    // Decisions, as the dialog's public values named them.
    qint32 WinningTeamID = 0; // 0 when the runs are equal (a tie)
    qint32 WinningPitcherID = 0;
    qint32 LosingPitcherID = 0;
    qint32 SavePitcherID = 0;
    qint16 WinCompleteGame = 0; // -1 complete game, 0 not
    qint16 LossCompleteGame = 0;

    // The item data of every entry of the winning and the losing pitcher list, in list order
    // ("None" is 0). Every pitcher of the game stands in one of them, ties included, so each is
    // credited a game pitched.
    QList<qint32> winnerList;
    QList<qint32> loserList;

    // Runs, hits and errors of the visitor (A) and the home team (H), and the game's comments.
    qint16 AR = 0;
    qint16 AH = 0;
    qint16 AE = 0;
    qint16 HR = 0;
    qint16 HH = 0;
    qint16 HE = 0;
    QString Comments;
};

} // namespace statistics
