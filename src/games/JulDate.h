#pragma once

#include <QDate>
#include <QString>

namespace games {

// The day serial kept in Game.JulDate: whole days since 30 December 1899 of the game's date, 0 for
// an earlier date or none. The game list sorts and filters by it.
qint32 julDate(const QDate& date);

// The Include Games filter's first day as the filter window shows and answers it: a day serial as
// M/D/YYYY ("" for 0), and such a text back as its day serial (0 for "" or no real day).
QString julDateText(qint32 julDate);
qint32 julDateOfText(const QString& shortDate);

} // namespace games
