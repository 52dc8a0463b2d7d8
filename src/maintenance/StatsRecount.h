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
    // Games whose rows were put back as their plays count them, though a player's season row, which
    // was kept, does not agree: a correction made by hand may be lost.
    QList<qint32> mayDiffer;
    QList<qint32> shortGames; // games that lost rows and could not be counted again: their plays changed or were lost
    QList<qint32> noPlays; // games that lost rows and have no plays to count them again from
    QList<qint32> handEntered; // games that lost rows whose statistics were entered by hand over their plays
    // No index of Stats in the damaged file read whole, so which rows were lost is not known and none
    // was put back; besideTheLoss: the games whose kept rows lie beside the keys lost.
    bool rowsUnknown = false;
    QList<qint32> besideTheLoss;
    QStringList teams; // teams some of whose lost season rows were made again from their game rows
    QString failure; // the error that left every row as the salvage kept it; empty when none

    // The words that tell the user what was counted again, and which figures stay short; empty when
    // nothing was.
    QString told() const;
};

// After a salvage that lost statistics rows, on APPGLOB::gDatabase (open on the salvaged copy) in one
// transaction, with the damaged file at damagedPath, which still holds the indexes of the tables:
// where Stats rows were lost (gameRowsLost), the rows an index of Stats in the damaged file names
// (one that holds game, team and player, and reads whole) and the copy lacks are the rows lost; only
// those are counted again and put back (statistics::putBackLostGameRows), so a row the user deleted
// stays deleted and a game that lost nothing is not named. Where plays were lost too (playsLost), a
// game is counted again only when its Inning rows and Game row's runs and hits are what its plays
// give. Where no such index reads whole, nothing is put back by guess: the games whose kept rows lie
// beside the keys lost are named. Where season rows were lost (seasonRowsLost), those an index of
// StatsYTD names are made again from the game rows (with none whole, those of players with game rows
// of the team), and every season row kept stays. Never throws: a failure leaves the copy as the
// salvage made it and is told in failure.
StatsRecounted recountLostStatistics(
    const QString& damagedPath, bool gameRowsLost, bool seasonRowsLost, bool playsLost);

} // namespace maintenance
