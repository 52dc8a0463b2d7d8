#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

// What the repair counted again of the statistics rows a damaged file lost.
struct StatsRecounted
{
    QList<qint32> games; // Final games whose lost Stats rows were counted again and put back
    qint64 rowsPutBack = 0;
    QList<qint32> shortGames; // Final games that could not be counted again: their plays changed or were lost
    QList<qint32> handEntered; // Final games whose statistics were entered by hand
    QStringList teams; // teams whose season rows were made again from their game rows
    QString failure; // the error that left every row as the salvage kept it; empty when none

    // The words that tell the user what was counted again, and which figures stay short; empty when
    // nothing was.
    QString told() const;
};

// After a repair whose salvage lost statistics rows, on APPGLOB::gDatabase in one transaction:
// where Stats rows were lost (gameRowsLost), every Final game is counted again from its plays with
// the decisions its Game row recorded, and the rows it lacks are put back (kept rows stay); a game
// that cannot be counted again, or whose statistics were entered by hand, is named. Where plays
// were lost too (playsLost), a game is counted again only when its Inning rows and Game row's runs
// and hits are what its plays give. Where season rows were lost (seasonRowsLost), the season rows
// of the teams of Final games that are not the sums of their game rows are made again from them,
// with their derived columns. Never throws: a failure leaves the file as the salvage made it and is
// told in failure.
StatsRecounted recountLostStatistics(bool gameRowsLost, bool seasonRowsLost, bool playsLost);

} // namespace maintenance
