#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace exchange {

// The results upload file for the web statistics service, in the current folder.
inline constexpr const char* UPLOAD_FILE_NAME = "Ruvata.txt";
// The upload's sections, one progress step each.
inline constexpr int UPLOAD_SECTIONS = 6;

// Told before each section is written: its step (0 to 5) and the caption for the user.
using UploadProgress = std::function<void(int step, const QString& caption)>;

struct UploadResult
{
    int games = 0; // games written; 0 with no failure: none of the ids names a game, no file touched
    QString failure; // why nothing was sent (a file already there is left as it was); empty when it was written
    QStringList leftOut; // the rows and games left out of the file and why, for the user (see writeUpload)
};

// A row whose text the upload would send with characters that Windows-1252 cannot hold (each is
// written as "?"): the row as the user knows it (`Team "Tigers"`, `Player "Smith, Ann" of "Tigers"`)
// and its fields (name, coach, city, ...) in the order the file writes them.
struct UploadTextFault
{
    QString what;
    QStringList fields;
};

struct UploadTextCheck
{
    std::vector<UploadTextFault> faults; // in the order the file would name them
    QString failure; // why the upload cannot be written at all (as writeUpload would say); empty if it can
    QStringList leftOut; // the rows and games writeUpload would leave out, and why
};

// Goes through the upload of these games as writeUpload would write it, writing nothing, and answers
// every league, team, player and game whose text the code page cannot hold, so that the user can
// correct them or send them knowingly, and the rows and games it would leave out. The file's encoding
// is not changed by it.
UploadTextCheck checkUploadTexts(dao::Database& db, const std::vector<qint32>& gameIds);

// Writes the upload file at path for the games with these IDs (ids naming no game are passed over),
// in ascending ID order: their leagues, teams, players, the games, each player's Stats row of each
// game and the games' Inning rows, in six sections. Every player a Stats record names has one player
// record: one on none of the games' teams (traded away since) goes with the team of his last Stats
// record, after that team's players. A row without a service id goes under its local ID only when no
// row of its kind, sent or not, has that number as its service id (the service would take it for that
// row): such a row is left out, and with it every game naming it (a league or team: its games and
// those whose innings name the team; a player: the games holding his statistics line; a game:
// itself), so that no game goes out in part; leftOut names each row and game left out and why, and
// when every game is left out nothing is written. Every id that goes out as a number must fit 16 bits
// and every league and team that a game or inning names must exist; otherwise, as when the file
// cannot be written or the database fails, nothing is put in place and the result says why. The file
// is written by the rule of platform::UserFile.
// Numbers and dates have fixed forms whatever the locale.
UploadResult writeUpload(
    dao::Database& db, const std::vector<qint32>& gameIds, const QString& path, const UploadProgress& progress = {});

} // namespace exchange
