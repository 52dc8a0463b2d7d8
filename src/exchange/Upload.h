#pragma once

#include <functional>
#include <vector>

#include <QString>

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
};

// Writes the upload file at path for the games with these IDs (ids naming no game are passed over),
// in ascending ID order: their leagues, teams, players, the games, each player's Stats row of each
// game and the games' Inning rows, in six sections. Every id that goes out as a number must fit 16
// bits, and every league and team that a game or inning names must exist; otherwise, as when the
// file cannot be written or the database fails, nothing is put in place and the result says why. The
// file is written by the rule of platform::UserFile.
// Numbers and dates have fixed forms whatever the locale.
UploadResult writeUpload(
    dao::Database& db, const std::vector<qint32>& gameIds, const QString& path, const UploadProgress& progress = {});

} // namespace exchange
