#pragma once

#include <QList>
#include <QString>

// The play-code dictionary and the runner-move table in APPGLOB::gPlayCodes / gPlayMoves, and what
// the play panel offers for a move.
namespace APPGLOB {

// Appends one dictionary row and returns its row number (the new giPlayCodeCount).
qint16 gmAddPlayCode(const QString& code, const QString& description, const QString& category);
// Appends one move row offering dictionary row playCodeIndex for a drag fromSpot -> toSpot.
void gmAddPlayMove(qint16 fromSpot, qint16 toSpot, qint16 playCodeIndex);
// Appends the 48 dictionary rows, each followed by its moves, and sets the fourteen row-number
// variables. Called once per run, by the board's first activation; it does not empty the tables.
void gmInitPlayCodes();

} // namespace APPGLOB

namespace scoring {

struct PlayOffer
{
    qint16 playIndex = 0; // dictionary row
    QString description;

    friend bool operator==(const PlayOffer&, const PlayOffer&) = default;
};

// The plays offered for a drag from fromSpot to toSpot, in table order (which is dictionary order),
// limited to the dictionary rows in allowed unless that is empty.
QList<PlayOffer> offeredPlays(qint16 fromSpot, qint16 toSpot, const QList<qint16>& allowed = {});

} // namespace scoring
